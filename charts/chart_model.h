// The chart as the program keeps it: title, legend and series of points. Plain values, no Qt Charts and no
// widgets, so the chart file reader and the fuzz target need neither.
#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace qv::charts {

enum class SeriesType { Bar, Line, Area, Pie, Scatter };

QString seriesTypeName(SeriesType type);
std::optional<SeriesType> seriesTypeFromName(const QString& name);
const QList<SeriesType>& allSeriesTypes();

struct ChartPoint {
  QString label;
  double x = 0;
  double y = 0;
  QColor color; // invalid: the series' colour (or the palette's, when the series colours each point)
  bool operator==(const ChartPoint&) const = default;
};

struct ChartSeries {
  SeriesType type = SeriesType::Bar;
  QString name;
  QColor color;
  bool colorEachPoint = false;
  bool marksVisible = true;
  QList<ChartPoint> points;
  bool operator==(const ChartSeries&) const = default;
};

struct ChartLegend {
  bool visible = true;
  QString title;
  bool operator==(const ChartLegend&) const = default;
};

struct Chart {
  QString title;
  QColor titleColor = Qt::black;
  QColor background = Qt::white;
  ChartLegend legend;
  QList<ChartSeries> series;
  bool operator==(const Chart&) const = default;
};

// The designed look, without series: white, "Example Chart" in black, legend titled "Legend".
Chart templateChart();
// The designed look with its one bar series "Bar" of a few sample points, one colour per point, marks shown.
Chart sampleChart();

// The colour a point is drawn with: its own, else the palette's for its index when the series colours each
// point, else the series' colour, else the palette's for the series' index.
QColor pointColor(const ChartSeries& series, qsizetype seriesIndex, qsizetype pointIndex);
QColor seriesColor(const ChartSeries& series, qsizetype seriesIndex);
QColor paletteColor(qsizetype index);

} // namespace qv::charts
