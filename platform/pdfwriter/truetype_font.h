// The TrueType font behind a QRawFont as PDF needs it: metrics in font units, its PostScript name, and the
// font programs to embed (the whole font, or a subset keeping every glyph at its index so glyph ids stay the
// character codes). QtGui only. Tables come from the font engine, so a face inside a collection works too.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QRawFont>
#include <QRect>
#include <QSet>

namespace qv::pdfwriter {

class TrueTypeFont {
public:
  explicit TrueTypeFont(const QRawFont& font);

  // Has the tables a PDF TrueType font program needs (glyf outlines, not CFF or Type 1).
  bool isEmbeddable() const { return m_embeddable; }

  int unitsPerEm() const { return m_unitsPerEm; }
  int glyphCount() const { return m_glyphCount; }
  // Advance width in thousandths of the em (PDF glyph space); 0 for glyphs outside the font.
  qreal advance(quint32 glyph) const;
  QRect boundingBox() const { return m_bbox; } // thousandths of the em
  int ascent() const { return m_ascent; }
  int descent() const { return m_descent; }
  int capHeight() const { return m_capHeight; }
  qreal italicAngle() const { return m_italicAngle; }
  bool isFixedPitch() const { return m_fixedPitch; }
  bool isBoldFace() const { return m_boldFace; }
  bool isItalicFace() const { return m_italicFace; }
  bool isSymbolic() const { return m_symbolic; }
  int weightClass() const { return m_weightClass; }
  // PostScript name (name ID 6), or the family and style with blanks removed.
  QByteArray postScriptName() const { return m_postScriptName; }

  // Every table of the face that a viewer or printer can use, as one standalone font file.
  QByteArray wholeFont() const;
  // The same tables with only the outlines of `glyphs` (and the components they are built from) kept;
  // every other glyph is empty, and glyphs after the highest one kept are dropped.
  QByteArray subset(const QSet<quint32>& glyphs) const;

private:
  QByteArray table(const char* tag) const { return m_tables.value(QByteArray(tag, 4)); }
  void readMetrics(const QRawFont& font);
  QByteArray assemble(const QHash<QByteArray, QByteArray>& tables) const;

  QRawFont m_font;
  QHash<QByteArray, QByteArray> m_tables;
  QList<quint16> m_advances; // font units, one per glyph
  bool m_embeddable = false;
  int m_unitsPerEm = 1000;
  int m_glyphCount = 0;
  bool m_longLoca = false;
  QRect m_bbox;
  int m_ascent = 0;
  int m_descent = 0;
  int m_capHeight = 0;
  qreal m_italicAngle = 0;
  bool m_fixedPitch = false;
  bool m_boldFace = false;
  bool m_italicFace = false;
  bool m_symbolic = false;
  int m_weightClass = 400;
  QByteArray m_postScriptName;
};

} // namespace qv::pdfwriter
