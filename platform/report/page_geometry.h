// Where the text of a printed page goes: paper size and the text rectangle inside it, in pixels of the
// layout resolution. QtGui only; no widgets, no document model.
#pragma once

#include "platform/report/page_settings.h"

#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>

class QPrinter;

namespace qv {

// The resolution every page is laid out at, whatever it is drawn on: printing, preview, PDF and mail merge
// get the same line and page breaks, and the drawing is scaled to each device.
inline constexpr int kLayoutResolution = 1200;

struct PageGeometry {
  QPageSize paper = QPageSize(QPageSize::A4);
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  int resolution = kLayoutResolution; // layout pixels per inch
  QSizeF pageSize;                    // paper in layout pixels, orientation applied
  QRectF textRect;                    // from the paper's top-left corner, in layout pixels
  bool clipMargins = false;           // content outside textRect is not drawn

  // Margins in whole millimetres from the paper edge, converted with MulDiv rounding.
  static PageGeometry fromMillimetres(const QPageSize& paper, QPageLayout::Orientation orientation,
                                      const PrintMargins& margins, bool clipMargins = false,
                                      int resolution = kLayoutResolution);
  // The printer's paper and orientation.
  static PageGeometry fromPrinter(const QPrinter& printer, const PrintMargins& margins, bool clipMargins = false,
                                  int resolution = kLayoutResolution);

  // A page needs a text area to put lines into.
  bool hasTextArea() const { return textRect.width() >= 1 && textRect.height() >= 1; }
  // The page layout a paged device should get: this paper, this orientation, no margins of its own.
  QPageLayout devicePageLayout() const;
};

} // namespace qv
