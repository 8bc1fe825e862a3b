// quorvale-cli pdf extract-content: parses, runs the extraction the dialog runs, prints the files it left.
#include "cli/cmd_pdf_extract_content.h"

#include "cli/cli_command.h"
#include "pdftools/pdf_extraction.h"
#include "settings/preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace qv::cli {

namespace {

// Turns any JSON value into its compact text by serialising a one-element array and stripping the
// brackets. For example, a string becomes a quoted literal.
QString json(const QJsonValue& value)
{
  const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(array.mid(1, array.size() - 2));
}

int usage(const QString& reason)
{
  // Every reason is followed by the subcommand's usage line, and the exit code is ExitUsage.
  return fail(reason + QStringLiteral("; usage: ") + QLatin1String(kExtractContentUsage), ExitUsage);
}

} // namespace

int runPdfExtractContent(const QStringList& args)
{
  QString input;
  QString folder;
  pdftools::ExtractionPasswords passwords;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args.at(i);
    // Only these three options take a value. Any other argument is either the single input or an
    // error.
    QString* value = a == QLatin1String("--user-password")    ? &passwords.user
                     : a == QLatin1String("--owner-password") ? &passwords.owner
                     : a == QLatin1String("--folder")         ? &folder
                                                              : nullptr;
    // A value option at the end, with nothing after it, falls through to the "unexpected argument"
    // branch.
    if (value && i + 1 < args.size()) {
      *value = args.at(++i);
    } else if (!value && input.isEmpty() && (!a.startsWith(QLatin1String("--")) || a == QLatin1String("--"))) {
      // After "--", the next argument is the input even if it starts with "--". A lone trailing
      // "--" becomes the input "--" itself. A second positional argument is rejected.
      input = a == QLatin1String("--") && i + 1 < args.size() ? args.at(++i) : a;
    } else {
      return usage(QStringLiteral("unexpected argument \"%1\"").arg(a));
    }
  }
  if (input.isEmpty())
    return usage(QStringLiteral("pdf extract-content needs a PDF file"));
  if (!QFileInfo(input).isFile())
    return fail(QStringLiteral("%1: no such file").arg(input));

  // The preferences are read even when --folder is given, because the extraction also needs their
  // temporary folder.
  const Preferences preferences = readPreferences(PreferenceContext::fromSystem());
  QString base;
  if (folder.isEmpty()) {
    base = pdftools::extractionBaseFolder(preferences.pdfExtractFolder, SystemFolders::fromSystem().appData);
  } else {
    // mkpath creates any missing parent folders, and it succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
      return fail(QStringLiteral("%1: cannot create the folder").arg(folder));
    base = folder;
  }

  pdftools::PdfContentExtractor extractor;
  extractor.start({input, base, passwords, preferences.tempFolder});
  const pdftools::ExtractionResult result = extractor.waitForResult();
  // Failure is judged by an empty HTML path, with the result's error as the reason.
  if (result.htmlFile.isEmpty())
    return fail(result.error);
  printOut(QStringLiteral("{\"workFolder\": %1, \"html\": %2, \"ppmCount\": %3, \"images\": %4}\n")
               .arg(json(result.paths.workFolder), json(result.htmlFile))
               .arg(result.ppmCount)
               .arg(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(result.images)).toJson(QJsonDocument::Compact))));
  return ExitOk;
}

} // namespace qv::cli
