// File › Convert to PDF: the main window's side of the dialog. It proposes the file and the title, hands over
// its print margins, runs the long-lived dialog and afterwards recomputes the line width, since Save may have
// changed the margins.
#include "app/main_window.h"

#include "pdf/pdf_export_choices.h"
#include "pdf/pdf_export_dialog.h"
#include "platform/editor/document_bridge.h"
#include "platform/editor/rich_view_edit.h"

namespace qv::app {

void MainWindow::setPdfExportDialog(qv::pdf::PdfExportDialog* dialog)
{
  m_pdfExportDialog = dialog;
  dialog->setHost({[this] { return qv::editor::fromQTextDocument(*m_editor->document()); },
                   [this] { return m_pageSettings; },
                   [this](const qv::PrintMargins& margins) { m_pageSettings.margins = margins; }});
  dialog->setDialogRunner([this](QDialog& mailer) { return m_prompts->runDialog(mailer); });
  for (const char* name : {"ConvertoPDF1", "TBXItem1"}) {
    QAction* a = item(QLatin1String(name));
    a->setEnabled(true);
    connect(a, &QAction::triggered, this, &MainWindow::convertToPdf, Qt::UniqueConnection);
  }
}

void MainWindow::convertToPdf()
{
  QAction* saveAs = rv(QStringLiteral("rvActionSaveAs1"));
  if (!m_pdfExportDialog || (saveAs && !saveAs->isEnabled()))
    return;
  qv::pdf::PdfExportDialog& dialog = *m_pdfExportDialog;
  QString folder = m_pdfOutputFolder;
  if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
    folder += QLatin1Char('/');
  dialog.setSaveFileName(qv::pdf::proposedPdfPath(folder, m_docFilePath));
  dialog.setSaveFolder(folder);
  dialog.setTitleText(qv::pdf::pdfTitle(m_docFileName));
  dialog.setMargins(m_pageSettings.margins);
  m_prompts->runDialog(dialog);
  updateTextWidth();
  m_editor->setFocus();
}

} // namespace qv::app
