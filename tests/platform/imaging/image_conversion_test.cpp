// The image manager's conversions without the window: output types, the aspect rule, batches and the
// multi-page PDF, checked on the files written.
#include "imagetools/image_conversion.h"
#include "imaging_fixtures.h"

#include <QFile>

using namespace qv::imagetools;
using namespace qv::test;

namespace {

// There are eight output types. Both the index and the display text map to an extension, and bmp
// is the fallback for any unknown index or text.
TEST(OutputTypes, IndexAndTextGiveTheExtension)
{
  const char* expected[] = {"bmp", "jpg", "png", "tif", "gif", "pcx", "tga", "pdf"};
  ASSERT_EQ(outputTypeNames().size(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(outputExtension(i), QLatin1String(expected[i]));
    // The text lookup takes the exact display strings that outputTypeNames returns.
    EXPECT_EQ(outputExtensionForText(outputTypeNames().at(i)), QLatin1String(expected[i]));
  }
  EXPECT_EQ(outputTypeNames().at(2), QStringLiteral("PNG files (png)"));
  for (int other : {-1, 8, 100})
    EXPECT_EQ(outputExtension(other), QStringLiteral("bmp"));
  EXPECT_EQ(outputExtensionForText(QStringLiteral("WebP please")), QStringLiteral("bmp"));
}

// Only the last suffix of the file name is replaced, and dots in folder names are ignored. A name
// with no suffix, including one that only starts with a dot, gets the extension appended.
TEST(OutputTypes, ReplaceExtension)
{
  EXPECT_EQ(replaceExtension(QStringLiteral("/a/b.c/photo.jpeg"), "png"), QStringLiteral("/a/b.c/photo.png"));
  EXPECT_EQ(replaceExtension(QStringLiteral("x.tar.gz"), "pdf"), QStringLiteral("x.tar.pdf"));
  EXPECT_EQ(replaceExtension(QStringLiteral("/a/b.c/README"), "bmp"), QStringLiteral("/a/b.c/README.bmp"));
  EXPECT_EQ(replaceExtension(QStringLiteral(".hidden"), "jpg"), QStringLiteral(".hidden.jpg"));
}

// aspectSize sets the longer side to L and scales the other: 1000 × 500 at 320 gives 320 × 160,
// and a square gives L for both sides.
TEST(AspectRule, LongerSideBecomesLAndTheOtherIsRoundedHalfToEven)
{
  EXPECT_EQ(aspectSize(QSize(1000, 500), 320), QSize(320, 160));
  EXPECT_EQ(aspectSize(QSize(500, 1000), 320), QSize(160, 320));
  EXPECT_EQ(aspectSize(QSize(400, 400), 320), QSize(320, 320));
  // A row holds the edited side, the source size and the expected other side. 5 × 2 / 4 = 2.5
  // rounds to 2, and 7 × 2 / 4 = 3.5 rounds to 4, because halves go to the even neighbour.
  const struct {
    int edited;
    QSize source;
    int height;
  } rows[] = {
      {5, {4, 2}, 2},      // 2.5 → 2
      {7, {4, 2}, 4},      // 3.5 → 4
      {3, {3, 1}, 1},      // exact
      {10, {3, 1}, 3},     // 3.33 → 3
      {0, {640, 480}, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.edited);
    EXPECT_EQ(aspectHeightForWidth(r.edited, r.source), r.height);
    // The transposed source checks width-for-height with the same numbers, so both directions must
    // round alike.
    EXPECT_EQ(aspectWidthForHeight(r.edited, r.source.transposed()), r.height);
  }
  // Zero source sizes are taken as 640 × 480.
  EXPECT_EQ(aspectHeightForWidth(320, QSize(0, 0)), 240);
  // 240 × 640 / 480 = 320.
  EXPECT_EQ(aspectWidthForHeight(240, QSize(0, 0)), 320);
  // Only the zero side is replaced: width 0 becomes 640, so 64 × 100 / 640 = 10.
  EXPECT_EQ(aspectHeightForWidth(64, QSize(0, 100)), 10);
  // Height 0 becomes 480, so 48 × 100 / 480 = 10.
  EXPECT_EQ(aspectWidthForHeight(48, QSize(100, 0)), 10);
}

// Each test works in its own temporary directory, and path() resolves names inside it.
class Conversion : public ::testing::Test {
protected:
  QString path(const QString& name) const { return m_dir.filePath(name); }
  QTemporaryDir m_dir;
};

// With keepAspect, both pictures get 320 on their longer side, whichever way they face. The 240
// height plays no part in these results.
TEST_F(Conversion, BatchWithAspectRuleMakesTheLongerSideL)
{
  ASSERT_TRUE(gmPicture(path("wide.png"), 1000, 500));
  ASSERT_TRUE(gmPicture(path("tall.jpg"), 500, 1000));
  BatchRequest request;
  request.files = {path("wide.png"), path("tall.jpg")};
  request.extension = QStringLiteral("jpg");
  request.options.width = 320;
  request.options.height = 240;
  request.keepAspect = true;
  QList<int> ordinals;
  // The callback receives a 1-based ordinal and the total count, and returning true lets the batch
  // go on.
  const BatchResult result = convertFiles(request, [&](int ordinal, int count) {
    EXPECT_EQ(count, 2);
    ordinals << ordinal;
    return true;
  });
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  EXPECT_EQ(ordinals, QList<int>({1, 2}));
  // With no outputFolder, outputs go beside their sources. tall.jpg is overwritten in place.
  EXPECT_EQ(result.written, QStringList({path("wide.jpg"), path("tall.jpg")}));
  EXPECT_EQ(identify(path("wide.jpg"), "%w %h"), QStringLiteral("320 160"));
  // The source itself is replaced when the extension stays.
  EXPECT_EQ(identify(path("tall.jpg"), "%w %h"), QStringLiteral("160 320"));
  // lastSize is the size of the last picture written, here the tall one.
  EXPECT_EQ(result.lastSize, QSize(160, 320));
}

// With resize off, the 64 × 48 size is kept. PackBits must show up as the TIFF scheme.
TEST_F(Conversion, BatchIntoAnotherFolderWithoutResize)
{
  ASSERT_TRUE(gmPicture(path("a.bmp"), 64, 48));
  ASSERT_TRUE(QDir().mkpath(path("out")));
  BatchRequest request;
  request.files = {path("a.bmp")};
  request.extension = QStringLiteral("tif");
  request.outputFolder = path("out");
  request.options.resize = false;
  request.options.tiff = qv::imaging::TiffCompression::PackBits;
  const BatchResult result = convertFiles(request);
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  EXPECT_EQ(identify(path("out/a.tif"), "%m %w %h"), QStringLiteral("TIFF 64 48"));
  EXPECT_EQ(tiffCompression(path("out/a.tif")), QStringLiteral("PackBits"));
}

// 2.png is not a picture. Its failure must leave the existing 2.gif byte for byte, and 3.png must
// never be converted. 1.gif, written before the failure, stays and is reported.
TEST_F(Conversion, BatchStopsAtTheFirstFailureKeepingEarlierOutputs)
{
  ASSERT_TRUE(gmPicture(path("1.png"), 40, 30));
  ASSERT_TRUE(writeFile(path("2.png"), "broken"));
  ASSERT_TRUE(writeFile(path("2.gif"), "older output"));
  ASSERT_TRUE(gmPicture(path("3.png"), 40, 30));
  BatchRequest request;
  request.files = {path("1.png"), path("2.png"), path("3.png")};
  request.extension = QStringLiteral("gif");
  const BatchResult result = convertFiles(request);
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.error.contains(QStringLiteral("2.png"))) << result.error.toStdString();
  EXPECT_EQ(result.written, QStringList{path("1.gif")});
  EXPECT_EQ(identify(path("1.gif"), "%m"), QStringLiteral("GIF"));
  EXPECT_EQ(fileBytes(path("2.gif")), QByteArray("older output"));
  EXPECT_FALSE(QFileInfo::exists(path("3.gif")));
}

// The callback returns false for ordinal 2, yet b.bmp is written and c.bmp is not. The refusal
// takes effect before the next file, not for the file just reported.
TEST_F(Conversion, CancelStopsBetweenFiles)
{
  for (const char* name : {"a.png", "b.png", "c.png"})
    ASSERT_TRUE(gmPicture(path(QLatin1String(name)), 20, 20));
  BatchRequest request;
  request.files = {path("a.png"), path("b.png"), path("c.png")};
  request.extension = QStringLiteral("bmp");
  const BatchResult result = convertFiles(request, [](int ordinal, int) { return ordinal < 2; });
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.cancelled);
  // A cancelled batch reports ok false, cancelled true and the error text "Cancelled".
  EXPECT_EQ(result.error, QStringLiteral("Cancelled"));
  EXPECT_EQ(result.written, QStringList({path("a.bmp"), path("b.bmp")}));
  EXPECT_FALSE(QFileInfo::exists(path("c.bmp")));
}

// Pictures are converted side by side but must behave as one after the other: a later file that an earlier
// output replaces is read only once that output is written, and same-named outputs end with the last one's.
TEST_F(Conversion, ABatchReadsWhatEarlierFilesOfItWrote)
{
  ASSERT_TRUE(gmPicture(path("a.jpg"), 60, 40));
  ASSERT_TRUE(gmPicture(path("a.png"), 30, 20));
  ASSERT_TRUE(gmPicture(path("b.bmp"), 50, 10));
  ASSERT_TRUE(gmPicture(path("b.gif"), 70, 10));
  // The batch is repeated three times because ordering faults between parallel conversions may
  // show only on some runs.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // a.png is rewritten at 30 × 20 each round, because the round before replaced it with a.jpg's
    // 60 × 40 output.
    ASSERT_TRUE(gmPicture(path("a.png"), 30, 20));
    BatchRequest request;
    request.files = {path("a.jpg"), path("a.png"), path("b.bmp"), path("b.gif")};
    request.extension = QStringLiteral("png");
    request.options.resize = false;
    const BatchResult result = convertFiles(request);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.written, QStringList({path("a.png"), path("a.png"), path("b.png"), path("b.png")}));
    // a.png must end at 60 × 40. a.jpg's output replaced it first, and only then was a.png read
    // and converted onto itself.
    EXPECT_EQ(identify(path("a.png"), "%w %h"), QStringLiteral("60 40"));
    // b.bmp (50 × 10) and b.gif (70 × 10) both write b.png, and the later entry's 70 × 10 must
    // win.
    EXPECT_EQ(identify(path("b.png"), "%w %h"), QStringLiteral("70 10"));
  }
}

// The PDF is named after the first file. Each page keeps its source pixel size despite the 32 × 32
// options. With the default compression, all three pages, from JPEG, PNG and TIFF, are stored with
// jpeg encoding.
TEST_F(Conversion, MultiPagePdfOfThreeFormatsIsNamedAfterTheFirstAndNotResampled)
{
  ASSERT_TRUE(gmPicture(path("a.jpg"), 300, 200));
  ASSERT_TRUE(gmPicture(path("b.png"), 120, 160));
  ASSERT_TRUE(gmPicture(path("c.tif"), 50, 40));
  PdfRequest request;
  request.files = {path("a.jpg"), path("b.png"), path("c.tif")};
  request.options.width = 32; // ignored: pages are never resampled
  request.options.height = 32;
  // The paper index must give a 612 × 1008 point page, as checked below.
  request.paperIndex = 9; // Legal
  QList<int> ordinals;
  const BatchResult result = writeMultiPagePdf(request, [&](int ordinal, int) {
    ordinals << ordinal;
    return true;
  });
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  EXPECT_EQ(ordinals, QList<int>({1, 2, 3}));
  EXPECT_EQ(result.written, QStringList{path("a.pdf")});
  // multiPagePdfName gives the same name from the first file's path alone.
  EXPECT_EQ(multiPagePdfName(path("a.jpg")), path("a.pdf"));
  EXPECT_EQ(pdfInfo(path("a.pdf"), "Pages"), QStringLiteral("3"));
  EXPECT_TRUE(pdfInfo(path("a.pdf"), "Page size").startsWith(QStringLiteral("612 x 1008 pts")));
  const QList<PdfImageRow> images = pdfImages(path("a.pdf"));
  ASSERT_EQ(images.size(), 3);
  EXPECT_EQ(QSize(images[0].width, images[0].height), QSize(300, 200));
  EXPECT_EQ(QSize(images[1].width, images[1].height), QSize(120, 160));
  EXPECT_EQ(QSize(images[2].width, images[2].height), QSize(50, 40));
  for (const PdfImageRow& row : images)
    EXPECT_EQ(row.encoding, QStringLiteral("jpeg"));
}

// b.png fails as the second page, so the existing a.pdf must keep its old bytes rather than be
// replaced by a partial document.
TEST_F(Conversion, MultiPagePdfWritesNothingWhenAPageFails)
{
  ASSERT_TRUE(gmPicture(path("a.jpg"), 30, 20));
  ASSERT_TRUE(writeFile(path("b.png"), "not a picture"));
  ASSERT_TRUE(writeFile(path("a.pdf"), "old pdf"));
  PdfRequest request;
  request.files = {path("a.jpg"), path("b.png")};
  request.compression = qv::imaging::PdfCompression::G4Fax;
  const BatchResult result = writeMultiPagePdf(request);
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.error.contains(QStringLiteral("b.png"))) << result.error.toStdString();
  EXPECT_EQ(fileBytes(path("a.pdf")), QByteArray("old pdf"));
}

} // namespace
