// Plane geometry for metafile conversion: affine transforms in GDI's row-vector convention and curves
// flattened to points. QtCore only.
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

namespace qv::doc::emf {

// x' = x*m11 + y*m21 + dx, y' = x*m12 + y*m22 + dy (GDI's XFORM).
struct Affine {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;

  QPointF map(QPointF p) const { return {p.x() * m11 + p.y() * m21 + dx, p.x() * m12 + p.y() * m22 + dy}; }
  // This transform first, then `next`.
  Affine then(const Affine& next) const;
  bool isAxisAligned() const;
  bool isFinite() const;
  double det() const { return m11 * m22 - m12 * m21; }
  double scaleX() const; // length of the mapped unit x vector
  double scaleY() const;
};

// Cubic Bézier from p0 with control points c1, c2 to p3; the points after p0, ending at p3.
QList<QPointF> flattenBezier(QPointF p0, QPointF c1, QPointF c2, QPointF p3);

// Points on the ellipse inscribed in `box`, going counter-clockwise on screen (y down) when `ccw`, from
// the angle of the ray towards `start` to the angle of the ray towards `end` (a full turn when they
// coincide). Both ends are included.
QList<QPointF> ellipseArc(const QRectF& box, QPointF start, QPointF end, bool ccw);
// The closed outline of the ellipse in `box` (first point not repeated).
QList<QPointF> ellipsePolygon(const QRectF& box);
// The closed outline of a rectangle with rounded corners of the given ellipse size.
QList<QPointF> roundRectPolygon(const QRectF& box, double cornerW, double cornerH);

} // namespace qv::doc::emf
