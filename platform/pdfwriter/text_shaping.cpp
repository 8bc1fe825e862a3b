// Glyph runs of text items. QtGui only.
#include "platform/pdfwriter/text_shaping.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QTextLayout>

#include <algorithm>

namespace qv::pdfwriter {

namespace {

// Scripts whose characters are shown one glyph each, straight from the cmap, left to right.
bool isSimpleScript(char32_t c)
{
  switch (QChar::script(c)) {
  case QChar::Script_Common:
  case QChar::Script_Latin:
  case QChar::Script_Greek:
  case QChar::Script_Cyrillic:
  case QChar::Script_Armenian:
  case QChar::Script_Georgian:
  case QChar::Script_Han:
  case QChar::Script_Hiragana:
  case QChar::Script_Katakana:
  case QChar::Script_Bopomofo:
    break;
  default:
    return false;
  }
  switch (QChar::category(c)) {
  case QChar::Mark_NonSpacing:
  case QChar::Mark_SpacingCombining:
  case QChar::Mark_Enclosing:
  case QChar::Other_Surrogate:
  case QChar::Other_PrivateUse:
    return false;
  default:
    return !QChar::isLowSurrogate(c) && !QChar::isHighSurrogate(c);
  }
}

// Shown with no glyph at all: format characters, controls, separators.
bool isInvisible(char32_t c)
{
  const QChar::Category cat = QChar::category(c);
  return cat == QChar::Other_Format || cat == QChar::Other_Control || cat == QChar::Separator_Line
         || cat == QChar::Separator_Paragraph || c == 0xFFFC;
}

// Through the cmap, one glyph per visible character; false when the text needs shaping or a fallback face.
bool shapeSimple(const QString& text, const QRawFont& font, ShapedText& out)
{
  QString shown;
  QList<QString> chars;
  shown.reserve(text.size());
  const QList<uint> codePoints = text.toUcs4();
  for (qsizetype i = 0; i < codePoints.size(); ++i) {
    char32_t c = codePoints.at(i);
    if (c == 0xAD) {
      // A soft hyphen shows only where the line breaks after it, which is the end of its item.
      if (i + 1 < codePoints.size())
        continue;
      c = '-';
    } else if (isInvisible(c)) {
      continue;
    }
    if (!isSimpleScript(c))
      return false;
    const QString s = QString::fromUcs4(&c, 1);
    shown += s;
    chars.append(s);
  }
  QList<quint32> glyphs(shown.size());
  int count = int(glyphs.size());
  if (!font.glyphIndexesForChars(shown.constData(), int(shown.size()), glyphs.data(), &count)
      || count != chars.size())
    return false;
  glyphs.resize(count);
  if (glyphs.contains(0u))
    return false;
  const QList<QPointF> advances =
      font.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics | QRawFont::KernedAdvances);
  GlyphRun run{font, {}};
  run.glyphs.reserve(count);
  qreal x = 0;
  for (int i = 0; i < count; ++i) {
    run.glyphs.append(PositionedGlyph{glyphs.at(i), QPointF(x, 0), chars.at(i)});
    if (chars.at(i).size() == 1 && isBlank(chars.at(i).at(0).unicode()))
      ++out.spaces;
    x += advances.value(i).x();
  }
  out.naturalWidth = x;
  if (!run.glyphs.isEmpty())
    out.runs.append(run);
  return true;
}

// Which characters each glyph of the layout shows, from the glyphs Qt reports for each character alone: a
// ligature or a composed glyph gets all the characters of its cluster, a contextual form its one character.
using GlyphKey = QPair<quint32, QPoint>; // glyph and its position in 1/64 units

GlyphKey glyphKey(quint32 glyph, const QPointF& position)
{
  return GlyphKey(glyph, QPoint(qRound(position.x() * 64), qRound(position.y() * 64)));
}

QHash<GlyphKey, QString> clusterCharacters(const QTextLayout& layout, const QString& text)
{
  QHash<GlyphKey, QString> chars;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    for (const QGlyphRun& run : layout.glyphRuns(int(i), length)) {
      const QList<quint32> glyphs = run.glyphIndexes();
      const QList<QPointF> positions = run.positions();
      for (qsizetype g = 0; g < glyphs.size() && g < positions.size(); ++g) {
        chars[glyphKey(glyphs.at(g), positions.at(g))] += text.mid(i, length);
      }
    }
    i += length - 1;
  }
  return chars;
}

// Qt's layout shapes the text again (the same shaper that laid out the page) for the glyphs and the fallback
// faces.
void shapeWithLayout(const QString& text, const QFont& font, bool rightToLeft, ShapedText& out)
{
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (!line.isValid()) {
    layout.endLayout();
    return;
  }
  line.setLineWidth(1e9);
  line.setPosition(QPointF(0, 0));
  layout.endLayout();
  const qreal baseline = line.ascent();
  out.naturalWidth = line.naturalTextWidth();
  const QList<QGlyphRun> glyphRuns = layout.glyphRuns();

  // Most runs (a fallback face for CJK, say) show one glyph per character, found through the cmap; only
  // when a glyph is not found so, the characters of each glyph are asked of the layout.
  QList<QList<QString>> chars;
  int glyphCount = 0;
  bool everyGlyphFound = true;
  const QList<uint> characters = text.toUcs4();
  for (const QGlyphRun& glyphRun : glyphRuns) {
    const QRawFont runFont = glyphRun.rawFont();
    QHash<quint32, QString> byGlyph;
    for (const uint c : characters) {
      const QString s = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
      quint32 g = 0;
      int n = 1;
      if (runFont.glyphIndexesForChars(s.constData(), int(s.size()), &g, &n) && n == 1 && g)
        byGlyph.insert(g, s);
    }
    QList<QString>& shown = chars.emplace_back();
    for (const quint32 g : glyphRun.glyphIndexes()) {
      shown.append(byGlyph.value(g));
      everyGlyphFound = everyGlyphFound && !shown.last().isEmpty();
    }
    glyphCount += int(shown.size());
  }
  const qsizetype visible = std::count_if(characters.cbegin(), characters.cend(), [](uint c) {
    return !isInvisible(c);
  });
  if (!everyGlyphFound || glyphCount != visible) {
    const QHash<GlyphKey, QString> clusters = clusterCharacters(layout, text);
    for (qsizetype r = 0; r < glyphRuns.size(); ++r) {
      const QList<quint32> glyphs = glyphRuns.at(r).glyphIndexes();
      const QList<QPointF> positions = glyphRuns.at(r).positions();
      for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
        chars[r][i] = clusters.value(glyphKey(glyphs.at(i), positions.at(i)));
    }
  }

  for (qsizetype r = 0; r < glyphRuns.size(); ++r) {
    GlyphRun run{glyphRuns.at(r).rawFont(), {}};
    const QList<quint32> glyphs = glyphRuns.at(r).glyphIndexes();
    const QList<QPointF> positions = glyphRuns.at(r).positions();
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
      const QString& shown = chars[r][i];
      if (shown.size() == 1 && isBlank(shown.at(0).unicode()))
        ++out.spaces;
      run.glyphs.append(PositionedGlyph{glyphs.at(i), positions.at(i) - QPointF(0, baseline), shown});
    }
    if (!run.glyphs.isEmpty())
      out.runs.append(run);
  }
}

} // namespace

bool isBlank(char32_t c)
{
  return c == ' ' || c == 0xA0 || c == 0x3000 || c == 0x2007 || c == 0x202F;
}

ShapedText shapeText(const QString& text, const QFont& font, bool rightToLeft)
{
  ShapedText shaped;
  if (text.isEmpty())
    return shaped;
  if (!rightToLeft) {
    const QRawFont raw = QRawFont::fromFont(font);
    if (raw.isValid() && shapeSimple(text, raw, shaped))
      return shaped;
    shaped = ShapedText();
  }
  shapeWithLayout(text, font, rightToLeft, shaped);
  return shaped;
}

ShapedText shapeTextItem(const QTextItem& item)
{
  return shapeText(item.text(), item.font(), item.renderFlags() & QTextItem::RightToLeft);
}

} // namespace qv::pdfwriter
