// Output preparation (colour mode, size) and writing by extension: GraphicsMagick for the bitmap formats,
// libpng for true-colour PNG, libtiff for the CCITT modified-Huffman TIFF, Qt for icons, our picture PDF writer
// for ".pdf". Every file goes through a temporary file beside the target and a rename.
#include "platform/imaging/imaging_p.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include <cmath>

namespace qv::imaging {

using namespace detail;

namespace {

// Turns a loaded picture into file bytes in two stages. prepareOutput records bits per sample and
// samples per pixel for the colour mode, then resamples to the requested size and reduces colours
// through GraphicsMagick, keeping the result as a 32-bit QImage. encodePicture picks an encoder
// from the output path's extension, and the GraphicsMagick encoder applies the colour mode again
// so the file gets the right class. writePicture sends .pdf to the one-page PDF writer and
// everything else through encodePicture and saveBytes, while saveEncoded stores bytes a caller has
// already encoded.
Magick::FilterTypes magickFilter(ResampleFilter filter)
{
  // None and the three linear variants all map to the triangle filter; None never reaches resize,
  // since resample uses plain sampling for it.
  switch (filter) {
  case ResampleFilter::None:
  case ResampleFilter::Triangle:
  case ResampleFilter::Linear:
  case ResampleFilter::Bilinear: return Magick::TriangleFilter;
  case ResampleFilter::Hermite: return Magick::HermiteFilter;
  case ResampleFilter::Bell: return Magick::QuadraticFilter;
  case ResampleFilter::Spline: return Magick::CubicFilter;
  case ResampleFilter::Lanczos3: return Magick::LanczosFilter;
  case ResampleFilter::Mitchell: return Magick::MitchellFilter;
  case ResampleFilter::Nearest: return Magick::PointFilter;
  case ResampleFilter::FastLinear: return Magick::BoxFilter;
  case ResampleFilter::Bicubic: return Magick::CatromFilter;
  }
  return Magick::TriangleFilter;
}

void resample(Magick::Image& m, int width, int height, ResampleFilter filter)
{
  Magick::Geometry size{uint(width), uint(height)};
  size.aspect(true); // exactly W × H
  if (filter == ResampleFilter::None) {
    // sample() resizes by pixel sampling, with no filter, which is what None asks for.
    m.sample(size);
    return;
  }
  m.filterType(magickFilter(filter));
  m.resize(size);
}

void quantize(Magick::Image& m, int colors, bool gray)
{
  // Quantizing in grey colour space makes the palette grey levels rather than colours.
  if (gray)
    m.quantizeColorSpace(Magick::GRAYColorspace);
  m.quantizeColors(uint(colors));
  m.quantize();
}

// The colour mode's pixel change; also run again before encoding, where it changes nothing but the class
// of the picture (palette, grey), which the encoders follow.
void applyColorMode(Magick::Image& m, ColorMode mode)
{
  switch (mode) {
  case ColorMode::Gray16: quantize(m, 16, true); break;
  case ColorMode::Gray256: quantize(m, 256, true); break;
  case ColorMode::Colors16: quantize(m, 16, false); break;
  case ColorMode::Colors256: quantize(m, 256, false); break;
  case ColorMode::TrueColor:
    // TrueColor turns the alpha channel off before forcing the type, so transparency is dropped;
    // Bit32 keeps it.
    m.matte(false);
    m.type(Magick::TrueColorType);
    break;
  case ColorMode::Bit32:
    m.type(Magick::TrueColorMatteType);
    break;
  }
}

// Colour modes that keep every pixel's own colour (no palette, no grey): the pixels need no GraphicsMagick.
bool isDirectColor(ColorMode mode)
{
  return mode == ColorMode::TrueColor || mode == ColorMode::Bit32;
}

bool saveBytes(const QString& path, const QByteArray& bytes, QString* error)
{
  QSaveFile file(path);
  // A failed open, a short write or a failed commit all fail the save; an uncommitted QSaveFile
  // leaves the target file as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    if (error)
      *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    return false;
  }
  return true;
}

// GraphicsMagick's coder for an output extension, or empty when it is not one we write through it.
QString magickFormat(const QString& ext)
{
  // Keys are lower-case because callers lower the extension first; ico and pdf are absent since
  // other writers handle them.
  static const QHash<QString, QString> formats = {
      {QStringLiteral("bmp"), QStringLiteral("BMP")},  {QStringLiteral("dib"), QStringLiteral("BMP")},
      {QStringLiteral("jpg"), QStringLiteral("JPEG")}, {QStringLiteral("jpeg"), QStringLiteral("JPEG")},
      {QStringLiteral("jpe"), QStringLiteral("JPEG")}, {QStringLiteral("png"), QStringLiteral("PNG")},
      {QStringLiteral("tif"), QStringLiteral("TIFF")}, {QStringLiteral("tiff"), QStringLiteral("TIFF")},
      {QStringLiteral("gif"), QStringLiteral("GIF")},  {QStringLiteral("pcx"), QStringLiteral("PCX")},
      {QStringLiteral("tga"), QStringLiteral("TGA")},  {QStringLiteral("ppm"), QStringLiteral("PPM")},
      {QStringLiteral("pgm"), QStringLiteral("PGM")},  {QStringLiteral("pbm"), QStringLiteral("PBM")},
      {QStringLiteral("pnm"), QStringLiteral("PNM")},
  };
  return formats.value(ext);
}

void setTiffCompression(Magick::Image& m, TiffCompression compression)
{
  switch (compression) {
  case TiffCompression::None: m.compressType(Magick::NoCompression); break;
  // encodePicture hands tif and tiff files with this compression to encodeCcittTiff before this
  // table is consulted, so nothing is set here.
  case TiffCompression::CcittModifiedHuffman: break; // written by libtiff
  case TiffCompression::G3Fax1d:
  case TiffCompression::G3Fax2d:
    // The fax codings store one bit per pixel, so the picture is made bilevel first.
    m.type(Magick::BilevelType);
    m.compressType(Magick::FaxCompression);
    // Bit 0: two-dimensional coding; bit 2: rows padded to a byte (fill bits).
    m.defineValue("tiff", "group-three-options", compression == TiffCompression::G3Fax2d ? "5" : "4");
    break;
  case TiffCompression::G4Fax:
    m.type(Magick::BilevelType);
    m.compressType(Magick::Group4Compression);
    break;
  case TiffCompression::Lzw: m.compressType(Magick::LZWCompression); break;
  case TiffCompression::PackBits: m.compressType(Magick::RLECompression); break;
  case TiffCompression::Zip: m.compressType(Magick::ZipCompression); break;
  case TiffCompression::Jpeg: m.compressType(Magick::JPEGCompression); break;
  }
}

std::optional<QByteArray> encodeWithMagick(const PreparedPicture& p, const QString& ext, QString* error)
{
  const QString format = magickFormat(ext);
  const OutputOptions& o = p.options;
  Magick::Image m = toMagick(p.picture.image);
  applyColorMode(m, o.colorMode);
  // A resolution is written only when both axes are known; otherwise the file gets none.
  if (p.picture.info.dpiX > 0 && p.picture.info.dpiY > 0) {
    m.resolutionUnits(Magick::PixelsPerInchResolution);
    m.xResolution(p.picture.info.dpiX);
    m.yResolution(p.picture.info.dpiY);
  }
  if (format == QLatin1String("JPEG")) {
    m.quality(uint(qBound(0, o.jpegQuality, 100)));
    // Only the 256-grey mode writes a grey JPEG, and not for multi-page PDF; every other mode,
    // including 16 grey levels and palettes, is written as true colour.
    const bool grayJpeg = o.colorMode == ColorMode::Gray256 && !o.multiPagePdf;
    m.type(grayJpeg ? Magick::GrayscaleType : Magick::TrueColorType);
  } else if (format == QLatin1String("PNG")) {
    // The tens digit is zlib's level, the units the row filter (5: adaptive).
    m.quality(uint(qBound(0, o.pngLevel, 9) * 10 + 5));
  } else if (format == QLatin1String("TIFF")) {
    setTiffCompression(m, o.tiff);
  } else if (format == QLatin1String("PCX")) {
    m.compressType(Magick::RLECompression); // other readers fail on uncompressed PCX
  }
  const bool os2 = format == QLatin1String("BMP") && o.os2Bitmap;
  // The OS/2 option applies only to BMP, where it picks the BMP2 coder.
  m.magick(os2 ? "BMP2" : format.toStdString());
  Magick::Blob blob;
  try {
    m.write(&blob);
  } catch (const Magick::Warning&) {
    // Written with a remark (a lossy step); the bytes are checked below.
  }
  // Warnings are ignored, so an empty blob is the only sign here that writing produced nothing;
  // other exceptions go on to encodePicture.
  if (blob.length() == 0) {
    *error = QStringLiteral("The picture could not be encoded as %1").arg(ext.toUpper());
    return std::nullopt;
  }
  return QByteArray(static_cast<const char*>(blob.data()), qsizetype(blob.length()));
}

std::optional<QByteArray> encodeIcon(const PreparedPicture& p, QString* error)
{
  QImage image = p.picture.image;
  // Larger pictures are scaled to fit 256×256, keeping their shape: 512×300 becomes 256×150.
  if (image.width() > 256 || image.height() > 256)
    image = image.scaled(qMin(image.width(), 256), qMin(image.height(), 256), Qt::KeepAspectRatio,
                         Qt::SmoothTransformation);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "ico");
  if (!writer.write(image)) {
    *error = QStringLiteral("The icon could not be written: %1").arg(writer.errorString());
    return std::nullopt;
  }
  return bytes;
}

bool writeOnePagePdf(const PreparedPicture& p, const QString& path, QString* error)
{
  // Without a page size of its own the page is the picture's size, at its resolution or 72 dpi.
  const QImage& image = p.picture.image;
  // A missing resolution counts as 72 dpi, so one pixel becomes one point.
  const double dpiX = p.picture.info.dpiX > 0 ? p.picture.info.dpiX : 72;
  const double dpiY = p.picture.info.dpiY > 0 ? p.picture.info.dpiY : 72;
  // Page size in points is pixels × 72 / dpi, clamped to 3..14400: 600 pixels at 300 dpi give 144
  // points.
  const QSizeF page(qBound(3.0, image.width() * 72 / dpiX, 14400.0), qBound(3.0, image.height() * 72 / dpiY, 14400.0));
  PicturePdfWriter writer;
  // The calls short-circuit, so close runs only after open and addPage have succeeded.
  return writer.open(path, page, error) && writer.addPage(p, PdfCompression::Jpeg, error) && writer.close(error);
}

} // namespace

PreparedPicture prepareOutput(const Picture& picture, const QString& outputName, const OutputOptions& options)
{
  PreparedPicture prepared;
  prepared.picture = picture;
  prepared.extension = QFileInfo(outputName).suffix().toLower();
  prepared.options = options;
  // The sample layout is set before the null check, so even a prepared empty picture reports it.
  switch (options.colorMode) {
  case ColorMode::Gray16:
  case ColorMode::Colors16: prepared.bitsPerSample = 4; prepared.samplesPerPixel = 1; break;
  case ColorMode::Gray256:
  case ColorMode::Colors256: prepared.bitsPerSample = 8; prepared.samplesPerPixel = 1; break;
  case ColorMode::TrueColor: prepared.bitsPerSample = 8; prepared.samplesPerPixel = 3; break;
  case ColorMode::Bit32: prepared.bitsPerSample = 8; prepared.samplesPerPixel = 4; break;
  }
  if (picture.image.isNull())
    return prepared;
  // Resizing is skipped for multi-page PDF output and for any non-positive target side.
  const bool resize = options.resize && !options.multiPagePdf && options.width > 0 && options.height > 0;
  const bool sameSize = !resize || (picture.image.width() == options.width && picture.image.height() == options.height);
  if (sameSize && isDirectColor(options.colorMode)) {
    // Nothing to resample or reduce: the pixels only change format (TrueColor drops the alpha channel).
    prepared.picture.image = picture.image.convertToFormat(
        options.colorMode == ColorMode::Bit32 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return prepared;
  }
  try {
    Magick::Image m = toMagick(picture.image);
    // Resampled first, so that the colours written are those of the reduced picture.
    if (resize && (int(m.columns()) != options.width || int(m.rows()) != options.height))
      resample(m, options.width, options.height, options.filter);
    applyColorMode(m, options.colorMode);
    QImage image = fromMagick(m);
    // If the conversion back fails, the original picture is kept; palette and grey results are
    // stored as RGB32 with their reduced colours, and only Bit32 as ARGB32.
    if (!image.isNull())
      prepared.picture.image = options.colorMode == ColorMode::Bit32 ? image.convertToFormat(QImage::Format_ARGB32)
                                                                     : image.convertToFormat(QImage::Format_RGB32);
  } catch (const std::exception&) {
    // The picture stays as it was; writing reports what is wrong with it.
  }
  return prepared;
}

std::optional<QByteArray> encodePicture(const PreparedPicture& prepared, const QString& path, QString* error)
{
  QString ignored;
  QString& message = error ? *error : ignored;
  const QString ext = QFileInfo(path).suffix().toLower();
  if (prepared.picture.image.isNull()) {
    message = QStringLiteral("There is no picture to write");
    return std::nullopt;
  }
  std::optional<QByteArray> bytes;
  try {
    // Encoders are tried in this order: icon, CCITT Huffman TIFF, true-colour PNG, then the
    // GraphicsMagick table, so a PNG in a palette or grey mode goes through GraphicsMagick.
    if (ext == QLatin1String("ico")) {
      bytes = encodeIcon(prepared, &message);
    } else if ((ext == QLatin1String("tif") || ext == QLatin1String("tiff")) &&
               prepared.options.tiff == TiffCompression::CcittModifiedHuffman) {
      QByteArray tiff;
      // bytes stays empty when the libtiff encoder fails, and its message is left in message.
      if (encodeCcittTiff(prepared.picture.image, CcittMode::ModifiedHuffman, prepared.picture.info.dpiX, &tiff,
                          nullptr, &message))
        bytes = tiff;
    } else if (ext == QLatin1String("png") && isDirectColor(prepared.options.colorMode)) {
      const PictureInfo& info = prepared.picture.info;
      bytes = encodeTrueColorPng(prepared.picture.image, prepared.options.colorMode == ColorMode::Bit32,
                                 prepared.options.pngLevel, info.dpiX, info.dpiY, &message);
    } else if (!magickFormat(ext).isEmpty()) {
      bytes = encodeWithMagick(prepared, ext, &message);
    } else {
      message = ext.isEmpty() ? QStringLiteral("%1: the file name has no extension to choose the picture type by")
                                    .arg(path)
                              : QStringLiteral("%1: pictures cannot be written as \"%2\"").arg(path, ext);
      return std::nullopt;
    }
  } catch (const std::exception& e) {
    // Exceptions from any encoder are reported with the path in front; messages the encoders set
    // themselves carry no path.
    message = QStringLiteral("%1: %2").arg(path, magickMessage(e));
    return std::nullopt;
  }
  return bytes;
}

bool saveEncoded(const QString& path, const QByteArray& bytes, QString* error)
{
  QString ignored;
  // A null error pointer is allowed; the message is then discarded.
  return saveBytes(path, bytes, error ? error : &ignored);
}

bool writePicture(const PreparedPicture& prepared, const QString& path, QString* error)
{
  QString ignored;
  QString& message = error ? *error : ignored;
  // A null picture skips the PDF path, so encodePicture reports that there is no picture to write.
  if (!prepared.picture.image.isNull() && QFileInfo(path).suffix().toLower() == QLatin1String("pdf"))
    return writeOnePagePdf(prepared, path, &message);
  const std::optional<QByteArray> bytes = encodePicture(prepared, path, &message);
  return bytes && saveBytes(path, *bytes, &message);
}

} // namespace qv::imaging
