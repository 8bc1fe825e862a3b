// Splits one line of delimited text into fields, the mail merge's and delimited table's line parser.
// Plain QtCore; no widgets, no file access.
#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// One parse per assignment of SourceString: FieldList is cleared and refilled, Error tells whether the line
// was empty. Fields are never trimmed; quotes that do not open a field are ordinary characters; a delimiter
// of more than one character never splits a line. Never fails on any input.
class CsvStringInfo {
public:
  CsvStringInfo() = default;

  const QStringList& FieldList() const { return m_fieldList; }
  const QString& Delimiter() const { return m_delimiter; }
  bool Error() const { return m_error; }
  const QString& SourceString() const { return m_sourceString; }

  // An empty delimiter stores ",".
  void setDelimiter(const QString& delimiter);
  // Stores the line and parses it into FieldList.
  void setSourceString(const QString& line);

  // The same parse without touching any state; the import uses it for every line.
  static QStringList parseLine(const QString& line, const QString& delimiter);

private:
  QStringList m_fieldList;
  QString m_delimiter = QStringLiteral(",");
  bool m_error = true;
  QString m_sourceString;
};

} // namespace qv
