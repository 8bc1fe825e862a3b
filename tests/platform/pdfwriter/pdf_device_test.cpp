// The PDF paint device read back with independent tools: page sizes (pdfinfo), the four font embedding modes
// (pdffonts, and the embedded programs as qpdf extracts them), words where they were drawn (pdftotext),
// protection (qpdf --show-encryption, --check with each password), catalog, information and links (qpdf
// --json), pictures (pdfimages), drawing (pdftoppm pixels) and failures to write.
#include "platform/pdfwriter/pdf_paint_device.h"
#include "pdf_inspect.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <functional>

using namespace qv::pdfwriter;
using namespace qv::test;

namespace {

// A4 in points; with 72 device units per inch one device unit is one PDF point, so positions drawn
// here can be compared directly with what the reading tools report (after flipping y, as the link
// test shows).
const QSizeF kA4(595, 842);

using Painting = std::function<void(QPainter&, PdfPaintDevice&)>;

// Builds a device with the given options and first page size, lets the callback paint through a
// painter, ends that painter, then saves. A failed save is only an EXPECT that prints the device's
// error, so the path is still returned and later checks fail on their own. Tests that write
// several files into one folder pass distinct names, or each file would replace the last.
QString writePdf(const QTemporaryDir& dir, const PdfWriterOptions& options, const Painting& paint,
                 const QString& name = QStringLiteral("out.pdf"), QSizeF page = kA4)
{
  const QString path = dir.filePath(name);
  PdfPaintDevice device(options, page);
  QPainter painter(&device);
  paint(painter, device);
  painter.end();
  EXPECT_TRUE(device.save(path)) << device.errorString().toStdString();
  return path;
}

// Point size and boldness in one call; the family is only requested, and Qt's font matching picks
// the face actually used.
QFont font(const QString& family, qreal points, bool bold = false)
{
  QFont f(family);
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

// Converts a position in points to a pixel of a page rendered at the given dpi, truncating. For
// example, (35, 35) at 144 dpi reads pixel (70, 70), and (136, 120) at 72 dpi reads pixel (136,
// 120).
QColor pixel(const QImage& image, qreal xPoints, qreal yPoints, int dpi)
{
  return image.pixelColor(int(xPoints * dpi / 72.0), int(yPoints * dpi / 72.0));
}

// Each of red, green and blue must be within the tolerance (40 by default); alpha is ignored. For
// example, rgb(160,140,255) is near (127,127,255), since 33, 13 and 0 are all at most 40.
bool near(const QColor& a, const QColor& b, int tolerance = 40)
{
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
         && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Turns a colour into readable text for failure messages.
std::string describe(const QColor& c)
{
  return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue()).toStdString();
}

// Asks for one character's glyph index in the face. The caller treats a result of 0 as "the face
// lacks this character".
quint32 glyphOf(const QRawFont& font, QChar c)
{
  quint32 glyph = 0;
  int count = 1;
  font.glyphIndexesForChars(&c, 1, &glyph, &count);
  return glyph;
}

} // namespace

// ---- pages -----------------------------------------------------------------------------------------------

TEST(PdfDevice, EveryPageKeepsTheSizeItWasStartedWith)
{
  QTemporaryDir dir;
  // Three page sizes: a portrait Letter sheet, a landscape A4 sheet and an arbitrary size. The
  // first reaches the device through writePdf's last argument, the others through newPage.
  const QList<QSizeF> sizes{{612, 792}, {842, 595}, {312, 623}};
  const QString path = writePdf(dir, {}, [&](QPainter& p, PdfPaintDevice& device) {
    // Page i is started before its text is drawn, so each label lands on its own page.
    for (int i = 0; i < sizes.size(); ++i) {
      if (i > 0)
        device.newPage(sizes.at(i));
      p.drawText(QPointF(20, 40), QStringLiteral("page %1").arg(i + 1));
    }
    // A newPage without a size repeats the last size used, so the file gets a fourth, blank page
    // of 312 x 623.
    device.newPage(); // the last size again
  }, QStringLiteral("sizes.pdf"), sizes.first());
  // pdfinfo's sizes, in page order.
  EXPECT_EQ(pdfPageSizes(path), (QList<QSizeF>{{612, 792}, {842, 595}, {312, 623}, {312, 623}}));
}

// ---- fonts -----------------------------------------------------------------------------------------------

struct EmbeddingCase {
  // Used as the instantiated test's name.
  const char* name;
  FontEmbedding embedding;
  // The font type as pdffonts prints it.
  const char* type;
  // The encoding column of pdffonts.
  const char* encoding;
  bool embedded;
  // Whether pdffonts marks the font as a subset; the name-tag check below must agree with it.
  bool subset;
  const char* text; // as pdftotext reads it back
};

class FontEmbeddingModes : public ::testing::TestWithParam<EmbeddingCase> {};

// Latin, Cyrillic and Greek in DejaVu Sans, the Chinese through Qt's fallback face: every embedding mode
// writes each face as its own font with the type, encoding and embedding flags of that mode, and the
// embedded ones read back character for character.
TEST_P(FontEmbeddingModes, WriteEachFaceAsTheModeSays)
{
  // The same painting runs in every mode. Only the embedding option differs between the four
  // cases.
  const EmbeddingCase& c = GetParam();
  QTemporaryDir dir;
  PdfWriterOptions options;
  options.embedding = c.embedding;
  const QString path = writePdf(dir, options, [](QPainter& p, PdfPaintDevice&) {
    p.setFont(font(QStringLiteral("DejaVu Sans"), 14));
    // The text mixes Latin with é, the euro sign (in code page 1252), Cyrillic, Greek and Chinese.
    // DejaVu Sans covers all but the Chinese, which Qt draws from a fallback face.
    p.drawText(QPointF(72, 100), QString::fromUtf8("Héllo € Привет Καλημέρα 你好"));
  });
  QString check;
  // qpdf's structural check must pass; its report is printed when it does not.
  EXPECT_TRUE(qpdfChecks(path, &check)) << check.toStdString();
  const QList<PdfFontRow> fonts = pdfFonts(path);
  // Exactly two fonts: one for the DejaVu face and one for the fallback. Each face becomes its own
  // PDF font whatever the mode.
  ASSERT_EQ(fonts.size(), 2);
  for (const PdfFontRow& f : fonts) {
    SCOPED_TRACE(f.name.toStdString());
    EXPECT_EQ(f.type, QLatin1String(c.type));
    EXPECT_EQ(f.encoding, QLatin1String(c.encoding));
    EXPECT_EQ(f.embedded, c.embedded);
    EXPECT_EQ(f.subset, c.subset);
    // A ToUnicode map is expected exactly when the font is embedded. The embedded cases' text
    // assertion below relies on it to read the characters back.
    EXPECT_EQ(f.toUnicode, c.embedded);
    // A subset's name carries the six-letter tag.
    EXPECT_EQ(f.name.contains(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+"))), c.subset);
  }
  // pdffonts lists the DejaVu face first and the fallback face second. Both checks use contains
  // because a subset name starts with its tag.
  EXPECT_TRUE(fonts.at(0).name.contains(QLatin1String("DejaVuSans")));
  EXPECT_TRUE(fonts.at(1).name.contains(QLatin1String("WenQuanYi")));
  // pdftotext writes to standard output when given "-" as the output file.
  const QString text = runProgram(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).out;
  // simplified() collapses whitespace and the spaces are then removed, so only the characters and
  // their order are compared, not how pdftotext spaces the words.
  EXPECT_EQ(text.simplified().remove(QLatin1Char(' ')).toStdString(), c.text);
}

// In the not-embedded row there are sixteen question marks: six for Привет, eight for Καλημέρα and
// two for 你好.
INSTANTIATE_TEST_SUITE_P(
    Modes, FontEmbeddingModes,
    ::testing::Values(
        EmbeddingCase{"whole_font", FontEmbedding::WholeFont, "CID TrueType", "Identity-H", true, false,
                      "Héllo€ПриветΚαλημέρα你好"},
        EmbeddingCase{"whole_charset", FontEmbedding::WholeCharset, "CID TrueType", "Identity-H", true, true,
                      "Héllo€ПриветΚαλημέρα你好"},
        EmbeddingCase{"used_glyphs", FontEmbedding::UsedGlyphs, "CID TrueType", "Identity-H", true, true,
                      "Héllo€ПриветΚαλημέρα你好"},
        // WinAnsi keeps what code page 1252 has; each other character is a question mark where it stood.
        EmbeddingCase{"not_embedded", FontEmbedding::NotEmbedded, "TrueType", "WinAnsi", false, false,
                      "Héllo€????????????????"}),
    [](const ::testing::TestParamInfo<EmbeddingCase>& info) { return std::string(info.param.name); });

// The embedded programs, as qpdf extracts them and FreeType reads them: the whole font has every glyph, the
// character-set subset every glyph of the code pages the text touched (here 1252 and 1251), the used-glyph
// subset only what was drawn; glyph ids stay those of the font.
TEST(PdfDevice, EmbeddedProgramsHoldTheGlyphsTheirModePromises)
{
  // The same face the device draws with, so the glyph ids below are the ones the writer sees.
  const QRawFont system = QRawFont::fromFont(font(QStringLiteral("DejaVu Sans"), 14));
  const quint32 used = glyphOf(system, QChar(0x041F));      // П, drawn
  const quint32 sameCharset = glyphOf(system, QChar(0x0429)); // Щ, Cyrillic, not drawn
  const quint32 otherScript = glyphOf(system, QChar(0x05D0)); // א, Hebrew, not drawn
  // Each glyph must exist in the installed face. A zero would make the presence checks below
  // meaningless.
  ASSERT_TRUE(used && sameCharset && otherScript);

  // Whether the not-drawn Cyrillic glyph and the not-drawn Hebrew glyph should still have outlines
  // in a mode. The drawn glyph must always have one.
  struct Expect {
    FontEmbedding mode;
    bool sameCharset;
    bool otherScript;
  };
  QTemporaryDir dir;
  // Program sizes, in the order whole font, character-set subset, used-glyph subset; the final
  // checks need this order.
  QList<qint64> sizes;
  for (const Expect& e : {Expect{FontEmbedding::WholeFont, true, true}, Expect{FontEmbedding::WholeCharset, true, false},
                          Expect{FontEmbedding::UsedGlyphs, false, false}}) {
    SCOPED_TRACE(int(e.mode));
    PdfWriterOptions options;
    options.embedding = e.mode;
    const QString path = writePdf(dir, options, [](QPainter& p, PdfPaintDevice&) {
      p.setFont(font(QStringLiteral("DejaVu Sans"), 14));
      p.drawText(QPointF(72, 100), QString::fromUtf8("Hello Привет"));
    }, QStringLiteral("mode%1.pdf").arg(int(e.mode)));
    const QpdfObjects objects(path);
    QString program;
    // Walks every object in qpdf's JSON. Each key loses its first four characters to give the
    // reference that dictionary() takes.
    for (auto it = objects.all().begin(); it != objects.all().end(); ++it) {
      const QJsonObject dict = objects.dictionary(it.key().mid(4));
      // The DejaVu font descriptor is matched with contains, because a subset's /FontName carries
      // a tag before the family.
      if (dict.value(QStringLiteral("/Type")) == QLatin1String("/FontDescriptor")
          && dict.value(QStringLiteral("/FontName")).toString().contains(QLatin1String("DejaVuSans")))
        program = dict.value(QStringLiteral("/FontFile2")).toString();
    }
    ASSERT_FALSE(program.isEmpty());
    QProcess qpdf;
    // The object number is the first word of the reference. --filtered-stream-data makes qpdf
    // print the decoded stream, which is the font file's bytes.
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--show-object=") + program.section(' ', 0, 0),
                                        QStringLiteral("--filtered-stream-data"), path});
    qpdf.waitForFinished();
    const QByteArray bytes = qpdf.readAllStandardOutput();
    sizes.append(bytes.size());
    // Loads the extracted bytes as a font at 14 pixels. isValid fails if the stream is not a
    // readable font program.
    const QRawFont embedded(bytes, 14);
    ASSERT_TRUE(embedded.isValid());
    // Glyph ids are kept: the drawn П must have an outline at the id it has in the installed face,
    // not at a renumbered one.
    EXPECT_FALSE(embedded.pathForGlyph(used).isEmpty());
    // An empty path means the mode left that glyph out of the program.
    EXPECT_EQ(!embedded.pathForGlyph(sameCharset).isEmpty(), e.sameCharset);
    EXPECT_EQ(!embedded.pathForGlyph(otherScript).isEmpty(), e.otherScript);
  }
  // Each mode's program must be strictly smaller than the one before it: whole font, then
  // character-set subset, then used-glyph subset.
  EXPECT_GT(sizes.at(0), sizes.at(1));
  EXPECT_GT(sizes.at(1), sizes.at(2));
}

struct PlacedWord {
  const char* name;
  const char* family;
  qreal points;
  bool bold;
  // Set on the painter before drawing, so the word is drawn through it.
  QTransform transform;
  // The position in painter coordinates; the expected start is this point mapped through the
  // transform.
  QPointF at; // before the transform
  const char* text;
};

class WordPlacement : public ::testing::TestWithParam<PlacedWord> {};

// A word starts where it was drawn and is as wide as Qt measures it, whatever the face, size and transform.
TEST_P(WordPlacement, StartsWhereDrawnAndSpansQtsWidth)
{
  // One word per case, so the page must read back as exactly one word.
  const PlacedWord& c = GetParam();
  QTemporaryDir dir;
  qreal width = 0;
  const QString path = writePdf(dir, {}, [&](QPainter& p, PdfPaintDevice& device) {
    p.setTransform(c.transform);
    p.setFont(font(QString::fromLatin1(c.family), c.points, c.bold));
    p.drawText(c.at, QString::fromUtf8(c.text));
    // Qt's advance on this device, times the horizontal scale m11. For the scaled case that is
    // twice the 10-point width; for a translation m11 is 1 and the width is unchanged.
    width = QFontMetricsF(p.font(), &device).horizontalAdvance(QString::fromUtf8(c.text)) * c.transform.m11();
  });
  const QList<PdfPage> pages = readPdfWords(path);
  ASSERT_EQ(pages.size(), 1);
  ASSERT_EQ(pages[0].words.size(), 1);
  const PdfWord& w = pages[0].words[0];
  EXPECT_EQ(w.text, QString::fromUtf8(c.text));
  // The expected start on the page. For example, (40, 60) scaled by 2 gives (80, 120), and (100,
  // 100) translated by (30, 40) gives (130, 140).
  const QPointF start = c.transform.map(c.at);
  // The left edge and the width may each be off by at most 0.3 points.
  EXPECT_NEAR(w.box.left(), start.x(), 0.3);
  EXPECT_NEAR(w.box.width(), width, 0.3);
  // The baseline must lie strictly inside the word's box vertically. Only this much is required of
  // the height.
  EXPECT_LT(w.box.top(), start.y());
  EXPECT_GT(w.box.bottom(), start.y());
}

// Six cases cover sans, bold serif, monospace, a 2x scale, a translation and CJK text.
INSTANTIATE_TEST_SUITE_P(
    Words, WordPlacement,
    ::testing::Values(PlacedWord{"sans", "Liberation Sans", 12, false, QTransform(), {72, 100}, "Typography"},
                      PlacedWord{"serif_bold", "Liberation Serif", 20, true, QTransform(), {100, 300}, "AVAWAY"},
                      PlacedWord{"mono", "Liberation Mono", 9, false, QTransform(), {50, 700}, "monospace"},
                      PlacedWord{"scaled", "DejaVu Sans", 10, false, QTransform::fromScale(2, 2), {40, 60}, "Größe"},
                      PlacedWord{"translated", "DejaVu Serif", 11, false, QTransform::fromTranslate(30, 40),
                                 {100, 100}, "Ελληνικά"},
                      PlacedWord{"chinese", "WenQuanYi Micro Hei", 12, false, QTransform(), {72, 500}, "汉字测试"}),
    [](const ::testing::TestParamInfo<PlacedWord>& info) { return std::string(info.param.name); });

// The same painting on Qt's own PDF engine and on ours gives the same words at the same places: letter and
// word spacing, combining marks and right-to-left text are placed as Qt's layout placed them.
TEST(PdfDevice, WordsLandWhereQtsOwnPdfEnginePutsThem)
{
  QTemporaryDir dir;
  // One painting, run on both devices, so any difference in the words comes from the writers.
  const auto paint = [](QPainter& p) {
    QFont spaced = font(QStringLiteral("Liberation Sans"), 12);
    // An absolute letter spacing of 3 units adds space after every letter. The word spacing of 8
    // below adds space only at spaces.
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(spaced);
    p.drawText(QPointF(72, 100), QStringLiteral("letter spaced words"));
    QFont words = font(QStringLiteral("Liberation Serif"), 12);
    words.setWordSpacing(8);
    p.setFont(words);
    p.drawText(QPointF(72, 140), QStringLiteral("word spaced line of text"));
    p.setFont(font(QStringLiteral("DejaVu Sans"), 12));
    // Base letters followed by combining marks (acute, tilde), which Qt's layout places over the
    // letters.
    p.drawText(QPointF(72, 180), QString::fromUtf8("cafe\u0301 man\u0303ana"));
    // Hebrew, laid out right to left.
    p.drawText(QPointF(72, 220), QString::fromUtf8("שלום עולם"));
    // These words contain ffi and fl, which Liberation and DejaVu can set as ligature glyphs.
    p.drawText(QPointF(72, 260), QStringLiteral("office flow"));
  };
  const QString qtPath = dir.filePath(QStringLiteral("qt.pdf"));
  {
    QPdfWriter writer(qtPath);
    // Qt's writer gets an exact 595 x 842 point page, no margins and 72 dpi, so its device
    // coordinates are the same points as ours.
    writer.setPageSize(QPageSize(QSizeF(595, 842), QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    QPainter p(&writer);
    // The enclosing block destroys the painter and the writer, which finishes Qt's file before it
    // is read.
    paint(p);
  }
  const QString ours = writePdf(dir, {}, [&](QPainter& p, PdfPaintDevice&) { paint(p); });
  const QList<PdfPage> mine = readPdfWords(ours);
  const QList<PdfPage> theirs = readPdfWords(qtPath);
  ASSERT_EQ(mine.size(), 1);
  ASSERT_EQ(theirs.size(), 1);
  // Qt writes ligature glyphs as the ligature characters (U+FB03 for "ffi"); we write the letters.
  ASSERT_EQ(mine[0].text().normalized(QString::NormalizationForm_KC).toStdString(),
            theirs[0].text().normalized(QString::NormalizationForm_KC).toStdString());
  // Because the two texts are equal, words can be paired by index. Only the horizontal edges are
  // compared, within 0.3 points.
  for (int i = 0; i < mine[0].words.size(); ++i) {
    SCOPED_TRACE(mine[0].words[i].text.toStdString());
    EXPECT_NEAR(mine[0].words[i].box.left(), theirs[0].words[i].box.left(), 0.3);
    EXPECT_NEAR(mine[0].words[i].box.right(), theirs[0].words[i].box.right(), 0.3);
  }
}

// A face with PostScript (CFF) outlines cannot be a TrueType program: embedded, its glyphs are drawn as
// outlines; not embedded, it is named as a Type 1 font.
TEST(PdfDevice, FacesWithoutTrueTypeOutlinesAreDrawnOrNamed)
{
  const QRawFont raw = QRawFont::fromFont(font(QStringLiteral("Nimbus Sans"), 12));
  // Skips when Qt matched a different family, or when the face has a glyf table, since then it has
  // TrueType outlines and not CFF.
  if (raw.familyName() != QLatin1String("Nimbus Sans") || !raw.fontTable("glyf").isEmpty())
    GTEST_SKIP() << "Nimbus Sans (fonts-urw-base35) with CFF outlines is not installed";
  QTemporaryDir dir;
  for (const FontEmbedding mode : {FontEmbedding::UsedGlyphs, FontEmbedding::NotEmbedded}) {
    SCOPED_TRACE(int(mode));
    PdfWriterOptions options;
    options.embedding = mode;
    const QString path = writePdf(dir, options, [](QPainter& p, PdfPaintDevice&) {
      p.setFont(font(QStringLiteral("Nimbus Sans"), 40));
      // Four capital I's at 40 points give vertical stems crossing row 90, ten points above the
      // baseline at 100.
      p.drawText(QPointF(72, 100), QStringLiteral("IIII"));
    }, QStringLiteral("cff%1.pdf").arg(int(mode)));
    const QList<PdfFontRow> fonts = pdfFonts(path);
    const QImage page = renderPdfPage(path, 1, 72);
    int ink = 0;
    // Counts dark pixels along row 90 from x 72 to 149. More than eight means the glyphs were
    // drawn, whether as outlines or from the named font.
    for (int x = 72; x < 150; ++x)
      ink += page.pixelColor(x, 90).lightness() < 128;
    EXPECT_GT(ink, 8);
    // Not embedded, the page names one Type 1 font in WinAnsi. Embedded, pdffonts lists no font at
    // all, because the glyphs went to the page as outlines.
    if (mode == FontEmbedding::NotEmbedded) {
      ASSERT_EQ(fonts.size(), 1);
      EXPECT_EQ(fonts[0].type, QStringLiteral("Type 1"));
      EXPECT_EQ(fonts[0].encoding, QStringLiteral("WinAnsi"));
    } else {
      EXPECT_TRUE(fonts.isEmpty());
    }
  }
}

// Text in a script no installed font has (Khmer here; the project installs no Khmer font) is drawn by Qt as
// boxes from a stand-in engine without family or size. It must neither crash the writer nor cost the words
// around it, in every embedding mode.
TEST(PdfDevice, TextNoFontCoversIsDrawnAsQtsBoxes)
{
  const QString khmer = QString::fromUtf8("\u1780\u1781\u1782");
  // Skips when any family claims Khmer support, since the boxes would then be real glyphs.
  if (QFontDatabase::families(QFontDatabase::Khmer).size() > 0)
    GTEST_SKIP() << "a Khmer font is installed; Qt draws real glyphs";
  QTemporaryDir dir;
  for (const FontEmbedding mode : {FontEmbedding::WholeFont, FontEmbedding::WholeCharset, FontEmbedding::UsedGlyphs,
                                   FontEmbedding::NotEmbedded}) {
    SCOPED_TRACE(int(mode));
    PdfWriterOptions options;
    options.embedding = mode;
    const QString path = writePdf(dir, options, [&khmer](QPainter& p, PdfPaintDevice&) {
      p.setFont(font(QStringLiteral("DejaVu Sans"), 30));
      // Khmer between Latin words on one line, and alone on the line at y 300. The surrounding
      // words must survive, and the lone boxes must show.
      p.drawText(QPointF(72, 100), QStringLiteral("Before ") + khmer + QStringLiteral(" after"));
      p.drawText(QPointF(72, 300), khmer);
    }, QStringLiteral("boxes%1.pdf").arg(int(mode)));
    const QString text = runProgram(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).out;
    EXPECT_TRUE(text.contains(QStringLiteral("Before"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("after"))) << text.toStdString();
    // The boxes alone on their line carry ink.
    const QImage page = renderPdfPage(path, 1, 72);
    int ink = 0;
    // The box checked runs from x 72 to 199 and y 260 to 304, around the 30-point line whose
    // baseline is at 300. More than 20 dark pixels there counts as drawn.
    for (int x = 72; x < 200; ++x)
      for (int y = 260; y < 305; ++y)
        ink += page.pixelColor(x, y).lightness() < 128;
    EXPECT_GT(ink, 20);
  }
}

// Rendered beside Qt's own raster drawing of the same painting (what the editor and the print preview show):
// faces Qt has to embolden or slant (WenQuanYi has neither a bold nor an italic face) carry as much ink over
// the same extent, as do real bold faces and shapes.
TEST(PdfDevice, LooksLikeQtsRasterDrawingIncludingSynthesizedStyles)
{
  // Both images are compared at 100 dpi.
  constexpr int dpi = 100;
  // Pixel sizes: the same on the 72-dpi PDF device and on the raster drawn through a scale.
  const auto sized = [](const QString& family, int pixels, bool bold = false) {
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
  };
  // Text baselines at 60, 110, 160 and 210, then a rounded rectangle from 240 to 300. Each band
  // checked below covers one of these.
  const auto paint = [&](QPainter& p) {
    QFont cjk = sized(QStringLiteral("WenQuanYi Micro Hei"), 24);
    p.setFont(cjk);
    p.drawText(QPointF(40, 60), QString::fromUtf8("汉字 regular"));
    cjk.setBold(true);
    p.setFont(cjk);
    p.drawText(QPointF(40, 110), QString::fromUtf8("汉字 bold"));
    cjk.setBold(false);
    cjk.setItalic(true);
    p.setFont(cjk);
    p.drawText(QPointF(40, 160), QString::fromUtf8("汉字 italic"));
    p.setFont(sized(QStringLiteral("Liberation Serif"), 24, true));
    p.drawText(QPointF(40, 210), QStringLiteral("Real bold face"));
    p.setPen(QPen(Qt::darkBlue, 3));
    p.setBrush(QColor(255, 220, 120));
    p.drawRoundedRect(QRectF(40, 240, 200, 60), 10, 10);
  };
  QTemporaryDir dir;
  const QString ours = writePdf(dir, {}, [&](QPainter& p, PdfPaintDevice&) { paint(p); });
  const QImage pdf = renderPdfPage(ours, 1, dpi);
  // The raster has the rendered page's pixel size. 100 / 0.0254 gives about 3937 dots per meter,
  // so the image reports 100 dpi.
  QImage raster(pdf.size(), QImage::Format_RGB32);
  raster.setDotsPerMeterX(qRound(dpi / 0.0254));
  raster.setDotsPerMeterY(qRound(dpi / 0.0254));
  raster.fill(Qt::white);
  {
    QPainter p(&raster);
    p.setRenderHint(QPainter::Antialiasing);
    // One painting unit becomes 100/72, about 1.39 raster pixels, matching how the PDF is
    // rendered.
    p.scale(dpi / 72.0, dpi / 72.0);
    paint(p);
  }
  struct Ink {
    int pixels = 0;
    QRect extent;
  };
  // Counts pixels darker than gray 160 in a band given in points and converted to pixel rows. For
  // example, 30 to 70 points becomes rows 41 to 96, since 30*100/72 truncates to 41 and 70*100/72
  // to 97. Every counted pixel is united into the band's extent.
  const auto inkOf = [&](const QImage& image, int top, int bottom) {
    Ink ink;
    for (int y = top * dpi / 72; y < bottom * dpi / 72; ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 160) {
          ++ink.pixels;
          ink.extent |= QRect(x, y, 1, 1);
        }
    return ink;
  };
  // Bands around the regular, bold, italic and real bold lines, and one around the rectangle with
  // its 3-unit pen.
  for (const auto& [top, bottom] : {std::pair{30, 70}, std::pair{80, 120}, std::pair{130, 170}, std::pair{180, 220},
                                    std::pair{235, 305}}) {
    SCOPED_TRACE(top);
    const Ink a = inkOf(pdf, top, bottom);
    const Ink b = inkOf(raster, top, bottom);
    // The raster band must hold more than 100 ink pixels, so two empty bands cannot pass by
    // matching each other.
    EXPECT_GT(b.pixels, 100);
    // Ink may differ by 8% of the raster's count, and each edge of the extent by 2 pixels. A
    // missing synthetic emboldening or slant would move the count or the right edge.
    EXPECT_NEAR(a.pixels, b.pixels, b.pixels * 0.08);
    EXPECT_NEAR(a.extent.left(), b.extent.left(), 2);
    EXPECT_NEAR(a.extent.right(), b.extent.right(), 2);
    EXPECT_NEAR(a.extent.top(), b.extent.top(), 2);
    EXPECT_NEAR(a.extent.bottom(), b.extent.bottom(), 2);
  }
}

// ---- protection ------------------------------------------------------------------------------------------

struct ProtectionCase {
  const char* name;
  PdfVersion version;
  KeyLength keys;
  // The four Allow flags; the cases below use the order print, modify, copy, annotations.
  Permissions allowed;
  const char* revision;              // "R = …" of qpdf
  QList<const char*> allowedLines;   // qpdf's permission lines that read "allowed"
};

class ProtectionModes : public ::testing::TestWithParam<ProtectionCase> {};

// Keeps each line of qpdf's report that ends in ": allowed", as the text before its first colon.
// For example, "print high resolution: allowed" gives "print high resolution". The list is sorted
// so that order does not matter.
QStringList permissionLines(const QString& report)
{
  QStringList allowed;
  for (const QString& line : report.split(QLatin1Char('\n')))
    if (line.endsWith(QLatin1String(": allowed")))
      allowed.append(line.section(QLatin1Char(':'), 0, 0));
  allowed.sort();
  return allowed;
}

// RC4 with 40- or 128-bit keys: each "Allow" grants its permission (with 128-bit keys also its revision-3
// pair), the owner and the user password both open the file, another password does not.
TEST_P(ProtectionModes, GrantsThePermissionsAndOpensWithBothPasswords)
{
  const ProtectionCase& c = GetParam();
  QTemporaryDir dir;
  PdfWriterOptions options;
  options.version = c.version;
  // Protection is on only when enabled, with two different passwords, so the owner and user checks
  // below are distinct.
  options.protection.enabled = true;
  options.protection.keyLength = c.keys;
  options.protection.userPassword = QStringLiteral("reader");
  options.protection.ownerPassword = QStringLiteral("owner-secret");
  options.protection.permissions = c.allowed;
  const QString path = writePdf(dir, options, [](QPainter& p, PdfPaintDevice&) {
    p.drawText(QPointF(72, 72), QStringLiteral("Protected words"));
  });

  // Opened with the owner password, qpdf reports the revision and every permission as it is
  // stored.
  const ToolRun owner = runProgram(QStringLiteral("qpdf"), {QStringLiteral("--show-encryption"),
                                                            QStringLiteral("--password=owner-secret"), path});
  EXPECT_TRUE(owner.out.contains(QLatin1String("Supplied password is owner password"))) << owner.out.toStdString();
  EXPECT_TRUE(owner.out.contains(QLatin1String(c.revision))) << owner.out.toStdString();
  QStringList expected;
  for (const char* line : c.allowedLines)
    expected.append(QString::fromLatin1(line));
  expected.sort();
  // Both lists are sorted, so the cases may list their lines in any order.
  EXPECT_EQ(permissionLines(owner.out), expected) << owner.out.toStdString();

  const ToolRun user = runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), QStringLiteral("--password=reader"), path});
  EXPECT_EQ(user.exitCode, 0) << user.err.toStdString();
  // With a wrong password qpdf --check exits with 2 and reports an invalid password in its error
  // output.
  const ToolRun wrong = runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), QStringLiteral("--password=guess"), path});
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_TRUE(wrong.err.contains(QLatin1String("invalid password"))) << wrong.err.toStdString();
  // Without a password no pages come back at all.
  EXPECT_TRUE(readPdfWords(path).isEmpty()); // poppler cannot read it without a password
  QProcess text;
  // pdftotext's -upw passes the user password. Decrypted, the page reads back as the drawn words.
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-upw"), QStringLiteral("reader"), path, QStringLiteral("-")});
  text.waitForFinished();
  EXPECT_EQ(QString::fromUtf8(text.readAllStandardOutput()).trimmed(), QStringLiteral("Protected words"));

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The first eight bytes are the header. Every V1_3 case must say 1.3, including the one that
  // asked for 128-bit keys.
  EXPECT_EQ(file.read(8), c.version == PdfVersion::V1_3 ? QByteArray("%PDF-1.3") : QByteArray("%PDF-1.4"));
}

// Fields in the order print, modify, copy, annotations, as the expected lines of the cases show.
const Permissions kAll{true, true, true, true};
const Permissions kNone{false, false, false, false};
const Permissions kPrintOnly{true, false, false, false};
const Permissions kModifyOnly{false, true, false, false};
const Permissions kCopyOnly{false, false, true, false};
const Permissions kAnnotationsOnly{false, false, false, true};

// 128-bit keys give revision 3 and 40-bit keys revision 2. With revision 3 each permission grants
// two lines, for example annotations gives "modify annotations" and "modify forms".
INSTANTIATE_TEST_SUITE_P(
    Keys, ProtectionModes,
    ::testing::Values(
        ProtectionCase{"rc4_128_all", PdfVersion::V1_4, KeyLength::Bits128, kAll, "R = 3",
                       {"extract for accessibility", "extract for any purpose", "print low resolution",
                        "print high resolution", "modify document assembly", "modify forms", "modify annotations",
                        "modify other", "modify anything"}},
        ProtectionCase{"rc4_128_none", PdfVersion::V1_4, KeyLength::Bits128, kNone, "R = 3", {}},
        ProtectionCase{"rc4_128_print", PdfVersion::V1_4, KeyLength::Bits128, kPrintOnly, "R = 3",
                       {"print low resolution", "print high resolution"}},
        ProtectionCase{"rc4_128_modify", PdfVersion::V1_4, KeyLength::Bits128, kModifyOnly, "R = 3",
                       {"modify document assembly", "modify other"}},
        ProtectionCase{"rc4_128_copy", PdfVersion::V1_4, KeyLength::Bits128, kCopyOnly, "R = 3",
                       {"extract for accessibility", "extract for any purpose"}},
        ProtectionCase{"rc4_128_annotations", PdfVersion::V1_4, KeyLength::Bits128, kAnnotationsOnly, "R = 3",
                       {"modify annotations", "modify forms"}},
        ProtectionCase{"rc4_40_all", PdfVersion::V1_4, KeyLength::Bits40, kAll, "R = 2",
                       {"extract for accessibility", "extract for any purpose", "print low resolution",
                        "print high resolution", "modify document assembly", "modify forms", "modify annotations",
                        "modify other", "modify anything"}},
        ProtectionCase{"rc4_40_none", PdfVersion::V1_4, KeyLength::Bits40, kNone, "R = 2", {}},
        ProtectionCase{"rc4_40_print", PdfVersion::V1_4, KeyLength::Bits40, kPrintOnly, "R = 2",
                       {"print low resolution", "print high resolution"}},
        ProtectionCase{"rc4_40_copy", PdfVersion::V1_4, KeyLength::Bits40, kCopyOnly, "R = 2",
                       {"extract for accessibility", "extract for any purpose"}},
        // Version 1.3 has no 128-bit keys: asking for them gives 40-bit ones.
        ProtectionCase{"version_1_3_asks_128", PdfVersion::V1_3, KeyLength::Bits128, kPrintOnly, "R = 2",
                       {"print low resolution", "print high resolution"}}),
    [](const ::testing::TestParamInfo<ProtectionCase>& info) { return std::string(info.param.name); });

// ---- catalog and information -----------------------------------------------------------------------------

struct CatalogCase {
  const char* name;
  PageMode mode;
  PageLayout layout;
  // The viewer preference flags; the first field becomes /HideToolbar, as thumbnails_single shows.
  ViewerPreferences viewer;
  const char* pageMode;
  const char* pageLayout;
  // The preference keys expected to be true, listed sorted.
  QStringList preferences; // keys set to true
};

class CatalogEntries : public ::testing::TestWithParam<CatalogCase> {};

TEST_P(CatalogEntries, SayHowAViewerOpensTheFile)
{
  const CatalogCase& c = GetParam();
  QTemporaryDir dir;
  PdfWriterOptions options;
  options.pageMode = c.mode;
  options.pageLayout = c.layout;
  options.viewer = c.viewer;
  // A single line, so the one page has content.
  const QString path = writePdf(dir, options, [](QPainter& p, PdfPaintDevice&) { p.drawLine(0, 0, 10, 10); });
  const QpdfObjects objects(path);
  ASSERT_TRUE(objects.isValid());
  const QJsonObject catalog = objects.catalog();
  EXPECT_EQ(catalog.value(QStringLiteral("/PageMode")).toString(), QLatin1String(c.pageMode));
  EXPECT_EQ(catalog.value(QStringLiteral("/PageLayout")).toString(), QLatin1String(c.pageLayout));
  // resolve follows /ViewerPreferences whether it is written inline or as an indirect object.
  const QJsonObject preferences = objects.resolve(catalog.value(QStringLiteral("/ViewerPreferences")));
  QStringList set;
  // Only keys whose value is true are collected. A preference written as false counts as not set.
  for (auto it = preferences.begin(); it != preferences.end(); ++it)
    if (it.value().toBool())
      set.append(it.key());
  set.sort();
  EXPECT_EQ(set, c.preferences);
}

// Continuous maps to /OneColumn and TwoColumn to /TwoColumnRight. The defaults case expects no
// preference set to true.
INSTANTIATE_TEST_SUITE_P(
    Viewer, CatalogEntries,
    ::testing::Values(
        CatalogCase{"defaults", PageMode::Normal, PageLayout::Continuous, {}, "/UseNone", "/OneColumn", {}},
        CatalogCase{"thumbnails_single", PageMode::Thumbnails, PageLayout::SinglePage, {true, false, false, false},
                    "/UseThumbs", "/SinglePage", {"/HideToolbar"}},
        CatalogCase{"full_screen_two_columns", PageMode::FullScreen, PageLayout::TwoColumn,
                    {false, true, true, true}, "/FullScreen", "/TwoColumnRight",
                    {"/CenterWindow", "/FitWindow", "/HideMenubar"}},
        CatalogCase{"all_preferences", PageMode::Normal, PageLayout::SinglePage, {true, true, true, true}, "/UseNone",
                    "/SinglePage", {"/CenterWindow", "/FitWindow", "/HideMenubar", "/HideToolbar"}}),
    [](const ::testing::TestParamInfo<CatalogCase>& info) { return std::string(info.param.name); });

TEST(PdfDevice, DocumentInformationIsWrittenAsGivenIncludingEmptyEntries)
{
  QTemporaryDir dir;
  PdfWriterOptions options;
  // A Cyrillic title, so the information string must carry characters outside Latin-1.
  options.info.title = QString::fromUtf8("Отчёт за квартал");
  options.info.author = QStringLiteral("Anna Author");
  // An explicitly empty subject, which must still be written as an entry.
  options.info.subject = QString();
  options.info.keywords = QStringLiteral("sales, 2024");
  options.info.creator = QStringLiteral("Quorvale Ember v3.3");
  options.info.producer = QStringLiteral("Tests");
  const QString path = writePdf(dir, options, [](QPainter& p, PdfPaintDevice&) { p.drawLine(0, 0, 10, 10); });
  // Compared as std::string, so a mismatch prints as readable text.
  EXPECT_EQ(pdfInfo(path, QStringLiteral("Title")).toStdString(), "Отчёт за квартал");
  EXPECT_EQ(pdfInfo(path, QStringLiteral("Author")), QStringLiteral("Anna Author"));
  EXPECT_EQ(pdfInfo(path, QStringLiteral("Keywords")), QStringLiteral("sales, 2024"));
  EXPECT_EQ(pdfInfo(path, QStringLiteral("Creator")), QStringLiteral("Quorvale Ember v3.3"));
  EXPECT_EQ(pdfInfo(path, QStringLiteral("Producer")), QStringLiteral("Tests"));
  // The information dictionary as qpdf's JSON gives it. There a text string is prefixed with "u:",
  // so "u:" alone is an empty Subject entry that is present, not absent.
  const QJsonObject info = QpdfObjects(path).info();
  ASSERT_TRUE(info.contains(QStringLiteral("/Subject")));
  EXPECT_EQ(info.value(QStringLiteral("/Subject")).toString(), QStringLiteral("u:"));
}

// ---- links -----------------------------------------------------------------------------------------------

TEST(PdfDevice, LinksGoToWebAddressesAndToPagesAddedLater)
{
  QTemporaryDir dir;
  const QString path = writePdf(dir, {}, [](QPainter& p, PdfPaintDevice& device) {
    p.drawText(QPointF(72, 100), QStringLiteral("first page"));
    // A space inside the address, which must be stored percent-encoded.
    device.addUriLink(QRectF(72, 90, 100, 14), QStringLiteral("https://example.com/a b?x=1"));
    device.addPageLink(QRectF(72, 200, 50, 20), 1); // forward, to a page that does not exist yet
    device.addPageLink(QRectF(72, 300, 50, 20), 7); // never exists: no link
    // The second page is landscape, so its top in PDF space is 595.
    device.newPage(QSizeF(842, 595));
    // A link back to page 0, made while page 1 is current.
    device.addPageLink(QRectF(10, 10, 30, 30), 0);
  });
  const QpdfObjects objects(path);
  const QStringList pages = objects.pageReferences();
  ASSERT_EQ(pages.size(), 2);

  const QList<QJsonObject> first = objects.annotations(0);
  // Two links on the first page: the link to page 7 was dropped because that page never existed.
  ASSERT_EQ(first.size(), 2);
  EXPECT_EQ(first[0].value(QStringLiteral("/Subtype")).toString(), QStringLiteral("/Link"));
  const QJsonObject action = objects.resolve(first[0].value(QStringLiteral("/A")));
  EXPECT_EQ(action.value(QStringLiteral("/S")).toString(), QStringLiteral("/URI"));
  // The space has become %20, and the rest of the address is kept as given.
  EXPECT_EQ(action.value(QStringLiteral("/URI")).toString(), QStringLiteral("u:https://example.com/a%20b?x=1"));
  const QJsonArray rect = first[0].value(QStringLiteral("/Rect")).toArray();
  // Device pixels (y down, 72 per inch) to PDF space (y up).
  EXPECT_NEAR(rect.at(0).toDouble(), 72, 0.01);
  // The device rectangle runs from y 90 to 104, which flips to 842 - 104 = 738 and 842 - 90 = 752.
  // Horizontally it runs from 72 to 72 + 100 = 172.
  EXPECT_NEAR(rect.at(1).toDouble(), 842 - 104, 0.01);
  EXPECT_NEAR(rect.at(2).toDouble(), 172, 0.01);
  EXPECT_NEAR(rect.at(3).toDouble(), 842 - 90, 0.01);
  const QJsonArray forward = first[1].value(QStringLiteral("/Dest")).toArray();
  // The destination is [page, /XYZ, left, top, zoom], five elements.
  ASSERT_EQ(forward.size(), 5);
  // The forward link points at the second page's own reference, even though that page was added
  // after the link.
  EXPECT_EQ(forward.at(0).toString(), pages.at(1));
  EXPECT_EQ(forward.at(1).toString(), QStringLiteral("/XYZ"));
  // The top of the 842 x 595 landscape page.
  EXPECT_EQ(forward.at(3).toDouble(), 595); // the top of that page

  const QList<QJsonObject> second = objects.annotations(1);
  ASSERT_EQ(second.size(), 1);
  EXPECT_EQ(second[0].value(QStringLiteral("/Dest")).toArray().at(0).toString(), pages.at(0));
}

// Drawn words that begin with a web, mail or FTP scheme (any case) become links over themselves when asked.
TEST(PdfDevice, AutomaticLinksCoverTheirWords)
{
  QTemporaryDir dir;
  for (const bool automatic : {true, false}) {
    PdfWriterOptions options;
    // Both settings are written, and without automatic links the page must have none.
    options.autoCreateUrls = automatic;
    const QString path = writePdf(dir, options, [](QPainter& p, PdfPaintDevice&) {
      p.setFont(font(QStringLiteral("Liberation Sans"), 12));
      // "MAILTO" in capitals must still count as a scheme.
      p.drawText(QPointF(72, 100), QStringLiteral("see http://example.org/x and MAILTO:ann@example.org now"));
      p.drawText(QPointF(72, 130), QStringLiteral("nohttp://here ftp://files.example.org"));
    }, QStringLiteral("auto%1.pdf").arg(automatic));
    const QList<QJsonObject> links = QpdfObjects(path).annotations(0);
    if (!automatic) {
      EXPECT_TRUE(links.isEmpty());
      continue;
    }
    // Three links on page 1.
    ASSERT_EQ(links.size(), 3);
    const QpdfObjects objects(path);
    QStringList uris;
    for (const QJsonObject& l : links)
      uris.append(objects.resolve(l.value(QStringLiteral("/A"))).value(QStringLiteral("/URI")).toString());
    // Links come in drawing order, and each address keeps the case it was drawn in.
    EXPECT_EQ(uris, (QStringList{"u:http://example.org/x", "u:MAILTO:ann@example.org", "u:ftp://files.example.org"}));
    // value(0) gives an empty page if none was read, and find then returns null, which the
    // assertion catches.
    const PdfWord* word = readPdfWords(path).value(0).find(QStringLiteral("http://example.org/x"));
    ASSERT_TRUE(word);
    const QJsonArray rect = links[0].value(QStringLiteral("/Rect")).toArray();
    // The link spans its word horizontally, within 0.5 points of pdftotext's box.
    EXPECT_NEAR(rect.at(0).toDouble(), word->box.left(), 0.5);
    EXPECT_NEAR(rect.at(2).toDouble(), word->box.right(), 0.5);
  }
}

// ---- pictures --------------------------------------------------------------------------------------------

QByteArray jpegBytes(const QImage& image)
{
  // JPEG bytes at quality 90, kept in memory.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 90);
  return bytes;
}

// A solid-colour picture.
QImage testPicture(int w, int h, QColor color)
{
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(color);
  return image;
}

// A JPEG picture is the JPEG file itself in the PDF (drawn twice, stored once); a picture without its file,
// or one that no longer matches it, is stored from its pixels; transparency is a soft mask in 1.4.
TEST(PdfDevice, JpegPicturesStayJpegAndTransparencyIsASoftMask)
{
  QTemporaryDir dir;
  // A 64 x 48 red JPEG. Its bytes are the file the PDF should carry unchanged.
  const QByteArray jpeg = jpegBytes(testPicture(64, 48, QColor(200, 40, 40)));
  QImage transparent(32, 32, QImage::Format_ARGB32);
  // Blue with alpha 128, about half transparent.
  transparent.fill(QColor(0, 0, 255, 128));
  const auto paint = [&](QPainter& p, PdfPaintDevice& device) {
    QImage decoded = QImage::fromData(jpeg);
    // Ties the decoded image to its JPEG bytes before it is drawn. Only drawings of this image, or
    // of a pixmap made from it, can reuse the file.
    device.addJpegSource(&decoded, jpeg);
    p.drawImage(QRectF(72, 72, 128, 96), decoded);
    p.drawPixmap(QRectF(300, 72, 64, 48), QPixmap::fromImage(decoded), QRectF(0, 0, 64, 48)); // the same file again
    // A scaled copy no longer matches the file, so it is stored from its pixels.
    p.drawImage(QRectF(72, 300, 32, 24), decoded.scaled(32, 24));   // no longer the file
    p.drawImage(QRectF(300, 300, 32, 32), transparent);
  };
  for (const PdfVersion version : {PdfVersion::V1_4, PdfVersion::V1_3}) {
    SCOPED_TRACE(int(version));
    PdfWriterOptions options;
    options.version = version;
    const QString path = writePdf(dir, options, paint, QStringLiteral("pictures%1.pdf").arg(int(version)));
    // pdfimages lists each placement, so the JPEG drawn twice appears in two rows.
    const QList<PdfImageRow> images = pdfImages(path);
    QStringList kinds;
    for (const PdfImageRow& row : images)
      kinds.append(row.type + QLatin1Char('/') + row.encoding + QLatin1Char('/') + QString::number(row.width));
    // For 1.4 there are five rows: two JPEG placements, the scaled copy and the transparent
    // picture from pixels (both 32 wide), and the soft mask. For 1.3 the mask row is absent.
    const QStringList expected =
        version == PdfVersion::V1_4
            ? QStringList{"image/jpeg/64", "image/jpeg/64", "image/image/32", "image/image/32", "smask/image/32"}
            : QStringList{"image/jpeg/64", "image/jpeg/64", "image/image/32", "image/image/32"};
    EXPECT_EQ(kinds, expected);
    const QImage page = renderPdfPage(path, 1, 72);
    // (136, 120) is the centre of the first placement, which runs from 72 to 200 across and 72 to
    // 168 down.
    EXPECT_TRUE(near(pixel(page, 136, 120, 72), QColor(200, 40, 40))) << describe(pixel(page, 136, 120, 72));
    // Half-transparent blue on white: blended by the viewer (1.4) or composed on white before writing (1.3).
    const QColor blended = pixel(page, 316, 316, 72);
    // Blue at alpha 128 over white leaves red and green near 127 and blue at 255.
    EXPECT_TRUE(near(blended, QColor(127, 127, 255))) << describe(blended);
  }
}

// ---- drawing ---------------------------------------------------------------------------------------------

struct PixelCheck {
  QPointF at; // points
  QColor color;
};

struct DrawingCase {
  const char* name;
  // Paints the page. The checks run against the first page rendered at 144 dpi.
  Painting paint;
  QList<PixelCheck> checks;
};

class Drawing : public ::testing::TestWithParam<DrawingCase> {};

TEST_P(Drawing, ShowsTheColoursWhereQPainterPutThem)
{
  QTemporaryDir dir;
  const QString path = writePdf(dir, {}, GetParam().paint);
  // At 144 dpi every point is two pixels, so checks can sit close to edges.
  const QImage page = renderPdfPage(path, 1, 144);
  ASSERT_FALSE(page.isNull());
  for (const PixelCheck& check : GetParam().checks) {
    // The checked position is in points, converted by pixel().
    const QColor seen = pixel(page, check.at.x(), check.at.y(), 144);
    EXPECT_TRUE(near(seen, check.color)) << "at " << check.at.x() << "," << check.at.y() << ": " << describe(seen);
  }
}

const QColor kWhite(255, 255, 255);

// Each case lists positions inside and just outside what it drew.
INSTANTIATE_TEST_SUITE_P(
    Primitives, Drawing,
    ::testing::Values(
        DrawingCase{"filled_rectangle",
                    [](QPainter& p, PdfPaintDevice&) { p.fillRect(QRectF(10, 10, 50, 50), QColor(255, 0, 0)); },
                    {{{35, 35}, QColor(255, 0, 0)}, {{70, 35}, kWhite}}},
        DrawingCase{"clip_rectangle",
                    [](QPainter& p, PdfPaintDevice&) {
                      // Fills from 90 to 150 but clips to 100–120 by 10–30, so (95, 5) and (140,
                      // 50) stay white. After clipping is turned off, the green square is not
                      // clipped.
                      p.setClipRect(QRectF(100, 10, 20, 20));
                      p.fillRect(QRectF(90, 0, 60, 60), QColor(0, 0, 255));
                      p.setClipping(false);
                      p.fillRect(QRectF(200, 10, 20, 20), QColor(0, 128, 0));
                    },
                    {{{110, 20}, QColor(0, 0, 255)}, {{95, 5}, kWhite}, {{140, 50}, kWhite}, {{210, 20}, QColor(0, 128, 0)}}},
        DrawingCase{"clip_path_intersected",
                    [](QPainter& p, PdfPaintDevice&) {
                      QPainterPath circle;
                      circle.addEllipse(QPointF(100, 100), 40, 40);
                      p.setClipPath(circle);
                      // The circle intersected with x 100–160 leaves its right half. (80, 100)
                      // falls in the left half. (138, 135) lies inside the rectangle but sqrt(38²
                      // + 35²), about 51.7, from the centre, outside the radius of 40.
                      p.setClipRect(QRectF(100, 60, 60, 80), Qt::IntersectClip);
                      p.fillRect(QRectF(0, 0, 300, 300), QColor(255, 0, 0));
                    },
                    {{{120, 100}, QColor(255, 0, 0)}, {{80, 100}, kWhite}, {{138, 135}, kWhite}}},
        DrawingCase{"rotated_square",
                    [](QPainter& p, PdfPaintDevice&) {
                      p.translate(200, 50);
                      p.rotate(45);
                      // The 20-unit square turned 45° is a diamond reaching about 14.1 from its
                      // centre. (212, 50) is 12 across and inside; (210, 60) sums to 20 and is
                      // outside.
                      p.fillRect(QRectF(-10, -10, 20, 20), QColor(0, 160, 0));
                    },
                    {{{200, 50}, QColor(0, 160, 0)}, {{212, 50}, QColor(0, 160, 0)}, {{210, 60}, kWhite}}},
        DrawingCase{"ellipse_outline",
                    [](QPainter& p, PdfPaintDevice&) {
                      p.setPen(QPen(QColor(0, 0, 255), 4));
                      // A 4-unit blue outline with no brush. Its left edge (300, 130) and top
                      // (350, 100) are blue; the centre (350, 130) stays white.
                      p.drawEllipse(QRectF(300, 100, 100, 60));
                    },
                    {{{300, 130}, QColor(0, 0, 255)}, {{350, 130}, kWhite}, {{350, 100}, QColor(0, 0, 255)}}},
        DrawingCase{"lines_and_polygon",
                    [](QPainter& p, PdfPaintDevice&) {
                      p.setPen(QPen(Qt::black, 6));
                      // A 6-unit line at y 200 covers y 197 to 203, so (60, 206) is white.
                      p.drawLine(QPointF(10, 200), QPointF(110, 200));
                      p.setPen(Qt::NoPen);
                      p.setBrush(QColor(255, 128, 0));
                      const QPointF triangle[] = {{150, 250}, {250, 250}, {200, 180}};
                      // The triangle's base is at 250 and its apex at (200, 180). (200, 240) is
                      // inside; (160, 190) is outside the left side.
                      p.drawPolygon(triangle, 3);
                    },
                    {{{60, 200}, QColor(0, 0, 0)}, {{60, 206}, kWhite}, {{200, 240}, QColor(255, 128, 0)},
                     {{160, 190}, kWhite}}},
        DrawingCase{"transparent_fill",
                    [](QPainter& p, PdfPaintDevice&) {
                      // Alpha 128 red on white gives about (255, 127, 127). Opacity 0.5 with
                      // opaque blue gives (127, 127, 255): both ways of being transparent are
                      // checked.
                      p.fillRect(QRectF(10, 300, 100, 50), QColor(255, 0, 0, 128));
                      p.setOpacity(0.5);
                      p.fillRect(QRectF(150, 300, 100, 50), QColor(0, 0, 255));
                    },
                    {{{60, 325}, QColor(255, 127, 127)}, {{200, 325}, QColor(127, 127, 255)}}},
        DrawingCase{"gradient_fill",
                    [](QPainter& p, PdfPaintDevice&) {
                      QLinearGradient gradient(QPointF(300, 0), QPointF(500, 0));
                      gradient.setColorAt(0, Qt::black);
                      gradient.setColorAt(1, Qt::white);
                      // Black at x 300 to white at 500. x 305 is 2.5% along, about 6; x 400 is
                      // halfway, 128; x 495 is about 250. (400, 350) lies below the 300–340 strip.
                      p.fillRect(QRectF(300, 300, 200, 40), gradient);
                    },
                    {{{305, 320}, QColor(6, 6, 6)}, {{400, 320}, QColor(128, 128, 128)}, {{495, 320}, QColor(250, 250, 250)},
                     {{400, 350}, kWhite}}},
        DrawingCase{"text_colour",
                    [](QPainter& p, PdfPaintDevice&) {
                      p.setPen(QColor(0, 150, 0));
                      p.setFont(font(QStringLiteral("DejaVu Sans"), 40, true));
                      // Point (60, 490) sits inside the block, ten points above the baseline.
                      p.drawText(QPointF(50, 500), QStringLiteral("\u2588")); // a full block: solid ink
                    },
                    {{{60, 490}, QColor(0, 150, 0)}}}),
    [](const ::testing::TestParamInfo<DrawingCase>& info) { return std::string(info.param.name); });

// ---- saving ----------------------------------------------------------------------------------------------

TEST(PdfDevice, AFailedSaveSaysWhichFileAndWhyAndLeavesNothingBehind)
{
  QTemporaryDir dir;
  // A file in a folder that does not exist.
  const QString missing = dir.filePath(QStringLiteral("no-such-folder/out.pdf"));
  PdfPaintDevice device({}, kA4);
  {
    // The painter's block ends it before save is called.
    QPainter p(&device);
    p.drawLine(0, 0, 100, 100);
  }
  // The save fails, the error names the missing folder, and no file appears at the path.
  EXPECT_FALSE(device.save(missing));
  EXPECT_TRUE(device.errorString().contains(QLatin1String("no-such-folder"))) << device.errorString().toStdString();
  EXPECT_FALSE(QFile::exists(missing));

  const QString target = dir.filePath(QStringLiteral("a-folder"));
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("a-folder")));
  // This device is never painted. Saving onto an existing folder must still fail, leave the folder
  // a folder, and name it in the error.
  PdfPaintDevice second({}, kA4);
  EXPECT_FALSE(second.save(target));
  EXPECT_TRUE(second.errorString().contains(QLatin1String("a-folder"))) << second.errorString().toStdString();
  EXPECT_TRUE(QFileInfo(target).isDir());
  // Not a single file, hidden ones included, remains in the test folder after either failure.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(PdfDevice, ASavedFileIsReplacedWholeAndTheDeviceWritesOnlyOnce)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("same.pdf"));
  // Creates an empty file first, so the save has to replace an existing file. The temporary QFile
  // closes at the end of the statement.
  ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
  PdfPaintDevice device({}, kA4);
  {
    QPainter p(&device);
    p.drawText(QPointF(72, 72), QStringLiteral("replaced"));
  }
  ASSERT_TRUE(device.save(path)) << device.errorString().toStdString();
  // The replaced file reads back as exactly the drawn word.
  EXPECT_EQ(readPdfWords(path).value(0).text(), QStringLiteral("replaced"));
  // A second save from the same device fails and leaves an error string.
  EXPECT_FALSE(device.save(path));
  EXPECT_FALSE(device.errorString().isEmpty());
  // Only the saved file remains in the folder, with no hidden or leftover files beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"same.pdf"});
}
