// Loading by content (type, size, resolution), hostile files, and the edits of the shown picture.
#include "imaging_fixtures.h"
#include "platform/imaging/imaging.h"

#include <QFile>

using namespace qv::imaging;
using namespace qv::test;

namespace {

// Fixture that gives each test its own temporary directory, so tests can reuse file names such as
// "p.png" without clashing.
class PictureFiles : public ::testing::Test {
protected:
  // Resolves a bare file name inside the test's directory. Every picture a test writes or reads
  // goes through it.
  QString path(const QString& name) const { return m_dir.filePath(name); }
  // Created with the fixture and removed with it (QTemporaryDir removes itself by default), so
  // each TEST_F starts with an empty directory.
  QTemporaryDir m_dir;
};

// One expected outcome per read format. The picture is generated into `file` using the `gmExtra`
// options, then readInfo must report `format`, `description` and `dpi` on both axes.
struct InfoRow {
  const char* row;
  const char* file;
  QStringList gmExtra; // after the gradient, before the output name
  const char* format;
  const char* description;
  // Zero means the file carries no resolution. Both axes are compared against this with
  // EXPECT_DOUBLE_EQ, so a zero must come back exactly, not as a toolkit default.
  double dpi;
};

// Each row is checked twice: readInfo for the header facts, then load for the decoded pixels. The
// two must agree on the description.
TEST_F(PictureFiles, InfoNamesTypeSizeAndResolutionOfEveryReadFormat)
{
  // Rows without density options expect 0 dpi: no resolution was asked for, so the reader must not
  // fill one in.
  const InfoRow rows[] = {
      {"jpeg-300dpi", "a.jpg", {"-density", "300x300", "-units", "PixelsPerInch"}, "JPEG", "JPEG Bitmap", 300},
      {"png-per-centimetre", "b.png", {"-density", "300x300", "-units", "PixelsPerInch"}, "PNG",
       "Portable Network Graphics", 300},
      {"tiff-72dpi", "c.tif", {"-density", "72x72", "-units", "PixelsPerInch"}, "TIFF", "TIFF Bitmap", 72},
      {"bmp", "d.bmp", {}, "BMP", "Windows Bitmap", 0},
      {"gif", "e.gif", {}, "GIF", "CompuServe Bitmap", 0},
      {"pcx", "f.pcx", {"-compress", "RLE"}, "PCX", "PaintBrush", 0},
      {"ppm", "g.ppm", {}, "PNM", "Portable Pixmap", 0},
      {"pgm", "h.pgm", {}, "PNM", "Portable Graymap", 0},
  };
  for (const InfoRow& r : rows) {
    // Tags every failure inside the loop with the row name. Otherwise the assertions would not say
    // which format failed.
    SCOPED_TRACE(r.row);
    const QString file = path(QLatin1String(r.file));
    // An ASSERT inside the loop ends the whole test at the first picture that cannot be produced,
    // so the later rows do not run.
    ASSERT_TRUE(gmPicture(file, 120, 90, r.gmExtra));
    QString error;
    // The error text is streamed into the assertion message, so the cause of a refused file is
    // printed.
    const std::optional<PictureInfo> info = readInfo(file, &error);
    ASSERT_TRUE(info) << error.toStdString();
    EXPECT_EQ(info->format, QLatin1String(r.format));
    EXPECT_EQ(info->description, QLatin1String(r.description));
    EXPECT_EQ(info->width, 120);
    EXPECT_EQ(info->height, 90);
    // Example: the jpeg row asks for 300x300 pixels per inch, so dpiX and dpiY must both read
    // 300.0; the bmp row asks for none and must read 0.
    EXPECT_DOUBLE_EQ(info->dpiX, r.dpi);
    EXPECT_DOUBLE_EQ(info->dpiY, r.dpi);
    // Loads the same file fully. The decoded image must have the 120 × 90 size that readInfo
    // reported.
    const std::optional<Picture> picture = load(file, &error);
    ASSERT_TRUE(picture) << error.toStdString();
    EXPECT_EQ(picture->image.size(), QSize(120, 90));
    // The Picture carries its own info, and load must fill it the same way readInfo does.
    EXPECT_EQ(picture->info.description, info->description);
  }
}

// Pixel size and resolution together give the physical size, so their ratio is checked as well as
// each value.
TEST_F(PictureFiles, TheManagersExampleReads1200By900At300Dpi)
{
  const QString file = path(QStringLiteral("photo.jpg"));
  ASSERT_TRUE(gmPicture(file, 1200, 900, {"-density", "300x300", "-units", "PixelsPerInch"}));
  QString error;
  const std::optional<Picture> picture = load(file, &error);
  ASSERT_TRUE(picture) << error.toStdString();
  EXPECT_EQ(picture->info.width, 1200);
  EXPECT_EQ(picture->info.height, 900);
  EXPECT_DOUBLE_EQ(picture->info.dpiX, 300);
  // 1200 / 300 = 4.0 inches wide; on the next line, 900 / 300 = 3.0 inches high.
  EXPECT_DOUBLE_EQ(picture->info.width / picture->info.dpiX, 4.0);
  EXPECT_DOUBLE_EQ(picture->info.height / picture->info.dpiY, 3.0);
}

TEST_F(PictureFiles, AFileWithoutResolutionReportsZeroNotQtsDefault)
{
  // gm writes no pHYs chunk for a picture without a resolution; Qt would say 96 dpi.
  const QString file = path(QStringLiteral("plain.png"));
  // Builds a 20 × 10 solid green PNG with no density option. The pHYs check that follows confirms
  // the generator left the resolution out, so a zero below comes from the reader.
  ASSERT_TRUE(gmConvert({"-size", "20x10", "xc:green", file}));
  ASSERT_FALSE(fileBytes(file).contains("pHYs"));
  // A null error pointer is passed here and must be accepted.
  const std::optional<PictureInfo> info = readInfo(file, nullptr);
  ASSERT_TRUE(info);
  // An exact comparison, not a near one: a missing resolution must read exactly zero.
  EXPECT_EQ(info->dpiX, 0);
  EXPECT_EQ(info->dpiY, 0);
}

// A PNG stored under a .jpg name must still be read as PNG, so the format is found from the bytes,
// not the suffix.
TEST_F(PictureFiles, ContentDecidesNotTheExtension)
{
  const QString png = path(QStringLiteral("really-a.png"));
  ASSERT_TRUE(gmPicture(png, 30, 20));
  const QString misnamed = path(QStringLiteral("holiday.jpg"));
  // QFile::copy does not overwrite an existing file, so the copy goes to a fresh name in the empty
  // directory.
  ASSERT_TRUE(QFile::copy(png, misnamed));
  const std::optional<Picture> picture = load(misnamed, nullptr);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->info.format, QStringLiteral("PNG"));
  EXPECT_EQ(picture->image.size(), QSize(30, 20));
  // A Targa has no signature: its extension is the only hint, and it is taken.
  const QString tga = path(QStringLiteral("t.tga"));
  ASSERT_TRUE(gmPicture(tga, 12, 8));
  const std::optional<Picture> targa = load(tga, nullptr);
  ASSERT_TRUE(targa);
  // For the Targa case the description is checked, not the format string.
  EXPECT_EQ(targa->info.description, QStringLiteral("Targa Bitmap"));
}

// JPEG 2000 is tried both as a .jp2 file and as a .j2k file, each encoded by opj_compress from the
// same solid red PPM. Then an icon written by Qt itself is loaded.
TEST_F(PictureFiles, Jpeg2000AndIconsDecode)
{
  const QString ppm = path(QStringLiteral("src.ppm"));
  // #ff0000 is pure red, which is why the pixel checks below expect red near 255 and blue near 0.
  ASSERT_TRUE(gmConvert({"-size", "64x48", "xc:#ff0000", ppm}));
  for (const char* name : {"p.jp2", "p.j2k"}) {
    SCOPED_TRACE(name);
    const QString file = path(QLatin1String(name));
    // The encoder's exit code is asserted first, so a missing or failing encoder stops the test
    // here instead of appearing as a loader failure.
    ASSERT_EQ(runProgram(QStringLiteral("opj_compress"), {"-i", ppm, "-o", file}).exitCode, 0);
    QString error;
    const std::optional<Picture> picture = load(file, &error);
    ASSERT_TRUE(picture) << error.toStdString();
    EXPECT_EQ(picture->image.size(), QSize(64, 48));
    // The tolerance of 2 lets each decoded channel differ slightly from the 255 and 0 that were
    // written.
    EXPECT_NEAR(qRed(picture->image.pixel(10, 10)), 255, 2);
    EXPECT_NEAR(qBlue(picture->image.pixel(10, 10)), 0, 2);
  }
  const QString ico = path(QStringLiteral("i.ico"));
  QImage square(32, 32, QImage::Format_ARGB32);
  square.fill(Qt::blue);
  // Writing depends on Qt's ICO image plugin; if it is absent, save returns false and the test
  // stops here.
  ASSERT_TRUE(square.save(ico, "ICO"));
  const std::optional<Picture> icon = load(ico, nullptr);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->info.format, QStringLiteral("ICO"));
  EXPECT_EQ(icon->image.size(), QSize(32, 32));
}

// Each row writes bad bytes under a .jpg name. Both load and loadFromData must refuse it, and the
// file load must give a non-empty message containing messagePart.
TEST_F(PictureFiles, DamagedAndHostileFilesGiveAMessage)
{
  const QString jpeg = path(QStringLiteral("whole.jpg"));
  ASSERT_TRUE(gmPicture(jpeg, 200, 100));
  const QByteArray whole = fileBytes(jpeg);
  // messagePart is matched case-insensitively. Rows with an empty part only require that some
  // message is given. The text PNM row claims 60000 × 60000 pixels but only 64 bytes follow, and
  // must be refused as too large.
  const struct {
    const char* row;
    QByteArray bytes;
    const char* messagePart;
  } rows[] = {
      {"empty", QByteArray(), "empty"},
      {"text", QByteArray("just some words, not a picture at all\n"), ""},
      {"truncated-jpeg-header", whole.left(40), ""},
      {"jp2-signature-only", QByteArray("\x00\x00\x00\x0CjP  \r\n\x87\n", 12), ""},
      // Found by the fuzz target: 28 × 64497 pixels in tiles of 8 × 6, in 163 bytes.
      {"j2k-many-tiles",
       QByteArray::fromBase64("/0//UQApAAAAAAAcAAD78QAAAAAAAAAAAAAACAAAAAYAAAAAAAAAAAABDwEB/1IADAAAAAEAAQQEAAH/XAAHQIiAiJD/"
                              "ZAAlAAFDcmVhdGVkIGJ5IE9wZW4ADINHIHZlcnNpb24gMi41LjB/kAAKAAAAAAA2AAH/k8/8MGAL4pGXShOPeLQw5P"
                              "ranhBL8yqehIC5YD+gf4CADj8tCTvPfb//2Q=="),
       "tiles"},
      {"j2k-huge", QByteArray::fromHex("ff4fff51" "0029" "0000" "0000ffff" "0000ffff" "00000000" "00000000"
                                       "00010000" "00010000" "00000000" "00000000" "0001" "070101"),
       "too large"},
      {"j2k-sides-overflow", QByteArray::fromHex("ff4fff51" "0029" "0000" "ffffffff" "ff00ff06" "00000000" "00000000"
                                                "00000001" "00000001" "00000000" "00000000" "0001" "070101"),
       "too large"},
      {"huge-pnm-header", QByteArray("P6\n60000 60000\n255\n") + QByteArray(64, 'x'), "too large"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    // Every row carries a .jpg suffix, which the content test shows is ignored, so only the bytes
    // decide how each file is read.
    const QString file = path(QStringLiteral("bad-%1.jpg").arg(QLatin1String(r.row)));
    ASSERT_TRUE(writeFile(file, r.bytes));
    QString error;
    // The message checks below apply to this file load; for loadFromData only the return value is
    // checked.
    EXPECT_FALSE(load(file, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(error.contains(QLatin1String(r.messagePart), Qt::CaseInsensitive)) << error.toStdString();
    EXPECT_FALSE(loadFromData(r.bytes, &error));
  }
  // A path that does not exist must give a message that names the file.
  QString error;
  EXPECT_FALSE(load(path(QStringLiteral("missing.png")), &error));
  EXPECT_TRUE(error.contains(QStringLiteral("missing.png"))) << error.toStdString();
}

// The callback receives a percentage and returns whether to go on. A full load must report 0 first
// and 100 last.
TEST_F(PictureFiles, ProgressRunsAndCancelStops)
{
  const QString file = path(QStringLiteral("p.png"));
  ASSERT_TRUE(gmPicture(file, 300, 200));
  QList<int> seen;
  // Returning true lets the load continue; every value seen is recorded.
  ASSERT_TRUE(load(file, nullptr, [&](int p) {
    seen.append(p);
    return true;
  }));
  ASSERT_FALSE(seen.isEmpty());
  EXPECT_EQ(seen.first(), 0);
  EXPECT_EQ(seen.last(), 100);
  QString error;
  // A callback that refuses at once makes load fail with exactly "Cancelled" as the error text.
  EXPECT_FALSE(load(file, &error, [](int) { return false; }));
  EXPECT_EQ(error, QStringLiteral("Cancelled"));
}

// A 3 × 2 picture with a different colour in every pixel.
QImage sixColours()
{
  QImage image(3, 2, QImage::Format_RGB32);
  const QRgb colours[6] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                           qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255)};
  // Fills row by row: index i goes to column i % 3, row i / 3, so colours 0–2 form the top row and
  // 3–5 the bottom. For example, i = 4 gives pixel (1, 1), cyan.
  for (int i = 0; i < 6; ++i)
    image.setPixel(i % 3, i / 3, colours[i]);
  return image;
}

// A vertical flip swaps the rows: (0,0) takes the colour of (0,1). A horizontal flip swaps the
// columns: (0,0) takes (2,0), while the middle column of a 3-wide picture stays in place.
TEST(PictureEdits, FlipsMirrorTheRightAxis)
{
  const QImage image = sixColours();
  const QImage v = flipVertical(image);
  EXPECT_EQ(v.pixel(0, 0), image.pixel(0, 1));
  EXPECT_EQ(v.pixel(2, 1), image.pixel(2, 0));
  const QImage h = flipHorizontal(image);
  EXPECT_EQ(h.pixel(0, 0), image.pixel(2, 0));
  EXPECT_EQ(h.pixel(1, 1), image.pixel(1, 1));
}

TEST(PictureEdits, QuarterTurnIsCounterClockwise)
{
  const QImage image = sixColours();
  const QImage turned = rotateCounterClockwise(image);
  // A quarter turn swaps width and height, so 3 × 2 becomes 2 × 3.
  ASSERT_EQ(turned.size(), QSize(2, 3));
  // Counter-clockwise: the top-right corner goes to the top-left, the top-left to the bottom-left.
  EXPECT_EQ(turned.pixel(0, 0), image.pixel(2, 0));
  EXPECT_EQ(turned.pixel(0, 2), image.pixel(0, 0));
  // Source (x, y) lands at (y, width − 1 − x). The bottom-left pixel (0, 1) therefore goes to (1,
  // 2).
  EXPECT_EQ(turned.pixel(1, 2), image.pixel(0, 1));
}

TEST(PictureEdits, NegativeAndCrop)
{
  const QImage image = sixColours();
  const QImage n = negative(image);
  // Red (255,0,0) inverts to (0,255,255). The alpha byte is masked off with 0xFFFFFF so only the
  // colour is compared.
  EXPECT_EQ(n.pixel(0, 0) & 0xFFFFFF, qRgb(0, 255, 255) & 0xFFFFFF);
  // Applying negative twice must give back the original picture exactly.
  EXPECT_EQ(negative(n), image);
  // QRect(1,0,5,1) covers columns 1–5, but the picture only has columns 0–2. Only columns 1 and 2
  // remain, a 2 × 1 result.
  const QImage c = crop(image, QRect(1, 0, 5, 1)); // clipped to the picture
  ASSERT_EQ(c.size(), QSize(2, 1));
  EXPECT_EQ(c.pixel(0, 0), image.pixel(1, 0));
  // An empty rectangle, and on the next line one wholly outside the picture, return the picture
  // unchanged rather than an empty image.
  EXPECT_EQ(crop(image, QRect()), image);
  EXPECT_EQ(crop(image, QRect(10, 10, 3, 3)), image);
}

// Runs every listed operation with its parameters' default values, so the defaults must always be
// accepted. Then fixes the order and captions of the combined list.
TEST(PictureOperations, EveryListedOperationRunsWithItsDefaults)
{
  QImage image(40, 30, QImage::Format_RGB32);
  // A gradient: red rises by 6 per column (up to 234) and green by 8 per row (up to 232), so the
  // operations work on varied pixels rather than a flat fill.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      image.setPixel(x, y, qRgb(x * 6, y * 8, 128));
  for (const QList<Operation>& list : {colorOperations(), effectOperations()}) {
    for (const Operation& op : list) {
      SCOPED_TRACE(op.id.toStdString());
      QList<double> values;
      // One value per parameter, in declaration order, because applyOperation takes the values by
      // position.
      for (const Parameter& p : op.parameters)
        values.append(p.defaultValue);
      QString error;
      const std::optional<QImage> out = applyOperation(image, op.id, values, &error);
      ASSERT_TRUE(out) << error.toStdString();
      EXPECT_FALSE(out->isNull());
    }
  }
  QStringList captions;
  for (const Operation& op : colorOperations() + effectOperations())
    captions << op.caption;
  // Colour operations come first, then effects, each in this order. Reordering or renaming any
  // entry fails here.
  EXPECT_EQ(captions, QStringList({"Contrast", "HSL", "RGB", "Equalization", "Gamma Correction", "Sharpen",
                                   "User filter", "Bump map", "Lens", "Wave", "Morph filters", "Rotate"}));
}

TEST(PictureOperations, ValuesChangeThePictureTheWayTheySay)
{
  QImage grey(20, 20, QImage::Format_RGB32);
  grey.fill(qRgb(128, 128, 128));
  QString error;
  // Only the third "hsl" value is non-zero. At -50 it must bring mid grey 128 below a grey level
  // of 100.
  const std::optional<QImage> darker = applyOperation(grey, QStringLiteral("hsl"), {0, 0, -50}, &error);
  ASSERT_TRUE(darker) << error.toStdString();
  EXPECT_LT(qGray(darker->pixel(10, 10)), 100);
  // Starting from grey, the values {3, 1, 1} for "rgb" must lift red at least 40 above green.
  const std::optional<QImage> redder = applyOperation(grey, QStringLiteral("rgb"), {3, 1, 1}, &error);
  ASSERT_TRUE(redder);
  EXPECT_GT(qRed(redder->pixel(5, 5)), qGreen(redder->pixel(5, 5)) + 40);
  QImage wide(40, 10, QImage::Format_RGB32);
  wide.fill(Qt::black);
  // A value of 90 for "rotate" turns the 40 × 10 picture into 10 × 40.
  const std::optional<QImage> turned = applyOperation(wide, QStringLiteral("rotate"), {90}, &error);
  ASSERT_TRUE(turned);
  EXPECT_EQ(turned->size(), QSize(10, 40));
  // User filters: the identity keeps the picture; a Laplacian (sum 0) leaves nothing of a flat one.
  const std::optional<QImage> same = applyOperation(grey, QStringLiteral("userfilter"), {0, 0, 0, 0, 1, 0, 0, 0, 0}, &error);
  ASSERT_TRUE(same);
  // The identity kernel weights only the centre pixel by 1, so flat grey stays at exactly 128.
  EXPECT_EQ(qGray(same->pixel(10, 10)), 128);
  const std::optional<QImage> edges =
      applyOperation(grey, QStringLiteral("userfilter"), {0, -1, 0, -1, 4, -1, 0, -1, 0}, &error);
  ASSERT_TRUE(edges);
  // The Laplacian weights sum to 4 − 4 × 1 = 0, so on a flat picture every output comes out near
  // black.
  EXPECT_LT(qGray(edges->pixel(10, 10)), 5);
}

// Each row must fail with a message: an unknown id, fewer values than parameters, a gamma value of
// 9 outside its range, and a NaN contrast.
TEST(PictureOperations, WrongCallsAreRefusedWithAMessage)
{
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::white);
  const struct {
    const char* row;
    const char* id;
    QList<double> values;
  } rows[] = {
      {"unknown", "fft", {}},
      {"too-few-values", "gamma", {}},
      {"out-of-range", "gamma", {9}},
      {"not-a-number", "contrast", {qQNaN()}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    QString error;
    EXPECT_FALSE(applyOperation(image, QLatin1String(r.id), r.values, &error));
    EXPECT_FALSE(error.isEmpty());
  }
}

} // namespace
