// The paint engine of PdfPaintDevice: QPainter calls become PDF content (paths, colours, clipping, pictures,
// text in its fonts), page by page, written through PdfDocumentWriter. QtGui only; owned by the device.
#pragma once

#include "platform/pdfwriter/pdf_content.h"
#include "platform/pdfwriter/pdf_document_writer.h"
#include "platform/pdfwriter/pdf_fonts.h"
#include "platform/pdfwriter/pdf_options.h"
#include "platform/pdfwriter/pdf_paint_device.h"

#include <QBrush>
#include <QHash>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <memory>

namespace qv::pdfwriter {

// GlyphRun and ShapedText are defined in text_shaping.h; the private declarations below take them
// only by reference, so forward declarations are enough here.
struct GlyphRun;
struct ShapedText;

// The engine is created with the writer options, the first page's size in points and a resolution,
// all before begin() binds it to a device.
class PdfPaintEngine : public QPaintEngine {
public:
  PdfPaintEngine(const PdfWriterOptions& options, const QSizeF& firstPagePoints, int resolution);
  ~PdfPaintEngine() override;

  bool begin(QPaintDevice* device) override;
  bool end() override;
  void updateState(const QPaintEngineState& state) override;

  using QPaintEngine::drawLines;
  using QPaintEngine::drawPolygon;
  using QPaintEngine::drawRects;
  // The using declarations above keep QPaintEngine's integer overloads of drawLines, drawPolygon
  // and drawRects visible, because overriding only the floating-point forms would hide them by
  // name.
  void drawPath(const QPainterPath& path) override;
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
  void drawRects(const QRectF* rects, int count) override;
  void drawLines(const QLineF* lines, int count) override;
  void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override;
  void drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                 Qt::ImageConversionFlags flags = Qt::AutoColor) override;
  void drawTextItem(const QPointF& origin, const QTextItem& item) override;
  // QPaintEngine::User is the type value Qt reserves for engines outside its own list.
  Type type() const override { return QPaintEngine::User; }

  int resolution() const { return m_resolution; }
  QSizeF pageSize() const { return m_pageSize; }
  int pageIndex() const { return m_pageIndex; }
  void newPage(const QSizeF& points);
  void addUriLink(const QRectF& deviceRect, const QString& uri);
  void addPageLink(const QRectF& deviceRect, int targetPage);
  void addJpegSource(QImage* image, const QByteArray& jpeg);
  void setTextRendering(const TextRendering& rendering) { m_textRendering = rendering; }
  // finish writes to a file path and finishToBuffer to a byte array; both report success as a
  // bool, and errorString gives the message when they fail.
  bool finish(const QString& path);
  bool finishToBuffer(QByteArray* bytes);
  bool isFinished() const { return m_finished; }
  QString errorString() const;

private:
  void startPage();
  void closePage();
  bool closeDocument();
  bool prepareDraw();
  // A clip counts only when the painter has clipping enabled and a clip path has also been set;
  // either flag alone is not enough.
  bool clipActive() const { return m_clipEnabled && m_hasClip; }
  void setClip(const QPainterPath& path, Qt::ClipOperation operation);
  void applyAlpha(qreal fill, qreal stroke);
  void concatMatrix();
  QRectF pdfRect(const QRectF& deviceRect) const;

  void fillPath(const QPainterPath& path, Qt::FillRule rule);
  void strokePath(const QPainterPath& path);
  void fillWithPicture(const QPainterPath& path);
  int imageResource(const QImage& image, const QRectF& source);
  void placeImage(const QRectF& rect, int image);

  // The scale is returned through the pointer rather than as a return value, beside the changes
  // made to shaped.
  void fitToWidth(ShapedText& shaped, qreal width, qreal* scale) const;
  void showRun(const GlyphRun& run, const QPointF& origin, qreal scale, const QFont& requested);
  void fillGlyphOutlines(const GlyphRun& run, const QPointF& origin, qreal scale);
  void linkUrls(const QPointF& origin, const QTextItem& item);

  PdfWriterOptions m_options;
  int m_resolution;
  QSizeF m_pageSize;
  int m_pageIndex = 0;
  bool m_finished = false;
  QString m_error;
  // The writer is owned here, so it is destroyed with the engine.
  std::unique_ptr<PdfDocumentWriter> m_writer;
  PdfFontSet m_fonts;
  PdfContentStream m_content;
  PdfPageResources m_resources;

  QHash<QString, QByteArray> m_jpegs;
  QHash<qint64, int> m_imagesByCacheKey;
  QHash<QByteArray, int> m_imagesByContent;
  // Keyed by a pair of integers, so each pair of values maps to one stored number.
  QHash<QPair<int, int>, int> m_alphaStates;

  TextRendering m_textRendering;
  QPen m_pen;
  QBrush m_brush;
  QTransform m_matrix;
  // Opacity is in QPainter's 0 to 1 range, so it starts fully opaque.
  qreal m_opacity = 1;
  bool m_clipEnabled = false;
  bool m_hasClip = false;
  QPainterPath m_clip; // device coordinates
  // Starts true, so the clip counts as dirty before any state has been applied.
  bool m_clipDirty = true;
  bool m_clipOpen = false;
};

} // namespace qv::pdfwriter
