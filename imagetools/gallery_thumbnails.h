// Thumbnails of the gallery: which files of a folder are pictures, a picture scaled to fit the thumbnail size
// (JPEGs decoded at reduced size by libjpeg through QImageReader::setScaledSize), the square fill and the JPEG
// encoding. Thread-safe free functions over QImage; no widgets, no files written here.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>

namespace qv::imagetools {

// The pictures of `folder`, full paths sorted by name (letter case ignored): regular files, not hidden, whose
// extension names a format Qt reads. Subfolders, FIFOs and devices are left out.
QStringList galleryPictureFiles(const QString& folder);

// The picture scaled to fit a `size` × `size` square with its aspect ratio kept (never enlarged), upright as
// its EXIF orientation says. A null image when the file cannot be read as a picture.
QImage makeThumbnail(const QString& path, int size);

// makeThumbnail() for every path on the global thread pool, in the order of `paths`. A set `cancel` stops
// starting new pictures; those not made are null.
QList<QImage> makeThumbnails(const QStringList& paths, int size, const std::atomic<bool>* cancel = nullptr);

// Where the square fill draws a picture of `pictureSize` in a `size` × `size` square: the longer side fills the
// square, the other is rounded to the nearest integer (halves to even) and centred (the offset truncated).
QRect squareFillRect(QSize pictureSize, int size);

// A `size` × `size` image of `fill` with the picture stretched into squareFillRect().
QImage squareFill(const QImage& picture, int size, const QColor& fill);

// The image as a JPEG file's bytes at `quality` (0–100); empty on failure.
QByteArray jpegBytes(const QImage& image, int quality);

} // namespace qv::imagetools
