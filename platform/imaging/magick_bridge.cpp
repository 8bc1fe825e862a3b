// GraphicsMagick set up once, pictures moved between QImage and Magick::Image, and its progress monitor routed
// to the caller of the current thread.
#include "platform/imaging/imaging_p.h"

#include <magick/api.h>

#include <mutex>

namespace qv::imaging::detail {

namespace {

thread_local const Progress* t_progress = nullptr;
thread_local bool t_cancelled = false;

MagickPassFail monitor(const char*, const MagickLib::magick_int64_t quantum,
                                  const MagickLib::magick_uint64_t span, MagickLib::ExceptionInfo*)
{
  if (!t_progress || !*t_progress || span == 0)
    return MagickPass;
  const int percent = int(qBound(qint64(0), qint64(quantum) * 100 / qint64(span), qint64(100)));
  if ((*t_progress)(percent))
    return MagickPass;
  t_cancelled = true;
  return MagickFail;
}

} // namespace

QString tooLargeMessage(qint64 width, qint64 height)
{
  return QStringLiteral("The picture is too large (%1 x %2 pixels; at most %3 million pixels are supported)")
      .arg(width)
      .arg(height)
      .arg(kMaxPixels / 1'000'000);
}

void ensureMagick()
{
  static std::once_flag once;
  std::call_once(once, [] {
    Magick::InitializeMagick(nullptr);
    MagickLib::SetMagickResourceLimit(MagickLib::PixelsResource, kMaxPixels);
    MagickLib::SetMagickResourceLimit(MagickLib::WidthResource, 1'000'000);
    MagickLib::SetMagickResourceLimit(MagickLib::HeightResource, 1'000'000);
    MagickLib::SetMonitorHandler(&monitor);
  });
}

MonitorScope::MonitorScope(const Progress* progress) : m_previous(t_progress)
{
  t_progress = progress;
  t_cancelled = false;
}

MonitorScope::~MonitorScope()
{
  t_progress = m_previous;
}

bool MonitorScope::cancelled() const
{
  return t_cancelled;
}

Magick::Image toMagick(const QImage& image)
{
  ensureMagick();
  const bool alpha = image.hasAlphaChannel();
  const QImage pixels = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  // Rows of 32-bit pixels have no padding, so the buffer is one contiguous BGRA array (little endian).
  Magick::Image result(uint(pixels.width()), uint(pixels.height()), "BGRA", Magick::CharPixel, pixels.constBits());
  result.matte(alpha);
  return result;
}

QImage fromMagick(const Magick::Image& image)
{
  const int w = int(image.columns());
  const int h = int(image.rows());
  QImage out(w, h, image.matte() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (out.isNull())
    return out;
  const_cast<Magick::Image&>(image).write(0, 0, uint(w), uint(h), "BGRA", Magick::CharPixel, out.bits());
  return out;
}

QString magickMessage(const std::exception& e)
{
  // Magick++ prefixes the program name ("gm: …" or the module); keep the reason.
  QString text = QString::fromLocal8Bit(e.what()).trimmed();
  const int colon = text.indexOf(QLatin1String(": "));
  if (colon > 0 && colon < 24 && !text.left(colon).contains(QLatin1Char(' ')))
    text = text.mid(colon + 2);
  return text.isEmpty() ? QStringLiteral("The picture could not be processed") : text;
}

} // namespace qv::imaging::detail
