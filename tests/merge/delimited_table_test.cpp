// The delimited table's rows and columns from the lines of a file.
#include "merge/delimited_table.h"

#include <gtest/gtest.h>

namespace {

// Cell texts row by row; "" for a cell left with its initial empty paragraph.
QList<QStringList> texts(const qv::doc::Table& t)
{
  // Walks row by row and column by column and reads only the first item of each cell; later items
  // of a cell are ignored.
  QList<QStringList> rows;
  for (int r = 0; r < t.rows; ++r) {
    QStringList row;
    for (int c = 0; c < t.cols; ++c) {
      const auto& items = t.cell(r, c).items;
      row << (items.empty() ? QString() : items.front().text);
    }
    rows << row;
  }
  return rows;
}

// One table case; lineCount is passed along with the lines and equals the list's size in every
// case below.
struct Case {
  const char* name;
  QStringList lines;
  int lineCount;
  bool skipHeader;
  QString delimiter;
  QList<QStringList> expected; // empty: no table
};

TEST(DelimitedTable, RowsColumnsAndStops)
{
  // The column count is that of the widest row ("1,2,3" gives three), and shorter rows are padded
  // with empty cells. Reading stops at the first empty line; an empty first line, or a header that
  // is skipped with nothing after it, gives no table.
  const Case cases[] = {
      {"longer-second-line", {"a,b", "1,2,3", "x"}, 3, false, ",",
       {{"a", "b", ""}, {"1", "2", "3"}, {"x", "", ""}}},
      {"skip-header", {"h1,h2", "1,2", "3,4"}, 3, true, ",", {{"1", "2"}, {"3", "4"}}},
      {"stops-at-empty-line", {"a;b", "", "c;d"}, 3, false, ";", {{"a", "b"}}},
      {"first-line-empty", {"", "a,b"}, 2, false, ",", {}},
      {"quoted-delimiter-stays", {"\"x,y\",z"}, 1, false, ",", {{"x,y", "z"}}},
      {"empty-field-between", {"a,,b"}, 1, false, ",", {{"a", "", "b"}}},
      {"only-header-skipped", {"h1,h2"}, 1, true, ",", {}},
      {"tab", {"a\tb", "c\td"}, 2, false, "\t", {{"a", "b"}, {"c", "d"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto table = qv::BuildDelimitedTable(c.lines, c.lineCount, c.skipHeader, c.delimiter);
    // An empty expected list means BuildDelimitedTable must return no table at all.
    if (c.expected.isEmpty()) {
      EXPECT_FALSE(table.has_value());
      continue;
    }
    // ASSERT keeps the dereference below from running on an empty optional.
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(texts(*table), c.expected);
  }
}

TEST(DelimitedTable, CellsUseTheFirstStylesAsOneParagraph)
{
  // Each cell's text is a single item with style 0 and paragraph 0 that starts its own paragraph.
  const auto table = qv::BuildDelimitedTable({"a,b"}, 1, false, ",");
  ASSERT_TRUE(table.has_value());
  const auto& items = table->cell(0, 1).items;
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items.front().styleNo, 0);
  EXPECT_EQ(items.front().paraNo, 0);
  EXPECT_FALSE(items.front().continuesParagraph());
}

} // namespace
