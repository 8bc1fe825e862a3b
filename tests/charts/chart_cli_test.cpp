// quorvale-cli chart: a new chart file, and a chart file drawn into each picture format at a chosen size;
// bad arguments and bad files fail with one line.
#include "charts/chart_file.h"
#include "support/cli_runner.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using qv::test::runCli;

// The new command is given a .dat name but writes the chart beside it with a .tee extension. Its
// JSON stdout reports the real path in "output".
TEST(ChartCli, NewWritesTheDesignedChartAndRenderDrawsItInEveryFormat)
{
  QTemporaryDir dir;
  const auto made = runCli({"chart", "new", dir.filePath("sales.dat")});
  ASSERT_EQ(made.exitCode, 0) << made.err.constData();
  const QString tee = dir.filePath("sales.tee");
  EXPECT_EQ(QJsonDocument::fromJson(made.out).object().value("output").toString(), tee);
  const qv::charts::ChartReadResult read = qv::charts::loadChartFile(tee);
  ASSERT_TRUE(read.ok) << read.error.toStdString();
  // A freshly made chart file must load back equal to sampleChart().
  EXPECT_EQ(read.chart, qv::charts::sampleChart());

  // Each row names an output file, the leading bytes that file must start with, and the format
  // name the command must report.
  const struct {
    const char* name;
    const char* magic;
    const char* format;
  } rows[] = {{"c.png", "\x89PNG", "png"},       {"c.jpg", "\xFF\xD8", "jpeg"},
              {"c.bmp", "BM", "bmp"},            {"c.wmf", "\xD7\xCD\xC6\x9A", "wmf"},
              {"c.emf", "\x01\x00\x00\x00", "emf"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const QString out = dir.filePath(QLatin1String(row.name));
    // Only the output name differs between rows, so the picture format is chosen from its
    // extension alone.
    const auto r = runCli({"chart", "render", tee, out, "--size", "320x200"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const QJsonObject result = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(result.value("format").toString(), QLatin1String(row.format));
    EXPECT_EQ(result.value("width").toInt(), 320);
    // The chart written by "chart new" holds one series, and every format reports it.
    EXPECT_EQ(result.value("series").toInt(), 1);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith(row.magic));
  }
  // Only PNG and BMP are loaded as images to confirm 320×200. The other formats are checked by
  // their leading bytes only.
  EXPECT_EQ(QImage(dir.filePath("c.png")).size(), QSize(320, 200));
  EXPECT_EQ(QImage(dir.filePath("c.bmp")).size(), QSize(320, 200));
}

// Each row gives the arguments, the expected exit code (2 for usage and argument errors, 1 for
// unreadable charts) and a fragment the single stderr line must contain.
TEST(ChartCli, BadArgumentsAndFilesFailWithOneLine)
{
  QTemporaryDir dir;
  const QString tee = dir.filePath("ok.tee");
  ASSERT_EQ(runCli({"chart", "new", tee}).exitCode, 0);
  QFile damaged(dir.filePath("damaged.tee"));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  // Valid JSON with the right format and version, but "series" is a number, so reading fails with
  // "must be a list".
  damaged.write(R"({"format":"quorvale-chart","version":1,"series":7})");
  damaged.close();
  const struct {
    const char* name;
    QStringList args;
    int exit;
    const char* says;
  } rows[] = {
      {"no-files", {"chart", "render"}, 2, "usage: chart render"},
      {"bad-size", {"chart", "render", tee, dir.filePath("x.png"), "--size", "0x5"}, 2, "--size"},
      {"huge-size", {"chart", "render", tee, dir.filePath("x.png"), "--size", "90000x5"}, 2, "--size"},
      {"bad-extension", {"chart", "render", tee, dir.filePath("x.gif")}, 2, "extension"},
      {"missing-chart", {"chart", "render", dir.filePath("none.tee"), dir.filePath("x.png")}, 1, "cannot open"},
      {"damaged-chart", {"chart", "render", damaged.fileName(), dir.filePath("x.png")}, 1, "must be a list"},
      {"new-usage", {"chart", "new"}, 2, "usage: chart new"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto r = runCli(row.args);
    EXPECT_EQ(r.exitCode, row.exit) << r.err.constData();
    // Exactly one newline in stderr, so every failure is reported as a single line.
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.constData();
    EXPECT_TRUE(r.err.contains(row.says)) << r.err.constData();
  }
  // Several rows name x.png as their output. None of them may leave a file behind, whether it
  // failed on arguments or on the chart.
  EXPECT_FALSE(QFile::exists(dir.filePath("x.png")));
}
