// MainWindow's document life cycle: Open with the reader the format table chooses, Import through the built-in
// readers or the Office converters, the shared open dialog, and the warnings of what was opened. Readers and
// the rules that choose them live in the table; here the results are shown.
#include "app/main_window.h"

#include "app/open_warnings_bar.h"

#include "platform/document/document.h"
#include "platform/editor/document_bridge.h"
#include "formats/office_converter.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions_resource.h"
#include "settings/most_recent_files.h"

#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace qv::app {

namespace {

const QString kBuiltInRtf = QStringLiteral("RTF (Built-In)|*.rtf");
// Offered after the converters, so converter n stays at filter index n + 2.
const QString kBuiltInHtml = QStringLiteral("HTML (Built-In)|*.htm;*.html;*.shtml");

} // namespace

// A description that already lists its patterns ("Quorvale Files (*.qvd)") loses that list, so each pattern
// appears once and Qt reads the patterns from the one list it gets.
QStringList qtNameFilters(const QString& filter)
{
  static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts[i];
    name.remove(trailingPatterns);
    out << name + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '))
               + QLatin1Char(')');
  }
  return out;
}

bool MainWindowPrompts::runOpenDialog(OpenDialogState& ocd)
{
  QFileDialog dialog(parentWidget, QStringLiteral("Open"), ocd.initialDir);
  dialog.setFileMode(QFileDialog::ExistingFile);
  const QStringList filters = qtNameFilters(ocd.filter);
  dialog.setNameFilters(filters);
  if (ocd.filterIndex >= 1 && ocd.filterIndex <= filters.size())
    dialog.selectNameFilter(filters[ocd.filterIndex - 1]);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return false;
  ocd.fileName = dialog.selectedFiles().constFirst();
  ocd.filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
  return true;
}

void MainWindow::connectFileCommands()
{
  m_officeConverter = new qv::formats::OfficeConverter(this);
  for (auto [name, handler] : {std::pair{"Load1", &MainWindow::openFile}, std::pair{"Import1", &MainWindow::importFile}}) {
    QAction* a = item(QLatin1String(name));
    connect(a, &QAction::triggered, this, handler);
    a->setEnabled(true);
  }
}

void MainWindow::openFile()
{
  if (!m_actions->saveAction()->canCloseDoc())
    return;
  const QString savedFilter = m_openDialog.filter;
  m_openDialog.filter = m_actions->documentFormats().openFilter();
  m_openDialog.initialDir = m_openDialogFolder;
  if (m_prompts->runOpenDialog(m_openDialog)) {
    m_openDialogFolder = QFileInfo(m_openDialog.fileName).absolutePath();
    openChosenFile(m_openDialog.fileName);
  }
  m_openDialog.filter = savedFilter;
  updateTextWidth();
  applyLiveSpelling();
  if (isVisible())
    m_editor->setFocus();
}

// HTML and PDF files come in as new documents and are shown as their own readers' results; every other file
// goes through the open action, which records it for Save.
void MainWindow::openChosenFile(const QString& path)
{
  const qv::doc::DocumentFormat* reader = m_actions->documentFormats().readerFor(path);
  resetEditor();
  QStringList warnings;
  if (reader && reader->id == qv::doc::FormatIds::Pdf) {
    warnings = openPdfFile(path, *reader);
  } else if (reader && reader->opensAsNewDocument) {
    warnings = openAsNewDocument(path, *reader);
  } else {
    m_actions->openAction()->openDocument(path, reader ? reader->id : QString());
    m_recentFiles->AddFile(path);
    warnings = m_actions->saveAction()->record().warnings;
  }
  m_docFileName = QFileInfo(path).fileName();
  m_docFilePath = path;
  showOpenWarnings(m_docFileName, warnings);
}

void MainWindow::showOpenWarnings(const QString& fileName, const QStringList& warnings)
{
  m_openWarnings->showWarnings(fileName, warnings);
}

QString MainWindow::openWarningsText() const
{
  return m_openWarnings->text();
}

void MainWindow::loadIntoEditor(const qv::doc::Document& d)
{
  {
    // Filling the editor is not an edit: no "Modified", no undo step.
    const QSignalBlocker block(m_editor);
    qv::editor::toQTextDocument(d, *m_editor->document());
  }
  m_editor->document()->clearUndoRedoStacks();
  m_editor->setModified(false);
  m_editor->moveCursor(QTextCursor::Start);
  updateFontBoxes();
  updateCaption();
}

QStringList MainWindow::openAsNewDocument(const QString& path, const qv::doc::DocumentFormat& format)
{
  // Pictures resolve against the folder of the file named in the open dialog.
  qv::doc::FormatReadOptions options;
  options.pictureFolder = QFileInfo(m_openDialog.fileName.isEmpty() ? path : m_openDialog.fileName).absolutePath();
  options.workFolder = m_tempFolder;
  const qv::doc::FormatReadResult r = format.read(path, options);
  // A read error is swallowed: the editor shows what was produced.
  loadIntoEditor(r.document);
  return r.warnings;
}

bool MainWindow::importChosenFile(const QString& path, int filterIndex, QString* error)
{
  const qv::doc::DocumentFormats& formats = m_actions->documentFormats();
  const qv::doc::DocumentFormat* reader = formats.readerFor(path);
  const bool html = reader && reader->id == qv::doc::FormatIds::Html;
  if (filterIndex == 1 || html) {
    const qv::doc::FormatReadResult r = formats.readAs(html && filterIndex != 1 ? qv::doc::FormatIds::Html
                                                                                : qv::doc::FormatIds::Rtf,
                                                       path);
    loadIntoEditor(r.document);
    showOpenWarnings(QFileInfo(path).fileName(), r.warnings);
    *error = r.ok || !r.error.isEmpty() ? r.error : QStringLiteral("%1: cannot be read").arg(path);
    return r.ok;
  }
  // A converter runs for seconds: a modal progress box with Cancel keeps the window alive meanwhile.
  QProgressDialog progress(QStringLiteral("Importing %1…").arg(QFileInfo(path).fileName()), QStringLiteral("Cancel"),
                           0, 0, this);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  QEventLoop loop;
  qv::doc::FormatReadResult result;
  const auto done = connect(m_officeConverter, &qv::formats::OfficeConverter::importFinished, &loop,
                            [&](const qv::doc::FormatReadResult& r) {
                              result = r;
                              loop.quit();
                            });
  connect(&progress, &QProgressDialog::canceled, m_officeConverter, &qv::formats::OfficeConverter::cancelImport);
  m_officeConverter->startImport(path, filterIndex - 2, m_tempFolder);
  loop.exec();
  disconnect(done);
  const bool cancelled = progress.wasCanceled();
  progress.reset();
  if (cancelled)
    result.error.clear();
  if (result.ok) {
    loadIntoEditor(result.document);
    showOpenWarnings(QFileInfo(path).fileName(), result.warnings);
  }
  *error = result.error;
  return result.ok;
}

void MainWindow::importFile()
{
  if (!m_actions->saveAction()->canCloseDoc())
    return;
  const QString savedFilter = m_openDialog.filter;
  const QString converters = m_officeConverter->importFilter();
  m_openDialog.filter = kBuiltInRtf + QLatin1Char('|') + (converters.isEmpty() ? QString() : converters + QLatin1Char('|'))
      + kBuiltInHtml;
  m_openDialog.initialDir = m_openDialogFolder;
  if (!m_prompts->runOpenDialog(m_openDialog)) {
    m_openDialog.filter = savedFilter;
    return;
  }
  resetEditor();
  m_editor->repaint();
  QString error;
  if (!importChosenFile(m_openDialog.fileName, m_openDialog.filterIndex, &error)) {
    // Whatever a failed import left behind goes; the box stands over an empty new document. A cancelled
    // import (no reason given) just ends there.
    resetEditor();
    if (!error.isEmpty())
      m_prompts->showLoadError(error);
  }
  m_openDialog.filter = savedFilter;
  updateTextWidth();
  if (isVisible())
    m_editor->setFocus();
}

} // namespace qv::app
