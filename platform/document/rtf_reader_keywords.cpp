// RTF reader: the control words each kind of destination understands, as sorted tables of keyword, handler and
// argument, looked up by binary search. A word missing from its table is ignored, as RTF asks. QtCore only.
#include "platform/document/rtf_reader_p.h"

#include <algorithm>

namespace qv::doc::rtf {

// Each entry holds a control word, the Reader handler for it and an int argument that reaches the
// handler as its first parameter (a flag, measure, kind or code point); the parameter flag and
// number from the file follow it. Keeping every table a constexpr member of one struct lets the
// static_assert below check each one at compile time.
struct Keywords {
  static constexpr Keyword kAnyDestination[] = {
    {"aftnsep", &Reader::enterDestination, int(Dest::Skip)},
    {"aftnsepc", &Reader::enterDestination, int(Dest::Skip)},
    {"annotation", &Reader::enterDestination, int(Dest::Skip)},
    {"atnauthor", &Reader::enterDestination, int(Dest::Skip)},
    {"atndate", &Reader::enterDestination, int(Dest::Skip)},
    {"atnid", &Reader::enterDestination, int(Dest::Skip)},
    {"bkmkend", &Reader::enterDestination, int(Dest::Skip)},
    {"bkmkstart", &Reader::enterDestination, int(Dest::Skip)},
    {"colorschememapping", &Reader::enterDestination, int(Dest::Skip)},
    {"colortbl", &Reader::enterColorTable, 0},
    {"datastore", &Reader::enterDestination, int(Dest::Skip)},
    {"field", &Reader::enterField, 0},
    {"filetbl", &Reader::enterDestination, int(Dest::Skip)},
    {"fldinst", &Reader::enterDestination, int(Dest::FieldInst)},
    {"fldpriv", &Reader::enterDestination, int(Dest::Skip)},
    {"fldrslt", &Reader::enterFieldResult, 0},
    {"fonttbl", &Reader::enterDestination, int(Dest::FontTable)},
    {"footer", &Reader::enterDestination, int(Dest::Skip)},
    {"footerf", &Reader::enterDestination, int(Dest::Skip)},
    {"footerl", &Reader::enterDestination, int(Dest::Skip)},
    {"footerr", &Reader::enterDestination, int(Dest::Skip)},
    {"footnote", &Reader::enterDestination, int(Dest::Skip)},
    {"ftnsep", &Reader::enterDestination, int(Dest::Skip)},
    {"ftnsepc", &Reader::enterDestination, int(Dest::Skip)},
    {"generator", &Reader::enterDestination, int(Dest::Skip)},
    {"header", &Reader::enterDestination, int(Dest::Skip)},
    {"headerf", &Reader::enterDestination, int(Dest::Skip)},
    {"headerl", &Reader::enterDestination, int(Dest::Skip)},
    {"headerr", &Reader::enterDestination, int(Dest::Skip)},
    {"info", &Reader::enterDestination, int(Dest::Skip)},
    {"latentstyles", &Reader::enterDestination, int(Dest::Skip)},
    {"levelnumbers", &Reader::enterLevelPart, int(Dest::LevelNumbers)},
    {"leveltext", &Reader::enterLevelPart, int(Dest::LevelText)},
    {"lfolevel", &Reader::enterOverrideLevel, 0},
    {"list", &Reader::enterList, 0},
    {"listlevel", &Reader::enterListLevel, 0},
    {"listoverride", &Reader::enterListOverride, 0},
    {"listoverridetable", &Reader::enterDestination, int(Dest::ListOverrideTable)},
    {"listtable", &Reader::enterDestination, int(Dest::ListTable)},
    {"listtext", &Reader::enterDestination, int(Dest::Skip)},
    {"mmathPr", &Reader::enterDestination, int(Dest::Skip)},
    {"nesttableprops", &Reader::enterNestedTableProps, 0},
    {"nonesttables", &Reader::enterDestination, int(Dest::Skip)},
    {"nonshppict", &Reader::enterDestination, int(Dest::Skip)},
    {"objdata", &Reader::enterDestination, int(Dest::Skip)},
    {"object", &Reader::enterDestination, int(Dest::Skip)},
    {"pgdsctbl", &Reader::enterDestination, int(Dest::Skip)},
    {"pict", &Reader::enterPicture, 0},
    {"pn", &Reader::enterPn, 0},
    {"pntext", &Reader::enterDestination, int(Dest::Skip)},
    {"pntxta", &Reader::enterPnText, int(Dest::PnTextAfter)},
    {"pntxtb", &Reader::enterPnText, int(Dest::PnTextBefore)},
    {"revtbl", &Reader::enterDestination, int(Dest::Skip)},
    {"rsidtbl", &Reader::enterDestination, int(Dest::Skip)},
    {"rxe", &Reader::enterDestination, int(Dest::Skip)},
    {"shpinst", &Reader::enterDestination, int(Dest::Skip)},
    {"shppict", &Reader::ignoreWord, 0},
    {"stylesheet", &Reader::enterDestination, int(Dest::StyleSheet)},
    {"tc", &Reader::enterDestination, int(Dest::Skip)},
    {"template", &Reader::enterDestination, int(Dest::Skip)},
    {"themedata", &Reader::enterDestination, int(Dest::Skip)},
    {"txe", &Reader::enterDestination, int(Dest::Skip)},
    {"u", &Reader::unicodeChar, 0},
    {"uc", &Reader::unicodeSkipCount, 0},
    {"userprops", &Reader::enterDestination, int(Dest::Skip)},
    {"xe", &Reader::enterDestination, int(Dest::Skip)},
    {"xmlnstbl", &Reader::enterDestination, int(Dest::Skip)},
  };
  // \s passes 0 so styleNumber keeps the entry under its number; \cs, \ds and \ts pass 1, which
  // makes styleNumber record -1 so the entry is not stored.
  static constexpr Keyword kStyleSheet[] = {
    {"cs", &Reader::styleNumber, 1},
    {"ds", &Reader::styleNumber, 1},
    {"outlinelevel", &Reader::styleOutline, 0},
    {"s", &Reader::styleNumber, 0},
    {"ts", &Reader::styleNumber, 1},
  };
  // Words inside the font table: font number, character set and code page.
  static constexpr Keyword kFontTable[] = {
    {"cpg", &Reader::fontCodePage, 0},
    {"f", &Reader::fontEntry, 0},
    {"fcharset", &Reader::fontCharset, 0},
  };
  // The argument is the component index colorComponent receives: 0 red, 1 green, 2 blue.
  static constexpr Keyword kColorTable[] = {
    {"blue", &Reader::colorComponent, 2},
    {"green", &Reader::colorComponent, 1},
    {"red", &Reader::colorComponent, 0},
  };
  // pictureSize takes 0 for \picw, 1 for \pich, 2 for \picwgoal and 3 for \pichgoal; pictureScale
  // takes 0 for x and 1 for y. \macpict, \pmmetafile and \wbitmap share the argument 6, so
  // pictureKind cannot tell them apart.
  static constexpr Keyword kPicture[] = {
    {"dibitmap", &Reader::pictureKind, 5},
    {"emfblip", &Reader::pictureKind, 4},
    {"jpegblip", &Reader::pictureKind, 2},
    {"macpict", &Reader::pictureKind, 6},
    {"pich", &Reader::pictureSize, 1},
    {"pichgoal", &Reader::pictureSize, 3},
    {"picscalex", &Reader::pictureScale, 0},
    {"picscaley", &Reader::pictureScale, 1},
    {"picw", &Reader::pictureSize, 0},
    {"picwgoal", &Reader::pictureSize, 2},
    {"pmmetafile", &Reader::pictureKind, 6},
    {"pngblip", &Reader::pictureKind, 1},
    {"wbitmap", &Reader::pictureKind, 6},
    {"wmetafile", &Reader::pictureKind, 3},
  };
  // One table serves all eight list destinations. The handlers check m_state.dest themselves, so
  // \li in a list override or \levelstartat outside a level does nothing. Inside lists, \ls goes
  // to overrideListNumber rather than paraList, and \fi passes 1 while \li and \lin pass 0 to
  // levelIndent.
  static constexpr Keyword kList[] = {
    {"f", &Reader::levelFont, 0},
    {"fi", &Reader::levelIndent, 1},
    {"levelnfc", &Reader::levelFormat, 0},
    {"levelnfcn", &Reader::levelFormat, 0},
    {"levelstartat", &Reader::levelStart, 0},
    {"li", &Reader::levelIndent, 0},
    {"lin", &Reader::levelIndent, 0},
    {"listid", &Reader::listId, 0},
    {"listoverridestartat", &Reader::overrideStartAt, 0},
    {"ls", &Reader::overrideListNumber, 0},
  };
  // Old-style numbering words: \pncard, \pndec and \pnord all give decimal numbers, and \pnlvlblt
  // passes 1 to mark a bulleted level where \pnlvlbody passes 0.
  static constexpr Keyword kPn[] = {
    {"pncard", &Reader::pnType, int(ListType::Decimal)},
    {"pndec", &Reader::pnType, int(ListType::Decimal)},
    {"pnf", &Reader::pnFont, 0},
    {"pnindent", &Reader::pnIndent, 0},
    {"pnlcltr", &Reader::pnType, int(ListType::LowerAlpha)},
    {"pnlcrm", &Reader::pnType, int(ListType::LowerRoman)},
    {"pnlvl", &Reader::pnLevel, 0},
    {"pnlvlblt", &Reader::pnLevelKind, 1},
    {"pnlvlbody", &Reader::pnLevelKind, 0},
    {"pnord", &Reader::pnType, int(ListType::Decimal)},
    {"pnstart", &Reader::pnStart, 0},
    {"pnucltr", &Reader::pnType, int(ListType::UpperAlpha)},
    {"pnucrm", &Reader::pnType, int(ListType::UpperRoman)},
  };
  static constexpr Keyword kText[] = {
    {"ansicpg", &Reader::ansiCodePage, 0},
    {"b", &Reader::charFlag, int(CharFlag::Bold)},
    {"box", &Reader::paraBox, 0},
    {"brdrb", &Reader::borderSide, 7},
    {"brdrcf", &Reader::borderColor, 0},
    {"brdrdash", &Reader::borderStyle, 1},
    {"brdrdb", &Reader::borderStyle, 2},
    {"brdrdot", &Reader::borderStyle, 1},
    {"brdrhair", &Reader::borderStyle, 1},
    {"brdrl", &Reader::borderSide, 4},
    {"brdrnil", &Reader::borderNone, 0},
    {"brdrnone", &Reader::borderNone, 0},
    {"brdrr", &Reader::borderSide, 5},
    {"brdrs", &Reader::borderStyle, 1},
    {"brdrsh", &Reader::borderStyle, 1},
    {"brdrt", &Reader::borderSide, 6},
    {"brdrth", &Reader::borderStyle, 4},
    {"brdrtriple", &Reader::borderStyle, 3},
    {"brdrw", &Reader::borderWidth, 0},
    {"bullet", &Reader::specialCharacter, 0x2022},
    {"caps", &Reader::charFlag, int(CharFlag::Caps)},
    {"cb", &Reader::charBackground, 0},
    {"cbpat", &Reader::paraShading, 0},
    {"cell", &Reader::cellEnd, 1},
    {"cellx", &Reader::cellRightEdge, 0},
    {"cf", &Reader::charColor, 0},
    {"charscalex", &Reader::charScale, 0},
    {"chcbpat", &Reader::charBackground, 0},
    {"clbrdrb", &Reader::borderSide, 11},
    {"clbrdrl", &Reader::borderSide, 8},
    {"clbrdrr", &Reader::borderSide, 9},
    {"clbrdrt", &Reader::borderSide, 10},
    {"clcbpat", &Reader::cellShading, 0},
    {"clmgf", &Reader::cellMerge, 0},
    {"clmrg", &Reader::cellMerge, 1},
    {"clvertalb", &Reader::cellVerticalAlign, 2},
    {"clvertalc", &Reader::cellVerticalAlign, 1},
    {"clvertalt", &Reader::cellVerticalAlign, 0},
    {"clvmgf", &Reader::cellMerge, 2},
    {"clvmrg", &Reader::cellMerge, 3},
    {"deff", &Reader::defaultFont, 0},
    {"dn", &Reader::charRaise, -1},
    {"emdash", &Reader::specialCharacter, 0x2014},
    {"emspace", &Reader::specialCharacter, 0x2003},
    {"endash", &Reader::specialCharacter, 0x2013},
    {"enspace", &Reader::specialCharacter, 0x2002},
    {"expnd", &Reader::charSpacing, 5},
    {"expndtw", &Reader::charSpacing, 1},
    {"f", &Reader::charFont, 0},
    {"fi", &Reader::paraMeasure, int(ParaMeasure::FirstIndent)},
    {"fs", &Reader::charSize, 0},
    {"highlight", &Reader::charBackground, 0},
    {"i", &Reader::charFlag, int(CharFlag::Italic)},
    {"ilvl", &Reader::paraListLevel, 0},
    {"intbl", &Reader::paraFlag, int(ParaFlag::InTable)},
    {"itap", &Reader::paraNesting, 0},
    {"keep", &Reader::paraFlag, int(ParaFlag::Keep)},
    {"keepn", &Reader::paraFlag, int(ParaFlag::KeepNext)},
    {"ldblquote", &Reader::specialCharacter, 0x201C},
    {"li", &Reader::paraMeasure, int(ParaMeasure::LeftIndent)},
    {"lin", &Reader::paraMeasure, int(ParaMeasure::LeftIndent)},
    {"line", &Reader::lineBreak, 0},
    {"lquote", &Reader::specialCharacter, 0x2018},
    {"ls", &Reader::paraList, 0},
    {"ltrch", &Reader::charRtl, 0},
    {"ltrmark", &Reader::specialCharacter, 0x200E},
    {"ltrpar", &Reader::paraFlagOff, int(ParaFlag::Rtl)},
    {"margb", &Reader::pageMeasure, 5},
    {"margbsxn", &Reader::pageMeasure, 11},
    {"margl", &Reader::pageMeasure, 2},
    {"marglsxn", &Reader::pageMeasure, 8},
    {"margr", &Reader::pageMeasure, 3},
    {"margrsxn", &Reader::pageMeasure, 9},
    {"margt", &Reader::pageMeasure, 4},
    {"margtsxn", &Reader::pageMeasure, 10},
    {"nestcell", &Reader::cellEnd, 0},
    {"nestrow", &Reader::rowEnd, 0},
    {"nosupersub", &Reader::charVerticalShift, 0},
    {"outlinelevel", &Reader::paraOutline, 0},
    {"page", &Reader::pageBreak, 0},
    {"pagebb", &Reader::paraFlag, int(ParaFlag::PageBreakBefore)},
    {"paperh", &Reader::pageMeasure, 1},
    {"paperw", &Reader::pageMeasure, 0},
    {"par", &Reader::paragraphMark, 0},
    {"pard", &Reader::paraDefaults, 0},
    {"pghsxn", &Reader::pageMeasure, 7},
    {"pgwsxn", &Reader::pageMeasure, 6},
    {"plain", &Reader::charPlain, 0},
    {"qc", &Reader::paraAlign, 2},
    {"qd", &Reader::paraAlign, 3},
    {"qj", &Reader::paraAlign, 3},
    {"ql", &Reader::paraAlign, 0},
    {"qmspace", &Reader::specialCharacter, 0x2005},
    {"qr", &Reader::paraAlign, 1},
    {"rdblquote", &Reader::specialCharacter, 0x201D},
    {"ri", &Reader::paraMeasure, int(ParaMeasure::RightIndent)},
    {"rin", &Reader::paraMeasure, int(ParaMeasure::RightIndent)},
    {"row", &Reader::rowEnd, 1},
    {"rquote", &Reader::specialCharacter, 0x2019},
    {"rtlch", &Reader::charRtl, 1},
    {"rtlmark", &Reader::specialCharacter, 0x200F},
    {"rtlpar", &Reader::paraFlag, int(ParaFlag::Rtl)},
    {"s", &Reader::paraStyleRef, 0},
    {"sa", &Reader::paraMeasure, int(ParaMeasure::SpaceAfter)},
    {"sb", &Reader::paraMeasure, int(ParaMeasure::SpaceBefore)},
    {"sbkcol", &Reader::sectionBreak, 0},
    {"sbkeven", &Reader::sectionBreak, 1},
    {"sbknone", &Reader::sectionBreak, 0},
    {"sbkodd", &Reader::sectionBreak, 1},
    {"sbkpage", &Reader::sectionBreak, 1},
    {"sect", &Reader::sectionEnd, 0},
    {"sectd", &Reader::sectionDefaults, 0},
    {"sl", &Reader::paraMeasure, int(ParaMeasure::LineSpacing)},
    {"slmult", &Reader::paraLineMultiple, 0},
    {"strike", &Reader::charFlag, int(CharFlag::Strike)},
    {"striked", &Reader::charFlag, int(CharFlag::Strike)},
    {"sub", &Reader::charVerticalShift, -50},
    {"super", &Reader::charVerticalShift, 50},
    {"tab", &Reader::tabCharacter, 0},
    {"tb", &Reader::tabStop, 0},
    {"tldot", &Reader::tabLeader, '.'},
    {"tleq", &Reader::tabLeader, '='},
    {"tlhyph", &Reader::tabLeader, '-'},
    {"tlmdot", &Reader::tabLeader, '.'},
    {"tlth", &Reader::tabLeader, '_'},
    {"tlul", &Reader::tabLeader, '_'},
    {"tqc", &Reader::tabAlign, 2},
    {"tqdec", &Reader::tabAlign, 1},
    {"tqr", &Reader::tabAlign, 1},
    {"trbrdrb", &Reader::borderSide, 15},
    {"trbrdrl", &Reader::borderSide, 12},
    {"trbrdrr", &Reader::borderSide, 13},
    {"trbrdrt", &Reader::borderSide, 14},
    {"trleft", &Reader::rowLeftEdge, 0},
    {"trowd", &Reader::rowDefaults, 0},
    {"trpaddl", &Reader::rowPadding, 0},
    {"tx", &Reader::tabStop, 0},
    {"ul", &Reader::charFlag, int(CharFlag::Underline)},
    {"uld", &Reader::charFlag, int(CharFlag::Underline)},
    {"uldash", &Reader::charFlag, int(CharFlag::Underline)},
    {"uldashd", &Reader::charFlag, int(CharFlag::Underline)},
    {"uldashdd", &Reader::charFlag, int(CharFlag::Underline)},
    {"uldb", &Reader::charFlag, int(CharFlag::Underline)},
    {"ulhwave", &Reader::charFlag, int(CharFlag::Underline)},
    {"ulldash", &Reader::charFlag, int(CharFlag::Underline)},
    {"ulnone", &Reader::charFlagOff, int(CharFlag::Underline)},
    {"ulth", &Reader::charFlag, int(CharFlag::Underline)},
    {"ulthd", &Reader::charFlag, int(CharFlag::Underline)},
    {"ulw", &Reader::charFlag, int(CharFlag::Underline)},
    {"ulwave", &Reader::charFlag, int(CharFlag::Underline)},
    {"up", &Reader::charRaise, 1},
    {"v", &Reader::charFlag, int(CharFlag::Hidden)},
    {"zwj", &Reader::specialCharacter, 0x200D},
    {"zwnj", &Reader::specialCharacter, 0x200C},
  };
};

namespace {

// Usable in a static_assert; ascending order plus no equal neighbours means strictly increasing
// words, which the binary search in KeywordTable::find needs to return the one entry for a word.
template <size_t N>
constexpr bool isSorted(const Keyword (&table)[N])
{
  // Comparison is byte-wise, so upper-case letters sort before lower-case ones, which decides
  // where a word like "mmathPr" may stand.
  return std::is_sorted(std::begin(table), std::end(table),
                        [](const Keyword& a, const Keyword& b) { return a.word < b.word; })
         && std::adjacent_find(std::begin(table), std::end(table), [](const Keyword& a, const Keyword& b) {
              return a.word == b.word;
            }) == std::end(table);
}

// An entry added out of order, or twice, fails the build instead of making lookups silently miss.
static_assert(isSorted(Keywords::kAnyDestination) && isSorted(Keywords::kStyleSheet) && isSorted(Keywords::kFontTable)
                  && isSorted(Keywords::kColorTable) && isSorted(Keywords::kPicture) && isSorted(Keywords::kList)
                  && isSorted(Keywords::kPn) && isSorted(Keywords::kText),
              "keyword tables must be sorted by word, each word once");

// Wraps a static array as a [first, last) pointer pair; the arrays have static storage, so the
// pointers stay valid for the whole program.
template <size_t N>
constexpr KeywordTable tableOf(const Keyword (&table)[N])
{
  return {std::begin(table), std::end(table)};
}

} // namespace

const Keyword* KeywordTable::find(QByteArrayView word) const
{
  // A view over the word's bytes with an explicit length, so no terminating zero is needed.
  const std::string_view w(word.data(), size_t(word.size()));
  // lower_bound finds the first entry not less than the word in about log2(size) comparisons,
  // about eight for a table of 200 entries.
  const Keyword* k =
      std::lower_bound(first, last, w, [](const Keyword& e, std::string_view v) { return e.word < v; });
  // Only an exact match counts: looking up "ulx" lands on a neighbouring entry such as "ulw" or
  // "ulwave", which fails the equality test and yields null, and the word is then ignored.
  return k != last && k->word == w ? k : nullptr;
}

KeywordTable anyDestinationKeywords()
{
  // Returned as a range over the static array; no copy of the entries is made.
  return tableOf(Keywords::kAnyDestination);
}

KeywordTable destinationKeywords(Dest dest)
{
  switch (dest) {
  // A skipped group gets an empty table, so no destination-specific word takes effect inside it.
  case Dest::Skip: return {};
  case Dest::StyleSheet: return tableOf(Keywords::kStyleSheet);
  case Dest::FontTable: return tableOf(Keywords::kFontTable);
  case Dest::ColorTable: return tableOf(Keywords::kColorTable);
  case Dest::Picture: return tableOf(Keywords::kPicture);
  // All list destinations share kList; handlers such as listId and levelStart tell them apart by
  // m_state.dest.
  case Dest::ListTable:
  case Dest::List:
  case Dest::ListLevel:
  case Dest::LevelText:
  case Dest::LevelNumbers:
  case Dest::ListOverrideTable:
  case Dest::ListOverride:
  case Dest::OverrideLevel: return tableOf(Keywords::kList);
  // The before and after text of old-style numbering uses the same words as its \pn group.
  case Dest::Pn:
  case Dest::PnTextBefore:
  case Dest::PnTextAfter: return tableOf(Keywords::kPn);
  // Fields, field instructions and results and nested table properties read formatting as body
  // text does.
  case Dest::Text:
  case Dest::Field:
  case Dest::FieldInst:
  case Dest::FieldResult:
  case Dest::NestTableProps: return tableOf(Keywords::kText);
  }
  // Reached only for a Dest value the switch does not list; an empty table makes every word there
  // ignored.
  return {};
}

} // namespace qv::doc::rtf
