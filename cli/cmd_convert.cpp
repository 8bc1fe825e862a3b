// quorvale-cli convert IN OUT: reads a document with the reader File › Open would choose and writes it in the
// format OUT's extension names (qvd, rtf, htm/html, txt; case-insensitive), through the same table and writers
// as the window. A PDF input is converted the way the editor opens it. OUT.pdf goes through Convert to PDF,
// with options that mirror its dialog (see pdfConvertUsage()); the document's own page settings give the
// margins, header and footer unless the options say otherwise. Warnings go to stderr.
#include "cli/cli_command.h"
#include "formats/document_files.h"
#include "pdf/pdf_convert_arguments.h"

namespace {

int convertToPdf(const QStringList& args, const qv::cli::Context& context)
{
  qv::pdf::PdfConvertArguments parsed;
  const QString error = qv::pdf::parsePdfConvertArguments(args, parsed);
  if (!error.isEmpty())
    return qv::cli::fail(error, qv::cli::ExitUsage);
  if (!qv::pdf::isPdfOutput(parsed.output))
    return qv::cli::fail(QStringLiteral("the options of convert apply to a PDF output only"), qv::cli::ExitUsage);
  const qv::doc::FormatReadResult read = context.formats.read(parsed.input);
  qv::cli::printWarnings(parsed.input, read.warnings);
  if (!read.ok)
    return qv::cli::fail(read.error.startsWith(parsed.input) ? read.error
                                                             : QStringLiteral("%1: %2").arg(parsed.input, read.error));
  qv::PageSettings page = qv::ReadPageProperties(read.document.properties);
  parsed.choices.margins = parsed.margins.value_or(page.margins);
  if (parsed.firstPageNumber)
    page.firstPageNumber = *parsed.firstPageNumber;
  const qv::pdf::PdfConversionResult written =
      qv::pdf::convertToPdf(read.document, parsed.output, parsed.choices, page);
  if (!written.ok)
    return qv::cli::fail(written.error);
  return qv::cli::ExitOk;
}

int runConvert(const QStringList& args, const qv::cli::Context& context)
{
  const bool hasOptions = std::any_of(args.begin(), args.end(),
                                      [](const QString& a) { return a.startsWith(QLatin1String("--")); });
  if (hasOptions || (args.size() == 2 && qv::pdf::isPdfOutput(args[1])))
    return convertToPdf(args, context);
  if (args.size() != 2)
    return qv::cli::fail(QStringLiteral("usage: convert IN OUT"), qv::cli::ExitUsage);
  if (const QString same = qv::cli::outputOverwritesInput(args[1], {args[0]}); !same.isEmpty())
    return qv::cli::fail(same);
  const qv::formats::ConversionResult r = qv::formats::convertDocumentFile(context.formats, args[0], args[1]);
  if (!r.ok)
    return qv::cli::fail(r.error);
  qv::cli::printWarnings(args[0], r.warnings);
  return qv::cli::ExitOk;
}

const qv::cli::CommandRegistration registration(
    {QStringLiteral("convert"), QStringLiteral("convert IN OUT [PDF options]"),
     QStringLiteral("read IN and write it as OUT, each in the format its extension names (qvd, rtf, html, txt; "
                    "pdf as input; OUT.pdf through Convert to PDF with --page-size, --margins, --embed, "
                    "--user-password … as the dialog offers)"),
     runConvert});

} // namespace
