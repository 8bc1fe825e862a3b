// A paint device that records what a QPainter draws as an enhanced metafile (EMF): shapes become polygon and
// polyline records, text becomes text records with its font, pictures become DIB records, and gradient fills
// become bands of solid polygons. QtGui only; no GDI.
#pragma once

#include <QByteArray>
#include <QPaintDevice>
#include <QSize>

#include <memory>

namespace qv::charts {

class EmfPaintEngine;

// Logical units are the device's pixels at 96 dots per inch; the picture's frame is the device's size.
// Paint on it with one QPainter, end the painter, then take data().
class EmfPaintDevice : public QPaintDevice {
public:
  explicit EmfPaintDevice(QSize size);
  ~EmfPaintDevice() override;

  QPaintEngine* paintEngine() const override;
  // The finished file once the painter has ended; empty before.
  QByteArray data() const;
  QSize size() const { return m_size; }

protected:
  int metric(PaintDeviceMetric metric) const override;

private:
  QSize m_size;
  std::unique_ptr<EmfPaintEngine> m_engine;
};

} // namespace qv::charts
