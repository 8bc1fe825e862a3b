// How a quorvale-cli subcommand joins the program: one file per subcommand, registered by a static object.
// A subcommand parses its arguments, calls one library function, prints, and returns the exit code.
#pragma once

#include "platform/document/document_formats.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace qv::cli {

enum ExitCode : int {
  ExitOk = 0,
  ExitFailure = 1, // the work failed (unreadable input, failed write)
  ExitUsage = 2,   // the arguments were wrong
};

// What every subcommand is handed, made once by main: the format table the program reads and writes with.
struct Context {
  const doc::DocumentFormats& formats;
};

struct Command {
  QString name;
  QString usage;   // "dump FILE"
  QString summary; // one line for --help
  std::function<int(const QStringList& args, const Context& context)> run;
};

// Registers a subcommand at static-initialisation time; the CLI links its command files directly.
struct CommandRegistration {
  explicit CommandRegistration(Command command);
};

const std::vector<Command>& commands();

// Output helpers: results go to stdout, the one-line failure reason to stderr.
void printOut(const QString& text);
void printJson(const QJsonValue& value);
int fail(const QString& reason, int code = ExitFailure);
// What a reader or writer dropped or repaired, one "quorvale-cli: warning: FILE: …" line each on stderr.
void printWarnings(const QString& file, const QStringList& warnings);

// Writing an output over one of the command's inputs would destroy it: the reason to refuse (naming both), or
// empty when `output` is a different file. Links are followed, so a symbolic or hard link to an input counts.
QString outputOverwritesInput(const QString& output, const QStringList& inputs);

} // namespace qv::cli
