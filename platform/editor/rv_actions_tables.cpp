// Table commands on the QTextTable around the caret, keeping the model's shells in step.
#include "platform/editor/rv_actions_tables.h"

#include "platform/editor/bridge_format.h"
#include "platform/editor/dialogs/dialog_kit.h"
#include "platform/editor/edit_helpers.h"
#include "platform/editor/editor_prompts.h"
#include "platform/editor/rich_view_edit.h"

#include <QMenu>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QWidgetAction>

namespace qv::editor {

using namespace qv::doc;

namespace {
using Op = TableAction::Op;

TableCell cellShell(const QTextTableCellFormat& f)
{
  const QVariant v = f.property(BridgeProperty::CellShell);
  // A missing property, or a value of another type, gives a default TableCell.
  return v.metaType() == QMetaType::fromType<TableCell>() ? v.value<TableCell>() : TableCell();
}

void setCellShell(QTextTableCellFormat& f, const TableCell& cell)
{
  f.setProperty(BridgeProperty::CellShell, QVariant::fromValue(cell));
}

void editCell(QTextTable* table, int row, int col, const std::function<void(QTextTableCellFormat&, TableCell&)>& edit)
{
  QTextTableCell cell = table->cellAt(row, col);
  // cellAt on a position covered by a merged cell returns that merged cell, whose row and column
  // differ, so covered positions are skipped rather than edited twice.
  if (cell.row() != row || cell.column() != col)
    return; // covered by a merged neighbour
  QTextTableCellFormat f = cell.format().toTableCellFormat();
  TableCell shell = cellShell(f);
  // The Qt format and the model shell are edited together and then both written back, which keeps
  // Qt's drawing and the model's record of the cell in step.
  edit(f, shell);
  setCellShell(f, shell);
  cell.setFormat(f);
}

Item tableShell(const QTextTable* table)
{
  const QTextTableFormat tf = table->format();
  const QVariant v = tf.property(BridgeProperty::ItemShell);
  // The stored shell is used only if it is a table item that actually holds a table. Otherwise a
  // shell is rebuilt from Qt's own format. Either way the result is a copy, so changes to it must
  // be stored back with setProperty.
  if (v.metaType() == QMetaType::fromType<Item>() && v.value<Item>().kind == ItemKind::Table && v.value<Item>().table)
    return v.value<Item>();
  Item it;
  it.kind = ItemKind::Table;
  Table t(table->rows(), table->columns());
  t.borderWidth = qRound(tf.border());
  t.cellPadding = qRound(tf.cellPadding());
  // Qt has a single cell spacing, so it fills both the horizontal and the vertical spacing of the
  // model.
  t.cellHSpacing = t.cellVSpacing = qRound(tf.cellSpacing());
  it.table = Boxed<Table>(t);
  return it;
}

QTextCharFormat::VerticalAlignment qtVAlign(int vAlign)
{
  // 1 means middle and 2 means bottom. Every other value, including the 3 used by VAlignDefault,
  // is drawn as top.
  return vAlign == 1 ? QTextCharFormat::AlignMiddle : vAlign == 2 ? QTextCharFormat::AlignBottom : QTextCharFormat::AlignTop;
}

// Qt draws a cell's own borders; the model keeps which sides are visible.
void showSides(QTextTableCellFormat& f, const Sides& s, int width)
{
  f.setLeftBorder(s.left ? width : 0);
  f.setRightBorder(s.right ? width : 0);
  f.setTopBorder(s.top ? width : 0);
  f.setBottomBorder(s.bottom ? width : 0);
}
} // namespace

QTextTable* insertTable(RichViewEdit* editor, const InsertTableValues& v)
{
  QTextCursor c = editor->textCursor();
  EditBlock step(c);
  // The selection is replaced by the table, inside the same undo step.
  c.removeSelectedText();
  QTextTableFormat tf;
  tf.setBorder(v.borderWidth);
  tf.setCellPadding(v.cellPadding);
  // Qt's cell spacing is always 2 here; the model's cellHSpacing and cellVSpacing stay at whatever
  // Table's constructor sets.
  tf.setCellSpacing(2);
  tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  if (v.widthPercent > 0)
    tf.setWidth(QTextLength(QTextLength::PercentageLength, v.widthPercent));
  Item shell;
  shell.kind = ItemKind::Table;
  Table t(v.rows, v.cols);
  t.borderWidth = v.borderWidth;
  t.cellBorderWidth = v.borderWidth;
  t.cellPadding = v.cellPadding;
  // A negative bestWidth encodes a percentage: 50% is stored as -50, and valuesOf turns it back
  // into 50. A value of 0 means no fixed width.
  t.bestWidth = v.widthPercent > 0 ? -v.widthPercent : 0;
  shell.table = Boxed<Table>(t);
  tf.setProperty(BridgeProperty::ItemShell, QVariant::fromValue(shell));
  QTextTable* table = c.insertTable(v.rows, v.cols, tf);
  // The caret is moved into the first cell so that typing goes straight into the new table.
  editor->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
  return table;
}

InsertTableAction::~InsertTableAction()
{
  // The menu is created without a parent, so this action deletes it.
  delete m_menu;
}

void InsertTableAction::execute()
{
  InsertTableValues v;
  if (editorPrompts().editInsertTable(v))
    insertTable(editor(), v);
}

QMenu* InsertTableAction::sizePickerMenu()
{
  // The menu and its picker are built once, on first request, and reused after that.
  if (m_menu)
    return m_menu;
  m_menu = new QMenu;
  auto* picker = new TableSizePicker;
  auto* wa = new QWidgetAction(m_menu);
  wa->setDefaultWidget(picker);
  m_menu->addAction(wa);
  connect(m_menu, &QMenu::aboutToShow, picker, [picker] {
    // Each time the menu opens, the picker is reset to 1×1 and takes focus, so the keyboard can
    // drive it at once.
    picker->setSize(1, 1);
    picker->setFocus();
  });
  connect(picker, &TableSizePicker::chosen, this, [this](int rows, int cols) {
    m_menu->close();
    // Availability is checked again when a size is chosen, because the editor may have changed
    // while the menu was open.
    if (!isAvailable())
      return;
    // Only the rows and columns come from the picker; every other table setting keeps the
    // InsertTableValues defaults.
    InsertTableValues v;
    v.rows = rows;
    v.cols = cols;
    insertTable(editor(), v);
  });
  return m_menu;
}

// ---- operations ------------------------------------------------------------------------------------------

TableAction::TableAction(Op op, const QString& className, const QString& category, QObject* parent)
    : RvAction(className, category, parent), m_op(op)
{
  // Only the vertical-alignment operations and the four single-side border operations are
  // checkable. Both ranges depend on the declaration order of Op.
  setCheckable(op >= Op::VAlignTop && op <= Op::VAlignDefault);
  if (op >= Op::LeftBorder && op <= Op::BottomBorder)
    setCheckable(true);
}

bool TableAction::isAvailable() const
{
  if (!editor())
    return false;
  const QTextCursor c = editor()->textCursor();
  QTextTable* table = tableAt(c);
  if (!table)
    return false;
  // Merging needs a selection that spans several cells. Splitting needs the caret's cell to cover
  // more than one row or column.
  if (m_op == Op::Merge)
    return c.hasComplexSelection();
  if (m_op == Op::Split) {
    const QTextTableCell cell = table->cellAt(c.selectionStart());
    return cell.isValid() && (cell.rowSpan() > 1 || cell.columnSpan() > 1);
  }
  return true;
}

void TableAction::updateState()
{
  setEnabled(isAvailable());
  // A disabled checkable action is unchecked, so a toggle never shows stale state once the caret
  // leaves the table.
  if (!isCheckable() || !isEnabled()) {
    if (isCheckable())
      setChecked(false);
    return;
  }
  const QTextCursor c = editor()->textCursor();
  // The checked state is read from the model shell of the cell at the start of the selection, not
  // from Qt's format.
  const TableCell cell = cellShell(tableAt(c)->cellAt(c.selectionStart()).format().toTableCellFormat());
  switch (m_op) {
  case Op::VAlignTop: setChecked(cell.vAlign == 0); return;
  case Op::VAlignMiddle: setChecked(cell.vAlign == 1); return;
  case Op::VAlignBottom: setChecked(cell.vAlign == 2); return;
  case Op::VAlignDefault: setChecked(cell.vAlign == 3); return;
  case Op::LeftBorder: setChecked(cell.visibleBorders.left); return;
  case Op::RightBorder: setChecked(cell.visibleBorders.right); return;
  case Op::TopBorder: setChecked(cell.visibleBorders.top); return;
  case Op::BottomBorder: setChecked(cell.visibleBorders.bottom); return;
  default: return;
  }
}

void TableAction::execute()
{
  QTextCursor c = editor()->textCursor();
  QTextTable* table = tableAt(c);
  // Properties opens a dialog and makes its own undo step in applyProperties. Every other
  // operation runs inside the EditBlock below.
  if (m_op == Op::Properties) {
    const TableValues before = valuesOf(c);
    TableValues v = before;
    if (editorPrompts().editTable(v))
      applyProperties(before, v);
    return;
  }
  {
    EditBlock step(c);
    run(c, table);
  }
  // This calls the base refresh for this action only, after the EditBlock has closed.
  RvAction::updateState();
}

void TableAction::selectRange(QTextTable* table, int row, int col, int rows, int cols)
{
  QTextCursor c = table->cellAt(row, col).firstCursorPosition();
  // Setting the anchor at the start of the first cell and the position at the end of the last cell
  // gives Qt a rectangular cell selection.
  c.setPosition(table->cellAt(row + rows - 1, col + cols - 1).lastCursorPosition().position(), QTextCursor::KeepAnchor);
  editor()->setTextCursor(c);
}

void TableAction::run(QTextCursor& c, QTextTable* table)
{
  const CellRange r = selectedCells(c, table);
  switch (m_op) {
  // Inserting above or below adds as many rows as are selected: with 2 rows selected starting at
  // row 3, RowsAbove inserts 2 rows at index 3.
  case Op::RowsAbove: table->insertRows(r.row, r.rows); return;
  case Op::RowsBelow: table->insertRows(r.row + r.rows, r.rows); return;
  // The column commands insert a single column, whatever the width of the selection.
  case Op::ColLeft: table->insertColumns(r.col, 1); return;
  case Op::ColRight: table->insertColumns(r.col + r.cols, 1); return;
  case Op::DeleteRows:
    // When every row is selected, the whole table is removed instead of leaving a table with no
    // rows. The same holds for columns below.
    if (r.rows < table->rows())
      table->removeRows(r.row, r.rows);
    else
      removeTable(table);
    return;
  case Op::DeleteTable: removeTable(table); return;
  case Op::DeleteCols:
    if (r.cols < table->columns())
      table->removeColumns(r.col, r.cols);
    else
      removeTable(table);
    return;
  case Op::Merge: table->mergeCells(c); return;
  case Op::Split: split(table); return;
  case Op::SelectTable: selectRange(table, 0, 0, table->rows(), table->columns()); return;
  case Op::SelectRows: selectRange(table, r.row, 0, r.rows, table->columns()); return;
  case Op::SelectCols: selectRange(table, 0, r.col, table->rows(), r.cols); return;
  case Op::SelectCell: {
    const QTextTableCell cell = table->cellAt(r.row, r.col);
    QTextCursor s = cell.firstCursorPosition();
    s.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    editor()->setTextCursor(s);
    return;
  }
  case Op::VAlignTop: setVAlign(c, table, 0); return;
  case Op::VAlignMiddle: setVAlign(c, table, 1); return;
  case Op::VAlignBottom: setVAlign(c, table, 2); return;
  case Op::VAlignDefault: setVAlign(c, table, 3); return;
  case Op::Properties: return;
  case Op::LeftBorder:
  case Op::RightBorder:
  case Op::TopBorder:
  case Op::BottomBorder:
  case Op::AllBorders:
  case Op::NoBorders: toggleBorders(c, table); return;
  }
}

void TableAction::removeTable(QTextTable* table)
{
  QTextDocument* doc = table->document();
  // The paragraph after the table is read before removal so that its formats can be given back to
  // the paragraph recreated below.
  const QTextBlock after = doc->findBlock(table->lastPosition() + 1);
  const QTextBlockFormat afterFormat = after.blockFormat();
  const QTextCharFormat afterChars = after.charFormat();
  QTextCursor whole(doc);
  // The selection runs from one position before the table to one position after it, so the frame
  // and its boundary characters go along with the cells.
  whole.setPosition(table->firstPosition() - 1);
  whole.setPosition(table->lastPosition() + 1, QTextCursor::KeepAnchor);
  whole.removeSelectedText();
  // Removing the frame joins the paragraphs on either side; they stay apart.
  whole.insertBlock(afterFormat, afterChars);
  editor()->setTextCursor(whole);
}

void TableAction::split(QTextTable* table)
{
  const QTextTableCell cell = table->cellAt(editor()->textCursor().selectionStart());
  const int row = cell.row(), col = cell.column(), rows = cell.rowSpan(), cols = cell.columnSpan();
  // The merged cell is split back into single cells. Only the model shells need their spans reset
  // afterwards.
  table->splitCell(row, col, 1, 1);
  // The cells that come back out from under the merge start empty with the merged cell's properties.
  for (int r = row; r < row + rows; ++r)
    for (int c = col; c < col + cols; ++c)
      editCell(table, r, c, [](QTextTableCellFormat&, TableCell& s) { s.colSpan = s.rowSpan = 1; });
}

void TableAction::setVAlign(QTextCursor& c, QTextTable* table, int vAlign)
{
  const CellRange r = selectedCells(c, table);
  // Covered cells in the range are skipped by editCell, so each merged cell is set once.
  for (int row = r.row; row < r.row + r.rows; ++row)
    for (int col = r.col; col < r.col + r.cols; ++col)
      editCell(table, row, col, [vAlign](QTextTableCellFormat& f, TableCell& s) {
        s.vAlign = vAlign;
        f.setVerticalAlignment(qtVAlign(vAlign));
      });
}

void TableAction::toggleBorders(QTextCursor& c, QTextTable* table)
{
  const CellRange r = selectedCells(c, table);
  // The new state is the opposite of the first selected cell's state and is applied to every
  // selected cell, so a mixed selection becomes uniform.
  const TableCell first = cellShell(table->cellAt(r.row, r.col).format().toTableCellFormat());
  // The drawn width comes from the table's cell border width, with at least 1, so turning a side
  // on always shows a visible line.
  const int width = qMax(1, tableShell(table).table->cellBorderWidth);
  for (int row = r.row; row < r.row + r.rows; ++row)
    for (int col = r.col; col < r.col + r.cols; ++col)
      editCell(table, row, col, [&](QTextTableCellFormat& f, TableCell& s) {
        switch (m_op) {
        case Op::LeftBorder: s.visibleBorders.left = !first.visibleBorders.left; break;
        case Op::RightBorder: s.visibleBorders.right = !first.visibleBorders.right; break;
        case Op::TopBorder: s.visibleBorders.top = !first.visibleBorders.top; break;
        case Op::BottomBorder: s.visibleBorders.bottom = !first.visibleBorders.bottom; break;
        case Op::AllBorders: s.visibleBorders = Sides{}; break;
        // NoBorders, and any other operation that reaches this point, hides all four sides.
        default: s.visibleBorders = Sides{false, false, false, false}; break;
        }
        showSides(f, s.visibleBorders, width);
      });
}

TableValues TableAction::valuesOf(const QTextCursor& c)
{
  TableValues v;
  QTextTable* table = tableAt(c);
  if (!table)
    return v;
  const Table t = *tableShell(table).table;
  // A negative bestWidth turns back into a positive percentage; 0 or a positive bestWidth gives 0.
  v.widthPercent = t.bestWidth < 0 ? -t.bestWidth : 0;
  v.borderWidth = t.borderWidth;
  v.borderColor = toQColor(t.borderColor);
  v.cellSpacing = t.cellHSpacing;
  v.cellPadding = t.cellPadding;
  v.cellBorderWidth = t.cellBorderWidth;
  // clWindow and clNone both mean no table colour and are shown as an invalid QColor.
  v.color = t.color == clWindow || t.color == clNone ? QColor() : toQColor(t.color);
  v.headingRows = t.headingRowCount;
  // The cell fields come only from the cell at the start of the selection.
  const QTextTableCell cell = table->cellAt(c.selectionStart());
  const TableCell shell = cellShell(cell.format().toTableCellFormat());
  v.cellColor = shell.color == clNone ? QColor() : toQColor(shell.color);
  v.cellVAlign = shell.vAlign;
  return v;
}

void TableAction::applyProperties(const TableValues& before, const TableValues& v)
{
  QTextCursor c = editor()->textCursor();
  QTextTable* table = tableAt(c);
  if (!table || before == v)
    return;
  EditBlock step(c);
  // The shell is a copy; it is stored back into the format further down.
  Item shell = tableShell(table);
  Table& t = *shell.table;
  t.bestWidth = v.widthPercent > 0 ? -v.widthPercent : 0;
  t.borderWidth = v.borderWidth;
  t.borderColor = v.borderColor.isValid() ? fromQColor(v.borderColor) : clWindowText;
  t.cellHSpacing = t.cellVSpacing = v.cellSpacing;
  t.cellPadding = v.cellPadding;
  t.cellBorderWidth = v.cellBorderWidth;
  // An invalid colour is stored as clWindow, which valuesOf reads back as no colour.
  t.color = v.color.isValid() ? fromQColor(v.color) : clWindow;
  t.headingRowCount = v.headingRows;
  QTextTableFormat tf = table->format();
  tf.setBorder(v.borderWidth);
  // With no colour chosen, Qt draws the border in black while the model keeps clWindowText.
  tf.setBorderBrush(v.borderColor.isValid() ? v.borderColor : QColor(Qt::black));
  tf.setCellSpacing(v.cellSpacing);
  tf.setCellPadding(v.cellPadding);
  tf.setWidth(v.widthPercent > 0 ? QTextLength(QTextLength::PercentageLength, v.widthPercent) : QTextLength());
  if (v.color.isValid())
    tf.setBackground(v.color);
  else
    tf.clearBackground();
  tf.setHeaderRowCount(v.headingRows);
  tf.setProperty(BridgeProperty::ItemShell, QVariant::fromValue(shell));
  table->setFormat(tf);
  // Table-wide fields are written whenever anything changed, but the selected cells are touched
  // only if a cell field changed.
  if (before.cellColor == v.cellColor && before.cellVAlign == v.cellVAlign)
    return;
  const CellRange r = selectedCells(c, table);
  for (int row = r.row; row < r.row + r.rows; ++row)
    for (int col = r.col; col < r.col + r.cols; ++col)
      editCell(table, row, col, [&](QTextTableCellFormat& f, TableCell& s) {
        // Each cell field is written only if the dialog changed it, so a cell colour edit leaves
        // every cell's alignment alone.
        if (before.cellColor != v.cellColor) {
          s.color = v.cellColor.isValid() ? fromQColor(v.cellColor) : clNone;
          if (v.cellColor.isValid())
            f.setBackground(v.cellColor);
          else
            f.clearBackground();
        }
        if (before.cellVAlign != v.cellVAlign) {
          s.vAlign = v.cellVAlign;
          f.setVerticalAlignment(qtVAlign(v.cellVAlign));
        }
      });
}

// ---- grid ------------------------------------------------------------------------------------------------

TableGridAction::TableGridAction(const QString& className, const QString& category, QObject* parent)
    : RvAction(className, category, parent)
{
  setCheckable(true);
  // The grid starts out shown, and setEditor passes that state on to each editor it is given.
  setChecked(true);
}

void TableGridAction::setEditor(RichViewEdit* editor)
{
  RvAction::setEditor(editor);
  // Binding a new editor applies the current check state to it straight away.
  if (editor)
    editor->setShowGridLines(isChecked());
}

void TableGridAction::execute()
{
  // The toggle has already flipped the check.
  editor()->setShowGridLines(isChecked());
}

} // namespace qv::editor
