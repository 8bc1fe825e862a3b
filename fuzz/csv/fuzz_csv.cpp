// Fuzzes the delimited-file reader: decoding, line splitting, delimiter guess, preview and grid building.
// The first byte picks the delimiter choice and the code page; the rest is the file.
#include "merge/csv_import.h"
#include "merge/csv_text.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size == 0)
    return 0;
  static const int codePages[] = {1252, 1250, 1251, 932, 936, 949, 950, 874};
  const int choice = data[0] % 6;
  const int codePage = codePages[(data[0] >> 3) % 8];
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  const QStringList lines = qv::splitTextLines(qv::decodeDelimitedText(bytes, codePage));
  const QString delimiter = qv::delimiterForChoice(choice, QStringLiteral("\"x"), lines.value(0), lines.value(1));
  qv::CsvStringInfo parser;
  parser.setDelimiter(delimiter);
  const qv::CsvPreview preview = qv::buildCsvPreview(lines, parser);
  const qv::CsvTable table = qv::buildCsvTable(lines, delimiter, (data[0] & 0x80) != 0);
  if (preview.rows.size() != preview.rowCount || table.rows.size() < 2 || table.columns < 1)
    __builtin_trap();
  for (const QStringList& row : table.rows) {
    if (row.size() > table.columns) // the widest line sets the column count, so nothing is cut
      __builtin_trap();
  }
  return 0;
}
