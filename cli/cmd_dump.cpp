// quorvale-cli dump FILE: the document model of a qvd, rtf, htm/html or txt file as JSON.
#include "cli/cli_command.h"
#include "platform/editor/document_io.h"

namespace {

int runDump(const QStringList& args)
{
  if (args.size() != 1)
    return qv::cli::fail(QStringLiteral("usage: dump FILE"), qv::cli::ExitUsage);
  bool ok = false;
  QString error;
  qv::cli::printJson(qv::editor::dumpDocumentFileJson(args.front(), &ok, &error));
  if (!ok)
    return qv::cli::fail(error.startsWith(args.front()) ? error : QStringLiteral("%1: %2").arg(args.front(), error));
  return qv::cli::ExitOk;
}

const qv::cli::CommandRegistration registration({QStringLiteral("dump"), QStringLiteral("dump FILE"),
                                                 QStringLiteral("print the document model of FILE as JSON"),
                                                 runDump});

} // namespace
