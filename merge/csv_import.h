// What the delimited-file wizard previews and what an import puts into the record grid and field list.
// Plain QtCore over CsvStringInfo and the text reader; no widgets.
#pragma once

#include "merge/csv_string_info.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

// The wizard's "Select Delimiter" items, by index.
enum class DelimiterChoice { BestGuess = 0, Comma = 1, Semicolon = 2, Tab = 3, Other = 4 };

constexpr int kPreviewLineLimit = 25;
constexpr int kDefaultAnsiCodePage = 1252;

// The delimiter for a choice index: the fixed ones, the typed text for Other (empty when nothing was typed:
// the caller reports "No delimiter specified!"), and GuessDelimiter for Best Guess or any other index.
QString delimiterForChoice(int choiceIndex, const QString& otherText, const QString& firstLine,
                           const QString& secondLine);
// GuessDelimiter on the first two lines of a file (the second empty for a file of one line).
QString guessFileDelimiter(const QStringList& lines);

// The wizard's preview: columns from line 1, at most 25 rows with line 1 as the heading row.
struct CsvPreview {
  int columnCount = 1; // fields of line 1, at least 1
  int lineCount = 0;   // every line of the file
  int rowCount = 2;    // rows of the preview grid, heading row included
  QList<QStringList> rows; // rows[r] holds line r + 1 cut to columnCount; rows.size() == rowCount
};

// Parses the first 25 lines through `parser` (its Delimiter already set), leaving in its FieldList the
// fields of the last line it parsed. `lines` is never empty (a text reader always yields line 1).
CsvPreview buildCsvPreview(const QStringList& lines, CsvStringInfo& parser);

// The record grid after an import: row 0 holds the field names, rows 1 … the records.
struct CsvTable {
  QString delimiter;
  int lineCount = 0;
  // The most fields of any line of the file, at least 1, so no field the file holds is ever dropped.
  int columns = 1;
  // Row k − 1 holds the fields of line k (row 0 "Field_1" … when the header row is skipped). At least 2 rows;
  // a row may be shorter than `columns`: the missing cells are empty.
  QList<QStringList> rows;

  QString cell(int column, int row) const;
  QStringList row(int row) const; // padded to `columns`
  QStringList fields() const { return row(0); } // the field list, one name per column
};

CsvTable buildCsvTable(const QStringList& lines, const QString& delimiter, bool skipHeaderRow);

struct CsvImportResult {
  bool ok = false;
  QString error; // a one-line reason when !ok; the window shows "Error occurred importing file."
  CsvTable table;
};

// Reads the file (UTF-8 or the ANSI code page) and builds the record grid. Without a delimiter it is guessed
// from the first two lines as "Best Guess" does.
CsvImportResult importCsvFile(const QString& path, const std::optional<QString>& delimiter, bool skipHeaderRow,
                              int ansiCodePage = kDefaultAnsiCodePage);

} // namespace qv
