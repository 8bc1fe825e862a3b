// The Mail Merge panel's widgets and handlers; the merge itself is MailMerge.
#include "merge/mail_merge_panel.h"

#include "merge/csv_import_dialog.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace qv {

namespace {

// The width clearRows gives every grid column.
constexpr int kColumnWidth = 64;

// Grid cells sort without regard to letter case.
class GridItem : public QTableWidgetItem {
public:
  using QTableWidgetItem::QTableWidgetItem;
  // Case-insensitive, so "apple" sorts before "Banana". Used once sorting is enabled on the grid.
  bool operator<(const QTableWidgetItem& other) const override
  {
    return text().compare(other.text(), Qt::CaseInsensitive) < 0;
  }
};

} // namespace

MailMergePanel::MailMergePanel(QWidget* parent) : QWidget(parent)
{
  buildControls();
  // The default runner shows the dialog modally. Cancel gives nullopt, which makes openCsv do
  // nothing. After acceptance the preview is cleared before the table is read.
  m_importRunner = [this]() -> std::optional<CsvImportResult> {
    CsvImportDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
      return std::nullopt;
    dialog.ClearPreview();
    return dialog.importTable();
  };
  // One column and two rows, counting the heading row, so the empty grid shows a single blank
  // record row.
  resetGrid(1, 2);
  updateSelectionLabel();
}

void MailMergePanel::buildControls()
{
  m_openCsvButton = new QPushButton(QStringLiteral("Open Csv"), this);
  m_mergeButton = new QPushButton(QStringLiteral("Merge"), this);
  m_mergeButton->setEnabled(false);
  m_optionsBox = new QGroupBox(QStringLiteral(" Merge Options "), this);
  m_options = new QButtonGroup(this);
  auto* optionsLayout = new QHBoxLayout(m_optionsBox);
  const QStringList items{QStringLiteral("All"), QStringLiteral("Selected")};
  for (int i = 0; i < items.size(); ++i) {
    auto* radio = new QRadioButton(items.at(i), m_optionsBox);
    m_options->addButton(radio, i);
    optionsLayout->addWidget(radio);
  }
  // Button ids equal the MergeScope values, which scope() relies on. Selected is the initial
  // choice.
  m_options->button(int(MergeScope::Selected))->setChecked(true);
  m_clearButton = new QPushButton(QStringLiteral("Clear"), this);
  m_selectionLabel = new QLabel(QStringLiteral("Selected: 0"), this);
  m_abortButton = new QPushButton(QStringLiteral("Abort"), this);
  m_abortButton->setEnabled(false);
  m_fieldList = new QListWidget(this);
  m_fieldList->setFixedWidth(119);
  // Both the list and its viewport pass through the filter, but eventFilter reacts only to events
  // on the list itself.
  m_fieldList->installEventFilter(this);
  m_fieldList->viewport()->installEventFilter(this);
  m_recordGrid = new QTableWidget(this);
  const std::pair<QObject*, const char*> given[] = {
      {m_openCsvButton, "BitBtn1"}, {m_mergeButton, "BitBtn2"}, {m_optionsBox, "MMOptions"}, {m_clearButton, "BitBtn3"},
      {m_selectionLabel, "Label1"}, {m_abortButton, "BitBtn4"}, {m_fieldList, "ListBox1"}, {m_recordGrid, "SortGrid1"}};
  for (const auto& [object, name] : given)
    object->setObjectName(QLatin1String(name));
  // Whole-row selection makes each selected grid row one selected record. Edit triggers are off,
  // so cells change only through setRecords or clearRows.
  m_recordGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_recordGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_recordGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_recordGrid->verticalHeader()->setVisible(false);

  auto* buttons = new QVBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(m_openCsvButton), static_cast<QWidget*>(m_mergeButton),
                     static_cast<QWidget*>(m_optionsBox), static_cast<QWidget*>(m_clearButton),
                     static_cast<QWidget*>(m_selectionLabel), static_cast<QWidget*>(m_abortButton)})
    buttons->addWidget(w);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(m_fieldList);
  layout->addWidget(m_recordGrid, 1);

  connect(m_openCsvButton, &QPushButton::clicked, this, &MailMergePanel::openCsv);
  connect(m_mergeButton, &QPushButton::clicked, this, &MailMergePanel::mergeRecords);
  connect(m_clearButton, &QPushButton::clicked, this, &MailMergePanel::clearRows);
  connect(m_abortButton, &QPushButton::clicked, this, &MailMergePanel::abortMerge);
  connect(m_fieldList, &QListWidget::itemDoubleClicked, this, &MailMergePanel::insertSelectedField);
  // Every selection change recounts the label.
  connect(m_recordGrid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &MailMergePanel::updateSelectionLabel);
}

bool MailMergePanel::eventFilter(QObject* watched, QEvent* event)
{
  // The field list's hint goes to the status bar rather than a tooltip.
  if (watched == m_fieldList && event->type() == QEvent::Enter)
    Q_EMIT statusHint(QStringLiteral("Double click to insert field"));
  if (watched == m_fieldList && event->type() == QEvent::Leave)
    Q_EMIT statusHint(QString());
  // Never consumes the event; it only emits hints on the side.
  return QWidget::eventFilter(watched, event);
}

// Record rows 1 … rows − 1 become the grid's rows; the heading row is the horizontal header.
void MailMergePanel::resetGrid(int columns, int rows)
{
  // Sorting is off while the grid is rebuilt, so rows are not reordered while items are being set.
  m_recordGrid->setSortingEnabled(false);
  m_recordGrid->clear();
  m_recordGrid->setColumnCount(columns);
  // The heading row becomes the horizontal header, so rows = 2 yields one blank record row.
  m_recordGrid->setRowCount(rows - 1);
  for (int c = 0; c < columns; ++c) {
    m_recordGrid->setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    for (int r = 0; r < rows - 1; ++r)
      m_recordGrid->setItem(r, c, new GridItem(QString()));
  }
}

void MailMergePanel::setRecords(const CsvTable& table)
{
  // cell takes the column first. File row r lands in grid row r − 1.
  const int rows = int(table.rows.size());
  resetGrid(table.columns, rows);
  const QStringList headings = table.fields();
  for (int c = 0; c < table.columns; ++c) {
    m_recordGrid->horizontalHeaderItem(c)->setText(headings.value(c));
    for (int r = 1; r < rows; ++r)
      m_recordGrid->item(r - 1, c)->setText(table.cell(c, r));
  }
  m_fieldList->clear();
  m_fieldList->addItems(headings);
  // Loaded records are sorted case-insensitively on the first column. Row 0 is then selected, so
  // one record starts selected.
  m_recordGrid->setSortingEnabled(true);
  m_recordGrid->sortItems(0, Qt::AscendingOrder);
  m_recordGrid->clearSelection();
  m_recordGrid->selectRow(0);
  m_mergeButton->setEnabled(true);
  updateSelectionLabel();
}

// Read back from the grid as displayed, so indexes follow the current sort. Missing items read as
// empty text.
MergeRecords MailMergePanel::records() const
{
  MergeRecords m;
  QStringList headings;
  for (int c = 0; c < m_recordGrid->columnCount(); ++c)
    headings << m_recordGrid->horizontalHeaderItem(c)->text();
  m.rows.append(headings);
  // Index 0 pairs with the heading row and is never selected.
  m.selected.append(false);
  for (int r = 0; r < m_recordGrid->rowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < m_recordGrid->columnCount(); ++c)
      row << (m_recordGrid->item(r, c) ? m_recordGrid->item(r, c)->text() : QString());
    m.rows.append(row);
    m.selected.append(m_recordGrid->selectionModel()->isRowSelected(r, {}));
  }
  return m;
}

MergeScope MailMergePanel::scope() const
{
  // Any id other than All's, including −1 when no button is checked, means Selected.
  return m_options->checkedId() == int(MergeScope::All) ? MergeScope::All : MergeScope::Selected;
}

void MailMergePanel::updateSelectionLabel()
{
  int selected = 0;
  for (int r = 0; r < m_recordGrid->rowCount(); ++r)
    selected += m_recordGrid->selectionModel()->isRowSelected(r, {}) ? 1 : 0;
  // The grid keeps one empty record row while nothing is loaded; it is not a record.
  const int records = m_fieldList->count() == 0 ? 0 : m_recordGrid->rowCount();
  // With records loaded and none selected, the label still shows 1. For example, 3 records and no
  // selection read "Selected: 1 of 3".
  if (selected == 0 && records > 0)
    selected = 1;
  m_selectionLabel->setText(QStringLiteral("Selected: %1 of %2").arg(records == 0 ? 0 : selected).arg(records));
}

void MailMergePanel::insertSelectedField()
{
  if (m_fieldList->count() == 0 || !m_fieldList->currentItem())
    return;
  // Wraps the heading in braces, the form replaceFieldsInText substitutes.
  Q_EMIT insertField(QLatin1Char('{') + m_fieldList->currentItem()->text() + QLatin1Char('}'));
}

void MailMergePanel::openCsv()
{
  // A missing runner behaves like a cancel. A failed import empties the grid instead of keeping
  // old records.
  const std::optional<CsvImportResult> result = m_importRunner ? m_importRunner() : std::nullopt;
  if (!result)
    return;
  if (!result->ok) {
    clearRows();
    return;
  }
  setRecords(result->table);
}

void MailMergePanel::setRunning(bool running)
{
  m_abortButton->setEnabled(running);
  // Everything but Abort is disabled during the run, so the grid, scope and buttons cannot change
  // mid-merge.
  for (QWidget* w : {static_cast<QWidget*>(m_recordGrid), static_cast<QWidget*>(m_optionsBox),
                     static_cast<QWidget*>(m_openCsvButton), static_cast<QWidget*>(m_mergeButton),
                     static_cast<QWidget*>(m_clearButton)})
    w->setEnabled(!running);
}

// Re-entry is rejected first. Without a document or print hook, a failure is reported without
// starting. startRun may then cancel silently.
void MailMergePanel::mergeRecords()
{
  if (m_merge.isRunning())
    return;
  if (!m_hooks.document || !m_hooks.print) {
    MergeResult unavailable;
    unavailable.error = QStringLiteral("no document converter is available to print the merged copies");
    Q_EMIT mergeFinished(unavailable);
    return;
  }
  if (m_hooks.startRun && !m_hooks.startRun())
    return;
  setRunning(true);
  // The template, records and scope are read once. The run is synchronous, and Abort reaches it
  // only through the event pump.
  MergeResult result = m_merge.run(m_hooks.document(), records(), scope(), m_hooks.print);
  // finishRun may turn the result into a failure before it is emitted.
  if (m_hooks.finishRun)
    m_hooks.finishRun(result);
  setRunning(false);
  Q_EMIT mergeFinished(result);
}

void MailMergePanel::abortMerge()
{
  // Only sets the flag. The run checks it after the current record's pump.
  m_merge.abort();
}

void MailMergePanel::clearRows()
{
  // Keeps the current column count but leaves one blank row. Unlike resetGrid, sorting is switched
  // back on.
  resetGrid(m_recordGrid->columnCount(), 2);
  m_recordGrid->setSortingEnabled(true);
  m_recordGrid->selectRow(0);
  for (int c = 0; c < m_recordGrid->columnCount(); ++c)
    m_recordGrid->setColumnWidth(c, kColumnWidth);
  // Emptying the field list makes updateSelectionLabel report 0 of 0.
  m_fieldList->clear();
  m_mergeButton->setEnabled(false);
  m_abortButton->setEnabled(false);
  updateSelectionLabel();
}

} // namespace qv
