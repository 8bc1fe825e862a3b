// RTF reader: character and paragraph formatting control words, borders and tab stops. QtCore only.
#include "platform/document/rtf_reader_p.h"

namespace qv::doc::rtf {

namespace {

// A toggle word with no parameter switches on and any non-zero parameter also switches on: \b
// gives true, \b0 false, \b2 true.
bool on(bool hasParam, int p)
{
  return !hasParam || p != 0;
}

// Indexed by the flag argument the keyword table gives charFlag and charFlagOff, so each CharFlag
// value used there must be a valid position in this order.
constexpr bool CharProps::*kCharFlags[] = {&CharProps::bold,   &CharProps::italic, &CharProps::underline,
                                           &CharProps::strike, &CharProps::caps,   &CharProps::hidden};
// Indexed by the ParaFlag argument from the keyword table, used by paraFlag and paraFlagOff.
constexpr bool ParaProps::*kParaFlags[] = {&ParaProps::keep, &ParaProps::keepNext, &ParaProps::pageBreakBefore,
                                           &ParaProps::rtl, &ParaProps::inTable};
// Indexed by the ParaMeasure argument from the keyword table; paraMeasure writes through it.
constexpr int ParaProps::*kParaMeasures[] = {&ParaProps::li, &ParaProps::ri, &ParaProps::fi,
                                             &ParaProps::sb, &ParaProps::sa, &ParaProps::sl};

} // namespace

// A run ends where its formatting changes, not where a word restates what holds already.
template <class T>
bool Reader::setCharProperty(T& field, T value)
{
  // Returning before flushRun keeps a word that restates the current value, such as a second \b,
  // from splitting the run.
  if (field == value)
    return true;
  // Text gathered so far is emitted with the old formatting before the field changes, so the
  // change applies only to what follows.
  flushRun();
  field = value;
  return true;
}

bool Reader::charPlain(int, bool, int)
{
  // \plain resets to default character properties but keeps the document's default font, so a
  // reset does not drop to font 0; if nothing differs, no run is cut.
  CharProps fresh;
  fresh.font = m_defaultFont;
  if (m_state.chr == fresh)
    return true;
  flushRun();
  m_state.chr = fresh;
  return true;
}

bool Reader::charFont(int, bool, int p)
{
  // The flush runs before the comparison, so it happens even when the font number stays the same.
  flushBytes();
  return setCharProperty(m_state.chr.font, p);
}

bool Reader::charSize(int, bool hasParam, int p)
{
  // \fs without a parameter gives 24 half-points; other values are held to 2..3276, so \fs0
  // becomes 2.
  return setCharProperty(m_state.chr.halfPoints, hasParam ? qBound(2, p, 3276) : 24);
}

bool Reader::charFlag(int flag, bool hasParam, int p)
{
  return setCharProperty(m_state.chr.*kCharFlags[flag], on(hasParam, p));
}

bool Reader::charFlagOff(int flag, bool, int)
{
  return setCharProperty(m_state.chr.*kCharFlags[flag], false);
}

bool Reader::charColor(int, bool, int p)
{
  return setCharProperty(m_state.chr.color, p);
}

bool Reader::charBackground(int, bool, int p)
{
  return setCharProperty(m_state.chr.back, p);
}

// percent comes from the keyword table: \super 50, \sub -50, \nosupersub 0.
bool Reader::charVerticalShift(int percent, bool, int)
{
  return setCharProperty(m_state.chr.vShift, percent);
}

bool Reader::charRaise(int direction, bool hasParam, int p)
{
  return setCharProperty(m_state.chr.upHalfPoints,
                     direction * (hasParam ? qBound(-3276, p, 3276) : 6));
}

bool Reader::charScale(int, bool hasParam, int p)
{
  return setCharProperty(m_state.chr.scale, hasParam ? qBound(1, p, 600) : 100);
}

bool Reader::charSpacing(int twipsPerUnit, bool, int p)
{
  // The value is clamped before scaling, so the product fits an int: \expnd2 with 5 twips per unit
  // gives 10, and at most 31680 × 5.
  return setCharProperty(m_state.chr.spacingTwips, qBound(-31680, p, 31680) * twipsPerUnit);
}

bool Reader::charRtl(int rtl, bool, int)
{
  return setCharProperty(m_state.chr.rtl, rtl != 0);
}

// m_borderKind, set by the last side word, picks the border set that following style, width and
// color words change: 1 the paragraph, 2 the pending cell of the row definition, 3 the row; 0
// gives null.
BorderDef* Reader::borderTarget()
{
  const int side = qBound(0, m_borderSide, 3);
  switch (m_borderKind) {
  case 1: return &m_state.para.borders[side];
  case 2: return &rowDefForWord().pending.borders[side];
  case 3: return &rowDefForWord().borders[side];
  default: return nullptr;
  }
}

bool Reader::paraDefaults(int, bool, int)
{
  // \pard also clears the border kind, so border words after it have no target until a new side
  // word or \box.
  m_state.para = ParaProps();
  m_state.pn = PnDef();
  m_borderKind = 0;
  return true;
}

bool Reader::paraAlign(int align, bool, int)
{
  m_state.para.align = align;
  return true;
}

bool Reader::paraMeasure(int measure, bool, int p)
{
  // Held to ±126720 twips.
  m_state.para.*kParaMeasures[measure] = qBound(-31680 * 4, p, 31680 * 4);
  return true;
}

bool Reader::paraLineMultiple(int, bool hasParam, int p)
{
  m_state.para.slMult = on(hasParam, p);
  return true;
}

bool Reader::paraFlag(int flag, bool hasParam, int p)
{
  m_state.para.*kParaFlags[flag] = on(hasParam, p);
  return true;
}

bool Reader::paraFlagOff(int flag, bool, int)
{
  m_state.para.*kParaFlags[flag] = false;
  return true;
}

bool Reader::paraNesting(int, bool, int p)
{
  ParaProps& para = m_state.para;
  // A positive nesting level also sets inTable; \itap0 leaves inTable as it was.
  para.itap = qBound(0, p, kMaxTableLevel);
  if (p > kMaxTableLevel)
    warn(QStringLiteral("tables nested deeper than %1 levels were flattened").arg(kMaxTableLevel));
  if (para.itap > 0)
    para.inTable = true;
  return true;
}

bool Reader::paraShading(int, bool, int p)
{
  m_state.para.shading = p;
  return true;
}

bool Reader::paraList(int, bool, int p)
{
  // Negative list numbers become 0, which listInstanceFor treats as no list.
  m_state.para.ls = qMax(0, p);
  return true;
}

bool Reader::paraListLevel(int, bool, int p)
{
  m_state.para.ilvl = qBound(0, p, 8);
  return true;
}

bool Reader::paraBox(int, bool, int)
{
  // \box switches all four sides on and then selects the paragraph's left side, so later style,
  // width or color words change only that side.
  for (BorderDef& b : m_state.para.borders)
    b.present = true, b.style = 1;
  m_borderKind = 1;
  m_borderSide = 0;
  return true;
}

// kindAndSide: kind × 4 + side, kind 1 paragraph, 2 cell, 3 row; sides left, right, top, bottom.
bool Reader::borderSide(int kindAndSide, bool, int)
{
  // The table argument decodes as kind × 4 + side: \brdrb's 7 gives kind 1, side 3 (paragraph
  // bottom); \clbrdrl's 8 gives kind 2, side 0.
  m_borderKind = kindAndSide / 4;
  m_borderSide = kindAndSide % 4;
  // Every table argument for this handler lies in 4..15, so the kind is 1 to 3 and the target is
  // never null here.
  BorderDef* b = borderTarget();
  b->present = true;
  b->style = 1;
  return true;
}

bool Reader::borderStyle(int style, bool, int)
{
  BorderDef* b = borderTarget();
  // With no side selected the word has no target and the handler returns false.
  if (!b)
    return false;
  b->style = style;
  return true;
}

bool Reader::borderNone(int, bool, int)
{
  BorderDef* b = borderTarget();
  if (!b)
    return false;
  b->present = false;
  return true;
}

bool Reader::borderWidth(int, bool, int p)
{
  BorderDef* b = borderTarget();
  if (!b)
    return false;
  b->widthTwips = qBound(0, p, 1000);
  return true;
}

bool Reader::borderColor(int, bool, int p)
{
  BorderDef* b = borderTarget();
  if (!b)
    return false;
  b->color = p;
  return true;
}

bool Reader::tabStop(int, bool, int p)
{
  ParaProps& para = m_state.para;
  // At most 64 stops are kept, but the pending alignment and leader are cleared either way so they
  // never carry over to the next stop.
  if (para.tabs.size() < 64)
    para.tabs.append({qBound(0, p, 31680), para.pendingTabAlign, para.pendingLeader});
  para.pendingTabAlign = 0;
  para.pendingLeader.clear();
  return true;
}

bool Reader::tabAlign(int align, bool, int)
{
  m_state.para.pendingTabAlign = align;
  return true;
}

bool Reader::tabLeader(int leader, bool, int)
{
  // The leader argument is the character itself, taken from the keyword table (\tldot gives '.').
  m_state.para.pendingLeader = QString(QLatin1Char(char(leader)));
  return true;
}

} // namespace qv::doc::rtf
