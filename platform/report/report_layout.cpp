// Pagination over Qt's text layout. No widgets.
#include "platform/report/report_layout.h"

#include "platform/report/page_flow.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

QImage deviceAtResolution(int resolution)
{
  QImage device(1, 1, QImage::Format_RGB32);
  const int dotsPerMeter = qRound(resolution / 0.0254);
  device.setDotsPerMeterX(dotsPerMeter);
  device.setDotsPerMeterY(dotsPerMeter);
  return device;
}

// Where the block's layout sits in the document. The block bounding rectangle starts at the layout's position
// plus the offsets of the frames and table cells around it; line positions are relative to that point (a line
// moved to the next page keeps its block's position and gets a larger y).
QPointF blockOrigin(const QTextDocument& doc, const QTextBlock& block)
{
  return doc.documentLayout()->blockBoundingRect(block).topLeft();
}

// Font sizes in pixels mean the editor's 96-dpi pixels; at the layout resolution they would shrink to a
// twelfth, so the private copy gets the same size in points.
void pixelFontSizesToPoints(QTextDocument& doc)
{
  QFont defaultFont = doc.defaultFont();
  if (defaultFont.pixelSize() > 0) {
    defaultFont.setPointSizeF(defaultFont.pixelSize() * 72.0 / 96.0);
    doc.setDefaultFont(defaultFont);
  }
  struct Run {
    int start;
    int end;
    QTextCharFormat format;
  };
  QList<Run> runs; // collected first: changing formats while iterating would split the fragments
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (fragment.isValid() && fragment.charFormat().intProperty(QTextFormat::FontPixelSize) > 0)
        runs.append(Run{fragment.position(), fragment.position() + fragment.length(), fragment.charFormat()});
    }
  for (Run& run : runs) {
    const int pixels = run.format.intProperty(QTextFormat::FontPixelSize);
    run.format.clearProperty(QTextFormat::FontPixelSize);
    run.format.setFontPointSize(pixels * 72.0 / 96.0);
    QTextCursor cursor(&doc);
    cursor.setPosition(run.start);
    cursor.setPosition(run.end, QTextCursor::KeepAnchor);
    cursor.setCharFormat(run.format);
  }
}

bool isLinkFormat(const QTextCharFormat& format)
{
  return format.isAnchor() && !format.anchorHref().isEmpty();
}

bool continuesLink(const PageLink& previous, const PageLink& next)
{
  return previous.href == next.href && qFuzzyCompare(previous.rect.top(), next.rect.top())
         && qFuzzyCompare(previous.rect.height(), next.rect.height())
         && std::abs(previous.rect.right() - next.rect.left()) < 1.0;
}

} // namespace

ReportLayout::ReportLayout(const QTextDocument& source, const PageGeometry& geometry,
                           const ProgressCallback& formatting)
    : ReportLayout(std::unique_ptr<QTextDocument>(source.clone()), geometry, formatting)
{
}

ReportLayout::ReportLayout(std::unique_ptr<QTextDocument> document, const PageGeometry& geometry,
                           const ProgressCallback& formatting)
    : m_geometry(geometry), m_device(deviceAtResolution(geometry.resolution)), m_document(std::move(document))
{
  Q_ASSERT(m_document && "a layout needs a document");
  if (!m_geometry.hasTextArea() || m_geometry.resolution <= 0)
    return;
  paginate(formatting);
}

ReportLayout::~ReportLayout() = default;

QPaintDevice* ReportLayout::layoutDevice() const
{
  return &m_device;
}

void ReportLayout::paginate(const ProgressCallback& formatting)
{
  if (formatting)
    formatting(0, ProgressStep::Starting);
  splitLongBlocks(*m_document);
  pixelFontSizesToPoints(*m_document);
  QTextFrameFormat root = m_document->rootFrame()->frameFormat();
  root.setMargin(0);
  root.setPadding(0);
  m_document->rootFrame()->setFrameFormat(root);
  m_document->documentLayout()->setPaintDevice(&m_device);
  m_document->setPageSize(m_geometry.textRect.size());
  countListsFromTheirStart(*m_document);
  keepTableRowsTogether(*m_document);

  // Blocks come in document order, so each page is done once a line of a later page appears.
  int pagesReported = 0;
  for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
    collectBlock(block);
    const int reached = int(m_pageText.size()) - 1;
    for (; formatting && pagesReported < reached; ++pagesReported)
      formatting(pagesReported + 1, ProgressStep::PageDone);
  }
  m_pageCount = std::max({m_document->pageCount(), int(m_pageText.size()), 1});
  m_pageText.resize(m_pageCount);
  m_links.resize(m_pageCount);
  for (; formatting && pagesReported < m_pageCount; ++pagesReported)
    formatting(pagesReported + 1, ProgressStep::PageDone);
  if (formatting)
    formatting(0, ProgressStep::Finished);
}

int ReportLayout::pageAt(qreal documentY) const
{
  // Lines start exactly at a page's top edge after a break; half a pixel absorbs the layout's fixed point.
  return std::max(0, int(std::floor((documentY + 0.5) / m_geometry.textRect.height())));
}

void ReportLayout::collectBlock(const QTextBlock& block)
{
  // Asking for the block's rectangle first lays the document out up to this block (the layout is lazy).
  const QPointF origin = blockOrigin(*m_document, block);
  const QTextLayout* layout = block.layout();
  if (!layout || layout->lineCount() == 0)
    return;
  for (int i = 0; i < layout->lineCount(); ++i) {
    const QTextLine line = layout->lineAt(i);
    const int page = pageAt(origin.y() + line.y());
    if (page >= m_pageText.size())
      m_pageText.resize(page + 1);
    PageTextRange& range = m_pageText[page];
    const int first = block.position() + line.textStart();
    const int end = first + line.textLength();
    range.first = range.isEmpty() ? first : std::min(range.first, first);
    range.end = std::max(range.end, end);
  }
  for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (fragment.isValid() && isLinkFormat(fragment.charFormat()))
      collectLink(block, origin, fragment);
  }
}

// One rectangle per line the linked fragment runs through.
void ReportLayout::collectLink(const QTextBlock& block, const QPointF& origin, const QTextFragment& fragment)
{
  const QTextLayout* layout = block.layout();
  const int start = fragment.position() - block.position();
  const int end = start + fragment.length();
  const QRectF text = m_geometry.textRect;
  for (int i = 0; i < layout->lineCount(); ++i) {
    const QTextLine line = layout->lineAt(i);
    int from = std::max(start, line.textStart());
    int to = std::min(end, line.textStart() + line.textLength());
    if (from >= to)
      continue;
    const QString linked = block.text().mid(from, to - from);
    const qreal x1 = line.cursorToX(&from);
    const qreal x2 = line.cursorToX(&to);
    const qreal top = origin.y() + line.y();
    const int page = pageAt(top);
    const QRectF rect(origin.x() + std::min(x1, x2) + text.left(), top - page * text.height() + text.top(),
                      std::abs(x2 - x1), line.height());
    addLink(page, PageLink{rect, fragment.charFormat().anchorHref(), linked});
  }
}

void ReportLayout::addLink(int page, const PageLink& link)
{
  if (page >= m_links.size())
    m_links.resize(page + 1);
  QList<PageLink>& links = m_links[page];
  if (!links.isEmpty() && continuesLink(links.last(), link)) {
    links.last().rect = links.last().rect.united(link.rect);
    links.last().text += link.text;
    return;
  }
  links.append(link);
}

PageTextRange ReportLayout::pageText(int pageIndex) const
{
  return m_pageText.value(pageIndex);
}

QList<PageLink> ReportLayout::links(int pageIndex) const
{
  return m_links.value(pageIndex);
}

void ReportLayout::drawContent(QPainter* painter, int pageIndex) const
{
  if (pageIndex < 0 || pageIndex >= m_pageCount)
    return;
  const QRectF text = m_geometry.textRect;
  const qreal bandTop = pageIndex * text.height();
  painter->save();
  painter->translate(text.left(), text.top() - bandTop);
  // Lines never straddle a page edge, so the band of this page is always the vertical limit; sideways the
  // content may run into the margins unless they are clipped.
  const QRectF clip = m_geometry.clipMargins ? QRectF(0, bandTop, text.width(), text.height())
                                             : QRectF(-text.left(), bandTop, m_geometry.pageSize.width(),
                                                      text.height());
  painter->setClipRect(clip, Qt::IntersectClip);
  QAbstractTextDocumentLayout::PaintContext context;
  // The layout draws whatever touches its clip; the next page's first line starts exactly on the band's edge
  // and must not reach this page's output, even invisibly (it would be found by text extraction).
  context.clip = clip.adjusted(0, 0.5, 0, -0.5);
  context.palette.setColor(QPalette::Text, Qt::black);
  m_document->documentLayout()->draw(painter, context);
  painter->restore();
}

} // namespace qv
