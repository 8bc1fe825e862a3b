// The image manager's properties hint and print size of a picture, from its pixel size and recorded resolution.
// No widgets.
#pragma once

#include <QLocale>
#include <QString>

namespace qv::imagetools {

// Taken when a file records no resolution, so sizes in inches stay computable.
inline constexpr double kAssumedDpi = 96;

struct PrintSize {
  double widthInches = 0;
  double heightInches = 0;
  double dpi = kAssumedDpi; // the one divided by
  bool dpiAssumed = false;  // the file records none (0 or less)
};

PrintSize printSize(int width, int height, double dpi);

// "FileType: …", "Dimensions: W x H pixels", "Resolution: D dpi", "Size: w x h (inches)" joined by "\n\r";
// the inches as "#,##0.00" in `locale`. Without a recorded resolution the lines use 96 dpi and the
// resolution line says "(assumed; the file records none)".
QString picturePropertiesText(const QString& typeDescription, int width, int height, double dpi,
                              const QLocale& locale = QLocale());

} // namespace qv::imagetools
