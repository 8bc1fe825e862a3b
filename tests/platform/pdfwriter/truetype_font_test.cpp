// Font programs rebuilt from a face's tables, read back by FreeType: the whole font draws every glyph as the
// installed face does, a subset keeps glyph ids, the glyphs asked for and the components of composite glyphs.
#include "platform/pdfwriter/truetype_font.h"

#include <QFont>
#include <QPainterPath>
#include <QRawFont>
#include <gtest/gtest.h>

using qv::pdfwriter::TrueTypeFont;

namespace {

// The 100-pixel size matches the size the rebuilt fonts are built with below, so their glyph
// bounding rects can be compared exactly.
QRawFont face(const QString& family)
{
  QFont font(family);
  font.setPixelSize(100);
  return QRawFont::fromFont(font);
}

// glyph starts at 0, so a character the face cannot map returns 0.
quint32 glyphOf(const QRawFont& font, char16_t c)
{
  const QChar ch(c);
  quint32 glyph = 0;
  int count = 1;
  font.glyphIndexesForChars(&ch, 1, &glyph, &count);
  return glyph;
}

// A glyph built from other glyphs (numberOfContours < 0 in glyf), among the accented letters.
quint32 compositeGlyph(const QRawFont& font)
{
  // Reads the raw tables. In head, the 2-byte indexToLocFormat sits at offset 50, so byte 51 equal
  // to 1 means loca holds 32-bit offsets.
  const QByteArray head = font.fontTable("head");
  const QByteArray loca = font.fontTable("loca");
  const QByteArray glyf = font.fontTable("glyf");
  const bool longOffsets = head.size() > 51 && head[51] == 1;
  const auto be = [](const QByteArray& t, int at, int bytes) {
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
      v = (v << 8) | uchar(t[at + i]);
    return v;
  };
  for (char16_t c : u"éèêëàáâäöüñçÉÀÖŠ") {
    const quint32 g = glyphOf(font, c);
    // Short loca entries store the offset divided by two. An entry of 0x0120 therefore points at
    // byte 0x240 of glyf.
    const quint32 offset = longOffsets ? be(loca, int(g) * 4, 4) : be(loca, int(g) * 2, 2) * 2;
    // A glyph record starts with a signed numberOfContours, and a negative count marks a
    // composite. Glyph 0 is skipped, and the bounds check keeps the read inside glyf.
    if (g && offset + 2 <= quint32(glyf.size()) && qint16(be(glyf, int(offset), 2)) < 0)
      return g;
  }
  // Returns 0 when none of the listed letters is composite. The test then stops with its message.
  return 0;
}

} // namespace

TEST(TrueTypeFont, TheWholeFontDrawsEveryGlyphAsTheInstalledFace)
{
  const QRawFont installed = face(QStringLiteral("DejaVu Sans"));
  const TrueTypeFont font(installed);
  ASSERT_TRUE(font.isEmbeddable());
  const QRawFont rebuilt(font.wholeFont(), 100);
  ASSERT_TRUE(rebuilt.isValid());
  for (char16_t c : u"Aa€Жωא") {
    const quint32 g = glyphOf(installed, c);
    EXPECT_EQ(rebuilt.pathForGlyph(g).boundingRect(), installed.pathForGlyph(g).boundingRect());
  }
  EXPECT_EQ(font.postScriptName(), QByteArray("DejaVuSans"));
  // advance() is checked in thousandths of an em. At pixel size 100 the em is 100 px, so the
  // design advance in pixels times 10 gives the same units, within 0.2.
  EXPECT_NEAR(font.advance(glyphOf(installed, 'A')), installed.advancesForGlyphIndexes({glyphOf(installed, 'A')},
                                                        QRawFont::UseDesignMetrics).first().x() * 10, 0.2);
}

TEST(TrueTypeFont, ASubsetKeepsGlyphIdsAndTheComponentsOfCompositeGlyphs)
{
  for (const QString family : {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Serif")}) {
    SCOPED_TRACE(family.toStdString());
    const QRawFont installed = face(family);
    const quint32 composite = compositeGlyph(installed);
    ASSERT_NE(composite, 0u) << "no composite accented letter in this face";
    const quint32 plain = glyphOf(installed, 'x');
    const quint32 dropped = glyphOf(installed, 'W');
    const TrueTypeFont font(installed);
    // The composite's outline can match only if the subset also carries the component glyphs it
    // references, which were never asked for.
    const QRawFont subset(font.subset({composite, plain}), 100);
    ASSERT_TRUE(subset.isValid());
    EXPECT_EQ(subset.pathForGlyph(composite).boundingRect(), installed.pathForGlyph(composite).boundingRect());
    EXPECT_EQ(subset.pathForGlyph(plain).boundingRect(), installed.pathForGlyph(plain).boundingRect());
    // 'W' was not requested, so its id stays in place with an empty outline. Ids are not
    // renumbered.
    EXPECT_TRUE(subset.pathForGlyph(dropped).isEmpty());
    // A one-glyph subset must be under a quarter of the whole font's size.
    EXPECT_LT(font.subset({plain}).size(), font.wholeFont().size() / 4);
  }
}

TEST(TrueTypeFont, AFaceInsideACollectionBecomesAStandaloneFont)
{
  const QRawFont installed = face(QStringLiteral("WenQuanYi Micro Hei")); // from a .ttc collection
  const TrueTypeFont font(installed);
  ASSERT_TRUE(font.isEmbeddable());
  const quint32 han = glyphOf(installed, u'汉');
  const QRawFont subset(font.subset({han}), 100);
  ASSERT_TRUE(subset.isValid());
  EXPECT_EQ(subset.pathForGlyph(han).boundingRect(), installed.pathForGlyph(han).boundingRect());
  // The family name must survive the extraction from the collection.
  EXPECT_EQ(subset.familyName(), installed.familyName());
}
