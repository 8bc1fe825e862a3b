// QPainter calls to PDF content. QtGui only.
#include "platform/pdfwriter/pdf_paint_engine.h"

#include "platform/pdfwriter/pdf_images.h"
#include "platform/pdfwriter/text_shaping.h"

#include <QBitmap>
#include <QCryptographicHash>
#include <QFontMetricsF>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace qv::pdfwriter {

namespace {

// Features not in this set are left to QPainter to emulate before the calls reach this engine.
constexpr QPaintEngine::PaintEngineFeatures kFeatures =
    QPaintEngine::PrimitiveTransform | QPaintEngine::PatternTransform | QPaintEngine::PixmapTransform
    | QPaintEngine::PainterPaths | QPaintEngine::Antialiasing | QPaintEngine::BrushStroke
    | QPaintEngine::ConstantOpacity | QPaintEngine::AlphaBlend | QPaintEngine::LinearGradientFill
    | QPaintEngine::RadialGradientFill | QPaintEngine::ConicalGradientFill;

// Qt leans synthesized italics by 12 degrees.
const qreal kObliqueShear = std::tan(12.0 * M_PI / 180.0);
// Kerning and rounding differences below this share of the width are absorbed by horizontal scaling.
constexpr qreal kScaleTolerance = 0.02;
// Below this share of the width a difference is rounding, not justification.
constexpr qreal kNoiseTolerance = 0.0005;
// Glyph position corrections smaller than this (thousandths of the em) are not written.
constexpr qreal kAdjustmentThreshold = 0.5;

// Only a solid brush is written as a vector fill; every other style goes through fillWithPicture.
bool isSolid(const QBrush& brush)
{
  return brush.style() == Qt::SolidPattern;
}

// Pens and text draw in one colour, so a gradient brush gives its first stop's colour; a gradient
// with no stops falls back to the brush colour.
QColor colorOf(const QBrush& brush)
{
  if (const QGradient* gradient = brush.gradient(); gradient && !gradient->stops().isEmpty())
    return gradient->stops().first().second;
  return brush.color();
}

// A path that is one axis-aligned rectangle, as clips usually are.
bool asRectangle(const QPainterPath& path, QRectF* rect)
{
  // addRect makes five elements (the last line returning to the start); an open outline of four
  // corners is accepted too.
  const int n = path.elementCount();
  if (n != 5 && n != 4)
    return false;
  const QRectF bounds = path.boundingRect();
  for (int i = 0; i < n; ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.type != (i == 0 ? QPainterPath::MoveToElement : QPainterPath::LineToElement))
      return false;
    // Each point must lie on a side of the bounding box, x and y both.
    if ((e.x != bounds.left() && e.x != bounds.right()) || (e.y != bounds.top() && e.y != bounds.bottom()))
      return false;
    // Every edge horizontal or vertical: corners alone could also make a bow tie.
    const QPainterPath::Element next = path.elementAt((i + 1) % n);
    if (e.x != next.x && e.y != next.y)
      return false;
  }
  *rect = bounds;
  return true;
}

// SHA-1 of size, format and every scanline byte, padding included; equal pixels stored in
// different formats give different keys.
QByteArray contentKey(const QImage& image)
{
  QCryptographicHash hash(QCryptographicHash::Sha1);
  hash.addData(QByteArray::number(image.width()) + 'x' + QByteArray::number(image.height()) + ':'
               + QByteArray::number(int(image.format())));
  for (int y = 0; y < image.height(); ++y)
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)),
                                qsizetype(image.bytesPerLine())));
  return hash.result();
}

// Builds one TJ array, merging consecutive codes into one string.
class ShowBuilder {
public:
  explicit ShowBuilder(PdfContentStream& content) : m_content(content) {}
  void code(const QByteArray& c) { m_pending += c; }
  // Flushes first so the adjustment lands after the codes drawn before it, keeping the TJ array in
  // drawing order.
  void adjust(qreal thousandths)
  {
    flush();
    m_content.showAdjustment(thousandths);
  }
  // Pending codes reach the content stream only here, so the caller must flush before ending the
  // TJ array.
  void flush()
  {
    if (m_pending.isEmpty())
      return;
    m_content.showCode(m_pending);
    m_pending.clear();
  }

private:
  PdfContentStream& m_content;
  QByteArray m_pending;
};

} // namespace

// The resolution is kept at least 1 so 72 / resolution never divides by zero.
PdfPaintEngine::PdfPaintEngine(const PdfWriterOptions& options, const QSizeF& firstPagePoints, int resolution)
    : QPaintEngine(kFeatures), m_options(options), m_resolution(std::max(1, resolution)),
      m_pageSize(firstPagePoints), m_writer(std::make_unique<PdfDocumentWriter>(options)),
      m_fonts(options.embedding)
{
  startPage();
}

PdfPaintEngine::~PdfPaintEngine() = default;

QString PdfPaintEngine::errorString() const
{
  // The engine's own message, such as writing twice, comes before the writer's.
  return m_error.isEmpty() ? m_writer->errorString() : m_error;
}

// Each painter starts from default state and re-emits its clip; the page's content already written
// stays. Refused once the document is written.
bool PdfPaintEngine::begin(QPaintDevice*)
{
  if (m_finished)
    return false;
  m_pen = QPen();
  m_brush = QBrush();
  m_matrix = QTransform();
  m_opacity = 1;
  m_clipEnabled = false;
  m_hasClip = false;
  m_clip = QPainterPath();
  m_clipDirty = true;
  setActive(true);
  return true;
}

// Closes the clip's saved state so the page's save/restore pairs stay balanced, and marks the clip
// dirty for the next painter.
bool PdfPaintEngine::end()
{
  if (m_clipOpen) {
    m_content.restore();
    m_clipOpen = false;
  }
  m_clipDirty = true;
  setActive(false);
  return true;
}

void PdfPaintEngine::startPage()
{
  m_content.clear();
  m_resources = PdfPageResources();
  // Device pixels, y downwards, onto PDF points with y upwards.
  const qreal s = 72.0 / m_resolution;
  // Example at 1200 dpi on an 842-point-high page: s = 0.06, so device (0, 0) lands at (0, 842),
  // the top left corner in PDF points.
  m_content.concat(QTransform(s, 0, 0, -s, 0, m_pageSize.height()));
  m_clipOpen = false;
  m_clipDirty = true;
}

void PdfPaintEngine::closePage()
{
  if (m_clipOpen) {
    m_content.restore();
    m_clipOpen = false;
  }
  // The writer receives the finished content and the resources it used; startPage then clears both
  // for the next page.
  m_writer->addPage(m_pageSize, m_content.data(), m_resources);
  m_content.clear();
}

void PdfPaintEngine::newPage(const QSizeF& points)
{
  if (m_finished)
    return;
  closePage();
  // An invalid or empty size keeps the previous page's size.
  if (points.isValid() && !points.isEmpty())
    m_pageSize = points;
  ++m_pageIndex;
  startPage();
}

QRectF PdfPaintEngine::pdfRect(const QRectF& deviceRect) const
{
  const qreal s = 72.0 / m_resolution;
  const QRectF r = deviceRect.normalized();
  // The same mapping as the page matrix, for rectangles: at 144 dpi on an 842-point page, device
  // (0, 0, 200, 100) gives (0, 792, 100, 50).
  return QRectF(r.left() * s, m_pageSize.height() - r.bottom() * s, r.width() * s, r.height() * s);
}

void PdfPaintEngine::addUriLink(const QRectF& deviceRect, const QString& uri)
{
  if (!m_finished && !uri.isEmpty())
    m_writer->addUriLink(m_pageIndex, pdfRect(deviceRect), uri);
}

void PdfPaintEngine::addPageLink(const QRectF& deviceRect, int targetPage)
{
  if (!m_finished)
    m_writer->addPageLink(m_pageIndex, pdfRect(deviceRect), targetPage);
}

void PdfPaintEngine::addJpegSource(QImage* image, const QByteArray& jpeg)
{
  // The key is the hex SHA-1 of the file, so the same bytes added twice share one entry; stored in
  // the image's text, it travels with copies of the image.
  const QString key = QString::fromLatin1(QCryptographicHash::hash(jpeg, QCryptographicHash::Sha1).toHex());
  image->setText(QString::fromLatin1(kJpegSourceKey), key);
  m_jpegs.insert(key, jpeg);
}

// Runs once: a second call fails with a message instead of adding a page to a written document.
bool PdfPaintEngine::closeDocument()
{
  if (m_finished) {
    m_error = QStringLiteral("The PDF was already written");
    return false;
  }
  closePage();
  m_fonts.finish(*m_writer);
  m_finished = true;
  return true;
}

bool PdfPaintEngine::finish(const QString& path)
{
  if (!closeDocument())
    return false;
  return m_writer->write(path);
}

bool PdfPaintEngine::finishToBuffer(QByteArray* bytes)
{
  if (!closeDocument())
    return false;
  return m_writer->writeToBuffer(bytes);
}

// Only records state; nothing reaches the content stream until the next draw call runs
// prepareDraw.
void PdfPaintEngine::updateState(const QPaintEngineState& state)
{
  const DirtyFlags flags = state.state();
  if (flags & DirtyTransform)
    m_matrix = state.transform();
  if (flags & DirtyPen)
    m_pen = state.pen();
  if (flags & DirtyBrush)
    m_brush = state.brush();
  if (flags & DirtyOpacity)
    m_opacity = state.opacity();
  if (flags & DirtyClipEnabled) {
    m_clipEnabled = state.isClipEnabled();
    m_clipDirty = true;
  }
  if (flags & DirtyClipPath)
    setClip(state.clipPath(), state.clipOperation());
  if (flags & DirtyClipRegion) {
    QPainterPath path;
    path.addRegion(state.clipRegion());
    setClip(path, state.clipOperation());
  }
}

// The clip is stored in device coordinates, mapped by the matrix current now, since later
// transforms must not move it.
void PdfPaintEngine::setClip(const QPainterPath& path, Qt::ClipOperation operation)
{
  m_clipDirty = true;
  if (operation == Qt::NoClip) {
    m_hasClip = false;
    m_clip = QPainterPath();
    return;
  }
  m_clipEnabled = true;
  const QPainterPath mapped = m_matrix.map(path);
  if (operation == Qt::ReplaceClip || !m_hasClip) {
    m_clip = mapped;
    m_hasClip = true;
    return;
  }
  QRectF a;
  QRectF b;
  // Two rectangles are intersected directly so the result stays a rectangle that prepareDraw can
  // write as one; other shapes take QPainterPath's general intersection.
  if (asRectangle(m_clip, &a) && asRectangle(mapped, &b)) {
    m_clip = QPainterPath();
    m_clip.addRect(a.intersected(b));
    return;
  }
  m_clip = m_clip.intersected(mapped);
}

bool PdfPaintEngine::prepareDraw()
{
  if (m_finished)
    return false;
  if (m_clipDirty) {
    if (m_clipOpen) {
      m_content.restore();
      m_clipOpen = false;
    }
    // The clip is written inside its own saved state so a later change can drop it with one
    // restore.
    if (clipActive()) {
      m_content.save();
      QRectF r;
      if (asRectangle(m_clip, &r))
        m_content.rectangle(r);
      else if (m_clip.isEmpty())
        m_content.rectangle(QRectF());
      else
        m_content.appendPath(m_clip);
      m_content.clip(m_clip.fillRule());
      m_clipOpen = true;
    }
    m_clipDirty = false;
  }
  if (!clipActive())
    return true;
  const QRectF bounds = m_clip.boundingRect();
  // False for an empty or zero-area clip, so callers skip drawing that would be invisible anyway.
  return !m_clip.isEmpty() && bounds.width() > 0 && bounds.height() > 0;
}

void PdfPaintEngine::concatMatrix()
{
  if (!m_matrix.isIdentity())
    m_content.concat(m_matrix);
}

// Alphas are rounded to thousandths and each (fill, stroke) pair gets one graphics state for the
// whole document: a fill alpha of 0.5 gives the key (500, 1000).
void PdfPaintEngine::applyAlpha(qreal fill, qreal stroke)
{
  // Transparency arrived with PDF 1.4; a 1.3 file draws opaque.
  if (m_options.version == PdfVersion::V1_3)
    return;
  const int f = std::clamp(qRound(fill * 1000), 0, 1000);
  const int s = std::clamp(qRound(stroke * 1000), 0, 1000);
  if (f == 1000 && s == 1000)
    return;
  const QPair<int, int> key(f, s);
  int state = m_alphaStates.value(key, -1);
  if (state < 0) {
    state = m_writer->addTransparency(f / 1000.0, s / 1000.0);
    // If the writer cannot make the state, the drawing stays opaque.
    if (state < 0)
      return;
    m_alphaStates.insert(key, state);
  }
  m_resources.states.insert(state);
  m_content.setGraphicsState(PdfDocumentWriter::stateName(state));
}

void PdfPaintEngine::drawPath(const QPainterPath& path)
{
  if (path.isEmpty() || !prepareDraw())
    return;
  // Fill comes before stroke so the outline lies on top.
  if (m_brush.style() != Qt::NoBrush) {
    if (isSolid(m_brush))
      fillPath(path, path.fillRule());
    else
      fillWithPicture(path);
  }
  if (m_pen.style() != Qt::NoPen)
    strokePath(path);
}

// Wrapped in save/restore so colour, alpha and matrix do not reach the next drawing.
void PdfPaintEngine::fillPath(const QPainterPath& path, Qt::FillRule rule)
{
  const QColor color = m_brush.color();
  const qreal alpha = color.alphaF() * m_opacity;
  if (alpha <= 0)
    return;
  m_content.save();
  applyAlpha(alpha, 1);
  m_content.setFillColor(color);
  concatMatrix();
  m_content.appendPath(path);
  m_content.fill(rule);
  m_content.restore();
}

void PdfPaintEngine::strokePath(const QPainterPath& path)
{
  const QColor color = colorOf(m_pen.brush());
  const qreal alpha = color.alphaF() * m_opacity;
  if (alpha <= 0)
    return;
  m_content.save();
  applyAlpha(1, alpha);
  m_content.setStrokeColor(color);
  // A cosmetic pen keeps its width in device pixels whatever the transformation.
  const bool cosmetic = m_pen.isCosmetic();
  if (cosmetic) {
    // The path is mapped to device pixels and drawn without the matrix, so the line width is not
    // scaled by it.
    m_content.appendPath(m_matrix.map(path));
  } else {
    concatMatrix();
    m_content.appendPath(path);
  }
  const qreal width = m_pen.widthF();
  m_content.setLineWidth(width);
  m_content.setLineCap(m_pen.capStyle());
  m_content.setLineJoin(m_pen.joinStyle());
  if (m_pen.joinStyle() == Qt::MiterJoin || m_pen.joinStyle() == Qt::SvgMiterJoin)
    m_content.setMiterLimit(m_pen.miterLimit());
  if (m_pen.style() != Qt::SolidLine) {
    // Qt's dash pattern is in pen widths; a zero-width pen counts as 1. Width 2 with pattern [4,
    // 2] gives dashes [8, 4].
    const qreal unit = width > 0 ? width : 1;
    QList<qreal> dashes = m_pen.dashPattern();
    for (qreal& d : dashes)
      d *= unit;
    if (!dashes.isEmpty())
      m_content.setDash(dashes, m_pen.dashOffset() * unit);
  }
  m_content.stroke();
  m_content.restore();
}

// Gradients and patterns are drawn as a picture of the filled shape, clipped to it.
void PdfPaintEngine::fillWithPicture(const QPainterPath& path)
{
  // The picture covers only the shape's part inside the clip and the page, in device pixels.
  const QPainterPath device = m_matrix.map(path);
  QRectF bounds = device.boundingRect();
  if (clipActive())
    bounds = bounds.intersected(m_clip.boundingRect());
  bounds = bounds.intersected(QRectF(QPointF(0, 0), m_pageSize * (m_resolution / 72.0)));
  if (bounds.isEmpty())
    return;
  // At most 150 dpi and 3000 pixels on the longer side: at 72 dpi a 2000-pixel area gets min(2.08,
  // 1.5) = 1.5, so a 3000-pixel picture.
  qreal perPixel = 150.0 / m_resolution; // picture pixels per device pixel: 150 dpi
  perPixel = std::min(perPixel, 3000.0 / std::max(bounds.width(), bounds.height()));
  const QSize size(std::max(1, int(std::ceil(bounds.width() * perPixel))),
                   std::max(1, int(std::ceil(bounds.height() * perPixel))));
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  {
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(perPixel, perPixel);
    painter.translate(-bounds.topLeft());
    // Scaling and translating first, then combining the matrix, puts the path's own coordinates
    // into picture pixels.
    painter.setTransform(m_matrix, /*combine=*/true);
    painter.setOpacity(m_opacity);
    painter.fillPath(path, m_brush);
  }
  // Only a 1.4 file gets a soft mask; a 1.3 picture is composed on white.
  const int image = m_writer->addImage(sampledImageData(picture, m_options.version == PdfVersion::V1_4));
  if (image < 0)
    return;
  m_content.save();
  m_content.appendPath(device);
  m_content.clip(path.fillRule());
  const QTransform saved = m_matrix;
  // The bounds are in device pixels, so the matrix is cleared while placing and put back
  // afterwards.
  m_matrix = QTransform();
  placeImage(bounds, image);
  m_matrix = saved;
  m_content.restore();
}

void PdfPaintEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode)
{
  if (count < 2)
    return;
  QPainterPath path;
  path.moveTo(points[0]);
  for (int i = 1; i < count; ++i)
    path.lineTo(points[i]);
  // A polyline is stroked only, never filled.
  if (mode == PolylineMode) {
    if (m_pen.style() != Qt::NoPen && prepareDraw())
      strokePath(path);
    return;
  }
  path.closeSubpath();
  path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
  drawPath(path);
}

void PdfPaintEngine::drawRects(const QRectF* rects, int count)
{
  for (int i = 0; i < count; ++i) {
    QPainterPath path;
    path.addRect(rects[i]);
    drawPath(path);
  }
}

void PdfPaintEngine::drawLines(const QLineF* lines, int count)
{
  if (m_pen.style() == Qt::NoPen || count <= 0 || !prepareDraw())
    return;
  QPainterPath path;
  for (int i = 0; i < count; ++i) {
    path.moveTo(lines[i].p1());
    path.lineTo(lines[i].p2());
  }
  strokePath(path);
}

// Two caches: by QImage cache key for whole images, then by content key, so equal pixels drawn
// from different QImage objects share one resource. The source rectangle is widened to whole
// pixels.
int PdfPaintEngine::imageResource(const QImage& image, const QRectF& source)
{
  const QRect wanted = source.toAlignedRect().intersected(image.rect());
  if (wanted.isEmpty())
    return -1;
  const bool whole = wanted == image.rect();
  const QImage picture = whole ? image : image.copy(wanted);
  if (whole) {
    if (const int known = m_imagesByCacheKey.value(picture.cacheKey(), -1); known >= 0)
      return known;
  }
  PdfImageData data;
  QByteArray key;
  const QString jpegKey = picture.text(QString::fromLatin1(kJpegSourceKey));
  // A JPEG file is used only when the whole image is drawn; a cut-out is written from its pixels.
  const auto jpeg = whole && !jpegKey.isEmpty() ? m_jpegs.constFind(jpegKey) : m_jpegs.cend();
  if (jpeg != m_jpegs.cend() && jpegImageData(jpeg.value(), picture, &data)) {
    key = "jpeg:" + jpegKey.toLatin1();
  } else {
    key = contentKey(picture);
    data = PdfImageData();
  }
  int id = m_imagesByContent.value(key, -1);
  if (id < 0) {
    // Samples are made only for new content, sparing the encoding on repeats.
    if (!data.isJpeg)
      data = sampledImageData(picture, m_options.version == PdfVersion::V1_4);
    id = m_writer->addImage(data);
    if (id < 0)
      return -1;
    m_imagesByContent.insert(key, id);
  }
  if (whole)
    m_imagesByCacheKey.insert(picture.cacheKey(), id);
  return id;
}

void PdfPaintEngine::placeImage(const QRectF& rect, int image)
{
  m_content.save();
  applyAlpha(m_opacity, m_opacity);
  concatMatrix();
  // The image space's unit square, first row at its top, onto the rectangle in y-down coordinates.
  m_content.concat(QTransform(rect.width(), 0, 0, -rect.height(), rect.left(), rect.top() + rect.height()));
  m_content.drawXObject(PdfDocumentWriter::imageName(image));
  m_content.restore();
  m_resources.images.insert(image);
}

void PdfPaintEngine::drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                               Qt::ImageConversionFlags)
{
  if (image.isNull() || rect.isEmpty() || m_opacity <= 0 || !prepareDraw())
    return;
  const int id = imageResource(image, source);
  if (id >= 0)
    placeImage(rect, id);
}

void PdfPaintEngine::drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source)
{
  if (pixmap.isNull())
    return;
  // Any pixmap other than a bitmap is drawn as its image.
  if (!pixmap.isQBitmap()) {
    drawImage(rect, pixmap.toImage(), source);
    return;
  }
  // A bitmap paints its set pixels in the pen's colour.
  QImage stencil(pixmap.size(), QImage::Format_ARGB32);
  stencil.fill(colorOf(m_pen.brush()));
  const QImage mask = pixmap.toImage().convertToFormat(QImage::Format_Mono);
  QImage alpha(pixmap.size(), QImage::Format_Grayscale8);
  for (int y = 0; y < mask.height(); ++y)
    for (int x = 0; x < mask.width(); ++x)
      alpha.setPixel(x, y, mask.pixelIndex(x, y) == 1 ? 0xFFFFFFFF : 0xFF000000);
  stencil.setAlphaChannel(alpha);
  drawImage(rect, stencil, source);
}

// Moves the glyphs so the run fills the width Qt's layout gave the item: the space of justified lines on the
// blanks, small differences (kerning the cmap path does not know) by horizontal scaling, and anything else
// (letter spacing) evenly between the glyphs.
void PdfPaintEngine::fitToWidth(ShapedText& shaped, qreal width, qreal* scale) const
{
  *scale = 1;
  const qreal natural = shaped.naturalWidth;
  if (natural <= 0 || width <= 0)
    return;
  const qreal delta = width - natural;
  const bool onBlanks = delta > natural * kNoiseTolerance && shaped.spaces > 0;
  if (!onBlanks && std::abs(delta) <= natural * kScaleTolerance) {
    *scale = width / natural;
    return;
  }
  QList<PositionedGlyph*> ordered;
  for (GlyphRun& run : shaped.runs)
    for (PositionedGlyph& g : run.glyphs)
      ordered.append(&g);
  std::stable_sort(ordered.begin(), ordered.end(), [](const PositionedGlyph* a, const PositionedGlyph* b) {
    return a->position.x() < b->position.x();
  });
  if (ordered.isEmpty())
    return;
  const qreal step = onBlanks ? delta / shaped.spaces : delta / ordered.size();
  qreal shift = 0;
  // Shift is added after placing each glyph, so a blank itself stays and the glyphs after it move.
  for (PositionedGlyph* g : ordered) {
    g->position.rx() += shift;
    const bool blank = g->chars.size() == 1 && isBlank(g->chars.at(0).unicode());
    if (!onBlanks || blank)
      shift += step;
  }
}

// A text item with no pen or a fully transparent colour draws nothing and gets no links either.
void PdfPaintEngine::drawTextItem(const QPointF& origin, const QTextItem& item)
{
  if (!prepareDraw())
    return;
  const QColor color = colorOf(m_pen.brush());
  const qreal alpha = color.alphaF() * m_opacity;
  if (alpha <= 0 || m_pen.style() == Qt::NoPen)
    return;
  ShapedText shaped = shapeTextItem(item);
  if (!shaped.runs.isEmpty()) {
    qreal scale = 1;
    fitToWidth(shaped, item.width(), &scale);
    m_content.save();
    applyAlpha(alpha, alpha);
    m_content.setFillColor(color);
    m_content.setStrokeColor(m_textRendering.strokeColor.isValid() ? m_textRendering.strokeColor : color);
    concatMatrix();
    for (const GlyphRun& run : std::as_const(shaped.runs))
      showRun(run, origin, scale, item.font());
    m_content.restore();
  }
  if (m_options.autoCreateUrls)
    linkUrls(origin, item);
}

void PdfPaintEngine::showRun(const GlyphRun& run, const QPointF& origin, qreal scale, const QFont& requested)
{
  if (run.glyphs.isEmpty())
    return;
  // Without a font resource the glyphs are filled as outlines, already under the matrix set by
  // drawTextItem.
  PdfFont* font = m_fonts.fontFor(run.font, *m_writer);
  if (!font || font->resource() < 0) {
    fillGlyphOutlines(run, origin, scale);
    return;
  }
  const qreal size = run.font.pixelSize();
  m_resources.fonts.insert(font->resource());
  const TrueTypeFont& program = font->program();
  // Qt emboldens and slants a face that lacks the asked-for weight or slant; so does the PDF.
  const bool fakeBold = requested.weight() >= QFont::Bold && !program.isBoldFace() && !program.isFixedPitch();
  const bool fakeItalic = requested.style() != QFont::StyleNormal && !program.isItalicFace();

  m_content.beginText();
  m_content.setFont(PdfDocumentWriter::fontName(font->resource()), size);
  const qreal outline = m_textRendering.strokeWidth > 0 ? m_textRendering.strokeWidth : size / 30.0;
  switch (m_textRendering.mode) {
  case TextRendering::Mode::Fill:
    if (fakeBold) {
      m_content.setTextRenderMode(2);
      m_content.setLineWidth(outline);
    }
    break;
  case TextRendering::Mode::Stroke:
    m_content.setTextRenderMode(1);
    m_content.setLineWidth(outline);
    break;
  case TextRendering::Mode::FillStroke:
    m_content.setTextRenderMode(2);
    m_content.setLineWidth(outline);
    break;
  }
  if (!qFuzzyCompare(scale, 1.0))
    m_content.setHorizontalScaling(scale * 100);
  const PositionedGlyph& first = run.glyphs.first();
  const QPointF start(origin.x() + first.position.x() * scale, origin.y());
  // The -1 undoes the page's y flip so glyphs stand upright; the shear slants a fake italic.
  m_content.setTextMatrix(QTransform(1, 0, fakeItalic ? kObliqueShear : 0, -1, start.x(), start.y()));

  // A 12-unit font at scale 1 gives 0.012 per thousandth.
  const qreal unit = size * scale / 1000.0; // user space per thousandth of the em, scaling included
  qreal penX = 0;                           // from `start`, user space
  qreal rise = 0;
  ShowBuilder show(m_content);
  bool open = false;
  for (const PositionedGlyph& g : run.glyphs) {
    const qreal glyphRise = -g.position.y();
    // Adding 1 keeps qFuzzyCompare usable at zero; a rise change ends the TJ array first, since
    // the rise operator cannot sit inside it.
    if (!qFuzzyCompare(glyphRise + 1, rise + 1)) {
      if (open) {
        show.flush();
        m_content.endShow();
        open = false;
      }
      m_content.setTextRise(glyphRise);
      rise = glyphRise;
    }
    if (!open) {
      m_content.beginShow();
      open = true;
    }
    // Corrections below the threshold are left to accumulate until they matter.
    const qreal wanted = (g.position.x() - first.position.x()) * scale;
    // A TJ number moves the next glyph left by that many thousandths: penX 10.2, wanted 10 and
    // unit 0.012 give about 16.7, pulling the glyph back.
    const qreal adjustment = (penX - wanted) / unit;
    if (std::abs(adjustment) >= kAdjustmentThreshold) {
      show.adjust(adjustment);
      penX = wanted;
    }
    const QByteArray code = font->code(g.glyph, g.chars);
    show.code(code);
    // The code's own width from the font keeps penX where the PDF viewer will place the next
    // glyph.
    penX += font->width(code) * unit;
  }
  if (open) {
    show.flush();
    m_content.endShow();
  }
  m_content.endText();
}

// Glyphs of a face that cannot be embedded as a TrueType program are drawn as their outlines.
void PdfPaintEngine::fillGlyphOutlines(const GlyphRun& run, const QPointF& origin, qreal scale)
{
  QPainterPath outlines;
  for (const PositionedGlyph& g : run.glyphs) {
    QPainterPath glyph = run.font.pathForGlyph(g.glyph);
    QTransform place;
    // The horizontal fit scale applies to positions and outlines alike; vertical positions stay
    // unscaled.
    place.translate(origin.x() + g.position.x() * scale, origin.y() + g.position.y());
    place.scale(scale, 1);
    outlines.addPath(place.map(glyph));
  }
  if (outlines.isEmpty())
    return;
  m_content.appendPath(outlines);
  m_content.fill(Qt::WindingFill);
}

void PdfPaintEngine::linkUrls(const QPointF& origin, const QTextItem& item)
{
  const QString text = item.text();
  // Every prefix contains a colon, so text without one cannot hold a link.
  if (!text.contains(QLatin1Char(':')))
    return;
  static const QLatin1String prefixes[] = {QLatin1String("http://"), QLatin1String("https://"),
                                           QLatin1String("ftp://"), QLatin1String("mailto:")};
  const QFontMetricsF metrics(item.font());
  const qreal full = metrics.horizontalAdvance(text);
  // k scales Qt's advances to the width the layout gave the item, as fitToWidth stretches the
  // glyphs.
  const qreal k = full > 0 ? item.width() / full : 1;
  const auto isBreak = [](QChar c) { return c.unicode() <= 32 || c.category() == QChar::Other_Control || c.isSpace(); };
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A link starts only at the text's start or after a break character.
    if (i > 0 && !isBreak(text.at(i - 1)))
      continue;
    const bool starts = std::any_of(std::begin(prefixes), std::end(prefixes), [&](QLatin1String p) {
      return QStringView(text).mid(i).startsWith(p, Qt::CaseInsensitive);
    });
    if (!starts)
      continue;
    qsizetype end = i;
    while (end < text.size() && !isBreak(text.at(end)))
      ++end;
    const qreal x1 = metrics.horizontalAdvance(text.left(i)) * k;
    const qreal x2 = metrics.horizontalAdvance(text.left(end)) * k;
    const QRectF rect(origin.x() + x1, origin.y() - metrics.ascent(), x2 - x1, metrics.ascent() + metrics.descent());
    // The rectangle is in painter coordinates; mapping it gives device pixels, which addUriLink
    // turns into PDF points.
    addUriLink(m_matrix.mapRect(rect), text.mid(i, end - i));
    // The loop's increment then steps past the break that ended the link.
    i = end;
  }
}

} // namespace qv::pdfwriter
