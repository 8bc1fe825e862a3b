// Tools › Thumbnail Wizard: the wizard is made for each use; afterwards its import page, when one was written,
// is loaded into the editor (when "Open in Quorvale" is ticked) and deleted in either case.
//
// The gallery page comes in as Open brings in an HTML file: after the close question, as a new document, so
// unsaved work is never replaced unasked and Save cannot write the gallery over the previous document's file.
#include "app/main_window.h"

#include "imagetools/thumbnail_wizard.h"
#include "platform/document/text_io.h"
#include "platform/editor/html_import.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions_resource.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace qv::app {

void MainWindow::runThumbnailWizard()
{
  qv::imagetools::ThumbnailWizard wizard(this);
  m_prompts->runDialog(wizard);
  const QString page = wizard.importPageName();
  if (page.isEmpty() || !QFileInfo::exists(page))
    return;
  if (wizard.opensInQuorvale())
    importGalleryPage(page);
  QFile::remove(page);
}

void MainWindow::importGalleryPage(const QString& page)
{
  if (!m_actions->saveAction()->canCloseDoc())
    return;
  QFile file(page);
  if (!file.open(QIODevice::ReadOnly))
    return; // as an HTML import, a page that cannot be read leaves the document as it is
  const QString text = qv::doc::decodeHtmlBytes(file.readAll());
  resetEditor();
  // The thumbnails' names resolve beside the page, found through the open dialog's file name as every HTML
  // import does; the page writes them percent-encoded.
  const QString savedName = m_openDialog.fileName;
  m_openDialog.fileName = page;
  const QString folder = QFileInfo(m_openDialog.fileName).absolutePath();
  loadIntoEditor(qv::editor::importHtml(text, [folder](const QString& src, int width, int height) {
    return qv::editor::ImageRequired2(folder, QUrl::fromPercentEncoding(src.toUtf8()), width, height);
  }));
  m_openDialog.fileName = savedName;
  updateTextWidth();
  if (isVisible())
    m_editor->setFocus();
}

} // namespace qv::app
