// Internal state of the RTF reader, shared by its source files (core, objects, tables). Not a public API.
// QtCore only.
#pragma once

#include "platform/document/rtf_reader.h"

#include <QHash>
#include <QPair>
#include <QList>
#include <QSet>

#include <string_view>
#include <vector>

namespace qv::doc::rtf {

enum class Dest { Text, Skip, FontTable, ColorTable, Field, FieldInst, FieldResult, Picture, ListTable, List,
                  ListLevel, LevelText, LevelNumbers, ListOverrideTable, ListOverride, OverrideLevel, NestTableProps, Pn,
                  PnTextBefore, PnTextAfter, StyleSheet };

struct CharProps {
  int font = -1;
  int halfPoints = 24;
  bool bold = false, italic = false, underline = false, strike = false, caps = false;
  int color = 0;      // colour table index; 0 automatic
  int back = 0;       // highlight / character shading
  int vShift = 0;     // percent: superscript positive
  int upHalfPoints = 0; // \up / \dn raise in half points
  int scale = 100;
  int spacingTwips = 0;
  bool rtl = false;
  bool hidden = false;
  bool operator==(const CharProps&) const = default;
};

struct TabDef {
  int twips = 0;
  int align = 0; // 0 left, 1 right, 2 centre
  QString leader;
};

struct BorderDef {
  bool present = false;
  int style = 0; // BorderStyle
  int widthTwips = 0;
  int color = 0;
};

struct ParaProps {
  int align = 0; // Alignment
  int li = 0, ri = 0, fi = 0, sb = 0, sa = 0;
  int sl = 0;
  bool slMult = false;
  bool keep = false, keepNext = false, rtl = false, pageBreakBefore = false;
  int shading = 0;
  BorderDef borders[4]; // left, right, top, bottom
  QList<TabDef> tabs;
  int pendingTabAlign = 0;
  QString pendingLeader;
  bool inTable = false;
  int itap = 0;
  int ls = 0, ilvl = 0;
  int pnList = -1; // list style made from \pn, -1 none
  int style = -1;  // \s: the style sheet's paragraph style
  int outline = 0; // \outlinelevel + 1; 0 none
};

// Old-style \pn numbering of one paragraph, collected while its group is read.
struct PnDef {
  bool active = false;
  int level = 0;
  int type = 0; // ListType
  int start = 1;
  QString before, after;
  int indentTwips = 0;
};

struct CellDef {
  int rightTwips = 0;
  bool hMergeFirst = false, hMerged = false, vMergeFirst = false, vMerged = false;
  int color = 0;
  int vAlign = 3;
  BorderDef borders[4];
};

struct RowDef {
  QList<CellDef> cells;
  int leftTwips = 0;
  int paddingTwips = -1;
  BorderDef borders[4];
  CellDef pending;
};

struct CellContent {
  ItemList items;
};

struct PendingRow {
  RowDef def;
  std::vector<CellContent> cells;
};

// One table being built at nesting level `level` (1 = the outermost).
struct TableBuild {
  std::vector<PendingRow> rows;
  std::vector<CellContent> cells; // cells of the row being read
  ItemList current;               // content of the cell being read
  RowDef def;
};

struct ListLevelDef {
  int nfc = 0;
  int start = 1;
  QString text;      // level text, its first character is the length
  QByteArray numbers;
  int li = 0, fi = 0;
  int font = -1;
};

struct ListDef {
  int id = 0;
  QList<ListLevelDef> levels;
};

// A \listoverride: the list it numbers, and the levels whose start it overrides (-1: not overridden).
struct ListOverrideDef {
  int listId = 0;
  QList<int> starts;
};

// Numbering of one list as the file means it: a list definition, or an override that starts it afresh, or the
// old-style numbering of one list style. Numbers of levels not yet started are 0.
struct ListInstance {
  int numbers[9] = {};
};

// A paragraph style of the style sheet, as far as the reader uses it.
struct StyleDef {
  QString name;
  int outline = 0; // \outlinelevel + 1
};

// Page size and margins in twips as the file states them; -1 where it does not.
struct PageDef {
  int width = -1, height = -1;
  int margins[4] = {-1, -1, -1, -1}; // left, right, top, bottom
  bool stated() const;
};

struct GroupState {
  Dest dest = Dest::Text;
  CharProps chr;
  ParaProps para;
  int uc = 1;
  PnDef pn;
  QString link; // target while inside a hyperlink's result
};

struct FontDef {
  QString name;
  int charset = -1;
  int codePage = 0;
};

struct PictureBuild {
  int kind = 0; // 0 none, 1 png, 2 jpeg, 3 wmf, 4 emf, 5 dib, 6 unsupported
  int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
  QByteArray hex;
  QByteArray bin;
};

struct FieldBuild {
  QString inst;
  bool isLink = false;
  QString target;
};

constexpr int kMaxTableLevel = 16;

// RTF measures are twips; the model's are pixels at 96 per inch, rounded half away from zero.
inline int twipsToPixels(int twips)
{
  return int((qint64(twips) * 96 + (twips >= 0 ? 720 : -720)) / 1440);
}

// The target of a HYPERLINK field instruction (\l "anchor" becomes "#anchor"), CR and LF removed.
QString parseHyperlinkTarget(const QString& inst);
constexpr int kMaxCells = 1000;

class Reader;

// What a control word does: the handler of its keyword, called with the keyword's argument, whether the word
// carried a parameter and the parameter. False: the word did not apply where it stood.
using KeywordHandler = bool (Reader::*)(int arg, bool hasParam, int param);

struct Keyword {
  std::string_view word;
  KeywordHandler handler;
  int arg = 0;
};

// The keywords one kind of destination understands, sorted by word for a binary search.
struct KeywordTable {
  const Keyword* first = nullptr;
  const Keyword* last = nullptr;
  const Keyword* find(QByteArrayView word) const;
};

// Keywords understood in every destination but a skipped one (\u, \uc and the words that open destinations),
// and the keywords of the destination the reader is in.
KeywordTable anyDestinationKeywords();
KeywordTable destinationKeywords(Dest dest);

enum class CharFlag { Bold, Italic, Underline, Strike, Caps, Hidden };
enum class ParaFlag { Keep, KeepNext, PageBreakBefore, Rtl, InTable };
enum class ParaMeasure { LeftIndent, RightIndent, FirstIndent, SpaceBefore, SpaceAfter, LineSpacing };

class Reader {
public:
  Reader(QByteArrayView data, Document& doc, const RtfReadOptions& options);
  RtfReadResult run();

private:
  friend struct Keywords;
  // core
  void parse();
  void controlWord(QByteArrayView word, bool hasParam, int param);
  void controlSymbol(char c);
  void text(QByteArrayView bytes);
  void appendChars(const QString& s);
  void flushBytes();
  void flushRun();
  void endParagraph(bool newPageNext = false);
  void pushGroup();
  void popGroup();
  int codePage() const;
  int fontNameCodePage() const;
  void warn(const QString& w);
  void fail(const QString& e);
  int textStyleFor(const CharProps& c, bool jump);
  int paraStyleFor(const ParaProps& p);
  Color colorAt(int index, Color fallback) const;
  ItemList& target();
  void addItem(Item item);
  bool inText() const { return m_state.dest == Dest::Text || m_state.dest == Dest::FieldResult; }

  // Keyword handlers (see KeywordHandler), by topic. Destinations:
  bool ignoreWord(int, bool, int);
  bool enterDestination(int dest, bool, int);
  bool enterColorTable(int, bool, int);
  bool enterPicture(int, bool, int);
  bool enterField(int, bool, int);
  bool enterFieldResult(int, bool, int);
  bool enterList(int, bool, int);
  bool enterListLevel(int, bool, int);
  bool enterLevelPart(int dest, bool, int);
  bool enterListOverride(int, bool, int);
  bool enterNestedTableProps(int, bool, int);
  bool enterPn(int, bool, int);
  bool enterPnText(int dest, bool, int);
  bool enterOverrideLevel(int, bool, int);
  // Unicode characters, document defaults, font and colour tables:
  bool unicodeChar(int, bool, int p);
  bool unicodeSkipCount(int, bool, int p);
  bool ansiCodePage(int, bool, int p);
  bool defaultFont(int, bool, int p);
  bool fontEntry(int, bool, int p);
  bool fontCharset(int, bool, int p);
  bool fontCodePage(int, bool, int p);
  bool colorComponent(int component, bool, int p);
  // Style sheet, sections and the page:
  bool styleNumber(int kind, bool, int p);
  bool styleOutline(int, bool, int p);
  bool paraStyleRef(int, bool, int p);
  bool paraOutline(int, bool, int p);
  bool sectionEnd(int, bool, int);
  bool sectionDefaults(int, bool, int);
  bool sectionBreak(int newPage, bool, int);
  bool pageMeasure(int which, bool, int p);
  // Special characters and breaks (text destinations only):
  bool paragraphMark(int, bool, int);
  bool lineBreak(int, bool, int);
  bool pageBreak(int, bool, int);
  bool tabCharacter(int, bool, int);
  bool specialCharacter(int codePoint, bool, int);
  // Character formatting:
  template <class T>
  bool setCharProperty(T& field, T value);
  bool charPlain(int, bool, int);
  bool charFont(int, bool, int p);
  bool charSize(int, bool hasParam, int p);
  bool charFlag(int flag, bool hasParam, int p);
  bool charFlagOff(int flag, bool, int);
  bool charColor(int, bool, int p);
  bool charBackground(int, bool, int p);
  bool charVerticalShift(int percent, bool, int);
  bool charRaise(int direction, bool hasParam, int p);
  bool charScale(int, bool hasParam, int p);
  bool charSpacing(int twipsPerUnit, bool, int p);
  bool charRtl(int rtl, bool, int);
  // Paragraph formatting, borders and tabs:
  bool paraDefaults(int, bool, int);
  bool paraAlign(int align, bool, int);
  bool paraMeasure(int measure, bool, int p);
  bool paraLineMultiple(int, bool hasParam, int p);
  bool paraFlag(int flag, bool hasParam, int p);
  bool paraFlagOff(int flag, bool, int);
  bool paraNesting(int, bool, int p);
  bool paraShading(int, bool, int p);
  bool paraList(int, bool, int p);
  bool paraListLevel(int, bool, int p);
  bool paraBox(int, bool, int);
  bool borderSide(int kindAndSide, bool, int);
  bool borderStyle(int style, bool, int);
  bool borderNone(int, bool, int);
  bool borderWidth(int, bool, int p);
  bool borderColor(int, bool, int p);
  bool tabStop(int, bool, int p);
  bool tabAlign(int align, bool, int);
  bool tabLeader(int leader, bool, int);
  // Tables:
  bool cellEnd(int outermost, bool, int);
  bool rowEnd(int outermost, bool, int);
  bool rowDefaults(int, bool, int);
  bool cellRightEdge(int, bool, int p);
  bool rowLeftEdge(int, bool, int p);
  bool rowPadding(int, bool, int p);
  bool cellMerge(int kind, bool, int);
  bool cellShading(int, bool, int p);
  bool cellVerticalAlign(int align, bool, int);
  // Pictures, list tables, old-style numbering:
  bool pictureKind(int kind, bool, int);
  bool pictureSize(int which, bool, int p);
  bool pictureScale(int axis, bool, int p);
  bool listId(int, bool, int p);
  bool levelFormat(int, bool, int p);
  bool levelStart(int, bool, int p);
  bool levelIndent(int first, bool, int p);
  bool levelFont(int, bool, int p);
  bool overrideListNumber(int, bool, int p);
  bool overrideStartAt(int, bool, int);
  bool pnLevelKind(int bullet, bool, int);
  bool pnLevel(int, bool, int p);
  bool pnType(int type, bool, int);
  bool pnStart(int, bool, int p);
  bool pnIndent(int, bool, int p);
  bool pnFont(int, bool, int p);

  // objects (pictures, fields, lists)
  void endPicture();
  void fieldEnd();
  int listStyleForLs(int ls);
  int listStyleForPn(const PnDef& pn);
  QPair<int, int> listInstanceFor(int ls, int listNo) const;
  void addMarker(ItemList& items, qsizetype at, int listNo, int level, int paraNo, QPair<int, int> instance);
  // style sheet and page
  void styleEntryEnd();
  int headingLevelOf(const ParaProps& p) const;
  bool sectionStartsPage();
  void applyPageSettings();
  // tables
  void ensureTableLevel(int level);
  void closeTablesAbove(int level);
  void endCell(int level);
  void endRow(int level);
  Item buildTable(TableBuild& build);
  RowDef& rowDefForWord();

  QByteArrayView m_data;
  qsizetype m_pos = 0;
  Document& m_doc;
  RtfReadOptions m_options;
  RtfReadResult m_result;
  QSet<QString> m_warned;
  bool m_failed = false;

  std::vector<GroupState> m_stack;
  GroupState m_state;
  int m_skipCount = 0; // characters to skip after \u
  int m_defaultFont = 0;
  int m_ansiCodePage = 1252;
  QHash<int, FontDef> m_fonts;
  int m_fontNo = -1;
  FontDef m_fontBuild;
  QByteArray m_fontNameBytes; // 8-bit name text of the font entry being read
  QString m_fontName;         // its text before a \u
  QList<Color> m_colors;
  int m_red = 0, m_green = 0, m_blue = 0;
  bool m_colorSet = false;

  QByteArray m_bytes; // 8-bit text waiting for decoding
  QString m_run;      // decoded text of the current run
  CharProps m_runProps;
  bool m_runJump = false;
  QString m_runTag;
  qsizetype m_paraStart = 0; // first item of the current paragraph in target()
  bool m_paraHasContent = false;
  bool m_nextStartsPage = false;
  bool m_nextStartsLine = false;

  QHash<QByteArray, int> m_textStyleCache;
  QHash<QByteArray, int> m_paraStyleCache;

  PictureBuild m_pict;
  std::vector<FieldBuild> m_fields;
  QString m_linkTarget; // non-empty while inside a link's result
  int m_linkDepth = 0;

  QList<ListDef> m_lists;
  QHash<int, ListOverrideDef> m_overrides; // \ls number → its override
  QHash<int, int> m_lsStyles;    // \ls number → list style index
  QHash<QByteArray, int> m_pnStyles;
  ListDef m_listBuild;
  ListLevelDef m_levelBuild;
  int m_overrideLs = 0;
  ListOverrideDef m_overrideBuild;
  bool m_overrideStartAt = false; // \listoverridestartat seen in the \lfolevel being read
  QHash<QPair<int, int>, ListInstance> m_listInstances; // (kind, number) → numbering so far
  QHash<QPair<int, int>, int> m_shownNumbers;           // (list style, level) → the number the model shows last

  QHash<int, StyleDef> m_styles; // style sheet: \s number → style
  int m_styleNo = 0;
  StyleDef m_styleBuild;
  QByteArray m_styleNameBytes;

  PageDef m_page;        // document-wide \paperw, \margl, …
  PageDef m_sectionPage; // the first section's \pgwsxn, \marglsxn, …
  bool m_inFirstSection = true;
  bool m_sectionPending = false;  // a \sect ended the last paragraph
  bool m_sectionNewPage = true;   // the section after it starts a page (\sbkpage, the default)

  std::vector<TableBuild> m_tables; // index 0 = level 1
  RowDef m_row1Def;
  int m_nestPropsLevel = 0;
  int m_borderKind = 0; // 0 none, 1 paragraph, 2 cell, 3 row
  int m_borderSide = 0;
  bool m_starPending = false;
  BorderDef* borderTarget();
};

} // namespace qv::doc::rtf
