// MulDiv rounding, the printable area of a printer's page within the margins, and the RTF page codes.
#include "platform/report/printable_area.h"
#include "platform/report/units.h"

#include <QPageLayout>
#include <gtest/gtest.h>

using namespace qv;

TEST(Units, MulDivRoundsHalvesAwayFromZero)
{
  EXPECT_EQ(MulDiv(5, 1, 2), 3);
  EXPECT_EQ(MulDiv(-5, 1, 2), -3);
  EXPECT_EQ(MulDiv(7, 1, 3), 2);
  EXPECT_EQ(MulDiv(20, 600 * 5, 127), 472); // 472.44
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
  EXPECT_EQ(MulDiv(2000000000, 2000000000, 1), -1) << "result out of range";
  EXPECT_EQ(MulDiv(2000000000, 2000000000, 2000000000), 2000000000) << "the product is exact";
}

TEST(Units, RoundHalfEvenAndTwips)
{
  EXPECT_EQ(roundHalfEven(0.5), 0);
  EXPECT_EQ(roundHalfEven(1.5), 2);
  EXPECT_EQ(roundHalfEven(2.5), 2);
  EXPECT_EQ(roundHalfEven(-2.5), -2);
  EXPECT_EQ(roundHalfEven(2.51), 3);
  EXPECT_EQ(MmToTwips(20), 1134);
  EXPECT_EQ(MmToTwips(24), 1361);
}

TEST(PrintableArea, MarginsInsideTheUnprintableBorderCostNothing)
{
  // 600 dpi A4-ish paper with a 5 mm-ish unprintable border (118 px) on every side.
  PrinterMetrics p{4724, 6779, 600, 600, 118, 118, 4960, 7015};
  const QSize none = printableArea(p, PrintMargins{0, 0, 0, 0}, 96, 96);
  EXPECT_EQ(none, QSize(MulDiv(4724, 96, 600), MulDiv(6779, 96, 600)));
  const QSize small = printableArea(p, PrintMargins{5, 5, 5, 5}, 96, 96); // 118 px each: all unprintable
  EXPECT_EQ(small, none);
}

TEST(PrintableArea, OnlyThePartBeyondTheBorderIsTakenOff)
{
  // Left border 100, right border 4960 − 4700 − 100 = 160; top border 50, bottom 7015 − 6800 − 50 = 165.
  PrinterMetrics p{4700, 6800, 600, 600, 100, 50, 4960, 7015};
  // L = 472, R = 472, T = 472, B = MulDiv(26, 3000, 127) = 614.
  const QSize area = printableArea(p, PrintMargins{20, 20, 20, 26}, 96, 96);
  const int width = 4700 - ((472 - 100) + (472 - 160));
  const int height = 6800 - ((472 - 50) + (614 - 165));
  EXPECT_EQ(area, QSize(MulDiv(width, 96, 600), MulDiv(height, 96, 600)));
  EXPECT_EQ(area, QSize(643, 949));
}

TEST(PrintableArea, ScalesEachAxisWithItsOwnResolution)
{
  PrinterMetrics p{1000, 2000, 300, 600, 0, 0, 1000, 2000};
  const QSize area = printableArea(p, PrintMargins{0, 0, 0, 0}, 120, 96);
  EXPECT_EQ(area, QSize(400, 320));
}

TEST(PrintableArea, MetricsFromAPageLayout)
{
  const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                           QPageLayout::Millimeter, QMarginsF(4, 5, 6, 7));
  const PrinterMetrics m = printerMetrics(layout, 600);
  // Qt converts through whole points, so pixels can be a few off the exact millimetres.
  EXPECT_EQ(m.dpiX, 600);
  EXPECT_EQ(m.dpiY, 600);
  EXPECT_NEAR(m.paperWidth, 297 / 25.4 * 600, 5) << "landscape";
  EXPECT_NEAR(m.paperHeight, 210 / 25.4 * 600, 5);
  EXPECT_NEAR(m.offsetX, 4 / 25.4 * 600, 5) << "the unprintable border, not the layout's own margins";
  EXPECT_NEAR(m.offsetY, 5 / 25.4 * 600, 5);
  EXPECT_NEAR(m.width, (297 - 10) / 25.4 * 600, 5);
  EXPECT_NEAR(m.height, (210 - 12) / 25.4 * 600, 5);
}

TEST(RtfPageCodes, DefaultMargins)
{
  EXPECT_EQ(RtfPageCodes(PrintMargins{20, 20, 20, 26}), "\\paperw12529\\margl1134\\margt1134\\margr1134\\margb1474");
}

TEST(RtfPageCodes, A25MillimetreMarginComesBackAs24)
{
  EXPECT_EQ(RtfPageCodes(PrintMargins{25, 25, 25, 25}), "\\paperw13096\\margl1361\\margt1361\\margr1361\\margb1361");
}

TEST(RtfPageCodes, ZeroMarginsLeaveTheMinimumTextWidth)
{
  // 698 px → MulDiv(698, 25, 96) = 182 mm → 10318 twips.
  EXPECT_EQ(RtfPageCodes(PrintMargins{0, 0, 0, 0}), "\\paperw10318\\margl0\\margt0\\margr0\\margb0");
}
