// Builds the delimited table from already decoded lines. No widgets, no file access.
#include "merge/delimited_table.h"

#include "merge/csv_string_info.h"

namespace qv {

std::optional<doc::Table> BuildDelimitedTable(const QStringList& lines, int lineCount, bool skipHeader,
                                              const QString& delimiter)
{
  int next = 0;
  int toRead = lineCount + 1;
  if (skipHeader) {
    ++next;
    toRead = lineCount;
  }
  QList<QStringList> rows;
  int columns = 0;
  for (; next < lines.size() && toRead > 0; ++next, --toRead) {
    const QString& line = lines.at(next);
    if (line.isEmpty())
      break;
    rows.append(CsvStringInfo::parseLine(line, delimiter));
    columns = qMax(columns, int(rows.last().size()));
  }
  if (rows.isEmpty() || rows.first().isEmpty())
    return std::nullopt;
  doc::Table table(int(rows.size()), columns);
  for (int r = 0; r < rows.size(); ++r) {
    for (int k = 0; k < rows.at(r).size(); ++k) {
      if (rows.at(r).at(k).isEmpty())
        continue; // the cell's initial content is already one empty paragraph in those styles
      doc::Item text = doc::textItem(rows.at(r).at(k), /*styleNo=*/0, /*paraNo=*/0);
      text.setStartsParagraph();
      table.cell(r, k).items.push_back(std::move(text));
    }
  }
  return table;
}

} // namespace qv
