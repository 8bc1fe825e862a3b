// The Photo Package Printer's page: the picture operations (mirror, quarter turn, fit into a box), the Letter
// page holding pictures stretched into rectangles in inches, and the single, package and calendar layouts as
// pure functions of a settings value, so the dialog and quorvale-cli build the same page. No widgets.
#pragma once

#include "imagetools/month_view.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>

#include <optional>

namespace qv::imagetools {

// Box sizes and the calendar bitmaps are given at this many pixels per inch.
constexpr int kLayoutPixelsPerInch = 96;
// Letter paper, in inches, portrait.
constexpr double kPageWidthInches = 8.5;
constexpr double kPageHeightInches = 11.0;

// A copy of `image` with three bytes per pixel (QImage::Format_RGB888); transparent parts become white, as
// they would on paper.
QImage toRgb24(const QImage& image);

// In place: pixel (x, y) := old pixel (width - 1 - x, y). Works on a 24-bit copy when `image` is not one.
void mirrorPicture(QImage& image);

// A quarter turn clockwise: the result is height × width and result(height - 1 - y, x) := source(x, y).
QImage rotatePicture(const QImage& source);

// Fitted by its longer side into a white width × height bitmap (pixels); what falls outside is cut off.
// A non-positive width fails with "Invalid Width", a non-positive height with "Invalid Height".
struct FitResult {
  QImage image; // null on failure
  QString error;
  QRect drawn; // where the picture was stretched to
};
FitResult fitIntoBox(const QImage& picture, int width, int height);

// Halves go to the even neighbour (2.5 → 2, 3.5 → 4).
int roundHalfEven(double value);

// The page: a Letter sheet in the given orientation, pictures stretched into rectangles in inches measured
// from the paper's top-left corner. The pictures are drawn in order; several placements may share one image.
struct PhotoPlacement {
  QImage image;
  QRectF inches;         // left, top, width, height
  bool lossless = false; // kept exact in a PDF (drawn text); photographs may be stored as JPEG
};

struct PhotoPage {
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  QList<PhotoPlacement> placements;

  double widthInches() const;
  double heightInches() const;
};

// The six "Multiple Copy Prints" boxes.
enum class PhotoPackage {
  None,      // the single layout
  Handout,   // MHandout: 16 prints 1.75 × 2.5
  Wallet,    // MWallet: 9 prints 2.25 × 3.5
  Four3x5,   // M43x5: 4 prints 3.5 × 5
  Three4x6,  // M4x6: 3 prints 4 × 6
  Two5x7,    // M5x7: 2 prints 5 × 7
  OneAndTwo, // M5x735: 1 print 5 × 7 and 2 prints 3.5 × 5
};

// What the "Image Sizing" tab holds.
struct PhotoSettings {
  double pictureWidthInches = 0.25; // natural size of the picture
  double pictureHeightInches = 0.25;
  double topX = 0.25;
  double topY = 0.25;
  double photoWidth = 4;
  double photoHeight = 6;
  bool scaled = false; // "Scale" ticked
  double scale = 1;
  bool mirrored = false; // "Iron-on Transfer"
  bool keepAspect = true;
  PhotoPackage package = PhotoPackage::None;
  QPageLayout::Orientation orientation = QPageLayout::Portrait; // kept by the single layout
};

// The page "Update" builds, and the position the layout leaves in the position edits.
struct PhotoLayout {
  PhotoPage page;
  double topX = 0.25;
  double topY = 0.25;
};

PhotoLayout layoutPhotoPage(const QImage& picture, const PhotoSettings& settings);

// Natural sizes below a quarter inch are raised to it.
double atLeastQuarterInch(double inches);

// The eight presets, "3.5 x 5" … "8 x 10", as height × width; applyPreset puts one into the settings the way
// the preset group does (scale off, no package, orientation, position) and says whether it exists.
struct PhotoPreset {
  const char* caption;
  double height;
  double width;
};
const QList<PhotoPreset>& photoPresets();
bool applyPreset(int index, PhotoSettings& settings);

// "Reset": position (0.25, 0.25), scale 1 and off, photo size = natural size, no package, no mirror, keep
// aspect; the picture's own size is kept.
PhotoSettings resetSettings(const PhotoSettings& settings);

// The calendar page for `month` (any day of it): landscape when the picture is more than 24 pixels taller than
// wide, with the picture fitted into 480 × 672 and a 528 × 672 month bitmap beside it; otherwise portrait,
// 672 × 480 picture above a 672 × 480 month.
PhotoPage layoutCalendarPage(const QImage& picture, QDate month, const MonthViewStyle& style);
bool calendarIsLandscape(QSize picture);

// Draws the page onto `painter`, whose origin is the paper's top-left corner and whose unit is a device pixel
// at `dotsPerInch`. Painter state is restored.
void drawPhotoPage(QPainter& painter, const PhotoPage& page, double dotsPerInch);

// Writes the page as a one-page Letter PDF through a temporary file beside `path`; the old file stays when
// that fails. Returns the reason of a failure, or empty.
QString writePhotoPagePdf(const PhotoPage& page, const QString& path);

// Reads a picture file for printing, refusing sizes beyond what a page can use before decoding it. The natural
// size comes from the file's resolution; `dpiAssumed` tells that the file had none and 96 was used.
struct PrintPicture {
  QImage image;
  double widthInches = 0;
  double heightInches = 0;
  bool dpiAssumed = false;
  QString error;
};
PrintPicture readPrintPicture(const QString& path);

} // namespace qv::imagetools
