// Internal state of the RTF reader, shared by its source files (core, objects, tables). Not a public API.
// QtCore only.
#pragma once

#include "platform/document/rtf_reader.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <vector>

namespace qv::doc::rtf {

enum class Dest { Text, Skip, FontTable, ColorTable, Field, FieldInst, FieldResult, Picture, ListTable, List,
                  ListLevel, LevelText, LevelNumbers, ListOverrideTable, ListOverride, NestTableProps, Pn, PnTextBefore, PnTextAfter };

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

// The target of a HYPERLINK field instruction (\l "anchor" becomes "#anchor"), CR and LF removed.
QString parseHyperlinkTarget(const QString& inst);
constexpr int kMaxCells = 1000;

class Reader {
public:
  Reader(QByteArrayView data, Document& doc, const RtfReadOptions& options);
  RtfReadResult run();

private:
  friend struct Access;
  // core
  void parse();
  void controlWord(QByteArrayView word, bool hasParam, int param);
  void controlSymbol(char c);
  void text(QByteArrayView bytes);
  void appendChars(const QString& s);
  void flushBytes();
  void flushRun();
  void endParagraph(bool newPageNext = false);
  bool charWord(QByteArrayView w, bool hasParam, int p);
  bool paraWord(QByteArrayView w, bool hasParam, int p);
  bool destWord(QByteArrayView w);
  bool specialChar(QByteArrayView w);
  void pushGroup();
  void popGroup();
  int codePage() const;
  void warn(const QString& w);
  void fail(const QString& e);
  int textStyleFor(const CharProps& c, bool jump);
  int paraStyleFor(const ParaProps& p);
  Color colorAt(int index, Color fallback) const;
  ItemList& target();
  void addItem(Item item);
  // objects (pictures, fields, lists)
  void pictWord(QByteArrayView w, bool hasParam, int p);
  void endPicture();
  void fieldEnd();
  void listWord(QByteArrayView w, bool hasParam, int p);
  void pnWord(QByteArrayView w, bool hasParam, int p);
  int listStyleForLs(int ls);
  int listStyleForPn(const PnDef& pn);
  void addMarker(ItemList& items, qsizetype at, int listNo, int level, int paraNo);
  // tables
  bool tableWord(QByteArrayView w, bool hasParam, int p);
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
  QHash<int, int> m_overrides;   // \ls number → \listid
  QHash<int, int> m_lsStyles;    // \ls number → list style index
  QHash<QByteArray, int> m_pnStyles;
  ListDef m_listBuild;
  ListLevelDef m_levelBuild;
  int m_overrideLs = 0, m_overrideId = 0;

  std::vector<TableBuild> m_tables; // index 0 = level 1
  RowDef m_row1Def;
  int m_nestPropsLevel = 0;
  int m_borderKind = 0; // 0 none, 1 paragraph, 2 cell, 3 row
  int m_borderSide = 0;
  bool m_starPending = false;
  BorderDef* borderTarget();
};

} // namespace qv::doc::rtf
