// Properties hint and print size of the image manager.
#include "imagetools/picture_properties.h"

#include <QStringList>

#include <cmath>

namespace qv::imagetools {

PrintSize printSize(int width, int height, double dpi)
{
  PrintSize s;
  s.dpiAssumed = !(dpi > 0);
  s.dpi = s.dpiAssumed ? kAssumedDpi : dpi;
  s.widthInches = width / s.dpi;
  s.heightInches = height / s.dpi;
  return s;
}

QString picturePropertiesText(const QString& typeDescription, int width, int height, double dpi,
                              const QLocale& locale)
{
  const PrintSize s = printSize(width, height, dpi);
  // Two decimals at most: a PNG stores dots per metre, so 300 dpi comes back as 299.9994.
  QString resolution =
      QStringLiteral("Resolution: %1 dpi").arg(QString::number(std::round(s.dpi * 100) / 100, 'g', 8));
  if (s.dpiAssumed)
    resolution += QStringLiteral(" (assumed; the file records none)");
  const QStringList lines{
      QStringLiteral("FileType: ") + typeDescription,
      QStringLiteral("Dimensions: %1 x %2 pixels").arg(width).arg(height),
      resolution,
      QStringLiteral("Size: %1 x %2 (inches)")
          .arg(locale.toString(s.widthInches, 'f', 2), locale.toString(s.heightInches, 'f', 2)),
  };
  return lines.join(QStringLiteral("\n\r"));
}

} // namespace qv::imagetools
