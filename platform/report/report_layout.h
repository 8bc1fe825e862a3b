// Pagination of a QTextDocument for one page geometry: which text lies on page n, the hyperlink rectangles
// of each page, and drawing a page's content on any painter. QtGui only; no widgets, no document model.
#pragma once

#include "platform/report/page_geometry.h"
#include "platform/report/print_progress.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QTextDocument>

#include <memory>

class QPainter;
class QPaintDevice;
class QTextBlock;
class QTextFragment;

namespace qv {

// A hyperlink on a page: the rectangle of one line's run of linked text, in page coordinates (from the
// paper's top-left corner) in pixels of the layout resolution unless scaled.
struct PageLink {
  QRectF rect;
  QString href;
  QString text;
};

// Document positions [first, end) of the text on one page; a page holding no line start is empty.
struct PageTextRange {
  int first = -1;
  int end = -1;
  bool isEmpty() const { return first < 0; }
};

// Owns a private copy of the document, laid out at the geometry's resolution with the text area's size as
// its page size: Qt's layout moves lines that would cross a page edge to the next page, honours the blocks'
// page-break policies and splits tables between rows (repeating header rows). The copy is never changed
// after construction, so every query and drawing is repeatable. A geometry without a text area gives an
// invalid layout with no pages.
class ReportLayout {
public:
  ReportLayout(const QTextDocument& source, const PageGeometry& geometry, const ProgressCallback& formatting = {});
  ReportLayout(std::unique_ptr<QTextDocument> document, const PageGeometry& geometry,
               const ProgressCallback& formatting = {});
  ~ReportLayout();
  ReportLayout(const ReportLayout&) = delete;
  ReportLayout& operator=(const ReportLayout&) = delete;

  bool isValid() const { return m_pageCount > 0; }
  const PageGeometry& geometry() const { return m_geometry; }
  const QTextDocument& document() const { return *m_document; }
  // A device at the layout resolution: fonts measured against it match the page content.
  QPaintDevice* layoutDevice() const;

  int pageCount() const { return m_pageCount; }
  PageTextRange pageText(int pageIndex) const;
  QList<PageLink> links(int pageIndex) const;

  // Draws page pageIndex's content. The painter works in layout pixels with its origin at the paper's
  // top-left corner; its state is restored afterwards.
  void drawContent(QPainter* painter, int pageIndex) const;

private:
  void paginate(const ProgressCallback& formatting);
  int pageAt(qreal documentY) const;
  void collectBlock(const QTextBlock& block);
  void collectLink(const QTextBlock& block, const QPointF& origin, const QTextFragment& fragment);
  void addLink(int page, const PageLink& link);

  PageGeometry m_geometry;
  mutable QImage m_device; // the layout's paint device; outlives the document's layout
  std::unique_ptr<QTextDocument> m_document;
  int m_pageCount = 0;
  QList<PageTextRange> m_pageText;
  QList<QList<PageLink>> m_links;
};

} // namespace qv
