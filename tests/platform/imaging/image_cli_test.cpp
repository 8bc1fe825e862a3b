// quorvale-cli image info / convert / pdf: the JSON printed, the files written, and the refusals.
#include "imaging_fixtures.h"
#include "support/cli_runner.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace qv::test;

namespace {

// Gives each test its own temporary directory; path() resolves a bare name inside it, so every
// input and every CLI output is created there and removed with the directory.
class CliImage : public ::testing::Test {
protected:
  QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
  QTemporaryDir m_dir;
};

// info prints one JSON array entry per file in argument order, holding the type name, the pixel
// size and the resolution.
TEST_F(CliImage, InfoPrintsTypeSizeAndResolutionPerFile)
{
  // The extra gm arguments make the JPEG carry a stored 300 ppi resolution.
  ASSERT_TRUE(gmPicture(path("photo.jpg"), 1200, 900, {"-density", "300x300", "-units", "PixelsPerInch"}));
  ASSERT_TRUE(gmConvert({"-size", "20x10", "xc:green", path("plain.gif")}));
  const CliResult r = runCli({"image", "info", path("photo.jpg"), path("plain.gif")});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  // json() parses the captured stdout; for info the top level is an array.
  const QJsonArray all = r.json().array();
  ASSERT_EQ(all.size(), 2);
  const QJsonObject photo = all[0].toObject();
  EXPECT_EQ(photo.value("file").toString(), path("photo.jpg"));
  EXPECT_EQ(photo.value("type").toString(), QStringLiteral("JPEG Bitmap"));
  EXPECT_EQ(photo.value("width").toInt(), 1200);
  EXPECT_EQ(photo.value("height").toInt(), 900);
  EXPECT_EQ(photo.value("dpiX").toDouble(), 300);
  EXPECT_EQ(photo.value("dpiY").toDouble(), 300);
  EXPECT_EQ(all[1].toObject().value("type").toString(), QStringLiteral("CompuServe Bitmap"));
  // The GIF was written with no density, and its dpiX must come out as 0.
  EXPECT_EQ(all[1].toObject().value("dpiX").toDouble(), 0);
}

// Each row is run separately against the same 1000 × 500 source, and its output is checked right
// after its own run. Some rows overwrite out/wide.jpg, so the tif and bmp checks after the loop
// see only the files left by their rows. In the first row, keep-aspect sets the longer side 1000
// to 320, and 500 × 320 / 1000 = 160 for the other side.
TEST_F(CliImage, ConvertAppliesEveryOption)
{
  ASSERT_TRUE(gmPicture(path("wide.png"), 1000, 500));
  ASSERT_TRUE(QDir().mkpath(path("out")));
  // A row holds a trace name, options appended after the input and --out-dir, the output path
  // relative to the temporary directory, an identify format, and the text identify must print for
  // it.
  const struct {
    const char* row;
    QStringList options;
    const char* output;
    const char* identifyFormat;
    const char* expected;
  } rows[] = {
      {"keep-aspect", {"--to", "jpg", "--resize", "320x240", "--keep-aspect", "--jpeg-quality", "40"},
       "out/wide.jpg", "%w %h %Q", "320 160 40"},
      {"grey-jpeg", {"--to", "jpg", "--grey"}, "out/wide.jpg", "%[channels]", "gray"},
      {"exact-size-filter", {"--to", "png", "--resize", "50x40", "--filter", "lanczos3", "--png-level", "9"},
       "out/wide.png", "%m %w %h", "PNG 50 40"},
      {"tiff-g4", {"--to", "tif", "--tiff", "g4"}, "out/wide.tif", "%m %w %h", "TIFF 1000 500"},
      {"16-colours", {"--to", "bmp", "--colors", "16", "--resize", "100x50"}, "out/wide.bmp", "%m %w", "BMP3 100"},
      {"pcx", {"--to", "pcx", "--resize", "10x10"}, "out/wide.pcx", "%m %w %h", "PCX 10 10"},
  };
  // SCOPED_TRACE tags any failure with the row name, since every row shares the same assertions.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    const CliResult run = runCli(QStringList{"image", "convert", path("wide.png"), "--out-dir", path("out")} + r.options);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    // The first entry of "written" is the input's base name with the --to extension, placed in the
    // --out-dir folder.
    EXPECT_EQ(run.json().object().value("written").toArray().at(0).toString(), path(r.output));
    EXPECT_EQ(identify(path(r.output), QLatin1String(r.identifyFormat)), QLatin1String(r.expected));
  }
  // The compression scheme cannot be read from identify's format string, so tiffinfo checks the g4
  // row's file.
  EXPECT_EQ(tiffCompression(path("out/wide.tif")), QStringLiteral("CCITT Group 4"));
  // %k counts the distinct colours, and --colors 16 must keep the palette at or below 16.
  EXPECT_LE(identify(path("out/wide.bmp"), "%k").toInt(), 16);
}

// Two pictures become two pages. The paper and compression names are the CLI's own texts.
TEST_F(CliImage, PdfGathersPicturesOnThePaperWithTheCompression)
{
  ASSERT_TRUE(gmPicture(path("a.jpg"), 200, 100));
  ASSERT_TRUE(gmPicture(path("b.png"), 100, 200));
  const CliResult r = runCli({"image", "pdf", path("book.pdf"), path("a.jpg"), path("b.png"), "--paper", "A5",
                              "--compression", "g3"});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  EXPECT_EQ(r.json().object().value("pages").toInt(), 2);
  EXPECT_EQ(pdfInfo(path("book.pdf"), "Pages"), QStringLiteral("2"));
  // The A5 paper must come out as 421 × 595 points. Only the start of pdfinfo's line is compared,
  // so anything it prints after the size is ignored.
  EXPECT_TRUE(pdfInfo(path("book.pdf"), "Page size").startsWith(QStringLiteral("421 x 595 pts")));
  const QList<PdfImageRow> images = pdfImages(path("book.pdf"));
  ASSERT_EQ(images.size(), 2);
  EXPECT_EQ(images[0].encoding, QStringLiteral("ccitt"));
  // The paper can also be named by its full list text, quotes included. With no --compression, the
  // JPEG page is stored with jpeg encoding.
  EXPECT_EQ(runCli({"image", "pdf", path("c.pdf"), path("a.jpg"), "--paper", "Letter (8.5\"x11\")"}).exitCode, 0);
  EXPECT_TRUE(pdfInfo(path("c.pdf"), "Page size").startsWith(QStringLiteral("612 x 792 pts")));
  EXPECT_EQ(pdfImages(path("c.pdf")).value(0).encoding, QStringLiteral("jpeg"));
}

// Argument mistakes must exit with 2 and runtime failures with 1. Either way, stderr must hold
// exactly one line.
TEST_F(CliImage, WrongArgumentsAreUsageErrorsAndFailuresOneLine)
{
  ASSERT_TRUE(gmPicture(path("a.png"), 10, 10));
  const QString a = path("a.png");
  // The rows with exit 2 cover out-of-range numbers (quality 101, level 10, a zero side), values
  // outside the accepted sets, and options that need another option. pdf-over-input names the
  // input a.png as the PDF output.
  const struct {
    const char* row;
    QStringList args;
    int exitCode;
  } rows[] = {
      {"no-member", {"image"}, 2},
      {"unknown-member", {"image", "resize", a}, 2},
      {"info-without-files", {"image", "info"}, 2},
      {"convert-without-to", {"image", "convert", a}, 2},
      {"unknown-type", {"image", "convert", a, "--to", "webp"}, 2},
      {"quality-too-high", {"image", "convert", a, "--to", "jpg", "--jpeg-quality", "101"}, 2},
      {"png-level-too-high", {"image", "convert", a, "--to", "png", "--png-level", "10"}, 2},
      {"unknown-tiff", {"image", "convert", a, "--to", "tif", "--tiff", "lzma"}, 2},
      {"zero-resize", {"image", "convert", a, "--to", "png", "--resize", "0x10"}, 2},
      {"odd-colours", {"image", "convert", a, "--to", "png", "--colors", "7"}, 2},
      {"unknown-filter", {"image", "convert", a, "--to", "png", "--resize", "5x5", "--filter", "sinc"}, 2},
      {"aspect-without-size", {"image", "convert", a, "--to", "png", "--keep-aspect"}, 2},
      {"unknown-paper", {"image", "pdf", path("x.pdf"), a, "--paper", "A9"}, 2},
      {"unknown-compression", {"image", "pdf", path("x.pdf"), a, "--compression", "lzw"}, 2},
      {"pdf-over-input", {"image", "pdf", a, a}, 2},
      {"missing-file", {"image", "info", path("none.png")}, 1},
      {"missing-out-dir", {"image", "convert", a, "--to", "png", "--out-dir", path("nowhere")}, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    const CliResult run = runCli(r.args);
    EXPECT_EQ(run.exitCode, r.exitCode) << run.err.constData();
    // Counting newlines checks for a single terminated message, not a usage listing.
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.constData();
  }
  // Several refused rows name x.pdf as their output, and none of them may create it.
  EXPECT_FALSE(QFileInfo::exists(path("x.pdf")));
}

} // namespace
