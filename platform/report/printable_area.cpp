// Printable area and RTF page codes. No widgets.
#include "platform/report/printable_area.h"

#include "platform/report/units.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace qv {

namespace {

// Rounds mm × 96 / 25.4 to the nearest 96-dpi pixel with halves to even; 10 mm is 37.795… pixels,
// so 38.
int screenPixelsFromMillimetres(int millimetres)
{
  return int(roundHalfEven(double(millimetres) / 25.4 * 96.0));
}

// Goes from 96-dpi pixels back to whole millimetres with MulDiv's rounding, then to twips: 38
// pixels give MulDiv(38, 25, 96) = 10 mm, which MmToTwips turns into 567.
int twipsThroughScreenPixels(int pixels)
{
  return MmToTwips(MulDiv(pixels, 25, 96));
}

} // namespace

QSize printableArea(const PrinterMetrics& p, const PrintMargins& m, int screenDpiX, int screenDpiY)
{
  // dpi × 5 / 127 is dpi / 25.4, so each margin in millimetres becomes printer pixels; 10 mm at
  // 600 dpi gives 236.
  const int left = MulDiv(m.left, p.dpiX * 5, 127);
  const int right = MulDiv(m.right, p.dpiX * 5, 127);
  const int top = MulDiv(m.top, p.dpiY * 5, 127);
  const int bottom = MulDiv(m.bottom, p.dpiY * 5, 127);
  // The unprintable strips on the right and bottom are what the paper has left beyond the offset
  // and the printable extent.
  const int rightUnprintable = p.paperWidth - p.width - p.offsetX;
  const int bottomUnprintable = p.paperHeight - p.height - p.offsetY;
  // A margin narrower than the unprintable strip on its side costs nothing; only the part beyond
  // the strip comes off the printable width, and the same holds for the height below.
  const int width = p.width - (std::max(0, left - p.offsetX) + std::max(0, right - rightUnprintable));
  const int height = p.height - (std::max(0, top - p.offsetY) + std::max(0, bottom - bottomUnprintable));
  return QSize(MulDiv(width, screenDpiX, p.dpiX), MulDiv(height, screenDpiY, p.dpiY));
}

PrinterMetrics printerMetrics(const QPageLayout& layout, int resolution)
{
  // Full-page mode with the minimum margins makes marginsPixels report the unprintable border
  // instead of the layout's own margins.
  QPageLayout unprintable = layout;
  unprintable.setMode(QPageLayout::FullPageMode);
  unprintable.setMargins(layout.minimumMargins());
  const QRect paper = layout.fullRectPixels(resolution);
  const QMargins border = unprintable.marginsPixels(resolution);
  PrinterMetrics m;
  m.dpiX = resolution;
  m.dpiY = resolution;
  m.paperWidth = paper.width();
  m.paperHeight = paper.height();
  m.offsetX = border.left();
  m.offsetY = border.top();
  m.width = paper.width() - border.left() - border.right();
  m.height = paper.height() - border.top() - border.bottom();
  return m;
}

PrinterMetrics printerMetrics(const QPrinter& printer)
{
  return printerMetrics(printer.pageLayout(), printer.resolution());
}

bool hasInstalledPrinter()
{
  return !QPrinterInfo::availablePrinterNames().isEmpty();
}

std::optional<QSize> printableArea(const QPrinter& printer, const PrintMargins& margins, int screenDpiX,
                                      int screenDpiY)
{
  // Without a printer or a positive resolution there are no metrics to scale, so nothing is
  // returned.
  if (!hasInstalledPrinter() || printer.resolution() <= 0)
    return std::nullopt;
  return printableArea(printerMetrics(printer), margins, screenDpiX, screenDpiY);
}

QString RtfPageCodes(const PrintMargins& m, int minTextWidth)
{
  // Both side margins are summed in 96-dpi pixels before one rounding, then the minimum text width
  // is added; 10 mm margins with 698 give round(75.59) + 698 = 774 pixels.
  const int paperPixels = int(roundHalfEven(double(m.left) / 25.4 * 96.0 + double(m.right) / 25.4 * 96.0))
                          + minTextWidth;
  // Each margin is rounded to pixels on its own here, so the margins can differ by a pixel from
  // their share in the paper width.
  return QStringLiteral("\\paperw%1\\margl%2\\margt%3\\margr%4\\margb%5")
      .arg(twipsThroughScreenPixels(paperPixels))
      .arg(twipsThroughScreenPixels(screenPixelsFromMillimetres(m.left)))
      .arg(twipsThroughScreenPixels(screenPixelsFromMillimetres(m.top)))
      .arg(twipsThroughScreenPixels(screenPixelsFromMillimetres(m.right)))
      .arg(twipsThroughScreenPixels(screenPixelsFromMillimetres(m.bottom)));
}

} // namespace qv
