// quorvale-cli csv: what a delimited-file import puts into the record grid and the field list, as JSON.
// Parses arguments and prints; the import itself is merge/csv_import.
#include "cli/cli_command.h"
#include "cli/cli_options.h"
#include "merge/csv_import.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

struct CsvArgs {
  QString file;
  QString delimiter; // guessed as "Best Guess" does unless given
  // Tells "not given", which lets the import guess, apart from "given but empty", which parseArgs
  // refuses.
  bool delimiterGiven = false;
  bool skipHeader = false;
  // Used unless --codepage names another.
  int codePage = qv::kDefaultAnsiCodePage;
};

// Returns an empty string on success, else the usage error.
QString parseArgs(const QStringList& args, CsvArgs& out)
{
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args.at(i);
    // An option that needs a value but comes last falls through to the unexpected-argument branch:
    // "csv a.csv --delimiter" reports unexpected argument "--delimiter".
    const bool hasValue = i + 1 < args.size();
    if (a == QLatin1String("--skip-header")) {
      out.skipHeader = true;
    } else if (a == QLatin1String("--delimiter") && hasValue) {
      out.delimiter = qv::cli::delimiterArgument(args.at(++i));
      out.delimiterGiven = true;
    } else if (a == QLatin1String("--codepage") && hasValue) {
      bool ok = false;
      // Only checks that the value is an integer; what it means is left to importCsvFile.
      out.codePage = args.at(++i).toInt(&ok);
      if (!ok)
        return QStringLiteral("--codepage needs a number");
    } else if (a.startsWith(QLatin1String("--")) || !out.file.isEmpty()) {
      return QStringLiteral("unexpected argument \"%1\"").arg(a);
    } else {
      out.file = a;
    }
  }
  if (out.file.isEmpty())
    return QStringLiteral("usage: csv FILE [--delimiter ,|;|tab|X] [--skip-header]");
  if (out.delimiterGiven && out.delimiter.isEmpty())
    return qv::cli::noDelimiterMessage();
  return {};
}

QJsonArray toJson(const QStringList& cells)
{
  QJsonArray a;
  for (const QString& c : cells)
    a.append(c);
  return a;
}

int run(const QStringList& args, const qv::cli::Context& context)
{
  CsvArgs a;
  const QString usage = parseArgs(args, a);
  if (!usage.isEmpty())
    return qv::cli::fail(usage, qv::cli::ExitUsage);
  // nullopt asks the import to guess the delimiter.
  const std::optional<QString> delimiter = a.delimiterGiven ? std::optional<QString>(a.delimiter) : std::nullopt;
  const qv::CsvImportResult result = qv::importCsvFile(a.file, delimiter, a.skipHeader, a.codePage);
  if (!result.ok)
    return qv::cli::fail(result.error);
  const qv::CsvTable& table = result.table;
  QJsonArray rows;
  // Starts at index 1, so the table's first row is not among the printed rows; the field list
  // comes separately from fields().
  for (int r = 1; r < table.rows.size(); ++r)
    rows.append(toJson(table.row(r)));
  QJsonObject out;
  out.insert(QStringLiteral("delimiter"), table.delimiter);
  out.insert(QStringLiteral("lineCount"), table.lineCount);
  out.insert(QStringLiteral("columns"), table.columns);
  out.insert(QStringLiteral("fields"), toJson(table.fields()));
  out.insert(QStringLiteral("rows"), rows);
  qv::cli::printJson(out);
  return qv::cli::ExitOk;
}

const qv::cli::CommandRegistration registration({
    QStringLiteral("csv"),
    QStringLiteral("csv FILE [--delimiter ,|;|tab|X] [--skip-header] [--codepage N]"),
    QStringLiteral("prints the record grid and field list a delimited-file import gives (JSON)"),
    run,
});

} // namespace
