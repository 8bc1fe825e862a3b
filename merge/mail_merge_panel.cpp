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

constexpr int kColumnWidth = 64;

// Grid cells sort without regard to letter case.
class GridItem : public QTableWidgetItem {
public:
  using QTableWidgetItem::QTableWidgetItem;
  bool operator<(const QTableWidgetItem& other) const override
  {
    return text().compare(other.text(), Qt::CaseInsensitive) < 0;
  }
};

} // namespace

MailMergePanel::MailMergePanel(QWidget* parent) : QWidget(parent)
{
  buildControls();
  m_importRunner = [this]() -> std::optional<CsvImportResult> {
    TfrmImport dialog(this);
    if (dialog.exec() != QDialog::Accepted)
      return std::nullopt;
    dialog.ClearPreview();
    return dialog.importTable();
  };
  resetGrid(1, 2);
  SortGrid1RowSelected();
}

void MailMergePanel::buildControls()
{
  BitBtn1 = new QPushButton(QStringLiteral("Open Csv"), this);
  BitBtn2 = new QPushButton(QStringLiteral("Merge"), this);
  BitBtn2->setEnabled(false);
  MMOptions = new QGroupBox(QStringLiteral(" Merge Options "), this);
  m_options = new QButtonGroup(this);
  auto* optionsLayout = new QHBoxLayout(MMOptions);
  const QStringList items{QStringLiteral("All"), QStringLiteral("Selected")};
  for (int i = 0; i < items.size(); ++i) {
    auto* radio = new QRadioButton(items.at(i), MMOptions);
    m_options->addButton(radio, i);
    optionsLayout->addWidget(radio);
  }
  m_options->button(int(MergeScope::Selected))->setChecked(true);
  BitBtn3 = new QPushButton(QStringLiteral("Clear"), this);
  Label1 = new QLabel(QStringLiteral("Selected: 0"), this);
  BitBtn4 = new QPushButton(QStringLiteral("Abort"), this);
  BitBtn4->setEnabled(false);
  ListBox1 = new QListWidget(this);
  ListBox1->setFixedWidth(119);
  ListBox1->installEventFilter(this);
  ListBox1->viewport()->installEventFilter(this);
  SortGrid1 = new QTableWidget(this);
  SortGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  SortGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  SortGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SortGrid1->verticalHeader()->setVisible(false);

  auto* buttons = new QVBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(BitBtn2),
                     static_cast<QWidget*>(MMOptions), static_cast<QWidget*>(BitBtn3),
                     static_cast<QWidget*>(Label1), static_cast<QWidget*>(BitBtn4)})
    buttons->addWidget(w);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(ListBox1);
  layout->addWidget(SortGrid1, 1);

  connect(BitBtn1, &QPushButton::clicked, this, &MailMergePanel::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &MailMergePanel::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &MailMergePanel::ClearRows);
  connect(BitBtn4, &QPushButton::clicked, this, &MailMergePanel::BitBtn4Click);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &MailMergePanel::ListBox1DblClick);
  connect(SortGrid1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &MailMergePanel::SortGrid1RowSelected);
}

bool MailMergePanel::eventFilter(QObject* watched, QEvent* event)
{
  // The field list's hint goes to the status bar rather than a tooltip.
  if ((watched == ListBox1 || watched == ListBox1->viewport()) && event->type() == QEvent::Enter)
    Q_EMIT statusHint(QStringLiteral("Double click to insert field"));
  return QWidget::eventFilter(watched, event);
}

// Record rows 1 … rows − 1 become the grid's rows; the heading row is the horizontal header.
void MailMergePanel::resetGrid(int columns, int rows)
{
  SortGrid1->setSortingEnabled(false);
  SortGrid1->clear();
  SortGrid1->setColumnCount(columns);
  SortGrid1->setRowCount(rows - 1);
  for (int c = 0; c < columns; ++c) {
    SortGrid1->setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    for (int r = 0; r < rows - 1; ++r)
      SortGrid1->setItem(r, c, new GridItem(QString()));
  }
}

void MailMergePanel::setRecords(const CsvTable& table)
{
  const int rows = int(table.rows.size());
  resetGrid(table.columns, rows);
  const QStringList headings = table.fields();
  for (int c = 0; c < table.columns; ++c) {
    SortGrid1->horizontalHeaderItem(c)->setText(headings.value(c));
    for (int r = 1; r < rows; ++r)
      SortGrid1->item(r - 1, c)->setText(table.cell(c, r));
  }
  ListBox1->clear();
  ListBox1->addItems(headings);
  SortGrid1->setSortingEnabled(true);
  SortGrid1->sortItems(0, Qt::AscendingOrder);
  SortGrid1->clearSelection();
  SortGrid1->selectRow(0);
  BitBtn2->setEnabled(true);
  SortGrid1RowSelected();
}

MergeRecords MailMergePanel::records() const
{
  MergeRecords m;
  QStringList headings;
  for (int c = 0; c < SortGrid1->columnCount(); ++c)
    headings << SortGrid1->horizontalHeaderItem(c)->text();
  m.rows.append(headings);
  m.selected.append(false);
  for (int r = 0; r < SortGrid1->rowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < SortGrid1->columnCount(); ++c)
      row << (SortGrid1->item(r, c) ? SortGrid1->item(r, c)->text() : QString());
    m.rows.append(row);
    m.selected.append(SortGrid1->selectionModel()->isRowSelected(r, {}));
  }
  return m;
}

MergeScope MailMergePanel::scope() const
{
  return m_options->checkedId() == int(MergeScope::All) ? MergeScope::All : MergeScope::Selected;
}

void MailMergePanel::SortGrid1RowSelected()
{
  int selected = 0;
  for (int r = 0; r < SortGrid1->rowCount(); ++r)
    selected += SortGrid1->selectionModel()->isRowSelected(r, {}) ? 1 : 0;
  if (selected == 0)
    selected = 1;
  Label1->setText(QStringLiteral("Selected: %1 of %2").arg(selected).arg(SortGrid1->rowCount()));
}

void MailMergePanel::ListBox1DblClick()
{
  if (ListBox1->count() == 0 || !ListBox1->currentItem())
    return;
  Q_EMIT insertField(QLatin1Char('{') + ListBox1->currentItem()->text() + QLatin1Char('}'));
}

void MailMergePanel::BitBtn1Click()
{
  const std::optional<CsvImportResult> result = m_importRunner ? m_importRunner() : std::nullopt;
  if (!result)
    return;
  if (!result->ok) {
    ClearRows();
    return;
  }
  setRecords(result->table);
}

void MailMergePanel::setRunning(bool running)
{
  BitBtn4->setEnabled(running);
  for (QWidget* w : {static_cast<QWidget*>(SortGrid1), static_cast<QWidget*>(MMOptions),
                     static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(BitBtn2),
                     static_cast<QWidget*>(BitBtn3)})
    w->setEnabled(!running);
}

void MailMergePanel::BitBtn2Click()
{
  if (m_merge.isRunning())
    return;
  if (!m_hooks.document || !m_hooks.print) {
    MergeResult unavailable;
    unavailable.error = QStringLiteral("no document converter is available to print the merged copies");
    Q_EMIT mergeFinished(unavailable);
    return;
  }
  setRunning(true);
  const MergeResult result = m_merge.run(m_hooks.document(), records(), scope(), m_hooks.print);
  setRunning(false);
  Q_EMIT mergeFinished(result);
}

void MailMergePanel::BitBtn4Click()
{
  m_merge.abort();
}

void MailMergePanel::ClearRows()
{
  resetGrid(SortGrid1->columnCount(), 2);
  SortGrid1->setSortingEnabled(true);
  SortGrid1->selectRow(0);
  for (int c = 0; c < SortGrid1->columnCount(); ++c)
    SortGrid1->setColumnWidth(c, kColumnWidth);
  ListBox1->clear();
  BitBtn2->setEnabled(false);
  BitBtn4->setEnabled(false);
  SortGrid1RowSelected();
}

} // namespace qv
