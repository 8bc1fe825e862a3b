// The line parser of delimited text. Positions follow the parser's rules exactly, including the quirks the
// rest of the program relies on (doubled quotes kept, no empty field after a final delimiter). QtCore only.
#include "merge/csv_string_info.h"

namespace qv {

namespace {

constexpr QChar kQuote = QLatin1Char('"');

// Length of the field that starts at index `from` (0-based), before its stop rule fires.
qsizetype fieldLength(const QString& line, qsizetype from, bool quoted, const QString& delimiter)
{
  const QChar terminator = quoted ? kQuote : delimiter.at(0);
  // A terminator "taken as a one-character string" equals the delimiter only for a one-character delimiter.
  const bool terminatorIsDelimiter = delimiter.size() == 1 && terminator == delimiter.at(0);
  const bool quoteThenDelimiterPossible = delimiter.size() == 1; // "the two characters at I" vs quote+delimiter
  const qsizetype restLength = line.size() - from;
  for (qsizetype i = 0; i < restLength; ++i) {
    const QChar c = line.at(from + i);
    if (quoted) {
      const bool last = i == restLength - 1;
      if (c == kQuote && last)
        return i;
      if (c == kQuote && !last && quoteThenDelimiterPossible && line.at(from + i + 1) == delimiter.at(0))
        return i;
    }
    if (terminatorIsDelimiter && c == delimiter.at(0))
      return i;
  }
  return restLength;
}

} // namespace

void CsvStringInfo::setDelimiter(const QString& delimiter)
{
  m_delimiter = delimiter.isEmpty() ? QStringLiteral(",") : delimiter;
}

void CsvStringInfo::setSourceString(const QString& line)
{
  m_sourceString = line;
  m_fieldList = parseLine(line, m_delimiter);
  m_error = line.isEmpty();
}

QStringList CsvStringInfo::parseLine(const QString& line, const QString& delimiter)
{
  QStringList fields;
  if (line.isEmpty())
    return fields;
  const QString delim = delimiter.isEmpty() ? QStringLiteral(",") : delimiter;
  const bool singleCharDelimiter = delim.size() == 1;
  qsizetype p = 0;
  while (p < line.size()) {
    const bool quoted = line.at(p) == kQuote;
    if (quoted)
      ++p;
    const qsizetype n = fieldLength(line, p, quoted, delim);
    fields.append(line.mid(p, n));
    p += n + 1;
    if (quoted && singleCharDelimiter && p < line.size() && line.at(p) == delim.at(0))
      ++p;
  }
  return fields;
}

} // namespace qv
