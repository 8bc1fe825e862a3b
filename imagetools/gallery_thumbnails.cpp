// Thumbnails through QImageReader: libjpeg's reduced-size decode makes a 3000×2000 JPEG's thumbnail without
// decoding it whole; other formats are decoded and then scaled by the reader.
#include "imagetools/gallery_thumbnails.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSet>
#include <QtConcurrent/QtConcurrentMap>

#include <cmath>

namespace qv::imagetools {

namespace {

const QSet<QString>& readableSuffixes()
{
  // Built once, on the first call, from Qt's lower-case format names; a file counts as a picture
  // only when its lower-cased suffix matches one of them.
  static const QSet<QString> suffixes = [] {
    QSet<QString> s;
    for (const QByteArray& f : QImageReader::supportedImageFormats())
      s.insert(QString::fromLatin1(f).toLower());
    return s;
  }();
  return suffixes;
}

QSize fitted(QSize picture, int size)
{
  if (picture.width() <= size && picture.height() <= size)
    return picture;
  // 3000×2000 into 80 gives 80×53; a picture that already fits is returned unchanged, and
  // expandedTo keeps an extreme ratio, 10000×10 giving 80×0, at 1 pixel instead.
  return picture.scaled(size, size, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

} // namespace

QStringList galleryPictureFiles(const QString& folder)
{
  const QDir dir(folder);
  QStringList out;
  // QDir::Files leaves out folders, and without QDir::Hidden hidden files are left out too.
  for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
    if (readableSuffixes().contains(f.suffix().toLower()))
      out << f.absoluteFilePath();
  }
  return out;
}

QImage makeThumbnail(const QString& path, int size)
{
  // A size below 1 or a path that is not a regular file gives a null image before the reader opens
  // anything.
  if (size < 1 || !QFileInfo(path).isFile())
    return {};
  QImageReader reader(path);
  reader.setAutoTransform(true);
  QSize picture = reader.size();
  if (!picture.isValid())
    return {};
  // The reader scales before it turns the picture upright, so a quarter turn swaps what "fits" means.
  const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
  // A picture stored as 3000×2000 with a quarter turn shows as 2000×3000: it is fitted as that, to
  // 53×80, and the reader is asked for 80×53, which it turns upright.
  QSize shown = fitted(turned ? picture.transposed() : picture, size);
  reader.setScaledSize(turned ? shown.transposed() : shown);
  QImage image = reader.read();
  if (image.isNull())
    return {};
  // Thumbnails come out in one of two 32-bit formats, with or without alpha.
  return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

QList<QImage> makeThumbnails(const QStringList& paths, int size, const std::atomic<bool>* cancel)
{
  return QtConcurrent::blockingMapped<QList<QImage>>(paths, [size, cancel](const QString& path) {
    // A cancel is checked only before each picture starts; pictures already being read still
    // finish.
    if (cancel && cancel->load())
      return QImage();
    return makeThumbnail(path, size);
  });
}

QRect squareFillRect(QSize pictureSize, int size)
{
  // An empty picture size gives the whole square.
  if (pictureSize.isEmpty())
    return {0, 0, size, size};
  const double ratio = double(pictureSize.width()) / pictureSize.height();
  if (ratio > 1) {
    // For 300×200 at 80 the ratio is 1.5, the height nearbyint(53.33) = 53 and the top (80 − 53) /
    // 2 = 13, giving (0, 13, 80, 53); a square picture takes the other branch and fills the
    // square.
    const int height = int(std::nearbyint(size / ratio));
    return {0, (size - height) / 2, size, height};
  }
  const int width = int(std::nearbyint(ratio * size));
  return {(size - width) / 2, 0, width, size};
}

QImage squareFill(const QImage& picture, int size, const QColor& fill)
{
  QImage square(size, size, QImage::Format_RGB32);
  // The square is filled before drawing, so the margins around the picture show the fill colour.
  square.fill(fill);
  QPainter p(&square);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(squareFillRect(picture.size(), size), picture);
  return square;
}

QByteArray jpegBytes(const QImage& image, int quality)
{
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // The JPEG is encoded into an in-memory buffer, so no file is touched.
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(quality);
  // JPEG has no alpha: transparent parts become white, as on a page, instead of black.
  QImage opaque = image;
  // Only images with alpha are drawn over white; opaque ones are written as they are.
  if (image.hasAlphaChannel()) {
    opaque = QImage(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter(&opaque).drawImage(0, 0, image);
  }
  // A failed write gives empty bytes, which the gallery treats as a failed thumbnail.
  if (!writer.write(opaque))
    return {};
  return bytes;
}

} // namespace qv::imagetools
