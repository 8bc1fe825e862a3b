// quorvale-cli chm: the streams of a compiled HTML Help file, one of them saved, or every viewable one saved
// under a folder. The window runs these in a child process, so a help file that crashes chmlib costs a message.
#include "chm/chm_extractor.h"
#include "cli/cli_command.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

using qv::chm::ChmExtractor;
using qv::chm::ChmItem;

const QString kUsage = QStringLiteral("chm list FILE | chm save FILE ITEM OUT | chm save-viewable FILE DIR");

int list(const ChmExtractor& extractor)
{
  QJsonArray out;
  for (const ChmItem& item : extractor.items()) {
    QJsonObject row;
    row.insert(QStringLiteral("name"), item.name);
    row.insert(QStringLiteral("path"), item.path);
    row.insert(QStringLiteral("size"), qint64(item.size));
    out.append(row);
  }
  qv::cli::printJson(out);
  return qv::cli::ExitOk;
}

// ITEM is a caption as `list` shows it ("images\logo.gif"); the first stream of that caption is saved.
int save(const ChmExtractor& extractor, const QString& caption, const QString& target)
{
  for (const ChmItem& item : extractor.items()) {
    if (item.caption() != caption)
      continue;
    QString error;
    if (!item.saveToFile(target, &error))
      return qv::cli::fail(error);
    qv::cli::printOut(target);
    return qv::cli::ExitOk;
  }
  return qv::cli::fail(QStringLiteral("%1 holds no stream \"%2\"").arg(extractor.fileName(), caption));
}

int saveViewable(const ChmExtractor& extractor, const QString& folder)
{
  const qv::chm::ViewableSave result = qv::chm::saveViewable(extractor.items(), folder);
  qv::cli::printWarnings(extractor.fileName(), result.refused);
  if (!result.ok)
    return qv::cli::fail(result.error);
  QJsonObject out;
  out.insert(QStringLiteral("folder"), result.folder);
  out.insert(QStringLiteral("count"), result.saved);
  qv::cli::printJson(out);
  return qv::cli::ExitOk;
}

int run(const QStringList& args, const qv::cli::Context&)
{
  static const QHash<QString, int> arity = {
      {QStringLiteral("list"), 2}, {QStringLiteral("save"), 4}, {QStringLiteral("save-viewable"), 3}};
  if (args.isEmpty() || arity.value(args.first()) != args.size())
    return qv::cli::fail(QStringLiteral("usage: ") + kUsage, qv::cli::ExitUsage);
  ChmExtractor extractor;
  QString error;
  if (!extractor.open(args.at(1), &error))
    return qv::cli::fail(error);
  if (args.first() == QLatin1String("list"))
    return list(extractor);
  if (args.first() == QLatin1String("save")) {
    if (const QString refusal = qv::cli::outputOverwritesInput(args.at(3), {args.at(1)}); !refusal.isEmpty())
      return qv::cli::fail(refusal, qv::cli::ExitUsage);
    return save(extractor, args.at(2), args.at(3));
  }
  return saveViewable(extractor, args.at(2));
}

const qv::cli::CommandRegistration registration({
    QStringLiteral("chm"),
    kUsage,
    QStringLiteral("lists the streams of a compiled HTML Help file (JSON), saves one, or saves every viewable one "
                   "under a folder"),
    run,
});

} // namespace
