// The chart editor dialog: form widgets over a copy of the chart model.
#include "charts/chart_editor_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace qv::charts {

namespace {

// Gives the caption used in the type boxes and the series list. A value outside the listed types
// yields an empty string.
QString typeCaption(SeriesType type)
{
  switch (type) {
  case SeriesType::Bar: return QStringLiteral("Bar");
  case SeriesType::Line: return QStringLiteral("Line");
  case SeriesType::Area: return QStringLiteral("Area");
  case SeriesType::Pie: return QStringLiteral("Pie");
  case SeriesType::Scatter: return QStringLiteral("Scatter");
  }
  return {};
}

void showColor(QPushButton* button, const QColor& color)
{
  // An invalid colour stands for automatic: the button reads "Automatic" and loses its coloured
  // background.
  button->setText(color.isValid() ? color.name() : QStringLiteral("Automatic"));
  button->setStyleSheet(color.isValid() ? QStringLiteral("background-color: %1").arg(color.name()) : QString());
}

QComboBox* typeBox(QWidget* parent, const char* name)
{
  auto* box = new QComboBox(parent);
  box->setObjectName(QLatin1String(name));
  // Each item carries its type as int data, which storeSeries reads back and showSeries looks up
  // with findData.
  for (SeriesType t : allSeriesTypes())
    box->addItem(typeCaption(t), int(t));
  return box;
}

} // namespace

// m_chart is the dialog's own copy; the caller's chart is not changed by the dialog.
ChartEditorDialog::ChartEditorDialog(const Chart& chart, QWidget* parent) : QDialog(parent), m_chart(chart)
{
  setObjectName(QStringLiteral("ChartEditor1"));
  setWindowTitle(QStringLiteral("Editing Chart"));

  auto* chartBox = new QGroupBox(QStringLiteral("Chart"), this);
  auto* chartForm = new QFormLayout(chartBox);
  m_title = new QLineEdit(m_chart.title, chartBox);
  m_title->setObjectName(QStringLiteral("edtTitle"));
  m_titleColor = new QPushButton(chartBox);
  m_titleColor->setObjectName(QStringLiteral("btnTitleColor"));
  showColor(m_titleColor, m_chart.titleColor);
  m_legendVisible = new QCheckBox(QStringLiteral("Show legend"), chartBox);
  m_legendVisible->setObjectName(QStringLiteral("chkLegend"));
  m_legendVisible->setChecked(m_chart.legend.visible);
  m_legendTitle = new QLineEdit(m_chart.legend.title, chartBox);
  m_legendTitle->setObjectName(QStringLiteral("edtLegendTitle"));
  chartForm->addRow(QStringLiteral("Title:"), m_title);
  chartForm->addRow(QStringLiteral("Title colour:"), m_titleColor);
  chartForm->addRow(QString(), m_legendVisible);
  chartForm->addRow(QStringLiteral("Legend title:"), m_legendTitle);

  auto* seriesBox = new QGroupBox(QStringLiteral("Series"), this);
  m_seriesList = new QListWidget(seriesBox);
  m_seriesList->setObjectName(QStringLiteral("lstSeries"));
  m_newType = typeBox(seriesBox, "cmbNewType");
  auto* add = new QPushButton(QStringLiteral("Add"), seriesBox);
  add->setObjectName(QStringLiteral("btnAddSeries"));
  auto* remove = new QPushButton(QStringLiteral("Remove"), seriesBox);
  remove->setObjectName(QStringLiteral("btnRemoveSeries"));
  auto* listButtons = new QHBoxLayout;
  listButtons->addWidget(m_newType);
  listButtons->addWidget(add);
  listButtons->addWidget(remove);
  auto* listColumn = new QVBoxLayout;
  listColumn->addWidget(m_seriesList);
  listColumn->addLayout(listButtons);

  m_type = typeBox(seriesBox, "cmbType");
  m_name = new QLineEdit(seriesBox);
  m_name->setObjectName(QStringLiteral("edtSeriesName"));
  m_color = new QPushButton(seriesBox);
  m_color->setObjectName(QStringLiteral("btnSeriesColor"));
  m_colorEach = new QCheckBox(QStringLiteral("Colour each point"), seriesBox);
  m_colorEach->setObjectName(QStringLiteral("chkColorEach"));
  m_marks = new QCheckBox(QStringLiteral("Show marks"), seriesBox);
  m_marks->setObjectName(QStringLiteral("chkMarks"));
  m_data = new QTableWidget(0, 3, seriesBox);
  m_data->setObjectName(QStringLiteral("tblData"));
  m_data->setHorizontalHeaderLabels({QStringLiteral("Label"), QStringLiteral("X"), QStringLiteral("Y")});
  m_data->horizontalHeader()->setStretchLastSection(true);
  auto* addPointButton = new QPushButton(QStringLiteral("Add point"), seriesBox);
  addPointButton->setObjectName(QStringLiteral("btnAddPoint"));
  auto* removePointButton = new QPushButton(QStringLiteral("Remove point"), seriesBox);
  removePointButton->setObjectName(QStringLiteral("btnRemovePoint"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Type:"), m_type);
  form->addRow(QStringLiteral("Name:"), m_name);
  form->addRow(QStringLiteral("Colour:"), m_color);
  form->addRow(QString(), m_colorEach);
  form->addRow(QString(), m_marks);
  auto* pointButtons = new QHBoxLayout;
  pointButtons->addWidget(addPointButton);
  pointButtons->addWidget(removePointButton);
  auto* detail = new QVBoxLayout;
  detail->addLayout(form);
  detail->addWidget(m_data, 1);
  detail->addLayout(pointButtons);
  auto* seriesLayout = new QHBoxLayout(seriesBox);
  seriesLayout->addLayout(listColumn, 1);
  seriesLayout->addLayout(detail, 2);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(chartBox);
  layout->addWidget(seriesBox, 1);
  layout->addWidget(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The new series gets the type currently chosen in the box beside the Add button.
  connect(add, &QPushButton::clicked, this, [this] { addSeries(SeriesType(m_newType->currentData().toInt())); });
  connect(remove, &QPushButton::clicked, this, &ChartEditorDialog::removeSeries);
  connect(addPointButton, &QPushButton::clicked, this, &ChartEditorDialog::addPoint);
  connect(removePointButton, &QPushButton::clicked, this, &ChartEditorDialog::removePoint);
  connect(m_color, &QPushButton::clicked, this, &ChartEditorDialog::chooseSeriesColor);
  connect(m_titleColor, &QPushButton::clicked, this, &ChartEditorDialog::chooseTitleColor);
  // Changing rows in the list goes through selectSeries, which stores the old series' edits and
  // loads the new one.
  connect(m_seriesList, &QListWidget::currentRowChanged, this, &ChartEditorDialog::selectSeries);

  refreshList();
  // With m_current still -1, storeSeries does nothing. This call only loads the first series into
  // the controls, or disables them when there are no series.
  selectSeries(m_chart.series.isEmpty() ? -1 : 0);
  resize(640, 600);
}

void ChartEditorDialog::refreshList()
{
  // Blocks currentRowChanged while the list is rebuilt, so clearing and re-selecting do not
  // re-enter selectSeries.
  const QSignalBlocker block(m_seriesList);
  m_seriesList->clear();
  for (const ChartSeries& s : m_chart.series)
    m_seriesList->addItem(QStringLiteral("%1 (%2)").arg(s.name, typeCaption(s.type)));
  // An m_current of -1 leaves no row selected.
  m_seriesList->setCurrentRow(m_current);
}

void ChartEditorDialog::storeSeries()
{
  // There is nothing to store when no series is selected, as at start or after the last one is
  // removed.
  if (m_current < 0 || m_current >= m_chart.series.size())
    return;
  ChartSeries& s = m_chart.series[m_current];
  s.type = SeriesType(m_type->currentData().toInt());
  s.name = m_name->text();
  s.color = m_seriesColor;
  s.colorEachPoint = m_colorEach->isChecked();
  s.marksVisible = m_marks->isChecked();
  QList<ChartPoint> points;
  for (int row = 0; row < m_data->rowCount(); ++row) {
    // Starts from the stored point at the same row, so fields the table does not show survive.
    // Rows added by addPoint start from a default point.
    ChartPoint p = row < s.points.size() ? s.points[row] : ChartPoint{};
    const auto cell = [this, row](int column) {
      const QTableWidgetItem* item = m_data->item(row, column);
      return item ? item->text() : QString();
    };
    p.label = cell(0);
    bool ok = false;
    const double x = cell(1).toDouble(&ok);
    // An empty, unreadable or non-finite X falls back to the row number, so row 2 holding "abc"
    // gets x = 2; a bad Y becomes 0.
    p.x = ok && std::isfinite(x) ? x : row;
    const double y = cell(2).toDouble(&ok);
    p.y = ok && std::isfinite(y) ? y : 0;
    points.append(p);
  }
  // The table's rows replace the point list as a whole, so deleted rows vanish and added rows are
  // kept.
  s.points = points;
}

void ChartEditorDialog::showSeries()
{
  // Without a valid current series, every detail control is disabled and cleared.
  const bool has = m_current >= 0 && m_current < m_chart.series.size();
  for (QWidget* w : std::initializer_list<QWidget*>{m_type, m_name, m_color, m_colorEach, m_marks, m_data})
    w->setEnabled(has);
  // The table is emptied before either branch, so no rows from the previous series linger.
  m_data->setRowCount(0);
  if (!has) {
    m_name->clear();
    m_seriesColor = QColor();
    showColor(m_color, m_seriesColor);
    return;
  }
  const ChartSeries& s = m_chart.series[m_current];
  m_type->setCurrentIndex(m_type->findData(int(s.type)));
  m_name->setText(s.name);
  m_seriesColor = s.color;
  showColor(m_color, m_seriesColor);
  m_colorEach->setChecked(s.colorEachPoint);
  m_marks->setChecked(s.marksVisible);
  m_data->setRowCount(int(s.points.size()));
  for (int row = 0; row < s.points.size(); ++row) {
    const ChartPoint& p = s.points[row];
    m_data->setItem(row, 0, new QTableWidgetItem(p.label));
    // Up to 15 significant digits are written, so storeSeries reads ordinary values back at their
    // full precision.
    m_data->setItem(row, 1, new QTableWidgetItem(QString::number(p.x, 'g', 15)));
    m_data->setItem(row, 2, new QTableWidgetItem(QString::number(p.y, 'g', 15)));
  }
}

void ChartEditorDialog::selectSeries(int index)
{
  // The edits of the series being left are saved before m_current moves. The list is then rebuilt,
  // because that series' name or type may have changed.
  storeSeries();
  m_current = index;
  showSeries();
  refreshList();
}

void ChartEditorDialog::addSeries(SeriesType type)
{
  storeSeries();
  ChartSeries s;
  s.type = type;
  // The name is built from the count before appending: a series added to two existing ones is
  // "Series3".
  s.name = QStringLiteral("Series%1").arg(m_chart.series.size() + 1);
  for (int i = 0; i < 5; ++i)
    s.points.append({QString(), double(i), double((i * 37 + m_chart.series.size() * 11) % 50 + 10), QColor()});
  m_chart.series.append(s);
  // The new series becomes current, so its controls are shown and its row is selected by
  // refreshList.
  m_current = int(m_chart.series.size()) - 1;
  showSeries();
  refreshList();
}

void ChartEditorDialog::removeSeries()
{
  // The removed series' pending edits are not stored; they are discarded along with it.
  if (m_current < 0 || m_current >= m_chart.series.size())
    return;
  m_chart.series.removeAt(m_current);
  // Keeps the same position, clamped to the new last index: removing the third of three series
  // makes the second one current.
  m_current = m_chart.series.isEmpty() ? -1 : std::min<int>(m_current, int(m_chart.series.size()) - 1);
  showSeries();
  refreshList();
}

void ChartEditorDialog::addPoint()
{
  // Adds a table row only; the point reaches the model at the next storeSeries. The fifth row, for
  // example, gets x 4 and y 0.
  if (m_current < 0)
    return;
  const int row = m_data->rowCount();
  m_data->insertRow(row);
  m_data->setItem(row, 0, new QTableWidgetItem(QString()));
  m_data->setItem(row, 1, new QTableWidgetItem(QString::number(row)));
  m_data->setItem(row, 2, new QTableWidgetItem(QStringLiteral("0")));
  // Moves the current cell to the new row's Y column.
  m_data->setCurrentCell(row, 2);
}

void ChartEditorDialog::removePoint()
{
  const int row = m_data->currentRow();
  if (row < 0)
    return;
  // Stores the table first, so unsaved cell edits and rows added by addPoint are in the model. The
  // row is then removed there and the table reloaded from the model.
  storeSeries();
  m_chart.series[m_current].points.removeAt(row);
  showSeries();
}

void ChartEditorDialog::chooseSeriesColor()
{
  // The picker starts at red while the series colour is automatic. A cancelled picker returns an
  // invalid colour and changes nothing.
  const QColor c = QColorDialog::getColor(m_seriesColor.isValid() ? m_seriesColor : Qt::red, this);
  if (!c.isValid())
    return;
  // The colour is held in m_seriesColor only and reaches the series at the next storeSeries.
  m_seriesColor = c;
  showColor(m_color, c);
}

void ChartEditorDialog::chooseTitleColor()
{
  const QColor c = QColorDialog::getColor(m_chart.titleColor, this);
  if (!c.isValid())
    return;
  // The title colour goes into m_chart at once, unlike the chart-level fields that chart() reads
  // from their controls.
  m_chart.titleColor = c;
  showColor(m_titleColor, c);
}

// Not const, because it first stores the current series' edits and then copies the title and
// legend fields from their controls.
Chart ChartEditorDialog::chart()
{
  storeSeries();
  m_chart.title = m_title->text();
  m_chart.legend.visible = m_legendVisible->isChecked();
  m_chart.legend.title = m_legendTitle->text();
  return m_chart;
}

} // namespace qv::charts
