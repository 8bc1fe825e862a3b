// Preview and record-grid import: row and column counts, headings, skipped header, ragged files.
#include "merge/csv_import.h"
#include "support/scoped_config_home.h"
#include "support/test_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

// Items 1 to 3 fix comma, semicolon and tab whatever the lines hold, item 4 returns the Other text
// even when it is empty, and item 0 or -1 guesses from the two sample lines, e.g. "a;b" and "c;d"
// give ";".
TEST(DelimiterChoice, FixedItemsOtherTextAndGuess)
{
  EXPECT_EQ(delimiterForChoice(1, "x", "a;b", "c;d"), ",");
  EXPECT_EQ(delimiterForChoice(2, "x", "a,b", "c,d"), ";");
  EXPECT_EQ(delimiterForChoice(3, "x", "a,b", "c,d"), "\t");
  EXPECT_EQ(delimiterForChoice(4, "#", "a,b", "c,d"), "#");
  EXPECT_EQ(delimiterForChoice(4, "", "a,b", "c,d"), "") << "caller reports the missing delimiter";
  EXPECT_EQ(delimiterForChoice(0, "x", "a;b", "c;d"), ";");
  EXPECT_EQ(delimiterForChoice(-1, "x", "a|b", "c|d"), "|") << "no item selected guesses too";
}

TEST(CsvPreview, FortyLinesShowTwentyFiveRowsAndCountAll)
{
  CsvStringInfo parser;
  QStringList lines{"Name,City,Zip"};
  for (int i = 1; i < 40; ++i)
    lines << QStringLiteral("P%1,T%1,%1").arg(i);
  const CsvPreview p = buildCsvPreview(lines, parser);
  EXPECT_EQ(p.lineCount, 40);
  EXPECT_EQ(p.rowCount, 25);
  EXPECT_EQ(p.columnCount, 3);
  ASSERT_EQ(p.rows.size(), 25);
  EXPECT_EQ(p.rows.at(0), (QStringList{"Name", "City", "Zip"}));
  EXPECT_EQ(p.rows.at(24), (QStringList{"P24", "T24", "24"}));
  EXPECT_EQ(parser.FieldList(), (QStringList{"P24", "T24", "24"})) << "the parser keeps line 25's fields";
}

TEST(CsvPreview, ColumnsComeFromLineOneAndLongerLinesAreCut)
{
  CsvStringInfo parser;
  const CsvPreview p = buildCsvPreview({"a,b", "1,2,3,4", "5"}, parser);
  EXPECT_EQ(p.columnCount, 2);
  EXPECT_EQ(p.rowCount, 3);
  EXPECT_EQ(p.rows.at(1), (QStringList{"1", "2"}));
  EXPECT_EQ(p.rows.at(2), QStringList{"5"});
}

// The same parser is used for both calls; an empty first line still gives one column and leaves
// the parser in its error state.
TEST(CsvPreview, OneLineAndEmptyFirstLine)
{
  CsvStringInfo parser;
  const CsvPreview one = buildCsvPreview({"a,b"}, parser);
  EXPECT_EQ(one.lineCount, 1);
  EXPECT_EQ(one.rowCount, 2) << "the grid keeps its heading row and one row";
  EXPECT_EQ(one.rows.at(1), QStringList{});
  const CsvPreview empty = buildCsvPreview({""}, parser);
  EXPECT_EQ(empty.columnCount, 1) << "at least one column";
  EXPECT_TRUE(parser.Error());
}

// With no delimiter given, the comma is guessed; the rows include the heading row, so row 39 is
// the last record.
TEST(CsvImport, FortyLineFixtureGivesHeadingAndThirtyNineRecords)
{
  const CsvImportResult r = importCsvFile(test::dataPath("csv/forty_lines.csv"), std::nullopt, false);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  const CsvTable& t = r.table;
  EXPECT_EQ(t.delimiter, ",");
  EXPECT_EQ(t.lineCount, 40);
  EXPECT_EQ(t.rows.size(), 40);
  EXPECT_EQ(t.columns, 3);
  EXPECT_EQ(t.fields(), (QStringList{"Name", "City", "Zip"}));
  EXPECT_EQ(t.row(1), (QStringList{"Person 1", "Town 1", "00001"}));
  EXPECT_EQ(t.row(39), (QStringList{"Person 39", "Town 39", "00039"}));
}

// Skipping the header replaces the first line's names with Field_1 and so on, but keeps that line
// out of the records, so row 1 is Ada in both imports.
TEST(CsvImport, SkipHeaderRowNamesTheFieldsByNumber)
{
  const QString path = test::dataPath("csv/three_lines.csv");
  const CsvImportResult skipped = importCsvFile(path, QStringLiteral(","), true);
  ASSERT_TRUE(skipped.ok);
  EXPECT_EQ(skipped.table.fields(), (QStringList{"Field_1", "Field_2", "Field_3"}));
  ASSERT_EQ(skipped.table.rows.size(), 3);
  EXPECT_EQ(skipped.table.row(1), (QStringList{"Ada", "Lovelace", "ada@example.org"}));
  EXPECT_EQ(skipped.table.row(2), (QStringList{"Alan", "Turing", "alan@example.org"}));

  const CsvImportResult kept = importCsvFile(path, QStringLiteral(","), false);
  EXPECT_EQ(kept.table.fields(), (QStringList{"First", "Last", "Email"}));
  EXPECT_EQ(kept.table.row(1).value(0), "Ada");
  EXPECT_EQ(kept.table.row(2).value(0), "Alan");
}

// Unlike the preview, the import takes the widest line, here 4 fields, and pads shorter lines and
// the heading with empty strings.
TEST(CsvImport, RaggedFileKeepsEveryFieldAndPadsShortRows)
{
  const CsvImportResult r = importCsvFile(test::dataPath("csv/ragged.csv"), QStringLiteral(","), false);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.table.columns, 4) << "the widest line decides, so no field is dropped";
  EXPECT_EQ(r.table.fields(), (QStringList{"a", "b", "", ""}));
  EXPECT_EQ(r.table.row(1), (QStringList{"1", "2", "3", "4"}));
  EXPECT_EQ(r.table.row(2), (QStringList{"5", "", "", ""}));
  const CsvImportResult s = importCsvFile(test::dataPath("csv/ragged.csv"), QStringLiteral(","), true);
  EXPECT_EQ(s.table.fields(), (QStringList{"Field_1", "Field_2", "Field_3", "Field_4"}));
}

// The grid always has a heading row and at least one record row, padded to the column count.
TEST(CsvImport, ShortFilesStillHaveTwoRows)
{
  QTemporaryDir dir;
  const CsvImportResult one = importCsvFile(qv::test::writeTemp(dir, "a,b\n"), QStringLiteral(","), false);
  ASSERT_TRUE(one.ok);
  EXPECT_EQ(one.table.lineCount, 1);
  EXPECT_EQ(one.table.rows.size(), 2) << "heading row plus one empty record row";
  EXPECT_EQ(one.table.row(1), (QStringList{"", ""}));

  // An empty file still counts one line and one column, and the delimiter guessed for it is tab.
  const CsvImportResult empty = importCsvFile(qv::test::writeTemp(dir, ""), std::nullopt, false);
  ASSERT_TRUE(empty.ok);
  EXPECT_EQ(empty.table.lineCount, 1);
  EXPECT_EQ(empty.table.columns, 1);
  EXPECT_EQ(empty.table.rows.size(), 2);
  EXPECT_EQ(empty.table.delimiter, "\t");

  // The final newline adds no line but the blank line before it does, which makes 3, and the empty
  // last line does not lower the column count below 2.
  const CsvImportResult blankTail = importCsvFile(qv::test::writeTemp(dir, "a,b\nc,d\n\n"), QStringLiteral(","), false);
  EXPECT_EQ(blankTail.table.lineCount, 3) << "a blank line before the end is a line";
  EXPECT_EQ(blankTail.table.columns, 2) << "a final empty line does not collapse the grid to one column";
}

// A two-character delimiter does not split these lines, so each stays one field.
TEST(CsvImport, MultiCharacterDelimiterLeavesOneFieldPerLine)
{
  QTemporaryDir dir;
  const CsvImportResult r = importCsvFile(qv::test::writeTemp(dir, "a;;b\nc;;d\n"), QStringLiteral(";;"), false);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.table.columns, 1);
  EXPECT_EQ(r.table.fields(), QStringList{"a;;b"});
}

// The UTF-8 file is read with its semicolon guessed, and the cp1252 file is decoded to the same
// accented names.
TEST(CsvImport, EncodingsDecideTheNames)
{
  const CsvImportResult utf8 = importCsvFile(test::dataPath("csv/names_utf8.csv"), std::nullopt, false);
  ASSERT_TRUE(utf8.ok);
  EXPECT_EQ(utf8.table.delimiter, ";");
  EXPECT_EQ(utf8.table.row(2), (QStringList{QString::fromUtf8("Łukasz"), QString::fromUtf8("Łódź")}));
  const CsvImportResult ansi = importCsvFile(test::dataPath("csv/names_cp1252.csv"), std::nullopt, false);
  ASSERT_TRUE(ansi.ok);
  EXPECT_EQ(ansi.table.row(1), (QStringList{QString::fromUtf8("José"), QString::fromUtf8("Zürich")}));
}

// A path that cannot be read gives ok false with a non-empty error text instead of an empty table.
TEST(CsvImport, UnreadableFileFails)
{
  const CsvImportResult r = importCsvFile("/nonexistent/x.csv", QStringLiteral(","), false);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.isEmpty());
}
