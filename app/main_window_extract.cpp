// Tools › Extract from PDF: the extraction dialog is made for each use; when it closes with a page written, the
// page comes in as a new document, its pictures resolved beside it through the open dialog's file name.
#include "app/main_window.h"

#include "pdftools/pdf_extract_dialog.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions_resource.h"

#include <QFileInfo>
#include <QLabel>

namespace qv::app {

void MainWindow::extractFromPdf()
{
  if (!m_actions->saveAction()->canCloseDoc())
    return;
  m_panels[1]->clear();
  qv::pdftools::PdfExtractDialog dialog(m_pdfExtractFolder, m_tempFolder, this);
  qv::pdftools::PdfExtractServices services = dialog.services();
  services.viewImages = [this](QWidget*, const QString& folder) { showImagesOf(folder); };
  dialog.setServices(services);
  dialog.setHtmlFileName({});
  m_prompts->runDialog(dialog);

  const QString page = dialog.htmlFileName();
  const qv::doc::DocumentFormat* html = m_actions->documentFormats().format(qv::doc::FormatIds::Html);
  if (page.isEmpty() || !QFileInfo(page).isFile() || !html)
    return;
  // A new document, so Save cannot write the page over the file that was open before.
  resetEditor();
  const QString savedFileName = m_openDialog.fileName;
  m_openDialog.fileName = page;
  showOpenWarnings(QFileInfo(page).fileName(), openAsNewDocument(page, *html));
  m_openDialog.fileName = savedFileName;
  updateTextWidth();
  if (isVisible())
    m_editor->setFocus();
}

} // namespace qv::app
