// The image manager's conversions: output type list, aspect rule, batch conversion and the multi-page PDF.
#include "imagetools/image_conversion.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <climits>

namespace qv::imagetools {

using namespace qv::imaging;

const QStringList& outputTypeNames()
{
  static const QStringList names = {
      QStringLiteral("Bitmap files (.bmp)"), QStringLiteral("JPEG files (.jpg)"), QStringLiteral("PNG files (png)"),
      QStringLiteral("TIF Files (.tif)"),    QStringLiteral("GIF Files (.gif)"),  QStringLiteral("PCX Files (.pcx)"),
      QStringLiteral("TGA Files (.tga)"),    QStringLiteral("PDF Files (.pdf)"),
  };
  return names;
}

QString outputExtension(int index)
{
  static const char* const extensions[] = {"bmp", "jpg", "png", "tif", "gif", "pcx", "tga", "pdf"};
  if (index < 0 || index >= int(std::size(extensions)))
    return QStringLiteral("bmp");
  return QLatin1String(extensions[index]);
}

QString outputExtensionForText(const QString& text)
{
  return outputExtension(int(outputTypeNames().indexOf(text)));
}

QString replaceExtension(const QString& fileName, const QString& extension)
{
  const int slash = int(qMax(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\'))));
  const int dot = int(fileName.lastIndexOf(QLatin1Char('.')));
  const QString stem = dot > slash + 1 ? fileName.left(dot) : fileName;
  return stem + QLatin1Char('.') + extension;
}

namespace {

// value × numerator / denominator, rounded to the nearest integer, halves to even; exact in integers.
int scaledHalfEven(qint64 value, qint64 numerator, qint64 denominator)
{
  const qint64 n = value * numerator;
  qint64 q = n / denominator;
  qint64 r = n % denominator;
  if (r < 0) { // floor division for negative values
    q -= 1;
    r += denominator;
  }
  if (2 * r > denominator || (2 * r == denominator && (q & 1)))
    ++q;
  return int(std::clamp<qint64>(q, INT_MIN, INT_MAX));
}

QSize sourceOrDefault(QSize source)
{
  return QSize(source.width() == 0 ? 640 : source.width(), source.height() == 0 ? 480 : source.height());
}

} // namespace

int aspectHeightForWidth(int width, QSize source)
{
  const QSize s = sourceOrDefault(source);
  return scaledHalfEven(width, s.height(), s.width());
}

int aspectWidthForHeight(int height, QSize source)
{
  const QSize s = sourceOrDefault(source);
  return scaledHalfEven(height, s.width(), s.height());
}

QSize aspectSize(QSize source, int longerSide)
{
  if (source.width() > source.height())
    return QSize(longerSide, aspectHeightForWidth(longerSide, source));
  return QSize(aspectWidthForHeight(longerSide, source), longerSide);
}

bool writeConverted(const Picture& picture, const QString& outputPath, const OutputOptions& options, QString* error)
{
  const PreparedPicture prepared = prepareOutput(picture, outputPath, options);
  return writePicture(prepared, outputPath, error);
}

namespace {

QString outputPathFor(const QString& source, const QString& folder, const QString& extension)
{
  const QFileInfo info(source);
  const QString name = replaceExtension(info.fileName(), extension);
  return QDir(folder.isEmpty() ? info.absolutePath() : folder).filePath(name);
}

// A JPEG shrunk to at most half its size can be decoded at a reduced scale.
bool shrinks(const OutputOptions& options, QSize target, QSize source)
{
  return options.resize && target.width() > 0 && target.height() > 0 && target.width() * 2 <= source.width() &&
         target.height() * 2 <= source.height();
}

} // namespace

BatchResult convertFiles(const BatchRequest& request, const BatchProgress& progress)
{
  BatchResult result;
  OutputOptions options = request.options;
  const int longer = qMax(options.width, options.height);
  const int count = int(request.files.size());
  for (int i = 0; i < count; ++i) {
    const QString& file = request.files.at(i);
    QString error;
    const std::optional<PictureInfo> info = readInfo(file, &error);
    if (!info) {
      result.error = error;
      return result;
    }
    const QSize source(info->width, info->height);
    if (request.keepAspect) {
      const QSize size = aspectSize(source, longer);
      options.width = size.width();
      options.height = size.height();
    }
    const QSize target(options.width, options.height);
    const std::optional<Picture> picture =
        shrinks(options, target, source) ? loadForSize(file, target, &error) : load(file, &error);
    if (!picture) {
      result.error = error;
      return result;
    }
    const QString output = outputPathFor(file, request.outputFolder, request.extension);
    if (!writeConverted(*picture, output, options, &error)) {
      result.error = error;
      return result;
    }
    result.written.append(output);
    result.lastSize = QSize(options.width, options.height);
    if (progress && !progress(i + 1, count) && i + 1 < count) {
      result.cancelled = true;
      result.error = QStringLiteral("Cancelled");
      return result;
    }
  }
  result.ok = true;
  if (result.lastSize.isEmpty())
    result.lastSize = QSize(options.width, options.height);
  return result;
}

QString multiPagePdfName(const QString& firstFile)
{
  const QFileInfo info(firstFile);
  return QDir(info.absolutePath()).filePath(replaceExtension(info.fileName(), QStringLiteral("pdf")));
}

BatchResult writeMultiPagePdf(const PdfRequest& request, const BatchProgress& progress)
{
  BatchResult result;
  if (request.files.isEmpty()) {
    result.error = QStringLiteral("No pictures selected");
    return result;
  }
  if (request.paperIndex < 0 || request.paperIndex >= pdfPapers().size()) {
    result.error = QStringLiteral("Unknown page size");
    return result;
  }
  const QString output = request.outputPath.isEmpty() ? multiPagePdfName(request.files.first()) : request.outputPath;
  OutputOptions options = request.options;
  options.multiPagePdf = true;
  QString error;
  PicturePdfWriter writer;
  if (!writer.open(output, pdfPapers().at(request.paperIndex).points, &error)) {
    result.error = error;
    return result;
  }
  const int count = int(request.files.size());
  for (int i = 0; i < count; ++i) {
    const QString& file = request.files.at(i);
    const std::optional<Picture> picture = load(file, &error);
    if (!picture) {
      result.error = error;
      return result;
    }
    // Prepared as a JPEG output, so the JPEG quality applies to JPEG pages.
    const QFileInfo info(file);
    const PreparedPicture page =
        prepareOutput(*picture, QDir(info.absolutePath()).filePath(replaceExtension(info.fileName(), "jpg")), options);
    if (!writer.addPage(page, request.compression, &error)) {
      result.error = QStringLiteral("%1: %2").arg(file, error);
      return result;
    }
    if (progress && !progress(i + 1, count) && i + 1 < count) {
      result.cancelled = true;
      result.error = QStringLiteral("Cancelled");
      return result;
    }
  }
  if (!writer.close(&error)) {
    result.error = error;
    return result;
  }
  result.ok = true;
  result.written.append(output);
  result.lastSize = QSize(request.options.width, request.options.height);
  return result;
}

} // namespace qv::imagetools
