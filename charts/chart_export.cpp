// Chart pictures in the five formats, written atomically.
#include "charts/chart_export.h"

#include "charts/chart_render.h"
#include "charts/emf_paint_engine.h"
#include "platform/document/emf_to_wmf.h"

#include <QBuffer>
#include <QChart>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

namespace qv::charts {

// Matches the last suffix case-insensitively, so "a.tar.PNG" gives Png and both "jpg" and "jpeg"
// give Jpeg. Any other suffix, or none, gives no kind.
std::optional<PictureKind> pictureKindForPath(const QString& path)
{
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("bmp"))
    return PictureKind::Bmp;
  if (suffix == QLatin1String("wmf"))
    return PictureKind::Wmf;
  if (suffix == QLatin1String("emf"))
    return PictureKind::Emf;
  if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
    return PictureKind::Jpeg;
  if (suffix == QLatin1String("png"))
    return PictureKind::Png;
  return std::nullopt;
}

QImage chartImage(QChart* chart, QSize size)
{
  // A zero or negative size is raised to 1 by 1 so there is always an image to paint on. The white
  // fill is the background behind the chart.
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  paintChart(chart, &painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
  painter.end();
  // The image is converted to 24-bit RGB before it is returned.
  return image.convertToFormat(QImage::Format_RGB888);
}

QByteArray chartEmf(QChart* chart, QSize size)
{
  EmfPaintDevice device(size);
  QPainter painter(&device);
  paintChart(chart, &painter, QRectF(QPointF(0, 0), QSizeF(device.size())));
  painter.end();
  return device.data();
}

QByteArray chartWmf(QChart* chart, QSize size, QString* error)
{
  // The WMF is made by converting the EMF drawing, so both metafiles show the same picture.
  const doc::EmfConversion conversion = doc::convertEmfToWmf(chartEmf(chart, size));
  // The reason is written only when the caller passed an error string; failure gives an empty
  // array either way.
  if (!conversion.ok && error)
    *error = QStringLiteral("cannot make the Windows metafile: ") + conversion.error;
  return conversion.ok ? conversion.wmf : QByteArray();
}

namespace {

QByteArray encodeImage(const QImage& image, const char* format, int quality)
{
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(quality);
  // Encodes into memory, and an empty array signals failure to exportChartPicture. A quality of -1
  // asks for the writer's default.
  return writer.write(image) ? bytes : QByteArray();
}

} // namespace

bool exportChartPicture(QChart* chart, QSize size, const QString& path, PictureKind kind, QString* error)
{
  QByteArray bytes;
  switch (kind) {
  case PictureKind::Bmp: bytes = encodeImage(chartImage(chart, size), "bmp", -1); break;
  case PictureKind::Jpeg: bytes = encodeImage(chartImage(chart, size), "jpeg", 100); break;
  case PictureKind::Png: bytes = encodeImage(chartImage(chart, size), "png", -1); break;
  case PictureKind::Emf: bytes = chartEmf(chart, size); break;
  case PictureKind::Wmf: bytes = chartWmf(chart, size, error); break;
  }
  // An empty result means encoding failed. The WMF conversion's own message is kept; otherwise a
  // generic message names the path.
  if (bytes.isEmpty()) {
    if (error && error->isEmpty())
      *error = QStringLiteral("cannot encode the picture for %1").arg(path);
    return false;
  }
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
  // leaves any existing file as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    if (error)
      *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    // Discards the temporary file after a failure.
    file.cancelWriting();
    return false;
  }
  return true;
}

} // namespace qv::charts
