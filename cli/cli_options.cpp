// The shared option values of quorvale-cli.
#include "cli/cli_options.h"

#include <QStringList>

namespace qv::cli {

QString delimiterArgument(const QString& value)
{
  return value.compare(QLatin1String("tab"), Qt::CaseInsensitive) == 0 ? QStringLiteral("\t") : value;
}

QString noDelimiterMessage()
{
  return QStringLiteral("No delimiter specified!");
}

QString parseRecordRows(const QString& value, QList<int>& rows)
{
  // Empty parts are skipped and each part is trimmed, so "3,, 5" gives 3 and 5. Numbers are
  // appended to `rows` without clearing it, and a bad part returns at once, so "1,x" leaves 1
  // already appended.
  for (const QString& part : value.split(u',', Qt::SkipEmptyParts)) {
    bool ok = false;
    const int r = part.trimmed().toInt(&ok);
    if (!ok || r < 1)
      return QStringLiteral("--rows needs record numbers from 1, separated by commas");
    rows.append(r);
  }
  return rows.isEmpty() ? QStringLiteral("--rows needs at least one record number") : QString();
}

} // namespace qv::cli
