// quorvale-cli image print-layout / image calendar: the Photo Package Printer's page as a one-page Letter PDF,
// without the window. Parses arguments, builds the page through imagetools/photo_layout, writes it, prints JSON.
#include "cli/cli_command.h"
#include "imagetools/photo_layout.h"

#include <QDir>
#include <QJsonObject>

#include <optional>

namespace {

using namespace qv::imagetools;

const char* const kLayoutUsage =
    "image print-layout FILE --package single|handout|wallet|4x3.5x5|3x4x6|2x5x7|5x7+3.5x5 --output OUT.pdf "
    "[--mirror] [--no-keep-aspect]";
const char* const kCalendarUsage =
    "image calendar FILE --month YYYY-MM --output OUT.pdf [--week-start monday|tuesday|...|sunday]";

// The --package names, compared exactly and with case, to their PhotoPackage; "single" is one
// print, PhotoPackage::None.
const struct {
  const char* name;
  PhotoPackage package;
} kPackages[] = {
    {"single", PhotoPackage::None},      {"handout", PhotoPackage::Handout}, {"wallet", PhotoPackage::Wallet},
    {"4x3.5x5", PhotoPackage::Four3x5},  {"3x4x6", PhotoPackage::Three4x6},  {"2x5x7", PhotoPackage::Two5x7},
    {"5x7+3.5x5", PhotoPackage::OneAndTwo},
};

// One set of fields serves both commands; a field a command does not accept keeps its default, so
// mirror is off and keepAspect on.
struct PrintArgs {
  QString input;
  QString output;
  QString package;
  QString month;
  QString weekStart;
  bool mirror = false;
  bool keepAspect = true;
};

// Reads FILE and the options; `flags` and `valued` name what this command accepts.
QString parseArgs(const QStringList& args, const QStringList& flags, const QStringList& valued, PrintArgs& out,
                  const char* usage)
{
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args.at(i);
    // Only --mirror and --no-keep-aspect are ever passed as flags, so any other flag reaching the
    // else is --no-keep-aspect.
    if (flags.contains(a)) {
      if (a == QLatin1String("--mirror"))
        out.mirror = true;
      else
        out.keepAspect = false;
    } else if (valued.contains(a)) {
      if (i + 1 >= args.size())
        return QStringLiteral("%1 needs a value").arg(a);
      const QString& v = args.at(++i);
      // The valued lists hold only these four names, so anything that is not --output, --package
      // or --month is --week-start; a repeated option keeps its last value.
      QString* field = a == QLatin1String("--output")    ? &out.output
                       : a == QLatin1String("--package") ? &out.package
                       : a == QLatin1String("--month")   ? &out.month
                                                         : &out.weekStart;
      *field = v;
    } else if (!a.startsWith(QLatin1String("--")) && out.input.isEmpty()) {
      // The first bare argument is FILE; a second one, or an option in neither list, is refused.
      out.input = a;
    } else {
      return QStringLiteral("unexpected argument \"%1\"").arg(a);
    }
  }
  if (out.input.isEmpty() || out.output.isEmpty())
    return QStringLiteral("usage: quorvale-cli ") + QLatin1String(usage);
  return {};
}

// The picture, or the exit code of a failure already reported.
std::optional<PrintPicture> loadPicture(const PrintArgs& a, int* exitCode)
{
  // Checked before the picture is read and reported as a usage error; on any failure *exitCode
  // holds fail's result and nothing is returned.
  const QString clash = qv::cli::outputOverwritesInput(a.output, {a.input});
  if (!clash.isEmpty()) {
    *exitCode = qv::cli::fail(clash, qv::cli::ExitUsage);
    return std::nullopt;
  }
  PrintPicture picture = readPrintPicture(a.input);
  if (!picture.error.isEmpty()) {
    *exitCode = qv::cli::fail(picture.error);
    return std::nullopt;
  }
  // A missing resolution is only a warning; the picture is still laid out at the assumed 96 dots
  // per inch.
  if (picture.dpiAssumed)
    qv::cli::printWarnings(a.input, {QStringLiteral("no resolution recorded; 96 dots per inch assumed")});
  return picture;
}

// result comes by value with the caller's own field (package or month) already in it; output,
// orientation and the number of placed pictures are added only after the PDF is written.
int writePage(const PhotoPage& page, const QString& output, QJsonObject result)
{
  const QString error = writePhotoPagePdf(page, output);
  if (!error.isEmpty())
    return qv::cli::fail(error);
  result.insert(QStringLiteral("output"), QDir::toNativeSeparators(output));
  result.insert(QStringLiteral("orientation"),
                page.orientation == QPageLayout::Portrait ? QStringLiteral("portrait") : QStringLiteral("landscape"));
  result.insert(QStringLiteral("pictures"), int(page.placements.size()));
  qv::cli::printJson(result);
  return qv::cli::ExitOk;
}

int runLayout(const QStringList& args, const qv::cli::Context&)
{
  PrintArgs a;
  const QString usage = parseArgs(args, {QStringLiteral("--mirror"), QStringLiteral("--no-keep-aspect")},
                                  {QStringLiteral("--output"), QStringLiteral("--package")}, a, kLayoutUsage);
  if (!usage.isEmpty())
    return qv::cli::fail(usage, qv::cli::ExitUsage);
  PhotoSettings settings;
  bool known = false;
  for (const auto& p : kPackages) {
    if (a.package == QLatin1String(p.name)) {
      settings.package = p.package;
      known = true;
    }
  }
  // A missing --package is empty text and lands here too, with the same list of names.
  if (!known)
    return qv::cli::fail(QStringLiteral("--package needs one of single, handout, wallet, 4x3.5x5, 3x4x6, 2x5x7, "
                                        "5x7+3.5x5"),
                         qv::cli::ExitUsage);
  int exitCode = qv::cli::ExitOk;
  const std::optional<PrintPicture> picture = loadPicture(a, &exitCode);
  if (!picture)
    return exitCode;
  // The dialog as it opens: the natural size (at least a quarter inch, at most the edits' 14) at (0.25, 0.25).
  settings.pictureWidthInches = atLeastQuarterInch(picture->widthInches);
  settings.pictureHeightInches = atLeastQuarterInch(picture->heightInches);
  // Only the print size is capped at 14 inches; pictureWidthInches keeps the full value, so a
  // 20-inch-wide picture has pictureWidthInches 20 and photoWidth 14.
  settings.photoWidth = qMin(settings.pictureWidthInches, 14.0);
  settings.photoHeight = qMin(settings.pictureHeightInches, 14.0);
  settings.mirrored = a.mirror;
  settings.keepAspect = a.keepAspect;
  const PhotoLayout layout = layoutPhotoPage(picture->image, settings);
  QJsonObject result;
  result.insert(QStringLiteral("package"), a.package);
  return writePage(layout.page, a.output, result);
}

int runCalendar(const QStringList& args, const qv::cli::Context&)
{
  PrintArgs a;
  const QString usage = parseArgs(args, {}, {QStringLiteral("--output"), QStringLiteral("--month"),
                                             QStringLiteral("--week-start")},
                                  a, kCalendarUsage);
  if (!usage.isEmpty())
    return qv::cli::fail(usage, qv::cli::ExitUsage);
  // The month text gets "-01" added and must then parse as a whole date, so text that is not
  // YYYY-MM, or a month beyond 12, fails isValid.
  const QDate month = QDate::fromString(a.month + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
  if (!month.isValid())
    return qv::cli::fail(QStringLiteral("--month needs YYYY-MM"), qv::cli::ExitUsage);
  MonthViewStyle style;
  // Without --week-start the week begins on the system locale's first day.
  style.firstDayOfWeek = Qt::DayOfWeek(QLocale().firstDayOfWeek());
  if (!a.weekStart.isEmpty()) {
    bool known = false;
    for (int day = 1; day <= 7; ++day) {
      // The C locale's day names are English whatever the system language, so "monday" to "SUNDAY"
      // are accepted; day 1 is Monday, as in Qt::DayOfWeek.
      if (a.weekStart.compare(QLocale::c().dayName(day), Qt::CaseInsensitive) == 0) {
        style.firstDayOfWeek = Qt::DayOfWeek(day);
        known = true;
      }
    }
    if (!known)
      return qv::cli::fail(QStringLiteral("--week-start needs a day name, monday to sunday"), qv::cli::ExitUsage);
  }
  int exitCode = qv::cli::ExitOk;
  const std::optional<PrintPicture> picture = loadPicture(a, &exitCode);
  if (!picture)
    return exitCode;
  QJsonObject result;
  // The month is printed back from the parsed date, not from the text given.
  result.insert(QStringLiteral("month"), month.toString(QStringLiteral("yyyy-MM")));
  return writePage(layoutCalendarPage(picture->image, month, style), a.output, result);
}

const qv::cli::CommandRegistration layoutRegistration({
    QStringLiteral("image print-layout"),
    QLatin1String(kLayoutUsage),
    QStringLiteral("lays a picture out as the Photo Package Printer does (one print at its natural size, or a "
                   "package of prints) on a one-page Letter PDF (JSON)"),
    runLayout,
});

const qv::cli::CommandRegistration calendarRegistration({
    QStringLiteral("image calendar"),
    QLatin1String(kCalendarUsage),
    QStringLiteral("puts a picture and a month calendar on a one-page Letter PDF, landscape for a picture more "
                   "than 24 pixels taller than wide (JSON)"),
    runCalendar,
});

} // namespace
