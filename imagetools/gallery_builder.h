// Creating the gallery: one JPEG thumbnail per marked picture (quality 80; with the square fill, filled and saved
// again at the JPEG writer's default quality, 90), the size of each read back from its file, then thumbs.html and
// impthumbs.html in the folder of the last thumbnail. Thumbnails are encoded on worker threads and written in the
// pictures' order; every file is written through a temporary file and renamed over the old one.
//
// Failure: the first folder that cannot be made or file that cannot be written stops the run with a message;
// thumbnails already written stay and neither page is written. A cancel stops it the same way. No widgets.
#pragma once

#include "imagetools/gallery_page.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

namespace qv::imagetools {

// A marked picture in grid order, with the thumbnail the grid made of it (null: made here from the file).
struct GalleryPicture {
  QString path;
  QImage thumbnail;
};

struct GalleryOptions {
  int thumbSize = 80;
  std::optional<QColor> fill = QColor(Qt::white); // nothing: thumbnails keep their own shape
  int columns = 6;                                // lowered to the number of pictures when larger
  bool inSubfolder = true;
  QString subfolderName = QStringLiteral("thumbs"); // empty: the pictures' own folder even when inSubfolder
  GalleryLook look;
};

struct GalleryResult {
  bool ok = false;
  bool cancelled = false;
  QString error;
  QString galleryPage; // Target + "thumbs.html"
  QString importPage;  // Target + "impthumbs.html"
  QList<GalleryCell> cells;
  QStringList thumbnails; // the files written, in order (a shared name appears once per picture)
};

// Called from worker threads with the number of pictures done so far and the total.
using GalleryProgress = std::function<void(int done, int total)>;

// Precondition: at least one picture. The columns used are min(options.columns, pictures), at least 1.
GalleryResult createGallery(const QList<GalleryPicture>& pictures, const GalleryOptions& options,
                            const GalleryProgress& progress = {}, const std::atomic<bool>* cancel = nullptr);

// The JPEG bytes of one thumbnail as the gallery writes it (step before the file is written). Empty on failure.
QByteArray galleryThumbnailBytes(const QImage& thumbnail, const GalleryOptions& options);

} // namespace qv::imagetools
