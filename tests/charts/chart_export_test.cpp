// Chart pictures: the designed look drawn off screen, and the exported files read back by independent tools
// (gm identify for BMP, wmf2svg for WMF) and, for EMF, walked record by record and played by the document
// library's EMF → WMF converter, whose result wmf2svg reads too.
#include "charts/chart_export.h"
#include "charts/chart_render.h"
#include "platform/document/emf_to_wmf.h"
#include "platform/report/pdf_words.h"
#include "emf_records.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace qv::charts;

namespace {

// Every off-screen chart and export here uses this size, and it is checked again in the WMF header
// and the EMF bounds.
const QSize kSize(448, 268);

// Masks off the alpha byte on both sides and counts pixels whose RGB matches exactly. Antialiased
// edges do not count.
int countColor(const QImage& image, QRgb rgb)
{
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      n += (image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
  return n;
}

QByteArray readAll(const QString& path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds little-endian UTF-16 bytes with no byte-order mark or terminator, so the EMF can be
// searched for text stored as wide characters.
QByteArray utf16(const QString& s)
{
  // Two bytes per QChar. size() counts UTF-16 units, so a character outside the BMP becomes two
  // units.
  QByteArray b(s.size() * 2, '\0');
  for (qsizetype i = 0; i < s.size(); ++i)
    qToLittleEndian(s[i].unicode(), b.data() + 2 * i);
  return b;
}

class ChartExport : public ::testing::Test {
protected:
  QTemporaryDir dir;
  // Rebuilt for each test from sampleChart() at kSize, so no test sees another's changes.
  OffscreenChart chart{sampleChart(), kSize};
};

} // namespace

TEST_F(ChartExport, TheDesignedLookIsDrawn)
{
  const QImage image = chartImage(chart.qchart(), kSize);
  if (qEnvironmentVariableIsSet("QV_CHART_DUMP"))
    image.save(qEnvironmentVariable("QV_CHART_DUMP"));
  ASSERT_EQ(image.size(), kSize);
  // A depth of 24 means the image has no alpha channel.
  EXPECT_EQ(image.depth(), 24);
  // Bars in the palette's first two colours, one colour per point.
  EXPECT_GT(countColor(image, 0xFF0000), 100);
  EXPECT_GT(countColor(image, 0x00C000), 100);
  // The silver border near the left edge; the chart's white inside it.
  int silver = 0;
  for (int x = 0; x < 8; ++x)
    silver += (image.pixel(x, kSize.height() / 2) & 0xFFFFFF) == 0xC0C0C0u;
  EXPECT_GE(silver, 2);
  // A point 20 pixels in from the left and bottom edges, inside the border, must be pure white.
  EXPECT_EQ(image.pixel(20, kSize.height() - 20) & 0xFFFFFF, 0xFFFFFFu);
  // The black title across the top middle.
  int dark = 0;
  for (int y = 4; y < 40; ++y)
    for (int x = kSize.width() / 4; x < kSize.width() * 3 / 4; ++x)
      dark += qGray(image.pixel(x, y)) < 60;
  EXPECT_GT(dark, 30);
}

TEST_F(ChartExport, EverySeriesKindDraws)
{
  // Each kind gets the same three points on an empty template, so any failure belongs to that
  // series type alone.
  for (SeriesType type : allSeriesTypes()) {
    SCOPED_TRACE(seriesTypeName(type).toStdString());
    Chart model = templateChart();
    ChartSeries s;
    s.type = type;
    s.name = QStringLiteral("S");
    s.color = QColor(0x20, 0x40, 0xE0);
    s.points = {{QStringLiteral("a"), 0, 5, QColor()}, {QStringLiteral("b"), 1, 9, QColor()}, {QStringLiteral("c"), 2, 3, QColor()}};
    model.series = {s};
    const QImage image = renderChartImage(model, kSize);
    ASSERT_EQ(image.size(), kSize);
    // A pie colours each slice from the palette; the others draw in the series' colour.
    const QColor expected = type == SeriesType::Pie ? paletteColor(0) : s.color;
    int near = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c(image.pixel(x, y));
        // A pixel is near when its summed channel difference from the expected colour is under 40.
        // This allows for antialiasing, and more than 20 such pixels must appear.
        near += std::abs(c.red() - expected.red()) + std::abs(c.green() - expected.green())
                    + std::abs(c.blue() - expected.blue()) < 40;
      }
    EXPECT_GT(near, 20);
  }
}

TEST_F(ChartExport, BitmapReadsBackAtTheChartsSize)
{
  const QString path = dir.filePath(QStringLiteral("chart.bmp"));
  QString error;
  ASSERT_TRUE(exportChartPicture(chart.qchart(), kSize, path, PictureKind::Bmp, &error)) << error.toStdString();
  const qv::test::ToolRun gm = qv::test::runProgram(QStringLiteral("gm"), {QStringLiteral("identify"),
                                                                          QStringLiteral("-format"),
                                                                          QStringLiteral("%m %w %h %q"), path});
  ASSERT_EQ(gm.exitCode, 0) << gm.err.toStdString();
  // The fields follow the -format string in order, so the first three must read BMP, 448 and 268.
  EXPECT_EQ(gm.out.trimmed(), QStringLiteral("BMP 448 268 8"));
}

TEST_F(ChartExport, WindowsMetafileReadsBackWithItsTextAndShapes)
{
  const QString path = dir.filePath(QStringLiteral("chart.wmf"));
  QString error;
  ASSERT_TRUE(exportChartPicture(chart.qchart(), kSize, path, PictureKind::Wmf, &error)) << error.toStdString();
  const QByteArray wmf = readAll(path);
  // The file must run past the fixed header offsets read below before they are read.
  ASSERT_GT(wmf.size(), 22);
  EXPECT_EQ(qFromLittleEndian<quint32>(wmf.constData()), 0x9AC6CDD7u);
  // The placeable header's box at its units per inch is the chart's size at 96 dpi.
  const int width = qFromLittleEndian<qint16>(wmf.constData() + 10), height = qFromLittleEndian<qint16>(wmf.constData() + 12);
  const int unitsPerInch = qFromLittleEndian<quint16>(wmf.constData() + 14);
  EXPECT_NEAR(width * 96.0 / unitsPerInch, kSize.width(), 1.0);
  EXPECT_NEAR(height * 96.0 / unitsPerInch, kSize.height(), 1.0);
  const QString svg = dir.filePath(QStringLiteral("chart.svg"));
  const qv::test::ToolRun run = qv::test::runProgram(QStringLiteral("wmf2svg"), {QStringLiteral("-o"), svg, path});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QString text = QString::fromUtf8(readAll(svg));
  // wmf2svg writes one <text> per character when the record spaces them: read the characters in order.
  QString words;
  // Captures the text of each <text> node. Joining them in order rebuilds words that were split
  // one character per node.
  static const QRegularExpression textNode(QStringLiteral("<text[^>]*>([^<]*)</text>"));
  for (const QRegularExpressionMatch& m : textNode.globalMatch(text))
    words += m.captured(1);
  if (qEnvironmentVariableIsSet("QV_CHART_DUMP"))
    QFile::copy(path, qEnvironmentVariable("QV_CHART_DUMP") + QStringLiteral(".wmf"));
  EXPECT_TRUE(words.contains(QStringLiteral("Example Chart"))) << words.toStdString();
  EXPECT_TRUE(words.contains(QStringLiteral("Legend")));
  EXPECT_TRUE(words.contains(QStringLiteral("Phones")));
  // More than ten polygons or paths in total, so the bars and frames arrived as shapes.
  EXPECT_GT(text.count(QStringLiteral("<polygon")) + text.count(QStringLiteral("<path")), 10);
  EXPECT_FALSE(text.contains(QStringLiteral("<image"))); // the chart is all vector records
}

TEST_F(ChartExport, EnhancedMetafileIsWellFormedAndPlays)
{
  const QString path = dir.filePath(QStringLiteral("chart.emf"));
  QString error;
  ASSERT_TRUE(exportChartPicture(chart.qchart(), kSize, path, PictureKind::Emf, &error)) << error.toStdString();
  const QByteArray emf = readAll(path);
  const qv::test::EmfWalk walk = qv::test::walkEmf(emf);
  ASSERT_TRUE(walk.ok) << walk.fault.toStdString();
  EXPECT_TRUE(walk.types().contains(84u)); // EXTTEXTOUTW
  EXPECT_TRUE(walk.types().contains(91u)); // POLYPOLYGON16
  EXPECT_FALSE(walk.types().contains(81u)); // no bitmaps: everything is vector
  EXPECT_TRUE(emf.contains(utf16(QStringLiteral("Example Chart"))));
  EXPECT_TRUE(emf.contains(utf16(QStringLiteral("Legend"))));
  // Bounds: the chart's size in pixels, inclusive.
  EXPECT_EQ(qFromLittleEndian<qint32>(emf.constData() + 16), kSize.width() - 1);
  EXPECT_EQ(qFromLittleEndian<qint32>(emf.constData() + 20), kSize.height() - 1);

  const qv::doc::EmfConversion played = qv::doc::convertEmfToWmf(emf);
  ASSERT_TRUE(played.ok) << played.error.toStdString();
  // dropped lists records the converter could not play. It must be empty, so the whole EMF was
  // played.
  EXPECT_TRUE(played.dropped.isEmpty()) << played.dropped.join(QLatin1Char(',')).toStdString();
  // At 2540 units per inch and 96 pixels per inch, 448 × 2540 / 96 ≈ 11853, allowed within 30.
  EXPECT_NEAR(played.frameWidth, kSize.width() * 2540.0 / 96, 30);
  QFile wmf(dir.filePath(QStringLiteral("played.wmf")));
  ASSERT_TRUE(wmf.open(QIODevice::WriteOnly));
  wmf.write(played.wmf);
  wmf.close();
  const qv::test::ToolRun run = qv::test::runProgram(
      QStringLiteral("wmf2svg"), {QStringLiteral("-o"), dir.filePath(QStringLiteral("played.svg")), wmf.fileName()});
  // Only the tool's exit code is checked for the played file.
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
}

TEST_F(ChartExport, FormatsFollowTheNameAndAFailedWriteSaysWhy)
{
  // The folder does not exist, so the write must fail with a message starting "cannot write".
  const QString path = dir.filePath(QStringLiteral("missing-folder/chart.png"));
  QString error;
  EXPECT_FALSE(exportChartPicture(chart.qchart(), kSize, path, PictureKind::Png, &error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("cannot write"))) << error.toStdString();
  const QString jpeg = dir.filePath(QStringLiteral("chart.jpg"));
  ASSERT_TRUE(exportChartPicture(chart.qchart(), kSize, jpeg, PictureKind::Jpeg, &error));
  EXPECT_EQ(QImage(jpeg).size(), kSize);
  // Extensions match regardless of case, and ".JPEG" maps to Jpeg just as ".jpg" does.
  EXPECT_EQ(pictureKindForPath(QStringLiteral("a/B.JPEG")), PictureKind::Jpeg);
  EXPECT_EQ(pictureKindForPath(QStringLiteral("a/b.emf")), PictureKind::Emf);
  // No kind exists for GIF, so the lookup returns an empty optional.
  EXPECT_FALSE(pictureKindForPath(QStringLiteral("a/b.gif")).has_value());
}
