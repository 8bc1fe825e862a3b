// quorvale-cli gallery: the Thumbnail Wizard's Create Thumbs over a folder, without the window. Parses arguments,
// makes the gallery through imagetools/gallery_builder, prints where the pages went (JSON).
#include "cli/cli_command.h"
#include "imagetools/gallery_builder.h"
#include "imagetools/gallery_thumbnails.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

namespace {

using qv::imagetools::GalleryOptions;

// The usage text appears in the command list and, after "usage: ", whenever no folder is given;
// every bracketed option is optional and its value is read by parseOption.
const char* const kUsage =
    "gallery DIR [--select all|NAME...] [--size N] [--fill #RRGGBB|none] [--columns N] [--title T] [--caption C] "
    "[--text #...] [--bg #...] [--table #...] [--width P] [--border N] [--subfolder NAME|--no-subfolder]";

// Everything the command line sets: the folder (the one bare argument), the --select names and the
// gallery options, which keep GalleryOptions' own defaults for anything not given.
struct GalleryArgs {
  QString folder;
  QStringList select; // empty: every picture
  GalleryOptions options;
};

// A number within [low, high]; the reason it is not, or empty.
QString readNumber(const QString& option, const QString& text, double low, double high, double* value)
{
  bool ok = false;
  *value = text.toDouble(&ok);
  if (!ok || *value < low || *value > high)
    return QStringLiteral("%1 needs a number from %2 to %3").arg(option).arg(low).arg(high);
  return {};
}

// Like readNumber, but for whole numbers: "12.5" fails toInt, so --size 12.5 is rejected rather
// than rounded.
QString readInteger(const QString& option, const QString& text, int low, int high, int* value)
{
  bool ok = false;
  *value = text.toInt(&ok);
  if (!ok || *value < low || *value > high)
    return QStringLiteral("%1 needs a whole number from %2 to %3").arg(option).arg(low).arg(high);
  return {};
}

// Handles one option and its value; returns an error text, or an empty one when the value was
// taken. Only --fill is checked as a colour here; --text, --bg and --table are stored as given.
QString parseOption(const QString& a, const QString& v, GalleryArgs& out)
{
  GalleryOptions& o = out.options;
  if (a == QLatin1String("--size"))
    return readInteger(a, v, 1, 4096, &o.thumbSize);
  if (a == QLatin1String("--columns"))
    return readInteger(a, v, 1, 20, &o.columns);
  if (a == QLatin1String("--width"))
    return readNumber(a, v, 40, 100, &o.look.tableWidth);
  if (a == QLatin1String("--border"))
    return readNumber(a, v, 0, 10, &o.look.borderWidth);
  if (a == QLatin1String("--fill")) {
    if (v == QLatin1String("none")) {
      o.fill.reset();
      return {};
    }
    o.fill = QColor::fromString(v);
    return o.fill->isValid() ? QString() : QStringLiteral("--fill needs #RRGGBB or none");
  }
  // A later --no-subfolder still turns the subfolder off again, because parseArgs reads arguments
  // in order.
  if (a == QLatin1String("--subfolder")) {
    o.inSubfolder = true;
    o.subfolderName = v;
    return {};
  }
  // The remaining options each set one text field of the look; any other option name leaves text
  // null and is reported.
  QString* text = a == QLatin1String("--title")     ? &o.look.title
                  : a == QLatin1String("--caption") ? &o.look.caption
                  : a == QLatin1String("--text")    ? &o.look.textColor
                  : a == QLatin1String("--bg")      ? &o.look.background
                  : a == QLatin1String("--table")   ? &o.look.tableColor
                                                    : nullptr;
  if (!text)
    return QStringLiteral("unexpected argument \"%1\"").arg(a);
  *text = v;
  return {};
}

// Reads arguments left to right; the first bare argument is the folder and a second one is an
// error.
QString parseArgs(const QStringList& args, GalleryArgs& out)
{
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args.at(i);
    if (a == QLatin1String("--no-subfolder")) {
      out.options.inSubfolder = false;
    } else if (a == QLatin1String("--select")) {
      // --select takes every following argument up to the next one starting with "--", so
      // "--select a.jpg b.jpg --size 200" selects two names and then reads --size.
      while (i + 1 < args.size() && !args.at(i + 1).startsWith(QLatin1String("--")))
        out.select << args.at(++i);
      if (out.select.isEmpty())
        return QStringLiteral("--select needs all or file names");
      // Only a lone "all" means every picture; "all" next to other names stays a file name.
      if (out.select == QStringList{QStringLiteral("all")})
        out.select.clear();
    } else if (a.startsWith(QLatin1String("--"))) {
      if (i + 1 >= args.size())
        return QStringLiteral("%1 needs a value").arg(a);
      const QString error = parseOption(a, args.at(++i), out);
      if (!error.isEmpty())
        return error;
    } else if (out.folder.isEmpty()) {
      out.folder = a;
    } else {
      return QStringLiteral("unexpected argument \"%1\"").arg(a);
    }
  }
  if (out.folder.isEmpty())
    return QStringLiteral("usage: ") + QLatin1String(kUsage);
  return {};
}

int run(const QStringList& args, const qv::cli::Context&)
{
  GalleryArgs a;
  const QString usage = parseArgs(args, a);
  if (!usage.isEmpty())
    return qv::cli::fail(usage, qv::cli::ExitUsage);
  if (!QFileInfo(a.folder).isDir())
    return qv::cli::fail(QStringLiteral("%1: no such folder").arg(a.folder));

  // The grid's order: the folder's pictures; a name given twice is still one picture.
  QStringList paths;
  // Keeps galleryPictureFiles' order, so the order of the --select names never changes the grid.
  for (const QString& path : qv::imagetools::galleryPictureFiles(a.folder)) {
    if (a.select.isEmpty() || a.select.contains(QFileInfo(path).fileName()))
      paths << path;
  }
  // Each selected name must match a kept path built from the folder, so a misspelt name stops the
  // command before any thumbnail is made.
  for (const QString& name : std::as_const(a.select)) {
    if (!paths.contains(QDir(a.folder).absoluteFilePath(name)))
      return qv::cli::fail(QStringLiteral("%1: no picture of that name in %2").arg(name, a.folder));
  }
  // thumbs is read with the paths' index, so this relies on one image per path, in the same order.
  const QList<QImage> thumbs = qv::imagetools::makeThumbnails(paths, a.options.thumbSize);
  QList<qv::imagetools::GalleryPicture> pictures;
  for (qsizetype i = 0; i < paths.size(); ++i) {
    // An unreadable picture only draws a warning and is skipped; the command fails just when none
    // is left.
    if (thumbs[i].isNull())
      qv::cli::printWarnings(paths[i], {QStringLiteral("not a readable picture; left out")});
    else
      pictures.append({paths[i], thumbs[i]});
  }
  if (pictures.isEmpty())
    return qv::cli::fail(QStringLiteral("No images selected!"));

  const qv::imagetools::GalleryResult result = qv::imagetools::createGallery(pictures, a.options);
  if (!result.ok)
    return qv::cli::fail(result.error);
  QJsonObject out;
  out.insert(QStringLiteral("gallery"), QDir::toNativeSeparators(result.galleryPage));
  out.insert(QStringLiteral("importPage"), QDir::toNativeSeparators(result.importPage));
  // Counts the pictures actually put in the gallery, not the paths selected.
  out.insert(QStringLiteral("thumbnails"), int(pictures.size()));
  qv::cli::printJson(out);
  return qv::cli::ExitOk;
}

const qv::cli::CommandRegistration registration({
    QStringLiteral("gallery"),
    QLatin1String(kUsage),
    QStringLiteral("makes the Thumbnail Wizard's thumbnails, thumbs.html and impthumbs.html for a folder (JSON); "
                   "every picture unless --select names some"),
    run,
});

} // namespace
