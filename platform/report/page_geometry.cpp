// Page geometry from paper and margins. No widgets.
#include "platform/report/page_geometry.h"

#include "platform/report/units.h"

#include <QPrinter>

namespace qv {

PageGeometry PageGeometry::fromMillimetres(const QPageSize& paper, QPageLayout::Orientation orientation,
                                           const PrintMargins& margins, bool clipMargins, int resolution)
{
  PageGeometry g;
  g.paper = paper;
  g.orientation = orientation;
  g.resolution = resolution;
  g.clipMargins = clipMargins;
  // The paged device turns the paper the same way, so page and device agree.
  const QSizeF oriented = g.devicePageLayout().fullRect(QPageLayout::Point).size();
  g.pageSize = QSizeF(oriented.width() * resolution / 72.0, oriented.height() * resolution / 72.0);
  const int left = millimetresToPixels(margins.left, resolution);
  const int top = millimetresToPixels(margins.top, resolution);
  const int right = millimetresToPixels(margins.right, resolution);
  const int bottom = millimetresToPixels(margins.bottom, resolution);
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
  QPageLayout layout(paper, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point, QMarginsF(0, 0, 0, 0));
  layout.setMode(QPageLayout::FullPageMode);
  return layout;
}

} // namespace qv
