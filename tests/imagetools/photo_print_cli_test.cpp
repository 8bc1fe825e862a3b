// quorvale-cli image print-layout / image calendar, read back with poppler's tools: the page size (pdfinfo),
// every placed picture's pixel size and resolution, hence its printed size (pdfimages -list), and where each
// print lands on the rendered page (pdftoppm).
#include "platform/report/pdf_words.h"
#include "support/cli_runner.h"
#include "support/test_files.h"

#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qv::test;

namespace {

// Pages are rasterised at this resolution; probe positions in inches are multiplied by it to find
// pixels.
constexpr int kRenderDpi = 50;

// One row of pdfimages -list: the image's pixel size and its horizontal and vertical pixels per
// inch as placed on the page.
struct PlacedImage {
  QSize pixels;
  int xPpi = 0;
  int yPpi = 0;
};

QList<PlacedImage> listImages(const QString& pdf)
{
  // pdfimages -list prints a header line and a separator first, so parsing starts at the third
  // line. Columns 3 and 4 are width and height, 12 and 13 the x and y ppi. Shorter lines, such as
  // a trailing empty one, are skipped.
  QStringList lines = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'));
  QList<PlacedImage> images;
  for (qsizetype i = 2; i < lines.size(); ++i) {
    const QStringList f = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (f.size() >= 14)
      images.append({QSize(f[3].toInt(), f[4].toInt()), f[12].toInt(), f[13].toInt()});
  }
  return images;
}

QRectF edges(double l, double t, double r, double b)
{
  return QRectF(QPointF(l, t), QPointF(r, b));
}

bool inked(const QImage& page, QPointF inches)
{
  // Converts inches to page pixels; a point off the page counts as blank.
  const QPoint p((inches * kRenderDpi).toPoint());
  if (!page.rect().contains(p))
    return false;
  const QColor c = page.pixelColor(p);
  // Any channel below 200 counts as ink, so only white or near-white is blank.
  return c.red() < 200 || c.green() < 200 || c.blue() < 200;
}

// Each rectangle is inked just inside every edge and blank just outside, unless another print is there.
void expectPrintsAt(const QImage& page, const QList<QRectF>& rects, const char* row)
{
  // Probes sit 1.5 render pixels, 0.03 inch, inside and outside each edge.
  const double step = 1.5 / kRenderDpi;
  // The final corner check uses a wider margin of 0.05 inch around each print.
  const auto insideAny = [&rects](QPointF p) {
    for (const QRectF& r : rects)
      if (r.adjusted(-0.05, -0.05, 0.05, 0.05).contains(p))
        return true;
    return false;
  };
  for (const QRectF& r : rects) {
    const QPointF c = r.center();
    // One probe pair per edge, at the edge's midpoint: the first just inside the print, the second
    // just outside.
    const QList<std::pair<QPointF, QPointF>> probes = {
        {{r.left() + step, c.y()}, {r.left() - step, c.y()}},
        {{r.right() - step, c.y()}, {r.right() + step, c.y()}},
        {{c.x(), r.top() + step}, {c.x(), r.top() - step}},
        {{c.x(), r.bottom() - step}, {c.x(), r.bottom() + step}},
    };
    for (const auto& [in, out] : probes) {
      EXPECT_TRUE(inked(page, in)) << row << ": nothing at " << in.x() << "," << in.y();
      bool neighbour = false;
      // Prints that share an edge, such as the two lower 4 × 6 prints meeting at x = 4.25, ink
      // each other's outside probes. An outside probe is therefore checked only when no other
      // print, grown by the step, covers it.
      for (const QRectF& other : rects)
        if (other != r && other.adjusted(-step, -step, step, step).contains(out))
          neighbour = true;
      if (!neighbour) {
        EXPECT_FALSE(inked(page, out)) << row << ": ink outside at " << out.x() << "," << out.y();
      }
    }
  }
  // The point (0.1, 0.1) inch must lie outside every print and be blank. This shows the page is
  // not simply inked all over.
  EXPECT_FALSE(insideAny({0.1, 0.1}) || inked(page, {0.1, 0.1})) << row;
}

// Writes a blue picture whose stored resolution sets its natural size; 100 dpi is stored as
// round(100 / 0.0254) = 3937 per metre. The file name comes from the size alone, so same-size
// calls share a file. An empty path means the save failed.
QString picture(const QTemporaryDir& dir, QSize size, int dpi = 96)
{
  QImage image(size, QImage::Format_RGB32);
  image.fill(QColor(30, 60, 160));
  image.setDotsPerMeterX(qRound(dpi / 0.0254));
  image.setDotsPerMeterY(qRound(dpi / 0.0254));
  const QString path = dir.filePath(QStringLiteral("p%1x%2.png").arg(size.width()).arg(size.height()));
  return image.save(path) ? path : QString();
}

TEST(CliPrintLayout, EveryPackageLandsItsPrintsOnALetterPage)
{
  // Pictures shaped like each package's box, so Keep Aspect Ratio fills every print.
  const struct {
    const char* package;
    QSize picture;
    QList<QRectF> rects;
    QList<QSize> pixels;
  } rows[] = {
      {"single", {600, 400}, {QRectF(0.25, 0.25, 6, 4)}, {{600, 400}}},
      {"handout", {168, 240},
       [] {
         QList<QRectF> r;
         for (double top : {0.5, 3.0, 5.5, 8.0})
           for (double left : {0.5, 2.25, 4.0, 5.75})
             r << QRectF(left, top, 1.75, 2.5);
         return r;
       }(),
       QList<QSize>(16, QSize(168, 240))},
      {"wallet", {216, 336},
       [] {
         QList<QRectF> r;
         for (double top : {0.2, 3.75, 7.3})
           for (double left : {0.5, 3.0, 5.5})
             r << QRectF(left, top, 2.25, 3.5);
         return r;
       }(),
       QList<QSize>(9, QSize(216, 336))},
      {"4x3.5x5", {336, 480},
       {edges(0.37, 0.5, 3.87, 5.5), edges(4.12, 0.5, 7.62, 5.5), edges(0.37, 5.75, 3.87, 10.75),
        edges(4.12, 5.75, 7.62, 10.75)},
       QList<QSize>(4, QSize(336, 480))},
      {"3x4x6", {576, 384},
       {edges(1.25, 0.25, 7.25, 4.25), edges(0.25, 4.5, 4.25, 10.5), edges(4.25, 4.5, 8.25, 10.5)},
       {{576, 384}, {384, 576}, {384, 576}}},
      {"2x5x7", {672, 480}, {edges(0.75, 0.25, 7.75, 5.25), edges(0.75, 5.5, 7.75, 10.5)}, {{672, 480}, {672, 480}}},
      {"5x7+3.5x5", {672, 480},
       {edges(0.75, 0.25, 7.75, 5.25), edges(0.5, 5.5, 4.0, 10.5), edges(4.25, 5.5, 7.75, 10.5)},
       {{672, 480}, {336, 480}, {336, 480}}},
  };
  QTemporaryDir dir;
  for (const auto& r : rows) {
    // At 100 dpi, the single package's 600 × 400 picture has the expected natural size of 6 × 4
    // inches.
    const QString input = picture(dir, r.picture, 100);
    ASSERT_FALSE(input.isEmpty());
    const QString output = dir.filePath(QStringLiteral("%1.pdf").arg(QLatin1String(r.package)));
    const CliResult cli = runCli({"image", "print-layout", input, "--package", r.package, "--output", output});
    ASSERT_EQ(cli.exitCode, 0) << r.package << ": " << cli.err.constData();
    const QJsonObject json = cli.json().object();
    EXPECT_EQ(json.value("output").toString(), output);
    EXPECT_EQ(json.value("orientation").toString(), "portrait");
    EXPECT_EQ(json.value("pictures").toInt(), r.rects.size()) << r.package;

    EXPECT_EQ(pdfInfo(output, "Pages"), "1");
    // 612 × 792 points is a US Letter sheet, 8.5 × 11 inches.
    EXPECT_TRUE(pdfInfo(output, "Page size").startsWith("612 x 792 pts")) << pdfInfo(output, "Page size").toStdString();
    const QList<PlacedImage> images = listImages(output);
    ASSERT_EQ(images.size(), r.rects.size()) << r.package;
    for (qsizetype i = 0; i < images.size(); ++i) {
      EXPECT_EQ(images[i].pixels, r.pixels[i]) << r.package << " #" << i;
      // The picture's pixels over its resolution on paper: the print's size in inches.
      const int ppi = r.package == QLatin1String("single") ? 100 : 96;
      EXPECT_EQ(images[i].xPpi, ppi) << r.package << " #" << i;
      EXPECT_EQ(images[i].yPpi, ppi) << r.package << " #" << i;
    }
    // The page is rendered at 50 dpi and probed around every expected rectangle.
    expectPrintsAt(renderPdfPage(output, 1, kRenderDpi), r.rects, r.package);
  }
}

TEST(CliPrintLayout, MirrorPrintsTheLeftSideOnTheRight)
{
  QTemporaryDir dir;
  QImage image(200, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter(&image).fillRect(0, 0, 100, 100, Qt::black); // black left half
  image.setDotsPerMeterX(3937);
  image.setDotsPerMeterY(3937);
  const QString input = dir.filePath("half.png");
  ASSERT_TRUE(image.save(input));
  for (const bool mirror : {false, true}) {
    const QString output = dir.filePath(mirror ? "mirrored.pdf" : "plain.pdf");
    QStringList args = {"image", "print-layout", input, "--package", "single", "--output", output};
    if (mirror)
      args << "--mirror";
    const CliResult cli = runCli(args);
    ASSERT_EQ(cli.exitCode, 0) << cli.err.constData();
    // A 2 × 1 inch print at (0.25, 0.25): left and right halves.
    const QImage page = renderPdfPage(output, 1, kRenderDpi);
    // The left half's centre is 0.25 + 0.5 = 0.75 inch across and the right half's is 1.75.
    // Mirroring moves the black half from the first to the second.
    EXPECT_EQ(inked(page, {0.75, 0.75}), !mirror) << mirror;
    EXPECT_EQ(inked(page, {1.75, 0.75}), mirror) << mirror;
  }
}

TEST(CliCalendar, TheSheetTurnsForPicturesMoreThan24PixelsTaller)
{
  const struct {
    QSize picture;
    const char* orientation;
    const char* pageSize;
    QList<QSize> pixels;
    QList<QRectF> rects;
  } rows[] = {
      {{400, 424}, "portrait", "612 x 792 pts", {{672, 480}, {672, 480}},
       {edges(0.75, 0.25, 7.75, 5.25), edges(0.75, 5.5, 7.75, 10.5)}},
      {{400, 425}, "landscape", "792 x 612 pts", {{480, 672}, {528, 672}},
       {edges(0.25, 0.75, 5.25, 7.75), edges(5.25, 0.75, 10.75, 7.75)}},
  };
  QTemporaryDir dir;
  for (const auto& r : rows) {
    const QString input = picture(dir, r.picture);
    const QString output = dir.filePath(QStringLiteral("cal-%1.pdf").arg(r.picture.height()));
    const CliResult cli =
        runCli({"image", "calendar", input, "--month", "2026-02", "--output", output, "--week-start", "monday"});
    ASSERT_EQ(cli.exitCode, 0) << cli.err.constData();
    const QJsonObject json = cli.json().object();
    EXPECT_EQ(json.value("orientation").toString(), r.orientation);
    EXPECT_EQ(json.value("month").toString(), "2026-02");
    EXPECT_TRUE(pdfInfo(output, "Page size").startsWith(r.pageSize)) << pdfInfo(output, "Page size").toStdString();
    const QList<PlacedImage> images = listImages(output);
    ASSERT_EQ(images.size(), 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(images[i].pixels, r.pixels[i]) << i;
      // Both the picture and the calendar are placed at 96 pixels per inch, so the calendar's 672
      // pixels print 7 inches.
      EXPECT_EQ(images[i].xPpi, 96) << i;
    }
    // The month's name is drawn into the calendar bitmap, not written as text: the page has no words.
    EXPECT_TRUE(readPdfWords(output).value(0).words.isEmpty());
    const QImage page = renderPdfPage(output, 1, kRenderDpi);
    // The centre of the picture's rectangle is inked, while the top-left corner, outside both
    // prints, stays blank.
    EXPECT_TRUE(inked(page, r.rects[0].center())); // the picture
    EXPECT_FALSE(inked(page, {0.1, 0.1}));
  }
}

TEST(CliPhotoPrint, WrongArgumentsAndInputsAreRefused)
{
  QTemporaryDir dir;
  // A valid picture, so each row fails only because of its arguments or its named file.
  const QString input = picture(dir, {40, 30});
  ASSERT_TRUE(writeFile(dir.filePath("broken.png"), "not a picture"));
  const QString out = dir.filePath("out.pdf");
  const struct {
    const char* row;
    QStringList args;
    int exitCode;
    const char* message;
  } rows[] = {
      {"unknown-package", {"image", "print-layout", input, "--package", "poster", "--output", out}, 2, "--package needs"},
      {"no-output", {"image", "print-layout", input, "--package", "single"}, 2, "usage:"},
      {"output-is-input", {"image", "print-layout", input, "--package", "single", "--output", input}, 2, ""},
      {"broken", {"image", "print-layout", dir.filePath("broken.png"), "--package", "wallet", "--output", out}, 1,
       "not a readable picture"},
      {"missing", {"image", "calendar", dir.filePath("gone.png"), "--month", "2026-01", "--output", out}, 1,
       "no such file"},
      {"bad-month", {"image", "calendar", input, "--month", "2026-13", "--output", out}, 2, "--month needs YYYY-MM"},
      {"bad-week-start", {"image", "calendar", input, "--month", "2026-01", "--output", out, "--week-start", "funday"},
       2, "--week-start needs"},
      {"unreachable-output", {"image", "calendar", input, "--month", "2026-01", "--output", dir.filePath("no/such/x.pdf")},
       1, "cannot write"},
  };
  for (const auto& r : rows) {
    const CliResult cli = runCli(r.args);
    EXPECT_EQ(cli.exitCode, r.exitCode) << r.row << ": " << cli.err.constData();
    EXPECT_TRUE(cli.err.contains(r.message)) << r.row << ": " << cli.err.constData();
    // No failing run writes anything to standard output.
    EXPECT_TRUE(cli.out.isEmpty()) << r.row;
  }
  // No failing run creates the output. The run given the input as its output leaves the picture
  // intact.
  EXPECT_FALSE(QFileInfo::exists(out));
  EXPECT_GT(QFileInfo(input).size(), 0); // not overwritten
}

} // namespace
