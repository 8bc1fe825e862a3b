// QPaintEngine → EMF records. Each drawing call creates, selects and deletes its own pen, brush and font, so a
// clip change (RESTOREDC, SAVEDC, INTERSECTCLIPRECT) never leaves a stale object selected.
#include "charts/emf_paint_engine.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtEndian>

#include <cmath>

namespace qv::charts {

namespace {

// EMF record type numbers written as the first field of each record; the enumerators are not in
// numeric order.
enum EmfType : quint32 {
  EMR_HEADER = 1,
  EMR_POLYLINE16 = 87,
  EMR_POLYPOLYGON16 = 91,
  EMR_EOF = 14,
  EMR_SETBKMODE = 18,
  EMR_SETPOLYFILLMODE = 19,
  EMR_SETTEXTALIGN = 22,
  EMR_SETTEXTCOLOR = 24,
  EMR_INTERSECTCLIPRECT = 30,
  EMR_SAVEDC = 33,
  EMR_RESTOREDC = 34,
  EMR_SELECTOBJECT = 37,
  EMR_CREATEPEN = 38,
  EMR_CREATEBRUSHINDIRECT = 39,
  EMR_DELETEOBJECT = 40,
  EMR_STRETCHDIBITS = 81,
  EMR_EXTCREATEFONTINDIRECTW = 82,
  EMR_EXTTEXTOUTW = 84,
};

// Stock-object handles passed to EMR_SELECTOBJECT to deselect the current brush or pen, so that
// the object at index 1 or 2 can then be deleted while nothing uses it.
constexpr quint32 kNullBrush = 0x80000005, kNullPen = 0x80000008;
// Number of equal steps between a linear gradient's start and end; fillLinearGradient draws two
// more bands to cover what lies beyond each end.
constexpr int kGradientBands = 32;

// Builds one EMF record as little-endian bytes. The constructor writes the type and a zero size,
// and finish() pads the record and patches that size in.
class Rec {
public:
  explicit Rec(quint32 type) { u32(type).u32(0); }
  Rec& u32(quint32 v)
  {
    char b[4];
    qToLittleEndian(v, b);
    m_data.append(b, 4);
    return *this;
  }
  Rec& i32(qint32 v) { return u32(quint32(v)); }
  // Coordinates past the 16-bit range are clamped rather than wrapped, so 40000 is written as
  // 32767.
  Rec& i16(int v)
  {
    char b[2];
    qToLittleEndian(qint16(qBound(-32768, v, 32767)), b);
    m_data.append(b, 2);
    return *this;
  }
  // Copies the float's raw IEEE bits so that the value is stored exactly as a 32-bit little-endian
  // word.
  Rec& f32(float v)
  {
    quint32 bits;
    memcpy(&bits, &v, 4);
    return u32(bits);
  }
  // Writes right() and bottom(), which are the inclusive edges in QRect's convention. A caller
  // that needs exclusive edges must pass a rectangle one pixel larger.
  Rec& rect(const QRect& r) { return i32(r.left()).i32(r.top()).i32(r.right()).i32(r.bottom()); }
  Rec& bytes(QByteArrayView b)
  {
    m_data.append(b);
    return *this;
  }
  // Pads with zeros to a multiple of four bytes, the alignment every record and the EXTTEXTOUTW
  // string need.
  Rec& pad()
  {
    while (m_data.size() % 4)
      m_data.append('\0');
    return *this;
  }
  qsizetype size() const { return m_data.size(); }
  // Offset 4 holds the size field that the constructor left as zero; it is set only after padding,
  // so the size counts the pad bytes.
  QByteArray finish()
  {
    pad();
    qToLittleEndian(quint32(m_data.size()), m_data.data() + 4);
    return m_data;
  }

private:
  QByteArray m_data;
};

// Packs the colour as red in the low byte, then green, then blue; alpha is dropped. For example,
// pure red gives 0x000000FF.
quint32 colorRef(const QColor& c)
{
  const QColor rgb = c.toRgb();
  return quint32(rgb.red()) | (quint32(rgb.green()) << 8) | (quint32(rgb.blue()) << 16);
}

// The colour of a gradient at t, from its stops.
QColor gradientColorAt(const QGradientStops& stops, double t)
{
  // Interpolates linearly between the two stops around t, assuming the stops are sorted by
  // position. With stops black at 0 and white at 1, t = 0.25 gives a grey at a quarter. Two stops
  // at the same position give span 0, so the earlier colour is used. The result is always opaque.
  if (stops.isEmpty())
    return Qt::black;
  if (t <= stops.first().first)
    return stops.first().second;
  for (qsizetype i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].first) {
      const double span = stops[i].first - stops[i - 1].first;
      const double f = span > 0 ? (t - stops[i - 1].first) / span : 0;
      const QColor a = stops[i - 1].second.toRgb(), b = stops[i].second.toRgb();
      return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * f), float(a.greenF() + (b.greenF() - a.greenF()) * f),
                              float(a.blueF() + (b.blueF() - a.blueF()) * f));
    }
  }
  return stops.last().second;
}

// Gives one flat colour for a brush: the midpoint of a gradient that has stops, otherwise the
// brush's own colour. Pens and degenerate gradients use it.
QColor brushColor(const QBrush& brush)
{
  if (brush.gradient() && !brush.gradient()->stops().isEmpty())
    return gradientColorAt(brush.gradient()->stops(), 0.5);
  return brush.color();
}

} // namespace

class EmfPaintEngine : public QPaintEngine {
public:
  explicit EmfPaintEngine(QSize size) : QPaintEngine(AllFeatures), m_size(size) {}

  // Resets all buffered output so the engine can be reused. The SAVEDC written here pairs with the
  // last RESTOREDC in end().
  bool begin(QPaintDevice*) override
  {
    m_records.clear();
    m_count = 0;
    m_finished.clear();
    m_clipped = false;
    put(Rec(EMR_SAVEDC));
    put(Rec(EMR_SETBKMODE).u32(1)); // transparent
    return true;
  }
  // Pops the clip level first, if one is open, and then the state saved in begin(). The header is
  // built last because it needs the final byte and record counts.
  bool end() override
  {
    if (m_clipped)
      put(Rec(EMR_RESTOREDC).i32(-1));
    put(Rec(EMR_RESTOREDC).i32(-1));
    // The trailing 20 equals this record's own finished size: 8 bytes of type and size plus three
    // 32-bit fields.
    put(Rec(EMR_EOF).u32(0).u32(16).u32(20));
    m_finished = header() + m_records;
    return true;
  }
  Type type() const override { return User; }

  // Each clip lives inside its own SAVEDC level. A clip change pops the previous level first, so
  // the rectangles are replaced rather than intersected with each other.
  void updateState(const QPaintEngineState& state) override
  {
    const DirtyFlags clipFlags = DirtyClipPath | DirtyClipRegion | DirtyClipEnabled;
    if (!(state.state() & clipFlags))
      return;
    if (m_clipped) {
      put(Rec(EMR_RESTOREDC).i32(-1));
      m_clipped = false;
    }
    if (!painter()->hasClipping())
      return;
    // Complex clips keep their bounding rectangle: the chart clips to its plot area, a rectangle.
    const QRect r = painter()->transform().mapRect(painter()->clipBoundingRect()).toAlignedRect();
    put(Rec(EMR_SAVEDC));
    // Adds one pixel so that rect() writes exclusive right and bottom edges. A clip covering
    // pixels 10 to 19 is recorded as 10 to 20.
    put(Rec(EMR_INTERSECTCLIPRECT).rect(QRect(r.topLeft(), r.bottomRight() + QPoint(1, 1))));
    m_clipped = true;
  }

  // The fill gets a path already mapped to device space. The stroke gets the logical path and the
  // transform, because the pen's width must also be scaled by it.
  void drawPath(const QPainterPath& path) override
  {
    const QTransform t = painter()->combinedTransform();
    const QBrush brush = painter()->brush();
    if (brush.style() != Qt::NoBrush)
      fillPath(t.map(path), brush, t);
    strokePath(path, t);
  }

  // Polyline mode only strokes the open points. The other modes close the path, pick the fill rule
  // from the mode, and then fill and stroke through drawPath.
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
  {
    QPainterPath path;
    if (count <= 0)
      return;
    path.moveTo(points[0]);
    for (int i = 1; i < count; ++i)
      path.lineTo(points[i]);
    if (mode == PolylineMode) {
      strokePath(path, painter()->combinedTransform());
      return;
    }
    path.closeSubpath();
    path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
    drawPath(path);
  }

  void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override
  {
    drawImage(r, pm.toImage(), sr, Qt::AutoColor);
  }

  void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags) override
  {
    // mapRect keeps only the axis-aligned bounding box of the transformed target, so a rotated
    // image is drawn unrotated in that box.
    const QRect target = painter()->combinedTransform().mapRect(r).toAlignedRect();
    QImage part = image.copy(sr.toAlignedRect());
    if (part.isNull() || target.isEmpty())
      return;
    stretchDib(target, part);
  }

  void drawTextItem(const QPointF& p, const QTextItem& item) override
  {
    const QString text = item.text();
    if (text.isEmpty())
      return;
    const QTransform t = painter()->combinedTransform();
    // Takes the square root of the determinant's absolute value as one uniform scale factor. A
    // transform scaling by 2 on both axes has determinant 4, which gives 2.
    const double scale = std::sqrt(std::abs(t.determinant()));
    const QFont font = item.font();
    // When no pixel size is set, points are converted at 96 dpi: 9 pt becomes 12 px.
    const double px = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
    const QPointF at = t.map(p);
    const QLineF axis = t.map(QLineF(0, 0, 1, 0));
    // Uses the angle of the transformed x axis, in tenths of a degree. The modulo turns a rounded
    // 3600 back into 0.
    const int escapement = int(std::lround(axis.angle() * 10)) % 3600;

    Rec f(EMR_EXTCREATEFONTINDIRECTW);
    // Index 1 holds the font. A negative height asks for the character height rather than the cell
    // height. Escapement and orientation share the same angle, and the weight is reduced to 400 or
    // 700.
    f.u32(1).i32(-int(std::lround(px * scale))).i32(0).i32(escapement).i32(escapement).i32(font.weight() >= QFont::Bold ? 700 : 400);
    // These are the eight single-byte fields after the weight: italic, underline, strike-out,
    // charset, two precision bytes, quality and pitch. Bytes that are not set stay zero.
    QByteArray flags(8, '\0');
    flags[0] = font.italic() ? 1 : 0;
    flags[1] = font.underline() ? 1 : 0;
    flags[2] = font.strikeOut() ? 1 : 0;
    flags[3] = 1;            // DEFAULT_CHARSET
    flags[6] = 4;            // ANTIALIASED_QUALITY
    f.bytes(flags);
    // The face name field holds 32 UTF-16 units. Taking at most 31 leaves at least one zero unit
    // as the terminator.
    QByteArray face(64, '\0');
    const QString family = QFontInfo(font).family().left(31);
    for (qsizetype i = 0; i < family.size(); ++i)
      qToLittleEndian(family[i].unicode(), face.data() + 2 * i);
    f.bytes(face);
    put(f);
    put(Rec(EMR_SELECTOBJECT).u32(1));
    put(Rec(EMR_SETTEXTCOLOR).u32(colorRef(painter()->pen().color())));
    put(Rec(EMR_SETTEXTALIGN).u32(24)); // TA_BASELINE | TA_LEFT

    const QFontMetricsF metrics(font);
    Rec r(EMR_EXTTEXTOUTW);
    // The bounds box runs from the baseline up by the ascent, and spans the text's advance and
    // line height. It is mapped to device space as an axis-aligned box.
    const QRect bounds = t.mapRect(QRectF(p.x(), p.y() - metrics.ascent(), metrics.horizontalAdvance(text),
                                          metrics.height()))
                             .toAlignedRect();
    // 76 is the byte offset of the string from the start of the record: 8 header bytes, 16 bounds,
    // 4 mode, 8 scales, 8 reference point, 4 count, 4 string offset, 4 options, 16 rectangle and 4
    // for the Dx offset.
    const quint32 fixed = 76;
    // Rounds the UTF-16 byte count up to four, matching the pad() after the string: 3 characters
    // give 6 bytes, stored as 8.
    const quint32 stringBytes = quint32((text.size() * 2 + 3) / 4 * 4);
    r.rect(bounds).u32(1).f32(0).f32(0);
    r.i32(int(std::lround(at.x()))).i32(int(std::lround(at.y()))).u32(quint32(text.size())).u32(fixed);
    r.u32(0).rect(QRect(0, 0, 0, 0)).u32(fixed + stringBytes);
    QByteArray utf16(text.size() * 2, '\0');
    for (qsizetype i = 0; i < text.size(); ++i)
      qToLittleEndian(text[i].unicode(), utf16.data() + 2 * i);
    r.bytes(utf16).pad();
    // Carries the rounding error from one advance to the next, so cumulative positions stay within
    // half a pixel of the exact layout. Advances of 6.4 become 6, then 7 (6.8 rounded), then 6
    // (6.2), a total of 19 for 19.2.
    double carried = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
      // One Dx entry is written per UTF-16 unit, to match the character count. A surrogate pair's
      // whole advance goes on its first unit and a zero on the second.
      const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
      const double advance = pair ? metrics.horizontalAdvance(text.mid(i, 2)) : metrics.horizontalAdvance(text[i]);
      const double exact = carried + advance * scale;
      const int whole = int(std::lround(exact));
      carried = exact - whole;
      r.i32(whole);
      if (pair)
        r.i32(0), ++i;
    }
    put(r);
    // The font at index 1 is deleted after the text is drawn, so the next text or pen can reuse
    // index 1.
    put(Rec(EMR_DELETEOBJECT).u32(1));
    // m_handles stays one above the highest object index used; the header stores one more than it.
    m_handles = std::max(m_handles, 2u);
  }

  QByteArray data() const { return m_finished; }

private:
  // Every record passes through here, so m_count matches the number of body records written.
  void put(Rec r)
  {
    m_records += r.finish();
    ++m_count;
  }

  QByteArray header() const
  {
    const int w = m_size.width(), h = m_size.height();
    Rec r(EMR_HEADER);
    r.rect(QRect(0, 0, w, h)); // bounds, inclusive
    // The frame is given in hundredths of a millimetre at 96 dpi, with inclusive edges: 960 px
    // becomes 25400 − 1 = 25399.
    r.i32(0).i32(0).i32(int(std::lround(w * 2540.0 / 96)) - 1).i32(int(std::lround(h * 2540.0 / 96)) - 1);
    r.u32(0x464D4520).u32(0x10000);
    r.u32(0).u32(0); // bytes and records: patched below
    r.u32(0);        // handles (16 bits) and reserved
    r.u32(0).u32(0).u32(0);
    r.i32(w).i32(h);                                                            // reference device, pixels
    // Millimetres at 96 dpi: 960 px gives 254.
    r.i32(int(std::lround(w * 25.4 / 96))).i32(int(std::lround(h * 25.4 / 96))); // and millimetres
    r.u32(0).u32(0).u32(0);                                                     // no pixel format, not OpenGL
    // Micrometres at 96 dpi: 960 px gives 254000.
    r.i32(int(std::lround(w * 25400.0 / 96))).i32(int(std::lround(h * 25400.0 / 96)));
    QByteArray out = r.finish();
    const quint32 total = quint32(out.size() + m_records.size());
    // Offsets 48, 52 and 56 are the byte count, record count and handle count fields written as
    // zeros above. The record count adds 1 for the header itself.
    qToLittleEndian(total, out.data() + 48);
    qToLittleEndian(quint32(m_count + 1), out.data() + 52);
    qToLittleEndian(quint16(m_handles + 1), out.data() + 56);
    return out;
  }

  // The pen is created at index 1. Dash styles are mapped to numbered styles, and any other style
  // is drawn solid.
  void selectPen(const QPen& pen, const QTransform& t)
  {
    if (pen.style() == Qt::NoPen || pen.brush().style() == Qt::NoBrush) {
      put(Rec(EMR_SELECTOBJECT).u32(kNullPen));
      return;
    }
    quint32 style = 0;
    switch (pen.style()) {
    case Qt::DashLine: style = 1; break;
    case Qt::DotLine: style = 2; break;
    case Qt::DashDotLine: style = 3; break;
    case Qt::DashDotDotLine: style = 4; break;
    default: break;
    }
    // A cosmetic pen keeps its width in device pixels. Any other pen is scaled like the text.
    // Widths are at least 1, so a zero-width pen draws one pixel wide.
    const double scale = pen.isCosmetic() ? 1.0 : std::sqrt(std::abs(t.determinant()));
    const int width = std::max(1, int(std::lround(pen.widthF() * scale)));
    put(Rec(EMR_CREATEPEN).u32(1).u32(style).i32(width).i32(0).u32(colorRef(brushColor(pen.brush()))));
    put(Rec(EMR_SELECTOBJECT).u32(1));
    m_handles = std::max(m_handles, 2u);
  }

  // Fills with a solid brush at index 2. It selects the null pen so that no outline is drawn, and
  // it selects the null brush before deleting index 2, so the deleted object is never left
  // selected.
  void polyPolygon(const QList<QPolygonF>& polygons, const QColor& color)
  {
    if (polygons.isEmpty())
      return;
    put(Rec(EMR_CREATEBRUSHINDIRECT).u32(2).u32(0).u32(colorRef(color)).u32(0));
    put(Rec(EMR_SELECTOBJECT).u32(2));
    put(Rec(EMR_SELECTOBJECT).u32(kNullPen));
    Rec r(EMR_POLYPOLYGON16);
    QRectF bounds;
    quint32 points = 0;
    for (const QPolygonF& p : polygons)
      bounds |= p.boundingRect(), points += quint32(p.size());
    // Writes the bounds, the polygon count and the total point count, then each polygon's point
    // count, then all points as 16-bit pairs.
    r.rect(bounds.toAlignedRect()).u32(quint32(polygons.size())).u32(points);
    for (const QPolygonF& p : polygons)
      r.u32(quint32(p.size()));
    for (const QPolygonF& p : polygons) {
      for (const QPointF& pt : p)
        r.i16(int(std::lround(pt.x()))).i16(int(std::lround(pt.y())));
    }
    put(r);
    put(Rec(EMR_SELECTOBJECT).u32(kNullBrush));
    put(Rec(EMR_DELETEOBJECT).u32(2));
    m_handles = std::max(m_handles, 3u);
  }

  void fillPath(const QPainterPath& devicePath, const QBrush& brush, const QTransform& t)
  {
    // Fill mode 1 is alternate (odd-even) and 2 is winding. The mode is set before each fill, so a
    // later path never inherits an earlier rule.
    put(Rec(EMR_SETPOLYFILLMODE).u32(devicePath.fillRule() == Qt::OddEvenFill ? 1 : 2));
    // Dense and hatch patterns lie between Dense1Pattern and DiagCrossPattern in Qt's brush style
    // order. They are filled solid in the brush's colour.
    if (brush.style() == Qt::SolidPattern || brush.style() >= Qt::Dense1Pattern && brush.style() <= Qt::DiagCrossPattern) {
      polyPolygon(devicePath.toFillPolygons(), brush.color());
      return;
    }
    if (brush.style() == Qt::LinearGradientPattern) {
      fillLinearGradient(devicePath, brush, t);
      return;
    }
    rasterFill(devicePath, brush, t);
  }

  // A linear gradient as bands of solid colour across the shape.
  void fillLinearGradient(const QPainterPath& devicePath, const QBrush& brush, const QTransform& t)
  {
    // The cast is sound only because fillPath calls this just for LinearGradientPattern.
    const auto* g = static_cast<const QLinearGradient*>(brush.gradient());
    QPointF a = g->start(), b = g->finalStop();
    // In object modes the stops are fractions of the shape's box. The box is recovered in logical
    // space by mapping the device box back through the inverse transform.
    if (g->coordinateMode() == QGradient::ObjectBoundingMode || g->coordinateMode() == QGradient::ObjectMode) {
      const QRectF box = t.inverted().mapRect(devicePath.boundingRect());
      a = QPointF(box.left() + a.x() * box.width(), box.top() + a.y() * box.height());
      b = QPointF(box.left() + b.x() * box.width(), box.top() + b.y() * box.height());
    }
    const QTransform toDevice = brush.transform() * t;
    a = toDevice.map(a);
    b = toDevice.map(b);
    const QLineF axis(a, b);
    // An axis shorter than half a device pixel is too short to band, so the shape gets the
    // gradient's midpoint colour.
    if (axis.length() < 0.5) {
      polyPolygon(devicePath.toFillPolygons(), brushColor(brush));
      return;
    }
    const QRectF box = devicePath.boundingRect();
    // Reach is long enough, both along and across the axis, for every band to cover the whole
    // shape, wherever the start point lies relative to it.
    const double reach = std::hypot(box.width(), box.height()) + axis.length() + std::hypot(a.x() - box.center().x(), a.y() - box.center().y());
    const QPointF dir = (b - a) / axis.length();
    const QPointF across(-dir.y(), dir.x());
    // Draws kGradientBands + 2 bands in all. Each is a strip perpendicular to the axis, clipped to
    // the shape. Band 0 covers t from 0 to 1/32 and takes the colour at 1/64. The two outer bands
    // clamp to 0 or 1, so they take the end colours.
    for (int k = -1; k <= kGradientBands; ++k) {
      // Bands -1 and kGradientBands reach out to cover what lies before the start and after the end.
      const double t0 = k < 0 ? -reach / axis.length() : double(k) / kGradientBands;
      const double t1 = k >= kGradientBands ? 1 + reach / axis.length() : double(k + 1) / kGradientBands;
      const QPointF p0 = a + (b - a) * t0, p1 = a + (b - a) * t1;
      QPainterPath band;
      band.addPolygon(QPolygonF({p0 - across * reach, p1 - across * reach, p1 + across * reach, p0 + across * reach}));
      band.closeSubpath();
      const QPainterPath piece = devicePath.intersected(band);
      if (piece.isEmpty())
        continue;
      polyPolygon(piece.toFillPolygons(), gradientColorAt(g->stops(), std::clamp((t0 + t1) / 2, 0.0, 1.0)));
    }
  }

  // Fills that records cannot express (radial and conical gradients, textures) go in as a picture of the
  // shape's bounding box.
  void rasterFill(const QPainterPath& devicePath, const QBrush& brush, const QTransform& t)
  {
    // The box is limited to the device. A shape wholly outside the device draws nothing.
    const QRect box = devicePath.boundingRect().toAlignedRect().intersected(QRect(QPoint(0, 0), m_size));
    if (box.isEmpty())
      return;
    QImage image(box.size(), QImage::Format_RGB32);
    // Pixels of the box outside the shape stay white and are drawn into the picture too.
    image.fill(Qt::white);
    QPainter p(&image);
    // Device coordinates are shifted so that the box's corner is at 0,0, and then t is appended.
    // Mapping the device path back through t's inverse redraws the shape in its original spot,
    // with the brush in its logical coordinates.
    p.translate(-box.topLeft());
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.setTransform(t, true);
    p.drawPath(t.inverted().map(devicePath));
    p.end();
    stretchDib(box, image);
  }

  void strokePath(const QPainterPath& path, const QTransform& t)
  {
    const QPen pen = painter()->pen();
    if (pen.style() == Qt::NoPen || pen.brush().style() == Qt::NoBrush)
      return;
    // selectPen creates the pen at index 1, which is deleted at the end of this method. The null
    // brush keeps polylines unfilled.
    selectPen(pen, t);
    put(Rec(EMR_SELECTOBJECT).u32(kNullBrush));
    for (const QPolygonF& poly : path.toSubpathPolygons(t)) {
      // A subpath of one point has nothing to draw and is skipped.
      if (poly.size() < 2)
        continue;
      Rec r(EMR_POLYLINE16);
      r.rect(poly.boundingRect().toAlignedRect()).u32(quint32(poly.size()));
      for (const QPointF& pt : poly)
        r.i16(int(std::lround(pt.x()))).i16(int(std::lround(pt.y())));
      put(r);
    }
    put(Rec(EMR_SELECTOBJECT).u32(kNullPen));
    put(Rec(EMR_DELETEOBJECT).u32(1));
  }

  void stretchDib(const QRect& target, const QImage& source)
  {
    // Flattens the source onto white 24-bit RGB, so any transparency becomes white.
    QImage rgb(source.size(), QImage::Format_RGB888);
    rgb.fill(Qt::white);
    {
      QPainter p(&rgb);
      p.drawImage(0, 0, source);
    }
    const int w = rgb.width(), h = rgb.height();
    // Each DIB row is padded to four bytes: 5 pixels take 15 bytes and are stored in 16.
    const int stride = (w * 3 + 3) / 4 * 4;
    QByteArray bits(qsizetype(stride) * h, '\0');
    for (int y = 0; y < h; ++y) {
      // The bitmap height is positive, so rows go bottom-up. Each pixel is written as blue, green,
      // red.
      const uchar* in = rgb.constScanLine(h - 1 - y);
      char* out = bits.data() + qsizetype(stride) * y;
      for (int x = 0; x < w; ++x) {
        out[3 * x] = char(in[3 * x + 2]);
        out[3 * x + 1] = char(in[3 * x + 1]);
        out[3 * x + 2] = char(in[3 * x]);
      }
    }
    Rec r(EMR_STRETCHDIBITS);
    r.rect(target).i32(target.left()).i32(target.top()).i32(0).i32(0).i32(w).i32(h);
    // 80 is the record's length up to the end of this field group, which is where the bitmap
    // header starts. 40 is that header's size (ten 32-bit fields), and 120 (80 + 40) is where the
    // pixel bits start.
    r.u32(80).u32(40).u32(120).u32(quint32(bits.size())).u32(0).u32(0x00CC0020).i32(target.width()).i32(target.height());
    // Planes are 1 in the low 16 bits and bit count 24 in the high bits. Compression is 0, so the
    // pixels are stored uncompressed.
    r.u32(40).i32(w).i32(h).u32(1 | (24u << 16)).u32(0).u32(quint32(bits.size())).i32(3780).i32(3780).u32(0).u32(0);
    r.bytes(bits);
    put(r);
  }

  QSize m_size;
  // Holds the body records without the header; the header is built from them in end().
  QByteArray m_records;
  // Stays empty until end(), so data() is empty before the painter has ended.
  QByteArray m_finished;
  quint32 m_count = 0;
  // Starts at 1, and selectPen, text and polyPolygon raise it to one above the highest object
  // index they use.
  quint32 m_handles = 1;
  // True while a SAVEDC for a clip is open; end() and updateState() pop it.
  bool m_clipped = false;
};

// Sizes are forced to at least 1×1, so the header and metrics never report zero. m_size is
// declared before m_engine, so the engine receives the clamped size.
EmfPaintDevice::EmfPaintDevice(QSize size)
    : m_size(size.expandedTo(QSize(1, 1))), m_engine(std::make_unique<EmfPaintEngine>(m_size))
{
}

EmfPaintDevice::~EmfPaintDevice() = default;

QPaintEngine* EmfPaintDevice::paintEngine() const
{
  return m_engine.get();
}

QByteArray EmfPaintDevice::data() const
{
  return m_engine->data();
}

// Reports a 96 dpi, 24-bit device whose pixels are logical units. The size in millimetres follows,
// for example 960 px gives 254 mm.
int EmfPaintDevice::metric(PaintDeviceMetric metric) const
{
  switch (metric) {
  case PdmWidth: return m_size.width();
  case PdmHeight: return m_size.height();
  case PdmWidthMM: return int(std::lround(m_size.width() * 25.4 / 96));
  case PdmHeightMM: return int(std::lround(m_size.height() * 25.4 / 96));
  case PdmNumColors: return 0x7FFFFFFF;
  case PdmDepth: return 24;
  case PdmDpiX:
  case PdmDpiY:
  case PdmPhysicalDpiX:
  case PdmPhysicalDpiY: return 96;
  case PdmDevicePixelRatio: return 1;
  case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
  }
  return 0;
}

} // namespace qv::charts
