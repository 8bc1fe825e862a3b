// Stamp units and placement. QtGui value types only.
#include "platform/pdfkit/text_stamp.h"

namespace qv::pdfkit {

// Points are 1/72 inch: 96 pixels, 25.4 mm and 1440 twips each give 72; a value outside the enum
// is returned unchanged.
qreal toPoints(qreal value, MeasurementUnit unit)
{
  switch (unit) {
  case MeasurementUnit::Pixels:
    return value * 72.0 / 96.0;
  case MeasurementUnit::Points:
    return value;
  case MeasurementUnit::Inches:
    return value * 72.0;
  case MeasurementUnit::Millimetres:
    return value * 72.0 / 25.4;
  case MeasurementUnit::Twips:
    return value / 20.0;
  }
  return value;
}

QPointF stampPosition(const TextStamp& stamp, const QSizeF& overlaySize, const QSizeF& pageSize)
{
  qreal x = 0;
  switch (stamp.horizontal) {
  case HorizontalPlacement::Left:
    x = 0;
    break;
  case HorizontalPlacement::Center:
    x = (pageSize.width() - overlaySize.width()) / 2;
    break;
  case HorizontalPlacement::Right:
    x = pageSize.width() - overlaySize.width();
    break;
  case HorizontalPlacement::Custom:
    x = toPoints(stamp.x, stamp.unit);
    break;
  }
  // y runs up from the page's bottom edge, so Top puts the overlay's top edge at the page's top.
  qreal y = 0;
  switch (stamp.vertical) {
  case VerticalPlacement::Top:
    y = pageSize.height() - overlaySize.height();
    break;
  case VerticalPlacement::Middle:
    y = (pageSize.height() - overlaySize.height()) / 2;
    break;
  case VerticalPlacement::Bottom:
    y = 0;
    break;
  case VerticalPlacement::Custom:
    // Custom y counts down from the page top to the overlay's top: on an 842-point page, 72 points
    // down with a 100-point overlay gives 842 − 72 − 100 = 670.
    y = pageSize.height() - toPoints(stamp.y, stamp.unit) - overlaySize.height();
    break;
  }
  return QPointF(x, y);
}

} // namespace qv::pdfkit
