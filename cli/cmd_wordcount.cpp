// quorvale-cli wordcount: the words and characters of a document file, as Tools › Word Count counts them.
#include "cli/cli_command.h"
#include "formats/document_statistics.h"

#include <QJsonObject>

namespace {

int run(const QStringList& args, const qv::cli::Context& context)
{
  // Exactly one argument is accepted, and it may not start with "--". A file whose name begins
  // with "--" cannot be counted this way.
  if (args.size() != 1 || args.first().startsWith(QLatin1String("--")))
    return qv::cli::fail(QStringLiteral("usage: wordcount FILE"), qv::cli::ExitUsage);
  const qv::formats::FileWordCount result = qv::formats::countWordsInFile(context.formats, args.first());
  if (!result.ok)
    return qv::cli::fail(result.error);
  // Warnings are printed only when the count succeeded, before the JSON.
  qv::cli::printWarnings(args.first(), result.warnings);
  QJsonObject out;
  out.insert(QStringLiteral("words"), result.count.words);
  out.insert(QStringLiteral("characters"), result.count.characters);
  qv::cli::printJson(out);
  return qv::cli::ExitOk;
}

const qv::cli::CommandRegistration registration({
    QStringLiteral("wordcount"),
    QStringLiteral("wordcount FILE"),
    QStringLiteral("prints the words and characters of a document as Tools > Word Count counts them (JSON)"),
    run,
});

} // namespace
