// Loading pictures by their content: the signature picks JPEG 2000 (libopenjp2), camera raw (LibRaw) or
// GraphicsMagick; the file's extension is consulted only for the formats that carry no signature (Targa).
#include "platform/imaging/imaging_p.h"

#include <magick/api.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cmath>

namespace qv::imaging {

using namespace detail;

namespace {

// Reads a picture file whole and decodes it by content: decode tries JPEG 2000 first, then camera
// raw for data that has neither a signature GraphicsMagick knows nor an icon header, and otherwise
// GraphicsMagick. The GraphicsMagick path picks the coder from the signature (or a Targa
// extension), accepts only a fixed list of coders, pings the header to check the size and describe
// the format, and only then decodes the first frame. MagickRead carries the request from the
// public entry points: readInfo stops after the header, loadForSize passes a JPEG scale hint, and
// loadFromData has no file name.
struct FormatName {
  const char* format;
  const char* description;
};

// GraphicsMagick's coder names → our short name and the type's description.
const QHash<QString, FormatName>& formatNames()
{
  // Several coder names share one short name: BMP2 and BMP3 report as BMP, and PPM, PGM and PBM as
  // PNM, each keeping its own description.
  static const QHash<QString, FormatName> names = {
      {QStringLiteral("JPEG"), {"JPEG", "JPEG Bitmap"}},
      {QStringLiteral("PNG"), {"PNG", "Portable Network Graphics"}},
      {QStringLiteral("TIFF"), {"TIFF", "TIFF Bitmap"}},
      {QStringLiteral("BMP"), {"BMP", "Windows Bitmap"}},
      {QStringLiteral("BMP2"), {"BMP", "Windows Bitmap"}},
      {QStringLiteral("BMP3"), {"BMP", "Windows Bitmap"}},
      {QStringLiteral("GIF"), {"GIF", "CompuServe Bitmap"}},
      {QStringLiteral("GIF87"), {"GIF", "CompuServe Bitmap"}},
      {QStringLiteral("PCX"), {"PCX", "PaintBrush"}},
      {QStringLiteral("TGA"), {"TGA", "Targa Bitmap"}},
      {QStringLiteral("ICO"), {"ICO", "Windows Icon"}},
      {QStringLiteral("PNM"), {"PNM", "Portable Anymap"}},
      {QStringLiteral("PPM"), {"PNM", "Portable Pixmap"}},
      {QStringLiteral("PGM"), {"PNM", "Portable Graymap"}},
      {QStringLiteral("PBM"), {"PNM", "Portable Bitmap"}},
      {QStringLiteral("WMF"), {"WMF", "Windows Metafile"}},
      {QStringLiteral("DCX"), {"DCX", "ZSoft Multi-page PaintBrush"}},
  };
  return names;
}

void describe(const QString& magick, PictureInfo* info)
{
  const auto it = formatNames().constFind(magick);
  if (it != formatNames().constEnd()) {
    info->format = QLatin1String(it->format);
    info->description = QLatin1String(it->description);
    return;
  }
  // An unlisted coder is reported under its own name with GraphicsMagick's description, or as
  // "<name> Bitmap" when looking the coder up throws.
  info->format = magick;
  try {
    info->description = QString::fromStdString(Magick::CoderInfo(magick.toStdString()).description());
  } catch (const std::exception&) {
    info->description = magick + QStringLiteral(" Bitmap");
  }
}

bool startsWith(const QByteArray& data, const char* magic, int size, int offset = 0)
{
  // The length is checked first, so data too short for the signature never reaches memcmp and
  // simply does not match.
  return data.size() >= offset + size && memcmp(data.constData() + offset, magic, size) == 0;
}

// Formats GraphicsMagick recognises by their own signature: no need to ask LibRaw first.
bool isCommonPicture(const QByteArray& d)
{
  // decode tests these before isCameraRaw, so data opening with any of them never reaches LibRaw;
  // the last test accepts any data whose first byte is 'P' followed by a digit from 1 to 6.
  return startsWith(d, "\xFF\xD8\xFF", 3) || startsWith(d, "\x89PNG", 4) || startsWith(d, "GIF8", 4) ||
         startsWith(d, "BM", 2) || (d.size() > 2 && d[0] == '\x0A' && uchar(d[2]) <= 1) ||
         (d.size() > 1 && d[0] == 'P' && d[1] >= '1' && d[1] <= '6');
}

// Icons and cursors: reserved 0, type 1 or 2, at least one image.
bool isIcon(const QByteArray& d)
{
  // At least six bytes are needed, so shorter data is never taken for an icon; data that passes is
  // read with the ICO coder without a signature lookup.
  return d.size() >= 6 && d[0] == 0 && d[1] == 0 && (d[2] == 1 || d[2] == 2) && d[3] == 0 && (d[4] || d[5]);
}

// The coders a picture is read with. GraphicsMagick knows many more (PostScript through a delegate program,
// drawing scripts, JPEG XL, …) that have no place in an image manager reading untrusted files.
bool isReadCoder(const QString& magick)
{
  static const QStringList coders = {
      QStringLiteral("JPEG"), QStringLiteral("PNG"), QStringLiteral("GIF"), QStringLiteral("BMP"),
      QStringLiteral("TIFF"), QStringLiteral("PCX"), QStringLiteral("DCX"), QStringLiteral("PNM"),
      QStringLiteral("PPM"),  QStringLiteral("PGM"), QStringLiteral("PBM"), QStringLiteral("ICO"),
      QStringLiteral("TGA"),  QStringLiteral("WMF"),
  };
  // An empty name is not in the list, so data with an unknown signature and no Targa extension is
  // refused.
  return coders.contains(magick);
}

// GraphicsMagick's choice of coder by the signature alone, without decoding anything.
QString coderBySignature(const QByteArray& data)
{
  ensureMagick();
  const size_t length = size_t(qMin<qsizetype>(data.size(), 2048));
  char name[MaxTextExtent] = {};
  MagickLib::ExceptionInfo exception;
  MagickLib::GetExceptionInfo(&exception);
  const bool found = MagickLib::GetMagickFileFormat(reinterpret_cast<const unsigned char*>(data.constData()), length,
                                                     name, sizeof name, &exception) == MagickPass;
  MagickLib::DestroyExceptionInfo(&exception);
  // Only the first 2048 bytes at most are examined; the name is upper-cased to match isReadCoder's
  // list, and a failed lookup gives an empty string.
  return found ? QString::fromLatin1(name).toUpper() : QString();
}

double dotsPerInch(double value, Magick::ResolutionType units)
{
  // Zero, negative, NaN and infinite resolutions all give 0, which the writers treat as no
  // resolution.
  if (!(value > 0) || !std::isfinite(value))
    return 0;
  switch (units) {
  case Magick::PixelsPerInchResolution: return std::round(value * 100) / 100;
  // Per-centimetre values are converted to inches and rounded to two decimals: 118.11 px/cm gives
  // round(29999.94)/100 = 300.
  case Magick::PixelsPerCentimeterResolution: return std::round(value * 254) / 100;
  case Magick::UndefinedResolution: return 0; // an aspect ratio only
  }
  return 0;
}

struct MagickRead {
  QString magickHint; // forced coder, or empty for detection by content
  QSize atLeast;      // size hint for scaled decoding, or empty
  bool pixels = true; // false: header only (ping)
};

std::optional<Picture> readWithMagick(const QByteArray& data, const MagickRead& how, QString* error,
                                      const Progress& progress)
{
  ensureMagick();
  const Magick::Blob blob(data.constData(), size_t(data.size()));
  Magick::Image header;
  // subRange(1) limits the read to the first frame or page of a multi-image file.
  header.subRange(1);
  if (!how.magickHint.isEmpty())
    header.magick(how.magickHint.toStdString());
  try {
    // Pinging reads only the header, so the size limits below are checked before any pixel memory
    // is allocated.
    header.ping(blob);
  } catch (const Magick::Warning&) {
    // A warning about the header still leaves its size.
  } catch (const std::exception& e) {
    *error = magickMessage(e);
    return std::nullopt;
  }
  Picture picture;
  PictureInfo& info = picture.info;
  info.width = int(header.columns());
  info.height = int(header.rows());
  if (info.width <= 0 || info.height <= 0) {
    *error = QStringLiteral("The file holds no picture");
    return std::nullopt;
  }
  if (qint64(info.width) * info.height > kMaxPixels) {
    *error = tooLargeMessage(info.width, info.height);
    return std::nullopt;
  }
  describe(QString::fromStdString(header.magick()).toUpper(), &info);
  info.dpiX = dotsPerInch(header.xResolution(), header.resolutionUnits());
  info.dpiY = dotsPerInch(header.yResolution(), header.resolutionUnits());
  if (!how.pixels)
    return picture;

  Magick::Image image;
  image.subRange(1);
  if (!how.magickHint.isEmpty())
    image.magick(how.magickHint.toStdString());
  // Only the JPEG coder reads the size as a scale hint; others (icons) would take it as a choice of entry.
  if (!how.atLeast.isEmpty() && how.magickHint == QLatin1String("JPEG"))
    image.size(Magick::Geometry(uint(how.atLeast.width()), uint(how.atLeast.height())));
  // The monitor holds the progress callback for the read; cancellation is checked both when the
  // read throws and after it returns.
  MonitorScope monitor(&progress);
  try {
    image.read(blob);
  } catch (const Magick::Warning&) {
    // Damage the coder could read past; what it decoded is shown.
  } catch (const std::exception& e) {
    *error = monitor.cancelled() ? QStringLiteral("Cancelled") : magickMessage(e);
    return std::nullopt;
  }
  if (monitor.cancelled()) {
    *error = QStringLiteral("Cancelled");
    return std::nullopt;
  }
  // The decoded size is checked again because it need not equal the pinged one, for example after
  // a JPEG scale hint.
  if (image.columns() == 0 || image.rows() == 0 ||
      qint64(image.columns()) * image.rows() > kMaxPixels) {
    *error = QStringLiteral("The file holds no picture");
    return std::nullopt;
  }
  picture.image = fromMagick(image);
  if (picture.image.isNull()) {
    *error = QStringLiteral("Not enough memory for the picture");
    return std::nullopt;
  }
  return picture;
}

std::optional<Picture> decodeWithMagick(const QByteArray& data, const QString& extension, const MagickRead& how,
                                        QString* error, const Progress& progress);

std::optional<Picture> decode(const QByteArray& data, const QString& extension, const MagickRead& how,
                              QString* error, const Progress& progress)
{
  QString ignored;
  QString& message = error ? *error : ignored;
  if (data.isEmpty()) {
    message = QStringLiteral("The file is empty");
    return std::nullopt;
  }
  // Asking the callback at 0 lets a caller cancel before any decoding starts; 100 is sent only
  // when a picture results.
  if (progress && !progress(0)) {
    message = QStringLiteral("Cancelled");
    return std::nullopt;
  }
  bool codestream = false;
  std::optional<Picture> picture;
  if (isJpeg2000(data, &codestream))
    picture = decodeJpeg2000(data, &message);
  else if (!isCommonPicture(data) && !isIcon(data) && isCameraRaw(data))
    picture = decodeCameraRaw(data, &message, progress);
  else
    picture = decodeWithMagick(data, extension, how, &message, progress);
  if (picture && progress)
    progress(100);
  return picture;
}

std::optional<Picture> decodeWithMagick(const QByteArray& data, const QString& extension, const MagickRead& how,
                                        QString* error, const Progress& progress)
{
  QString& message = *error;
  MagickRead read = how;
  // The caller's hint is replaced: an icon header forces ICO, otherwise the signature decides and
  // may leave the hint empty.
  read.magickHint = isIcon(data) ? QStringLiteral("ICO") : coderBySignature(data);
  // Targa files have no signature: only their name says what they are.
  const QString ext = extension.toLower();
  if (read.magickHint.isEmpty() && (ext == QLatin1String("tga") || ext == QLatin1String("vda") ||
                                    ext == QLatin1String("icb") || ext == QLatin1String("vst")))
    read.magickHint = QStringLiteral("TGA");
  if (!isReadCoder(read.magickHint)) {
    message = QStringLiteral("Not a picture type this program reads");
    return std::nullopt;
  }
  return readWithMagick(data, read, &message, progress);
}

std::optional<QByteArray> readFile(const QString& path, QString* error)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error)
      *error = QStringLiteral("Cannot open %1: %2").arg(path, file.errorString());
    return std::nullopt;
  }
  // The size limit is checked before reading, so an oversized file is never loaded into memory.
  if (file.size() > kMaxFileBytes) {
    if (error)
      *error = QStringLiteral("%1 is too large to be a picture this program reads").arg(path);
    return std::nullopt;
  }
  QByteArray data = file.readAll();
  if (data.size() != file.size()) {
    if (error)
      *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
    return std::nullopt;
  }
  return data;
}

std::optional<Picture> decodeFile(const QString& path, const MagickRead& how, QString* error,
                                  const Progress& progress)
{
  const std::optional<QByteArray> data = readFile(path, error);
  if (!data)
    return std::nullopt;
  QString reason;
  // The extension is the text after the last dot, so "scan.old.tga" gives "tga" for the Targa
  // fallback.
  std::optional<Picture> picture = decode(*data, QFileInfo(path).suffix(), how, &reason, progress);
  if (!picture && error)
    *error = reason == QLatin1String("Cancelled") ? reason : QStringLiteral("%1: %2").arg(path, reason);
  return picture;
}

} // namespace

std::optional<PictureInfo> readInfo(const QString& path, QString* error)
{
  MagickRead how;
  how.pixels = false;
  // The header-only flag reaches only the GraphicsMagick path; the JPEG 2000 and camera raw
  // decoders are called without it.
  std::optional<Picture> picture = decodeFile(path, how, error, {});
  if (!picture)
    return std::nullopt;
  return picture->info;
}

std::optional<Picture> load(const QString& path, QString* error, const Progress& progress)
{
  return decodeFile(path, MagickRead{}, error, progress);
}

std::optional<Picture> loadForSize(const QString& path, QSize atLeast, QString* error, const Progress& progress)
{
  MagickRead how;
  if (atLeast.width() > 0 && atLeast.height() > 0)
    how.atLeast = atLeast;
  return decodeFile(path, how, error, progress);
}

std::optional<Picture> loadFromData(const QByteArray& data, QString* error)
{
  // With no file name there is no extension, so Targa data, which has no signature, cannot be read
  // this way; no progress is reported.
  return decode(data, QString(), MagickRead{}, error, {});
}

} // namespace qv::imaging
