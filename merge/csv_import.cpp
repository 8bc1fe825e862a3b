// Preview and import of delimited files into grid rows. QtCore only.
#include "merge/csv_import.h"

#include "merge/csv_text.h"
#include "merge/delimiter_guess.h"

#include <algorithm>

namespace qv {

// Best Guess (index 0) and any index outside the enum, such as -1 for a combo with no current
// item, fall to the default branch and guess from the two lines.
QString delimiterForChoice(int choiceIndex, const QString& otherText, const QString& firstLine,
                           const QString& secondLine)
{
  switch (choiceIndex) {
  case int(DelimiterChoice::Comma): return QStringLiteral(",");
  case int(DelimiterChoice::Semicolon): return QStringLiteral(";");
  case int(DelimiterChoice::Tab): return QStringLiteral("\t");
  case int(DelimiterChoice::Other): return otherText;
  default: return GuessDelimiter(firstLine, secondLine);
  }
}

QString guessFileDelimiter(const QStringList& lines)
{
  // value(0) gives an empty string for an empty list, so no element past the end is ever read.
  const QString first = lines.value(0);
  const QString second = lines.size() > 1 ? lines.at(1) : QString();
  return GuessDelimiter(first, second);
}

CsvPreview buildCsvPreview(const QStringList& lines, CsvStringInfo& parser)
{
  CsvPreview preview;
  parser.setSourceString(lines.value(0));
  preview.columnCount = std::max<int>(1, int(parser.FieldList().size()));
  preview.lineCount = int(std::max<qsizetype>(1, lines.size()));
  const int shown = std::min<int>(kPreviewLineLimit, preview.lineCount);
  // The grid always has a heading row and at least one body row, so a one-line file gives rowCount
  // 2, with rows[1] added empty by the padding loop below.
  preview.rowCount = std::max(2, shown);
  for (int number = 1; number <= shown; ++number) {
    parser.setSourceString(lines.value(number - 1));
    preview.rows.append(parser.FieldList().mid(0, preview.columnCount));
  }
  while (preview.rows.size() < preview.rowCount)
    preview.rows.append(QStringList());
  return preview;
}

QString CsvTable::cell(int column, int row) const
{
  if (row < 0 || row >= rows.size() || column < 0 || column >= columns)
    return {};
  // value() yields an empty cell when the stored row is shorter than `columns`.
  return rows.at(row).value(column);
}

QStringList CsvTable::row(int r) const
{
  QStringList cells;
  cells.reserve(columns);
  for (int c = 0; c < columns; ++c)
    cells.append(cell(c, r));
  return cells;
}

CsvTable buildCsvTable(const QStringList& lines, const QString& delimiter, bool skipHeaderRow)
{
  CsvTable table;
  // An empty delimiter falls back to ",", the same default CsvStringInfo stores.
  table.delimiter = delimiter.isEmpty() ? QStringLiteral(",") : delimiter;
  table.lineCount = int(std::max<qsizetype>(1, lines.size()));
  table.rows.reserve(std::max(2, table.lineCount));
  qsizetype widest = 0;
  for (const QString& line : lines) {
    table.rows.append(CsvStringInfo::parseLine(line, table.delimiter));
    widest = std::max(widest, table.rows.constLast().size());
  }
  table.columns = int(std::max<qsizetype>(1, widest));
  // Guarantees a row 0 for the heading overwrite below even when `lines` is empty.
  if (table.rows.isEmpty())
    table.rows.append(QStringList());
  if (skipHeaderRow) {
    QStringList headings;
    for (int c = 1; c <= table.columns; ++c)
      headings.append(QStringLiteral("Field_") + QString::number(c));
    table.rows[0] = headings;
  }
  while (table.rows.size() < 2)
    table.rows.append(QStringList());
  return table;
}

CsvImportResult importCsvFile(const QString& path, const std::optional<QString>& delimiter, bool skipHeaderRow,
                              int ansiCodePage)
{
  CsvImportResult result;
  const TextFileLines text = readTextFileLines(path, ansiCodePage);
  // On a read failure the table keeps its defaults: 1 column and no rows.
  if (!text.ok) {
    result.error = text.error;
    return result;
  }
  // Without an explicit delimiter the file's first two lines decide it; an explicit empty one
  // becomes "," in buildCsvTable.
  result.table = buildCsvTable(text.lines, delimiter ? *delimiter : guessFileDelimiter(text.lines), skipHeaderRow);
  result.ok = true;
  return result;
}

} // namespace qv
