// Changes to the report's private copy before pagination. Qt's table layout breaks a row between lines wherever
// the page ends and moves it whole only when not even one line of a cell fits; a row is moved here by ending
// its table before it and continuing the rows in a new table that starts a page.
#include "platform/report/page_flow.h"

#include "platform/report/text_properties.h"

#include <QAbstractTextDocumentLayout>
#include <QList>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

constexpr int kLargestListStart = 32767;
// A row within this share of a page of the full height moves; the rest is room for paddings and borders.
constexpr qreal kRowFitsShare = 0.95;

struct RowExtent {
  int firstPage = -1;
  int lastPage = -1;
  qreal height = 0; // content height without the jump to the next page
};

void addLines(const QTextDocument& doc, const QTextTableCell& cell, qreal pageHeight, RowExtent& extent,
              qreal& cellHeight)
{
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  qreal previousBottom = 0;
  int previousPage = -1;
  for (QTextBlock b = doc.findBlock(cell.firstPosition()); b.isValid() && b.position() <= cell.lastPosition();
       b = b.next()) {
    if (!b.isVisible() || !b.layout())
      continue;
    const qreal top = layout->blockBoundingRect(b).top();
    const QTextLayout* lines = b.layout();
    for (int i = 0; i < lines->lineCount(); ++i) {
      const QTextLine line = lines->lineAt(i);
      const qreal y = top + line.y();
      const int page = int(std::floor((y + 0.5) / pageHeight));
      extent.firstPage = extent.firstPage < 0 ? page : std::min(extent.firstPage, page);
      extent.lastPage = std::max(extent.lastPage, page);
      cellHeight += line.height();
      if (page == previousPage)
        cellHeight += std::max<qreal>(0, y - previousBottom); // paragraph spacing, not the page's end
      previousBottom = y + line.height();
      previousPage = page;
    }
  }
}

// Rows from `first` on that vertical merges join to it: they stay together.
int lastRowJoinedTo(const QTextTable& table, int first)
{
  int last = first;
  for (int r = first; r <= last; ++r) {
    for (int c = 0; c < table.columns(); ++c) {
      const QTextTableCell cell = table.cellAt(r, c);
      last = std::max(last, cell.row() + cell.rowSpan() - 1);
    }
  }
  return std::min(last, table.rows() - 1);
}

RowExtent measureRows(const QTextDocument& doc, const QTextTable& table, int first, int last, qreal pageHeight)
{
  RowExtent extent;
  qreal rowsHeight = 0, spanned = 0;
  for (int r = first; r <= last; ++r) {
    qreal rowHeight = 0;
    for (int c = 0; c < table.columns(); ++c) {
      const QTextTableCell cell = table.cellAt(r, c);
      if (cell.row() != r || cell.column() != c)
        continue;
      qreal height = 0;
      addLines(doc, cell, pageHeight, extent, height);
      if (cell.rowSpan() > 1)
        spanned = std::max(spanned, height);
      else
        rowHeight = std::max(rowHeight, height);
    }
    rowsHeight += rowHeight;
  }
  extent.height = std::max(rowsHeight, spanned);
  return extent;
}

// The first row (with the rows merged with it) that the page's end cuts although it would fit on a page.
int firstCutRow(const QTextDocument& doc, const QTextTable& table, qreal pageHeight)
{
  for (int r = 0; r < table.rows();) {
    const int last = lastRowJoinedTo(table, r);
    const RowExtent extent = measureRows(doc, table, r, last, pageHeight);
    if (extent.firstPage >= 0 && extent.firstPage < extent.lastPage && extent.height <= kRowFitsShare * pageHeight)
      return r;
    r = last + 1;
  }
  return -1;
}

void setPageBreak(QTextCursor at, QTextFormat::PageBreakFlags flag)
{
  QTextBlockFormat f = at.blockFormat();
  f.setPageBreakPolicy(f.pageBreakPolicy() | flag);
  at.setBlockFormat(f);
}

// Copies `count` rows of `from` starting at `fromRow` into `to` at `toRow`: cell formats, merges, content.
void copyRows(QTextDocument& doc, const QTextTable& from, int fromRow, int count, QTextTable& to, int toRow)
{
  for (int r = 0; r < count; ++r) {
    for (int c = 0; c < from.columns(); ++c) {
      const QTextTableCell source = from.cellAt(fromRow + r, c);
      if (source.row() == fromRow + r && source.column() == c && (source.rowSpan() > 1 || source.columnSpan() > 1))
        to.mergeCells(toRow + r, c, std::min(source.rowSpan(), count - r), source.columnSpan());
    }
  }
  for (int r = 0; r < count; ++r) {
    for (int c = 0; c < from.columns(); ++c) {
      const QTextTableCell source = from.cellAt(fromRow + r, c);
      if (source.row() != fromRow + r || source.column() != c)
        continue;
      QTextCursor selection(&doc);
      selection.setPosition(source.firstPosition());
      selection.setPosition(source.lastPosition(), QTextCursor::KeepAnchor);
      const QTextDocumentFragment content = selection.selection();
      const QTextBlock firstSource = doc.findBlock(source.firstPosition());
      QTextTableCell target = to.cellAt(toRow + r, c);
      target.setFormat(source.format());
      QTextCursor at = target.firstCursorPosition();
      at.insertFragment(content);
      // The fragment's first paragraph lands in the cell's existing one and keeps that one's formats.
      QTextCursor first = target.firstCursorPosition();
      first.setBlockFormat(firstSource.blockFormat());
      first.setBlockCharFormat(firstSource.charFormat());
    }
  }
}

// Ends `table` before `row` and puts that row and the rest into a new table on the next page, under copies of
// the header rows.
void continueOnNextPage(QTextDocument& doc, QTextTable& table, int row)
{
  const int moved = table.rows() - row;
  const int header = std::clamp(table.format().headerRowCount(), 0, row);
  QTextCursor after(&doc);
  after.setPosition(table.lastPosition() + 1);
  QTextTable* rest = after.insertTable(header + moved, table.columns(), table.format());
  copyRows(doc, table, 0, header, *rest, 0);
  copyRows(doc, table, row, moved, *rest, header);
  // Qt 6.4 crashes laying out a table whose removed rows held merged cells: unmerge them first.
  for (int r = row; r < table.rows(); ++r) {
    for (int c = 0; c < table.columns(); ++c) {
      const QTextTableCell cell = table.cellAt(r, c);
      if (cell.row() == r && cell.column() == c && (cell.rowSpan() > 1 || cell.columnSpan() > 1))
        table.splitCell(r, c, 1, 1);
    }
  }
  table.removeRows(row, moved);
  QTextCursor between(&doc);
  between.setPosition(table.lastPosition() + 1);
  setPageBreak(between, QTextFormat::PageBreak_AlwaysBefore);
}

// A break before the whole table. False when the table starts a page already.
bool breakBefore(QTextDocument& doc, QTextTable& table, qreal pageHeight)
{
  const QTextBlock before = doc.findBlock(table.firstPosition() - 1);
  const bool emptyFirst = before.position() == 0 && before.length() <= 1;
  if (!before.isValid() || emptyFirst)
    return false; // nothing comes before the table on its page
  const qreal beforeBottom = doc.documentLayout()->blockBoundingRect(before).bottom();
  const qreal tableTop = doc.documentLayout()->frameBoundingRect(&table).top();
  if (int(std::floor(beforeBottom / pageHeight)) < int(std::floor((tableTop + 0.5) / pageHeight)))
    return false;
  // Qt lays an empty paragraph before a table into the table's border: its break must come before it.
  const bool empty = before.length() <= 1;
  setPageBreak(QTextCursor(before), empty ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_AlwaysAfter);
  return true;
}

} // namespace

void splitLongBlocks(QTextDocument& doc, int longest)
{
  QTextCursor cursor(&doc);
  cursor.beginEditBlock();
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    if (block.length() - 1 <= longest) // the length counts the paragraph's end
      continue;
    const QString text = block.text(); // once: the cuts go in from the end, so the earlier offsets hold
    QList<int> cuts;
    for (int from = 0; text.size() - from > longest;) {
      int cut = from + longest;
      const int lowest = from + longest * 3 / 4;
      int space = cut;
      while (space > lowest && !text.at(space - 1).isSpace())
        --space;
      if (space > lowest)
        cut = space;
      else if (text.at(cut - 1).isHighSurrogate())
        --cut;
      cuts.append(cut);
      from = cut;
    }
    const QTextBlockFormat first = block.blockFormat();
    QTextBlockFormat piece = first;
    piece.setTopMargin(0);
    piece.setBottomMargin(0);
    piece.setTextIndent(0);
    piece.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    if (QTextList* list = block.textList()) {
      piece.setObjectIndex(-1);
      piece.setIndent(piece.indent() + list->format().indent());
    }
    QTextBlockFormat last = piece;
    last.setBottomMargin(first.bottomMargin());
    last.setPageBreakPolicy(first.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter);
    for (qsizetype i = cuts.size() - 1; i >= 0; --i) {
      cursor.setPosition(block.position() + cuts[i]);
      cursor.insertBlock(i == cuts.size() - 1 ? last : piece, cursor.charFormat());
    }
    QTextBlockFormat head = first;
    head.setBottomMargin(0);
    head.setPageBreakPolicy(first.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    QTextCursor(block).setBlockFormat(head);
    for (int i = 0; i < cuts.size(); ++i)
      block = block.next(); // past the pieces just made
  }
  cursor.endEditBlock();
}

void countListsFromTheirStart(QTextDocument& doc)
{
  QList<QTextList*> lists;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    if (QTextList* list = b.textList(); list && !lists.contains(list))
      lists.append(list);
  }
  for (QTextList* list : lists) {
    const int start = std::min(list->format().intProperty(TextProperty::ListStart), kLargestListStart);
    if (start <= 1 || list->count() == 0)
      continue;
    QTextCursor at(list->item(0));
    at.beginEditBlock();
    for (int i = 1; i < start; ++i)
      at.insertBlock();
    at.endEditBlock();
    for (int i = 0; i < start - 1; ++i)
      list->item(i).setVisible(false);
  }
  doc.markContentsDirty(0, doc.characterCount());
}

void keepTableRowsTogether(QTextDocument& doc)
{
  const qreal pageHeight = doc.pageSize().height();
  if (pageHeight <= 0)
    return;
  QSet<const QTextFrame*> brokenBefore;
  // Each pass moves one row; a document of n table rows needs at most n passes.
  for (int frameIndex = 0, passes = 0; passes < 100000; ++passes) {
    const QList<QTextFrame*> frames = doc.rootFrame()->childFrames();
    if (frameIndex >= frames.size())
      return;
    auto* table = qobject_cast<QTextTable*>(frames[frameIndex]);
    const int row = table ? firstCutRow(doc, *table, pageHeight) : -1;
    if (row < 0) {
      ++frameIndex;
      continue;
    }
    const int changedFrom = table->firstPosition();
    // One edit: Qt lays the rest of the document out again once per edit, not once per cell copied.
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    if (row > table->format().headerRowCount()) {
      continueOnNextPage(doc, *table, row);
    } else {
      // The first rows themselves are cut: the whole table starts on the next page, once.
      if (brokenBefore.contains(table) || !breakBefore(doc, *table, pageHeight))
        ++frameIndex;
      brokenBefore.insert(table);
    }
    edit.endEditBlock();
    // Qt lays a changed table out again from positions it kept, which drift once a paint device with another
    // resolution is set: everything from the table on is laid out afresh (what comes before stays as it was).
    doc.markContentsDirty(changedFrom, doc.characterCount() - changedFrom);
  }
}

} // namespace qv
