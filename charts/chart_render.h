// Drawing a chart model with Qt Charts. A QChart is a graphics-view widget item, so everything here needs a
// QApplication (not a window). No file formats here; see chart_export.h for pictures.
#pragma once

#include "charts/chart_model.h"

#include <QImage>
#include <QObject>
#include <QSize>

#include <memory>

QT_BEGIN_NAMESPACE
class QChart;
class QGraphicsScene;
class QPainter;
QT_END_NAMESPACE

namespace qv::charts {

class LegendFrame;

// Shows a chart model on a QChart it does not own: the designed look (white, black title, silver 3-px
// border with corner radius 10, legend with a rounded gray–white–gray frame and its own title), then the
// series, axes and marks. setChart() replaces everything shown before.
class ChartPresenter : public QObject {
  Q_OBJECT
public:
  explicit ChartPresenter(QChart* chart, QObject* parent = nullptr);
  ~ChartPresenter() override;

  void setChart(const Chart& chart);
  const Chart& chart() const { return m_model; }
  QChart* qchart() const { return m_chart; }

private:
  void applyLook();
  void addSeries();

  QChart* m_chart;
  Chart m_model;
  LegendFrame* m_legendFrame = nullptr;
};

// Draws what `chart` shows into `painter` over `target` (the chart's whole rectangle, scaled to fit).
void paintChart(QChart* chart, QPainter* painter, const QRectF& target);

// A chart model drawn at `size` pixels off screen (24-bit, on the chart's background).
QImage renderChartImage(const Chart& chart, QSize size);

// An off-screen QChart in its own scene, laid out at `size`, for drawing a model without a window.
class OffscreenChart {
public:
  OffscreenChart(const Chart& chart, QSize size);
  ~OffscreenChart();
  QChart* qchart() const { return m_chart; }
  void paint(QPainter* painter, const QRectF& target) const;

private:
  std::unique_ptr<QGraphicsScene> m_scene;
  QChart* m_chart;
  std::unique_ptr<ChartPresenter> m_presenter;
};

} // namespace qv::charts
