// Whole printed pages. No widgets.
#include "platform/report/page_printer.h"

#include "platform/report/header_footer.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace qv {

// ReportLayout does the laying out, and both constructors keep their own copy of the settings for
// the bands.
PagePrinter::PagePrinter(const QTextDocument& document, const PageGeometry& geometry, const PageSettings& settings,
                         const ProgressCallback& formatting)
    : m_layout(document, geometry, formatting), m_settings(settings)
{
}

PagePrinter::PagePrinter(std::unique_ptr<QTextDocument> document, const PageGeometry& geometry,
                         const PageSettings& settings, const ProgressCallback& formatting)
    : m_layout(std::move(document), geometry, formatting), m_settings(settings)
{
}

void PagePrinter::drawPage(QPainter* painter, int pageIndex) const
{
  const QPaintDevice* device = painter->device();
  const qreal resolution = geometry().resolution;
  painter->save();
  // Layout pixels are mapped to device pixels. At 300 dpi the factor is 300 / 1200 = 0.25, so an
  // A4 page 9921 layout pixels wide is drawn about 2480 device pixels wide. save and restore hand
  // the caller back its own transform.
  painter->scale(device->logicalDpiX() / resolution, device->logicalDpiY() / resolution);
  drawPageInLayoutPixels(painter, pageIndex);
  painter->restore();
}

void PagePrinter::drawPageInLayoutPixels(QPainter* painter, int pageIndex) const
{
  // The content is drawn first and the header and footer over it.
  m_layout.drawContent(painter, pageIndex);
  drawHeaderAndFooter(painter, pageIndex);
}

void PagePrinter::drawHeaderAndFooter(QPainter* painter, int pageIndex) const
{
  drawBand(painter, PageBand::Header, pageIndex);
  drawBand(painter, PageBand::Footer, pageIndex);
}

PageCodeContext PagePrinter::codeContext(int pageIndex) const
{
  PageCodeContext context;
  // pageNo is 1-based. The first page number travels separately in the context rather than being
  // added here.
  context.pageNo = pageIndex + 1;
  context.pageCount = pageCount();
  context.firstPageNumber = m_settings.firstPageNumber;
  // The clock is read anew for each band of each page, so a header and footer can show times a
  // moment apart.
  context.now = m_clock();
  context.locale = m_locale;
  return context;
}

QString PagePrinter::bandText(PageBand band, int pageIndex) const
{
  const HeaderFooterSettings& settings = band == PageBand::Header ? m_settings.header : m_settings.footer;
  // isBandPrinted takes the 1-based page number. The empty string it leads to makes drawBand skip
  // the band.
  if (!isBandPrinted(settings, pageIndex + 1))
    return QString();
  return ExpandPageCodes(settings.text, codeContext(pageIndex));
}

void PagePrinter::drawBand(QPainter* painter, PageBand band, int pageIndex) const
{
  const QString text = bandText(band, pageIndex);
  // Empty text after expansion draws nothing, whether the band is off for this page or its codes
  // expanded to nothing.
  if (text.isEmpty())
    return;
  const HeaderFooterSettings& settings = band == PageBand::Header ? m_settings.header : m_settings.footer;
  const BandText line(text, settings, m_layout.layoutDevice());
  const QRectF textRect = geometry().textRect;
  const int resolution = geometry().resolution;
  // The band is placed from the text rectangle, the line's height and the resolution, in layout
  // pixels like the content.
  const QRectF rect = band == PageBand::Header ? headerRect(textRect, line.height(), resolution)
                                               : footerRect(textRect, line.height(), resolution);
  line.draw(painter, rect);
}

QList<PageLink> PagePrinter::links(int pageIndex, qreal dpiX, qreal dpiY) const
{
  // These are the same factors drawPage uses, applied to each link's position and size so the
  // links match the drawn page.
  const qreal sx = dpiX / geometry().resolution;
  const qreal sy = dpiY / geometry().resolution;
  QList<PageLink> result = m_layout.links(pageIndex);
  for (PageLink& link : result) {
    const QRectF r = link.rect;
    link.rect = QRectF(r.left() * sx, r.top() * sy, r.width() * sx, r.height() * sy);
  }
  return result;
}

QSizeF PagePrinter::pageSize(qreal dpi) const
{
  return geometry().pageSize * (dpi / geometry().resolution);
}

QImage PagePrinter::renderPage(int pageIndex, qreal dpi) const
{
  const QSizeF size = pageSize(dpi);
  // The size is rounded up so the fractional edge is covered. A4 at 96 dpi is 9921.3 × 0.08 =
  // 793.7, giving 794 pixels.
  QImage image(int(std::ceil(size.width())), int(std::ceil(size.height())), QImage::Format_RGB32);
  // 96 dpi gives qRound(3779.5) = 3780 dots per metre. The image's logical dpi then matches `dpi`,
  // so drawPage scales the page to exactly this size.
  const int dotsPerMeter = qRound(dpi / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  // RGB32 images start uninitialised, so the page needs its white paper first.
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  drawPage(&painter, pageIndex);
  return image;
}

} // namespace qv
