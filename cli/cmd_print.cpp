// quorvale-cli print IN --output OUT.pdf [--first-page N] [--paper NAME] [--landscape] [--clip]: prints a
// document with its own page settings through the quick-print path into a PDF file. Parses and prints only.
#include "cli/cli_command.h"
#include "formats/document_print.h"

#include <QJsonObject>

namespace {

// Paper names accepted by --paper, with their Qt page sizes.
const struct {
  const char* name;
  QPageSize::PageSizeId id;
} kPapers[] = {{"A3", QPageSize::A3},         {"A4", QPageSize::A4},     {"A5", QPageSize::A5},
               {"B5", QPageSize::B5},         {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal},
               {"Executive", QPageSize::Executive}};

// Matches without regard to case, so "letter" gives Letter. `paper` is untouched when nothing
// matches.
bool paperNamed(const QString& name, QPageSize* paper)
{
  for (const auto& p : kPapers) {
    if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) {
      *paper = QPageSize(p.id);
      return true;
    }
  }
  return false;
}

QString usage()
{
  return QStringLiteral("usage: print IN --output OUT.pdf [--first-page N] [--paper A4|A3|A5|B5|Letter|Legal|"
                        "Executive] [--landscape] [--clip]");
}

// Fills `out` while walking the arguments. An option that needs a value but comes last falls
// through to "unexpected argument", as does a second input. A missing input or output returns the
// usage text itself as the error.
QString parseArgs(const QStringList& args, qv::formats::DocumentPrintRequest& out)
{
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args.at(i);
    const bool hasValue = i + 1 < args.size();
    if (a == QLatin1String("--output") && hasValue) {
      out.outputPath = args.at(++i);
    } else if (a == QLatin1String("--first-page") && hasValue) {
      bool ok = false;
      out.firstPageNumber = args.at(++i).toInt(&ok);
      // A number that does not parse is an error, not page 0.
      if (!ok)
        return QStringLiteral("--first-page needs a whole number");
    } else if (a == QLatin1String("--paper") && hasValue) {
      QPageSize paper;
      if (!paperNamed(args.at(++i), &paper))
        return QStringLiteral("unknown paper \"%1\"").arg(args.at(i));
      out.paper = paper;
    } else if (a == QLatin1String("--landscape")) {
      out.orientation = QPageLayout::Landscape;
    } else if (a == QLatin1String("--clip")) {
      out.clipMargins = true;
    } else if (a.startsWith(QLatin1String("--")) || !out.inputPath.isEmpty()) {
      return QStringLiteral("unexpected argument \"%1\"").arg(a);
    } else {
      out.inputPath = a;
    }
  }
  if (out.inputPath.isEmpty() || out.outputPath.isEmpty())
    return usage();
  return {};
}

int run(const QStringList& args, const qv::cli::Context& context)
{
  qv::formats::DocumentPrintRequest request;
  const QString error = parseArgs(args, request);
  if (!error.isEmpty())
    return qv::cli::fail(error, qv::cli::ExitUsage);
  // The output must not overwrite the input, and this is checked before the input is read.
  if (const QString same = qv::cli::outputOverwritesInput(request.outputPath, {request.inputPath}); !same.isEmpty())
    return qv::cli::fail(same);
  // The settings reported below come from the result, so they are the paper and margins actually
  // used rather than the ones requested.
  const qv::formats::DocumentPrintResult result = qv::formats::printDocumentFileToPdf(context.formats, request);
  if (!result.ok)
    return qv::cli::fail(result.error);
  // Warnings are printed only after success, ahead of the JSON.
  qv::cli::printWarnings(request.inputPath, result.warnings);
  const qv::PrintMargins& m = result.settings.margins;
  QJsonObject out;
  out.insert(QStringLiteral("pages"), result.pages);
  out.insert(QStringLiteral("output"), request.outputPath);
  out.insert(QStringLiteral("paper"), result.paper.name());
  out.insert(QStringLiteral("margins"), QJsonObject{{QStringLiteral("left"), m.left}, {QStringLiteral("top"), m.top},
                                                    {QStringLiteral("right"), m.right},
                                                    {QStringLiteral("bottom"), m.bottom}});
  out.insert(QStringLiteral("header"), result.settings.header.text);
  out.insert(QStringLiteral("footer"), result.settings.footer.text);
  qv::cli::printJson(out);
  return qv::cli::ExitOk;
}

// The usage line registered here is the short form, so help does not list --paper, --landscape or
// --clip.
const qv::cli::CommandRegistration registration(
    {QStringLiteral("print"), QStringLiteral("print IN --output OUT.pdf [--first-page N]"),
     QStringLiteral("print a document with its page settings into a PDF file through the quick-print path"), run});

} // namespace
