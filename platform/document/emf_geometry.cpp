// Affine transforms and curve flattening for the metafile converter. QtCore only.
#include "platform/document/emf_geometry.h"

#include <QLineF>

#include <cmath>

namespace qv::doc::emf {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kStepsPerTurn = 64;

// Parametric angle of the ellipse point on the ray from the centre towards p (y down, counter-clockwise).
double rayAngle(const QRectF& box, QPointF p)
{
  // Radii are floored at 1e-9 so a zero-width or zero-height box does not divide by zero. The y
  // term is negated, so angles grow counter-clockwise on a screen whose y axis points down.
  const double rx = qMax(box.width() / 2, 1e-9), ry = qMax(box.height() / 2, 1e-9);
  const QPointF c = box.center();
  return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx);
}

QPointF onEllipse(const QRectF& box, double a)
{
  const QPointF c = box.center();
  return {c.x() + box.width() / 2 * std::cos(a), c.y() - box.height() / 2 * std::sin(a)};
}

} // namespace

// Row-vector composition, this × n: a point mapped by the result equals n.map(this->map(p)). This
// transform's translation passes through n's linear part before n's own translation is added.
Affine Affine::then(const Affine& n) const
{
  Affine r;
  r.m11 = m11 * n.m11 + m12 * n.m21;
  r.m12 = m11 * n.m12 + m12 * n.m22;
  r.m21 = m21 * n.m11 + m22 * n.m21;
  r.m22 = m21 * n.m12 + m22 * n.m22;
  r.dx = dx * n.m11 + dy * n.m21 + n.dx;
  r.dy = dx * n.m12 + dy * n.m22 + n.dy;
  return r;
}

bool Affine::isAxisAligned() const
{
  // The tolerance scales with the matrix, so the test works the same at very small and very large
  // scales.
  const double eps = 1e-9 * (std::abs(m11) + std::abs(m22) + std::abs(m12) + std::abs(m21));
  return std::abs(m12) <= eps && std::abs(m21) <= eps;
}

bool Affine::isFinite() const
{
  return std::isfinite(m11) && std::isfinite(m12) && std::isfinite(m21) && std::isfinite(m22)
         && std::isfinite(dx) && std::isfinite(dy);
}

double Affine::scaleX() const
{
  // Length of the image of (1, 0) with the translation ignored; scaleY does the same for (0, 1).
  return std::hypot(m11, m12);
}

double Affine::scaleY() const
{
  return std::hypot(m21, m22);
}

QList<QPointF> flattenBezier(QPointF p0, QPointF c1, QPointF c2, QPointF p3)
{
  // The control polygon is never shorter than the curve, so its length sets the step count: one
  // step per 4 units, clamped to 2..64. A polygon of length 100 gives 25 steps. Points start at t
  // = 1/steps, so p0 is not repeated.
  const double length = QLineF(p0, c1).length() + QLineF(c1, c2).length() + QLineF(c2, p3).length();
  const int steps = std::isfinite(length) ? int(qBound(2.0, length / 4, 64.0)) : 2;
  QList<QPointF> out;
  out.reserve(steps);
  for (int i = 1; i <= steps; ++i) {
    const double t = double(i) / steps, u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    out.append(p0 * a + c1 * b + c2 * c + p3 * d);
  }
  return out;
}

QList<QPointF> ellipseArc(const QRectF& box, QPointF start, QPointF end, bool ccw)
{
  // The sweep is forced into (0, 2π] for counter-clockwise and [-2π, 0) for clockwise, so equal
  // angles give a full turn. Example: start at 0, end at π/2, clockwise: π/2 becomes -3π/2.
  const double a0 = rayAngle(box, start);
  double sweep = rayAngle(box, end) - a0;
  if (ccw) {
    while (sweep <= 0)
      sweep += kTwoPi;
  } else {
    while (sweep >= 0)
      sweep -= kTwoPi;
  }
  // A NaN angle fails both loop tests and gets a full turn here.
  if (!std::isfinite(sweep))
    sweep = kTwoPi;
  // 64 steps per turn, at least 2: a quarter turn gives 16 steps and 17 points.
  const int steps = qMax(2, int(std::ceil(std::abs(sweep) / kTwoPi * kStepsPerTurn)));
  QList<QPointF> out;
  out.reserve(steps + 1);
  for (int i = 0; i <= steps; ++i)
    out.append(onEllipse(box, a0 + sweep * i / steps));
  return out;
}

QList<QPointF> ellipsePolygon(const QRectF& box)
{
  QList<QPointF> out;
  out.reserve(kStepsPerTurn);
  for (int i = 0; i < kStepsPerTurn; ++i)
    out.append(onEllipse(box, kTwoPi * i / kStepsPerTurn));
  return out;
}

QList<QPointF> roundRectPolygon(const QRectF& box, double cornerW, double cornerH)
{
  const QRectF r = box.normalized();
  // The corner size is limited to the whole box side, not half of it. A zero or negative size
  // after that gives the plain four corners.
  const double w = qMin(std::abs(cornerW), r.width()), h = qMin(std::abs(cornerH), r.height());
  if (w <= 0 || h <= 0)
    return {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
  // Corner boxes run top-right, top-left, bottom-left, bottom-right. Quadrant q traces angles
  // q·90° to (q+1)·90° on its corner's ellipse, so the outline goes counter-clockwise on screen.
  // Each quadrant adds 17 points, 68 in all, and the straight edges join one quadrant's last point
  // to the next quadrant's first.
  const QRectF corners[4] = {{r.right() - w, r.top(), w, h}, {r.left(), r.top(), w, h},
                             {r.left(), r.bottom() - h, w, h}, {r.right() - w, r.bottom() - h, w, h}};
  QList<QPointF> out;
  for (int q = 0; q < 4; ++q) {
    const QRectF& c = corners[q];
    const int steps = kStepsPerTurn / 4;
    for (int i = 0; i <= steps; ++i)
      out.append(onEllipse(c, kTwoPi / 4 * (q + double(i) / steps)));
  }
  return out;
}

} // namespace qv::doc::emf
