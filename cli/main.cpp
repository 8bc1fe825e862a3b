// quorvale-cli: the program's capabilities without windows. Parses the subcommand, runs it, maps the result
// to an exit code; the work itself lives in the libraries.
#include "cli/cli_command.h"
#include "formats/standard_formats.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

namespace {

// Qt's own diagnostics would break the one-line failure contract on stderr; they show only on request.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
  if (type == QtFatalMsg || qEnvironmentVariableIsSet("QUORVALE_CLI_DEBUG"))
    fprintf(stderr, "%s\n", qPrintable(msg));
}

QString helpText()
{
  QString text = QStringLiteral("Usage: quorvale-cli COMMAND [ARGUMENTS]\n"
                                "       quorvale-cli --help | --version\n\n"
                                "Commands:\n");
  for (const qv::cli::Command& c : qv::cli::commands())
    text += QStringLiteral("  %1\n      %2\n").arg(c.usage, c.summary);
  text += QStringLiteral("\nResults are printed on standard output (JSON where structure matters); on failure the "
                         "reason is one line on standard error and the exit code is non-zero.\n");
  return text;
}

} // namespace

int main(int argc, char** argv)
{
  qInstallMessageHandler(quietMessages);
  // Layout and pictures need a GUI application object, never a display.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // Charts are drawn by Qt Charts, which lives on Qt Widgets' graphics view: that command alone gets a
  // QApplication; every other command keeps the lighter QGuiApplication.
  const bool drawsCharts = argc > 1 && qstrcmp(argv[1], "chart") == 0;
  std::unique_ptr<QGuiApplication> app(drawsCharts ? new QApplication(argc, argv) : new QGuiApplication(argc, argv));
  QGuiApplication::setApplicationName(QStringLiteral("Quorvale"));
  QGuiApplication::setOrganizationName(QStringLiteral("Brightfold"));
  QGuiApplication::setApplicationVersion(QStringLiteral(QV_VERSION_STRING));

  QStringList args = QGuiApplication::arguments();
  args.removeFirst();
  if (args.isEmpty())
    return qv::cli::fail(QStringLiteral("no command given; see quorvale-cli --help"), qv::cli::ExitUsage);
  const QString name = args.takeFirst();
  if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
    qv::cli::printOut(helpText());
    return qv::cli::ExitOk;
  }
  if (name == QLatin1String("--version")) {
    qv::cli::printOut(QStringLiteral("quorvale-cli %1\n").arg(QStringLiteral(QV_VERSION_STRING)));
    return qv::cli::ExitOk;
  }
  const qv::doc::DocumentFormats formats = qv::formats::standardDocumentFormats();
  const qv::cli::Context context{formats};
  // A family of subcommands may be split over files: "image calendar" registers under both words.
  if (!args.isEmpty()) {
    const QString twoWords = name + QLatin1Char(' ') + args.first();
    for (const qv::cli::Command& c : qv::cli::commands()) {
      if (c.name == twoWords)
        return c.run(args.mid(1), context);
    }
  }
  for (const qv::cli::Command& c : qv::cli::commands()) {
    if (c.name == name)
      return c.run(args, context);
  }
  return qv::cli::fail(QStringLiteral("unknown command \"%1\"; see quorvale-cli --help").arg(name),
                       qv::cli::ExitUsage);
}
