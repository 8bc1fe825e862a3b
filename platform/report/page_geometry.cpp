// Page geometry from paper and margins. No widgets.
#include "platform/report/page_geometry.h"

#include "platform/report/units.h"

#include <QPrinter>

namespace qv {

namespace {

// The paper's exact size: QPageSize's point sizes are rounded to whole points, its definition is not.
QSizeF paperInches(const QPageSize& paper)
{
  // definitionSize is in the paper's own units, so each case converts that to inches: 25.4 mm, 72
  // points or 6 picas to the inch, and Didot and cicero by way of millimetres at 0.375 mm and 4.5
  // mm each.
  const QSizeF size = paper.definitionSize();
  switch (paper.definitionUnits()) {
  case QPageSize::Millimeter:
    return size / 25.4;
  case QPageSize::Point:
    return size / 72.0;
  case QPageSize::Inch:
    return size;
  case QPageSize::Pica:
    return size / 6.0;
  case QPageSize::Didot:
    return size * 0.375 / 25.4;
  case QPageSize::Cicero:
    return size * 4.5 / 25.4;
  }
  // Any unit outside the cases above falls back to Qt's own inch size, which may be rounded.
  return paper.size(QPageSize::Inch);
}

} // namespace

PageGeometry PageGeometry::fromMillimetres(const QPageSize& paper, QPageLayout::Orientation orientation,
                                           const PrintMargins& margins, bool clipMargins, int resolution)
{
  PageGeometry g;
  g.paper = paper;
  g.orientation = orientation;
  g.resolution = resolution;
  g.clipMargins = clipMargins;
  const QSizeF inches = paperInches(paper);
  // Turned the way a paged device turns it (QPageLayout), so page and device agree.
  const QSizeF oriented = orientation == QPageLayout::Landscape ? inches.transposed() : inches;
  // Pixels are inches times resolution: A4 portrait, 210 × 297 mm, is 8.27 × 11.69 in, so at 1200
  // it is about 9921 × 14031 layout pixels.
  g.pageSize = oriented * resolution;
  const int left = millimetresToPixels(margins.left, resolution);
  const int top = millimetresToPixels(margins.top, resolution);
  const int right = millimetresToPixels(margins.right, resolution);
  const int bottom = millimetresToPixels(margins.bottom, resolution);
  // The margins are cut from each edge of the oriented page. Margins wider than the page give a
  // width or height below 1, which hasTextArea rejects.
  g.textRect = QRectF(QPointF(left, top), QPointF(g.pageSize.width() - right, g.pageSize.height() - bottom));
  return g;
}

PageGeometry PageGeometry::fromPrinter(const QPrinter& printer, const PrintMargins& margins, bool clipMargins,
                                       int resolution)
{
  const QPageLayout layout = printer.pageLayout();
  return fromMillimetres(layout.pageSize(), layout.orientation(), margins, clipMargins, resolution);
}

QPageLayout PageGeometry::devicePageLayout() const
{
  // The device gets no margins of its own, so textRect alone places the text. FullPageMode makes
  // the device origin the paper corner, as drawPage expects.
  QPageLayout layout(paper, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point, QMarginsF(0, 0, 0, 0));
  layout.setMode(QPageLayout::FullPageMode);
  return layout;
}

} // namespace qv
