// quorvale-cli settings: the preferences as the program reads them, as JSON. Reading creates the default work
// folders exactly as the program does. Parses arguments and prints; the rules are settings/preferences.
#include "cli/cli_command.h"
#include "settings/preferences.h"

#include <QJsonObject>

namespace {

int run(const QStringList& args, const qv::cli::Context& context)
{
  if (!args.isEmpty())
    return qv::cli::fail(QStringLiteral("usage: settings"), qv::cli::ExitUsage);
  const qv::Preferences p = qv::readPreferences(qv::PreferenceContext::fromSystem());
  QJsonObject out;
  out.insert(QStringLiteral("PersonalFolder"), p.personalFolder);
  out.insert(QStringLiteral("TempFolder"), p.tempFolder);
  out.insert(QStringLiteral("CommonFolder"), p.commonFolder);
  out.insert(QStringLiteral("PdfOutputFolder"), p.pdfOutputFolder);
  out.insert(QStringLiteral("PdfExtractFolder"), p.pdfExtractFolder);
  out.insert(QStringLiteral("ChmExtractFolder"), p.chmExtractFolder);
  out.insert(QStringLiteral("Units"), qv::unitsText(p.units));
  out.insert(QStringLiteral("LiveSpelling"), p.liveSpelling);
  out.insert(QStringLiteral("Language"), qv::readLanguageName());
  qv::cli::printJson(out);
  return qv::cli::ExitOk;
}

const qv::cli::CommandRegistration registration({
    QStringLiteral("settings"),
    QStringLiteral("settings"),
    QStringLiteral("prints the preferences as the program reads them, creating the default folders (JSON)"),
    run,
});

} // namespace
