// Start-up order, logged step by step so tests can check it.
#include "app/startup.h"

#include "app/about_box.h"
#include "app/main_window.h"
#include "app/password_dlg.h"
#include "app/startup_log.h"
#include "imagetools/image_manager_window.h"
#include "pdf/pdf_export_dialog.h"
#include "platform/editor/picture_classes.h"
#include "platform/editor/rv_actions_resource.h"

#include <QApplication>
#include <QThread>

namespace qv::app {

// Both calls run before the results are combined, so PNG is still registered when GIF fails.
bool registerPictureClasses()
{
  const bool gif = qv::editor::registerPictureClass("gif");
  const bool png = qv::editor::registerPictureClass("png");
  return gif && png;
}

// Only stores the arguments; nothing is created until createWindows().
Startup::Startup(QStringList parameters, doc::DocumentFormats formats, std::shared_ptr<MainWindowPrompts> prompts)
    : m_parameters(std::move(parameters)), m_formats(std::move(formats)), m_prompts(std::move(prompts))
{
}

// Destroyed in reverse order of creation; the main window's destructor stores the toolbar layout.
Startup::~Startup()
{
  // The main window is reset before the action set and the splash, whose pointers it was given, so
  // both outlive it.
  m_passwordDlg.reset();
  m_imageManager.reset();
  m_aboutBox.reset();
  m_pdfExportDialog.reset();
  m_mainWindow.reset();
  m_actions.reset();
  m_splash.reset();
}

void Startup::createWindows()
{
  // The result is ignored; start-up continues and the step is logged either way.
  registerPictureClasses();
  logStartup(QStringLiteral("picture classes"));

  m_splash = std::make_unique<AboutBox>();
  m_splash->showAsSplash();
  // The sleep blocks the GUI thread while the splash is shown.
  if (!qEnvironmentVariableIsSet("QV_SKIP_SPLASH_DELAY"))
    QThread::msleep(500);
  logStartup(QStringLiteral("splash"));

  qApp->setProperty("Title", QStringLiteral("Quorvale Ember"));
  qApp->setProperty("HelpFile", QStringLiteral("Quorvale.hlp"));
  qApp->setWindowIcon(QIcon(QStringLiteral(":/icons/quorvale.svg")));
  logStartup(QStringLiteral("application title"));

  // The action set must exist before the main window, which receives its pointer along with the
  // splash and the prompts.
  m_actions = std::make_unique<qv::editor::ActionSet>(m_formats);
  logStartup(QStringLiteral("rvActionsResource"));
  m_mainWindow = std::make_unique<MainWindow>(m_actions.get(), m_parameters, m_prompts, m_splash.get());
  logStartup(QStringLiteral("Form3"));
  // Each long-lived window is created after the main window and handed to it, and each step is
  // logged under the name tests expect.
  m_pdfExportDialog = std::make_unique<qv::pdf::PdfExportDialog>();
  m_mainWindow->setPdfExportDialog(m_pdfExportDialog.get());
  logStartup(QStringLiteral("frmPDF"));
  // The about box is parented to the main window.
  m_aboutBox = std::make_unique<AboutBox>(m_mainWindow.get());
  m_mainWindow->setAboutBox(m_aboutBox.get());
  logStartup(QStringLiteral("AboutBox"));
  m_imageManager = std::make_unique<qv::imagetools::ImageManagerWindow>();
  m_mainWindow->setImageManager(m_imageManager.get());
  logStartup(QStringLiteral("ppmForm"));
  m_passwordDlg = std::make_unique<PasswordDialog>();
  m_mainWindow->setPasswordDialog(m_passwordDlg.get());
  logStartup(QStringLiteral("PasswordDlg"));
}

void Startup::showMainWindow()
{
  // The step is logged before the window is shown; recovered documents are offered only once it is
  // visible.
  logStartup(QStringLiteral("message loop"));
  m_mainWindow->show();
  m_mainWindow->offerRecoveredDocuments();
}

// Returns the exit code of the Qt event loop.
int Startup::run()
{
  showMainWindow();
  return QApplication::exec();
}

} // namespace qv::app
