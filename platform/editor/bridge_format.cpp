// Styles ⇄ Qt formats. Only the properties Qt can show are rendered; the rest travel in the style identity.
#include "platform/editor/bridge_format.h"

#include <QFont>
#include <QTextOption>

namespace qv::editor {

using namespace qv::doc;

// Model colours keep red in the low byte, then green, then blue. clNone and clDefault both give an
// invalid QColor, which Qt reads as no colour set.
QColor toQColor(Color c)
{
  if (c == clNone || c == clDefault)
    return {};
  // The top bit marks a system colour whose index is the low byte. It is resolved to a fixed
  // colour, not to the platform palette.
  if (quint32(c) & 0x80000000u) {
    switch (quint32(c) & 0xFF) {
    case 0x05: return Qt::white;           // window
    case 0x14: return Qt::white;           // button highlight
    case 0x0F: return QColor(0xF0, 0xF0, 0xF0);
    case 0x10: return QColor(0xA0, 0xA0, 0xA0);
    default: return Qt::black;             // window text and the rest
    }
  }
  // Example: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

Color fromQColor(const QColor& c)
{
  // An invalid QColor comes back as clNone. Alpha is dropped for every valid colour.
  if (!c.isValid())
    return clNone;
  return rgbColor(c.red(), c.green(), c.blue());
}

namespace {

// Takes the first entry of the FontFamilies list and falls back to the single FontFamily string,
// so formats written either way read alike.
QString familyOf(const QTextCharFormat& f)
{
  const QStringList families = f.fontFamilies().toStringList();
  if (!families.isEmpty())
    return families.front();
  return f.stringProperty(QTextFormat::FontFamily);
}

bool hasFamily(const QTextCharFormat& f)
{
  return f.hasProperty(QTextFormat::FontFamilies) || f.hasProperty(QTextFormat::FontFamily);
}

// Any positive shift renders as superscript and any negative one as subscript. The amount of the
// shift is not shown.
QTextCharFormat::VerticalAlignment vAlignFor(int vShift)
{
  if (vShift > 0)
    return QTextCharFormat::AlignSuperScript;
  if (vShift < 0)
    return QTextCharFormat::AlignSubScript;
  return QTextCharFormat::AlignNormal;
}

void setBit(quint32& bits, quint32 bit, bool on)
{
  bits = on ? (bits | bit) : (bits & ~bit);
}

Qt::Alignment qtAlignment(Alignment a)
{
  switch (a) {
  case Alignment::Left: return Qt::AlignLeft;
  case Alignment::Right: return Qt::AlignRight;
  case Alignment::Center: return Qt::AlignHCenter;
  case Alignment::Justify: return Qt::AlignJustify;
  }
  // Reached only for a value outside the enum's named cases.
  return Qt::AlignLeft;
}

} // namespace

// Every visible property is written, so `f` afterwards shows the whole style whatever it held
// before. textStyleFromFormat relies on this to get the reference rendering of a base.
void renderTextStyle(const TFontInfo& s, QTextCharFormat& f)
{
  f.setFontFamilies(QStringList{s.fontName});
  f.setFontPointSize(s.size);
  f.setFontWeight(s.style & FontStyle::Bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(s.style & FontStyle::Italic);
  f.setFontUnderline(s.style & FontStyle::Underline);
  f.setFontStrikeOut(s.style & FontStyle::StrikeOut);
  f.setFontOverline(s.styleEx & FontStyleEx::Overline);
  f.setFontCapitalization(s.styleEx & FontStyleEx::AllCaps ? QFont::AllUppercase : QFont::MixedCase);
  f.setForeground(toQColor(s.color));
  // clNone leaves no background brush at all, and textStyleFromFormat reads that back as clNone.
  if (s.backColor == clNone)
    f.clearBackground();
  else
    f.setBackground(toQColor(s.backColor));
  f.setVerticalAlignment(vAlignFor(s.vShift));
  f.setFontStretch(s.charScale);
}

// Renders `base` into a fresh format `g`. A property is copied from `f` only where `f` sets it to
// a value that differs from `g`, so an unchanged format returns `base` as it was, fields Qt cannot
// show included.
TFontInfo textStyleFromFormat(const TFontInfo& base, const QTextCharFormat& f)
{
  QTextCharFormat g;
  renderTextStyle(base, g);
  TFontInfo s = base;
  if (hasFamily(f) && !familyOf(f).isEmpty() && familyOf(f) != familyOf(g))
    s.fontName = familyOf(f);
  // Sizes compare after rounding. With base size 12, an f size of 12.4 keeps 12 and 14 gives 14.
  // Zero or negative sizes are ignored.
  if (f.hasProperty(QTextFormat::FontPointSize) && roundedLength(f.fontPointSize()) != s.size && f.fontPointSize() > 0)
    s.size = roundedLength(f.fontPointSize());
  // DemiBold and anything heavier count as bold.
  if (f.hasProperty(QTextFormat::FontWeight))
    setBit(s.style, FontStyle::Bold, f.fontWeight() >= QFont::DemiBold);
  if (f.hasProperty(QTextFormat::FontItalic))
    setBit(s.style, FontStyle::Italic, f.fontItalic());
  if (f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline))
    setBit(s.style, FontStyle::Underline, f.fontUnderline());
  if (f.hasProperty(QTextFormat::FontStrikeOut))
    setBit(s.style, FontStyle::StrikeOut, f.fontStrikeOut());
  if (f.hasProperty(QTextFormat::FontOverline))
    setBit(s.styleEx, FontStyleEx::Overline, f.fontOverline());
  if (f.hasProperty(QTextFormat::FontCapitalization))
    setBit(s.styleEx, FontStyleEx::AllCaps, f.fontCapitalization() == QFont::AllUppercase);
  if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().color() != g.foreground().color())
    s.color = fromQColor(f.foreground().color());
  // No hasProperty check is needed here: a format without a background has NoBrush and so clears
  // backColor.
  if (f.background().style() == Qt::NoBrush)
    s.backColor = clNone;
  else if (f.background().color() != g.background().color() || g.background().style() == Qt::NoBrush)
    s.backColor = fromQColor(f.background().color());
  // The exact shift is kept while Qt's alignment still matches its sign. Only a changed alignment
  // sets the shift, to 33, -33 or 0.
  if (f.hasProperty(QTextFormat::TextVerticalAlignment) && f.verticalAlignment() != vAlignFor(s.vShift)) {
    const auto v = f.verticalAlignment();
    s.vShift = v == QTextCharFormat::AlignSuperScript ? 33 : v == QTextCharFormat::AlignSubScript ? -33 : 0;
  }
  if (f.hasProperty(QTextFormat::FontStretch) && f.fontStretch() > 0)
    s.charScale = f.fontStretch();
  // jump follows the format every time. The jump cursor is set only when the base was not already
  // a jump, so a base's own cursor survives.
  s.jump = f.isAnchor() && !f.anchorHref().isEmpty();
  if (s.jump && !base.jump)
    s.jumpCursor = crJump;
  return s;
}

// As with text styles, every visible property is written, so a fresh format becomes the reference
// rendering for paraStyleFromFormat.
void renderParaStyle(const TParaInfo& s, QTextBlockFormat& f)
{
  f.setAlignment(qtAlignment(s.alignment));
  f.setLeftMargin(s.leftIndent);
  f.setRightMargin(s.rightIndent);
  f.setTextIndent(s.firstIndent);
  f.setTopMargin(s.spaceBefore);
  f.setBottomMargin(s.spaceAfter);
  // Every spacing type other than Percent is shown as the distance between lines.
  if (s.lineSpacingType == LineSpacingType::Percent)
    f.setLineHeight(s.lineSpacing, QTextBlockFormat::ProportionalHeight);
  else
    f.setLineHeight(s.lineSpacing, QTextBlockFormat::LineDistanceHeight);
  if (s.background.color == clNone)
    f.clearBackground();
  else
    f.setBackground(toQColor(s.background.color));
  f.setNonBreakableLines(s.options & ParaOption::NoWrap);
  f.setLayoutDirection(s.biDiMode == BiDiMode::RightToLeft   ? Qt::RightToLeft
                       : s.biDiMode == BiDiMode::LeftToRight ? Qt::LeftToRight
                                                             : Qt::LayoutDirectionAuto);
  f.setTabPositions(qtTabs(s.tabs));
  // headingLevel gives 0 for a non-heading style. The property is then cleared, so a reused format
  // loses an earlier heading level.
  if (const int level = headingLevel(s))
    f.setHeadingLevel(level);
  else
    f.clearProperty(QTextFormat::HeadingLevel);
}

TParaInfo paraStyleFromFormat(const TParaInfo& base, const QTextBlockFormat& f)
{
  QTextBlockFormat g;
  renderParaStyle(base, g);
  TParaInfo s = base;
  if (f.hasProperty(QTextFormat::BlockAlignment) && modelAlignment(f.alignment()) != base.alignment)
    s.alignment = modelAlignment(f.alignment());
  // Margins are compared without hasProperty, so a margin that `f` lacks reads as 0. For example,
  // a base left indent of 20 against an f without a left margin gives 0.
  if (roundedLength(f.leftMargin()) != roundedLength(g.leftMargin()))
    s.leftIndent = roundedLength(f.leftMargin());
  if (roundedLength(f.rightMargin()) != roundedLength(g.rightMargin()))
    s.rightIndent = roundedLength(f.rightMargin());
  if (roundedLength(f.textIndent()) != roundedLength(g.textIndent()))
    s.firstIndent = roundedLength(f.textIndent());
  if (roundedLength(f.topMargin()) != roundedLength(g.topMargin()))
    s.spaceBefore = roundedLength(f.topMargin());
  if (roundedLength(f.bottomMargin()) != roundedLength(g.bottomMargin()))
    s.spaceAfter = roundedLength(f.bottomMargin());
  if (f.hasProperty(QTextFormat::LineHeight)
      && (f.lineHeightType() != g.lineHeightType() || roundedLength(f.lineHeight()) != roundedLength(g.lineHeight()))) {
    const bool between = f.lineHeightType() == QTextBlockFormat::LineDistanceHeight;
    s.lineSpacingType = between ? LineSpacingType::SpaceBetween : LineSpacingType::Percent;
    // A SingleHeight format becomes Percent 100 whatever lineHeight holds. ProportionalHeight 150
    // becomes Percent 150.
    s.lineSpacing = f.lineHeightType() == QTextBlockFormat::SingleHeight ? 100 : roundedLength(f.lineHeight());
  }
  if (f.background().style() == Qt::NoBrush)
    s.background.color = clNone;
  else if (g.background().style() == Qt::NoBrush || f.background().color() != g.background().color())
    s.background.color = fromQColor(f.background().color());
  if (f.nonBreakableLines() != g.nonBreakableLines())
    setBit(s.options, ParaOption::NoWrap, f.nonBreakableLines());
  if (f.hasProperty(QTextFormat::LayoutDirection) && f.layoutDirection() != g.layoutDirection()) {
    s.biDiMode = f.layoutDirection() == Qt::RightToLeft   ? BiDiMode::RightToLeft
                 : f.layoutDirection() == Qt::LeftToRight ? BiDiMode::LeftToRight
                                                          : BiDiMode::Unspecified;
  }
  if (f.hasProperty(QTextFormat::TabPositions) && f.tabPositions() != g.tabPositions()) {
    s.tabs = modelTabs(f.tabPositions());
  }
  // Levels are clamped to 0…9. Level 0 restores the default style name, and any other level picks
  // the heading style name for that level.
  if (f.headingLevel() != g.headingLevel()) {
    const int level = qBound(0, f.headingLevel(), 9);
    s.styleName = level > 0 ? headingStyleName(level) : TParaInfo().styleName;
  }
  return s;
}

int boundedPixels(qreal length)
{
  // NaN fails the comparison and gives 0, like any non-positive length.
  return length > 0 ? qRound(qMin<qreal>(length, 32767)) : 0;
}

int roundedLength(qreal value)
{
  // True only for NaN, which compares unequal to itself.
  if (!(value == value))
    return 0;
  return qRound(qBound<qreal>(-1e6, value, 1e6));
}

Alignment modelAlignment(Qt::Alignment a)
{
  // Flags are tested in the order right, centre, justify, so a value with several horizontal flags
  // takes the first match. No flag gives Left.
  if (a & Qt::AlignRight)
    return Alignment::Right;
  if (a & Qt::AlignHCenter)
    return Alignment::Center;
  if (a & Qt::AlignJustify)
    return Alignment::Justify;
  return Alignment::Left;
}

QList<QTextOption::Tab> qtTabs(const QList<TabStop>& tabs)
{
  QList<QTextOption::Tab> out;
  for (const TabStop& t : tabs) {
    // Every other model alignment becomes a left tab.
    const QTextOption::TabType type = t.align == TabAlign::Right    ? QTextOption::RightTab
                                      : t.align == TabAlign::Center ? QTextOption::CenterTab
                                                                    : QTextOption::LeftTab;
    out.append(QTextOption::Tab(t.position, type));
  }
  return out;
}

QList<TabStop> modelTabs(const QList<QTextOption::Tab>& tabs)
{
  QList<TabStop> out;
  for (const QTextOption::Tab& t : tabs) {
    TabStop stop;
    stop.position = roundedLength(t.position);
    // Every Qt tab type besides right and centre, delimiter tabs included, becomes Left.
    stop.align = t.type == QTextOption::RightTab ? TabAlign::Right
                 : t.type == QTextOption::CenterTab ? TabAlign::Center : TabAlign::Left;
    out.append(stop);
  }
  return out;
}

} // namespace qv::editor
