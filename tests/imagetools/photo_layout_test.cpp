// The Photo Package Printer's logic: the pixel rules of mirror and quarter turn, fitting into a box, every
// layout's rectangles, the presets, Reset, the calendar page and the month bitmap, and reading a picture.
#include "imagetools/photo_layout.h"
#include "support/test_files.h"

#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace qv::imagetools;

namespace {

// Every pixel different: red carries x, green y.
QImage asymmetric(int w, int h)
{
  QImage image(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixelColor(x, y, QColor(10 + 40 * x, 10 + 40 * y, 77));
  return image;
}

// A single-colour picture, for tests where only rectangles and sizes matter. The blue default lets
// the fit tests tell the picture apart from the white border.
QImage solid(int w, int h, QColor color = Qt::blue)
{
  QImage image(w, h, QImage::Format_RGB888);
  image.fill(color);
  return image;
}

// Builds a rectangle from its left, top, right and bottom edges instead of from a size, so
// expected layouts can be written as edge coordinates in inches.
QRectF edges(double l, double t, double r, double b)
{
  return QRectF(QPointF(l, t), QPointF(r, b));
}

// Every pixel different: the red channel steps by 40 per column and green by 40 per row. This
// keeps every pixel distinct at the sizes used here (at most 4 × 3), so a pixel that moves can be
// traced back to where it came from.
TEST(PictureOperations, MirrorSwapsLeftAndRightInPlace)
{
  const QImage in = asymmetric(3, 2);
  // The mirror works in place, so the input is kept as a separate copy for comparison.
  QImage out = in;
  mirrorPicture(out);
  ASSERT_EQ(out.size(), in.size());
  EXPECT_EQ(out.format(), QImage::Format_RGB888);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(out.pixel(x, y), in.pixel(2 - x, y)) << x << "," << y;
  // With an even width no column stays put: columns 0 and 3 trade places, and so do 1 and 2. With
  // the width of 3 above, the middle column maps to itself.
  QImage even = asymmetric(4, 1);
  mirrorPicture(even);
  EXPECT_EQ(even.pixel(0, 0), asymmetric(4, 1).pixel(3, 0));
  EXPECT_EQ(even.pixel(1, 0), asymmetric(4, 1).pixel(2, 0));
}

TEST(PictureOperations, RotateIsAQuarterTurnClockwise)
{
  const QImage in = asymmetric(3, 2);
  const QImage out = rotatePicture(in);
  ASSERT_EQ(out.size(), QSize(2, 3));
  EXPECT_EQ(out.format(), QImage::Format_RGB888);
  // A clockwise quarter turn of a picture of height 2 sends (x, y) to (2 - 1 - y, x). So the 3 × 2
  // input becomes 2 × 3, and (0, 0) lands at (1, 0).
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(out.pixel(2 - 1 - y, x), in.pixel(x, y)) << x << "," << y;
  // The top-left corner goes to the top-right.
  EXPECT_EQ(out.pixel(1, 0), in.pixel(0, 0));
}

TEST(PictureOperations, TransparentPartsBecomeWhiteIn24Bits)
{
  // One fully transparent pixel and one opaque red one. Flattening must turn the first white and
  // leave the second unchanged.
  QImage argb(2, 1, QImage::Format_ARGB32);
  argb.setPixel(0, 0, qRgba(0, 0, 0, 0));
  argb.setPixel(1, 0, qRgba(200, 0, 0, 255));
  const QImage flat = toRgb24(argb);
  EXPECT_EQ(flat.format(), QImage::Format_RGB888);
  EXPECT_EQ(flat.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(flat.pixel(1, 0), qRgb(200, 0, 0));
}

TEST(PictureOperations, RoundingSendsHalvesToTheEvenNeighbour)
{
  const struct {
    double value;
    int rounded;
  } rows[] = {{2.5, 2}, {3.5, 4}, {2.4999, 2}, {2.5001, 3}, {0.5, 0}, {1.5, 2}, {7, 7}};
  for (const auto& r : rows)
    EXPECT_EQ(roundHalfEven(r.value), r.rounded) << r.value;
}

TEST(FitIntoBox, FitsByTheLongerSideCentredOnWhite)
{
  // A landscape picture fills the box width: 400 × 300 into 336 × 480 becomes 336 × 252, placed at
  // (480 − 252) / 2 = 114. A portrait picture fills the height: 300 × 400 becomes 360 wide at (336
  // − 360) / 2 = −12, overhanging both sides.
  const struct {
    const char* row;
    QSize picture;
    QSize box;
    QRect drawn;
  } rows[] = {
      {"landscape", {400, 300}, {336, 480}, {0, 114, 336, 252}},
      {"portrait-wider-than-box", {300, 400}, {336, 480}, {-12, 0, 360, 480}}, // sides cut off
      {"portrait", {300, 400}, {672, 480}, {156, 0, 360, 480}},
      {"square", {100, 100}, {200, 100}, {50, 0, 100, 100}},
      {"square-taller-box-truncates-toward-zero", {100, 100}, {5, 8}, {-1, 0, 8, 8}},
      {"half-rounds-down-to-even", {4, 1}, {10, 7}, {0, 2, 10, 2}},
      {"half-rounds-up-to-even", {4, 1}, {14, 7}, {0, 1, 14, 4}},
      {"odd-centring-truncates", {3, 4}, {200, 100}, {62, 0, 75, 100}},
  };
  // The size rounds half-even and the offset truncates. 4 × 1 into 10 × 7 gives a height of 2.5 →
  // 2 and an offset of 2.5 → 2. Into 14 × 7 the height is 3.5 → 4 and the offset 1.5 → 1. A
  // negative offset truncates toward zero, so −1.5 becomes −1.
  for (const auto& r : rows) {
    const FitResult fit = fitIntoBox(solid(r.picture.width(), r.picture.height()), r.box.width(), r.box.height());
    ASSERT_TRUE(fit.error.isEmpty()) << r.row;
    EXPECT_EQ(fit.drawn, r.drawn) << r.row;
    ASSERT_EQ(fit.image.size(), r.box) << r.row;
    EXPECT_EQ(fit.image.format(), QImage::Format_RGB888) << r.row;
    // The drawn rectangle can overhang the box, so it is clipped to the image before its centre is
    // sampled for the picture's colour.
    const QRect inside = fit.drawn.intersected(fit.image.rect());
    EXPECT_EQ(fit.image.pixelColor(inside.center()), QColor(Qt::blue)) << r.row;
    // Where the picture leaves a margin, the box edge must be white. Rows whose picture fills that
    // side skip the check.
    if (inside.left() > 0) {
      EXPECT_EQ(fit.image.pixelColor(0, inside.center().y()), QColor(Qt::white)) << r.row;
    }
    if (inside.top() > 0) {
      EXPECT_EQ(fit.image.pixelColor(inside.center().x(), 0), QColor(Qt::white)) << r.row;
    }
  }
}

TEST(FitIntoBox, RefusesEmptyBoxes)
{
  const struct {
    int w, h;
    const char* error;
  } rows[] = {{0, 10, "Invalid Width"}, {-3, 10, "Invalid Width"}, {10, 0, "Invalid Height"},
              {10, -1, "Invalid Height"}, {0, 0, "Invalid Width"}};
  for (const auto& r : rows) {
    const FitResult fit = fitIntoBox(solid(4, 3), r.w, r.h);
    EXPECT_EQ(fit.error, QLatin1String(r.error)) << r.w << "x" << r.h;
    EXPECT_TRUE(fit.image.isNull());
  }
}

// The picture's own pixels survive the layout: the single print is the picture itself.
TEST(PhotoLayouts, SingleUsesThePhotoSizeOrTheScaledNaturalSizeAndKeepsTheOrientation)
{
  PhotoSettings s;
  // The natural size (6 × 4 inches) differs from the photo size (3 × 2), so the first layout shows
  // that the unscaled print uses the photo size.
  s.pictureWidthInches = 6;
  s.pictureHeightInches = 4;
  s.topX = 0.5;
  s.topY = 1;
  s.photoWidth = 3;
  s.photoHeight = 2;
  s.orientation = QPageLayout::Landscape;
  const QImage picture = asymmetric(3, 2);
  PhotoLayout layout = layoutPhotoPage(picture, s);
  EXPECT_EQ(layout.page.orientation, QPageLayout::Landscape);
  ASSERT_EQ(layout.page.placements.size(), 1);
  EXPECT_EQ(layout.page.placements[0].inches, QRectF(0.5, 1, 3, 2));
  // Unscaled and unmirrored, the placed image keeps the picture's top-left pixel where it was.
  EXPECT_EQ(layout.page.placements[0].image.pixel(0, 0), picture.pixel(0, 0));
  EXPECT_EQ(layout.topX, 0.5);

  // Scaling multiplies the natural size, 6 × 1.5 by 4 × 1.5 = 9 × 6, and ignores the photo size.
  // Mirroring brings column x = 2 to x = 0.
  s.scaled = true;
  s.scale = 1.5;
  s.mirrored = true;
  layout = layoutPhotoPage(picture, s);
  EXPECT_EQ(layout.page.placements[0].inches, QRectF(0.5, 1, 9, 6));
  EXPECT_EQ(layout.page.placements[0].image.pixel(0, 0), picture.pixel(2, 0)); // iron-on: mirrored
}

TEST(PhotoLayouts, EveryPackageHasItsRectanglesPositionAndPreparedPicture)
{
  const struct {
    const char* row;
    PhotoPackage package;
    double topX, topY;
    QList<QRectF> rects;
    // Each box is the print's size at 96 pixels per inch, in the print's own orientation. For
    // example, 7 × 5 inches gives 672 × 480, 6 × 4 gives 576 × 384, and 3.5 × 5 gives 336 × 480.
    QList<QSize> boxes; // per rectangle, the prepared picture with Keep Aspect Ratio
  } rows[] = {
      {"two 5x7", PhotoPackage::Two5x7, 0.75, 0.25,
       {edges(0.75, 0.25, 7.75, 5.25), edges(0.75, 5.5, 7.75, 10.5)}, {{672, 480}, {672, 480}}},
      {"three 4x6", PhotoPackage::Three4x6, 0.25, 0.25,
       {edges(1.25, 0.25, 7.25, 4.25), edges(0.25, 4.5, 4.25, 10.5), edges(4.25, 4.5, 8.25, 10.5)},
       {{576, 384}, {384, 576}, {384, 576}}},
      {"four 3.5x5", PhotoPackage::Four3x5, 0.37, 0.5,
       {edges(0.37, 0.5, 3.87, 5.5), edges(4.12, 0.5, 7.62, 5.5), edges(0.37, 5.75, 3.87, 10.75),
        edges(4.12, 5.75, 7.62, 10.75)},
       {{336, 480}, {336, 480}, {336, 480}, {336, 480}}},
      {"one 5x7 two 3.5x5", PhotoPackage::OneAndTwo, 0.5, 0.25,
       {edges(0.75, 0.25, 7.75, 5.25), edges(0.5, 5.5, 4.0, 10.5), edges(4.25, 5.5, 7.75, 10.5)},
       {{672, 480}, {336, 480}, {336, 480}}},
  };
  PhotoSettings s;
  s.orientation = QPageLayout::Landscape; // packages turn the page portrait
  for (const auto& r : rows) {
    s.package = r.package;
    const PhotoLayout layout = layoutPhotoPage(solid(400, 300), s);
    EXPECT_EQ(layout.page.orientation, QPageLayout::Portrait) << r.row;
    // The reported top corner belongs to the package and need not be the first print's corner. The
    // three 4 × 6 package reports 0.25 but starts its first print at x = 1.25.
    EXPECT_DOUBLE_EQ(layout.topX, r.topX) << r.row;
    EXPECT_DOUBLE_EQ(layout.topY, r.topY) << r.row;
    ASSERT_EQ(layout.page.placements.size(), r.rects.size()) << r.row;
    for (qsizetype i = 0; i < r.rects.size(); ++i) {
      const QRectF got = layout.page.placements[i].inches;
      // Edges are compared within 1e-9 because sums such as 0.37 + 3.5 are not exact in binary
      // floating point.
      EXPECT_NEAR(got.left(), r.rects[i].left(), 1e-9) << r.row << " #" << i;
      EXPECT_NEAR(got.top(), r.rects[i].top(), 1e-9) << r.row << " #" << i;
      EXPECT_NEAR(got.right(), r.rects[i].right(), 1e-9) << r.row << " #" << i;
      EXPECT_NEAR(got.bottom(), r.rects[i].bottom(), 1e-9) << r.row << " #" << i;
      EXPECT_EQ(layout.page.placements[i].image.size(), r.boxes[i]) << r.row << " #" << i;
    }
  }
}

TEST(PhotoLayouts, HandoutAndWalletGridsAreDrawnRowByRow)
{
  PhotoSettings s;
  s.package = PhotoPackage::Handout;
  PhotoLayout layout = layoutPhotoPage(solid(300, 400), s);
  // Handout is a four-by-four grid of 1.75 × 2.5 inch prints starting at (0.5, 0.5) with no gaps.
  // Print 1 is the second in the first row, print 15 the last in the last row, and each box is 168
  // × 240.
  ASSERT_EQ(layout.page.placements.size(), 16);
  EXPECT_EQ(layout.page.placements[1].inches, edges(2.25, 0.5, 4.0, 3.0)); // second of the first row
  EXPECT_EQ(layout.page.placements[15].inches, edges(5.75, 8.0, 7.5, 10.5));
  EXPECT_EQ(layout.page.placements[0].image.size(), QSize(168, 240));
  EXPECT_EQ(layout.topX, 0.5);
  EXPECT_EQ(layout.topY, 0.5);

  s.package = PhotoPackage::Wallet;
  layout = layoutPhotoPage(solid(300, 400), s);
  ASSERT_EQ(layout.page.placements.size(), 9);
  // Wallet is three by three prints of 2.25 × 3.5 inches, listed row by row: print i sits in
  // column i % 3 and row i / 3.
  const QList<double> columns = {0.5, 3.0, 5.5};
  const QList<double> rows = {0.2, 3.75, 7.3};
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(layout.page.placements[i].inches, QRectF(columns[i % 3], rows[i / 3], 2.25, 3.5)) << i;
  EXPECT_EQ(layout.topY, 0.2);
}

TEST(PhotoLayouts, APackageTurnsTheWrongOrientationClockwiseAndMirrorsAfterwards)
{
  // A wide picture wanted portrait: turned a quarter clockwise, so its top-left lands top-right.
  const QImage wide = asymmetric(3, 2);
  PhotoSettings s;
  s.package = PhotoPackage::Four3x5;
  // With Keep Aspect Ratio off, the prepared image is just the oriented picture, not fitted into a
  // box, so single pixels can be followed.
  s.keepAspect = false;
  PhotoLayout layout = layoutPhotoPage(wide, s);
  QImage prepared = layout.page.placements[0].image;
  ASSERT_EQ(prepared.size(), QSize(2, 3));
  EXPECT_EQ(prepared.pixel(1, 0), wide.pixel(0, 0));

  s.mirrored = true;
  // The turn puts wide (0, 0) at (1, 0) of the 2 × 3 image, and the mirror that follows carries it
  // to (0, 0). Every copy in the package gets the same treatment.
  layout = layoutPhotoPage(wide, s);
  prepared = layout.page.placements[0].image;
  EXPECT_EQ(prepared.pixel(0, 0), wide.pixel(0, 0)); // turned, then mirrored back to the left
  for (const PhotoPlacement& p : layout.page.placements)
    EXPECT_EQ(p.image.pixel(0, 0), wide.pixel(0, 0)) << "every copy mirrored";

  // Already portrait: copied, not turned.
  const QImage tall = asymmetric(2, 3);
  s.mirrored = false;
  layout = layoutPhotoPage(tall, s);
  EXPECT_EQ(layout.page.placements[0].image, tall);
}

TEST(PhotoLayouts, AFourByThreePictureFillsEachPrintsHeightCentredAcross)
{
  // A 4:3 picture in the 3.5 x 5 package: turned to 3:4, then fitted into 336 × 480.
  PhotoSettings s;
  // 400 × 300 turns into 300 × 400. Fitted by height into 336 × 480, it becomes 360 × 480 at x =
  // −12, so the picture reaches rows 0 and 479 and still covers column 1.
  s.package = PhotoPackage::Four3x5;
  const PhotoLayout layout = layoutPhotoPage(solid(400, 300), s);
  const QImage& image = layout.page.placements[0].image;
  ASSERT_EQ(image.size(), QSize(336, 480));
  EXPECT_EQ(image.pixelColor(168, 0), QColor(Qt::blue)); // top edge reached
  EXPECT_EQ(image.pixelColor(168, 479), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(1, 240), QColor(Qt::blue)); // 360 wide: cut on both sides
}

TEST(PhotoLayouts, PresetsSetHeightByWidthAndTurnTheSheetOnlyForEightByTen)
{
  const struct {
    int index;
    const char* caption;
    double height, width;
    QPageLayout::Orientation orientation;
  } rows[] = {{0, "3.5 x 5", 3.5, 5, QPageLayout::Portrait}, {3, "10 x 8", 10, 8, QPageLayout::Portrait},
              {5, "6 x 4", 6, 4, QPageLayout::Portrait}, {7, "8 x 10", 8, 10, QPageLayout::Landscape}};
  for (const auto& r : rows) {
    PhotoSettings s;
    s.topX = 3;
    s.topY = 2;
    s.scaled = true;
    s.package = PhotoPackage::Wallet;
    // Starting from the opposite orientation shows that the preset sets the orientation rather
    // than leaving it as it was.
    s.orientation = r.orientation == QPageLayout::Portrait ? QPageLayout::Landscape : QPageLayout::Portrait;
    ASSERT_TRUE(applyPreset(r.index, s));
    EXPECT_STREQ(photoPresets().at(r.index).caption, r.caption);
    EXPECT_EQ(s.photoHeight, r.height) << r.caption;
    EXPECT_EQ(s.photoWidth, r.width) << r.caption;
    EXPECT_EQ(s.orientation, r.orientation) << r.caption;
    // Each preset clears scaling and any package, so the photo size alone decides the print.
    EXPECT_FALSE(s.scaled);
    EXPECT_EQ(s.package, PhotoPackage::None);
    const PhotoLayout layout = layoutPhotoPage(solid(10, 10), s);
    EXPECT_EQ(layout.page.orientation, r.orientation) << r.caption;
    // The position (3, 2) set above is not kept: the print lands a quarter inch from the top-left
    // corner.
    EXPECT_EQ(layout.page.placements[0].inches, QRectF(0.25, 0.25, r.width, r.height)) << r.caption;
  }
  PhotoSettings s;
  // Indices past the end of the list, and negative ones, are refused.
  EXPECT_FALSE(applyPreset(8, s));
  EXPECT_FALSE(applyPreset(-1, s));
}

TEST(PhotoLayouts, ResetReturnsToTheNaturalSizeAtAQuarterInch)
{
  // Every field is moved off its default first, so each assertion shows Reset restoring it.
  PhotoSettings s;
  s.pictureWidthInches = 6;
  s.pictureHeightInches = 4;
  s.topX = 2;
  s.scale = 3;
  s.scaled = true;
  s.mirrored = true;
  s.keepAspect = false;
  s.package = PhotoPackage::Handout;
  const PhotoSettings r = resetSettings(s);
  EXPECT_EQ(r.topX, 0.25);
  EXPECT_EQ(r.topY, 0.25);
  EXPECT_EQ(r.scale, 1);
  EXPECT_FALSE(r.scaled);
  EXPECT_FALSE(r.mirrored);
  EXPECT_TRUE(r.keepAspect);
  EXPECT_EQ(r.package, PhotoPackage::None);
  // The photo size comes back as the picture's natural size in inches.
  EXPECT_EQ(r.photoWidth, 6);
  EXPECT_EQ(r.photoHeight, 4);
  // Positions below a quarter inch are raised to 0.25; larger ones pass through unchanged.
  EXPECT_EQ(atLeastQuarterInch(0.1), 0.25);
  EXPECT_EQ(atLeastQuarterInch(0.3), 0.3);
}

TEST(CalendarPage, MoreThanTwentyFourPixelsTallerTurnsTheSheet)
{
  const struct {
    QSize picture;
    QPageLayout::Orientation orientation;
    QRectF pictureRect, calendarRect;
    QSize pictureBox, calendarBox;
  } rows[] = {
      {{400, 424}, QPageLayout::Portrait, edges(0.75, 0.25, 7.75, 5.25), edges(0.75, 5.5, 7.75, 10.5), {672, 480},
       {672, 480}},
      {{400, 425}, QPageLayout::Landscape, edges(0.25, 0.75, 5.25, 7.75), edges(5.25, 0.75, 10.75, 7.75), {480, 672},
       {528, 672}},
      {{600, 400}, QPageLayout::Portrait, edges(0.75, 0.25, 7.75, 5.25), edges(0.75, 5.5, 7.75, 10.5), {672, 480},
       {672, 480}},
  };
  for (const auto& r : rows) {
    // The date and the default style are the same in every row, so only the picture's size decides
    // the layout.
    const PhotoPage page = layoutCalendarPage(solid(r.picture.width(), r.picture.height()), QDate(2026, 2, 14), {});
    EXPECT_EQ(page.orientation, r.orientation) << r.picture.width() << "x" << r.picture.height();
    ASSERT_EQ(page.placements.size(), 2);
    EXPECT_EQ(page.placements[0].inches, r.pictureRect);
    EXPECT_EQ(page.placements[1].inches, r.calendarRect);
    EXPECT_EQ(page.placements[0].image.size(), r.pictureBox);
    EXPECT_EQ(page.placements[1].image.size(), r.calendarBox);
  }
}

TEST(MonthView, WeeksStartOnTheChosenDay)
{
  // 1 February 2026 is a Sunday.
  EXPECT_EQ(firstShownDay(QDate(2026, 2, 20), Qt::Sunday), QDate(2026, 2, 1));
  // The first shown day is the latest day on or before the 1st that falls on the chosen weekday.
  // From Sunday 1 February, a Monday start goes back to 26 January and a Saturday start to 31
  // January.
  EXPECT_EQ(firstShownDay(QDate(2026, 2, 20), Qt::Monday), QDate(2026, 1, 26));
  EXPECT_EQ(firstShownDay(QDate(2026, 2, 20), Qt::Saturday), QDate(2026, 1, 31));
  EXPECT_EQ(monthCaption(QDate(2026, 2, 20), QLocale(QLocale::English)), "February 2026");
}

TEST(MonthView, OffDaysHeadsAndGridTakeTheirColours)
{
  MonthViewStyle style;
  style.locale = QLocale(QLocale::English);
  style.firstDayOfWeek = Qt::Monday;
  style.offDayColor = QColor(0, 200, 0);
  style.dayHeadColor = QColor(200, 0, 0);
  style.lineColor = QColor(0, 0, 200);
  // Each style colour differs from white and from the others, so each sampled pixel shows which
  // part was painted there.
  const QImage month = renderMonthView({700, 800}, QDate(2026, 2, 1), style);
  ASSERT_EQ(month.size(), QSize(700, 800));
  EXPECT_EQ(month.format(), QImage::Format_RGB888);
  // Rows of 100 pixels: caption, heads, six weeks; columns of 100.
  EXPECT_EQ(month.pixelColor(50, 50), QColor(Qt::white));      // caption row
  EXPECT_EQ(month.pixelColor(10, 190), QColor(200, 0, 0));     // day heads
  // Starting weeks on Monday, the first week row opens on 26 January, outside the month. The last
  // row opens 35 days later, on 2 March.
  EXPECT_EQ(month.pixelColor(10, 290), QColor(0, 200, 0));     // 26 January: off day
  EXPECT_EQ(month.pixelColor(610, 290), QColor(Qt::white));    // 1 February, a Sunday: last column
  EXPECT_EQ(month.pixelColor(10, 790), QColor(0, 200, 0));     // 2 March
  EXPECT_EQ(month.pixelColor(50, 300), QColor(0, 0, 200));     // grid line between weeks
  style.firstDayOfWeek = Qt::Sunday;
  const QImage sunday = renderMonthView({700, 800}, QDate(2026, 2, 1), style);
  // Starting weeks on Sunday, the first cell is 1 February itself, so it is an ordinary white day.
  EXPECT_EQ(sunday.pixelColor(10, 290), QColor(Qt::white)); // 1 February now opens the month
}

// PNG bytes whose header claims `width` × `height`: the reader must refuse before decoding.
QByteArray pngClaiming(quint32 width, quint32 height)
{
  // Saves a real 1 × 1 PNG and patches its header. In the PNG layout, the IHDR width and height
  // are big-endian at bytes 16 and 20.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  solid(1, 1).save(&buffer, "PNG");
  qToBigEndian(width, bytes.data() + 16);
  qToBigEndian(height, bytes.data() + 20);
  // The IHDR CRC-32 covers the chunk type and data, bytes 12 to 28, and is stored at byte 29.
  // Recomputing it bit by bit keeps the file well formed, so only the claimed size can cause a
  // refusal.
  quint32 crc = 0xFFFFFFFF;
  for (int i = 12; i < 29; ++i) {
    crc ^= quint8(bytes[i]);
    for (int k = 0; k < 8; ++k)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  qToBigEndian(~crc, bytes.data() + 29);
  return bytes;
}

TEST(PrintPictureFile, NaturalSizeComesFromTheResolution)
{
  // The natural size is pixels divided by dots per inch: 600 × 400 pixels at 100 dpi give 6 × 4
  // inches. A stored resolution means none was assumed.
  QTemporaryDir dir;
  QImage image = solid(600, 400);
  image.setDotsPerMeterX(3937); // 100 dpi, as PNG stores it
  image.setDotsPerMeterY(3937);
  const QString path = dir.filePath("p.png");
  ASSERT_TRUE(image.save(path));
  const PrintPicture p = readPrintPicture(path);
  ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
  EXPECT_DOUBLE_EQ(p.widthInches, 6);
  EXPECT_DOUBLE_EQ(p.heightInches, 4);
  EXPECT_FALSE(p.dpiAssumed);

  // 72 dpi stored per metre (2835) and Qt's default (3780, 96 dpi) come back as whole dots per inch.
  for (const auto& [perMetre, inches] : {std::pair{2835, 600 / 72.0}, std::pair{3780, 6.25}}) {
    image.setDotsPerMeterX(perMetre);
    ASSERT_TRUE(image.save(path));
    EXPECT_DOUBLE_EQ(readPrintPicture(path).widthInches, inches) << perMetre;
  }
}

TEST(PrintPictureFile, MissingBrokenAndHugePicturesAreRefused)
{
  QTemporaryDir dir;
  ASSERT_TRUE(qv::test::writeFile(dir.filePath("broken.png"), "not a picture"));
  // Both oversized files have valid headers, so the refusal rests on the claimed size alone. 30000
  // × 30000 is refused as well as 60000 × 60000.
  ASSERT_TRUE(qv::test::writeFile(dir.filePath("huge.png"), pngClaiming(60000, 60000)));
  ASSERT_TRUE(qv::test::writeFile(dir.filePath("many.png"), pngClaiming(30000, 30000)));
  const struct {
    const char* name;
    const char* message;
  } rows[] = {{"none.png", "no such file"}, {"broken.png", "not a readable picture"},
              {"huge.png", "too large (60000 × 60000 pixels)"}, {"many.png", "too large (30000 × 30000 pixels)"}};
  // Each failure gives a null image and an error naming the cause; for the oversized files the
  // message quotes the claimed size.
  for (const auto& r : rows) {
    const PrintPicture p = readPrintPicture(dir.filePath(QLatin1String(r.name)));
    EXPECT_TRUE(p.image.isNull()) << r.name;
    EXPECT_TRUE(p.error.contains(QString::fromUtf8(r.message))) << p.error.toStdString();
  }
}

} // namespace
