// Placeholder substitution: matching rules, nesting, split placeholders, tables and other items.
#include "merge/replace_fields.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// The headings include a duplicate that differs only in case and one empty heading; kRecord gives
// each heading's value at the same index.
const QStringList kHeadings{"Name", "City", "name", ""};
const QStringList kRecord{"Ann", "Oslo", "ANN-3", "blank"};

struct TextCase {
  const char* text;
  const char* expected;
  int replaced;
};

} // namespace

TEST(FieldValue, CaseInsensitiveLastMatchWinsMissingIsEmpty)
{
  // "NAME" matches both "Name" and "name", and the later value "ANN-3" is returned. A heading past
  // the end of the record gives an empty value.
  EXPECT_EQ(FieldValue("NAME", kHeadings, kRecord), "ANN-3") << "the last of duplicate headings wins";
  EXPECT_EQ(FieldValue("city", kHeadings, kRecord), "Oslo");
  EXPECT_EQ(FieldValue("Zip", kHeadings, kRecord), "");
  EXPECT_EQ(FieldValue("", kHeadings, kRecord), "blank") << "an empty heading matches the empty name";
  EXPECT_EQ(FieldValue("", {"A"}, {"x"}), "");
  EXPECT_EQ(FieldValue("City", kHeadings, {"only one"}), "") << "short record row";
}

TEST(ReplaceFieldsInText, Cases)
{
  // Only the innermost braces are replaced, so "{a{City}}" keeps its outer pair. An unknown name
  // such as "{Zip}" still counts as one replacement and becomes empty, and "{}" takes the empty
  // heading's value.
  const TextCase cases[] = {
      {"Dear {Name},", "Dear ANN-3,", 1},
      {"{City}{CITY}", "OsloOslo", 2},
      {"{a{City}}", "{aOslo}", 1},
      {"{Zip} code", " code", 1},
      {"{}", "blank", 1},
      {"no braces", "no braces", 0},
      {"} {City {", "} {City {", 0},
      {"{{City}", "{Oslo", 1},
      {"{City}}", "Oslo}", 1},
      {"", "", 0},
  };
  for (const TextCase& c : cases) {
    // n starts at -1, so a count of 0 is seen to be written rather than left unset.
    int n = -1;
    EXPECT_EQ(replaceFieldsInText(c.text, kHeadings, kRecord, &n), QString::fromUtf8(c.expected)) << c.text;
    EXPECT_EQ(n, c.replaced) << c.text;
  }
}

TEST(ReplaceFieldsInText, ValuesWithBracesAreNotRescanned)
{
  // Substituted values are not scanned again, so a value "{B}" stays literal instead of becoming
  // "x".
  EXPECT_EQ(replaceFieldsInText("{A}{B}", {"A", "B"}, {"{B}", "x"}), "{B}x");
  EXPECT_EQ(replaceFieldsInText("{A}", {"A", "B"}, {"{B", "x"}), "{B");
}

// Placeholders are replaced only inside a single text item or table cell. One split across two
// items, and a picture's name, stay as they are. After setSpan, cell(0,1) reports exists false,
// and its item is skipped.
TEST(ReplaceFields, OnlyWholeTextItemsAndTableCells)
{
  doc::Document d;
  d.items.push_back(doc::textItem("Hi {Name}", 0, 0));
  d.items.push_back(doc::textItem("{N", 1, 0));          // split: "N" bold, rest plain
  d.items.push_back(doc::textItem("ame}", 0, 0));
  doc::Item pic;
  pic.kind = doc::ItemKind::Picture;
  pic.name = "{City}";
  d.items.push_back(pic);

  doc::Table table(2, 2);
  table.cell(0, 0).items.push_back(doc::textItem("{City}", 0, 0));
  table.cell(1, 1).items.push_back(doc::textItem("x{name}", 0, 0));
  ASSERT_TRUE(table.setSpan(0, 0, 2, 1));
  table.cell(0, 1).items.push_back(doc::textItem("{City}", 0, 0)); // covered: holds nothing by rule
  doc::Item tableItem;
  tableItem.kind = doc::ItemKind::Table;
  tableItem.table = doc::Boxed<doc::Table>(table);
  d.items.push_back(tableItem);

  // Three replacements: "Hi {Name}", cell(0,0) and cell(1,1).
  EXPECT_EQ(ReplaceFields(d, kHeadings, kRecord), 3);
  EXPECT_EQ(d.items[0].text, "Hi ANN-3");
  // The replaced item keeps its style.
  EXPECT_EQ(d.items[0].styleNo, 0);
  EXPECT_EQ(d.items[1].text, "{N");
  EXPECT_EQ(d.items[2].text, "ame}");
  EXPECT_EQ(d.items[3].name, "{City}");
  const doc::Table& t = *d.items[4].table;
  EXPECT_EQ(t.cell(0, 0).items[0].text, "Oslo");
  EXPECT_EQ(t.cell(1, 1).items[0].text, "xANN-3");
  EXPECT_FALSE(t.cell(0, 1).exists);
  EXPECT_EQ(t.cell(0, 1).items[0].text, "{City}") << "covered cells are skipped";
}
