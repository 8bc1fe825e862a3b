// Test side of the EMF → WMF converter: a small EMF writer and a reader of libwmf's SVG rendering
// (wmf2svg from libwmf-bin), so the converter's output is judged by a player nobody here wrote.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include "support/little_endian.h"

#include <initializer_list>

namespace qv::test {

// Writes EMF records. The reference device is 1000 × 1000 pixels on 100 × 100 mm, so one pixel is 0.1 mm;
// the frame is given in pixels.
class EmfBuilder {
public:
  EmfBuilder& record(quint32 type, std::initializer_list<qint32> fields);
  EmfBuilder& recordBytes(quint32 type, const QByteArray& payload);
  QByteArray build(int widthPx = 200, int heightPx = 100) const;

private:
  QByteArray m_records;
  int m_count = 0;
};

qint32 floatBits(float f);
// EXTCREATEFONTINDIRECTW payload: handle and a LOGFONTW.
QByteArray logFont(quint32 handle, qint32 height, const QString& face, quint8 charset, qint32 weight = 400);
// EXTTEXTOUTW payload at a reference point, with a per-character advance when `advance` > 0.
QByteArray extTextOutW(QPoint at, const QString& text, qint32 advance = 0);

// The records of a placeable WMF: function number and parameter bytes.
struct WmfRecord {
  quint16 function = 0;
  QByteArray params;
};
QList<WmfRecord> wmfRecords(const QByteArray& placeableWmf);

struct SvgShape {
  QString tag;           // polygon, polyline, line, rect, ellipse, text, image, path
  QList<QPointF> points; // output units of the WMF
  QRectF box;            // output units: bounding box of the points or the element
  QString fill, stroke, text, href;
};

struct SvgPicture {
  bool ok = false;
  QString error;
  QList<SvgShape> shapes;
  QString raw;
  QList<const SvgShape*> withTag(const QString& tag) const;
  // Text of all text elements, in order.
  QString allText() const;
};

// Rasterizes a placeable WMF with wmf2gd (which, unlike wmf2svg, clips), scaled to fit `size`.
QImage rasterizeWmf(const QByteArray& placeableWmf, QSize size);

// Renders a placeable WMF with wmf2svg; coordinates come back in the WMF's own units (the bounding box of
// the placeable header spans the SVG's width and height).
SvgPicture renderWmf(const QByteArray& placeableWmf);

} // namespace qv::test
