// Structural checks of picture files by class, and the placeholder bitmap.
#include "nativeformat/pictures.h"

#include <QtEndian>

namespace qv::rvf {

namespace {

quint32 u32(QByteArrayView d, qsizetype at)
{
  // Little-endian read at a byte offset. Callers check the size first, because nothing here does.
  return qFromLittleEndian<quint32>(d.data() + at);
}
quint16 u16(QByteArrayView d, qsizetype at)
{
  return qFromLittleEndian<quint16>(d.data() + at);
}

bool isBmp(QByteArrayView d)
{
  // After the 14-byte file header, the DIB header size at offset 14 picks the layout. Size 12 has
  // 16-bit width and height at 18 and 20. Any other size must be at least 40, needs 54 bytes of
  // data, nonzero 32-bit width and height, and a pixel offset (at 10) no larger than the data.
  if (d.size() < 26 || !d.startsWith("BM"))
    return false;
  const quint32 dib = u32(d, 14);
  if (dib == 12)
    return u16(d, 18) != 0 && u16(d, 20) != 0;
  if (dib < 40 || d.size() < 14 + 40)
    return false;
  return u32(d, 18) != 0 && u32(d, 22) != 0 && u32(d, 10) <= quint32(d.size());
}

bool isMetafile(QByteArrayView d)
{
  // Three forms are accepted: a first record of type 1 with " EMF" at offset 40, a fixed 32-bit
  // key in the first four bytes, or a header of type 1 or 2 whose header-size word is 9.
  if (d.size() >= 44 && u32(d, 0) == 1 && d.sliced(40, 4) == " EMF")
    return true;
  if (d.size() >= 22 + 18 && u32(d, 0) == 0x9AC6CDD7u)
    return true;
  return d.size() >= 18 && (u16(d, 0) == 1 || u16(d, 0) == 2) && u16(d, 2) == 9;
}

bool isIcon(QByteArrayView d)
{
  // The icon directory needs reserved 0 and type 1, and all `count` 16-byte entries must fit in
  // the data.
  if (d.size() < 6 || u16(d, 0) != 0 || u16(d, 2) != 1)
    return false;
  const quint16 count = u16(d, 4);
  return count > 0 && d.size() >= 6 + 16 * qsizetype(count);
}

} // namespace

bool isKnownPictureClass(QByteArrayView c)
{
  return c == "TBitmap" || c == "TJPEGImage" || c == "TMetafile" || c == "TIcon" || c == "TGIFImage"
         || c == "TPNGObject";
}

bool pictureDecodes(QByteArrayView c, QByteArrayView d)
{
  if (d.isEmpty())
    return true; // an empty picture of its class
  if (c == "TBitmap")
    return isBmp(d);
  if (c == "TJPEGImage")
    return d.size() >= 4 && uchar(d[0]) == 0xFF && uchar(d[1]) == 0xD8 && uchar(d[2]) == 0xFF;
  if (c == "TPNGObject")
    return d.size() >= 8 + 25 && d.startsWith("\x89PNG\r\n\x1a\n");
  if (c == "TGIFImage")
    return d.size() >= 13 && (d.startsWith("GIF87a") || d.startsWith("GIF89a"));
  if (c == "TIcon")
    return isIcon(d);
  if (c == "TMetafile")
    return isMetafile(d);
  // A class not listed above never decodes.
  return false;
}

QByteArray placeholderBitmap()
{
  // 16 × 16, 24 bits: a grey frame with a red diagonal, the usual "picture missing" mark.
  constexpr int w = 16, h = 16, row = w * 3;
  // A 54-byte header (14 file + 40 info) and then rows of 48 bytes. 48 is a multiple of 4, so the
  // rows need no padding.
  QByteArray bmp(54 + row * h, '\0');
  char* p = bmp.data();
  p[0] = 'B';
  p[1] = 'M';
  qToLittleEndian<quint32>(quint32(bmp.size()), p + 2);
  qToLittleEndian<quint32>(54, p + 10);
  qToLittleEndian<quint32>(40, p + 14);
  qToLittleEndian<qint32>(w, p + 18);
  qToLittleEndian<qint32>(h, p + 22);
  qToLittleEndian<quint16>(1, p + 26);
  qToLittleEndian<quint16>(24, p + 28);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      char* px = p + 54 + y * row + x * 3;
      const bool frame = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      const bool diagonal = x == y || x == w - 1 - y;
      // Pixels are stored blue, green, red: the frame is grey 0x80, both diagonals are red (0, 0,
      // 0xFF), and the rest is white.
      const uchar b = frame ? 0x80 : diagonal ? 0x00 : 0xFF;
      const uchar g = frame ? 0x80 : diagonal ? 0x00 : 0xFF;
      const uchar r = frame ? 0x80 : 0xFF;
      px[0] = char(b);
      px[1] = char(g);
      px[2] = char(r);
    }
  }
  return bmp;
}

} // namespace qv::rvf
