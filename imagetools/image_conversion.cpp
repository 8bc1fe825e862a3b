// The image manager's conversions: output type list, aspect rule, batch conversion and the multi-page PDF.
#include "imagetools/image_conversion.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <climits>
#include <deque>
#include <functional>
#include <future>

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

// One file of a batch made ready for writing: its bytes (or, for ".pdf", the prepared picture, written by the
// PDF code at commit time).
struct Converted {
  QString error;
  QSize size;
  std::optional<QByteArray> bytes;
  std::optional<PreparedPicture> pdfPage;
};

Converted convertOne(const QString& file, const QString& output, OutputOptions options, bool keepAspect,
                     const std::atomic<bool>& stop)
{
  Converted c;
  const Progress keepGoing = [&stop](int) { return !stop.load(); };
  // The size is needed ahead only to resample; a JPEG 2000 or raw file would be decoded twice for it.
  QSize source;
  if (keepAspect || options.resize) {
    const std::optional<PictureInfo> info = readInfo(file, &c.error);
    if (!info)
      return c;
    source = QSize(info->width, info->height);
  }
  if (keepAspect) {
    const QSize size = aspectSize(source, qMax(options.width, options.height));
    options.width = size.width();
    options.height = size.height();
  }
  c.size = QSize(options.width, options.height);
  const std::optional<Picture> picture = shrinks(options, c.size, source)
                                             ? loadForSize(file, c.size, &c.error, keepGoing)
                                             : load(file, &c.error, keepGoing);
  if (!picture)
    return c;
  PreparedPicture prepared = prepareOutput(*picture, output, options);
  if (QFileInfo(output).suffix().toLower() == QLatin1String("pdf"))
    c.pdfPage = std::move(prepared);
  else
    c.bytes = encodePicture(prepared, output, &c.error);
  return c;
}

bool samePath(const QString& a, const QString& b)
{
#ifdef Q_OS_WIN
  return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
#else
  return QDir::cleanPath(a) == QDir::cleanPath(b);
#endif
}

// Pictures converted at once: each is a full decode and encode, and the machine's cores are otherwise idle.
// Four at most keeps the memory of large pictures in bounds.
int parallelConversions()
{
  return qBound(1, QThread::idealThreadCount(), 4);
}

} // namespace

BatchResult convertFiles(const BatchRequest& request, const BatchProgress& progress)
{
  BatchResult result;
  const int count = int(request.files.size());
  QStringList inputs;
  QStringList outputs;
  for (const QString& file : request.files) {
    inputs << QFileInfo(file).absoluteFilePath();
    outputs << outputPathFor(file, request.outputFolder, request.extension);
  }
  // Files are decoded and encoded ahead, side by side, but written strictly in list order, so a failure or a
  // cancel leaves exactly the outputs before it. A file that an earlier output replaces is read only after that
  // output is written.
  QList<int> readAfter(count, -1);
  for (int j = 0; j < count; ++j)
    for (int i = 0; i < j; ++i)
      if (samePath(outputs.at(i), inputs.at(j)))
        readAfter[j] = i;

  std::atomic<bool> stop{false};
  std::deque<std::future<Converted>> ahead;
  int started = 0;
  const int width = parallelConversions();
  const auto startMore = [&](int written) {
    while (started < count && int(ahead.size()) < width && readAfter.at(started) < written) {
      const int i = started++;
      ahead.push_back(std::async(std::launch::async, convertOne, request.files.at(i), outputs.at(i), request.options,
                                 request.keepAspect, std::cref(stop)));
    }
  };
  const auto finish = [&](const QString& error, bool cancelled) {
    stop = true;
    ahead.clear(); // waits for the pictures still being converted; their results are dropped
    result.error = error;
    result.cancelled = cancelled;
    return result;
  };

  for (int i = 0; i < count; ++i) {
    startMore(i);
    Converted c = ahead.front().get();
    ahead.pop_front();
    QString error = c.error;
    const QString& output = outputs.at(i);
    const bool ok = c.pdfPage ? writePicture(*c.pdfPage, output, &error)
                              : c.bytes && saveEncoded(output, *c.bytes, &error);
    if (!ok)
      return finish(error, false);
    result.written.append(output);
    result.lastSize = c.size;
    if (progress && !progress(i + 1, count) && i + 1 < count)
      return finish(QStringLiteral("Cancelled"), true);
  }
  result.ok = true;
  if (result.lastSize.isEmpty())
    result.lastSize = QSize(request.options.width, request.options.height);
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
