// Glyphs of a text item as the paint engine receives it: which font face, which glyph ids, where each sits
// and which characters it shows. Simple scripts map characters to glyphs through the font's cmap; anything
// needing shaping or a fallback font goes through Qt's own text layout. QtGui only.
#pragma once

#include <QList>
#include <QRawFont>
#include <QString>

class QTextItem;

namespace qv::pdfwriter {

struct PositionedGlyph {
  quint32 glyph = 0;
  QPointF position; // from the item's origin on the baseline, in the item's units
  QString chars;    // what the glyph shows; empty for a ligature or contextual form not found in the cmap
};

struct GlyphRun {
  QRawFont font;
  QList<PositionedGlyph> glyphs;
};

struct ShapedText {
  QList<GlyphRun> runs;
  qreal naturalWidth = 0; // the extent of the glyphs at their own advances
  int spaces = 0;         // blanks among the glyphs (where justification adds its space)
};

ShapedText shapeText(const QString& text, const QFont& font, bool rightToLeft);
ShapedText shapeTextItem(const QTextItem& item);

// Characters that take up space but show no ink.
bool isBlank(char32_t c);

} // namespace qv::pdfwriter
