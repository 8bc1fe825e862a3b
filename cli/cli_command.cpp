// Subcommand registry and output helpers of quorvale-cli.
#include "cli/cli_command.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace qv::cli {

namespace {
std::vector<Command>& registry()
{
  // A function-local static is constructed on first use, so registrations made by static objects
  // in other files find it ready whatever order those files are initialised in.
  static std::vector<Command> all;
  return all;
}
} // namespace

CommandRegistration::CommandRegistration(Command command)
{
  auto& all = registry();
  // Insertion at lower_bound keeps the registry sorted by name; a second command with the same
  // name goes before the first.
  const auto pos = std::lower_bound(all.begin(), all.end(), command.name,
                                    [](const Command& c, const QString& n) { return c.name < n; });
  all.insert(pos, std::move(command));
}

const std::vector<Command>& commands()
{
  return registry();
}

void printOut(const QString& text)
{
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, bytes.size(), stdout);
  // Flushing after each write sends the text out at once instead of leaving it in stdout's buffer
  // while stderr lines are written.
  std::fflush(stdout);
}

void printJson(const QJsonValue& value)
{
  QJsonDocument doc;
  // Any value that is not an array becomes an object; toObject() on a non-object gives an empty
  // object, printed as {}.
  if (value.isArray())
    doc = QJsonDocument(value.toArray());
  else
    doc = QJsonDocument(value.toObject());
  printOut(QString::fromUtf8(doc.toJson(QJsonDocument::Indented)));
}

void printWarnings(const QString& file, const QStringList& warnings)
{
  for (const QString& w : warnings) {
    const QByteArray bytes = QStringLiteral("quorvale-cli: warning: %1: %2\n").arg(file, w).toUtf8();
    std::fwrite(bytes.constData(), 1, bytes.size(), stderr);
  }
}

QString outputOverwritesInput(const QString& output, const QStringList& inputs)
{
  const std::filesystem::path out(output.toStdU16String());
  for (const QString& input : inputs) {
    // The error_code overload reports a missing or unreadable path through `error` and returns
    // false instead of throwing.
    std::error_code error; // a missing file is no input's file
    if (std::filesystem::equivalent(out, std::filesystem::path(input.toStdU16String()), error))
      return QStringLiteral("%1: the output is the input file %2; choose another output name").arg(output, input);
  }
  return {};
}

int fail(const QString& reason, int code)
{
  const QByteArray bytes = (QStringLiteral("quorvale-cli: ") + reason + QLatin1Char('\n')).toUtf8();
  std::fwrite(bytes.constData(), 1, bytes.size(), stderr);
  return code;
}

} // namespace qv::cli
