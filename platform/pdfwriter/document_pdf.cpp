// Document → pages → PDF. QtGui only.
#include "platform/pdfwriter/document_pdf.h"

#include "platform/editor/bridge_format.h"
#include "platform/editor/document_bridge.h"
#include "platform/pdfwriter/pdf_paint_device.h"
#include "platform/report/page_printer.h"

#include <QDir>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

namespace qv::pdfwriter {

namespace {

bool isJpeg(const QByteArray& data)
{
  // Needs more than three bytes, beginning FF D8 FF.
  return data.size() > 3 && uchar(data[0]) == 0xFF && uchar(data[1]) == 0xD8 && uchar(data[2]) == 0xFF;
}

// Pictures that are JPEG files in the document are written as those files: the decoded images the layout
// draws are marked with their source (see PdfPaintDevice).
void keepJpegPictures(QTextDocument& text, PdfPaintDevice& device)
{
  QSet<QString> done;
  for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat())
        continue;
      const QString name = format.toImageFormat().name();
      const QVariant shell = format.property(editor::BridgeProperty::ItemShell);
      if (done.contains(name) || !shell.canConvert<doc::Item>())
        continue;
      done.insert(name);
      const QByteArray data = shell.value<doc::Item>().picture.data;
      const QVariant resource = text.resource(QTextDocument::ImageResource, QUrl(name));
      if (!isJpeg(data) || resource.userType() != QMetaType::QImage)
        continue;
      QImage image = resource.value<QImage>();
      device.addJpegSource(&image, data);
      text.addResource(QTextDocument::ImageResource, QUrl(name), image);
    }
  }
}

// The result has ok false and no pages.
PdfExportResult failed(const QString& error)
{
  PdfExportResult result;
  result.error = error;
  return result;
}

// Lays the document out, draws every page into the device with its links, and leaves saving to `save`.
template <class Save>
PdfExportResult exportWith(const doc::Document& document, const PdfExportOptions& options, Save save)
{
  // The paper size already carries the orientation, so the geometry is built as portrait.
  const QSizeF oriented = orientedPaper(options.paper, options.landscape);
  const QPageSize paper(oriented, QPageSize::Point, QString(), QPageSize::ExactMatch);
  const PageGeometry geometry = PageGeometry::fromMillimetres(
      paper, QPageLayout::Portrait, options.page.margins, options.clipMargins);
  if (!geometry.hasTextArea())
    return failed(QStringLiteral("The margins leave no room for text on the page"));

  // The file gets the paper in whole points as asked; Qt may know the paper by its exact size (A4 is 210 mm,
  // 595.28 pt), which the layout keeps, as printing does.
  PdfPaintDevice device(options.pdf, oriented, /*resolution=*/72);
  auto text = std::make_unique<QTextDocument>();
  editor::toQTextDocument(document, *text);
  keepJpegPictures(*text, device);
  const PagePrinter pages(std::move(text), geometry, options.page, options.formatting);
  if (!pages.isValid())
    return failed(QStringLiteral("The margins leave no room for text on the page"));

  QPainter painter;
  if (!painter.begin(&device))
    return failed(QStringLiteral("The PDF pages could not be started"));
  if (options.writing)
    options.writing(0, ProgressStep::Starting);
  const int count = pages.pageCount();
  for (int i = 0; i < count; ++i) {
    if (options.pageStarting)
      options.pageStarting(i, count);
    // The device starts with one page, and each later page is added before it is drawn.
    if (i > 0)
      device.newPage();
    pages.drawPage(&painter, i);
    if (options.afterPage) {
      // save and restore keep the hook's painter changes away from the next page.
      painter.save();
      options.afterPage(painter, i, count);
      painter.restore();
    }
    // The links are measured at the device's 72 dpi, so their rectangles are in points.
    for (const PageLink& link : pages.links(i, device.resolution(), device.resolution())) {
      const LinkTarget target = linkTarget(link.href, count);
      // A page link with index -1 is dropped.
      if (target.isPage && target.pageIndex >= 0)
        device.addPageLink(link.rect, target.pageIndex);
      else if (!target.isPage)
        device.addUriLink(link.rect, target.uri);
    }
    if (options.writing)
      options.writing(i + 1, ProgressStep::PageDone);
  }
  painter.end();
  if (options.writing)
    options.writing(0, ProgressStep::Finished);

  PdfExportResult result;
  result.pages = count;
  // Saving happens only after painter.end has finished the pages.
  result.ok = save(device);
  if (!result.ok)
    result.error = device.errorString();
  return result;
}

} // namespace

// With 5 pages, "page#3" gives index 2 and "PAGE#9" gives 4. Both "PAGE#" and "PAGE#x" fall back
// to 1 and give 0. "PAGE#0" gives -1, and so does any page link when the count is 0.
LinkTarget linkTarget(const QString& target, int pageCount)
{
  LinkTarget link;
  if (!target.left(5).toUpper().startsWith(QLatin1String("PAGE#"))) {
    link.uri = target;
    return link;
  }
  link.isPage = true;
  bool ok = false;
  qint64 n = target.mid(5).toLongLong(&ok);
  if (!ok)
    n = 1;
  const qint64 index = std::min<qint64>(n - 1, pageCount - 1);
  link.pageIndex = index >= 0 ? int(index) : -1;
  return link;
}

PdfExportResult exportPdf(const doc::Document& document, const QString& path, const PdfExportOptions& options)
{
  // Both exports share the pipeline and differ only in where the device saves.
  return exportWith(document, options, [&](PdfPaintDevice& device) { return device.save(path); });
}

PdfExportResult exportPdfToBuffer(const doc::Document& document, QByteArray* bytes, const PdfExportOptions& options)
{
  return exportWith(document, options, [&](PdfPaintDevice& device) { return device.saveToBuffer(bytes); });
}

} // namespace qv::pdfwriter
