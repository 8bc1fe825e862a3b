// quorvale-cli convert IN OUT: reads a document and writes it in the format OUT's extension names
// (qvd, rtf, htm/html, txt; case-insensitive). A PDF input is converted the way the editor opens it.
#include "cli/cli_command.h"
#include "platform/editor/document_io.h"

namespace {

int runConvert(const QStringList& args)
{
  if (args.size() != 2)
    return qv::cli::fail(QStringLiteral("usage: convert IN OUT"), qv::cli::ExitUsage);
  QString error;
  if (!qv::editor::convertDocumentFiles(args[0], args[1], &error))
    return qv::cli::fail(error);
  return qv::cli::ExitOk;
}

const qv::cli::CommandRegistration registration({QStringLiteral("convert"), QStringLiteral("convert IN OUT"),
                                                 QStringLiteral("read IN and write it as OUT, each in the format "
                                                                "its extension names (qvd, rtf, html, txt; pdf as input)"),
                                                 runConvert});

} // namespace
