// The document model: flag rules, table spans, deep copies, Unicode flags and the JSON view.
#include "platform/document/document.h"
#include "platform/document/document_json.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace qv::doc;

namespace {

TEST(DocumentModel, ParagraphFlagsExcludeEachOther)
{
  Item item = textItem("x", 0, 0, ItemFlag::UnicodeText | ItemFlag::StartsLine);
  // Setting one paragraph flag replaces the other paragraph flags while leaving UnicodeText alone.
  item.setContinuesParagraph();
  EXPECT_EQ(item.flags, ItemFlag::ContinuesParagraph | ItemFlag::UnicodeText);
  item.setStartsLine();
  EXPECT_EQ(item.flags, ItemFlag::StartsLine | ItemFlag::UnicodeText);
  // With newPage true, the paragraph start is marked by StartsNewPage alone, without StartsLine.
  item.setStartsParagraph(/*newPage=*/true);
  EXPECT_EQ(item.flags, ItemFlag::StartsNewPage | ItemFlag::UnicodeText);
}

TEST(DocumentModel, SpansCoverCellsAndRefuseOverlapsAndEdges)
{
  Table t(3, 3);
  // Arguments are row, column, column span, row span. A 2 by 2 cell at (0,0) covers (0,1), (1,0)
  // and (1,1).
  EXPECT_TRUE(t.setSpan(0, 0, 2, 2));
  EXPECT_FALSE(t.cell(0, 1).exists);
  EXPECT_FALSE(t.cell(1, 1).exists);
  EXPECT_TRUE(t.cell(0, 2).exists);
  EXPECT_FALSE(t.setSpan(1, 0, 1, 1)); // a covered cell cannot own a span
  EXPECT_FALSE(t.setSpan(0, 2, 1, 4)); // leaves the table
  // A cell at (1,2) that is two rows tall covers (2,2).
  EXPECT_TRUE(t.setSpan(1, 2, 1, 2));
  EXPECT_FALSE(t.setSpan(0, 2, 1, 2)); // would swallow the span below it
  EXPECT_FALSE(t.setSpan(2, 0, 3, 1)); // would cover (2, 2), already covered
  // A cell at (2,0) that is two columns wide covers (2,1) without overlapping anything.
  EXPECT_TRUE(t.setSpan(2, 0, 2, 1));
  EXPECT_EQ(t.cell(0, 0).colSpan, 2);
  EXPECT_EQ(t.cell(1, 2).rowSpan, 2);
}

// Rows and columns where no cell starts go; what every remaining cell holds and covers stays.
TEST(DocumentModel, CompactingDropsOnlyRowsAndColumnsWhereNoCellStarts)
{
  // Fields are in setSpan's argument order.
  struct Span {
    int row, col, colSpan, rowSpan;
  };
  struct Case {
    const char* name;
    int rows, cols;
    std::vector<Span> spans;
    int wantRows, wantCols;
    std::vector<Span> wantSpans; // every merged cell afterwards
  };
  const Case cases[] = {
      {"one wide cell per row", 2, 5, {{0, 0, 5, 1}, {1, 0, 5, 1}}, 2, 1, {}},
      {"columns kept by cells below", 2, 4, {{0, 0, 4, 1}, {1, 0, 2, 1}, {1, 2, 2, 1}}, 2, 2, {{0, 0, 2, 1}}},
      {"a tall cell beside rows that end", 3, 2, {{0, 0, 1, 3}, {0, 1, 1, 3}}, 1, 2, {}},
      {"nothing to drop", 2, 2, {{0, 0, 2, 1}}, 2, 2, {{0, 0, 2, 1}}},
  };
  // For example, in "columns kept by cells below" cells start in columns 0 and 2 only. Columns 1
  // and 3 go, giving 2 by 2, and row 0's span shrinks from 4 to 2.
  for (const Case& k : cases) {
    Table t(k.rows, k.cols);
    for (const Span& s : k.spans)
      ASSERT_TRUE(t.setSpan(s.row, s.col, s.colSpan, s.rowSpan)) << k.name;
    // Each existing cell gets a number in storage order, so the check at 810 proves the contents
    // keep their order.
    int n = 0;
    for (TableCell& cell : t.cells)
      if (cell.exists)
        cell.items.push_back(textItem(QString::number(n++), 0, 0));
    compactTableGrid(t);
    ASSERT_EQ(t.rows, k.wantRows) << k.name;
    ASSERT_EQ(t.cols, k.wantCols) << k.name;
    ASSERT_EQ(t.cells.size(), size_t(k.wantRows * k.wantCols)) << k.name;
    // The per-row vectors shrink along with the grid.
    EXPECT_EQ(t.rowVAlign.size(), size_t(k.wantRows)) << k.name;
    EXPECT_EQ(t.rowPageBreakBefore.size(), size_t(k.wantRows)) << k.name;
    Table want(k.wantRows, k.wantCols);
    for (const Span& s : k.wantSpans)
      ASSERT_TRUE(want.setSpan(s.row, s.col, s.colSpan, s.rowSpan)) << k.name;
    int m = 0;
    for (int r = 0; r < t.rows; ++r) {
      for (int c = 0; c < t.cols; ++c) {
        const TableCell& cell = t.cell(r, c);
        EXPECT_EQ(cell.exists, want.cell(r, c).exists) << k.name << " " << r << "," << c;
        if (!cell.exists)
          continue;
        EXPECT_EQ(cell.colSpan, want.cell(r, c).colSpan) << k.name << " " << r << "," << c;
        EXPECT_EQ(cell.rowSpan, want.cell(r, c).rowSpan) << k.name << " " << r << "," << c;
        ASSERT_EQ(cell.items.size(), 1u) << k.name;
        EXPECT_EQ(cell.items[0].text, QString::number(m++)) << k.name; // contents in their order
      }
    }
    // Every number reappears, so no cell's contents were lost.
    EXPECT_EQ(m, n) << k.name;
  }
}

// Tables nested past the limit give up their structure, not their text: the deepest table that stays holds
// what the deeper ones held, in order.
TEST(DocumentModel, TablesNestedTooDeepAreFlattenedKeepingTheirText)
{
  // Two levels past the limit, so exactly two tables must be flattened.
  const int levels = kMaxTableNesting + 2;
  ItemList root;
  ItemList* into = &root;
  for (int level = 1; level <= levels; ++level) {
    Item table;
    table.kind = ItemKind::Table;
    table.table = Boxed<Table>(Table(1, 2));
    // Each table holds its next level in cell (0,0) and its "beside" text in cell (0,1).
    table.table->cell(0, 1).items.push_back(textItem(QStringLiteral("beside %1").arg(level), 0, 0));
    table.table->cell(0, 0).items.push_back(textItem(QStringLiteral("level %1").arg(level), 0, 0));
    into->push_back(std::move(table));
    into = &into->back().table->cell(0, 0).items;
  }
  // The return value counts the tables flattened.
  EXPECT_EQ(flattenDeepTables(root), 2);
  ItemList* cell = &root;
  for (int level = 1; level < kMaxTableNesting; ++level) {
    ASSERT_EQ(cell->back().kind, ItemKind::Table) << level;
    cell = &cell->back().table->cell(0, 0).items;
  }
  ASSERT_EQ(cell->back().kind, ItemKind::Table);
  const ItemList& deepest = cell->back().table->cell(0, 0).items;
  QStringList texts;
  for (const Item& item : deepest) {
    EXPECT_NE(item.kind, ItemKind::Table);
    texts << item.text;
  }
  const int n = kMaxTableNesting;
  // Table n+2 is replaced by its cells' items, cell (0,0) first: level n+2, beside n+2. Table n+1
  // is then replaced the same way, so beside n+1 ends the list.
  EXPECT_EQ(texts, (QStringList{QStringLiteral("level %1").arg(n), QStringLiteral("level %1").arg(n + 1),
                                QStringLiteral("level %1").arg(n + 2), QStringLiteral("beside %1").arg(n + 2),
                                QStringLiteral("beside %1").arg(n + 1)}));
  // Flattening again changes nothing.
  EXPECT_EQ(flattenDeepTables(root), 0); // nothing left to do
}

TEST(DocumentModel, CopiesAreDeep)
{
  Item table;
  table.kind = ItemKind::Table;
  table.table = Boxed<Table>(Table(1, 1));
  table.table->cell(0, 0).items.push_back(textItem("inner", 0, 0));
  Document a;
  a.items.push_back(table);
  // Copying the document also copies the boxed table, so editing b's nested text leaves a
  // untouched.
  Document b = a;
  EXPECT_EQ(a, b);
  b.items[0].table->cell(0, 0).items[0].text = "changed";
  EXPECT_EQ(a.items[0].table->cell(0, 0).items[0].text, "inner");
  EXPECT_NE(a, b);
}

TEST(DocumentModel, UnicodeFlagsFollowTheirStyleInsideCellsToo)
{
  Document d;
  TFontInfo ansi;
  // The appended, default-constructed style becomes style 1, which is not Unicode.
  d.styles.textStyles.append(ansi);
  Item table;
  table.kind = ItemKind::Table;
  table.table = Boxed<Table>(Table(1, 1));
  table.table->cell(0, 0).items.push_back(textItem("in cell", 0, 0));
  d.items = {textItem("a", 0, 0), textItem("b", 1, 0, ItemFlag::UnicodeText), table};
  syncUnicodeFlags(d);
  EXPECT_EQ(d.items[0].flags, ItemFlag::UnicodeText); // style 0 of the default sheet is Unicode
  // Item b uses style 1, so its UnicodeText flag is cleared to match.
  EXPECT_EQ(d.items[1].flags, 0);
  // Items inside table cells follow the same rule as top-level items.
  EXPECT_EQ(d.items[2].table->cell(0, 0).items[0].flags, ItemFlag::UnicodeText);
}

TEST(DocumentModel, JsonNamesEveryKindAndListsExistingCells)
{
  Document d;
  const ItemKind kinds[] = {ItemKind::Text, ItemKind::Line, ItemKind::Tab, ItemKind::Picture, ItemKind::Hotspot,
                            ItemKind::Bullet, ItemKind::Control, ItemKind::Marker, ItemKind::Table};
  // One default item of each kind, so only its kind name tells them apart in the JSON.
  for (ItemKind k : kinds) {
    Item i;
    i.kind = k;
    d.items.push_back(i);
  }
  Table t(2, 2);
  // (0,0) spans two columns, so three cells exist: (0,0), (1,0) and (1,1).
  t.setSpan(0, 0, 2, 1);
  d.items.back().table = Boxed<Table>(t);
  // Only the first item has a checkpoint. Items without one leave out the key entirely.
  d.items.front().checkpoint = Checkpoint{"cp", "", false, false};
  const QJsonObject o = documentToJson(d);
  const QJsonArray items = o["items"].toArray();
  QStringList names;
  for (const auto& v : items)
    names.append(v.toObject()["kind"].toString());
  EXPECT_EQ(names, (QStringList{"text", "line", "tab", "picture", "hotspot", "bullet", "control", "marker", "table"}));
  EXPECT_EQ(items[0].toObject()["checkpoint"].toObject()["name"].toString(), "cp");
  EXPECT_FALSE(items[1].toObject().contains("checkpoint"));
  const QJsonArray cells = items[8].toObject()["cells"].toArray();
  ASSERT_EQ(cells.size(), 3);
  EXPECT_EQ(cells[0].toObject()["colSpan"].toInt(), 2);
  EXPECT_EQ(cells[1].toObject()["row"].toInt(), 1);
  // A document with no layout set gives null, and its background colour is clNone.
  EXPECT_TRUE(o["layout"].isNull());
  EXPECT_EQ(o["background"].toObject()["color"].toInt(), clNone);
}

} // namespace
