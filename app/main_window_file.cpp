// TForm3's document life cycle: Open by extension, HTML through the importer, Import through the Office
// converters, and the shared open dialog. Readers live in platform/; here they are chosen and shown.
#include "app/main_window.h"

#include "platform/document/document.h"
#include "platform/editor/document_bridge.h"
#include "platform/editor/document_io.h"
#include "platform/editor/office_converter.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions_resource.h"
#include "settings/most_recent_files.h"

#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSignalBlocker>

namespace qv::app {

namespace {

const QString kOpenFilter = QStringLiteral(
    "All Known Formats|*.qvd;*.rtf;*.txt;*.bat;*.ini;*.pas;*.inf;*.cpp;*.csv;*.tab;*.htm;*.html;*.dpk;*.pdf|"
    "Quorvale Files (*.qvd)|*.qvd|Richtext (*.rtf)|*.rtf|Html Files (*.htm,*.html)|*.htm;*.html|"
    "Adobe PDF (*.pdf)|*.pdf|Text Based|*.txt;*.bat;*.ini;*.pas;*.inf;*.cpp;*.csv;*.tab;*.dpk");
const QString kBuiltInRtf = QStringLiteral("RTF (Built-In)|*.rtf");
// Offered after the converters, so converter n stays at filter index n + 2.
const QString kBuiltInHtml = QStringLiteral("HTML (Built-In)|*.htm;*.html;*.shtml");

// "desc|a;b|desc|c" as Qt name filters "desc (a b)".
QStringList qtNameFilters(const QString& filter)
{
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2)
    out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '))
               + QLatin1Char(')');
  return out;
}

} // namespace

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

void TForm3::connectFileCommands()
{
  rvc = new qv::editor::TRVOfficeConverter(this);
  for (auto [name, handler] : {std::pair{"Load1", &TForm3::Load1Click}, std::pair{"Import1", &TForm3::Import1Click}}) {
    QAction* a = item(QLatin1String(name));
    connect(a, &QAction::triggered, this, handler);
    a->setEnabled(true);
  }
}

void TForm3::Load1Click()
{
  if (!m_actions->saveAction()->canCloseDoc())
    return;
  const QString savedFilter = OCD.filter;
  OCD.filter = kOpenFilter;
  OCD.initialDir = m_openDialogFolder;
  if (m_prompts->runOpenDialog(OCD)) {
    m_openDialogFolder = QFileInfo(OCD.fileName).absolutePath();
    openChosenFile(OCD.fileName);
  }
  OCD.filter = savedFilter;
  UpdateTextWidth();
  applyLiveSpelling();
  if (isVisible())
    RichViewEdit1->setFocus();
}

void TForm3::openChosenFile(const QString& path)
{
  using qv::editor::FileFormat;
  const QString suffix = QFileInfo(path).suffix().toUpper();
  const QString ext = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
  ResetEditor();
  if (ext == QLatin1String(".QVD") || ext == QLatin1String(".RTF")) {
    m_actions->openAction()->openDocument(path, ext == QLatin1String(".QVD") ? FileFormat::Native : FileFormat::Rtf);
    MostRecentFiles1->AddFile(path);
  } else if (ext.contains(QLatin1String("HTM"))) {
    openHtmlFile(path);
  } else if (ext.contains(QLatin1String("PDF"))) {
    openPdfFile(path);
  } else {
    m_actions->openAction()->openDocument(path, FileFormat::Text);
    MostRecentFiles1->AddFile(path);
  }
  DocFileName = QFileInfo(path).fileName();
  DocFilePath = path;
}

void TForm3::loadIntoEditor(const qv::doc::Document& d)
{
  {
    // Filling the editor is not an edit: no "Modified", no undo step.
    const QSignalBlocker block(RichViewEdit1);
    qv::editor::toQTextDocument(d, *RichViewEdit1->document());
  }
  RichViewEdit1->document()->clearUndoRedoStacks();
  RichViewEdit1->setModified(false);
  RichViewEdit1->moveCursor(QTextCursor::Start);
  RichViewEdit1CurTextStyleChanged();
}

void TForm3::openHtmlFile(const QString& path)
{
  // Pictures resolve against the folder of the file named in the open dialog.
  const QString pictureFolder = QFileInfo(OCD.fileName.isEmpty() ? path : OCD.fileName).absolutePath();
  const qv::editor::DocumentFileResult r =
      qv::editor::readDocumentAs(path, qv::editor::DocumentType::Html, pictureFolder);
  // A read error is swallowed: the editor shows what was produced.
  loadIntoEditor(r.document);
}

bool TForm3::importChosenFile(const QString& path, int filterIndex, QString* error)
{
  using qv::editor::DocumentType;
  if (filterIndex == 1 || QFileInfo(path).suffix().toUpper().contains(QLatin1String("HTM"))) {
    const qv::editor::DocumentFileResult r =
        qv::editor::readDocumentAs(path, filterIndex == 1 ? DocumentType::Rtf : DocumentType::Html);
    loadIntoEditor(r.document);
    *error = r.ok || !r.error.isEmpty() ? r.error : QStringLiteral("%1: cannot be read").arg(path);
    return r.ok;
  }
  // A converter runs for seconds: a modal progress box with Cancel keeps the window alive meanwhile.
  QProgressDialog progress(QStringLiteral("Importing %1…").arg(QFileInfo(path).fileName()), QStringLiteral("Cancel"),
                           0, 0, this);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  QEventLoop loop;
  qv::editor::DocumentFileResult result;
  const auto done = connect(rvc, &qv::editor::TRVOfficeConverter::importFinished, &loop,
                            [&](const qv::editor::DocumentFileResult& r) {
                              result = r;
                              loop.quit();
                            });
  connect(&progress, &QProgressDialog::canceled, rvc, &qv::editor::TRVOfficeConverter::cancelImport);
  rvc->startImport(path, filterIndex - 2, TempFolder);
  loop.exec();
  disconnect(done);
  const bool cancelled = progress.wasCanceled();
  progress.reset();
  if (cancelled)
    result.error.clear();
  if (result.ok)
    loadIntoEditor(result.document);
  *error = result.error;
  return result.ok;
}

void TForm3::Import1Click()
{
  if (!m_actions->saveAction()->canCloseDoc())
    return;
  const QString savedFilter = OCD.filter;
  const QString converters = rvc->importFilter();
  OCD.filter = kBuiltInRtf + QLatin1Char('|') + (converters.isEmpty() ? QString() : converters + QLatin1Char('|'))
      + kBuiltInHtml;
  OCD.initialDir = m_openDialogFolder;
  if (!m_prompts->runOpenDialog(OCD)) {
    OCD.filter = savedFilter;
    return;
  }
  ResetEditor();
  RichViewEdit1->repaint();
  QString error;
  if (!importChosenFile(OCD.fileName, OCD.filterIndex, &error)) {
    // Whatever a failed import left behind goes; the box stands over an empty new document. A cancelled
    // import (no reason given) just ends there.
    ResetEditor();
    if (!error.isEmpty())
      m_prompts->showLoadError(error);
  }
  OCD.filter = savedFilter;
  UpdateTextWidth();
  if (isVisible())
    RichViewEdit1->setFocus();
}

} // namespace qv::app
