// Bilevel TIFF files in the CCITT codings through libtiff, which GraphicsMagick does not write for modified
// Huffman; the one strip's encoded bytes also become the CCITT pages of the picture PDF.
#include "platform/imaging/imaging_p.h"

#include <QFile>
#include <QTemporaryDir>

#include <tiffio.h>

#include <vector>

namespace qv::imaging::detail {

namespace {

// Swallows libtiff's warning and error text; every failure is still noticed through the return
// values checked below.
void quietTiff(const char*, const char*, va_list) {}

// 1 = black (the TIFF is written min-is-white), a pixel darker than mid grey.
std::vector<uchar> bilevelRow(const QImage& gray, int y)
{
  const int w = gray.width();
  // One bit per pixel, rows padded to whole bytes: a width of 10 gives 2 bytes, and the 6 spare
  // bits stay 0 (white).
  std::vector<uchar> row(size_t((w + 7) / 8), 0);
  const uchar* src = gray.constScanLine(y);
  for (int x = 0; x < w; ++x) {
    // Pixel x = 10 sets bit 0x80 >> 2 = 0x20 of byte 1; bits are packed most significant first,
    // matching the fill order set below.
    if (src[x] < 128)
      row[size_t(x / 8)] |= uchar(0x80 >> (x % 8));
  }
  return row;
}

} // namespace

bool encodeCcittTiff(const QImage& image, CcittMode mode, double dpi, QByteArray* tiff, QByteArray* strip,
                     QString* error)
{
  // libtiff's handlers are process-wide, so they are installed once, by a thread-safe static
  // initialisation, before the first file is opened.
  static const bool quiet = [] {
    TIFFSetWarningHandler(&quietTiff);
    TIFFSetErrorHandler(&quietTiff);
    return true;
  }();
  Q_UNUSED(quiet);
  // The directory and the file in it are removed when `dir` goes out of scope, which is after both
  // read-backs below.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("ccitt.tif"));
  // One byte per pixel, which is what bilevelRow reads.
  const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
  if (!dir.isValid() || gray.isNull()) {
    *error = QStringLiteral("No room for the fax coding of the picture");
    return false;
  }
  TIFF* out = TIFFOpen(QFile::encodeName(path).constData(), "w");
  if (!out) {
    *error = QStringLiteral("The fax coding could not be started");
    return false;
  }
  const int w = gray.width();
  const int h = gray.height();
  TIFFSetField(out, TIFFTAG_IMAGEWIDTH, uint32_t(w));
  TIFFSetField(out, TIFFTAG_IMAGELENGTH, uint32_t(h));
  TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(out, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
  TIFFSetField(out, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, uint32_t(h)); // one strip: one PDF stream
  switch (mode) {
  case CcittMode::ModifiedHuffman: TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_CCITTRLE); break;
  case CcittMode::Group3OneD:
    TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX3);
    // Options 0 keeps Group 3 coding one-dimensional, as the mode's name asks.
    TIFFSetField(out, TIFFTAG_GROUP3OPTIONS, 0);
    break;
  case CcittMode::Group4: TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4); break;
  }
  // Without a positive dpi the file gets no resolution tags.
  if (dpi > 0) {
    TIFFSetField(out, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(out, TIFFTAG_XRESOLUTION, float(dpi));
    TIFFSetField(out, TIFFTAG_YRESOLUTION, float(dpi));
  }
  bool ok = true;
  // Writing stops at the first row libtiff refuses.
  for (int y = 0; y < h && ok; ++y) {
    std::vector<uchar> row = bilevelRow(gray, y);
    ok = TIFFWriteScanline(out, row.data(), uint32_t(y), 0) == 1;
  }
  // Closed before reading back, so the strip and the directory are in the file.
  TIFFClose(out);
  if (!ok) {
    *error = QStringLiteral("The picture could not be fax coded");
    return false;
  }
  if (strip) {
    TIFF* in = TIFFOpen(QFile::encodeName(path).constData(), "r");
    // Only a file of exactly one strip is accepted; -1 stands for an open failure or any other
    // strip count.
    const tmsize_t size = in && TIFFNumberOfStrips(in) == 1 ? tmsize_t(TIFFGetStrileByteCount(in, 0)) : -1;
    if (size > 0) {
      strip->resize(qsizetype(size));
      // A short read empties `strip`, which turns into the read-back error below.
      if (TIFFReadRawStrip(in, 0, strip->data(), size) != size)
        strip->clear();
    }
    if (in)
      TIFFClose(in);
    if (strip->isEmpty()) {
      *error = QStringLiteral("The fax coded picture could not be read back");
      return false;
    }
  }
  if (tiff) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      *error = QStringLiteral("The fax coded picture could not be read back");
      return false;
    }
    *tiff = file.readAll();
  }
  return true;
}

// PDF run-length: a length byte 0…127 is followed by that many plus one literal bytes, a byte
// 129…255 by one byte repeated 257 minus it times. "AAAB" gives 254 'A', 0 'B', 128. The reserve
// covers the worst case of one header per 128 literal bytes plus the end marker.
QByteArray runLengthEncode(const QByteArray& data)
{
  QByteArray out;
  out.reserve(data.size() + data.size() / 128 + 2);
  const qsizetype n = data.size();
  qsizetype i = 0;
  while (i < n) {
    qsizetype run = 1;
    // A run is capped at 128 bytes, the longest one length byte can state (257 - 128 = 129).
    while (i + run < n && run < 128 && data[i + run] == data[i])
      ++run;
    if (run >= 2) {
      out.append(char(257 - run));
      out.append(data[i]);
      i += run;
      continue;
    }
    // A literal stretch up to the next pair of equal bytes.
    qsizetype start = i;
    qsizetype length = 0;
    // A literal stops just before two equal bytes: "ABCC" gives 1 "AB", then 255 'C'.
    while (i < n && length < 128 && !(i + 1 < n && data[i + 1] == data[i])) {
      ++i;
      ++length;
    }
    if (length == 0) { // the pair starts here; let the run branch take it
      continue;
    }
    out.append(char(length - 1));
    out.append(data.constData() + start, length);
  }
  out.append(char(128)); // end of data
  return out;
}

} // namespace qv::imaging::detail
