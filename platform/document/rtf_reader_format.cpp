// RTF reader: character and paragraph formatting control words, borders. QtCore only.
#include "platform/document/rtf_reader_p.h"

namespace qv::doc::rtf {

namespace {
bool on(bool hasParam, int p)
{
  return !hasParam || p != 0;
}
} // namespace

bool Reader::charWord(QByteArrayView w, bool hasParam, int p)
{
  auto set = [this](auto& field, auto value) {
    if (field == value)
      return true;
    flushRun();
    field = value;
    return true;
  };
  CharProps& c = m_state.chr;
  if (w == "plain") {
    CharProps fresh;
    fresh.font = m_defaultFont;
    if (c == fresh)
      return true;
    flushRun();
    c = fresh;
    return true;
  }
  if (w == "f") {
    flushBytes();
    return set(c.font, p);
  }
  if (w == "fs")
    return set(c.halfPoints, hasParam ? qBound(2, p, 3276) : 24);
  if (w == "b")
    return set(c.bold, on(hasParam, p));
  if (w == "i")
    return set(c.italic, on(hasParam, p));
  if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "ulth" || w == "uldash" || w == "ulwave"
      || w == "uldashd" || w == "uldashdd" || w == "ulthd" || w == "ulhwave" || w == "ulldash")
    return set(c.underline, on(hasParam, p));
  if (w == "ulnone")
    return set(c.underline, false);
  if (w == "strike" || w == "striked")
    return set(c.strike, on(hasParam, p));
  if (w == "caps")
    return set(c.caps, on(hasParam, p));
  if (w == "v")
    return set(c.hidden, on(hasParam, p));
  if (w == "cf")
    return set(c.color, p);
  if (w == "highlight" || w == "cb" || w == "chcbpat")
    return set(c.back, p);
  if (w == "super")
    return set(c.vShift, 50);
  if (w == "sub")
    return set(c.vShift, -50);
  if (w == "nosupersub")
    return set(c.vShift, 0);
  if (w == "up")
    return set(c.upHalfPoints, hasParam ? qBound(-3276, p, 3276) : 6);
  if (w == "dn")
    return set(c.upHalfPoints, hasParam ? -qBound(-3276, p, 3276) : -6);
  if (w == "charscalex")
    return set(c.scale, hasParam ? qBound(1, p, 600) : 100);
  if (w == "expndtw")
    return set(c.spacingTwips, qBound(-31680, p, 31680));
  if (w == "expnd")
    return set(c.spacingTwips, qBound(-31680, p, 31680) * 5);
  if (w == "rtlch")
    return set(c.rtl, true);
  if (w == "ltrch")
    return set(c.rtl, false);
  return false;
}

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

bool Reader::paraWord(QByteArrayView w, bool hasParam, int p)
{
  ParaProps& para = m_state.para;
  if (w == "pard") {
    const int pnList = -1;
    para = ParaProps();
    para.pnList = pnList;
    m_state.pn = PnDef();
    m_borderKind = 0;
    return true;
  }
  if (w == "ql" || w == "qr" || w == "qc" || w == "qj" || w == "qd") {
    para.align = w == "ql" ? 0 : w == "qr" ? 1 : w == "qc" ? 2 : 3;
    return true;
  }
  const int v = qBound(-31680 * 4, p, 31680 * 4);
  if (w == "li" || w == "lin") {
    para.li = v;
    return true;
  }
  if (w == "ri" || w == "rin") {
    para.ri = v;
    return true;
  }
  if (w == "fi") {
    para.fi = v;
    return true;
  }
  if (w == "sb") {
    para.sb = v;
    return true;
  }
  if (w == "sa") {
    para.sa = v;
    return true;
  }
  if (w == "sl") {
    para.sl = v;
    return true;
  }
  if (w == "slmult") {
    para.slMult = on(hasParam, p);
    return true;
  }
  if (w == "keep" || w == "keepn" || w == "pagebb" || w == "rtlpar" || w == "ltrpar" || w == "intbl") {
    (w == "keep" ? para.keep : w == "keepn" ? para.keepNext : w == "pagebb" ? para.pageBreakBefore
     : w == "intbl"                          ? para.inTable
                                             : para.rtl) = w == "ltrpar" ? false : on(hasParam, p);
    return true;
  }
  if (w == "itap") {
    para.itap = qBound(0, p, kMaxTableLevel);
    if (p > kMaxTableLevel)
      warn(QStringLiteral("tables nested deeper than %1 levels were flattened").arg(kMaxTableLevel));
    if (para.itap > 0)
      para.inTable = true;
    return true;
  }
  if (w == "cbpat") {
    para.shading = p;
    return true;
  }
  if (w == "ls") {
    para.ls = qMax(0, p);
    return true;
  }
  if (w == "ilvl") {
    para.ilvl = qBound(0, p, 8);
    return true;
  }
  static const char* const sides[] = {"brdrl", "brdrr", "brdrt", "brdrb"};
  for (int s = 0; s < 4; ++s) {
    if (w == sides[s]) {
      m_borderKind = 1;
      m_borderSide = s;
      para.borders[s].present = true;
      para.borders[s].style = 1;
      return true;
    }
  }
  if (w == "box") {
    for (BorderDef& b : para.borders)
      b.present = true, b.style = 1;
    m_borderKind = 1;
    m_borderSide = 0;
    return true;
  }
  if (BorderDef* b = borderTarget()) {
    if (w == "brdrs" || w == "brdrsh" || w == "brdrdot" || w == "brdrdash" || w == "brdrhair") {
      b->style = 1;
      return true;
    }
    if (w == "brdrdb") {
      b->style = 2;
      return true;
    }
    if (w == "brdrtriple") {
      b->style = 3;
      return true;
    }
    if (w == "brdrth") {
      b->style = 4;
      return true;
    }
    if (w == "brdrnone" || w == "brdrnil") {
      b->present = false;
      return true;
    }
    if (w == "brdrw") {
      b->widthTwips = qBound(0, p, 1000);
      return true;
    }
    if (w == "brdrcf") {
      b->color = p;
      return true;
    }
  }
  if (w == "tx" || w == "tb") {
    if (para.tabs.size() < 64)
      para.tabs.append({qBound(0, p, 31680), para.pendingTabAlign, para.pendingLeader});
    para.pendingTabAlign = 0;
    para.pendingLeader.clear();
    return true;
  }
  if (w == "tqr" || w == "tqc" || w == "tqdec") {
    para.pendingTabAlign = w == "tqc" ? 2 : 1;
    return true;
  }
  static const struct { const char* word; char leader; } leaders[] = {
    {"tldot", '.'}, {"tlmdot", '.'}, {"tlhyph", '-'}, {"tlul", '_'}, {"tlth", '_'}, {"tleq", '='}};
  for (const auto& l : leaders) {
    if (w == l.word) {
      para.pendingLeader = QString(QLatin1Char(l.leader));
      return true;
    }
  }
  return false;
}

} // namespace qv::doc::rtf
