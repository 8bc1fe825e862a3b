// Shared inside qv_imaging only: the GraphicsMagick bridge, the decoders GraphicsMagick does not do for us,
// and the CCITT encoder. Nothing here is part of the interface.
#pragma once

#include "platform/imaging/imaging.h"

#include <Magick++.h>

#include <QByteArray>
#include <QImage>
#include <QString>

namespace qv::imaging::detail {

// Largest picture decoded, in pixels; bigger files are refused before their pixels are allocated.
constexpr qint64 kMaxPixels = 100'000'000;
// Largest file read into memory.
constexpr qint64 kMaxFileBytes = 1024LL * 1024 * 1024;

QString tooLargeMessage(qint64 width, qint64 height);

// Initialises GraphicsMagick once per process (thread-safe) with the pixel limits above.
void ensureMagick();
Magick::Image toMagick(const QImage& image);
QImage fromMagick(const Magick::Image& image);
QString magickMessage(const std::exception& e);

// Runs `progress` for GraphicsMagick's monitor calls made on this thread while the guard lives.
class MonitorScope {
public:
  explicit MonitorScope(const Progress* progress);
  ~MonitorScope();
  MonitorScope(const MonitorScope&) = delete;
  MonitorScope& operator=(const MonitorScope&) = delete;
  bool cancelled() const;

private:
  const Progress* m_previous;
};

// Camera raw through LibRaw. Returns false without a message when the bytes are no raw file LibRaw knows.
bool isCameraRaw(const QByteArray& data);
std::optional<Picture> decodeCameraRaw(const QByteArray& data, QString* error, const Progress& progress);
// JPEG 2000 (JP2 file or bare code stream) through libopenjp2.
bool isJpeg2000(const QByteArray& data, bool* codestream);
std::optional<Picture> decodeJpeg2000(const QByteArray& data, QString* error);

enum class CcittMode { ModifiedHuffman, Group3OneD, Group4 };
// A bilevel TIFF of `image` (dark pixels black), one strip. `strip` receives the strip's encoded bytes, ready
// for a PDF /CCITTFaxDecode stream.
bool encodeCcittTiff(const QImage& image, CcittMode mode, double dpi, QByteArray* tiff, QByteArray* strip,
                     QString* error);

// An 8-bit RGB (or RGBA with `alpha`) PNG of `image` at zlib `level` 0…9 with adaptive row filters; a
// resolution is recorded when both sides have one.
std::optional<QByteArray> encodeTrueColorPng(const QImage& image, bool alpha, int level, double dpiX, double dpiY,
                                             QString* error);

// PDF's /RunLengthDecode encoding of `data`.
QByteArray runLengthEncode(const QByteArray& data);

} // namespace qv::imaging::detail
