// The stamp overlay, drawn by our PDF writer. QtGui only.
#include "platform/pdfkit/stamp_overlay.h"

#include "platform/pdfwriter/pdf_paint_device.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>

namespace qv::pdfkit {

namespace {

// Maps the stamp's rendering mode to the writer's; the final return covers a value outside the
// enum and falls back to filling.
pdfwriter::TextRendering::Mode writerMode(RenderingMode mode)
{
  switch (mode) {
  case RenderingMode::Fill:
    return pdfwriter::TextRendering::Mode::Fill;
  case RenderingMode::Stroke:
    return pdfwriter::TextRendering::Mode::Stroke;
  case RenderingMode::FillStroke:
    return pdfwriter::TextRendering::Mode::FillStroke;
  }
  return pdfwriter::TextRendering::Mode::Fill;
}

} // namespace

StampOverlay drawStampOverlay(const TextStamp& stamp)
{
  StampOverlay overlay;
  if (stamp.text.isEmpty()) {
    overlay.error = QStringLiteral("The stamp has no text");
    return overlay;
  }
  // Checked before any font is built: a size of 0 or 2000 returns an overlay with only an error
  // and no pdf bytes.
  if (stamp.fontSize < 1 || stamp.fontSize > 1600) {
    overlay.error = QStringLiteral("The stamp's font size %1 is not between 1 and 1600").arg(stamp.fontSize);
    return overlay;
  }
  QFont font(stamp.fontName);
  font.setPixelSize(stamp.fontSize); // the overlay is drawn at 72 per inch: pixels are points
  font.setBold(true);
  const QFontMetricsF metrics(font);
  const qreal width = metrics.horizontalAdvance(stamp.text);
  // The text box is centred on the origin, so the turn rotates the text about its middle.
  const QRectF textBox(-width / 2, -metrics.height() / 2, width, metrics.height());
  QTransform turn;
  turn.rotate(-stamp.angle);
  // The stroke width grows with the size, e.g. 48 points gives 1.6; it is added on every side of
  // the turned box so edge strokes are not clipped.
  const qreal outline = stamp.fontSize / 30.0;
  const QRectF bounds = turn.mapRect(textBox).adjusted(-outline, -outline, outline, outline);
  overlay.size = bounds.size();

  pdfwriter::PdfPaintDevice device(pdfwriter::PdfWriterOptions(), overlay.size, 72);
  device.setTextRendering({writerMode(stamp.mode), stamp.strokeColor, outline});
  {
    QPainter painter(&device);
    // Moves the turned box's top-left corner to the page's; the turn is combined after it, so the
    // text is rotated about its centre before being moved.
    painter.translate(-bounds.topLeft());
    painter.setTransform(turn, true);
    painter.setFont(font);
    painter.setPen(stamp.color);
    painter.drawText(QPointF(textBox.left(), textBox.top() + metrics.ascent()), stamp.text);
  }
  if (!device.saveToBuffer(&overlay.pdf)) {
    overlay.error = device.errorString();
    overlay.pdf.clear();
  }
  return overlay;
}

} // namespace qv::pdfkit
