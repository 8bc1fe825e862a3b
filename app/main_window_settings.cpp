// MainWindow's settings commands: preferences (read at start-up and after the Preferences dialog), the
// recent-files list under File › Recent, live spelling's switch and the four companion programs.
// The rules live in settings/; here they are applied to the window.
#include "app/companion_programs.h"
#include "app/main_window.h"
#include "recovery/autosaver.h"
#include "platform/editor/editor_prompts.h"

#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions_resource.h"
#include "platform/editor/rv_ruler.h"
#include "settings/config_dialog.h"
#include "settings/language_table.h"
#include "settings/most_recent_files.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QUrl>

namespace qv::app {

namespace {
const QString kRecentRegPath = QStringLiteral("\\Software\\Brightfold\\Quorvale\\MRU");
} // namespace

void MainWindow::loadPreferences()
{
  const qv::Preferences p = qv::readPreferences(qv::PreferenceContext::fromSystem());
  m_programFolder = p.programFolder;
  m_personalFolder = p.personalFolder;
  m_tempFolder = p.tempFolder;
  m_commonFolder = p.commonFolder;
  m_pdfOutputFolder = p.pdfOutputFolder;
  m_pdfExtractFolder = p.pdfExtractFolder;
  m_chmExtractFolder = p.chmExtractFolder;
  m_actions->saveAction()->setDefaultFolder(m_personalFolder);
  // The page setup, the ruler and the Font and Paragraph dialogs always show the same unit.
  m_marginUnits = p.units;
  m_editorPrompts->distanceUnit = p.units == qv::Units::Millimeters ? qv::editor::DistanceUnit::Millimeters
                                                                     : qv::editor::DistanceUnit::Inches;
  m_ruler->setUnits(p.units == qv::Units::Millimeters ? qv::editor::RVRuler::Units::Millimeters
                                                       : qv::editor::RVRuler::Units::Inches);
  item(QStringLiteral("TBItem63"))->setChecked(p.liveSpelling);
  applyLiveSpelling();
  m_autosaver->setIntervalMinutes(p.autosaveMinutes);
}

void MainWindow::editPreferences()
{
  {
    qv::ConfigDialog dlg(this);
    dlg.setTextLookup([](int number) { return qv::LanguageTable::shared().text(number); });
    m_prompts->runDialog(dlg);
  }
  // OK or Cancel: what is stored now takes effect.
  loadPreferences();
}

void MainWindow::applyLiveSpelling()
{
  // The spell checker starts its marks (on) or clears them (off) on this signal.
  Q_EMIT liveSpellingRequested(item(QStringLiteral("TBItem63"))->isChecked());
}

void MainWindow::createMostRecentFiles()
{
  m_recentFiles = new qv::MostRecentFiles(this);
  m_recentFiles->setMaxFiles(8); // before RegPath: setting it loads with the current limit
  m_recentFiles->setOwnerMenuItem(m_recent);
  m_recentFiles->setMenuPosition(1);
  m_recentFiles->setShowFullPath(false);
  m_recentFiles->setOnMenuClick(
      [this](qv::MostRecentFiles*, const QString& fileName) { openRecentFile(fileName); });
  m_recentFiles->setMessageBox([this](const QString&, const QString& text) { m_prompts->showMessage(text); });
  m_recentFiles->setRegPath(kRecentRegPath);
}

void MainWindow::resetEditor()
{
  // The editor's styles live in its document and go with it; nothing else is left to delete.
  m_editor->clearDocument();
  m_actions->newAction()->newDocument(/*askFirst=*/false);
}

void MainWindow::openRecentFile(const QString& fileName)
{
  if (!m_actions->saveAction()->canCloseDoc())
    return;
  resetEditor();
  const qv::doc::DocumentFormat* format = m_actions->documentFormats().recentFileFormat(fileName);
  if (format && format->id == qv::doc::FormatIds::Native)
    m_editor->clearDocument();
  m_docFileName = QFileInfo(fileName).fileName();
  m_docFilePath = fileName;
  m_actions->openAction()->openDocument(fileName, format ? format->id : QString());
  showOpenWarnings(m_docFileName, m_actions->saveAction()->record().warnings);
  m_openDialogFolder = QFileInfo(fileName).absolutePath();
  updateTextWidth();
  if (isVisible())
    m_editor->setFocus();
}

void MainWindow::lookForCompanions()
{
  struct Companion {
    const char* file;
    const char* item;
    QString* field;
  };
  const Companion companions[] = {{"Orbplan", "PIM1", &m_organizerProgram},
                                  {"Vorndex", "ContactManager1", &m_contactProgram},
                                  {"Calcyra", "Spreadsheet1", &m_spreadsheetProgram},
                                  {"Docwell", "WordDocument1", &m_wordDocumentProgram}};
  for (const Companion& c : companions) {
    *c.field = findCompanion(m_programFolder, QLatin1String(c.file));
    item(QLatin1String(c.item))->setEnabled(!c.field->isEmpty());
  }
}

// A program is started directly, with no arguments and no shell; anything else goes to the desktop's opener.
void MainWindow::startCompanion(const QString& path)
{
  const QFileInfo info(path);
  if (path.isEmpty() || !info.isFile())
    return;
  if (info.isExecutable()) {
    QProcess::startDetached(info.absoluteFilePath(), {});
    return;
  }
  QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

void MainWindow::startContactManager()
{
  startCompanion(m_contactProgram);
}

void MainWindow::startOrganizer()
{
  startCompanion(m_organizerProgram);
}

void MainWindow::startSpreadsheet()
{
  startCompanion(m_spreadsheetProgram);
}

void MainWindow::startWordDocumentEditor()
{
  startCompanion(m_wordDocumentProgram);
}

} // namespace qv::app
