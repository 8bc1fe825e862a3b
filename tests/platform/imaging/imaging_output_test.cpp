// Output preparation and writing, checked by identify, tiffinfo, pdfimages and pdfinfo; the picture PDF.
#include "imaging_fixtures.h"
#include "platform/imaging/imaging.h"

#include <QFile>

using namespace qv::imaging;
using namespace qv::test;

namespace {

// A photo-like picture: a colour gradient with a dark bar, 300 dpi.
Picture samplePicture(int width = 90, int height = 60)
{
  // The left quarter (x < 22 at width 90) is black. The rest gets red from x, green from y and a
  // fixed blue of 200, so (80, 50) is about (226, 212, 200), a light colour.
  Picture p;
  p.image = QImage(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      p.image.setPixel(x, y, x < width / 4 ? qRgb(0, 0, 0) : qRgb(x * 255 / width, y * 255 / height, 200));
  p.info.width = width;
  p.info.height = height;
  // The stored resolution lets tests check that 300 dpi survives writing.
  p.info.dpiX = p.info.dpiY = 300;
  return p;
}

// write() prepares and writes the picture to the same file name in the temporary directory. It
// records a failure, with the writer's error, without stopping the test, and returns the path.
class PictureOutput : public ::testing::Test {
protected:
  QString write(const QString& name, const OutputOptions& options, const Picture& picture = samplePicture())
  {
    const QString file = m_dir.filePath(name);
    QString error;
    const PreparedPicture prepared = prepareOutput(picture, file, options);
    EXPECT_TRUE(writePicture(prepared, file, &error)) << name.toStdString() << ": " << error.toStdString();
    return file;
  }
  // Default options resample whenever a size is set. Turning resize off keeps the 90 × 60 size
  // that the checks compare against.
  static OutputOptions noResize()
  {
    OutputOptions o;
    o.resize = false;
    return o;
  }
  QTemporaryDir m_dir;
};

// The file extension alone decides the format. identify names plain BMP output BMP3, and the PDF
// is checked through pdfinfo's page count instead.
TEST_F(PictureOutput, EveryExtensionWritesItsFormat)
{
  const struct {
    const char* name;
    const char* identifyFormat; // identify's %m
  } rows[] = {
      {"o.bmp", "BMP3"}, {"o.jpg", "JPEG"}, {"o.png", "PNG"}, {"o.tif", "TIFF"}, {"o.gif", "GIF"},
      {"o.pcx", "PCX"}, {"o.tga", "TGA"},  {"o.ico", "ICO"}, {"o.pdf", "PDF"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const QString file = write(QLatin1String(r.name), noResize());
    if (QLatin1String(r.identifyFormat) == QLatin1String("PDF")) {
      EXPECT_EQ(pdfInfo(file, QStringLiteral("Pages")), QStringLiteral("1"));
      continue;
    }
    EXPECT_EQ(identify(file, QStringLiteral("%m %w %h")), QStringLiteral("%1 90 60").arg(QLatin1String(r.identifyFormat)));
  }
  // PCX is run-length coded (other readers fail on the uncompressed form): the header's encoding byte is 1.
  EXPECT_EQ(fileBytes(m_dir.filePath("o.pcx")).mid(2, 1), QByteArray("\x01", 1));
}

// A row holds a colour mode, the BMP bit depth it must store, the most colours allowed (0 means
// unchecked) and whether every pixel must be grey.
TEST_F(PictureOutput, ColourModesGiveTheirDepthAndPalette)
{
  const struct {
    const char* row;
    ColorMode mode;
    const char* bmpBits; // biBitCount of the header
    int maxColours;
    bool grey;
  } rows[] = {
      {"16-grey", ColorMode::Gray16, "4", 16, true},       {"256-grey", ColorMode::Gray256, "8", 256, true},
      {"16-colours", ColorMode::Colors16, "4", 16, false}, {"256-colours", ColorMode::Colors256, "8", 256, false},
      {"true-colour", ColorMode::TrueColor, "24", 0, false}, {"32-bit", ColorMode::Bit32, "32", 0, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    OutputOptions o = noResize();
    o.colorMode = r.mode;
    const QString file = write(QStringLiteral("%1.bmp").arg(QLatin1String(r.row)), o);
    const QByteArray bytes = fileBytes(file);
    ASSERT_GT(bytes.size(), 30);
    // The 14-byte file header puts BITMAPINFOHEADER's biBitCount at byte 28, stored little-endian
    // in two bytes.
    const int bits = uchar(bytes[28]) | uchar(bytes[29]) << 8; // BITMAPINFOHEADER biBitCount
    EXPECT_EQ(QString::number(bits), QLatin1String(r.bmpBits));
    if (r.maxColours > 0)
      EXPECT_LE(identify(file, QStringLiteral("%k")).toInt(), r.maxColours);
    if (r.grey) {
      // The grey modes are read back with QImage, and every pixel must have equal RGB.
      const QImage back(file);
      EXPECT_TRUE(back.allGray());
    }
  }
}

// The size field at byte 14 must be 12, the short OS/2 header, while the picture still reads back
// as 90 × 60.
TEST_F(PictureOutput, Os2BitmapHasTheShortHeader)
{
  OutputOptions o = noResize();
  o.os2Bitmap = true;
  const QByteArray bytes = fileBytes(write(QStringLiteral("os2.bmp"), o));
  ASSERT_GT(bytes.size(), 18);
  EXPECT_EQ(uchar(bytes[14]), 12); // BITMAPCOREHEADER
  EXPECT_EQ(identify(m_dir.filePath("os2.bmp"), QStringLiteral("%w %h")), QStringLiteral("90 60"));
}

// Each TIFF scheme must be named by tiffinfo and the file must read back at 90 × 60. Both G3
// variants print "CCITT Group 3"; the 2-d option is checked separately below. Files are named by
// the enum value, so every row writes its own file.
TEST_F(PictureOutput, TiffCompressionsAreThoseTiffinfoReports)
{
  const struct {
    TiffCompression compression;
    const char* scheme;
  } rows[] = {
      {TiffCompression::None, "None"},
      {TiffCompression::CcittModifiedHuffman, "CCITT RLE"},
      {TiffCompression::G3Fax1d, "CCITT Group 3"},
      {TiffCompression::G3Fax2d, "CCITT Group 3"},
      {TiffCompression::G4Fax, "CCITT Group 4"},
      {TiffCompression::Lzw, "LZW"},
      {TiffCompression::PackBits, "PackBits"},
      {TiffCompression::Zip, "AdobeDeflate"},
      {TiffCompression::Jpeg, "JPEG"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.scheme);
    OutputOptions o = noResize();
    o.tiff = r.compression;
    const QString file = write(QStringLiteral("t%1.tif").arg(int(r.compression)), o);
    EXPECT_EQ(tiffCompression(file), QLatin1String(r.scheme));
    const QImage back(file);
    ASSERT_EQ(back.size(), QSize(90, 60));
    // The CCITT schemes store one bit per sample. The black bar at (5, 30) must stay black, and
    // the light pixel at (80, 50) must turn white.
    if (QByteArray(r.scheme).startsWith("CCITT")) {
      EXPECT_EQ(tiffField(file, QStringLiteral("Bits/Sample")), QStringLiteral("1"));
      EXPECT_EQ(qGray(back.pixel(5, 30)), 0);     // the dark bar stays black
      EXPECT_EQ(qGray(back.pixel(80, 50)), 255);  // light parts white
    }
  }
  OutputOptions twoD = noResize();
  twoD.tiff = TiffCompression::G3Fax2d;
  EXPECT_TRUE(tiffField(write(QStringLiteral("g3-2d.tif"), twoD), QStringLiteral("Group 3 Options"))
                  .contains(QStringLiteral("2-d")));
}

// identify's %Q must report the JPEG quality 35. Gray256 on a JPEG must give a single gray
// channel.
TEST_F(PictureOutput, JpegQualityGreyAndPngLevel)
{
  OutputOptions o = noResize();
  o.jpegQuality = 35;
  const QString q35 = write(QStringLiteral("q35.jpg"), o);
  EXPECT_EQ(identify(q35, QStringLiteral("%Q")), QStringLiteral("35"));
  EXPECT_EQ(identify(q35, QStringLiteral("%[channels]")), QStringLiteral("srgb"));
  o.colorMode = ColorMode::Gray256;
  EXPECT_EQ(identify(write(QStringLiteral("grey.jpg"), o), QStringLiteral("%[channels]")), QStringLiteral("gray"));

  OutputOptions png = noResize();
  png.pngLevel = 0;
  // The same 200 × 200 picture is written at PNG levels 0 and 9, and level 9 must be less than
  // half the size.
  const qint64 stored = QFileInfo(write(QStringLiteral("l0.png"), png, samplePicture(200, 200))).size();
  png.pngLevel = 9;
  const qint64 packed = QFileInfo(write(QStringLiteral("l9.png"), png, samplePicture(200, 200))).size();
  EXPECT_LT(packed * 2, stored);
}

// An odd width of 33 gives rows that are not a multiple of four pixels, which tests row padding.
TEST_F(PictureOutput, TrueColourPngKeepsEveryPixelAndOnlyThirtyTwoBitsKeepAlpha)
{
  Picture picture = samplePicture(33, 7); // odd width: rows are not a multiple of four pixels
  picture.image = picture.image.convertToFormat(QImage::Format_ARGB32);
  // One pixel is fully clear with its own colour, and one is half transparent at alpha 128.
  picture.image.setPixel(1, 1, qRgba(10, 200, 30, 0));    // clear, with a colour of its own
  picture.image.setPixel(2, 1, qRgba(250, 100, 5, 128));  // half transparent
  const struct {
    const char* row;
    ColorMode mode;
    const char* channels; // identify's %[channels]
    bool alpha;
  } rows[] = {{"true-colour", ColorMode::TrueColor, "srgb", false}, {"32-bit", ColorMode::Bit32, "srgba", true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    OutputOptions o = noResize();
    o.colorMode = r.mode;
    const QString file = write(QStringLiteral("%1.png").arg(QLatin1String(r.row)), o, picture);
    EXPECT_EQ(identify(file, QStringLiteral("%w %h %[channels]")),
              QStringLiteral("33 7 %1").arg(QLatin1String(r.channels)));
    // Read back by GraphicsMagick, not by the library that wrote it.
    const QString rgba = m_dir.filePath(QStringLiteral("%1.rgba").arg(QLatin1String(r.row)));
    // Raw 8-bit RGBA has no header and 4 bytes per pixel, so the file must be 33 × 7 × 4 = 924
    // bytes.
    ASSERT_TRUE(gmConvert({file, QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("RGBA:") + rgba}));
    const QByteArray bytes = fileBytes(rgba);
    ASSERT_EQ(bytes.size(), 33 * 7 * 4);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 33; ++x) {
        // OR-ing 0xff000000 makes the expected value opaque, so only R, G and B are compared here.
        const QRgb want = picture.image.pixel(x, y);
        const char* p = bytes.constData() + (y * 33 + x) * 4;
        // The colour survives exactly, even under a clear pixel; alpha is checked below.
        ASSERT_EQ(qRgb(uchar(p[0]), uchar(p[1]), uchar(p[2])), want | 0xff000000u) << x << "," << y;
      }
    const QImage back(file);
    // TrueColor must drop alpha and read back fully opaque, while Bit32 must keep 0 and 128.
    EXPECT_EQ(qAlpha(back.pixel(1, 1)), r.alpha ? 0 : 255);
    EXPECT_EQ(qAlpha(back.pixel(2, 1)), r.alpha ? 128 : 255);
  }
}

TEST_F(PictureOutput, EveryFilterResamplesToTheExactSize)
{
  // Every filter from None to Bicubic must hit the requested 37 × 23 exactly, since no aspect rule
  // is applied.
  for (int f = int(ResampleFilter::None); f <= int(ResampleFilter::Bicubic); ++f) {
    SCOPED_TRACE(f);
    OutputOptions o;
    o.width = 37;
    o.height = 23;
    o.filter = ResampleFilter(f);
    const QString file = write(QStringLiteral("f%1.png").arg(f), o);
    EXPECT_EQ(identify(file, QStringLiteral("%w %h")), QStringLiteral("37 23"));
  }
  // A zero side means no resampling; the multi-page PDF path never resamples.
  OutputOptions zero;
  zero.width = 0;
  // With width 0, prepareOutput must return the original 90 × 60 picture.
  EXPECT_EQ(prepareOutput(samplePicture(), QStringLiteral("x.png"), zero).picture.image.size(), QSize(90, 60));
  OutputOptions pdfPath;
  pdfPath.multiPagePdf = true;
  // multiPagePdf with default options keeps the 90 × 60 source size.
  EXPECT_EQ(prepareOutput(samplePicture(), QStringLiteral("x.jpg"), pdfPath).picture.image.size(), QSize(90, 60));
  OutputOptions icon;
  icon.width = icon.height = 32;
  // An ICO written with a 32 × 32 size must read back at 32 × 32.
  EXPECT_EQ(identify(write(QStringLiteral("i.ico"), icon), QStringLiteral("%w %h")), QStringLiteral("32 32"));
}

TEST_F(PictureOutput, ResolutionIsKeptInTheFile)
{
  const QString file = write(QStringLiteral("r.png"), noResize());
  // readInfo reads the written PNG back and must report the sample's 300 dpi.
  const std::optional<PictureInfo> info = readInfo(file, nullptr);
  ASSERT_TRUE(info);
  EXPECT_DOUBLE_EQ(info->dpiX, 300);
}

// A failed write must leave any existing target unchanged and leave no temporary file in the
// folder.
TEST_F(PictureOutput, AFailedWriteKeepsTheOldFile)
{
  const QString target = m_dir.filePath(QStringLiteral("keep.png"));
  ASSERT_TRUE(writeFile(target, "old bytes"));
  QString error;
  // An empty Picture cannot be written, so the error is set and keep.png keeps its old bytes.
  EXPECT_FALSE(writePicture(prepareOutput(Picture{}, target, {}), target, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(fileBytes(target), QByteArray("old bytes"));
  // A folder where the file should go: the write fails, nothing beside it is left over.
  const QString folder = m_dir.filePath(QStringLiteral("taken.png"));
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_FALSE(writePicture(prepareOutput(samplePicture(), folder, {}), folder, &error));
  EXPECT_FALSE(error.isEmpty());
  // The picture is prepared for keep.png but written to x.xyz. The write target's extension is
  // refused, and the error names it.
  EXPECT_FALSE(writePicture(prepareOutput(samplePicture(), target, {}), m_dir.filePath("x.xyz"), &error));
  EXPECT_TRUE(error.contains(QStringLiteral("xyz"))) << error.toStdString();
  // After three failed writes, the folder may hold only keep.png.
  EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.png")});
}

// PicturePdf reuses PictureOutput's temporary directory and helpers.
class PicturePdf : public PictureOutput {};

// pdfPapers holds 12 entries in list order. Index 8 is Letter at 612 × 792 points, index 0 is 2380
// × 3368, and index 10 is 1224 × 792.
TEST_F(PicturePdf, PapersAreTheListsTwelveSizes)
{
  ASSERT_EQ(pdfPapers().size(), 12);
  EXPECT_EQ(pdfPapers().at(8).name, QStringLiteral("Letter (8.5\"x11\")"));
  EXPECT_EQ(pdfPapers().at(8).points, QSizeF(612, 792));
  EXPECT_EQ(pdfPapers().at(0).points, QSizeF(2380, 3368));
  EXPECT_EQ(pdfPapers().at(10).points, QSizeF(1224, 792));
  EXPECT_EQ(pdfPapers().at(11).name, QStringLiteral("11\"x17\""));
}

// One writer adds four pages, one per compression, on paper index 4 (595 × 842 points). pdfimages
// must list each page's picture at 90 × 60 with the listed encoding, colour space and bits per
// component. The fax pages turn into 1-bit gray.
TEST_F(PicturePdf, EachCompressionGivesItsFilterAndThePaperAndInfo)
{
  const struct {
    PdfCompression compression;
    const char* encoding; // pdfimages' "enc" column
    const char* color;
    int bpc;
  } rows[] = {
      {PdfCompression::RunLength, "image", "rgb", 8},
      {PdfCompression::G3Fax, "ccitt", "gray", 1},
      {PdfCompression::G4Fax, "ccitt", "gray", 1},
      {PdfCompression::Jpeg, "jpeg", "rgb", 8},
  };
  const QString pdf = m_dir.filePath(QStringLiteral("pages.pdf"));
  PicturePdfWriter writer;
  QString error;
  ASSERT_TRUE(writer.open(pdf, pdfPapers().at(4).points, &error)) << error.toStdString();
  OutputOptions o;
  // multiPagePdf makes prepareOutput keep the source size for every page.
  o.multiPagePdf = true;
  for (const auto& r : rows)
    ASSERT_TRUE(writer.addPage(prepareOutput(samplePicture(), QStringLiteral("p.jpg"), o), r.compression, &error))
        << error.toStdString();
  ASSERT_TRUE(writer.close(&error)) << error.toStdString();

  EXPECT_EQ(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("4"));
  EXPECT_TRUE(pdfInfo(pdf, QStringLiteral("Page size")).startsWith(QStringLiteral("595 x 842 pts")));
  EXPECT_EQ(pdfInfo(pdf, QStringLiteral("Creator")), QStringLiteral("Brightfold Quorvale Editor"));
  EXPECT_EQ(pdfInfo(pdf, QStringLiteral("Producer")), QStringLiteral("Brightfold Software"));
  const QList<PdfImageRow> images = pdfImages(pdf);
  ASSERT_EQ(images.size(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(rows[i].encoding);
    EXPECT_EQ(images[i].page, i + 1);
    EXPECT_EQ(images[i].width, 90);
    EXPECT_EQ(images[i].height, 60);
    EXPECT_EQ(images[i].encoding, QLatin1String(rows[i].encoding));
    EXPECT_EQ(images[i].color, QLatin1String(rows[i].color));
    EXPECT_EQ(images[i].bpc, rows[i].bpc);
  }
  // Rendered: the picture fills the width of A4 (595 pt), centred vertically; the bar on the left is black on
  // every page, the light right part is light — the fax pages included, so their coding decodes.
  for (int page = 1; page <= 4; ++page) {
    SCOPED_TRACE(page);
    const QImage shown = renderPdfPage(pdf, page, 36);
    ASSERT_FALSE(shown.isNull());
    const int mid = shown.height() / 2;
    EXPECT_LT(qGray(shown.pixel(20, mid)), 40);
    EXPECT_GT(qGray(shown.pixel(shown.width() - 20, mid)), 100);
    EXPECT_GT(qGray(shown.pixel(shown.width() / 2, 10)), 250);                 // white above the picture
    EXPECT_GT(qGray(shown.pixel(shown.width() / 2, shown.height() - 10)), 250); // and below it
  }
}

TEST_F(PicturePdf, RunLengthRoundTripsExactly)
{
  // Long runs, short literals and single bytes at the ends; a decoder written from the PDF rules.
  QByteArray data("a");
  // 300 x's and 129 z's are longer than one run of PDF RunLength coding allows (128), so they must
  // be split. "abcabc" and the 200 distinct bytes that follow must go as literals.
  data += QByteArray(300, 'x') + QByteArray("abcabc") + QByteArray(2, 'y') + QByteArray(129, 'z') + "q";
  for (int i = 0; i < 200; ++i)
    data += char(i);
  Picture p;
  // Each byte becomes one grey pixel in a single row with a stride equal to the width. copy()
  // gives the image its own pixels rather than the array's buffer.
  p.image = QImage(reinterpret_cast<const uchar*>(data.constData()), int(data.size()), 1, int(data.size()),
                   QImage::Format_Grayscale8)
                .copy();
  OutputOptions o;
  o.multiPagePdf = true;
  o.colorMode = ColorMode::Gray256;
  const QString pdf = m_dir.filePath(QStringLiteral("rl.pdf"));
  PicturePdfWriter writer;
  QString error;
  ASSERT_TRUE(writer.open(pdf, {612, 792}, &error));
  ASSERT_TRUE(writer.addPage(prepareOutput(p, QStringLiteral("x.jpg"), o), PdfCompression::RunLength, &error));
  ASSERT_TRUE(writer.close(&error));
  const QString root = m_dir.filePath(QStringLiteral("img"));
  ASSERT_EQ(runProgram(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, root}).exitCode, 0);
  // pdfimages -png names the first extracted picture root-000.png.
  const QImage back = QImage(root + QStringLiteral("-000.png")).convertToFormat(QImage::Format_Grayscale8);
  ASSERT_EQ(back.width(), data.size());
  // The decoded row must match the input bytes exactly, so any run or literal error shows up.
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(back.constScanLine(0)), back.width()), data);
}

TEST_F(PicturePdf, RefusesWithoutPagesOrWithAnImpossiblePaper)
{
  PicturePdfWriter writer;
  QString error;
  // A zero paper size is refused at open, and the error is set.
  EXPECT_FALSE(writer.open(m_dir.filePath("x.pdf"), {0, 0}, &error));
  EXPECT_FALSE(error.isEmpty());
  ASSERT_TRUE(writer.open(m_dir.filePath("x.pdf"), {612, 792}, &error));
  // Closing with no pages added fails, and no file may be left at the path.
  EXPECT_FALSE(writer.close(&error));
  EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("x.pdf")));
}

} // namespace
