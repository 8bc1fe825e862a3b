// quorvale-cli merge: a template document filled in from every record (or chosen rows) of a delimited file,
// printed into one PDF or to a printer. Parses arguments and prints; the merge itself is merge/merge_printing.
#include "cli/cli_command.h"
#include "cli/cli_options.h"
#include "merge/merge_printing.h"
#include "platform/editor/document_bridge.h"

#include <QJsonObject>
#include <QTextDocument>

namespace {

// The merged copies reach the printer through the editor's own model-to-QTextDocument bridge, so they print
// exactly as the window would.
const qv::DocumentConverter kConverter = [](const qv::doc::Document& d) {
  // Each call makes a fresh QTextDocument and hands ownership to the caller through the
  // unique_ptr.
  auto qt = std::make_unique<QTextDocument>();
  qv::editor::toQTextDocument(d, *qt);
  return qt;
};

// An option that takes a value is recognised only when a value follows; otherwise it falls to the
// "--" branch and is reported as unexpected.
QString parseArgs(const QStringList& args, qv::FileMergeRequest& out)
{
  QStringList positional;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args.at(i);
    const bool hasValue = i + 1 < args.size();
    if (a == QLatin1String("--skip-header")) {
      out.skipHeader = true;
    } else if (a == QLatin1String("--delimiter") && hasValue) {
      // An empty result means the delimiter text was not understood.
      out.delimiter = qv::cli::delimiterArgument(args.at(++i));
      if (out.delimiter->isEmpty())
        return qv::cli::noDelimiterMessage();
    } else if (a == QLatin1String("--output") && hasValue) {
      out.outputPdf = args.at(++i);
    } else if (a == QLatin1String("--printer") && hasValue) {
      out.printerName = args.at(++i);
    } else if (a == QLatin1String("--rows") && hasValue) {
      const QString error = qv::cli::parseRecordRows(args.at(++i), out.rows);
      if (!error.isEmpty())
        return error;
    } else if (a.startsWith(QLatin1String("--")) || positional.size() == 2) {
      return QStringLiteral("unexpected argument \"%1\"").arg(a);
    } else {
      positional << a;
    }
  }
  // Exactly one destination is required: both --output and --printer, or neither, is a usage
  // error.
  if (positional.size() != 2 || (out.outputPdf.isEmpty() == out.printerName.isEmpty()))
    return QStringLiteral("usage: merge TEMPLATE DATA (--output OUT.pdf | --printer NAME) [--rows 2,4] "
                          "[--delimiter X] [--skip-header]");
  out.templatePath = positional.at(0);
  out.dataPath = positional.at(1);
  return {};
}

int run(const QStringList& args, const qv::cli::Context& context)
{
  qv::FileMergeRequest request;
  const QString usage = parseArgs(args, request);
  if (!usage.isEmpty())
    return qv::cli::fail(usage, qv::cli::ExitUsage);
  // Only a PDF is a file that could overwrite the template or the data, so a printer needs no such
  // check.
  if (!request.outputPdf.isEmpty()) {
    const QString same = qv::cli::outputOverwritesInput(request.outputPdf, {request.templatePath, request.dataPath});
    if (!same.isEmpty())
      return qv::cli::fail(same);
  }
  const qv::MergeResult result = qv::mergeFiles(context.formats, request, kConverter);
  if (!result.ok)
    return qv::cli::fail(result.error);
  QJsonObject out;
  out.insert(QStringLiteral("printed"), result.printed);
  // Reports the printer's name when printing, otherwise the PDF path.
  out.insert(QStringLiteral("output"), request.printerName.isEmpty() ? request.outputPdf : request.printerName);
  qv::cli::printJson(out);
  return qv::cli::ExitOk;
}

const qv::cli::CommandRegistration registration({
    QStringLiteral("merge"),
    QStringLiteral("merge TEMPLATE DATA (--output OUT.pdf | --printer NAME) [--rows 2,4] [--delimiter ,|;|tab|X] "
                   "[--skip-header]"),
    QStringLiteral("prints one filled-in copy of a template per record of a delimited file"),
    run,
});

} // namespace
