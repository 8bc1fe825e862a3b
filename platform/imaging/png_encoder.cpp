// True-colour PNG straight from the QImage's rows through libpng. Going through GraphicsMagick would first copy
// the picture into its 16-bit pixel cache, which costs more than the compression saves for photos.
#include "platform/imaging/imaging_p.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <new>

namespace qv::imaging::detail {

namespace {

struct Sink {
  QByteArray* bytes;
  char message[256];
};

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  bool full = false;
  try {
    sink->bytes->append(reinterpret_cast<const char*>(data), qsizetype(length));
  } catch (const std::bad_alloc&) {
    full = true; // no exception may cross libpng's C frames
  }
  if (full)
    png_error(png, "Not enough memory for the encoded picture");
}

void flushNothing(png_structp) {}

void failed(png_structp png, png_const_charp message)
{
  auto* sink = static_cast<Sink*>(png_get_error_ptr(png));
  qstrncpy(sink->message, message ? message : "", sizeof sink->message);
  png_longjmp(png, 1);
}

void quiet(png_structp, png_const_charp) {}

// Only plain data lives in this frame: libpng leaves it by longjmp on an error.
bool encodeRows(const QImage& image, bool alpha, int level, png_uint_32 perMetreX, png_uint_32 perMetreY, Sink* sink)
{
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, &failed, &quiet);
  if (!png)
    return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_set_write_fn(png, sink, &appendBytes, &flushNothing);
  png_set_compression_level(png, level);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS); // adaptive, as for photos
  const png_uint_32 width = png_uint_32(image.width());
  const png_uint_32 height = png_uint_32(image.height());
  png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  if (perMetreX > 0 && perMetreY > 0)
    png_set_pHYs(png, info, perMetreX, perMetreY, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  // QImage's 32-bit pixels are B, G, R, A/unused bytes in memory on little-endian machines, A/unused, R, G, B on
  // big-endian ones.
  if (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
    png_set_bgr(png);
  else if (alpha)
    png_set_swap_alpha(png);
  if (!alpha)
    png_set_filler(png, 0, QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
  for (png_uint_32 y = 0; y < height; ++y)
    png_write_row(png, image.constScanLine(int(y)));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

} // namespace

std::optional<QByteArray> encodeTrueColorPng(const QImage& source, bool alpha, int level, double dpiX, double dpiY,
                                             QString* error)
{
  const QImage image = source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) {
    *error = QStringLiteral("Not enough memory for the picture");
    return std::nullopt;
  }
  const auto perMetre = [](double dpi) { return dpi > 0 && dpi < 1e6 ? png_uint_32(std::lround(dpi / 0.0254)) : 0; };
  QByteArray bytes;
  bytes.reserve(qsizetype(qMin<qint64>(qint64(image.sizeInBytes()) / 2, 256LL * 1024 * 1024)));
  Sink sink{&bytes, {}};
  if (!encodeRows(image, alpha, qBound(0, level, 9), perMetre(dpiX), perMetre(dpiY), &sink)) {
    const QString reason = QString::fromLatin1(sink.message);
    *error = reason.isEmpty() ? QStringLiteral("The picture could not be encoded as PNG")
                              : QStringLiteral("The picture could not be encoded as PNG: %1").arg(reason);
    return std::nullopt;
  }
  return bytes;
}

} // namespace qv::imaging::detail
