// Item flag rules, table spans and equality of the document model. QtCore only.
#include "platform/document/document.h"

namespace qv::doc {

void Item::setContinuesParagraph()
{
  // Each of these setters keeps only UnicodeText, so the paragraph flags never combine. A
  // paragraph start is simply the absence of ContinuesParagraph.
  flags = (flags & ItemFlag::UnicodeText) | ItemFlag::ContinuesParagraph;
}

void Item::setStartsParagraph(bool newPage)
{
  // StartsNewPage is the only flag a paragraph start can carry; with newPage false the item has no
  // layout flag at all.
  flags = (flags & ItemFlag::UnicodeText) | (newPage ? ItemFlag::StartsNewPage : 0);
}

void Item::setStartsLine()
{
  flags = (flags & ItemFlag::UnicodeText) | ItemFlag::StartsLine;
}

bool Item::operator==(const Item&) const = default;
bool TableCell::operator==(const TableCell&) const = default;

// Every cell starts out existing with spans of 1, and each row starts top-aligned with no page
// break.
Table::Table(int rowCount, int colCount)
    : rows(rowCount), cols(colCount), cells(size_t(rowCount) * size_t(colCount)),
      rowVAlign(size_t(rowCount), 0), rowPageBreakBefore(size_t(rowCount), false)
{
}

bool Table::setSpan(int row, int col, int colSpan, int rowSpan)
{
  // Rejects an origin outside the grid or a span below 1. The next check also requires the
  // rectangle to fit: in a 3×3 table, (1,1) with colSpan 3 fails because 3 > 3 − 1.
  if (row < 0 || col < 0 || colSpan < 1 || rowSpan < 1 || row >= rows || col >= cols)
    return false;
  if (colSpan > cols - col || rowSpan > rows - row || !cell(row, col).exists)
    return false;
  // This first pass only checks, so a refused merge leaves every cell untouched. Each slot other
  // than the origin must exist and must not already be the origin of a merge.
  for (int r = row; r < row + rowSpan; ++r) {
    for (int c = col; c < col + colSpan; ++c) {
      const TableCell& other = cell(r, c);
      const bool isOrigin = r == row && c == col;
      if (!isOrigin && (!other.exists || other.colSpan > 1 || other.rowSpan > 1))
        return false;
    }
  }
  for (int r = row; r < row + rowSpan; ++r) {
    for (int c = col; c < col + colSpan; ++c) {
      if (r != row || c != col) {
        // Covered slots are reset to default, which drops their items and settings, and are then
        // marked as not existing.
        cell(r, c) = TableCell();
        cell(r, c).exists = false;
      }
    }
  }
  cell(row, col).colSpan = colSpan;
  cell(row, col).rowSpan = rowSpan;
  return true;
}

namespace {
// kept[i] is whether slot i survives; the result counts the survivors before each slot, then the total.
std::vector<int> keptBefore(const std::vector<bool>& kept)
{
  // Example: kept {true, false, true} gives {0, 1, 1, 2}.
  std::vector<int> before(kept.size() + 1, 0);
  for (size_t i = 0; i < kept.size(); ++i)
    before[i + 1] = before[i] + (kept[i] ? 1 : 0);
  return before;
}
} // namespace

void compactTableGrid(Table& t)
{
  std::vector<bool> keepRow(size_t(t.rows), false), keepCol(size_t(t.cols), false);
  // A row or column survives when at least one existing cell starts in it.
  for (int r = 0; r < t.rows; ++r)
    for (int c = 0; c < t.cols; ++c)
      if (t.cell(r, c).exists)
        keepRow[size_t(r)] = keepCol[size_t(c)] = true;
  const std::vector<int> rowsBefore = keptBefore(keepRow), colsBefore = keptBefore(keepCol);
  const int rows = rowsBefore.back(), cols = colsBefore.back();
  // When nothing would be dropped, the table is left as it is, spans included.
  if (rows == t.rows && cols == t.cols)
    return;
  std::vector<TableCell> cells;
  cells.reserve(size_t(rows) * size_t(cols));
  std::vector<int> rowVAlign;
  std::vector<bool> rowPageBreakBefore;
  for (int r = 0; r < t.rows; ++r) {
    if (!keepRow[size_t(r)])
      continue;
    // Per-row vectors shorter than rows read as top alignment and no page break.
    rowVAlign.push_back(size_t(r) < t.rowVAlign.size() ? t.rowVAlign[size_t(r)] : 0);
    rowPageBreakBefore.push_back(size_t(r) < t.rowPageBreakBefore.size() && t.rowPageBreakBefore[size_t(r)]);
    for (int c = 0; c < t.cols; ++c) {
      if (!keepCol[size_t(c)])
        continue;
      TableCell cell = std::move(t.cell(r, c));
      if (cell.exists) {
        // The span's end is clamped to the old grid, then the surviving columns inside it are
        // counted. Example: with columns kept {true, false, true}, a cell at column 0 with colSpan
        // 3 gets colsBefore[3] − colsBefore[0] = 2.
        cell.colSpan = colsBefore[size_t(c + qBound(1, cell.colSpan, t.cols - c))] - colsBefore[size_t(c)];
        cell.rowSpan = rowsBefore[size_t(r + qBound(1, cell.rowSpan, t.rows - r))] - rowsBefore[size_t(r)];
      }
      cells.push_back(std::move(cell));
    }
  }
  t.rows = rows;
  t.cols = cols;
  t.cells = std::move(cells);
  t.rowVAlign = std::move(rowVAlign);
  t.rowPageBreakBefore = std::move(rowPageBreakBefore);
}

int flattenDeepTables(ItemList& items, int level)
{
  int flattened = 0;
  // Cell lists are handled first, depth first. The count therefore includes deeper tables, and
  // those lists hold no tables by the time this level is rewritten.
  for (Item& item : items)
    if (item.kind == ItemKind::Table && item.table)
      for (TableCell& cell : item.table->cells)
        flattened += flattenDeepTables(cell.items, level + 1);
  // A list at level L holds tables of nesting L, and only levels above kMaxTableNesting are
  // rewritten.
  if (level <= kMaxTableNesting)
    return flattened;
  ItemList out;
  out.reserve(items.size());
  for (Item& item : items) {
    if (item.kind != ItemKind::Table || !item.table) {
      out.push_back(std::move(item));
      continue;
    }
    ++flattened;
    // The table's own settings and each cell's end checkpoint are not carried over; only the
    // cells' items are.
    for (TableCell& cell : item.table->cells) // a cell's first item starts a paragraph, so each stays apart
      for (Item& inner : cell.items)
        out.push_back(std::move(inner));
  }
  items = std::move(out);
  return flattened;
}

void syncUnicodeFlags(ItemList& items, const StyleSheet& styles)
{
  for (Item& item : items) {
    if (item.kind == ItemKind::Text) {
      // A style number outside the style sheet clears the flag.
      const bool unicode = item.styleNo >= 0 && item.styleNo < styles.textStyles.size()
                           && styles.textStyles[item.styleNo].unicode;
      item.flags = (item.flags & ~ItemFlag::UnicodeText) | (unicode ? ItemFlag::UnicodeText : 0);
    }
    // Recurses into any item that carries a table, whatever its kind.
    if (item.table) {
      for (TableCell& cell : item.table->cells)
        syncUnicodeFlags(cell.items, styles);
    }
  }
}

Item textItem(const QString& text, int styleNo, int paraNo, int flags)
{
  Item item;
  item.kind = ItemKind::Text;
  item.text = text;
  item.styleNo = styleNo;
  item.paraNo = paraNo;
  item.flags = flags;
  return item;
}

} // namespace qv::doc
