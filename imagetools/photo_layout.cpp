// Picture operations and the page layouts of the Photo Package Printer. No widgets.
#include "imagetools/photo_layout.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>
#include <cstring>
#include <utility>

namespace qv::imagetools {

namespace {

// A print never needs more (14 inches at 600 dpi is 8400 pixels), and Qt's reader refuses above 256 MB anyway,
// with a less helpful message.
constexpr int kMaxPictureSide = 32768;
constexpr qint64 kMaxPicturePixels = qint64(8192) * 8192;

bool wantsRotation(const QImage& image, bool portrait)
{
  return portrait ? image.width() > image.height() : image.height() > image.width();
}

// Image2 prepared from Image1 for a package: turned to the wanted orientation, mirrored, fitted when asked.
QImage preparePackagePicture(const QImage& picture, bool portrait, QSize box, const PhotoSettings& s)
{
  QImage image = wantsRotation(picture, portrait) ? rotatePicture(picture) : toRgb24(picture);
  if (s.mirrored)
    mirrorPicture(image);
  if (s.keepAspect)
    image = fitIntoBox(image, box.width(), box.height()).image;
  return image;
}

QRectF edges(double left, double top, double right, double bottom)
{
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

void placeGrid(PhotoPage& page, const QImage& image, const QList<double>& columns, double printWidth,
               const QList<double>& rows, double printHeight)
{
  for (double top : rows)
    for (double left : columns)
      page.placements.append({image, edges(left, top, left + printWidth, top + printHeight)});
}

PhotoLayout singleLayout(const QImage& picture, const PhotoSettings& s)
{
  PhotoLayout out{{s.orientation, {}}, s.topX, s.topY};
  QImage image = toRgb24(picture);
  if (s.mirrored)
    mirrorPicture(image);
  const double width = s.scaled ? s.scale * s.pictureWidthInches : s.photoWidth;
  const double height = s.scaled ? s.scale * s.pictureHeightInches : s.photoHeight;
  out.page.placements.append({image, QRectF(s.topX, s.topY, width, height)});
  return out;
}

PhotoLayout packageLayout(const QImage& picture, const PhotoSettings& s)
{
  PhotoLayout out{{QPageLayout::Portrait, {}}, s.topX, s.topY};
  PhotoPage& page = out.page;
  const auto position = [&out](double x, double y) {
    out.topX = x;
    out.topY = y;
  };
  switch (s.package) {
  case PhotoPackage::None:
    break;
  case PhotoPackage::Handout: {
    const QImage image = preparePackagePicture(picture, true, {168, 240}, s);
    position(0.5, 0.5);
    placeGrid(page, image, {0.5, 2.25, 4.0, 5.75}, 1.75, {0.5, 3.0, 5.5, 8.0}, 2.5);
    break;
  }
  case PhotoPackage::Wallet: {
    const QImage image = preparePackagePicture(picture, true, {216, 336}, s);
    position(0.5, 0.2);
    placeGrid(page, image, {0.5, 3.0, 5.5}, 2.25, {0.2, 3.75, 7.3}, 3.5);
    break;
  }
  case PhotoPackage::Four3x5: {
    const QImage image = preparePackagePicture(picture, true, {336, 480}, s);
    position(0.37, 0.5);
    placeGrid(page, image, {out.topX, out.topX + 3.75}, 3.5, {out.topY, out.topY + 5.25}, 5.0);
    break;
  }
  case PhotoPackage::Three4x6: {
    const QImage wide = preparePackagePicture(picture, false, {576, 384}, s);
    position(1.25, 0.25);
    page.placements.append({wide, edges(1.25, 0.25, 7.25, 4.25)});
    const QImage tall = preparePackagePicture(picture, true, {384, 576}, s);
    position(0.25, 4.5);
    page.placements.append({tall, edges(0.25, 4.5, 4.25, 10.5)});
    page.placements.append({tall, edges(4.25, 4.5, 8.25, 10.5)});
    out.topY = 0.25;
    break;
  }
  case PhotoPackage::Two5x7: {
    const QImage image = preparePackagePicture(picture, false, {672, 480}, s);
    position(0.75, 0.25);
    page.placements.append({image, edges(0.75, 0.25, 7.75, 5.25)});
    page.placements.append({image, edges(0.75, 5.5, 7.75, 10.5)});
    break;
  }
  case PhotoPackage::OneAndTwo: {
    const QImage wide = preparePackagePicture(picture, false, {672, 480}, s);
    position(0.75, 0.25);
    page.placements.append({wide, edges(0.75, 0.25, 7.75, 5.25)});
    const QImage tall = preparePackagePicture(picture, true, {336, 480}, s);
    out.topX = 0.5;
    page.placements.append({tall, edges(0.5, 5.5, 4.0, 10.5)});
    page.placements.append({tall, edges(4.25, 5.5, 7.75, 10.5)});
    break;
  }
  }
  return out;
}

} // namespace

int roundHalfEven(double value)
{
  const double down = std::floor(value);
  const double rest = value - down;
  if (rest > 0.5)
    return int(down) + 1;
  if (rest < 0.5)
    return int(down);
  return std::fmod(down, 2.0) == 0 ? int(down) : int(down) + 1;
}

QImage toRgb24(const QImage& image)
{
  if (image.format() == QImage::Format_RGB888 || image.isNull())
    return image;
  if (!image.hasAlphaChannel())
    return image.convertToFormat(QImage::Format_RGB888);
  QImage flat(image.size(), QImage::Format_RGB888);
  flat.setDotsPerMeterX(image.dotsPerMeterX());
  flat.setDotsPerMeterY(image.dotsPerMeterY());
  flat.fill(Qt::white);
  QPainter painter(&flat);
  painter.drawImage(0, 0, image);
  return flat;
}

void mirrorPicture(QImage& image)
{
  image = toRgb24(image);
  const int w = image.width();
  for (int y = 0; y < image.height(); ++y) {
    uchar* line = image.scanLine(y);
    for (int x = 0; x < w / 2; ++x) {
      uchar* a = line + 3 * x;
      uchar* b = line + 3 * (w - 1 - x);
      for (int k = 0; k < 3; ++k)
        std::swap(a[k], b[k]);
    }
  }
}

QImage rotatePicture(const QImage& source)
{
  const QImage in = toRgb24(source);
  const int w = in.width();
  const int h = in.height();
  QImage out(h, w, QImage::Format_RGB888);
  if (out.isNull())
    return out;
  out.setDotsPerMeterX(in.dotsPerMeterY());
  out.setDotsPerMeterY(in.dotsPerMeterX());
  for (int y = 0; y < h; ++y) {
    const uchar* from = in.constScanLine(y);
    for (int x = 0; x < w; ++x)
      std::memcpy(out.scanLine(x) + 3 * (h - 1 - y), from + 3 * x, 3);
  }
  return out;
}

FitResult fitIntoBox(const QImage& picture, int width, int height)
{
  if (width <= 0)
    return {{}, QStringLiteral("Invalid Width"), {}};
  if (height <= 0)
    return {{}, QStringLiteral("Invalid Height"), {}};
  if (picture.isNull() || picture.height() == 0)
    return {{}, QStringLiteral("No picture"), {}};
  const double ratio = double(picture.width()) / picture.height();
  QRect drawn;
  if (ratio > 1) {
    const int h = roundHalfEven(width / ratio);
    drawn = QRect(0, (height - h) / 2, width, h);
  } else {
    const int w = roundHalfEven(ratio * height);
    drawn = QRect((width - w) / 2, 0, w, height);
  }
  QImage box(width, height, QImage::Format_RGB888);
  if (box.isNull())
    return {{}, QStringLiteral("Not enough memory for a %1 × %2 picture").arg(width).arg(height), {}};
  box.fill(Qt::white);
  QPainter painter(&box);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(drawn, picture);
  painter.end();
  return {box, {}, drawn};
}

double PhotoPage::widthInches() const
{
  return orientation == QPageLayout::Portrait ? kPageWidthInches : kPageHeightInches;
}

double PhotoPage::heightInches() const
{
  return orientation == QPageLayout::Portrait ? kPageHeightInches : kPageWidthInches;
}

PhotoLayout layoutPhotoPage(const QImage& picture, const PhotoSettings& settings)
{
  if (settings.package == PhotoPackage::None)
    return singleLayout(picture, settings);
  return packageLayout(picture, settings);
}

double atLeastQuarterInch(double inches)
{
  return inches < 0.25 || std::isnan(inches) ? 0.25 : inches;
}

const QList<PhotoPreset>& photoPresets()
{
  static const QList<PhotoPreset> presets = {
      {"3.5 x 5", 3.5, 5}, {"4 x 6", 4, 6}, {"5 x 7", 5, 7}, {"10 x 8", 10, 8},
      {"5 x 3.5", 5, 3.5}, {"6 x 4", 6, 4}, {"7 x 5", 7, 5}, {"8 x 10", 8, 10},
  };
  return presets;
}

bool applyPreset(int index, PhotoSettings& s)
{
  if (index < 0 || index >= photoPresets().size())
    return false;
  const PhotoPreset& p = photoPresets().at(index);
  s.scaled = false;
  s.package = PhotoPackage::None;
  s.orientation = p.width == 10 && p.height == 8 ? QPageLayout::Landscape : QPageLayout::Portrait;
  s.photoHeight = p.height;
  s.photoWidth = p.width;
  s.topX = 0.25;
  s.topY = 0.25;
  return true;
}

PhotoSettings resetSettings(const PhotoSettings& settings)
{
  PhotoSettings s;
  s.pictureWidthInches = settings.pictureWidthInches;
  s.pictureHeightInches = settings.pictureHeightInches;
  s.photoWidth = settings.pictureWidthInches;
  s.photoHeight = settings.pictureHeightInches;
  s.orientation = settings.orientation;
  return s;
}

bool calendarIsLandscape(QSize picture)
{
  return picture.width() + 24 < picture.height();
}

PhotoPage layoutCalendarPage(const QImage& picture, QDate month, const MonthViewStyle& style)
{
  PhotoPage page;
  const bool landscape = calendarIsLandscape(picture.size());
  page.orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  const QImage image = toRgb24(picture);
  if (landscape) {
    page.placements.append({fitIntoBox(image, 480, 672).image, edges(0.25, 0.75, 5.25, 7.75)});
    page.placements.append({renderMonthView({528, 672}, month, style), edges(5.25, 0.75, 10.75, 7.75), true});
  } else {
    page.placements.append({fitIntoBox(image, 672, 480).image, edges(0.75, 0.25, 7.75, 5.25)});
    page.placements.append({renderMonthView({672, 480}, month, style), edges(0.75, 5.5, 7.75, 10.5), true});
  }
  return page;
}

void drawPhotoPage(QPainter& painter, const PhotoPage& page, double dotsPerInch)
{
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  for (const PhotoPlacement& p : page.placements) {
    if (p.image.isNull())
      continue;
    const QRectF& r = p.inches;
    painter.setRenderHint(QPainter::LosslessImageRendering, p.lossless);
    painter.drawImage(QRectF(r.x() * dotsPerInch, r.y() * dotsPerInch, r.width() * dotsPerInch,
                             r.height() * dotsPerInch),
                      p.image);
  }
  painter.restore();
}

QString writePhotoPagePdf(const PhotoPage& page, const QString& path)
{
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return QStringLiteral("%1: cannot write (%2)").arg(path, file.errorString());
  {
    QPdfWriter writer(&file);
    writer.setCreator(QStringLiteral("Quorvale"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), page.orientation, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer)) {
      file.cancelWriting();
      return QStringLiteral("%1: cannot start the PDF").arg(path);
    }
    drawPhotoPage(painter, page, writer.resolution());
    painter.end();
  }
  if (!file.commit())
    return QStringLiteral("%1: cannot write (%2)").arg(path, file.errorString());
  return {};
}

PrintPicture readPrintPicture(const QString& path)
{
  PrintPicture out;
  QImageReader reader(path);
  reader.setAutoTransform(true);
  if (!QFileInfo(path).isFile()) {
    out.error = QStringLiteral("%1: no such file").arg(path);
    return out;
  }
  const QSize size = reader.size();
  if (size.isValid() && (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide ||
                         qint64(size.width()) * size.height() > kMaxPicturePixels)) {
    out.error = QStringLiteral("%1: the picture is too large (%2 × %3 pixels)").arg(path).arg(size.width()).arg(size.height());
    return out;
  }
  out.image = reader.read();
  if (out.image.isNull()) {
    out.error = QStringLiteral("%1: not a readable picture (%2)").arg(path, reader.errorString());
    return out;
  }
  // Both sides over the horizontal resolution, as the image manager hands pictures over. Files store dots per
  // metre or per inch: a whole number of dots per inch within 0.02 undoes the metric round trip (100 dpi is
  // stored as 3937 per metre, Qt's default 96 as 3780).
  double dpi = out.image.dotsPerMeterX() * 0.0254;
  if (std::abs(dpi - std::round(dpi)) < 0.02)
    dpi = std::round(dpi);
  if (dpi <= 0) {
    out.dpiAssumed = true;
    dpi = kLayoutPixelsPerInch;
  }
  out.widthInches = out.image.width() / dpi;
  out.heightInches = out.image.height() / dpi;
  return out;
}

} // namespace qv::imagetools
