// A text stamp for every page of a PDF document: its settings, the one-page overlay it is drawn on, and where
// that goes on a page. QtGui value types only; knows nothing of qpdf or of the writer that draws it.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>

namespace qv::pdfkit {

enum class MeasurementUnit { Pixels, Points, Inches, Millimetres, Twips };
enum class RenderingMode { Fill, Stroke, FillStroke };
enum class HorizontalPlacement { Left, Center, Right, Custom };
enum class VerticalPlacement { Top, Middle, Bottom, Custom };

// `value` in `unit` as points; pixels are screen pixels at 96 per inch.
qreal toPoints(qreal value, MeasurementUnit unit);

struct TextStamp {
  QString text;
  int angle = 45; // degrees, counter-clockwise
  QString fontName = QStringLiteral("Times New Roman");
  int fontSize = 48; // points; always the bold face
  QColor color = Qt::black;
  RenderingMode mode = RenderingMode::Stroke;
  QColor strokeColor = QColor(128, 0, 0);
  HorizontalPlacement horizontal = HorizontalPlacement::Center;
  VerticalPlacement vertical = VerticalPlacement::Middle;
  // Custom placement: the stamp's top-left corner from the page's top-left corner, in `unit`.
  qreal x = 1;
  qreal y = 1;
  MeasurementUnit unit = MeasurementUnit::Pixels;
};

// The stamp on a page of its own, just large enough for the turned text (see stamp_overlay.h): the PDF
// file's bytes and the page's size in points. An empty `pdf` with `error` when it could not be drawn.
struct StampOverlay {
  QByteArray pdf;
  QSizeF size;
  QString error;
};

// Where the overlay's lower-left corner goes on a page as it is shown (`pageSize` in points, origin at the
// lower-left corner, y upwards).
QPointF stampPosition(const TextStamp& stamp, const QSizeF& overlaySize, const QSizeF& pageSize);

} // namespace qv::pdfkit
