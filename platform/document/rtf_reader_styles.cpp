// RTF reader: turning character and paragraph properties into model styles, reusing an equal style when one
// exists. QtCore only.
#include "platform/document/rtf_reader_p.h"

namespace qv::doc::rtf {

// Index 0 is the automatic colour. It gives the fallback, as do indices past the table and table
// entries left at clDefault.
Color Reader::colorAt(int index, Color fallback) const
{
  if (index <= 0 || index >= m_colors.size())
    return fallback;
  const Color c = m_colors[index];
  return c == clDefault ? fallback : c;
}

int Reader::textStyleFor(const CharProps& c, bool jump)
{
  // The cache key is the raw bytes of the properties plus the jump flag, so a repeated combination
  // skips building and searching.
  QByteArray key(reinterpret_cast<const char*>(&c), sizeof(CharProps));
  key.append(char(jump));
  const auto cached = m_textStyleCache.constFind(key);
  if (cached != m_textStyleCache.constEnd())
    return *cached;
  // Starts from the first text style, so everything not set below comes from it.
  TFontInfo s = m_doc.styles.textStyles.first();
  const int fontNo = c.font >= 0 ? c.font : m_defaultFont;
  const auto font = m_fonts.constFind(fontNo);
  if (font != m_fonts.constEnd() && !font->name.isEmpty()) {
    s.fontName = font->name;
    // A font whose charset is not stated gets charset 1.
    s.charset = font->charset >= 0 ? font->charset : 1;
  }
  // Half points become whole points rounded up, so 21 gives 11, kept within 1..1638.
  s.size = qBound(1, (c.halfPoints + 1) / 2, 1638);
  s.style = (c.bold ? quint32(FontStyle::Bold) : 0u) | (c.italic ? quint32(FontStyle::Italic) : 0u)
            | (c.underline ? quint32(FontStyle::Underline) : 0u) | (c.strike ? quint32(FontStyle::StrikeOut) : 0u);
  // Only the AllCaps bit is replaced; other extended bits of the base style stay.
  s.styleEx = (s.styleEx & ~FontStyleEx::AllCaps) | (c.caps ? quint32(FontStyleEx::AllCaps) : 0u);
  s.color = colorAt(c.color, clWindowText);
  s.backColor = colorAt(c.back, clNone);
  s.vShift = c.vShift != 0 ? c.vShift : int(qRound(c.upHalfPoints * 100.0 / qMax(1, c.halfPoints)));
  s.charScale = c.scale;
  s.charSpacing = twipsToPixels(c.spacingTwips);
  s.biDiMode = c.rtl ? BiDiMode::RightToLeft : BiDiMode::Unspecified;
  s.unicode = true;
  s.jump = jump;
  if (jump)
    s.jumpCursor = crJump;
  // An existing style with equal formatting is reused even when its name differs; only otherwise
  // is a new one appended.
  int index = -1;
  const auto& styles = m_doc.styles.textStyles;
  for (int i = 0; i < styles.size(); ++i) {
    if (styles[i].hasSameFormatting(s)) {
      index = i;
      break;
    }
  }
  if (index < 0) {
    s.styleName = jump ? QStringLiteral("Hyperlink") : QStringLiteral("Font Style");
    s.standard = false;
    m_doc.styles.textStyles.append(s);
    // styles refers to the same list, so after the append the new style is last.
    index = int(styles.size()) - 1;
  }
  m_textStyleCache.insert(key, index);
  return index;
}

int Reader::paraStyleFor(const ParaProps& p)
{
  // Built like text styles from the first paragraph style, but the cache is consulted only after
  // the whole style is built.
  TParaInfo s = m_doc.styles.paraStyles.first();
  s.alignment = Alignment(qBound(0, p.align, 3));
  s.leftIndent = twipsToPixels(p.li);
  s.rightIndent = twipsToPixels(p.ri);
  s.firstIndent = twipsToPixels(p.fi);
  s.spaceBefore = twipsToPixels(qMax(0, p.sb));
  s.spaceAfter = twipsToPixels(qMax(0, p.sa));
  s.lineSpacingType = LineSpacingType::Percent;
  s.lineSpacing = 100;
  // Multiple spacing counts 240 as one line, so \sl360\slmult1 gives 150 percent, clamped to
  // 50..1000. Other nonzero values become space between lines in pixels, with the sign dropped.
  if (p.sl != 0 && p.slMult) {
    s.lineSpacing = qBound(50, int(qint64(qAbs(p.sl)) * 100 / 240), 1000);
  } else if (p.sl != 0) {
    s.lineSpacingType = LineSpacingType::SpaceBetween;
    s.lineSpacing = twipsToPixels(qAbs(p.sl));
  }
  s.options = (s.options & ~(ParaOption::KeepLinesTogether | ParaOption::KeepWithNext))
              | (p.keep ? quint32(ParaOption::KeepLinesTogether) : 0u) | (p.keepNext ? quint32(ParaOption::KeepWithNext) : 0u);
  s.biDiMode = p.rtl ? BiDiMode::RightToLeft : BiDiMode::Unspecified;
  s.background.color = colorAt(p.shading, clNone);
  s.border = ParaBorder();
  bool anyBorder = false;
  // The model has one border style, width and colour per paragraph, so the last present side sets
  // them; each side's visibility is kept on its own.
  for (int side = 0; side < 4; ++side) {
    const BorderDef& b = p.borders[side];
    if (!b.present)
      continue;
    anyBorder = true;
    s.border.style = BorderStyle(qBound(1, b.style, 5));
    s.border.width = qMax(1, twipsToPixels(b.widthTwips));
    s.border.color = colorAt(b.color, clWindowText);
  }
  if (anyBorder) {
    s.border.visibleBorders = {p.borders[0].present, p.borders[1].present, p.borders[2].present,
                               p.borders[3].present};
  }
  s.tabs.clear();
  for (const TabDef& t : p.tabs)
    s.tabs.append({TabAlign(qBound(0, t.align, 2)), twipsToPixels(t.twips), t.leader});
  const int heading = headingLevelOf(p);
  s.styleName = heading > 0 ? headingStyleName(heading) : QStringLiteral("Paragraph Style");
  // The key holds the heading level rather than the name, plus every formatting value set above,
  // tabs included.
  QByteArray key = QByteArray::number(heading) + ':';
  {
    // Formatting of the style decides; a key over the values avoids comparing against every style.
    key += QByteArray::number(int(s.alignment)) + ',' + QByteArray::number(s.leftIndent) + ','
          + QByteArray::number(s.rightIndent) + ',' + QByteArray::number(s.firstIndent) + ','
          + QByteArray::number(s.spaceBefore) + ',' + QByteArray::number(s.spaceAfter) + ','
          + QByteArray::number(s.lineSpacing) + ',' + QByteArray::number(int(s.lineSpacingType)) + ','
          + QByteArray::number(s.options) + ',' + QByteArray::number(int(s.biDiMode)) + ','
          + QByteArray::number(s.background.color) + ',' + QByteArray::number(int(s.border.style)) + ','
          + QByteArray::number(s.border.width) + ',' + QByteArray::number(s.border.color) + ','
          + QByteArray::number(s.border.visibleBorders.left) + QByteArray::number(s.border.visibleBorders.right)
          + QByteArray::number(s.border.visibleBorders.top) + QByteArray::number(s.border.visibleBorders.bottom);
    for (const TabStop& t : s.tabs)
      key += ';' + QByteArray::number(t.position) + ',' + QByteArray::number(int(t.align)) + ','
             + t.leader.toUtf8();
  }
  const auto cached = m_paraStyleCache.constFind(key);
  if (cached != m_paraStyleCache.constEnd())
    return *cached;
  int index = -1;
  const auto& styles = m_doc.styles.paraStyles;
  for (int i = 0; i < styles.size(); ++i) {
    if (styles[i].hasSameFormatting(s)) {
      index = i;
      break;
    }
  }
  if (index < 0) {
    s.standard = false;
    m_doc.styles.paraStyles.append(s);
    index = int(styles.size()) - 1;
  }
  m_paraStyleCache.insert(key, index);
  return index;
}

} // namespace qv::doc::rtf
