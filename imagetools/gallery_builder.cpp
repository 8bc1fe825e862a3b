// The gallery run: encode on worker threads, then write, read back and lay out in grid order.
#include "imagetools/gallery_builder.h"

#include "imagetools/gallery_thumbnails.h"
#include "platform/document/file_write.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentMap>

namespace qv::imagetools {

namespace {

// One picture's worker result: JPEG bytes, or a message when they are empty; both stay empty for a
// picture skipped after a cancel, which the writing loop catches before it reads the error.
struct Encoded {
  QByteArray bytes;
  QString error;
};

bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
  // QSaveFile writes to a temporary file, so the old file is replaced only if the commit succeeds;
  // an open failure fills *error here, and a commit failure is left to commitSaveFile.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    *error = QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
  }
  file.write(bytes);
  return qv::doc::commitSaveFile(file, QDir::toNativeSeparators(path), error);
}

// Where a picture's thumbnail goes and the prefix its link gets.
struct Placement {
  QString folder; // ends in "/"
  QString prefix;
};

Placement placementFor(const QString& picture, const GalleryOptions& options)
{
  // For "/p/a.png" with the subfolder "thumbs", the folder is "/p/thumbs/" and the prefix "../",
  // so a link from a page in the subfolder reaches the picture; otherwise "/p/" and no prefix.
  Placement p{QFileInfo(picture).absolutePath() + QLatin1Char('/'), QString()};
  if (options.inSubfolder && !options.subfolderName.isEmpty()) {
    p.folder += options.subfolderName + QLatin1Char('/');
    p.prefix = QStringLiteral("../");
  }
  return p;
}

GalleryResult failed(GalleryResult r, const QString& error)
{
  r.ok = false;
  r.error = error;
  return r;
}

} // namespace

QByteArray galleryThumbnailBytes(const QImage& thumbnail, const GalleryOptions& options)
{
  // Without a fill, the quality-80 bytes are the thumbnail; a failed encoding gives empty bytes at
  // either step.
  const QByteArray first = jpegBytes(thumbnail, 80);
  if (first.isEmpty() || !options.fill)
    return first;
  // The fill works on the thumbnail as written, so it starts from the decoded quality-80 file.
  const QImage written = QImage::fromData(first, "jpeg");
  return jpegBytes(squareFill(written, options.thumbSize, *options.fill), 90);
}

GalleryResult createGallery(const QList<GalleryPicture>& pictures, const GalleryOptions& options,
                            const GalleryProgress& progress, const std::atomic<bool>* cancel)
{
  Q_ASSERT(!pictures.isEmpty() && "the wizard stops before with \"No images selected!\"");
  GalleryResult result;
  const int total = int(pictures.size());
  // Workers call progress concurrently; the atomic increment gives each call its own count, though
  // the calls may arrive out of order.
  std::atomic<int> done = 0;
  const auto cancelled = [cancel] { return cancel && cancel->load(); };
  // blockingMapped waits for every picture and keeps the input order, so encoded[i] belongs to
  // pictures[i].
  const QList<Encoded> encoded = QtConcurrent::blockingMapped<QList<Encoded>>(pictures, [&](const GalleryPicture& p) {
    Encoded e;
    if (cancelled())
      return e;
    // A null thumbnail from the grid is made here from the file; if that fails too, the empty
    // bytes become the error.
    const QImage thumb = p.thumbnail.isNull() ? makeThumbnail(p.path, options.thumbSize) : p.thumbnail;
    e.bytes = thumb.isNull() ? QByteArray() : galleryThumbnailBytes(thumb, options);
    if (e.bytes.isEmpty())
      e.error = QStringLiteral("cannot make a thumbnail of %1").arg(QDir::toNativeSeparators(p.path));
    if (progress)
      progress(++done, total);
    return e;
  });

  QString target;
  // Files are written one by one in grid order, and the first failure returns at once, leaving the
  // files already listed in result.thumbnails.
  for (qsizetype i = 0; i < pictures.size(); ++i) {
    if (cancelled()) {
      result.cancelled = true;
      return failed(result, QStringLiteral("cancelled"));
    }
    if (!encoded[i].error.isEmpty())
      return failed(result, encoded[i].error);
    const QString name = QFileInfo(pictures[i].path).fileName();
    const Placement place = placementFor(pictures[i].path, options);
    if (!QDir().mkpath(place.folder))
      return failed(result, QStringLiteral("cannot create folder %1").arg(QDir::toNativeSeparators(place.folder)));
    const QString thumbPath = place.folder + thumbnailName(name);
    QString error;
    if (!writeFile(thumbPath, encoded[i].bytes, &error))
      return failed(result, error);
    result.thumbnails << thumbPath;
    // The size comes from the written file's header, so the page's width and height match the JPEG
    // as saved, 80×80 when filled at size 80.
    const QSize size = QImageReader(thumbPath).size();
    if (!size.isValid())
      return failed(result, QStringLiteral("cannot read back %1").arg(QDir::toNativeSeparators(thumbPath)));
    result.cells << GalleryCell{name, place.prefix, thumbnailName(name), size};
    // Only the last picture's folder is kept, so with pictures from several folders both pages go
    // beside the last thumbnail.
    target = place.folder;
  }

  // Six columns and four pictures give four columns; a setting of zero gives one.
  const int columns = qBound(1, options.columns, total);
  const GalleryPages pages = galleryPages(options.look, result.cells, columns);
  QString error;
  // The import page is written only after the gallery page succeeds.
  if (!writeFile(target + QStringLiteral("thumbs.html"), pages.gallery, &error)
      || !writeFile(target + QStringLiteral("impthumbs.html"), pages.import, &error))
    return failed(result, error);
  // The page paths are filled in only on success.
  result.galleryPage = target + QStringLiteral("thumbs.html");
  result.importPage = target + QStringLiteral("impthumbs.html");
  result.ok = true;
  return result;
}

} // namespace qv::imagetools
