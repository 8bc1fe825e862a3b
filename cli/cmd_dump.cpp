// quorvale-cli dump FILE: the document model of any file the program opens, as JSON; warnings also on stderr.
#include "cli/cli_command.h"
#include "formats/document_files.h"

namespace {

int runDump(const QStringList& args, const qv::cli::Context& context)
{
  if (args.size() != 1)
    return qv::cli::fail(QStringLiteral("usage: dump FILE"), qv::cli::ExitUsage);
  const qv::formats::DumpResult r = qv::formats::dumpDocumentFile(context.formats, args.front());
  qv::cli::printJson(r.json);
  if (!r.ok)
    return qv::cli::fail(r.error);
  qv::cli::printWarnings(args.front(), r.warnings);
  return qv::cli::ExitOk;
}

const qv::cli::CommandRegistration registration({QStringLiteral("dump"), QStringLiteral("dump FILE"),
                                                 QStringLiteral("print the document model of FILE as JSON"),
                                                 runDump});

} // namespace
