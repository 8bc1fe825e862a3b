// quorvale-cli pdf: the PDF wizard's operations on files — merge, insert, extract, delete, stamp — and the
// information of a file; extract-content is cmd_pdf_extract_content.cpp. Parses arguments and prints; the work is
// pdftools/pdf_operations.
#include "cli/cli_command.h"
#include "cli/cmd_pdf_extract_content.h"
#include "pdftools/pdf_operations.h"

#include <QColor>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <optional>

namespace {

using qv::pdfkit::HorizontalPlacement;
using qv::pdfkit::MeasurementUnit;
using qv::pdfkit::RenderingMode;
using qv::pdfkit::TextStamp;
using qv::pdfkit::VerticalPlacement;

// One text that holds every operation's syntax, with the extract-content syntax appended. It is
// shown when a usage error has no reason of its own, when an operation is unknown, and in the
// command's registration.
const QString kUsage = QStringLiteral(
    "pdf merge OUT IN1 IN2 … | pdf insert SRC FROM OUT [--after N] [--pages R] | pdf extract IN OUT --pages R | "
    "pdf delete IN OUT --pages R | pdf stamp IN OUT --text T [--angle A] [--font F] [--size S] [--color #RRGGBB] "
    "[--mode fill|stroke|fill-stroke] [--stroke-color #RRGGBB] [--h left|center|right|X] [--v top|middle|bottom|Y] "
    "[--unit px|pt|in|mm|twips] | pdf info FILE; each with [--password P | --password-file F] | ") + QLatin1String(qv::cli::kExtractContentUsage);

// The arguments of one pdf subcommand: the positional ones and the value of each option.
struct Arguments {
  // Every argument that does not start with "--" is kept here in the order given. A bare "--" is
  // kept too, as an ordinary positional argument and not as an end of options.
  QStringList positional;
  // Maps an option name, dashes included, to the argument after it. A repeated option keeps its
  // last value, because insert replaces the earlier one.
  QHash<QString, QString> options;
  // Empty unless split stopped early; it then names the first argument it could not accept.
  QString error;
};

// Walks the arguments once, and every option must be followed by a value. For example, ["a.pdf",
// "--pages", "1-3", "b.pdf"] gives positional [a.pdf, b.pdf] and options {--pages: 1-3}. An option
// not in `allowed`, or one with no argument after it, stops the walk and returns what was gathered
// so far along with the error.
Arguments split(const QStringList& args, const QStringList& allowed)
{
  Arguments out;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args.at(i);
    if (!a.startsWith(QLatin1String("--")) || a == QLatin1String("--")) {
      out.positional << a;
      continue;
    }
    // `i + 1 >= args.size()` catches an option given as the last argument, with nothing left to be
    // its value.
    if (!allowed.contains(a) || i + 1 >= args.size()) {
      out.error = QStringLiteral("unexpected argument \"%1\"").arg(a);
      return out;
    }
    // The pre-increment consumes the value, so a value such as "--x" is taken as-is and never
    // treated as an option.
    out.options.insert(a, args.at(++i));
  }
  return out;
}

// One password for every encrypted input, from the option or the first line of a file.
bool password(const Arguments& a, std::optional<QString>* out, QString* error)
{
  // The two sources are exclusive, so asking for both is a usage error rather than letting one
  // win.
  if (a.options.contains(QStringLiteral("--password")) && a.options.contains(QStringLiteral("--password-file"))) {
    *error = QStringLiteral("give either --password or --password-file");
    return false;
  }
  if (a.options.contains(QStringLiteral("--password")))
    *out = a.options.value(QStringLiteral("--password"));
  if (a.options.contains(QStringLiteral("--password-file"))) {
    QFile file(a.options.value(QStringLiteral("--password-file")));
    if (!file.open(QIODevice::ReadOnly)) {
      *error = QStringLiteral("cannot read the password file %1: %2").arg(file.fileName(), file.errorString());
      return false;
    }
    // Only the first line is used. Trailing '\n' and '\r' are chopped repeatedly, so a CRLF ending
    // loses both characters. An empty file still sets an empty password.
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
      line.chop(1);
    *out = QString::fromUtf8(line);
  }
  return true;
}

// The callback ignores the prompt text and the asker it is passed. With no password given it
// returns false, which declines. Otherwise it gives the same answer every time it is asked, so one
// password serves every encrypted input.
qv::pdftools::PdfJobHandlers handlersFor(const std::optional<QString>& given)
{
  qv::pdftools::PdfJobHandlers handlers;
  handlers.password = [given](const QString&, qv::pdfkit::PasswordAsker, QString* answer) {
    if (!given)
      return false;
    *answer = *given;
    return true;
  };
  return handlers;
}

// A failed job goes to `fail` with its error. A successful one prints {"output", "pages"} as JSON
// and exits with ExitOk.
int printResult(const qv::pdftools::PdfJobResult& result)
{
  if (!result.ok)
    return qv::cli::fail(result.error);
  QJsonObject out;
  out.insert(QStringLiteral("output"), result.output);
  out.insert(QStringLiteral("pages"), result.pages);
  qv::cli::printJson(out);
  return qv::cli::ExitOk;
}

// Serialises the text inside a one-element array and strips the outer brackets, which leaves a
// quoted and escaped JSON string literal. For example, a"b becomes "a\"b", quotes included.
QString jsonString(const QString& text)
{
  const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Leading and trailing blanks are ignored. Fractions, empty text and non-numbers fail, and on
// failure `value` is left at toInt's 0.
bool wholeNumber(const QString& text, int* value)
{
  bool ok = false;
  *value = text.trimmed().toInt(&ok);
  return ok;
}

bool rgbColor(const QString& text, QColor* color)
{
  // Accepts only '#' followed by exactly six hex digits. Short #RGB forms and colour names, which
  // QColor::fromString would take, are rejected before they reach it.
  static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
  if (!hex.match(text).hasMatch())
    return false;
  *color = QColor::fromString(text);
  return color->isValid();
}

// The stamp options over the wizard's defaults; the reason when one is wrong.
QString parseStamp(const Arguments& a, TextStamp* stamp)
{
  stamp->text = a.options.value(QStringLiteral("--text"));
  // --text is the one required option; an empty value counts as missing.
  if (stamp->text.isEmpty())
    return QStringLiteral("pdf stamp needs --text");
  const auto has = [&](const char* option) { return a.options.contains(QLatin1String(option)); };
  const auto value = [&](const char* option) { return a.options.value(QLatin1String(option)); };
  // Each option overrides the stamp's default only when present. The first bad option returns its
  // reason and leaves the stamp partly filled.
  if (has("--angle") && !wholeNumber(value("--angle"), &stamp->angle))
    return QStringLiteral("--angle must be a whole number of degrees");
  if (has("--font"))
    stamp->fontName = value("--font");
  // Zero and negative sizes are rejected along with non-numbers.
  if (has("--size") && (!wholeNumber(value("--size"), &stamp->fontSize) || stamp->fontSize < 1))
    return QStringLiteral("--size must be a whole number of points");
  if (has("--color") && !rgbColor(value("--color"), &stamp->color))
    return QStringLiteral("--color must be #RRGGBB");
  if (has("--stroke-color") && !rgbColor(value("--stroke-color"), &stamp->strokeColor))
    return QStringLiteral("--stroke-color must be #RRGGBB");
  if (has("--mode")) {
    const QHash<QString, RenderingMode> modes{{QStringLiteral("fill"), RenderingMode::Fill},
                                              {QStringLiteral("stroke"), RenderingMode::Stroke},
                                              {QStringLiteral("fill-stroke"), RenderingMode::FillStroke}};
    // The mode must match a table key exactly, so "Fill" is refused.
    if (!modes.contains(value("--mode")))
      return QStringLiteral("--mode must be fill, stroke or fill-stroke");
    stamp->mode = modes.value(value("--mode"));
  }
  if (has("--unit")) {
    const QHash<QString, MeasurementUnit> units{
        {QStringLiteral("px"), MeasurementUnit::Pixels},       {QStringLiteral("pt"), MeasurementUnit::Points},
        {QStringLiteral("in"), MeasurementUnit::Inches},       {QStringLiteral("mm"), MeasurementUnit::Millimetres},
        {QStringLiteral("twips"), MeasurementUnit::Twips}};
    if (!units.contains(value("--unit")))
      return QStringLiteral("--unit must be px, pt, in, mm or twips");
    stamp->unit = units.value(value("--unit"));
  }
  if (has("--h")) {
    const QHash<QString, HorizontalPlacement> places{{QStringLiteral("left"), HorizontalPlacement::Left},
                                                     {QStringLiteral("center"), HorizontalPlacement::Center},
                                                     {QStringLiteral("right"), HorizontalPlacement::Right}};
    // A named place wins. Otherwise any number, such as "72.5", is stored in x and selects Custom
    // placement.
    bool ok = false;
    if (places.contains(value("--h"))) {
      stamp->horizontal = places.value(value("--h"));
    } else if (stamp->x = value("--h").toDouble(&ok); ok) {
      stamp->horizontal = HorizontalPlacement::Custom;
    } else {
      return QStringLiteral("--h must be left, center, right or a number");
    }
  }
  if (has("--v")) {
    const QHash<QString, VerticalPlacement> places{{QStringLiteral("top"), VerticalPlacement::Top},
                                                   {QStringLiteral("middle"), VerticalPlacement::Middle},
                                                   {QStringLiteral("bottom"), VerticalPlacement::Bottom}};
    // This mirrors --h: top, middle or bottom, or else a number stored in y with Custom placement.
    bool ok = false;
    if (places.contains(value("--v"))) {
      stamp->vertical = places.value(value("--v"));
    } else if (stamp->y = value("--v").toDouble(&ok); ok) {
      stamp->vertical = VerticalPlacement::Custom;
    } else {
      return QStringLiteral("--v must be top, middle, bottom or a number");
    }
  }
  // An empty reason means every given option was valid.
  return {};
}

int usage(const QString& reason)
{
  // Without a reason the full usage is printed. Every path through here exits with ExitUsage.
  return qv::cli::fail(reason.isEmpty() ? QStringLiteral("usage: ") + kUsage : reason, qv::cli::ExitUsage);
}

int run(const QStringList& args, const qv::cli::Context&)
{
  // With no operation given at all, the full usage text is the reply.
  if (args.isEmpty())
    return usage({});
  const QString operation = args.first();
  // extract-content is handed its arguments before split runs, so its own options are never
  // checked against `allowed`.
  if (operation == QLatin1String("extract-content"))
    return qv::cli::runPdfExtractContent(args.mid(1));
  // The allowed options depend on the operation. An unknown operation allows only the password
  // options, so it fails in split if given any other option, before the unknown-operation message
  // can be reached.
  const QStringList passwordOptions{QStringLiteral("--password"), QStringLiteral("--password-file")};
  QStringList allowed = passwordOptions;
  if (operation == QLatin1String("insert"))
    allowed << QStringLiteral("--after") << QStringLiteral("--pages");
  else if (operation == QLatin1String("extract") || operation == QLatin1String("delete"))
    allowed << QStringLiteral("--pages");
  else if (operation == QLatin1String("stamp"))
    for (const char* o : {"--text", "--angle", "--font", "--size", "--color", "--mode", "--stroke-color", "--h",
                          "--v", "--unit"})
      allowed << QLatin1String(o);
  const Arguments a = split(args.mid(1), allowed);
  if (!a.error.isEmpty())
    return usage(a.error);
  std::optional<QString> given;
  QString error;
  // A password problem, whether both options were given or the file could not be read, is reported
  // as a usage error.
  if (!password(a, &given, &error))
    return usage(error);
  const qv::pdftools::PdfJobHandlers handlers = handlersFor(given);
  const QStringList& p = a.positional;
  // This is empty when --pages is absent; insert passes it along even then.
  const QString range = a.options.value(QStringLiteral("--pages"));

  if (operation == QLatin1String("merge")) {
    // At least three positionals are needed: OUT first, then two or more inputs, which are passed
    // in the order given.
    if (p.size() < 3)
      return usage(QStringLiteral("usage: pdf merge OUT IN1 IN2 …"));
    return printResult(qv::pdftools::mergePdfFiles(p.mid(1), p.first(), handlers));
  }
  if (operation == QLatin1String("insert")) {
    if (p.size() != 3)
      return usage(QStringLiteral("usage: pdf insert SRC FROM OUT [--after N] [--pages R]"));
    std::optional<int> after;
    if (a.options.contains(QStringLiteral("--after"))) {
      int n = 0;
      // Any whole number is accepted, including zero and negatives; no range check happens here.
      if (!wholeNumber(a.options.value(QStringLiteral("--after")), &n))
        return usage(QStringLiteral("--after must be a page number"));
      after = n;
    }
    return printResult(qv::pdftools::insertPdfPages(p.at(0), p.at(1), p.at(2), after, range, handlers));
  }
  if (operation == QLatin1String("extract") || operation == QLatin1String("delete")) {
    // `contains` only checks that --pages was given, so an empty value passes here.
    if (p.size() != 2 || !a.options.contains(QStringLiteral("--pages")))
      return usage(QStringLiteral("usage: pdf %1 IN OUT --pages R").arg(operation));
    if (operation == QLatin1String("extract"))
      return printResult(qv::pdftools::extractPdfPages(p.at(0), p.at(1), range, handlers));
    return printResult(qv::pdftools::deletePdfPages(p.at(0), p.at(1), range, handlers));
  }
  if (operation == QLatin1String("stamp")) {
    TextStamp stamp;
    // Stamp options are checked before the positional count, so an option error is reported first.
    const QString wrong = parseStamp(a, &stamp);
    if (!wrong.isEmpty())
      return usage(wrong);
    if (p.size() != 2)
      return usage(QStringLiteral("usage: pdf stamp IN OUT --text T [options]"));
    return printResult(qv::pdftools::stampPdfFile(p.at(0), p.at(1), stamp, handlers));
  }
  if (operation == QLatin1String("info")) {
    if (p.size() != 1)
      return usage(QStringLiteral("usage: pdf info FILE"));
    const qv::pdftools::PdfFileInfo info = qv::pdftools::readPdfInfo(p.first(), handlers);
    if (!info.ok)
      return qv::cli::fail(info.error);
    // The JSON is built by hand in a fixed key order. Title and creator go through jsonString so
    // that quotes and control characters arrive escaped.
    qv::cli::printOut(QStringLiteral("{\"pages\": %1, \"encrypted\": %2, \"title\": %3, \"creator\": %4}\n")
                          .arg(info.pages)
                          .arg(info.encrypted ? QStringLiteral("true") : QStringLiteral("false"),
                               jsonString(info.title), jsonString(info.creator)));
    return qv::cli::ExitOk;
  }
  // The operation matched none of the ones above.
  return usage(QStringLiteral("unknown pdf operation \"%1\"; usage: %2").arg(operation, kUsage));
}

// A static object in the anonymous namespace, so the "pdf" command is registered during static
// initialisation, before main looks it up.
const qv::cli::CommandRegistration registration({
    QStringLiteral("pdf"),
    kUsage,
    QStringLiteral("merges, inserts, extracts, deletes or stamps pages of PDF files, shows a file's information, or "
                   "extracts its pictures and text"),
    run,
});

} // namespace
