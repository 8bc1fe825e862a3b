// JPEG headers and sample encoding. QtGui only.
#include "platform/pdfwriter/pdf_images.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

namespace qv::pdfwriter {

namespace {

// Combines two bytes as a big-endian 16-bit value, the order JPEG uses for segment lengths and
// frame sizes; bytes 0x01 0x2C give 300.
int be16(const uchar* p)
{
  return (p[0] << 8) | p[1];
}

// Scans every pixel of an ARGB32 copy and stops at the first alpha below 255; an image with no
// alpha channel is opaque without a scan.
bool isOpaque(const QImage& image)
{
  if (!image.hasAlphaChannel())
    return true;
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(line[x]) != 255)
        return false;
  }
  return true;
}

} // namespace

// Walks the marker segments after the start-of-image marker until the first frame header; `info`
// is reset only after the signature check, and scan data or the end marker before any frame gives
// false.
bool readJpegInfo(const QByteArray& jpeg, JpegInfo* info)
{
  const auto* p = reinterpret_cast<const uchar*>(jpeg.constData());
  const qsizetype size = jpeg.size();
  if (size < 4 || p[0] != 0xFF || p[1] != 0xD8)
    return false;
  *info = JpegInfo();
  qsizetype at = 2;
  // Each segment needs four bytes: the marker pair and the two-byte length.
  while (at + 4 <= size) {
    if (p[at] != 0xFF)
      return false;
    const uchar marker = p[at + 1];
    // A second 0xFF is padding; advancing one byte lets it begin the next marker.
    if (marker == 0xFF) { // fill byte
      ++at;
      continue;
    }
    // Start-of-image, TEM and the restart markers carry no length field, so only the two marker
    // bytes are skipped.
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    // The length counts its own two bytes but not the marker, so the segment ends at at + 2 +
    // length; a segment past the data is damaged.
    const int length = be16(p + at + 2);
    if (length < 2 || at + 2 + length > size)
      return false;
    const uchar* segment = p + at + 4;
    // The flag is read later by jpegImageData to mark four-component data as inverted CMYK.
    if (marker == 0xEE && length >= 14 && memcmp(segment, "Adobe", 5) == 0)
      info->adobe = true;
    // Baseline, extended sequential and progressive Huffman frames; arithmetic coding and lossless are out.
    if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
      // Reads precision, height, width and component count (6 bytes after the length, hence length
      // >= 8); precision must be 8 bits.
      if (length < 8 || segment[0] != 8)
        return false;
      info->height = be16(segment + 1);
      info->width = be16(segment + 3);
      info->components = segment[5];
      return info->width > 0 && info->height > 0
             && (info->components == 1 || info->components == 3 || info->components == 4);
    }
    // The other frame types end the search with false; 0xC4, 0xC8 and 0xCC are not frames and are
    // skipped like any segment, while scan start or image end before a frame means no usable
    // header.
    if ((marker >= 0xC3 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) || marker == 0xDA
        || marker == 0xD9)
      return false;
    at += 2 + length;
  }
  return false;
}

bool jpegImageData(const QByteArray& jpeg, const QImage& image, PdfImageData* out)
{
  JpegInfo info;
  if (!readJpegInfo(jpeg, &info) || info.width != image.width() || info.height != image.height())
    return false;
  QBuffer buffer;
  buffer.setData(jpeg);
  buffer.open(QIODevice::ReadOnly);
  // The reader is only asked about orientation; the picture is not decoded here.
  QImageReader reader(&buffer, "jpeg");
  if (reader.transformation() != QImageIOHandler::TransformationNone)
    return false; // Qt turns or mirrors the picture for its orientation; the DCT data would not
  *out = PdfImageData();
  out->width = info.width;
  out->height = info.height;
  out->isJpeg = true;
  out->components = info.components;
  // Only four-component data with an Adobe segment is inverted.
  out->invertedCmyk = info.components == 4 && info.adobe;
  out->data = jpeg;
  return true;
}

// The alpha channel goes to `alpha`, one byte per pixel, only when the image is not opaque and a
// soft mask is asked for.
PdfImageData sampledImageData(const QImage& image, bool softMask)
{
  PdfImageData out;
  out.width = image.width();
  out.height = image.height();
  const bool opaque = isOpaque(image);
  QImage source = image;
  if (!opaque && !softMask) {
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    source = flat;
  }
  if (source.hasAlphaChannel())
    source = source.convertToFormat(QImage::Format_ARGB32); // straight colours, not premultiplied
  const bool grey = source.isGrayscale();
  const QImage samples = source.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
  out.components = grey ? 1 : 3;
  // Only `row` bytes of each scanline are copied, dropping Qt's line padding: an RGB image 3
  // pixels wide gives 9 bytes per row while its scanline holds 12.
  const qsizetype row = qsizetype(out.width) * out.components;
  out.data.reserve(row * out.height);
  for (int y = 0; y < samples.height(); ++y)
    out.data.append(reinterpret_cast<const char*>(samples.constScanLine(y)), row);
  // The mask is read from the original image, row by row, so its bytes line up with the samples.
  if (!opaque && softMask) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    out.alpha.reserve(qsizetype(out.width) * out.height);
    for (int y = 0; y < argb.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
      for (int x = 0; x < argb.width(); ++x)
        out.alpha.append(char(qAlpha(line[x])));
    }
  }
  return out;
}

} // namespace qv::pdfwriter
