// The printable width and height of the printer's page within the print margins, in screen pixels (the
// editor's line width comes from it), and the page information written into RTF. QtGui/QtPrintSupport only.
#pragma once

#include "platform/report/page_settings.h"

#include <QSize>
#include <QString>

#include <optional>

class QPageLayout;
class QPrinter;

namespace qv {

// A printer's device metrics, all in printer pixels except the resolution.
struct PrinterMetrics {
  int width = 0;        // printable width W
  int height = 0;       // printable height H
  int dpiX = 0;         // Px
  int dpiY = 0;         // Py
  int offsetX = 0;      // Ox: paper edge to printable area
  int offsetY = 0;      // Oy
  int paperWidth = 0;   // PW
  int paperHeight = 0;  // PH
};

// Takes off only the part of each margin that reaches into the printable area, then scales to the screen.
QSize printableArea(const PrinterMetrics& printer, const PrintMargins& margins, int screenDpiX, int screenDpiY);

// The metrics of a page layout at a resolution; the layout's minimum margins are the unprintable border.
PrinterMetrics printerMetrics(const QPageLayout& layout, int resolution);
PrinterMetrics printerMetrics(const QPrinter& printer);

// printableArea for the current printer; nothing when no printer is installed.
std::optional<QSize> printableArea(const QPrinter& printer, const PrintMargins& margins, int screenDpiX,
                                      int screenDpiY);
bool hasInstalledPrinter();

// The editor's minimum text width in screen pixels; the RTF paper width is built on it.
inline constexpr int kMinTextWidth = 698;

// "\paperw…\margl…\margt…\margr…\margb…" for the RTF writer's document area: every value goes through
// 96-dpi pixels and back to whole millimetres before it becomes twips.
QString RtfPageCodes(const PrintMargins& margins, int minTextWidth = kMinTextWidth);

} // namespace qv
