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

// Kept in the pipe form: a replacement chooser receives this text unchanged, while the built-in
// dialog gets it through qtNameFilter.
const QString CsvImportDialog::kFileFilter = QStringLiteral(
    "Supported Files|*.csv;*.tab;*.txt|CSV Files (*.csv)|*.csv|TAB Files (*.tab)|*.tab|All Files (*.*)|*.*");

namespace {
// The blank preview is 5 columns by 5 grid rows, that is the header plus 4 body rows.
constexpr int kEmptyPreviewSize = 5;

template <typename W>
W* named(W* widget, const char* name)
{
  // The object name is what the language tables and tests look controls up by, so renaming a
  // control breaks them.
  widget->setObjectName(QLatin1String(name));
  return widget;
}
} // namespace

CsvImportDialog::CsvImportDialog(QWidget* parent) : QDialog(parent)
{
  setWindowTitle(QStringLiteral("Delimited File Import Wizard"));
  resize(504, 375);
  // primaryScreen can be null when no screen is attached; the window then keeps its default
  // position.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  buildControls();
  // Must follow buildControls, since it touches the widgets built there.
  initialiseControls();
}

void CsvImportDialog::buildControls()
{
  m_loadButton = named(new QPushButton(QStringLiteral("Select File"), this), "BtnLoad");
  m_delimiterChoiceCaption = named(new QLabel(QStringLiteral("Select Delimiter"), this), "Label3");
  m_delimiterCombo = named(new QComboBox(this), "DelimiterType");
  m_delimiterCombo->addItems({QStringLiteral("Best Guess"), QStringLiteral("Comma - ,"),
                              QStringLiteral("SemiColon - ;"), QStringLiteral("Tab - #9"), QStringLiteral("Other")});
  m_delimiterCaption = named(new QLabel(QStringLiteral("Delimiter"), this), "Label4");
  m_delimiterEdit = named(new QLineEdit(this), "Edit1");
  // Caps the Other delimiter at two characters.
  m_delimiterEdit->setMaxLength(2);
  m_skipHeaderBox = named(new QCheckBox(QStringLiteral("Skip Header Row"), this), "SkipHeaderRow");
  m_rowCountLabel = named(new QLabel(QStringLiteral("Row Count: "), this), "Label1");
  m_columnCountLabel = named(new QLabel(QStringLiteral("Column Count: "), this), "Label2");
  m_previewNote = named(new QLabel(QStringLiteral("Up to 25 rows displayed to check your results"), this), "Label5");
  m_importButton = named(new QPushButton(QStringLiteral("Import"), this), "BtnImport");
  m_cancelButton = named(new QPushButton(QStringLiteral("Cancel"), this), "Button1");
  m_previewGrid = named(new QTableWidget(this), "StringGrid1");
  // Line 1 shows in the header, the grid's one fixed row; there is no fixed column.
  m_previewGrid->verticalHeader()->hide();
  m_previewGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  m_previewGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);

  auto* options = new QGridLayout;
  options->addWidget(m_loadButton, 1, 0);
  // Row 0 carries the captions and row 1 the controls under them; the load button sits on row 1
  // beside the combo.
  options->addWidget(m_delimiterChoiceCaption, 0, 1);
  options->addWidget(m_delimiterCombo, 1, 1);
  options->addWidget(m_delimiterCaption, 0, 2);
  options->addWidget(m_delimiterEdit, 1, 2);
  options->addWidget(m_skipHeaderBox, 1, 3);
  auto* counts = new QHBoxLayout;
  counts->addWidget(m_rowCountLabel);
  counts->addWidget(m_columnCountLabel);
  counts->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_previewNote);
  buttons->addStretch();
  buttons->addWidget(m_importButton);
  buttons->addWidget(m_cancelButton);
  auto* main = new QVBoxLayout(this);
  main->addLayout(options);
  main->addLayout(counts);
  // Stretch factor 1 gives the grid all spare height.
  main->addWidget(m_previewGrid, 1);
  main->addLayout(buttons);

  connect(m_loadButton, &QPushButton::clicked, this, &CsvImportDialog::BtnLoadClick);
  connect(m_delimiterCombo, &QComboBox::currentIndexChanged, this, &CsvImportDialog::DelimiterTypeChange);
  // Import only closes the dialog; the caller reads the file afterwards through importTable() or
  // the accessors.
  connect(m_importButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void CsvImportDialog::initialiseControls()
{
  m_delimiterCombo->setCurrentIndex(int(DelimiterChoice::BestGuess));
  // The freshly filled combo is already at index 0, so setCurrentIndex(0) emits no change and the
  // handler is called by hand to disable the Other edit.
  DelimiterTypeChange();
  m_skipHeaderBox->setChecked(false);
  m_importButton->setEnabled(false);
  // Gives delimiter() a value even when no file has been loaded.
  m_parser.setDelimiter(QStringLiteral(","));
  ClearPreview();
}

void CsvImportDialog::DelimiterTypeChange()
{
  // Only Other enables the typed delimiter; the edit keeps its text while disabled and is read
  // only when Other is chosen.
  const bool other = m_delimiterCombo->currentIndex() == int(DelimiterChoice::Other);
  m_delimiterEdit->setEnabled(other);
  m_delimiterCaption->setEnabled(other);
  if (other)
    m_delimiterEdit->setFocus();
}

void CsvImportDialog::ClearPreview()
{
  m_previewGrid->clearContents();
  setPreviewSize(kEmptyPreviewSize, kEmptyPreviewSize);
  for (int c = 0; c < kEmptyPreviewSize; ++c)
    setPreviewCell(c, 0, QString());
}

void CsvImportDialog::BtnLoadClick()
{
  // Clearing first means a cancelled choice or a failed read leaves a blank preview with Import
  // disabled.
  ClearPreview();
  const QString path = chooseFile();
  m_importButton->setEnabled(false);
  if (path.isEmpty())
    return;
  // The name is stored before the read, so a failed read still changes fileName() while Import
  // stays off.
  m_fileName = path;
  const TextFileLines text = readTextFileLines(path, m_codePage);
  if (!text.ok) {
    showMessage(text.error);
    return;
  }
  const QString second = text.lines.size() > 1 ? text.lines.at(1) : QString();
  // The delimiter is fixed at load time from the current choice; changing the combo later has no
  // effect until the next Select File.
  const QString delimiter =
      delimiterForChoice(m_delimiterCombo->currentIndex(), m_delimiterEdit->text(), text.lines.value(0), second);
  if (delimiter.isEmpty()) {
    showMessage(QStringLiteral("No delimiter specified!"));
    m_delimiterEdit->setFocus();
    return;
  }
  // Stored in the parser so that delimiter(), and with it importTable(), use the delimiter the
  // preview was built with.
  m_parser.setDelimiter(delimiter);
  const CsvPreview preview = buildCsvPreview(text.lines, m_parser);
  showPreview(preview);
  m_lineCount = preview.lineCount;
  // lineCount is at least 1, so every successful load enables Import.
  m_importButton->setEnabled(m_lineCount > 0);
}

void CsvImportDialog::showPreview(const CsvPreview& preview)
{
  setPreviewSize(preview.columnCount, preview.rowCount);
  m_columnCountLabel->setText(QStringLiteral("Column Count: ") + QString::number(preview.columnCount));
  // The row count is every line of the file, not just the up to 25 shown.
  m_rowCountLabel->setText(QStringLiteral("Row Count: ") + QString::number(preview.lineCount));
  for (int r = 0; r < preview.rows.size(); ++r) {
    const QStringList& fields = preview.rows.at(r);
    // Rows are already cut to columnCount, so no cell falls outside the grid sized above.
    for (int c = 0; c < fields.size(); ++c)
      setPreviewCell(c, r, fields.at(c));
  }
}

bool CsvImportDialog::skipHeaderRow() const
{
  return m_skipHeaderBox->isChecked();
}

CsvImportResult CsvImportDialog::importTable() const
{
  // Passes the stored delimiter explicitly, so the import never guesses again; the file is read
  // from disk anew.
  return importCsvFile(m_fileName, delimiter(), skipHeaderRow(), m_codePage);
}

int CsvImportDialog::previewColumnCount() const
{
  return m_previewGrid->columnCount();
}

int CsvImportDialog::previewRowCount() const
{
  // The heading row lives in the horizontal header, not in the table, hence the extra row.
  return m_previewGrid->rowCount() + 1;
}

QString CsvImportDialog::previewCell(int column, int row) const
{
  const QTableWidgetItem* item =
      row == 0 ? m_previewGrid->horizontalHeaderItem(column) : m_previewGrid->item(row - 1, column);
  return item ? item->text() : QString();
}

void CsvImportDialog::setPreviewSize(int columns, int rows)
{
  m_previewGrid->setColumnCount(columns);
  // One table row fewer than asked, because row 0 is the header.
  m_previewGrid->setRowCount(rows - 1);
  // Without an item the header would show column numbers.
  for (int c = 0; c < columns; ++c) {
    if (!m_previewGrid->horizontalHeaderItem(c))
      m_previewGrid->setHorizontalHeaderItem(c, new QTableWidgetItem);
  }
}

void CsvImportDialog::setPreviewCell(int column, int row, const QString& text)
{
  // Cells outside the current size are dropped without notice.
  if (column >= m_previewGrid->columnCount() || row >= previewRowCount())
    return;
  if (row == 0) {
    // Row 0 replaces the header item, whose text is the heading.
    m_previewGrid->setHorizontalHeaderItem(column, new QTableWidgetItem(text));
    return;
  }
  m_previewGrid->setItem(row - 1, column, new QTableWidgetItem(text));
}

void CsvImportDialog::showMessage(const QString& text)
{
  // A sink replaces the box completely; the dialog then shows nothing itself.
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
  // QFileDialog needs the "Name (patterns);;…" form, so the filter is converted first.
  return QFileDialog::getOpenFileName(this, QString(), QString(), qtNameFilter(kFileFilter));
}

QString CsvImportDialog::qtNameFilter(const QString& filter)
{
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  // Strips a "(…)" already ending a name, e.g. "CSV Files (*.csv)" becomes "CSV Files" before the
  // patterns are added back.
  static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
  // Parts go in name/patterns pairs; a trailing unpaired part is ignored.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts.at(i);
    name.remove(trailingPatterns);
    QString patterns = parts.at(i + 1);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters.append(name + QStringLiteral(" (") + patterns + QLatin1Char(')'));
  }
  // kFileFilter becomes "Supported Files (*.csv *.tab *.txt);;CSV Files (*.csv);;TAB Files
  // (*.tab);;All Files (*.*)".
  return filters.join(QStringLiteral(";;"));
}

} // namespace qv
