// quorvale-cli convert IN OUT: reads a document and writes it again with the program's options.
#include "cli/cli_command.h"
#include "nativeformat/native_dump.h"

namespace {

int runConvert(const QStringList& args)
{
  if (args.size() != 2)
    return qv::cli::fail(QStringLiteral("usage: convert IN.qvd OUT.qvd"), qv::cli::ExitUsage);
  QString error;
  if (!qv::rvf::convertDocumentFile(args[0], args[1], &error))
    return qv::cli::fail(error);
  return qv::cli::ExitOk;
}

const qv::cli::CommandRegistration registration({QStringLiteral("convert"), QStringLiteral("convert IN.qvd OUT.qvd"),
                                                 QStringLiteral("read IN and write it as OUT"), runConvert});

} // namespace
