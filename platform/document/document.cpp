// Item flag rules, table spans and equality of the document model. QtCore only.
#include "platform/document/document.h"

namespace qv::doc {

void Item::setContinuesParagraph()
{
  flags = (flags & ItemFlag::UnicodeText) | ItemFlag::ContinuesParagraph;
}

void Item::setStartsParagraph(bool newPage)
{
  flags = (flags & ItemFlag::UnicodeText) | (newPage ? ItemFlag::StartsNewPage : 0);
}

void Item::setStartsLine()
{
  flags = (flags & ItemFlag::UnicodeText) | ItemFlag::StartsLine;
}

bool Item::operator==(const Item&) const = default;
bool TableCell::operator==(const TableCell&) const = default;

Table::Table(int rowCount, int colCount)
    : rows(rowCount), cols(colCount), cells(size_t(rowCount) * size_t(colCount)),
      rowVAlign(size_t(rowCount), 0), rowPageBreakBefore(size_t(rowCount), false)
{
}

bool Table::setSpan(int row, int col, int colSpan, int rowSpan)
{
  if (row < 0 || col < 0 || colSpan < 1 || rowSpan < 1 || row >= rows || col >= cols)
    return false;
  if (colSpan > cols - col || rowSpan > rows - row || !cell(row, col).exists)
    return false;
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
        cell(r, c) = TableCell();
        cell(r, c).exists = false;
      }
    }
  }
  cell(row, col).colSpan = colSpan;
  cell(row, col).rowSpan = rowSpan;
  return true;
}

void syncUnicodeFlags(ItemList& items, const StyleSheet& styles)
{
  for (Item& item : items) {
    if (item.kind == ItemKind::Text) {
      const bool unicode = item.styleNo >= 0 && item.styleNo < styles.textStyles.size()
                           && styles.textStyles[item.styleNo].unicode;
      item.flags = (item.flags & ~ItemFlag::UnicodeText) | (unicode ? ItemFlag::UnicodeText : 0);
    }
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
