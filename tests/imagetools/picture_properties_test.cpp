// The image manager's properties hint and print size: line order, the "\n\r" joins, the locale's separators,
// and the 96 dpi taken for a file without a recorded resolution.
#include "imagetools/picture_properties.h"

#include <gtest/gtest.h>

using namespace qv::imagetools;

// Each row passes a type, pixel size, dpi and locale and expects four lines joined by "\n\r";
// 123457 / 100 gives 1,234.57 in English and 1.234,57 in German, 299.9994 dpi shows as 300, and 0
// dpi falls back to 96, so 192 × 48 pixels is 2.00 × 0.50 inches.
TEST(PictureProperties, LinesForRecordedAndMissingResolutions)
{
  // The name field only labels a failing row in the output.
  const struct {
    const char* name;
    int width, height;
    double dpi;
    QLocale locale;
    const char* expected;
  } rows[] = {
      {"300-dpi", 1200, 900, 300, QLocale(QLocale::English, QLocale::UnitedStates),
       "FileType: JPEG Bitmap\n\rDimensions: 1200 x 900 pixels\n\rResolution: 300 dpi\n\rSize: 4.00 x 3.00 (inches)"},
      {"thousands-en", 123457, 50, 100, QLocale(QLocale::English, QLocale::UnitedStates),
       "FileType: JPEG Bitmap\n\rDimensions: 123457 x 50 pixels\n\rResolution: 100 dpi\n\rSize: 1,234.57 x 0.50 (inches)"},
      {"thousands-de", 123457, 50, 100, QLocale(QLocale::German, QLocale::Germany),
       "FileType: JPEG Bitmap\n\rDimensions: 123457 x 50 pixels\n\rResolution: 100 dpi\n\rSize: 1.234,57 x 0,50 (inches)"},
      {"png-rounding", 1200, 900, 299.9994, QLocale(QLocale::English, QLocale::UnitedStates),
       "FileType: JPEG Bitmap\n\rDimensions: 1200 x 900 pixels\n\rResolution: 300 dpi\n\rSize: 4.00 x 3.00 (inches)"},
      {"none-recorded", 192, 48, 0, QLocale(QLocale::English, QLocale::UnitedStates),
       "FileType: JPEG Bitmap\n\rDimensions: 192 x 48 pixels\n\rResolution: 96 dpi (assumed; the file records "
       "none)\n\rSize: 2.00 x 0.50 (inches)"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(picturePropertiesText(QStringLiteral("JPEG Bitmap"), r.width, r.height, r.dpi, r.locale).toStdString(),
              r.expected)
        << r.name;
}

TEST(PictureProperties, PrintSizeDividesByTheRecordedOrAssumedResolution)
{
  // 600 / 150 = 4 and 300 / 150 = 2 inches, with the recorded resolution used as it is.
  const PrintSize recorded = printSize(600, 300, 150);
  EXPECT_DOUBLE_EQ(recorded.widthInches, 4.0);
  EXPECT_DOUBLE_EQ(recorded.heightInches, 2.0);
  EXPECT_FALSE(recorded.dpiAssumed);
  // Zero and negative resolutions both fall back to 96 dpi, marked as assumed: 192 / 96 = 2 and 96
  // / 96 = 1.
  for (double dpi : {0.0, -5.0}) {
    const PrintSize assumed = printSize(192, 96, dpi);
    EXPECT_TRUE(assumed.dpiAssumed) << dpi;
    EXPECT_DOUBLE_EQ(assumed.widthInches, 2.0) << dpi;
    EXPECT_DOUBLE_EQ(assumed.heightInches, 1.0) << dpi;
  }
}
