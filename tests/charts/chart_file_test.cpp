// ".tee" chart files: every series kind survives a write and a read; damaged, foreign, too new and hostile
// files are refused with a reason; saving is atomic; the save name takes ".tee".
#include "charts/chart_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qv::charts;

namespace {

// Starts from the template and sets a title with non-ASCII text and quotes, non-default colours
// and a hidden legend, so a round trip must keep escaping and every field.
Chart chartOf(SeriesType type)
{
  Chart chart = templateChart();
  chart.title = QStringLiteral("Sales 2026 — Ünïcode & \"quotes\"");
  chart.titleColor = QColor(0x12, 0x34, 0x56);
  chart.legend = {false, QStringLiteral("Key")};
  ChartSeries s;
  s.type = type;
  s.name = seriesTypeName(type) + QStringLiteral(" series");
  s.color = QColor(0x00, 0x80, 0xFF);
  // colorEachPoint is on only for Bar, and marksVisible is off only for Scatter, so both values of
  // each flag are written across the loop.
  s.colorEachPoint = type == SeriesType::Bar;
  s.marksVisible = type != SeriesType::Scatter;
  // Points cover an empty label, a fractional x, a negative y, an x of 1e12, and both a set and an
  // invalid per-point colour.
  s.points = {{QStringLiteral("Jan"), 0, 12.5, QColor()},
              {QStringLiteral("Feb"), 1.25, -3, QColor(0xFF, 0, 0)},
              {QString(), 1e12, 0.1, QColor()}};
  chart.series = {s};
  return chart;
}

// Wraps the series JSON in a valid version-1 header, so any refusal comes from the series part
// alone.
QByteArray withSeries(const QByteArray& seriesJson)
{
  return R"({"format":"quorvale-chart","version":1,"title":"T","series":[)" + seriesJson + "]}";
}

} // namespace

TEST(ChartFile, EverySeriesKindSurvivesWriteAndRead)
{
  QTemporaryDir dir;
  for (SeriesType type : allSeriesTypes()) {
    SCOPED_TRACE(seriesTypeName(type).toStdString());
    const Chart chart = chartOf(type);
    const QString path = dir.filePath(seriesTypeName(type) + QStringLiteral(".tee"));
    QString error;
    ASSERT_TRUE(saveChartFile(chart, path, &error)) << error.toStdString();
    const ChartReadResult read = loadChartFile(path);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.chart, chart);
    // Whole-chart equality is backed by comparing the type name, so a mix-up between kinds reports
    // readable names.
    EXPECT_EQ(seriesTypeName(read.chart.series.first().type), seriesTypeName(type));
  }
}

TEST(ChartFile, TheTemplateAndSampleChartsHaveTheDesignedLook)
{
  const Chart empty = templateChart();
  EXPECT_EQ(empty.title, QStringLiteral("Example Chart"));
  EXPECT_EQ(empty.titleColor, QColor(Qt::black));
  EXPECT_EQ(empty.background, QColor(Qt::white));
  EXPECT_EQ(empty.legend.title, QStringLiteral("Legend"));
  EXPECT_TRUE(empty.series.isEmpty());
  const Chart sample = sampleChart();
  ASSERT_EQ(sample.series.size(), 1);
  EXPECT_EQ(sample.series.first().name, QStringLiteral("Bar"));
  EXPECT_EQ(sample.series.first().type, SeriesType::Bar);
  EXPECT_TRUE(sample.series.first().colorEachPoint);
  EXPECT_TRUE(sample.series.first().marksVisible);
  EXPECT_GE(sample.series.first().points.size(), 3);
  // One colour per point: neighbours differ.
  EXPECT_NE(pointColor(sample.series.first(), 0, 0), pointColor(sample.series.first(), 0, 1));
}

TEST(ChartFile, BadFilesAreRefusedWithAReason)
{
  // Each row gives raw bytes for chartFromJson() and a fragment its error must contain. No file is
  // touched here.
  const struct {
    const char* name;
    QByteArray data;
    const char* reason;
  } rows[] = {
      {"empty", "", "not a chart file"},
      {"truncated", R"({"format":"quorvale-chart","version":1,"series":[{"type":"bar")", "damaged at byte"},
      {"foreign-json", R"({"format":"something-else","version":1})", "not a chart file of this program"},
      {"tee-binary", QByteArray("TPF0\x06TChart\x00\x01", 12), "not a chart file"},
      {"array-root", "[1,2,3]", "not a chart file"},
      {"deep-nesting", R"({"format":"quorvale-chart","version":1,"x":)" + QByteArray(500000, '['), "not a chart file"},
      {"too-new", R"({"format":"quorvale-chart","version":2})", "newer than this program reads"},
      {"no-version", R"({"format":"quorvale-chart"})", "no valid version"},
      {"fractional-version", R"({"format":"quorvale-chart","version":1.5})", "no valid version"},
      {"unknown-type", withSeries(R"({"type":"radar"})"), "unknown series type"},
      {"type-not-text", withSeries(R"({"type":7})"), "must be a text"},
      {"points-not-list", withSeries(R"({"type":"bar","points":{}})"), "must be a list"},
      {"point-not-object", withSeries(R"({"type":"bar","points":[3]})"), "point 1 is not an object"},
      {"huge-number", withSeries(R"({"type":"line","points":[{"y":1e300}]})"), "must be a number"},
      {"bad-colour", withSeries(R"({"type":"pie","color":"red"})"), "#rrggbb"},
      {"flag-not-bool", withSeries(R"({"type":"pie","marksVisible":"yes"})"), "true or false"},
      {"long-title", R"({"format":"quorvale-chart","version":1,"title":")" + QByteArray(2000, 'x') + "\"}",
       "longer than"},
      {"legend-not-object", R"({"format":"quorvale-chart","version":1,"legend":true})", "must be an object"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const ChartReadResult read = chartFromJson(row.data);
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(read.error.contains(QLatin1String(row.reason))) << read.error.toStdString();
  }
}

// Each cap is exceeded by exactly one. The loops run kMaxSeries + 1 and kMaxPointsPerSeries + 1
// times.
TEST(ChartFile, SizesAreCappedBeforeTheWorkIsDone)
{
  QByteArray many = R"({"format":"quorvale-chart","version":1,"series":[)";
  for (qsizetype i = 0; i <= kMaxSeries; ++i)
    many += QByteArray(i ? "," : "") + R"({"type":"bar"})";
  many += "]}";
  EXPECT_TRUE(chartFromJson(many).error.contains(QLatin1String("too many series")));

  QByteArray points = R"({"type":"line","points":[)";
  for (qsizetype i = 0; i <= kMaxPointsPerSeries; ++i)
    points += i ? ",{}" : "{}";
  points += "]}";
  EXPECT_TRUE(chartFromJson(withSeries(points)).error.contains(QLatin1String("too many points")));

  QTemporaryDir dir;
  QFile big(dir.filePath(QStringLiteral("big.tee")));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  // Resizing to one byte over kMaxChartFileBytes writes no content. The file must be refused for
  // its size alone.
  ASSERT_TRUE(big.resize(kMaxChartFileBytes + 1));
  big.close();
  const ChartReadResult read = loadChartFile(big.fileName());
  EXPECT_FALSE(read.ok);
  EXPECT_TRUE(read.error.contains(QLatin1String("larger than"))) << read.error.toStdString();
}

TEST(ChartFile, AFailedSaveSaysWhyAndLeavesNoFile)
{
  QTemporaryDir dir;
  // A plain file stands where the target folder should be, so the save cannot create chart.tee.
  QFile blocker(dir.filePath(QStringLiteral("not-a-folder")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString path = dir.filePath(QStringLiteral("not-a-folder/chart.tee"));
  QString error;
  EXPECT_FALSE(saveChartFile(sampleChart(), path, &error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("cannot write ") + path)) << error.toStdString();
  // Hidden files are listed too, so no temporary or partial file may remain beside the blocker.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"not-a-folder"});
}

TEST(ChartFile, TheSaveNameTakesTheTeeExtension)
{
  const struct {
    const char* in;
    const char* out;
  } rows[] = {
      {"/data/sales.dat", "/data/sales.tee"}, {"/data/sales", "/data/sales.tee"},
      {"/data/sales.tee", "/data/sales.tee"}, {"/data.v2/report", "/data.v2/report.tee"},
      {"/data/archive.tar.gz", "/data/archive.tar.tee"}, {"/data/.hidden", "/data/.hidden.tee"},
  };
  // Only the last suffix is replaced: archive.tar.gz becomes archive.tar.tee, a dot in a folder
  // name is kept, and ".hidden" counts as having no extension.
  for (const auto& row : rows)
    EXPECT_EQ(teeFileName(QLatin1String(row.in)), QLatin1String(row.out)) << row.in;
}
