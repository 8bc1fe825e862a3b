// Edits of the shown picture and the colour and effect dialogs' operations, all from GraphicsMagick. It has no
// HSV, FFT or lens of its own: the colour dialog offers HSL modulation and per-channel gamma instead, and the lens
// is its implode/explode.
#include "platform/imaging/imaging_p.h"

#include <cmath>

namespace qv::imaging {

using namespace detail;

// Provides the quick edits of a shown picture (flips, quarter turn, negative, crop) and a
// table-driven pipeline for the colour and effect dialogs. colorOperations and effectOperations
// describe each operation's id, caption and parameter ranges. applyOperation looks the id up in
// both tables, checks the value count and every range, then converts the picture to GraphicsMagick
// once and runs it through applyColor and then applyEffect. The two lists use different ids, so
// only one of the two appliers changes the picture and the other matches nothing.
QImage flipVertical(const QImage& image)
{
  return image.mirrored(false, true);
}

QImage flipHorizontal(const QImage& image)
{
  return image.mirrored(true, false);
}

QImage rotateCounterClockwise(const QImage& image)
{
  if (image.isNull())
    return image;
  try {
    Magick::Image m = toMagick(image);
    m.backgroundColor(Magick::Color("white"));
    // GraphicsMagick turns clockwise for positive angles.
    m.rotate(-90);
    return fromMagick(m);
  } catch (const std::exception&) {
    // If the GraphicsMagick path throws, Qt turns the picture instead; with Qt's downward y axis,
    // -90 is also a counter-clockwise quarter turn on screen.
    return image.transformed(QTransform().rotate(-90));
  }
}

QImage negative(const QImage& image)
{
  QImage out = image;
  out.invertPixels(QImage::InvertRgb);
  return out;
}

QImage crop(const QImage& image, const QRect& rect)
{
  // normalized() turns a rectangle with negative width or height the right way round, and the
  // intersection keeps it inside the picture: (-10,-10) sized 50×50 on a 100×100 picture gives
  // (0,0) sized 40×40; a rectangle wholly outside returns the picture uncropped.
  const QRect inside = rect.normalized() & image.rect();
  if (inside.isEmpty())
    return image;
  return image.copy(inside);
}

namespace {

Parameter param(const char* name, double minimum, double maximum, double value, double step = 1)
{
  return Parameter{QLatin1String(name), minimum, maximum, value, step};
}

} // namespace

QList<Operation> colorOperations()
{
  return {
      {QStringLiteral("contrast"), QStringLiteral("Contrast"), {param("Contrast", -10, 10, 1)}},
      {QStringLiteral("hsl"),
       QStringLiteral("HSL"),
       {param("Hue", -180, 180, 0), param("Saturation", -100, 100, 0), param("Lightness", -100, 100, 0)}},
      {QStringLiteral("rgb"),
       QStringLiteral("RGB"),
       {param("Red", 0.1, 5, 1, 0.1), param("Green", 0.1, 5, 1, 0.1), param("Blue", 0.1, 5, 1, 0.1)}},
      {QStringLiteral("equalize"), QStringLiteral("Equalization"), {}},
      {QStringLiteral("gamma"), QStringLiteral("Gamma Correction"), {param("Gamma", 0.1, 5, 1, 0.1)}},
      {QStringLiteral("sharpen"),
       QStringLiteral("Sharpen"),
       {param("Radius", 0, 10, 1, 0.5), param("Sigma", 0.1, 5, 1, 0.1)}},
  };
}

QList<Operation> effectOperations()
{
  QList<Parameter> kernel;
  for (int i = 0; i < 9; ++i)
    kernel.append(param(qPrintable(QStringLiteral("Cell %1,%2").arg(i / 3 + 1).arg(i % 3 + 1)), -20, 20,
                        i == 4 ? 1 : 0));
  return {
      {QStringLiteral("userfilter"), QStringLiteral("User filter"), kernel},
      {QStringLiteral("bumpmap"),
       QStringLiteral("Bump map"),
       {param("Azimuth", 0, 360, 30), param("Elevation", 0, 90, 30)}},
      {QStringLiteral("lens"), QStringLiteral("Lens"), {param("Amount", -100, 100, -50)}},
      {QStringLiteral("wave"),
       QStringLiteral("Wave"),
       {param("Amplitude", 0, 100, 10), param("Wavelength", 1, 500, 100)}},
      // Filter: 0 edge, 1 median, 2 noise reduction, 3 oil paint.
      {QStringLiteral("morph"),
       QStringLiteral("Morph filters"),
       {param("Filter", 0, 3, 0), param("Radius", 1, 10, 1)}},
      {QStringLiteral("rotate"), QStringLiteral("Rotate"), {param("Angle", -360, 360, 0)}},
  };
}

namespace {

std::optional<Operation> findOperation(const QString& id)
{
  for (const QList<Operation>& list : {colorOperations(), effectOperations()}) {
    for (const Operation& op : list) {
      if (op.id == id)
        return op;
    }
  }
  return std::nullopt;
}

void applyColor(Magick::Image& m, const QString& id, const QList<double>& v)
{
  if (id == QLatin1String("contrast")) {
    // The value is rounded to a whole number of passes and its sign picks increasing (1) or
    // decreasing (0) contrast: -3 runs contrast(0) three times, and 0 does nothing.
    const int steps = int(std::lround(v[0]));
    for (int i = 0; i < std::abs(steps); ++i)
      m.contrast(steps > 0 ? 1 : 0);
  } else if (id == QLatin1String("hsl")) {
    // modulate() takes percentages of the current brightness, saturation and hue (100 = unchanged; 200 = +180°).
    m.modulate(100 + v[2], 100 + v[1], 100 + v[0] / 1.8);
  } else if (id == QLatin1String("rgb")) {
    m.gamma(v[0], v[1], v[2]);
  } else if (id == QLatin1String("equalize")) {
    m.equalize();
  } else if (id == QLatin1String("gamma")) {
    m.gamma(v[0]);
  } else if (id == QLatin1String("sharpen")) {
    m.sharpen(v[0], v[1]);
  }
}

void applyEffect(Magick::Image& m, const QString& id, const QList<double>& v)
{
  if (id == QLatin1String("userfilter")) {
    // GraphicsMagick divides by the kernel's sum itself (when it is not zero).
    double kernel[9];
    for (int i = 0; i < 9; ++i)
      kernel[i] = v[i];
    m.convolve(3, kernel);
  } else if (id == QLatin1String("bumpmap")) {
    m.shade(v[0], v[1], /*colorShading=*/true);
  } else if (id == QLatin1String("lens")) {
    m.implode(v[0] / 100.0);
  } else if (id == QLatin1String("wave")) {
    m.backgroundColor(Magick::Color("white"));
    m.wave(v[0], v[1]);
  } else if (id == QLatin1String("morph")) {
    // The Filter slider is rounded to its index; any value other than 0, 1 or 2 runs the oil
    // paint, and Radius goes to whichever filter is chosen.
    switch (int(std::lround(v[0]))) {
    case 0: m.edge(v[1]); break;
    case 1: m.medianFilter(v[1]); break;
    case 2: m.reduceNoise(v[1]); break;
    default: m.oilPaint(v[1]); break;
    }
  } else if (id == QLatin1String("rotate")) {
    m.backgroundColor(Magick::Color("white"));
    m.rotate(-v[0]); // counter-clockwise for positive angles, as the quarter turn
  }
}

} // namespace

std::optional<QImage> applyOperation(const QImage& image, const QString& id, const QList<double>& values,
                                     QString* error)
{
  QString ignored;
  QString& message = error ? *error : ignored;
  const std::optional<Operation> op = findOperation(id);
  if (!op) {
    message = QStringLiteral("Unknown picture operation \"%1\"").arg(id);
    return std::nullopt;
  }
  if (values.size() != op->parameters.size()) {
    message = QStringLiteral("%1 needs %2 values").arg(op->caption).arg(op->parameters.size());
    return std::nullopt;
  }
  for (int i = 0; i < values.size(); ++i) {
    const Parameter& p = op->parameters.at(i);
    // Written as a negated range test so that a NaN value, for which both comparisons are false,
    // is rejected too.
    if (!(values[i] >= p.minimum && values[i] <= p.maximum)) {
      message = QStringLiteral("%1: %2 must be from %3 to %4").arg(op->caption, p.name).arg(p.minimum).arg(p.maximum);
      return std::nullopt;
    }
  }
  if (image.isNull()) {
    message = QStringLiteral("There is no picture");
    return std::nullopt;
  }
  try {
    Magick::Image m = toMagick(image);
    applyColor(m, id, values);
    applyEffect(m, id, values);
    QImage out = fromMagick(m);
    // If GraphicsMagick gave the result an alpha channel the source did not have, it is dropped
    // again, so an edit does not add transparency.
    if (!image.hasAlphaChannel() && out.hasAlphaChannel())
      out = out.convertToFormat(QImage::Format_RGB32);
    return out;
  } catch (const std::exception& e) {
    message = magickMessage(e);
    return std::nullopt;
  }
}

} // namespace qv::imaging
