// The start-up sequence: order of creation, the splash, the long-lived windows, and FormShow's effects.
#include "app/about_box.h"
#include "app/main_window.h"
#include "app/password_dlg.h"
#include "app/startup.h"
#include "app/startup_log.h"
#include "formats/standard_formats.h"
#include "imagetools/image_manager_window.h"
#include "pdf/pdf_export_dialog.h"
#include "platform/editor/picture_classes.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions_resource.h"
#include "platform/shell/file_association.h"
#include "recording_prompts.h"
#include "support/scoped_config_home.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace qv::app;

namespace {

// The log is compared in full, so it must hold exactly the 25 creation entries in this order. The
// test then checks the long-lived windows, and finally runs the message loop until a queued close
// ends it.
TEST(Startup, RunsInOrderAndShowsTheMainWindow)
{
  qv::test::ScopedConfigHome home;
  // The variable is set before Startup is built so that creation does not wait on the splash. It
  // is unset at the end of the test so that later tests in the same process start without it.
  qputenv("QV_SKIP_SPLASH_DELAY", "1");
  // Cleared first because expected is compared whole, and entries left by an earlier test in the
  // same process would break that comparison.
  clearStartupLog();
  auto prompts = std::make_shared<qv::test::RecordingPrompts>();
  Startup startup({}, qv::formats::standardDocumentFormats(), prompts);
  startup.createWindows();

  QStringList formCreate;
  for (int i = 1; i <= 16; ++i)
    formCreate << QStringLiteral("FormCreate %1").arg(i);
  const QStringList expected = QStringList{"picture classes", "splash", "application title", "rvActionsResource"}
                               + formCreate
                               + QStringList{"Form3", "frmPDF", "AboutBox", "ppmForm", "PasswordDlg"};
  EXPECT_EQ(startupLog(), expected);

  EXPECT_TRUE(qv::editor::pictureClasses().contains("gif"));
  EXPECT_TRUE(qv::editor::pictureClasses().contains("png"));
  EXPECT_EQ(qApp->property("Title").toString(), QStringLiteral("Quorvale Ember"));
  EXPECT_EQ(startup.splash()->size(), QSize(309, 380));
  EXPECT_TRUE(startup.splash()->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(startup.splash()->isHidden()); // FormCreate step 6
  EXPECT_EQ(startup.pdfExportDialog()->windowTitle(), QStringLiteral("Quorvale Ember Pdf Creator"));
  EXPECT_EQ(startup.imageManager()->windowTitle(), QStringLiteral("Image Manager"));
  EXPECT_EQ(startup.imageManager()->objectName(), QStringLiteral("ppmForm"));
  EXPECT_EQ(startup.mainWindow()->imageManager(), startup.imageManager());
  // Tools › Image Manager shows the one long-lived window modally, every time.
  auto* imageManager = startup.mainWindow()->findChild<QAction*>(QStringLiteral("ImageConvertor1"));
  ASSERT_TRUE(imageManager);
  EXPECT_TRUE(imageManager->isEnabled());
  // RecordingPrompts adds one class name per modal show. Two triggers giving two identical names
  // shows the same window class is shown again, not built once and then skipped.
  imageManager->trigger();
  imageManager->trigger();
  EXPECT_EQ(prompts->dialogs, QStringList(2, QStringLiteral("qv::imagetools::ImageManagerWindow")));
  // Emptied so that any later look at the recorded dialogs starts from nothing.
  prompts->dialogs.clear();
  EXPECT_EQ(startup.mainWindow()->aboutBox(), startup.aboutBox());
  EXPECT_NE(startup.aboutBox(), startup.splash());

  // A zero-delay timer fires only once run() is inside its event loop. Closing the main window
  // there lets run() return; without it the call would block the test.
  QTimer::singleShot(0, startup.mainWindow(), [&] { startup.mainWindow()->close(); });
  EXPECT_EQ(startup.run(), 0);
  // mid(25) drops the creation entries, leaving only what run() added: the loop start, then
  // FormShow.
  EXPECT_EQ(startupLog().mid(expected.size()), QStringList({"message loop", "FormShow"}));
  // FormShow registered the document type in the (private) user data folder.
  EXPECT_TRUE(QFileInfo::exists(qv::shell::associationFiles(qv::shell::userDataFolder()).desktopEntry));
  // FormShow also sets the caption for an untitled document. Its "(*)" suffix is compared
  // verbatim.
  EXPECT_EQ(startup.mainWindow()->windowTitle(), QStringLiteral("Quorvale Ember : Untitled.qvd (*)"));
  qunsetenv("QV_SKIP_SPLASH_DELAY");
}

TEST(AboutBox, VersionDateAndOk)
{
  AboutBox box;
  EXPECT_EQ(box.windowTitle(), QStringLiteral("Quorvale Ember"));
  EXPECT_EQ(box.versionText(), QStringLiteral("Summit v") + QStringLiteral(QV_VERSION_STRING));
  EXPECT_TRUE(QRegularExpression("^\\d{4}\\.\\d{2}\\.\\d{2}$").match(box.dateText()).hasMatch()) << box.dateText().toStdString();
  // exec() blocks, so the key press is queued to run inside the dialog's own event loop. Escape
  // rejects the dialog.
  QTimer::singleShot(0, &box, [&] { QTest::keyClick(&box, Qt::Key_Escape); });
  EXPECT_EQ(box.exec(), QDialog::Rejected);
  // findChild returns the first QPushButton found. Clicking it must accept the box.
  QTimer::singleShot(0, &box, [&] { box.findChild<QPushButton*>()->click(); });
  EXPECT_EQ(box.exec(), QDialog::Accepted);
}

TEST(PasswordDlg, PromptKeepsTheLastText)
{
  PasswordDialog dlg;
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Password"));
  EXPECT_EQ(dlg.Password->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(dlg.OKBtn->isDefault());
  QTimer::singleShot(0, &dlg, [&] {
    // Return on the line edit activates the default button (OKBtn, checked above), which is why
    // the first exec() is Accepted.
    QTest::keyClicks(dlg.Password, "s3cret");
    QTest::keyClick(dlg.Password, Qt::Key_Return);
  });
  EXPECT_EQ(dlg.exec(), QDialog::Accepted);
  QTimer::singleShot(0, &dlg, [&] { dlg.CancelBtn->click(); });
  EXPECT_EQ(dlg.exec(), QDialog::Rejected);
  // Cancelling the second exec() leaves the text typed during the first one in place.
  EXPECT_EQ(dlg.Password->text(), QStringLiteral("s3cret"));
}

} // namespace
