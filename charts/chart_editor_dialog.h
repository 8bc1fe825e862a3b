// The chart editor: titles, legend, and the series with their type, name, colours, marks and data table.
// Works on a copy of the chart; chart() gives the edited copy. Controls have objectNames for tests.
#pragma once

#include "charts/chart_model.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace qv::charts {

class ChartEditorDialog : public QDialog {
  Q_OBJECT
public:
  explicit ChartEditorDialog(const Chart& chart, QWidget* parent = nullptr);

  // The edited chart (what the controls show now).
  Chart chart();

  // The handlers, named for what they do.
  void addSeries(SeriesType type);
  void removeSeries();
  void selectSeries(int index);
  void addPoint();
  void removePoint();
  void chooseSeriesColor();
  void chooseTitleColor();

private:
  void storeSeries(); // the controls → m_chart.series[m_current]
  void showSeries();  // m_chart.series[m_current] → the controls
  void refreshList();

  Chart m_chart;
  int m_current = -1;
  QColor m_seriesColor;
  QLineEdit* m_title;
  QPushButton* m_titleColor;
  QCheckBox* m_legendVisible;
  QLineEdit* m_legendTitle;
  QListWidget* m_seriesList;
  QComboBox* m_type;
  QComboBox* m_newType;
  QLineEdit* m_name;
  QPushButton* m_color;
  QCheckBox* m_colorEach;
  QCheckBox* m_marks;
  QTableWidget* m_data;
};

} // namespace qv::charts
