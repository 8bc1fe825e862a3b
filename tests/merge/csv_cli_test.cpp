// quorvale-cli csv: the grid and field list as JSON, delimiter options, failures.
#include "support/cli_runner.h"
#include "support/scoped_config_home.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using qv::test::runCli;

namespace {

// Turns a JSON array into strings; any entry that is not a string becomes an empty string.
QStringList strings(const QJsonValue& v)
{
  QStringList out;
  for (const QJsonValue& e : v.toArray())
    out << e.toString();
  return out;
}

} // namespace

// QJsonObject keeps its keys sorted, so this checks the exact set of keys in the printed result.
TEST(CsvCli, PrintsTheGridOfAGuessedFile)
{
  const auto r = runCli({"csv", qv::test::dataPath("csv/names_utf8.csv")});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  const QJsonObject o = r.json().object();
  EXPECT_EQ(o.keys(), (QStringList{"columns", "delimiter", "fields", "lineCount", "rows"}));
  EXPECT_EQ(o.value("delimiter").toString(), ";");
  // lineCount counts every line of the file, while rows leaves out the first line, which gives the
  // field names.
  EXPECT_EQ(o.value("lineCount").toInt(), 3);
  EXPECT_EQ(o.value("columns").toInt(), 2);
  EXPECT_EQ(strings(o.value("fields")), (QStringList{"Name", "City"}));
  const QJsonArray rows = o.value("rows").toArray();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(strings(rows.at(0)), (QStringList{QString::fromUtf8("José"), QString::fromUtf8("Zürich")}));
  EXPECT_EQ(strings(rows.at(1)), (QStringList{QString::fromUtf8("Łukasz"), QString::fromUtf8("Łódź")}));
}

// The cp1252 file is decoded to the right characters; with --skip-header the first line is
// replaced by numbered field names and is still not printed as a row.
TEST(CsvCli, Cp1252FileAndSkipHeader)
{
  const auto r = runCli({"csv", qv::test::dataPath("csv/names_cp1252.csv"), "--skip-header"});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  const QJsonObject o = r.json().object();
  EXPECT_EQ(strings(o.value("fields")), (QStringList{"Field_1", "Field_2"}));
  const QJsonArray rows = o.value("rows").toArray();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(strings(rows.at(1)), (QStringList{QString::fromUtf8("François"), QString::fromUtf8("“Nîmes”")}));
}

TEST(CsvCli, DelimiterOptionAndPaddedRows)
{
  // The file has no tab, so forcing tab leaves each line as a single column.
  const auto tab = runCli({"csv", qv::test::dataPath("csv/three_lines.csv"), "--delimiter", "tab"});
  ASSERT_EQ(tab.exitCode, 0);
  EXPECT_EQ(tab.json().object().value("delimiter").toString(), "\t");
  EXPECT_EQ(tab.json().object().value("columns").toInt(), 1);

  // The widest line sets the column count, short lines and the field list are padded with empty
  // strings.
  const auto ragged = runCli({"csv", qv::test::dataPath("csv/ragged.csv"), "--delimiter", ","});
  ASSERT_EQ(ragged.exitCode, 0);
  const QJsonObject o = ragged.json().object();
  EXPECT_EQ(o.value("columns").toInt(), 4);
  EXPECT_EQ(strings(o.value("fields")), (QStringList{"a", "b", "", ""}));
  EXPECT_EQ(strings(o.value("rows").toArray().at(1)), (QStringList{"5", "", "", ""}));
}

// All 39 data lines are printed, more than the dialog preview's 25 rows.
TEST(CsvCli, FortyLines)
{
  const auto r = runCli({"csv", qv::test::dataPath("csv/forty_lines.csv")});
  ASSERT_EQ(r.exitCode, 0);
  const QJsonObject o = r.json().object();
  EXPECT_EQ(o.value("lineCount").toInt(), 40);
  EXPECT_EQ(o.value("rows").toArray().size(), 39);
}

// Usage errors exit 2 and a file that cannot be read exits 1; each failure prints nothing on
// stdout and exactly one line on stderr.
TEST(CsvCli, FailuresAreOneLineAndNonZero)
{
  struct Case {
    QStringList args;
    int code;
  } cases[] = {
      {{"csv"}, 2},
      {{"csv", qv::test::dataPath("csv/ragged.csv"), "--delimiter", ""}, 2},
      {{"csv", qv::test::dataPath("csv/ragged.csv"), "--bogus"}, 2},
      {{"csv", "/nonexistent/x.csv"}, 1},
  };
  for (const Case& c : cases) {
    const auto r = runCli(c.args);
    EXPECT_EQ(r.exitCode, c.code) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.constData();
  }
}
