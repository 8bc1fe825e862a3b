// A paint device that writes a PDF file: paint each page with a QPainter, start the next with newPage(),
// add links where the layout knows them, then save(). Every page keeps the size it was started with. QtGui
// only; PoDoFo stays behind PdfDocumentWriter.
//
// Qt rounds font sizes to whole device pixels: text laid out at a high resolution and scaled onto this device
// (as the report layout does at 1200 dpi) keeps its exact sizes. Needs a QGuiApplication (fonts).
//
// Pictures: a JPEG picture is written as the JPEG file itself (not decoded and encoded again) when the QImage
// that is drawn carries the file's key: call addJpegSource(&image, bytes) on the decoded image before it is
// drawn (or handed to a QTextDocument as a resource). Copies of the image keep the key; a drawn image whose
// size or orientation no longer matches the file is written from its pixels.
#pragma once

#include "platform/pdfwriter/pdf_options.h"

#include <QColor>
#include <QImage>
#include <QPaintDevice>
#include <QSizeF>
#include <QString>

#include <memory>

namespace qv::pdfwriter {

class PdfPaintEngine;

// How text drawn from here on is painted (PDF text rendering modes 0, 1 and 2): filled with the pen's colour,
// outlined, or both; the outline in `strokeColor` (the pen's colour when invalid), `strokeWidth` points wide
// (a thirtieth of the font size when 0).
struct TextRendering {
  enum class Mode { Fill, Stroke, FillStroke };
  Mode mode = Mode::Fill;
  QColor strokeColor;
  qreal strokeWidth = 0;
};

class PdfPaintDevice : public QPaintDevice {
public:
  // `resolution` is the device's pixels per inch: what QPainter coordinates mean on it (72: points).
  PdfPaintDevice(const PdfWriterOptions& options, const QSizeF& firstPagePoints, int resolution = 72);
  ~PdfPaintDevice() override;
  PdfPaintDevice(const PdfPaintDevice&) = delete;
  PdfPaintDevice& operator=(const PdfPaintDevice&) = delete;

  QPaintEngine* paintEngine() const override;

  int resolution() const;
  QSizeF pageSizePoints() const;
  int pageIndex() const; // 0-based, the page being painted
  // Ends the current page and starts the next (an empty size keeps the current one); works while painting.
  void newPage(const QSizeF& points = QSizeF());

  // Links over a rectangle of the current page, in device pixels: to a web address, or to the top of a page
  // (0-based; it may be added later; a page that never exists gives no link).
  void addUriLink(const QRectF& rect, const QString& uri);
  void addPageLink(const QRectF& rect, int targetPage);

  void addJpegSource(QImage* image, const QByteArray& jpeg);
  void setTextRendering(const TextRendering& rendering);

  // Ends the last page and writes the file (atomically: see PdfDocumentWriter::write). Call once, after the
  // painter has ended; painting afterwards draws nothing. False with errorString() on failure.
  bool save(const QString& path);
  bool saveToBuffer(QByteArray* bytes);
  QString errorString() const;

protected:
  int metric(PaintDeviceMetric metric) const override;

private:
  std::unique_ptr<PdfPaintEngine> m_engine;
};

} // namespace qv::pdfwriter
