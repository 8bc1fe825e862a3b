// The delimited-file wizard's controls and handlers. Parsing, decoding and counting live in csv_import.
#include "merge/csv_import_dialog.h"

#include "merge/csv_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

const QString CsvImportDialog::kFileFilter = QStringLiteral(
    "Supported Files|*.csv;*.tab;*.txt|CSV Files (*.csv)|*.csv|TAB Files (*.tab)|*.tab|All Files (*.*)|*.*");

namespace {
constexpr int kEmptyPreviewSize = 5;
}

CsvImportDialog::CsvImportDialog(QWidget* parent) : QDialog(parent)
{
  setWindowTitle(QStringLiteral("Delimited File Import Wizard"));
  resize(504, 375);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  buildControls();
  initialiseControls();
}

void CsvImportDialog::buildControls()
{
  BtnLoad = new QPushButton(QStringLiteral("Select File"), this);
  Label3 = new QLabel(QStringLiteral("Select Delimiter"), this);
  DelimiterType = new QComboBox(this);
  DelimiterType->addItems({QStringLiteral("Best Guess"), QStringLiteral("Comma - ,"),
                           QStringLiteral("SemiColon - ;"), QStringLiteral("Tab - #9"), QStringLiteral("Other")});
  Label4 = new QLabel(QStringLiteral("Delimiter"), this);
  Edit1 = new QLineEdit(this);
  Edit1->setMaxLength(2);
  SkipHeaderRow = new QCheckBox(QStringLiteral("Skip Header Row"), this);
  Label1 = new QLabel(QStringLiteral("Row Count: "), this);
  Label2 = new QLabel(QStringLiteral("Column Count: "), this);
  Label5 = new QLabel(QStringLiteral("Up to 25 rows displayed to check your results"), this);
  BtnImport = new QPushButton(QStringLiteral("Import"), this);
  Button1 = new QPushButton(QStringLiteral("Cancel"), this);
  StringGrid1 = new QTableWidget(this);
  // Line 1 shows in the header, the grid's one fixed row; there is no fixed column.
  StringGrid1->verticalHeader()->hide();
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);

  auto* options = new QGridLayout;
  options->addWidget(BtnLoad, 1, 0);
  options->addWidget(Label3, 0, 1);
  options->addWidget(DelimiterType, 1, 1);
  options->addWidget(Label4, 0, 2);
  options->addWidget(Edit1, 1, 2);
  options->addWidget(SkipHeaderRow, 1, 3);
  auto* counts = new QHBoxLayout;
  counts->addWidget(Label1);
  counts->addWidget(Label2);
  counts->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Label5);
  buttons->addStretch();
  buttons->addWidget(BtnImport);
  buttons->addWidget(Button1);
  auto* main = new QVBoxLayout(this);
  main->addLayout(options);
  main->addLayout(counts);
  main->addWidget(StringGrid1, 1);
  main->addLayout(buttons);

  connect(BtnLoad, &QPushButton::clicked, this, &CsvImportDialog::BtnLoadClick);
  connect(DelimiterType, &QComboBox::currentIndexChanged, this, &CsvImportDialog::DelimiterTypeChange);
  connect(BtnImport, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

void CsvImportDialog::initialiseControls()
{
  DelimiterType->setCurrentIndex(int(DelimiterChoice::BestGuess));
  DelimiterTypeChange();
  SkipHeaderRow->setChecked(false);
  BtnImport->setEnabled(false);
  ParseCSV.setDelimiter(QStringLiteral(","));
  ClearPreview();
}

void CsvImportDialog::DelimiterTypeChange()
{
  const bool other = DelimiterType->currentIndex() == int(DelimiterChoice::Other);
  Edit1->setEnabled(other);
  Label4->setEnabled(other);
  if (other)
    Edit1->setFocus();
}

void CsvImportDialog::ClearPreview()
{
  StringGrid1->clearContents();
  setPreviewSize(kEmptyPreviewSize, kEmptyPreviewSize);
  for (int c = 0; c < kEmptyPreviewSize; ++c)
    setPreviewCell(c, 0, QString());
}

void CsvImportDialog::BtnLoadClick()
{
  ClearPreview();
  const QString path = chooseFile();
  BtnImport->setEnabled(false);
  if (path.isEmpty())
    return;
  m_fileName = path;
  const TextFileLines text = readTextFileLines(path, m_codePage);
  if (!text.ok) {
    showMessage(text.error);
    return;
  }
  const QString second = text.lines.size() > 1 ? text.lines.at(1) : QString();
  const QString delimiter =
      delimiterForChoice(DelimiterType->currentIndex(), Edit1->text(), text.lines.value(0), second);
  if (delimiter.isEmpty()) {
    showMessage(QStringLiteral("No delimiter specified!"));
    Edit1->setFocus();
    return;
  }
  ParseCSV.setDelimiter(delimiter);
  const CsvPreview preview = buildCsvPreview(text.lines, ParseCSV);
  showPreview(preview);
  LineCount = preview.lineCount;
  BtnImport->setEnabled(LineCount > 0);
}

void CsvImportDialog::showPreview(const CsvPreview& preview)
{
  setPreviewSize(preview.columnCount, preview.rowCount);
  Label2->setText(QStringLiteral("Column Count: ") + QString::number(preview.columnCount));
  Label1->setText(QStringLiteral("Row Count: ") + QString::number(preview.lineCount));
  for (int r = 0; r < preview.rows.size(); ++r) {
    const QStringList& fields = preview.rows.at(r);
    for (int c = 0; c < fields.size(); ++c)
      setPreviewCell(c, r, fields.at(c));
  }
}

bool CsvImportDialog::skipHeaderRow() const
{
  return SkipHeaderRow->isChecked();
}

CsvImportResult CsvImportDialog::importTable() const
{
  return importCsvFile(m_fileName, delimiter(), skipHeaderRow(), m_codePage);
}

int CsvImportDialog::previewColumnCount() const
{
  return StringGrid1->columnCount();
}

int CsvImportDialog::previewRowCount() const
{
  return StringGrid1->rowCount() + 1;
}

QString CsvImportDialog::previewCell(int column, int row) const
{
  const QTableWidgetItem* item =
      row == 0 ? StringGrid1->horizontalHeaderItem(column) : StringGrid1->item(row - 1, column);
  return item ? item->text() : QString();
}

void CsvImportDialog::setPreviewSize(int columns, int rows)
{
  StringGrid1->setColumnCount(columns);
  StringGrid1->setRowCount(rows - 1);
  // Without an item the header would show column numbers.
  for (int c = 0; c < columns; ++c) {
    if (!StringGrid1->horizontalHeaderItem(c))
      StringGrid1->setHorizontalHeaderItem(c, new QTableWidgetItem);
  }
}

void CsvImportDialog::setPreviewCell(int column, int row, const QString& text)
{
  if (column >= StringGrid1->columnCount() || row >= previewRowCount())
    return;
  if (row == 0) {
    StringGrid1->setHorizontalHeaderItem(column, new QTableWidgetItem(text));
    return;
  }
  StringGrid1->setItem(row - 1, column, new QTableWidgetItem(text));
}

void CsvImportDialog::showMessage(const QString& text)
{
  if (m_messages) {
    m_messages(text);
    return;
  }
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok, this);
  box.exec();
}

QString CsvImportDialog::chooseFile()
{
  if (m_chooser)
    return m_chooser(kFileFilter);
  return QFileDialog::getOpenFileName(this, QString(), QString(), qtNameFilter(kFileFilter));
}

QString CsvImportDialog::qtNameFilter(const QString& filter)
{
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts.at(i);
    name.remove(trailingPatterns);
    QString patterns = parts.at(i + 1);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters.append(name + QStringLiteral(" (") + patterns + QLatin1Char(')'));
  }
  return filters.join(QStringLiteral(";;"));
}

} // namespace qv
