// quorvale-cli chm in a child process. No widgets.
#include "chm/chm_child.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace qv::chm {

namespace {

// Prefix of every line the child writes to its error stream; warnings add "warning: " after it.
const QString CliPrefix = QStringLiteral("quorvale-cli: ");

// The child's own one-line reason, without the program's prefix; warnings are kept apart.
QString failureLine(const QStringList& lines)
{
  // Scans from the last line backwards and returns the first line that is neither blank nor a
  // warning, without the prefix. For the lines "quorvale-cli: warning: x", "quorvale-cli: bad
  // header" and "", it gives "bad header".
  for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
    if (!it->startsWith(CliPrefix + QStringLiteral("warning: ")) && !it->trimmed().isEmpty())
      return it->startsWith(CliPrefix) ? it->mid(CliPrefix.size()) : *it;
  }
  return {};
}

// Fails only when the text is not valid JSON or not an array. Entries that are not objects become
// items with empty fields. Sizes are cut to 32 bits.
bool parseItems(const QByteArray& json, QList<ListedItem>* items)
{
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
  if (parseError.error != QJsonParseError::NoError || !document.isArray())
    return false;
  for (const QJsonValue& value : document.array()) {
    const QJsonObject row = value.toObject();
    items->append({row.value(QStringLiteral("name")).toString(), row.value(QStringLiteral("path")).toString(),
                   quint32(row.value(QStringLiteral("size")).toInteger())});
  }
  return true;
}

} // namespace

ChmChildExtractor::ChmChildExtractor(QString cli) : m_cli(std::move(cli)) {}

QString ChmChildExtractor::defaultCli()
{
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quorvale-cli"));
}

void ChmChildExtractor::setTimeLimits(int singleMs, int viewableMs)
{
  m_singleMs = singleMs;
  m_viewableMs = viewableMs;
}

// Expects the subcommand first and the help file name second; both appear in the messages.
ChmChildExtractor::Run ChmChildExtractor::run(const QStringList& args, int timeLimitMs) const
{
  Run result;
  const QString what = QStringLiteral("quorvale-cli chm ") + args.first();
  QProcess child;
  child.start(m_cli, QStringList{QStringLiteral("chm")} + args, QIODevice::ReadOnly);
  if (!child.waitForStarted()) {
    result.error = QStringLiteral("cannot run %1: %2").arg(m_cli, child.errorString());
    return result;
  }
  // On timeout the child is killed and then waited for, so it has ended before the error is
  // returned.
  if (!child.waitForFinished(timeLimitMs)) {
    child.kill();
    child.waitForFinished();
    result.error = QStringLiteral("%1 on %2 did not finish within %3 seconds and was stopped")
                       .arg(what, args.at(1))
                       .arg(timeLimitMs / 1000.0);
    return result;
  }
  const QStringList lines = QString::fromUtf8(child.readAllStandardError()).split(QLatin1Char('\n'));
  for (const QString& line : lines) {
    if (line.startsWith(CliPrefix + QStringLiteral("warning: ")))
      result.warnings << line.mid(CliPrefix.size() + 9).remove(args.at(1) + QStringLiteral(": "));
  }
  // A crash is checked before the exit code, which tells nothing useful after a crash. Warnings
  // are kept in either case.
  if (child.exitStatus() == QProcess::CrashExit) {
    result.error = QStringLiteral("%1 crashed reading %2 (the help file is damaged)").arg(what, args.at(1));
    return result;
  }
  if (child.exitCode() != 0) {
    const QString reason = failureLine(lines);
    result.error = reason.isEmpty() ? QStringLiteral("%1 failed on %2 (exit code %3)")
                                          .arg(what, args.at(1))
                                          .arg(child.exitCode())
                                    : reason;
    return result;
  }
  // Standard output is read only when the child succeeded; failed runs return it empty.
  result.out = child.readAllStandardOutput();
  result.ok = true;
  return result;
}

bool ChmChildExtractor::open(const QString& fileName, QString* error)
{
  // Opening the already-open name runs no child.
  if (!m_fileName.isEmpty() && fileName == m_fileName)
    return true;
  // Clears first, so a failed open leaves no file open. m_walks counts every attempt that reaches
  // the child, including failures.
  clear();
  ++m_walks;
  const Run listed = run({QStringLiteral("list"), fileName}, m_singleMs);
  if (!listed.ok) {
    *error = listed.error;
    return false;
  }
  QList<ListedItem> items;
  if (!parseItems(listed.out, &items)) {
    *error = QStringLiteral("quorvale-cli chm list gave no list for %1").arg(fileName);
    return false;
  }
  m_items = std::move(items);
  m_fileName = fileName;
  return true;
}

void ChmChildExtractor::clear()
{
  m_items.clear();
  m_fileName.clear();
}

bool ChmChildExtractor::saveItem(int index, const QString& target, QString* error)
{
  Q_ASSERT(index >= 0 && index < m_items.size() && "a listed item");
  // The child finds the stream by its caption, the folders and name joined by backslashes.
  const Run saved = run({QStringLiteral("save"), m_fileName, m_items.at(index).caption(), target}, m_singleMs);
  if (!saved.ok)
    *error = saved.error;
  return saved.ok;
}

ChildSave ChmChildExtractor::saveViewable(const QString& folder)
{
  ChildSave result;
  const Run saved = run({QStringLiteral("save-viewable"), m_fileName, folder}, m_viewableMs);
  // Warnings are passed on even when the save fails.
  result.refused = saved.warnings;
  if (!saved.ok) {
    result.error = saved.error;
    return result;
  }
  // Output that is not a JSON object leaves the folder empty and the count 0, while the result
  // still reports success.
  const QJsonObject written = QJsonDocument::fromJson(saved.out).object();
  result.folder = written.value(QStringLiteral("folder")).toString();
  result.count = written.value(QStringLiteral("count")).toInt();
  result.ok = true;
  return result;
}

} // namespace qv::chm
