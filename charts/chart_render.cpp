// Chart model → Qt Charts: the designed look, the five series kinds, axes, marks and the framed legend.
#include "charts/chart_render.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLinearGradient>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace qv::charts {

namespace {

// Pixels between the legend title's line and the first legend entry; part of the top margin
// setTitle reserves.
constexpr int kTitleGap = 4;

// A vertical gradient: gray at the top and bottom edges of `r`, white across its middle.
QLinearGradient grayWhiteGray(const QRectF& r)
{
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, QColor(0xC0, 0xC0, 0xC0));
  g.setColorAt(0.5, Qt::white);
  g.setColorAt(1, QColor(0xC0, 0xC0, 0xC0));
  return g;
}

// Up to 10 significant digits with trailing zeros dropped: 120 gives "120", 0.1 + 0.2 gives "0.3",
// and 1e12 gives "1e+12".
QString markText(double v)
{
  return QString::number(v, 'g', 10);
}

} // namespace

// The legend's rounded gray–white–gray frame with the legend title above its entries, drawn behind the
// legend's own items (Qt's legend has neither a title nor rounded corners).
class LegendFrame : public QGraphicsItem {
public:
  // As the legend's child, the frame follows its position and visibility, and
  // ItemStacksBehindParent keeps it under the entries.
  explicit LegendFrame(QLegend* legend) : QGraphicsItem(legend), m_legend(legend)
  {
    setFlag(ItemStacksBehindParent);
  }
  void setTitle(const QString& title)
  {
    // Called before the margins change, since the new margins can resize the legend and so the
    // frame's bounds.
    prepareGeometryChange();
    m_title = title;
    const QFontMetrics fm(titleFont());
    // The top margin grows by the bold title's line height plus the gap; a 16-px line gives 4 + 16
    // + 4 = 24. With an empty title, the margins are 6, 4, 6, 4.
    const int titleHeight = title.isEmpty() ? 0 : fm.height() + kTitleGap;
    m_legend->setContentsMargins(6, 4 + titleHeight, 6, 4);
    update();
  }
  // Two pixels beyond the legend on every side, so the antialiased edge of the frame is inside the
  // repainted area.
  QRectF boundingRect() const override { return m_legend->rect().adjusted(-2, -2, 2, 2); }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
  {
    // Inset by one pixel so the 1-px pen stays inside the legend; a legend 4 px or smaller in
    // either direction draws nothing.
    const QRectF r = m_legend->rect().adjusted(1, 1, -1, -1);
    if (r.width() <= 2 || r.height() <= 2)
      return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    painter->setBrush(grayWhiteGray(r));
    painter->drawRoundedRect(r, 6, 6);
    if (!m_title.isEmpty()) {
      painter->setFont(titleFont());
      painter->setPen(Qt::black);
      // Drawn into the space that setTitle's top margin keeps free above the entries.
      painter->drawText(r.adjusted(6, 3, -6, 0), Qt::AlignHCenter | Qt::AlignTop, m_title);
    }
    painter->restore();
  }

private:
  QFont titleFont() const
  {
    // Follows the legend's font, so the height setTitle reserves and the text paint draws agree.
    QFont f = m_legend->font();
    f.setBold(true);
    return f;
  }
  QLegend* m_legend;
  QString m_title;
};

ChartPresenter::ChartPresenter(QChart* chart, QObject* parent) : QObject(parent), m_chart(chart)
{
  Q_ASSERT(chart && "a presenter needs a chart to show on");
  // Created before applyLook, which sets the legend title through m_legendFrame.
  m_legendFrame = new LegendFrame(m_chart->legend());
  // Shows the look of a default model until setChart supplies a real one.
  applyLook();
}

ChartPresenter::~ChartPresenter()
{
  // The frame is the legend's child; the legend dies with the chart, which may already be gone.
}

void ChartPresenter::setChart(const Chart& chart)
{
  // Copied first because applyLook and addSeries read only m_model.
  m_model = chart;
  m_chart->removeAllSeries();
  // Removing the series leaves the axes on the chart, so each axis is detached and deleted here;
  // otherwise every setChart would add another set of axes.
  for (QAbstractAxis* axis : m_chart->axes())
    m_chart->removeAxis(axis), delete axis;
  // applyLook runs again so the background, title, legend visibility and legend title follow the
  // new model.
  applyLook();
  addSeries();
}

void ChartPresenter::applyLook()
{
  m_chart->setBackgroundVisible(true);
  // An invalid model colour falls back to the designed white, as the title below falls back to
  // black.
  m_chart->setBackgroundBrush(m_model.background.isValid() ? m_model.background : QColor(Qt::white));
  m_chart->setBackgroundPen(QPen(QColor(0xC0, 0xC0, 0xC0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  m_chart->setBackgroundRoundness(10);
  m_chart->setDropShadowEnabled(false);
  m_chart->setTitle(m_model.title);
  m_chart->setTitleBrush(m_model.titleColor.isValid() ? m_model.titleColor : QColor(Qt::black));
  QFont titleFont = m_chart->titleFont();
  // At least 11 pt, while a larger default title font is kept as it is.
  titleFont.setPointSizeF(std::max(titleFont.pointSizeF(), 11.0));
  titleFont.setBold(true);
  m_chart->setTitleFont(titleFont);
  m_chart->setMargins(QMargins(8, 8, 8, 8));
  // The border at the chart's edge, as the designed look has it (Qt Charts insets it by default).
  if (m_chart->layout())
    m_chart->layout()->setContentsMargins(1, 1, 1, 1);
  QLegend* legend = m_chart->legend();
  legend->setVisible(m_model.legend.visible);
  legend->setAlignment(Qt::AlignRight);
  legend->setBackgroundVisible(false);
  legend->setLabelColor(Qt::black);
  m_legendFrame->setTitle(m_model.legend.title);
}

void ChartPresenter::addSeries()
{
  QBarCategoryAxis* categories = nullptr;
  QValueAxis* xAxis = nullptr;
  QValueAxis* yAxis = nullptr;
  // Creates each value axis at most once and adds it to the chart, so every later series shares
  // it; xAxis and yAxis stay null when only pies are shown.
  auto valueAxis = [this](QValueAxis*& axis, Qt::Alignment where) {
    if (!axis) {
      axis = new QValueAxis;
      axis->setLabelFormat(QStringLiteral("%g"));
      m_chart->addAxis(axis, where);
    }
    return axis;
  };
  // Both start at 0, so the y range always includes zero: values from 50 to 80 give lowest 0 and
  // highest 80.
  double lowest = 0, highest = 0;
  for (qsizetype si = 0; si < m_model.series.size(); ++si) {
    const ChartSeries& s = m_model.series[si];
    const QColor color = seriesColor(s, si);
    if (s.type == SeriesType::Pie) {
      auto* pie = new QPieSeries;
      pie->setName(s.name);
      for (qsizetype pi = 0; pi < s.points.size(); ++pi) {
        const ChartPoint& p = s.points[pi];
        // Negative values become empty slices, and a point with no label is named by its value.
        QPieSlice* slice = pie->append(p.label.isEmpty() ? markText(p.y) : p.label, std::max(0.0, p.y));
        // Slices always differ: a pie colours each point.
        slice->setBrush(p.color.isValid() ? p.color : paletteColor(pi));
        slice->setLabelVisible(s.marksVisible);
        slice->setLabel(p.label.isEmpty() ? markText(p.y) : p.label);
      }
      m_chart->addSeries(pie);
      continue;
    }
    // Pies skipped this step, so only bar and XY values feed the y range.
    for (const ChartPoint& p : s.points)
      lowest = std::min(lowest, p.y), highest = std::max(highest, p.y);
    if (s.type == SeriesType::Bar) {
      auto* bars = new QStackedBarSeries;
      bars->setName(s.name);
      // One category axis serves all bar series; the first series with the most labels names the
      // categories, since the list is replaced only by a strictly longer one.
      if (!categories) {
        categories = new QBarCategoryAxis;
        m_chart->addAxis(categories, Qt::AlignBottom);
      }
      QStringList labels;
      for (const ChartPoint& p : s.points)
        labels << (p.label.isEmpty() ? markText(p.x) : p.label);
      if (categories->count() < labels.size())
        categories->setCategories(labels);
      // One set per point when each point has its own colour: a stack of one value over zeros is the bar.
      const bool perPoint = s.colorEachPoint || std::any_of(s.points.begin(), s.points.end(),
                                                            [](const ChartPoint& p) { return p.color.isValid(); });
      if (perPoint) {
        for (qsizetype pi = 0; pi < s.points.size(); ++pi) {
          auto* set = new QBarSet(labels[pi]);
          for (qsizetype k = 0; k < s.points.size(); ++k)
            set->append(k == pi ? s.points[k].y : 0.0);
          set->setColor(pointColor(s, si, pi));
          set->setBorderColor(pointColor(s, si, pi).darker(130));
          set->setLabelColor(Qt::black);
          bars->append(set);
        }
      } else {
        auto* set = new QBarSet(s.name);
        for (const ChartPoint& p : s.points)
          set->append(p.y);
        set->setColor(color);
        set->setBorderColor(color.darker(130));
        set->setLabelColor(Qt::black);
        bars->append(set);
      }
      // Labels sit outside the end of each bar; the y range below leaves 15 % headroom above the
      // highest value for them.
      bars->setLabelsVisible(s.marksVisible);
      bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
      m_chart->addSeries(bars);
      bars->attachAxis(categories);
      bars->attachAxis(valueAxis(yAxis, Qt::AlignLeft));
      continue;
    }
    QXYSeries* xy = nullptr;
    // A line series is built for every XY kind: a scatter copies its points, and an area uses it
    // as its upper edge.
    auto* line = new QLineSeries;
    for (const ChartPoint& p : s.points)
      line->append(p.x, p.y);
    if (s.type == SeriesType::Scatter) {
      auto* scatter = new QScatterSeries;
      scatter->append(line->points());
      scatter->setMarkerSize(9);
      scatter->setBorderColor(color.darker(130));
      // This line was never added to the chart, so it is deleted here once the scatter has its
      // points.
      delete line;
      xy = scatter;
    } else {
      xy = line;
    }
    if (s.type != SeriesType::Area) {
      // An area's border line stays plain: Qt Charts crashes when the line under an area carries point settings.
      xy->setName(s.name);
      xy->setColor(color);
      xy->setPointLabelsVisible(s.marksVisible);
      xy->setPointLabelsFormat(QStringLiteral("@yPoint"));
      xy->setPointLabelsColor(Qt::black);
      xy->setPointLabelsClipping(false);
      xy->setPointsVisible(true);
      for (qsizetype pi = 0; pi < s.points.size(); ++pi) {
        // Only points with their own colour, or every point when the series colours each point,
        // get a configuration; the rest keep the series colour.
        if (s.points[pi].color.isValid() || s.colorEachPoint)
          xy->setPointConfiguration(int(pi), QXYSeries::PointConfiguration::Color, pointColor(s, si, pi));
      }
    }
    QAbstractSeries* shown = xy;
    if (s.type == SeriesType::Area) {
      auto* area = new QAreaSeries(line);
      area->setName(s.name);
      area->setColor(color);
      area->setBorderColor(color.darker(130));
      area->setPointLabelsVisible(s.marksVisible);
      area->setPointLabelsFormat(QStringLiteral("@yPoint"));
      area->setPointLabelsColor(Qt::black);
      shown = area;
    }
    m_chart->addSeries(shown);
    // After addSeries, the line is made the area's child, so it is deleted together with the area.
    if (s.type == SeriesType::Area)
      line->setParent(shown);
    shown->attachAxis(valueAxis(xAxis, Qt::AlignBottom));
    shown->attachAxis(valueAxis(yAxis, Qt::AlignLeft));
    if (!s.points.isEmpty()) {
      const auto [minX, maxX] = std::minmax_element(s.points.begin(), s.points.end(),
                                                    [](const ChartPoint& a, const ChartPoint& b) { return a.x < b.x; });
      // When all x values are equal, the range widens by 1 on each side: a single x of 3 gives 2
      // to 4.
      const double pad = minX->x == maxX->x ? 1 : 0;
      // Takes the union of the axis's current range and this series' span, so later series never
      // shrink it.
      xAxis->setRange(std::min(xAxis->min(), minX->x - pad), std::max(xAxis->max(), maxX->x + pad));
      // For series index 0, or while the axis still reads exactly 0 to 1, the range is this
      // series' span alone rather than the union.
      if (si == 0 || xAxis->min() == 0 && xAxis->max() == 1)
        xAxis->setRange(minX->x - pad, maxX->x + pad);
    }
  }
  if (yAxis) {
    // Room above the highest bar for its mark.
    const double span = highest - lowest;
    // The sample's bars (0 to 330) give 0 to 379.5; values from -50 to 100 give a span of 150 and
    // so -65 to 122.5; all zeros give 0 to 1. applyNiceNumbers then moves the ends to round tick
    // values.
    yAxis->setRange(lowest < 0 ? lowest - span * 0.1 : 0, highest > 0 ? highest + span * 0.15 : (span > 0 ? 0 : 1));
    yAxis->applyNiceNumbers();
  }
  // Applies only to a chart of exactly one bar series that colours each point.
  if (m_model.series.size() == 1 && m_model.series.first().type == SeriesType::Bar && m_model.series.first().colorEachPoint) {
    // The legend lists the points, as a chart whose one series colours each point does.
    for (QLegendMarker* marker : m_chart->legend()->markers())
      marker->setVisible(true);
  }
}

void paintChart(QChart* chart, QPainter* painter, const QRectF& target)
{
  QGraphicsScene* scene = chart->scene();
  // A chart not yet in a scene draws nothing, and the painter is left untouched.
  if (!scene)
    return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setRenderHint(QPainter::TextAntialiasing);
  // The chart's own scene rectangle is stretched onto `target` regardless of aspect, so a target
  // of another shape distorts the drawing.
  scene->render(painter, target, chart->sceneBoundingRect(), Qt::IgnoreAspectRatio);
  painter->restore();
}

OffscreenChart::OffscreenChart(const Chart& chart, QSize size) : m_scene(std::make_unique<QGraphicsScene>())
{
  m_chart = new QChart;
  // The scene takes the chart as an item and deletes it along with itself; m_chart only points at
  // it.
  m_scene->addItem(m_chart);
  m_presenter = std::make_unique<ChartPresenter>(m_chart);
  // The model is shown before the geometry is set, so the layout pass below places the series,
  // axes and legend it created.
  m_presenter->setChart(chart);
  m_chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
  // The scene rectangle matches the chart, so rendering covers exactly the chart's area.
  m_scene->setSceneRect(m_chart->geometry());
  // Lay the chart out now: drawing happens without an event loop.
  QEvent request(QEvent::LayoutRequest);
  // Sending the request directly and then activating the layout places title, legend and plot now,
  // since no event loop will do it before painting.
  QCoreApplication::sendEvent(m_chart, &request);
  m_chart->layout() ? m_chart->layout()->activate() : void();
}

OffscreenChart::~OffscreenChart()
{
  // The presenter goes first, while the chart it points to still exists; the scene then deletes
  // the chart.
  m_presenter.reset();
  m_scene.reset(); // deletes the chart with the scene's items
}

void OffscreenChart::paint(QPainter* painter, const QRectF& target) const
{
  paintChart(m_chart, painter, target);
}

QImage renderChartImage(const Chart& chart, QSize size)
{
  // A zero or negative size becomes at least 1 pixel each way, so 0×300 gives 1×300. RGB32 has no
  // alpha channel, so the white fill is an opaque backdrop.
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image.fill(Qt::white);
  OffscreenChart offscreen(chart, image.size());
  QPainter painter(&image);
  offscreen.paint(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
  // Ends painting before the image is returned and before the off-screen chart is destroyed.
  painter.end();
  return image;
}

} // namespace qv::charts
