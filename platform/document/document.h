// The document model: items (text, line, tab, picture, hotspot, bullet, control, list marker, table with nested
// item lists), checkpoints, style sheet, document properties, layout and background. QtCore only.
// Every type is a value: copying a document copies all of it, tables and cells included.
#pragma once

#include "platform/document/colors.h"
#include "platform/document/styles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace qv::doc {

enum class ItemKind { Text, Line, Tab, Picture, Hotspot, Bullet, Control, Marker, Table };

namespace ItemFlag {
enum : int { ContinuesParagraph = 1, StartsNewPage = 2, StartsLine = 4, UnicodeText = 8 };
}

// A named anchor attached to an item (or to the end of a document).
struct Checkpoint {
  QString name;
  QString tag;
  bool raiseEvent = false;
  bool persistent = false;
  bool operator==(const Checkpoint&) const = default;
};

// Extra properties of pictures, bullets, markers and tables; each kind uses its own subset.
struct ItemExtras {
  bool unremovable = false;
  int vShift = 0;
  bool vShiftAbs = false;
  int spacing = 1;
  int width = 0, height = 0; // stretched size, 0 = natural
  int minHeightOnPage = 0;
  bool noHtmlSize = false;
  int animationInterval = 0;
  bool transparent = false;
  int transparentMode = 0; // 0 automatic, 1 fixed colour
  Color transparentColor = clNone;
  QString fileName;
  QString altText;
  bool operator==(const ItemExtras&) const = default;
};

// Picture file bytes as stored, with the class that decodes them ("TBitmap", "TJPEGImage", "TMetafile",
// "TIcon", "TGIFImage", "TPNGObject"; for a control, its class and object stream).
struct Picture {
  QString className;
  QByteArray data;
  bool operator==(const Picture&) const = default;
};

struct Item;
using ItemList = std::vector<Item>;

struct TableCell;
struct Table;

// Owns a heap value and copies it deeply, so recursive types stay plain values.
template <class T>
class Boxed {
public:
  Boxed() = default;
  explicit Boxed(T value) : m_ptr(std::make_unique<T>(std::move(value))) {}
  Boxed(const Boxed& o) : m_ptr(o.m_ptr ? std::make_unique<T>(*o.m_ptr) : nullptr) {}
  Boxed(Boxed&&) noexcept = default;
  Boxed& operator=(const Boxed& o)
  {
    if (this != &o)
      m_ptr = o.m_ptr ? std::make_unique<T>(*o.m_ptr) : nullptr;
    return *this;
  }
  Boxed& operator=(Boxed&&) noexcept = default;
  explicit operator bool() const { return bool(m_ptr); }
  T* get() const { return m_ptr.get(); }
  T& operator*() const { return *m_ptr; }
  T* operator->() const { return m_ptr.get(); }
  bool operator==(const Boxed& o) const
  {
    if (!m_ptr || !o.m_ptr)
      return !m_ptr && !o.m_ptr;
    return *m_ptr == *o.m_ptr;
  }

private:
  std::unique_ptr<T> m_ptr;
};

struct Item {
  ItemKind kind = ItemKind::Text;
  int styleNo = 0;       // text: its text style; tab: the style it is drawn with
  int paraNo = 0;        // the paragraph style of the paragraph the item is in
  int flags = 0;         // ItemFlag bits
  QString tag;           // link target
  QString hint;          // tooltip
  QString name;          // non-text items
  QString text;          // text items
  std::optional<Checkpoint> checkpoint;
  ItemExtras extras;

  // Line: colour, 0 plain / 1 rectangle / 2 3-D frame, width 0…255.
  Color lineColor = clNone;
  int lineStyle = 0;
  int lineWidth = 1;

  // Picture, picture-link, control.
  Picture picture;
  bool isLink = false; // a picture that is a link
  int vAlign = 0;      // 0 baseline, 1 centred on the line; a picture without class arrived without its body

  // Hotspot, bullet: image list by tag, indices.
  int imageListTag = 0;
  int imageIndex = 0;
  int hotImageIndex = 0;

  // Marker.
  int listNo = 0;
  int level = 0;
  int startFrom = 1;
  bool reset = false;

  Boxed<Table> table;

  bool continuesParagraph() const { return flags & ItemFlag::ContinuesParagraph; }
  // Applies the flag rules: ContinuesParagraph excludes StartsLine and StartsNewPage and vice versa.
  void setContinuesParagraph();
  void setStartsParagraph(bool newPage = false);
  void setStartsLine();
  bool operator==(const Item&) const;
};

// A cell's content: its own item list and end checkpoint. Covered cells (hidden under a neighbour's span) do
// not exist and hold nothing.
struct TableCell {
  bool exists = true;
  int colSpan = 1, rowSpan = 1;
  Color color = clNone;
  Color borderColor = clNone, borderLightColor = clNone;
  int bestWidth = 0, bestHeight = 0;
  Sides visibleBorders;
  int vAlign = 3; // rvcTop, rvcMiddle, rvcBottom, rvcVDefault
  int backgroundStyle = 0;
  QString backgroundImageFileName;
  QString hint;
  Picture backgroundImage;
  ItemList items; // empty: the initial content, one empty paragraph of styles 0
  std::optional<Checkpoint> endCheckpoint;
  bool operator==(const TableCell&) const;
};

namespace TableOption {
enum : quint32 { Editing = 1, RowSizing = 2, ColSizing = 4, RowSelect = 8, ColSelect = 16, NoCellSelect = 32,
                 RTFSaveCellPixelBestWidth = 64, RTFAllowAutofit = 128, HideGridLines = 256,
                 OverlappingCorners = 512, CellBelowBorders = 1024, IgnoreContentWidth = 2048,
                 IgnoreContentHeight = 4096 };
inline constexpr quint32 Default = Editing | RowSizing | ColSizing | RowSelect | ColSelect;
}
namespace TablePrintOption {
enum : quint32 { HalftoneBorders = 1, RowsSplit = 2, WhiteBackground = 4 };
inline constexpr quint32 Default = HalftoneBorders | RowsSplit;
}

struct Table {
  quint32 options = TableOption::Default;
  quint32 printOptions = TablePrintOption::Default;
  int bestWidth = 0;
  Color color = clWindow;
  int backgroundStyle = 0; // rvbsColor, rvbsStretched, rvbsTiled, rvbsCentered
  int headingRowCount = 0;
  QString textRowSeparator = QStringLiteral("\r\n");
  QString textColSeparator = QStringLiteral("\r\n");
  int borderWidth = 0;
  Color borderColor = clWindowText;
  Color borderLightColor = clBtnHighlight;
  int borderStyle = 0; // rvtbRaised, rvtbLowered, rvtbColor, rvtbRaisedColor, rvtbLoweredColor
  int borderVSpacing = 2, borderHSpacing = 2;
  Sides visibleBorders;
  int cellBorderWidth = 0;
  Color cellBorderColor = clWindowText;
  Color cellBorderLightColor = clBtnHighlight;
  int cellPadding = 1;
  int cellBorderStyle = 1;
  int vRuleWidth = 0, hRuleWidth = 0;
  Color vRuleColor = clWindowText, hRuleColor = clWindowText;
  int cellVSpacing = 2, cellHSpacing = 2;
  bool vOutermostRule = false, hOutermostRule = false;
  Picture backgroundImage;

  int rows = 0, cols = 0;
  std::vector<TableCell> cells; // rows × cols, row by row
  std::vector<int> rowVAlign;   // per row: 0 top, 1 middle, 2 bottom
  std::vector<bool> rowPageBreakBefore;

  Table() = default;
  Table(int rowCount, int colCount);
  TableCell& cell(int row, int col) { return cells[size_t(row * cols + col)]; }
  const TableCell& cell(int row, int col) const { return cells[size_t(row * cols + col)]; }
  // Merges the rectangle starting at (row, col); false when it leaves the table or overlaps another merge.
  bool setSpan(int row, int col, int colSpan, int rowSpan);
  bool operator==(const Table&) const = default;
};

struct TRVLayoutInfo {
  int leftMargin = 5, rightMargin = 5, topMargin = 5, bottomMargin = 10;
  int minTextWidth = 698, maxTextWidth = 698;
  BiDiMode biDiMode = BiDiMode::Unspecified;
  bool startsInsideParagraph = false, endsInsideParagraph = false;
  int firstListStyle = -1, firstListLevel = 0;
  bool operator==(const TRVLayoutInfo&) const = default;
};

enum class BackgroundStyle { NoBitmap, Stretched, Tiled, TiledAndScrolled, Centered, TopLeft, TopRight,
                             BottomLeft, BottomRight };

struct Background {
  int style = 0; // BackgroundStyle
  Color color = clNone;
  QByteArray bitmap; // a BMP file; empty: no picture
  bool operator==(const Background&) const = default;
};

struct Document {
  StyleSheet styles = defaultStyleSheet();
  ItemList items;
  std::optional<Checkpoint> endCheckpoint;
  QStringList properties;
  // The editor's layout; absent until a document brings one (then the editor's defaults apply).
  std::optional<TRVLayoutInfo> layout;
  Background background;
  bool operator==(const Document&) const = default;
};

// Tables nest at most this deep (a table in a cell of a table is level 2); the native reader refuses deeper
// streams so that hostile input cannot exhaust the stack.
inline constexpr int kMaxTableNesting = 32;

// Tables nested deeper than this are shown and printed as their cells' paragraphs: Qt's layout costs twice as
// much per level of tables around a cell.
inline constexpr int kLaidOutTableNesting = 8;

// Replaces every table nested deeper than kMaxTableNesting by its cells' contents, row by row, so a document
// from outside saves as a stream that reads back. Returns how many tables were flattened.
int flattenDeepTables(ItemList& items, int level = 1);

// Drops the rows and columns in which no cell starts. Every slot there is covered by a merge, so they hold
// nothing, yet a span from outside (an HTML colspan of thousands) can make the grid arbitrarily large.
void compactTableGrid(Table& table);

// Makes every text item's UnicodeText flag follow its style's Unicode property (cells included), the rule the
// native stream applies on reading.
void syncUnicodeFlags(ItemList& items, const StyleSheet& styles);
inline void syncUnicodeFlags(Document& doc) { syncUnicodeFlags(doc.items, doc.styles); }

// Convenience builders for code that assembles documents.
Item textItem(const QString& text, int styleNo, int paraNo, int flags = 0);

} // namespace qv::doc
