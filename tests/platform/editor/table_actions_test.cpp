// Table commands on a 2 × 2 table: the model's rows, columns, spans, cell and table properties afterwards,
// one undo step each, undo restoring the table; enabled and checked states inside and outside the table.
#include "tests/platform/editor/action_fixture.h"

#include "platform/editor/rv_actions_tables.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <QTextTable>

using namespace qv;
using namespace qv::doc;
using qv::test::ActionFixture;

namespace {

// Builds "before", a 2 by 2 table with border width 1 and "after". The cells are filled in
// row-major order, so index i goes to row i / 2 and column i % 2, giving a b over c d.
Document tableDocument()
{
  Document d;
  d.items.push_back(textItem(QStringLiteral("before"), 0, 0, ItemFlag::UnicodeText));
  Item t;
  t.kind = ItemKind::Table;
  Table table(2, 2);
  const char* texts[] = {"a", "b", "c", "d"};
  for (int i = 0; i < 4; ++i)
    table.cells[size_t(i)].items.push_back(textItem(QLatin1String(texts[i]), 0, 0, ItemFlag::UnicodeText));
  table.borderWidth = 1;
  t.table = Boxed<Table>(table);
  d.items.push_back(t);
  d.items.push_back(textItem(QStringLiteral("after"), 0, 0, ItemFlag::UnicodeText));
  return d;
}

// Returns the first top-level table or null; tests use null to detect a deleted table.
const Table* tableIn(const Document& d)
{
  for (const Item& i : d.items)
    if (i.kind == ItemKind::Table)
      return i.table.get();
  return nullptr;
}

// Moves from the document start to the next block, which is the table's first cell because
// "before" is the first block, and returns that table.
QTextTable* qtTable(ActionFixture& f)
{
  QTextCursor c(f.editor.document());
  c.movePosition(QTextCursor::NextBlock);
  return c.currentTable();
}

// Puts the caret at the start of one cell, with no selection.
void inCell(ActionFixture& f, int row, int col)
{
  f.editor.setTextCursor(qtTable(f)->cellAt(row, col).firstCursorPosition());
}

// Selects from the start of the first cell to the end of the last one, which gives a rectangular
// cell selection.
void cells(ActionFixture& f, int row, int col, int lastRow, int lastCol)
{
  QTextCursor c = qtTable(f)->cellAt(row, col).firstCursorPosition();
  c.setPosition(qtTable(f)->cellAt(lastRow, lastCol).lastCursorPosition().position(), QTextCursor::KeepAnchor);
  f.editor.setTextCursor(c);
}

// Returns the text of the cell's first item, or an empty string for an empty cell, so that newly
// inserted cells compare equal to QString().
QString cellText(const Table& t, int row, int col)
{
  const auto& items = t.cell(row, col).items;
  return items.empty() ? QString() : items.front().text;
}

// name labels the instantiated test, action is the object name of the command, prepare places the
// caret and sets prompt answers, and check inspects the model afterwards.
struct Case {
  const char* name;
  const char* action;
  std::function<void(ActionFixture&)> prepare;
  std::function<void(const Document& after)> check;
};

std::vector<Case> tableCases()
{
  return {
      {"row-above", "rvActionTableInsertRowsAbove1", [](ActionFixture& f) { inCell(f, 1, 0); },
       [](const Document& d) {
         const Table& t = *tableIn(d);
         EXPECT_EQ(t.rows, 3);
         EXPECT_EQ(cellText(t, 0, 0), QStringLiteral("a"));
         EXPECT_EQ(cellText(t, 1, 0), QString());
         EXPECT_EQ(cellText(t, 2, 0), QStringLiteral("c"));
       }},
      {"two-rows-below-two-selected", "rvActionTableInsertRowsBelow1", [](ActionFixture& f) { cells(f, 0, 0, 1, 0); },
       [](const Document& d) {
         const Table& t = *tableIn(d);
         EXPECT_EQ(t.rows, 4);
         EXPECT_EQ(cellText(t, 1, 1), QStringLiteral("d"));
         EXPECT_EQ(cellText(t, 3, 1), QString());
       }},
      {"column-left", "rvActionTableInsertColLeft1", [](ActionFixture& f) { inCell(f, 0, 1); },
       [](const Document& d) {
         const Table& t = *tableIn(d);
         EXPECT_EQ(t.cols, 3);
         EXPECT_EQ(cellText(t, 0, 0), QStringLiteral("a"));
         EXPECT_EQ(cellText(t, 0, 2), QStringLiteral("b"));
       }},
      {"column-right", "rvActionTableInsertColRight1", [](ActionFixture& f) { inCell(f, 0, 1); },
       [](const Document& d) {
         EXPECT_EQ(tableIn(d)->cols, 3);
         EXPECT_EQ(cellText(*tableIn(d), 1, 1), QStringLiteral("d"));
       }},
      {"delete-row", "rvActionTableDeleteRows1", [](ActionFixture& f) { inCell(f, 0, 1); },
       [](const Document& d) {
         EXPECT_EQ(tableIn(d)->rows, 1);
         EXPECT_EQ(cellText(*tableIn(d), 0, 0), QStringLiteral("c"));
       }},
      {"delete-column", "rvActionTableDeleteCols1", [](ActionFixture& f) { inCell(f, 1, 0); },
       [](const Document& d) {
         EXPECT_EQ(tableIn(d)->cols, 1);
         EXPECT_EQ(cellText(*tableIn(d), 1, 0), QStringLiteral("d"));
       }},
      {"delete-every-row-deletes-the-table", "rvActionTableDeleteRows1", [](ActionFixture& f) { cells(f, 0, 0, 1, 1); },
       [](const Document& d) { EXPECT_EQ(tableIn(d), nullptr); }},
      {"delete-table", "rvActionTableDeleteTable1", [](ActionFixture& f) { inCell(f, 1, 1); },
       [](const Document& d) {
         EXPECT_EQ(tableIn(d), nullptr);
         EXPECT_EQ(d.items.front().text, QStringLiteral("before"));
         EXPECT_EQ(d.items.back().text, QStringLiteral("after"));
       }},
      {"merge", "rvActionTableMergeCells1", [](ActionFixture& f) { cells(f, 0, 0, 0, 1); },
       [](const Document& d) {
         const Table& t = *tableIn(d);
         EXPECT_EQ(t.cell(0, 0).colSpan, 2);
         EXPECT_FALSE(t.cell(0, 1).exists);
         EXPECT_EQ(t.cell(1, 0).colSpan, 1);
       }},
      {"vertical-middle", "rvActionTableCellVAlignMiddle1", [](ActionFixture& f) { inCell(f, 1, 0); },
       [](const Document& d) {
         EXPECT_EQ(tableIn(d)->cell(1, 0).vAlign, 1);
         EXPECT_EQ(tableIn(d)->cell(0, 0).vAlign, 3);
       }},
      {"left-border-off", "rvActionTableCellLeftBorder1", [](ActionFixture& f) { inCell(f, 0, 0); },
       [](const Document& d) {
         EXPECT_FALSE(tableIn(d)->cell(0, 0).visibleBorders.left);
         EXPECT_TRUE(tableIn(d)->cell(0, 0).visibleBorders.top);
         EXPECT_TRUE(tableIn(d)->cell(0, 1).visibleBorders.left);
       }},
      {"no-borders-on-a-row", "rvActionTableCellNoBorders1", [](ActionFixture& f) { cells(f, 1, 0, 1, 1); },
       [](const Document& d) {
         for (int c = 0; c < 2; ++c) {
           EXPECT_EQ(tableIn(d)->cell(1, c).visibleBorders, (Sides{false, false, false, false}));
           EXPECT_EQ(tableIn(d)->cell(0, c).visibleBorders, Sides{});
         }
       }},
      {"table-properties",
       "rvActionTableProperties1",
       [](ActionFixture& f) {
         inCell(f, 0, 1);
         // The dialog stub first checks that the dialog was filled with the current border width
         // 1, then changes the values.
         f.prompts->table = [](editor::TableValues& v) {
           EXPECT_EQ(v.borderWidth, 1);
           v.borderWidth = 3;
           v.headingRows = 1;
           v.cellPadding = 4;
           v.widthPercent = 80;
           v.cellColor = QColor(255, 0, 0);
           v.cellVAlign = 2;
         };
       },
       [](const Document& d) {
         const Table& t = *tableIn(d);
         EXPECT_EQ(t.borderWidth, 3);
         EXPECT_EQ(t.headingRowCount, 1);
         EXPECT_EQ(t.cellPadding, 4);
         // The width percentage is stored negated as bestWidth, so 80 becomes -80.
         EXPECT_EQ(t.bestWidth, -80);
         EXPECT_EQ(t.cell(0, 1).color, rgbColor(255, 0, 0));
         EXPECT_EQ(t.cell(0, 1).vAlign, 2);
         // The cell colour goes only to the caret's cell (0, 1); (0, 0) stays clNone.
         EXPECT_EQ(t.cell(0, 0).color, clNone);
       }},
  };
}

class TableAction : public ::testing::TestWithParam<Case> {};

TEST_P(TableAction, ChangesTheTableAsOneUndoStep)
{
  const Case& c = GetParam();
  ActionFixture f(tableDocument());
  c.prepare(f);
  // Snapshot of the model taken after preparing, so the later undo is compared against the state
  // right before the command.
  const Document before = f.model();
  // The command must be enabled in the prepared position, otherwise running it would prove
  // nothing.
  ASSERT_TRUE(f.a(c.action)->isEnabled()) << c.action;
  EXPECT_TRUE(f.runAsOneStep(c.action));
  const Document after = f.model();
  EXPECT_NE(after, before);
  c.check(after);
  // The paragraph before the table stays first in every case, including deletions.
  EXPECT_EQ(after.items.front().text, QStringLiteral("before"));
  // A single undo must restore the model exactly.
  f.editor.undo();
  EXPECT_EQ(f.model(), before);
}

// caseName<Case> turns each case into its own named test.
INSTANTIATE_TEST_SUITE_P(Operations, TableAction, ::testing::ValuesIn(tableCases()), test::caseName<Case>);

TEST(TableActions, EnabledOnlyInsideATable)
{
  ActionFixture f(tableDocument());
  // Position 2 lies in "before", outside the table.
  f.caret(2);
  // Every table-category command except inserting a table and the grid toggle is disabled outside
  // a table.
  for (auto* a : f.actions.ActionList1()) {
    if (a->category() == QLatin1String("RVE Table") && a->objectName() != QLatin1String("rvActionInsertTable1")
        && a->objectName() != QLatin1String("rvActionTableGrid1"))
      EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
  }
  EXPECT_TRUE(f.a("rvActionInsertTable1")->isEnabled());
  inCell(f, 0, 0);
  EXPECT_TRUE(f.a("rvActionTableDeleteRows1")->isEnabled());
  EXPECT_TRUE(f.a("rvActionTableProperties1")->isEnabled());
  // With the caret in a single cell, there is nothing to merge or split.
  EXPECT_FALSE(f.a("rvActionTableMergeCells1")->isEnabled());
  EXPECT_FALSE(f.a("rvActionTableSplitCells1")->isEnabled());
  EXPECT_TRUE(f.a("rvActionTableCellVAlignDefault1")->isChecked());
  EXPECT_TRUE(f.a("rvActionTableCellLeftBorder1")->isChecked());
  // Selecting (0, 0) and (1, 0) enables merging; after the merge, the caret in (0, 0) enables
  // splitting, and the split brings (1, 0) back with a row span of 1.
  cells(f, 0, 0, 1, 0);
  EXPECT_TRUE(f.a("rvActionTableMergeCells1")->isEnabled());
  f.a("rvActionTableMergeCells1")->trigger();
  inCell(f, 0, 0);
  EXPECT_TRUE(f.a("rvActionTableSplitCells1")->isEnabled());
  EXPECT_TRUE(f.runAsOneStep("rvActionTableSplitCells1"));
  const Document split = f.model();
  const Table& t = *tableIn(split);
  EXPECT_TRUE(t.cell(1, 0).exists);
  EXPECT_EQ(t.cell(0, 0).rowSpan, 1);
}

TEST(TableActions, ContextMenuOffersTheTableCommandsInsideATable)
{
  ActionFixture f(tableDocument());
  // Builds a fresh popup menu on each call and lists object names, writing a submenu as "menu:"
  // plus the name of its first action.
  const auto captions = [&] {
    std::unique_ptr<QMenu> menu(f.actions.makePopupMenu(&f.editor));
    QStringList out;
    for (QAction* a : menu->actions())
      out << (a->menu() ? QStringLiteral("menu:") + a->menu()->actions().value(0)->objectName() : a->objectName());
    return out;
  };
  f.caret(2);
  QStringList outside = captions();
  EXPECT_TRUE(outside.contains(QStringLiteral("rvActionFontEx1")));
  EXPECT_FALSE(outside.contains(QStringLiteral("menu:rvActionTableInsertRowsAbove1")));
  EXPECT_TRUE(outside.contains(QStringLiteral("rvActionCut1"))); // always offered, greyed with no selection
  EXPECT_FALSE(f.a("rvActionCut1")->isEnabled());
  inCell(f, 0, 0);
  EXPECT_TRUE(captions().contains(QStringLiteral("menu:rvActionTableInsertRowsAbove1")));
}

TEST(TableActions, SelectionCommandsSelectWithoutChangingTheDocument)
{
  ActionFixture f(tableDocument());
  inCell(f, 1, 1);
  f.a("rvActionTableSelectTable1")->trigger();
  int row, rows, col, cols;
  f.editor.textCursor().selectedTableCells(&row, &rows, &col, &cols);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(cols, 2);
  inCell(f, 1, 1);
  f.a("rvActionTableSelectRows1")->trigger();
  f.editor.textCursor().selectedTableCells(&row, &rows, &col, &cols);
  EXPECT_EQ(std::tie(row, rows, col, cols), std::make_tuple(1, 1, 0, 2));
  inCell(f, 1, 1);
  f.a("rvActionTableSelectCols1")->trigger();
  f.editor.textCursor().selectedTableCells(&row, &rows, &col, &cols);
  EXPECT_EQ(std::tie(row, rows, col, cols), std::make_tuple(0, 2, 1, 1));
  inCell(f, 0, 1);
  f.a("rvActionTableSelectCell1")->trigger();
  EXPECT_EQ(f.editor.textCursor().selectedText(), QStringLiteral("b"));
  // The selection commands leave no undo step and do not mark the document modified.
  EXPECT_EQ(f.editor.document()->availableUndoSteps(), 0);
  EXPECT_FALSE(f.editor.isModified());
}

TEST(TableActions, InsertTableFromTheDialogAndFromThePicker)
{
  ActionFixture f(test::twoParagraphs());
  f.caret(5);
  // The insert dialog stub answers with 3 rows, 4 columns, border 2 and 50 percent width.
  f.prompts->insertTable = [](editor::InsertTableValues& v) {
    v.rows = 3;
    v.cols = 4;
    v.borderWidth = 2;
    v.widthPercent = 50;
  };
  EXPECT_TRUE(f.runAsOneStep("rvActionInsertTable1"));
  const Document inserted = f.model();
  const Table* t = tableIn(inserted);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->rows, 3);
  EXPECT_EQ(t->cols, 4);
  EXPECT_EQ(t->borderWidth, 2);
  // The 50 percent width is stored negated, as -50.
  EXPECT_EQ(t->bestWidth, -50);
  // The text around the caret stays on both sides of the table.
  EXPECT_EQ(f.model().items.front().text, QStringLiteral("Hello"));

  ActionFixture g(test::twoParagraphs());
  g.caret(0);
  auto* insert = qobject_cast<editor::InsertTableAction*>(g.a("rvActionInsertTable1"));
  QMenu* menu = insert->sizePickerMenu();
  menu->popup(QPoint(0, 0));
  auto* picker = menu->findChild<editor::TableSizePicker*>();
  ASSERT_NE(picker, nullptr);
  // Two steps right and one down give 3 columns and 2 rows, so the picker starts at one by one.
  QTest::keyClick(picker, Qt::Key_Right);
  QTest::keyClick(picker, Qt::Key_Right);
  QTest::keyClick(picker, Qt::Key_Down);
  EXPECT_EQ(picker->rows(), 2);
  EXPECT_EQ(picker->cols(), 3);
  // Return inserts the chosen size and closes the menu.
  QTest::keyClick(picker, Qt::Key_Return);
  EXPECT_FALSE(menu->isVisible());
  const Document pickedDoc = g.model();
  const Table* picked = tableIn(pickedDoc);
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked->rows, 2);
  EXPECT_EQ(picked->cols, 3);
}

TEST(TableActions, GridLinesAreAViewSetting)
{
  ActionFixture f(tableDocument());
  // Grid lines start on; toggling them changes only the view, not the model, and leaves no undo
  // step.
  EXPECT_TRUE(f.a("rvActionTableGrid1")->isChecked());
  EXPECT_TRUE(f.editor.showGridLines());
  const Document before = f.model();
  f.a("rvActionTableGrid1")->trigger();
  EXPECT_FALSE(f.a("rvActionTableGrid1")->isChecked());
  EXPECT_FALSE(f.editor.showGridLines());
  EXPECT_EQ(f.model(), before);
  EXPECT_EQ(f.editor.document()->availableUndoSteps(), 0);
}

} // namespace
