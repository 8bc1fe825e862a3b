// quorvale-cli image: the image manager's file work without its window — what a picture is (info), converting
// pictures (convert) and gathering them into one picture PDF (pdf). Parses arguments, calls
// imagetools/image_conversion, prints JSON. ("image print-layout" and "image calendar" are their own commands.)
#include "cli/cli_command.h"
#include "imagetools/image_conversion.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace {

using namespace qv::imaging;

const char* const kUsage =
    "image info FILE... | image convert FILE... --to EXT [--out-dir D] [--colors N] [--jpeg-quality Q] [--grey] "
    "[--png-level L] [--tiff none|ccitt|lzw|zip|jpeg|packbits|g3|g3-2d|g4] [--resize WxH] [--filter F] "
    "[--keep-aspect] | image pdf OUT FILE... [--paper NAME] [--compression rle|g3|g4|jpeg] "
    "(see also: image print-layout, image calendar)";

// Every usage failure of this command gives its own reason first, then the whole usage text.
QString usageError(const QString& reason)
{
  return reason + QStringLiteral("; usage: ") + QLatin1String(kUsage);
}

// Both ends count: --png-level 0 and 9 pass, 10 or non-numeric text fails.
QString readInteger(const QString& option, const QString& text, int low, int high, int* value)
{
  bool ok = false;
  *value = text.toInt(&ok);
  if (!ok || *value < low || *value > high)
    return QStringLiteral("%1 needs a whole number from %2 to %3").arg(option).arg(low).arg(high);
  return {};
}

// The names accepted after --filter, in the filter list's order.
const QStringList& filterNames()
{
  // --filter casts a position in this list straight to ResampleFilter, so the order here must stay
  // that enum's order.
  static const QStringList names = {QStringLiteral("none"),    QStringLiteral("triangle"),  QStringLiteral("hermite"),
                                    QStringLiteral("bell"),    QStringLiteral("spline"),    QStringLiteral("lanczos3"),
                                    QStringLiteral("mitchell"), QStringLiteral("nearest"),  QStringLiteral("linear"),
                                    QStringLiteral("fastlinear"), QStringLiteral("bilinear"), QStringLiteral("bicubic")};
  return names;
}

// The value is lowercased before matching, so "LZW" and "lzw" both give Lzw; an unknown name
// leaves *out untouched and returns the error.
QString readTiff(const QString& v, TiffCompression* out)
{
  static const QList<std::pair<QString, TiffCompression>> names = {
      {QStringLiteral("none"), TiffCompression::None},      {QStringLiteral("ccitt"), TiffCompression::CcittModifiedHuffman},
      {QStringLiteral("g3"), TiffCompression::G3Fax1d},     {QStringLiteral("g3-2d"), TiffCompression::G3Fax2d},
      {QStringLiteral("g4"), TiffCompression::G4Fax},       {QStringLiteral("lzw"), TiffCompression::Lzw},
      {QStringLiteral("packbits"), TiffCompression::PackBits}, {QStringLiteral("zip"), TiffCompression::Zip},
      {QStringLiteral("jpeg"), TiffCompression::Jpeg},
  };
  for (const auto& [name, value] : names) {
    if (name == v.toLower()) {
      *out = value;
      return {};
    }
  }
  return QStringLiteral("--tiff needs none, ccitt, g3, g3-2d, g4, lzw, packbits, zip or jpeg");
}

// haveColors records that --colors was given, so parseConvert can tell an explicit 256 from the
// default mode when --grey appears. Values must match exactly: "16" passes, "16bit" does not.
QString readColors(const QString& v, ColorMode* mode, bool* haveColors)
{
  // 16 and 256 colours, 24-bit true colour, 32-bit with alpha.
  static const QList<std::pair<QString, ColorMode>> modes = {
      {QStringLiteral("16"), ColorMode::Colors16}, {QStringLiteral("256"), ColorMode::Colors256},
      {QStringLiteral("24"), ColorMode::TrueColor}, {QStringLiteral("32"), ColorMode::Bit32}};
  for (const auto& [name, value] : modes) {
    if (name == v) {
      *mode = value;
      *haveColors = true;
      return {};
    }
  }
  return QStringLiteral("--colors needs 16, 256, 24 or 32");
}

QString readResize(const QString& v, OutputOptions* o)
{
  // Lowercasing lets "800X600" split like "800x600" into 800 by 600.
  const QStringList parts = v.toLower().split(QLatin1Char('x'));
  bool okW = false;
  bool okH = false;
  const int w = parts.size() == 2 ? parts[0].toInt(&okW) : 0;
  const int h = parts.size() == 2 ? parts[1].toInt(&okH) : 0;
  // Anything but exactly two parts leaves the ok flags false, so "800x600x2" or "800" is rejected;
  // each side must be 1 to 8000.
  if (!okW || !okH || w < 1 || h < 1 || w > 8000 || h > 8000)
    return QStringLiteral("--resize needs WIDTHxHEIGHT, each from 1 to 8000");
  // The options change only on success, so a bad --resize leaves resize off.
  o->resize = true;
  o->width = w;
  o->height = h;
  return {};
}

// grey and haveColors wait until every argument is read, since --grey and --colors may come in
// either order.
struct ConvertArgs {
  qv::imagetools::BatchRequest request;
  bool grey = false;
  bool haveColors = false;
};

QString parseConvertOption(const QString& a, const QString& v, ConvertArgs& out)
{
  OutputOptions& o = out.request.options;
  if (a == QLatin1String("--to")) {
    // Dots are removed and the text lowercased, so ".PNG" becomes "png"; the cleaned extension is
    // stored even when it is then rejected.
    out.request.extension = v.toLower().remove(QLatin1Char('.'));
    static const QStringList known = {QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                      QStringLiteral("png"), QStringLiteral("tif"), QStringLiteral("tiff"),
                                      QStringLiteral("gif"), QStringLiteral("pcx"), QStringLiteral("tga"),
                                      QStringLiteral("ico"), QStringLiteral("pdf")};
    return known.contains(out.request.extension)
               ? QString()
               : QStringLiteral("--to needs one of bmp, jpg, png, tif, gif, pcx, tga, ico, pdf");
  }
  if (a == QLatin1String("--out-dir")) {
    out.request.outputFolder = v;
    return {};
  }
  if (a == QLatin1String("--colors"))
    return readColors(v, &o.colorMode, &out.haveColors);
  if (a == QLatin1String("--jpeg-quality"))
    return readInteger(a, v, 0, 100, &o.jpegQuality);
  if (a == QLatin1String("--png-level"))
    return readInteger(a, v, 0, 9, &o.pngLevel);
  if (a == QLatin1String("--tiff"))
    return readTiff(v, &o.tiff);
  if (a == QLatin1String("--resize"))
    return readResize(v, &o);
  if (a == QLatin1String("--filter")) {
    const int index = int(filterNames().indexOf(v.toLower()));
    if (index < 0)
      return QStringLiteral("--filter needs one of ") + filterNames().join(QStringLiteral(", "));
    // Relies on filterNames' order matching ResampleFilter: "nearest", position 7, becomes
    // ResampleFilter(7).
    o.filter = ResampleFilter(index);
    return {};
  }
  return QStringLiteral("unexpected argument \"%1\"").arg(a);
}

QString parseConvert(const QStringList& args, ConvertArgs& out)
{
  // Cleared before the loop so that, after it, --keep-aspect without --resize can be told apart
  // and refused.
  out.request.options.resize = false;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args.at(i);
    if (a == QLatin1String("--grey") || a == QLatin1String("--gray")) {
      out.grey = true;
    } else if (a == QLatin1String("--keep-aspect")) {
      out.request.keepAspect = true;
    } else if (a.startsWith(QLatin1String("--"))) {
      if (i + 1 >= args.size())
        return QStringLiteral("%1 needs a value").arg(a);
      const QString error = parseConvertOption(a, args.at(++i), out);
      if (!error.isEmpty())
        return error;
    } else {
      // Any bare argument, wherever it stands, is another input file.
      out.request.files << a;
    }
  }
  if (out.request.files.isEmpty())
    return QStringLiteral("image convert needs at least one file");
  if (out.request.extension.isEmpty())
    return QStringLiteral("image convert needs --to EXT");
  if (out.request.keepAspect && !out.request.options.resize)
    return QStringLiteral("--keep-aspect needs --resize");
  // --grey picks a grey palette: no --colors or --colors 256 gives Gray256, --colors 16 gives
  // Gray16, and 24 or 32 are refused.
  if (out.grey) {
    OutputOptions& o = out.request.options;
    if (out.haveColors && o.colorMode != ColorMode::Colors16 && o.colorMode != ColorMode::Colors256)
      return QStringLiteral("--grey goes with --colors 16 or 256 only");
    o.colorMode = out.haveColors && o.colorMode == ColorMode::Colors16 ? ColorMode::Gray16 : ColorMode::Gray256;
  }
  return {};
}

QJsonObject infoJson(const QString& file, const PictureInfo& info)
{
  QJsonObject o;
  o.insert(QStringLiteral("file"), file);
  o.insert(QStringLiteral("type"), info.description);
  o.insert(QStringLiteral("format"), info.format);
  o.insert(QStringLiteral("width"), info.width);
  o.insert(QStringLiteral("height"), info.height);
  o.insert(QStringLiteral("dpiX"), info.dpiX);
  o.insert(QStringLiteral("dpiY"), info.dpiY);
  return o;
}

// All files are read before anything is printed, so the first unreadable file stops the command
// with no JSON at all; options are refused here.
int runInfo(const QStringList& files)
{
  if (files.isEmpty())
    return qv::cli::fail(usageError(QStringLiteral("image info needs at least one file")), qv::cli::ExitUsage);
  QJsonArray out;
  for (const QString& file : files) {
    if (file.startsWith(QLatin1String("--")))
      return qv::cli::fail(usageError(QStringLiteral("unexpected argument \"%1\"").arg(file)), qv::cli::ExitUsage);
    QString error;
    const std::optional<PictureInfo> info = readInfo(file, &error);
    if (!info)
      return qv::cli::fail(error);
    out.append(infoJson(file, *info));
  }
  qv::cli::printJson(out);
  return qv::cli::ExitOk;
}

// An --out-dir must already exist; without one the request's own default folder is used.
int runConvert(const QStringList& args)
{
  ConvertArgs a;
  const QString usage = parseConvert(args, a);
  if (!usage.isEmpty())
    return qv::cli::fail(usageError(usage), qv::cli::ExitUsage);
  if (!a.request.outputFolder.isEmpty() && !QFileInfo(a.request.outputFolder).isDir())
    return qv::cli::fail(QStringLiteral("%1: no such folder").arg(a.request.outputFolder));
  const qv::imagetools::BatchResult result = qv::imagetools::convertFiles(a.request);
  QJsonArray written;
  for (const QString& file : result.written)
    written.append(file);
  // When conversion stops part way, the files already written are still listed on stdout before
  // the error goes out.
  if (!result.ok) {
    if (!written.isEmpty())
      qv::cli::printJson(QJsonObject{{QStringLiteral("written"), written}});
    return qv::cli::fail(result.error);
  }
  qv::cli::printJson(QJsonObject{{QStringLiteral("written"), written}});
  return qv::cli::ExitOk;
}

// The first bare argument is OUT and every later one a picture; the .pdf check after the loop
// catches a picture given first.
QString parsePdf(const QStringList& args, qv::imagetools::PdfRequest& out)
{
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args.at(i);
    if (a == QLatin1String("--paper") || a == QLatin1String("--compression")) {
      if (i + 1 >= args.size())
        return QStringLiteral("%1 needs a value").arg(a);
      const QString v = args.at(++i);
      if (a == QLatin1String("--paper")) {
        // Reset first, so a --paper with no match is reported even when the request had a valid
        // default.
        out.paperIndex = -1;
        for (int p = 0; p < pdfPapers().size(); ++p) {
          const QString name = pdfPapers().at(p).name;
          // Matches the whole paper name or its first space-separated word, ignoring case; the
          // loop runs on, so the last matching paper wins.
          if (name.compare(v, Qt::CaseInsensitive) == 0 ||
              name.section(QLatin1Char(' '), 0, 0).compare(v, Qt::CaseInsensitive) == 0)
            out.paperIndex = p;
        }
        if (out.paperIndex < 0)
          return QStringLiteral("--paper needs one of A0…A6, B5, Letter, Legal, Ledger, 11\"x17\"");
      } else {
        static const QStringList names = {QStringLiteral("rle"), QStringLiteral("g3"), QStringLiteral("g4"),
                                          QStringLiteral("jpeg")};
        // The position in names is cast straight to PdfCompression, so this order must stay that
        // enum's: "g4" is PdfCompression(2).
        const int index = int(names.indexOf(v.toLower()));
        if (index < 0)
          return QStringLiteral("--compression needs rle, g3, g4 or jpeg");
        out.compression = PdfCompression(index);
      }
    } else if (a.startsWith(QLatin1String("--"))) {
      return QStringLiteral("unexpected argument \"%1\"").arg(a);
    } else if (out.outputPath.isEmpty()) {
      out.outputPath = a;
    } else {
      out.files << a;
    }
  }
  if (out.outputPath.isEmpty() || out.files.isEmpty())
    return QStringLiteral("image pdf needs OUT and at least one picture");
  if (!out.outputPath.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
    return QStringLiteral("image pdf writes a .pdf file; OUT comes first");
  return {};
}

int runPdf(const QStringList& args)
{
  qv::imagetools::PdfRequest request;
  const QString usage = parsePdf(args, request);
  if (!usage.isEmpty())
    return qv::cli::fail(usageError(usage), qv::cli::ExitUsage);
  // Refuses an OUT that is also one of the input pictures, before anything is written.
  const QString clash = qv::cli::outputOverwritesInput(request.outputPath, request.files);
  if (!clash.isEmpty())
    return qv::cli::fail(clash);
  const qv::imagetools::BatchResult result = qv::imagetools::writeMultiPagePdf(request);
  if (!result.ok)
    return qv::cli::fail(result.error);
  QJsonObject out;
  out.insert(QStringLiteral("pdf"), request.outputPath);
  // Reports one page per input picture.
  out.insert(QStringLiteral("pages"), int(request.files.size()));
  out.insert(QStringLiteral("paper"), pdfPapers().at(request.paperIndex).name);
  qv::cli::printJson(out);
  return qv::cli::ExitOk;
}

int run(const QStringList& args, const qv::cli::Context&)
{
  // value(0) gives an empty text when no arguments are given, which picks the "needs info, convert
  // or pdf" message.
  const QString member = args.value(0);
  const QStringList rest = args.mid(1);
  if (member == QLatin1String("info"))
    return runInfo(rest);
  if (member == QLatin1String("convert"))
    return runConvert(rest);
  if (member == QLatin1String("pdf"))
    return runPdf(rest);
  return qv::cli::fail(usageError(member.isEmpty() ? QStringLiteral("image needs info, convert or pdf")
                                                   : QStringLiteral("unknown image command \"%1\"").arg(member)),
                       qv::cli::ExitUsage);
}

const qv::cli::CommandRegistration registration({
    QStringLiteral("image"),
    QLatin1String(kUsage),
    QStringLiteral("the Image Manager's picture work: type, size and resolution (JSON), conversion with colour "
                   "mode, compression and size, and a multi-page picture PDF"),
    run,
});

} // namespace
