// The PDF paint device. QtGui only.
#include "platform/pdfwriter/pdf_paint_device.h"

#include "platform/pdfwriter/pdf_paint_engine.h"

#include <climits>
#include <cmath>

namespace qv::pdfwriter {

// The engine opens the first page in its own constructor, so the device has a page size before any
// painter begins on it.
PdfPaintDevice::PdfPaintDevice(const PdfWriterOptions& options, const QSizeF& firstPagePoints, int resolution)
    : m_engine(std::make_unique<PdfPaintEngine>(options, firstPagePoints, resolution))
{
}

PdfPaintDevice::~PdfPaintDevice() = default;

// QPainter draws through this engine; the device keeps ownership of it.
QPaintEngine* PdfPaintDevice::paintEngine() const
{
  return m_engine.get();
}

int PdfPaintDevice::resolution() const
{
  return m_engine->resolution();
}

QSizeF PdfPaintDevice::pageSizePoints() const
{
  return m_engine->pageSize();
}

int PdfPaintDevice::pageIndex() const
{
  return m_engine->pageIndex();
}

void PdfPaintDevice::newPage(const QSizeF& points)
{
  m_engine->newPage(points);
}

void PdfPaintDevice::addUriLink(const QRectF& rect, const QString& uri)
{
  m_engine->addUriLink(rect, uri);
}

void PdfPaintDevice::addPageLink(const QRectF& rect, int targetPage)
{
  m_engine->addPageLink(rect, targetPage);
}

void PdfPaintDevice::addJpegSource(QImage* image, const QByteArray& jpeg)
{
  m_engine->addJpegSource(image, jpeg);
}

void PdfPaintDevice::setTextRendering(const TextRendering& rendering)
{
  m_engine->setTextRendering(rendering);
}

// The engine closes the last page and finishes the fonts before writing; a second call fails.
bool PdfPaintDevice::save(const QString& path)
{
  return m_engine->finish(path);
}

bool PdfPaintDevice::saveToBuffer(QByteArray* bytes)
{
  return m_engine->finishToBuffer(bytes);
}

QString PdfPaintDevice::errorString() const
{
  return m_engine->errorString();
}

int PdfPaintDevice::metric(PaintDeviceMetric metric) const
{
  const QSizeF points = m_engine->pageSize();
  const qreal perPoint = m_engine->resolution() / 72.0;
  switch (metric) {
  case PdmWidth:
    return int(std::lround(points.width() * perPoint));
  case PdmHeight:
    return int(std::lround(points.height() * perPoint));
  case PdmWidthMM:
    return int(std::lround(points.width() * 25.4 / 72.0));
  case PdmHeightMM:
    return int(std::lround(points.height() * 25.4 / 72.0));
  // Colour count and depth describe a full-colour device regardless of what is drawn.
  case PdmNumColors:
    return INT_MAX;
  case PdmDepth:
    return 32;
  case PdmDpiX:
  case PdmDpiY:
  case PdmPhysicalDpiX:
  case PdmPhysicalDpiY:
    return m_engine->resolution();
  case PdmDevicePixelRatio:
    return 1;
  case PdmDevicePixelRatioScaled:
    return int(devicePixelRatioFScale());
  }
  // Any other metric reads as 0.
  return 0;
}

} // namespace qv::pdfwriter
