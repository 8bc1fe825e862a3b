// quorvale-cli convert IN OUT: reads a document with the reader File › Open would choose and writes it in the
// format OUT's extension names (qvd, rtf, htm/html, txt; case-insensitive), through the same table and writers
// as the window. A PDF input is converted the way the editor opens it. Warnings go to stderr.
#include "cli/cli_command.h"
#include "formats/document_files.h"

namespace {

int runConvert(const QStringList& args, const qv::cli::Context& context)
{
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

const qv::cli::CommandRegistration registration({QStringLiteral("convert"), QStringLiteral("convert IN OUT"),
                                                 QStringLiteral("read IN and write it as OUT, each in the format "
                                                                "its extension names (qvd, rtf, html, txt; pdf as input)"),
                                                 runConvert});

} // namespace
