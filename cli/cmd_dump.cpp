// quorvale-cli dump FILE: the document model of a native file as JSON.
#include "cli/cli_command.h"
#include "nativeformat/native_dump.h"

namespace {

int runDump(const QStringList& args)
{
  if (args.size() != 1)
    return qv::cli::fail(QStringLiteral("usage: dump FILE"), qv::cli::ExitUsage);
  const qv::rvf::DumpResult r = qv::rvf::dumpDocumentFile(args.front());
  qv::cli::printJson(r.json);
  if (!r.ok)
    return qv::cli::fail(QStringLiteral("%1: %2").arg(args.front(), r.error));
  return qv::cli::ExitOk;
}

const qv::cli::CommandRegistration registration({QStringLiteral("dump"), QStringLiteral("dump FILE"),
                                                 QStringLiteral("print the document model of FILE as JSON"),
                                                 runDump});

} // namespace
