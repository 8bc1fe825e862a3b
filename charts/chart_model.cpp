// The chart model's defaults and colour rules. QtGui values only.
#include "charts/chart_model.h"

namespace qv::charts {

namespace {

// One row of the table that ties each series type to the name chart files store.
struct TypeName {
  SeriesType type;
  const char* name;
};

// Both directions of the mapping search this one table, so every name seriesTypeName returns for a
// listed type is one seriesTypeFromName accepts.
constexpr TypeName kTypeNames[] = {
    {SeriesType::Bar, "bar"}, {SeriesType::Line, "line"}, {SeriesType::Area, "area"},
    {SeriesType::Pie, "pie"}, {SeriesType::Scatter, "scatter"},
};

} // namespace

QString seriesTypeName(SeriesType type)
{
  for (const TypeName& t : kTypeNames) {
    if (t.type == type)
      return QString::fromLatin1(t.name);
  }
  // Reached only for a value missing from the table; a file written with that empty name would
  // then fail to read.
  return {};
}

std::optional<SeriesType> seriesTypeFromName(const QString& name)
{
  for (const TypeName& t : kTypeNames) {
    // The comparison is exact and case-sensitive: "Bar" does not match "bar".
    if (name == QLatin1String(t.name))
      return t.type;
  }
  return std::nullopt;
}

const QList<SeriesType>& allSeriesTypes()
{
  static const QList<SeriesType> types{SeriesType::Bar, SeriesType::Line, SeriesType::Area, SeriesType::Pie,
                                       SeriesType::Scatter};
  return types;
}

QColor paletteColor(qsizetype index)
{
  // A strong, distinguishable set in the spirit of the classic business-chart palettes.
  static const QRgb kPalette[] = {0xFF0000, 0x00C000, 0xFFFF00, 0x0000FF, 0xFF8040, 0x808080, 0xFF00FF,
                                  0x008080, 0x000080, 0x800000, 0x00FF00, 0x808000, 0x800080, 0xC0C0C0,
                                  0x00FFFF, 0xFF8000};
  constexpr qsizetype count = qsizetype(sizeof(kPalette) / sizeof(kPalette[0]));
  // Wraps any index, negatives included, into the 16 entries: 17 gives 1, and -1 gives ((-1 % 16)
  // + 16) % 16 = 15.
  return QColor(kPalette[((index % count) + count) % count]);
}

QColor seriesColor(const ChartSeries& series, qsizetype seriesIndex)
{
  return series.color.isValid() ? series.color : paletteColor(seriesIndex);
}

QColor pointColor(const ChartSeries& series, qsizetype seriesIndex, qsizetype pointIndex)
{
  // The range check lets callers pass any index; an index out of range falls through to the series
  // rules below.
  if (pointIndex >= 0 && pointIndex < series.points.size() && series.points[pointIndex].color.isValid())
    return series.points[pointIndex].color;
  if (series.colorEachPoint)
    return paletteColor(pointIndex);
  return seriesColor(series, seriesIndex);
}

Chart templateChart()
{
  // Only the texts are set here; the black title and white background come from Chart's member
  // defaults.
  Chart chart;
  chart.title = QStringLiteral("Example Chart");
  chart.legend.title = QStringLiteral("Legend");
  return chart;
}

Chart sampleChart()
{
  Chart chart = templateChart();
  ChartSeries bar;
  bar.type = SeriesType::Bar;
  bar.name = QStringLiteral("Bar");
  bar.colorEachPoint = true;
  bar.marksVisible = true;
  const struct {
    const char* label;
    double y;
  } samples[] = {{"Cars", 120}, {"Phones", 330}, {"Tables", 210}, {"Lamps", 90}, {"Desks", 270}};
  // x counts up from 0, one per sample, so the five bars sit at x 0 to 4.
  double x = 0;
  for (const auto& s : samples)
    bar.points.append({QString::fromLatin1(s.label), x++, s.y, QColor()});
  chart.series.append(bar);
  return chart;
}

} // namespace qv::charts
