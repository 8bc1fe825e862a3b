// EMF → WMF conversion: lines, shapes, arcs, paths and clipping, with the world transform applied here
// because WMF has none. QtCore only.
#include "platform/document/emf_player_p.h"

#include <cmath>

namespace qv::doc::emf {

namespace {

// Cap on points per WMF poly record: polyline splits longer runs into pieces of this size, thinned
// reduces polygons to about this many, and polyPolygon refuses more figures than this.
constexpr qsizetype kMaxPolyPoints = 16000;

// Maps every point through t, keeping order and count.
QList<QPointF> mapAll(const Affine& t, const QList<QPointF>& pts)
{
  QList<QPointF> out;
  out.reserve(pts.size());
  for (const QPointF& p : pts)
    out.append(t.map(p));
  return out;
}

// WMF counts are 16-bit: a longer outline keeps every k-th point (and its last one).
QList<QPointF> thinned(const QList<QPointF>& pts)
{
  if (pts.size() <= kMaxPolyPoints)
    return pts;
  // Ceiling division, so at most kMaxPolyPoints points are kept. Example: 32001 points gives step
  // (32001 + 15999) / 16000 = 3, keeping indices 0, 3, … 31998 (10667 points), and then the
  // skipped last point is appended.
  const qsizetype step = (pts.size() + kMaxPolyPoints - 1) / kMaxPolyPoints;
  QList<QPointF> out;
  for (qsizetype i = 0; i < pts.size(); i += step)
    out.append(pts[i]);
  // out cannot be empty here, because pts has more than kMaxPolyPoints points and index 0 is
  // always kept.
  if (out.last() != pts.last())
    out.append(pts.last());
  return out;
}

wmf::Params& addPoints(wmf::Params& p, const QList<QPointF>& pts)
{
  // Each point is written as x then y, each clamped to 16 bits by coord16; p is returned so calls
  // can be chained.
  for (const QPointF& q : pts)
    p.i16(coord16(q.x())).i16(coord16(q.y()));
  return p;
}

wmf::Params rectParams(const QRectF& r)
{
  const QRectF n = r.normalized();
  // WMF rectangle parameters run in reverse: bottom, right, top, left. Normalizing first keeps
  // left ≤ right and top ≤ bottom whatever corner order the EMF used.
  return wmf::Params().i16(coord16(n.bottom())).i16(coord16(n.right())).i16(coord16(n.top())).i16(coord16(n.left()));
}

QRectF mappedBounds(const Affine& t, const QRectF& r)
{
  // Axis-aligned box around all four mapped corners; under rotation or shear it is larger than the
  // mapped rectangle itself.
  const QPointF a = t.map(r.topLeft()), b = t.map(r.topRight()), c = t.map(r.bottomLeft()), d = t.map(r.bottomRight());
  return QRectF(QPointF(qMin(qMin(a.x(), b.x()), qMin(c.x(), d.x())), qMin(qMin(a.y(), b.y()), qMin(c.y(), d.y()))),
                QPointF(qMax(qMax(a.x(), b.x()), qMax(c.x(), d.x())), qMax(qMax(a.y(), b.y()), qMax(c.y(), d.y()))));
}

bool readPoints(const Record& r, quint32 offset, quint32 count, bool shortPoints, QList<QPointF>* out)
{
  // 16-bit point pairs take 4 bytes and 32-bit pairs take 8.
  const quint32 size = shortPoints ? 4 : 8;
  // The product is formed in 64 bits, so a huge count cannot wrap past the bounds check. On
  // failure nothing is appended.
  if (!r.has(offset, quint64(count) * size))
    return false;
  out->reserve(count);
  for (quint32 i = 0; i < count; ++i)
    out->append(shortPoints ? r.pointS(offset + i * size) : r.pointL(offset + i * size));
  return true;
}

} // namespace

void Player::polyline(const QList<QPointF>& out)
{
  // Pieces overlap by one point so consecutive polylines join. Example: 20000 points gives points
  // 0–15999, then 15999–19999. The start + 1 < size test means a run of fewer than two points, or
  // a lone leftover point, emits nothing.
  for (qsizetype start = 0; start + 1 < out.size(); start += kMaxPolyPoints - 1) {
    const QList<QPointF> part = out.mid(start, kMaxPolyPoints);
    wmf::Params p;
    p.i16(int(part.size()));
    m_out.record(wmf::META_POLYLINE, addPoints(p, part));
  }
}

void Player::polygon(const QList<QPointF>& out)
{
  if (out.size() < 2)
    return;
  // A polygon cannot be split like a polyline without adding edges, so long outlines are thinned
  // instead.
  const QList<QPointF> pts = thinned(out);
  wmf::Params p;
  p.i16(int(pts.size()));
  m_out.record(wmf::META_POLYGON, addPoints(p, pts));
}

void Player::polyPolygon(const QList<QList<QPointF>>& outs)
{
  QList<QList<QPointF>> polys;
  for (const QList<QPointF>& o : outs) {
    // Figures with fewer than two points are discarded. A single survivor becomes a plain polygon.
    // None, or too many figures for the record, draws nothing.
    if (o.size() >= 2)
      polys.append(thinned(o));
  }
  if (polys.size() == 1)
    return polygon(polys.first());
  if (polys.isEmpty() || polys.size() > kMaxPolyPoints)
    return;
  // Record layout: figure count, then each figure's point count, then all points in figure order.
  wmf::Params p;
  p.u16(quint32(polys.size()));
  for (const QList<QPointF>& o : polys)
    p.u16(quint32(o.size()));
  for (const QList<QPointF>& o : polys)
    addPoints(p, o);
  m_out.record(wmf::META_POLYPOLYGON, p);
}

void Player::openFigure(const QList<QPointF>& out)
{
  // Inside a path bracket, figures are stored already mapped for a later fill, stroke or clip.
  // Outside one, they are emitted at once.
  if (m_inPath)
    m_path.append({out, false});
  else
    polyline(out);
}

void Player::closedFigure(const QList<QPointF>& out)
{
  if (m_inPath)
    m_path.append({out, true});
  else
    polygon(out);
}

void Player::moveTo(QPointF logical)
{
  // The current position is kept in logical units and mapped only when it is used, so later
  // transform changes apply to it.
  m_dc.current = logical;
  const QPointF o = toOutput().map(logical);
  // In a path, a move starts a new one-point open figure that later line segments extend.
  if (m_inPath)
    m_path.append({{o}, false});
  else
    m_out.record(wmf::META_MOVETO, wmf::Params().i16(coord16(o.y())).i16(coord16(o.x())));
}

void Player::lineTo(const QList<QPointF>& out, QPointF lastLogical)
{
  if (out.isEmpty())
    return;
  const QPointF from = toOutput().map(m_dc.current);
  if (m_inPath) {
    // A line in a path extends the last open figure. If there is none, or the last one is closed,
    // it starts a new figure at the current position.
    if (m_path.isEmpty() || m_path.last().closed)
      m_path.append({{from}, false});
    m_path.last().points += out;
  } else if (out.size() == 1) {
    m_out.record(wmf::META_LINETO, wmf::Params().i16(coord16(out[0].y())).i16(coord16(out[0].x())));
  } else {
    // Several points become one polyline from the current position. The MOVETO afterwards leaves
    // the WMF's own current position at the end, as a run of LINETOs would.
    polyline(QList<QPointF>{from} + out);
    m_out.record(wmf::META_MOVETO, wmf::Params().i16(coord16(out.last().y())).i16(coord16(out.last().x())));
  }
  // lastLogical must be the logical form of out's last point; callers pass the unmapped point.
  m_dc.current = lastLogical;
}

bool Player::visualCounterClockwise() const
{
  // A mirroring world transform (negative determinant) reverses the direction in which the DC's
  // arc direction appears on output.
  return m_dc.counterClockwise != (m_dc.world.det() < 0);
}

bool Player::playPoly(const Record& r)
{
  // Types 85–89 are the 16-bit forms of 2–6, so subtracting 83 folds them together. Example: 86
  // becomes kind 3 (polygon).
  const bool s16 = r.type >= 85;
  const quint32 kind = s16 ? r.type - 83 : r.type;
  QList<QPointF> pts;
  if (!r.has(24, 4) || !readPoints(r, 28, r.u32(24), s16, &pts))
    return false;
  // An empty point list is accepted and draws nothing.
  if (pts.isEmpty())
    return true;
  const Affine t = toOutput();
  const QList<QPointF> out = mapAll(t, pts);
  switch (kind) {
  case 2: case 5: { // POLYBEZIER, POLYBEZIERTO
    const bool to = kind == 5;
    QList<QPointF> flat;
    QPointF at = to ? t.map(m_dc.current) : out[0];
    if (!to)
      flat.append(at);
    // Each cubic segment takes three points. The plain form also consumes point 0 as its start,
    // while the "to" form starts at the current position.
    for (qsizetype i = to ? 0 : 1; i + 2 < out.size(); i += 3) {
      flat += flattenBezier(at, out[i], out[i + 1], out[i + 2]);
      at = out[i + 2];
    }
    // used counts the points actually consumed. Example: the "to" form with 7 points uses 6 and
    // moves the current position to pts[5]. The plain form with 8 points uses (7 / 3) * 3 + 1 = 7.
    const qsizetype used = to ? out.size() / 3 * 3 : (out.size() - 1) / 3 * 3 + 1;
    // A "to" record with fewer than three points draws nothing and leaves the current position
    // alone.
    if (to && used > 0)
      lineTo(flat, pts[used - 1]);
    else if (!to)
      openFigure(flat);
    return true;
  }
  case 3: closedFigure(out); return true;
  case 4: openFigure(out); return true;
  case 6: lineTo(out, pts.last()); return true;
  default: return false;
  }
}

bool Player::playPolyPoly(const Record& r)
{
  const bool s16 = r.type >= 90;
  if (!r.has(24, 8))
    return false;
  // Layout: figure count at 24, total point count at 28, per-figure counts from 32, then the
  // points.
  const quint32 figures = r.u32(24), total = r.u32(28);
  if (!r.has(32, quint64(figures) * 4))
    return false;
  QList<QPointF> pts;
  if (!readPoints(r, 32 + figures * 4, total, s16, &pts))
    return false;
  const QList<QPointF> out = mapAll(toOutput(), pts);
  QList<QList<QPointF>> polys;
  quint64 at = 0;
  for (quint32 i = 0; i < figures; ++i) {
    const quint32 n = r.u32(32 + i * 4);
    // at is 64-bit, so summing the per-figure counts cannot wrap. Counts that overrun total make
    // the record fail.
    if (at + n > total)
      return false;
    polys.append(out.mid(qsizetype(at), qsizetype(n)));
    at += n;
  }
  // Closed variants outside a path become one POLYPOLYGON record. Inside a path, or when open,
  // each figure goes through the figure helpers separately.
  const bool closed = r.type == 8 || r.type == 91;
  if (closed && !m_inPath)
    polyPolygon(polys);
  else
    for (const QList<QPointF>& p : polys)
      closed ? closedFigure(p) : openFigure(p);
  return true;
}

bool Player::playShape(const Record& r)
{
  // Type 44 also carries a corner size at offset 24.
  if (!r.has(8, 16) || (r.type == 44 && !r.has(24, 8)))
    return false;
  const QRectF box = r.rectL(8);
  const Affine t = toOutput();
  const QPointF corner = r.type == 44 ? r.pointL(24) : QPointF();
  // Native shape records are used only when the transform keeps the axes and no path is being
  // built. The corner size is scaled by the absolute axis scales so mirroring cannot make it
  // negative.
  if (!m_inPath && t.isAxisAligned()) {
    const QRectF o(t.map(box.topLeft()), t.map(box.bottomRight()));
    if (r.type == 44) {
      wmf::Params p;
      p.i16(coord16(std::abs(corner.y() * t.m22))).i16(coord16(std::abs(corner.x() * t.m11)));
      p.bytes(rectParams(o).data());
      m_out.record(wmf::META_ROUNDRECT, p);
    } else {
      m_out.record(r.type == 42 ? wmf::META_ELLIPSE : wmf::META_RECTANGLE, rectParams(o));
    }
    return true;
  }
  // Otherwise the shape is approximated as a closed outline, which then follows any rotation or
  // shear.
  const QRectF n = box.normalized();
  QList<QPointF> logical;
  if (r.type == 43)
    logical = {n.topLeft(), n.topRight(), n.bottomRight(), n.bottomLeft()};
  else if (r.type == 42)
    logical = ellipsePolygon(n);
  else
    logical = roundRectPolygon(n, corner.x(), corner.y());
  closedFigure(mapAll(t, logical));
  return true;
}

bool Player::playArc(const Record& r)
{
  const Affine t = toOutput();
  if (r.type == 41) { // ANGLEARC
    if (!r.has(8, 20))
      return false;
    const QPointF c = r.pointL(8);
    // Layout: centre at 8, radius as an unsigned integer at 16, start and sweep angles in degrees
    // as floats at 20 and 24. The sweep is clamped to two full turns either way.
    const double radius = r.u32(16), start = r.f32(20), sweep = qBound(-720.0, double(r.f32(24)), 720.0);
    // Non-finite angles accept the record without drawing anything.
    if (!std::isfinite(start) || !std::isfinite(sweep))
      return true;
    // 64 steps per full turn, at least 2. Example: a 90° sweep gives ceil(16) = 16 steps, so 17
    // points.
    const int steps = qMax(2, int(std::ceil(std::abs(sweep) / 360 * 64)));
    QList<QPointF> pts;
    for (int i = 0; i <= steps; ++i) {
      const double a = (start + sweep * i / steps) * 3.141592653589793 / 180;
      pts.append(QPointF(c.x() + radius * std::cos(a), c.y() - radius * std::sin(a)));
    }
    // Like a line, it runs from the current position to the arc's start, and the arc's end becomes
    // the new current position.
    lineTo(mapAll(t, pts), pts.last());
    return true;
  }
  if (!r.has(8, 32))
    return false;
  const QRectF box = r.rectL(8).normalized();
  QPointF start = r.pointL(24), end = r.pointL(32);
  const bool visualCcw = visualCounterClockwise();
  // logicalCcw is the direction to trace in logical space so that the mapped arc turns visually as
  // visualCcw says.
  const bool logicalCcw = visualCcw != (t.det() < 0);
  // Type 55 is excluded from the native path because it also draws a line from the current
  // position and moves it.
  if (r.type != 55 && !m_inPath && t.isAxisAligned()) {
    QPointF s = t.map(start), e = t.map(end);
    // The native record's endpoints are given in counterclockwise order, so a clockwise arc swaps
    // them. Parameters are end y/x, start y/x, then the box.
    if (!visualCcw)
      std::swap(s, e);
    wmf::Params p;
    p.i16(coord16(e.y())).i16(coord16(e.x())).i16(coord16(s.y())).i16(coord16(s.x()));
    p.bytes(rectParams(QRectF(t.map(box.topLeft()), t.map(box.bottomRight()))).data());
    m_out.record(r.type == 45 ? wmf::META_ARC : r.type == 46 ? wmf::META_CHORD : wmf::META_PIE, p);
    return true;
  }
  const QList<QPointF> logical = ellipseArc(box, start, end, logicalCcw);
  QList<QPointF> out = mapAll(t, logical);
  if (r.type == 55) {
    lineTo(out, logical.last());
  } else if (r.type == 45) {
    openFigure(out);
  } else {
    // A pie adds the centre so its outline closes through it; a chord closes straight between the
    // arc ends.
    if (r.type == 47)
      out.prepend(t.map(box.center()));
    closedFigure(out);
  }
  return true;
}

void Player::fillPath(bool stroke, bool fill)
{
  // Filling treats every figure as closed, open ones included, and sends all of them as one
  // polypolygon.
  if (fill) {
    QList<QList<QPointF>> polys;
    for (const Figure& f : std::as_const(m_path))
      polys.append(f.points);
    // Without a stroke, stock object 8 stands in for the pen, and the DC's pen is reselected
    // afterwards.
    if (!stroke)
      m_out.selectObject(stockSlot(8));
    polyPolygon(polys);
    if (!stroke)
      selectSlot(ObjectKind::Pen, m_dc.penSlot);
    return;
  }
  for (const Figure& f : std::as_const(m_path))
    polyline(f.closed && !f.points.isEmpty() ? f.points + QList<QPointF>{f.points.first()} : f.points);
}

bool Player::playPath(const Record& r)
{
  switch (r.type) {
  case 59: m_inPath = true; m_path.clear(); return true;
  // Ending the bracket keeps the figures for a later fill, stroke or clip record.
  case 60: m_inPath = false; return true;
  case 61:
    if (m_inPath && !m_path.isEmpty())
      m_path.last().closed = true;
    return true;
  case 62: case 63: case 64:
    m_inPath = false;
    // 62 fills only, 64 strokes only, 63 does both; the path is consumed either way.
    fillPath(r.type != 62, r.type != 64);
    m_path.clear();
    return true;
  case 68: m_inPath = false; m_path.clear(); return true;
  case 67: { // SELECTCLIPPATH: a rectangle becomes a clip rectangle
    // Only a single figure of 4 points, or 5 when the start is repeated, can be a rectangle. Each
    // of its four edges must be horizontal or vertical within half a unit.
    const qsizetype n = m_path.size() == 1 ? m_path[0].points.size() : 0;
    QRectF bounds;
    bool rect = n == 4 || n == 5;
    for (qsizetype i = 0; rect && i < 4; ++i) {
      const QPointF a = m_path[0].points[i], b = m_path[0].points[(i + 1) % 4];
      rect = std::abs(a.x() - b.x()) < 0.5 || std::abs(a.y() - b.y()) < 0.5;
      bounds = bounds.united(QRectF(a, b).normalized());
    }
    // Mode 5 replaces the clip and mode 1 intersects with it. Any other mode, a missing mode or a
    // non-rectangular path is dropped, and the path is cleared in every case.
    const quint32 mode = r.has(8, 4) ? r.u32(8) : 0;
    if (rect && mode == 5) {
      setClip({ClipOp{true, bounds}});
    } else if (rect && mode == 1) {
      narrowClip({true, bounds});
    } else {
      drop(r.type);
    }
    m_inPath = false;
    m_path.clear();
    return true;
  }
  default: drop(r.type); return true;
  }
}

bool Player::playClip(const Record& r)
{
  if (r.type == 29 || r.type == 30) {
    if (!r.has(8, 16))
      return false;
    // Type 30 keeps the inside of the rectangle and type 29 the outside. A rotated rectangle clips
    // to its mapped bounding box.
    narrowClip({r.type == 30, mappedBounds(toOutput(), r.rectL(8))});
    return true;
  }
  if (r.type != 75) {
    drop(r.type);
    return true;
  }
  if (!r.has(8, 8))
    return false;
  // Layout: region byte count at 8, mode at 12, region data from 16. Its 32-byte header holds the
  // rectangle count at 24, and the rectangles start at 48.
  const quint32 bytes = r.u32(8), mode = r.u32(12);
  if (!r.has(16, bytes))
    return false;
  const quint32 count = bytes >= 32 ? r.u32(24) : 0;
  if (bytes >= 32 && !r.has(48, quint64(count) * 16))
    return false;
  // Region rectangles are in device units; an empty region clips everything away.
  const ClipOp op{true, count == 1 ? mappedBounds(m_deviceToOut, r.rectL(48)) : QRectF()};
  // Mode 5 with no region data resets the clip. Regions of more than one rectangle are dropped.
  if (mode == 5 && bytes == 0)
    setClip({});
  else if (mode == 5 && count <= 1)
    setClip({op});
  else if (mode == 1 && count <= 1)
    narrowClip(op);
  else
    drop(r.type, count > 1 ? "complex region" : nullptr);
  return true;
}

bool Player::playPolyDraw(const Record& r)
{
  const bool s16 = r.type == 92;
  QList<QPointF> pts;
  if (!r.has(24, 4) || !readPoints(r, 28, r.u32(24), s16, &pts))
    return false;
  // The point-type bytes follow the points. readPoints has already bounded 28 plus the point bytes
  // by the record, so this sum cannot wrap.
  const quint32 typesAt = 28 + quint32(pts.size()) * (s16 ? 4 : 8);
  if (!r.has(typesAt, quint64(pts.size())))
    return false;
  const Affine t = toOutput();
  for (qsizetype i = 0; i < pts.size(); ++i) {
    const quint8 kind = quint8(r.p[typesAt + i]);
    // Bit 1 is the close flag and is masked off. 6 moves, and 4 starts a Bézier that consumes the
    // next two points. Any other value, or a Bézier short of points, is drawn as a line.
    if ((kind & ~1) == 6) {
      moveTo(pts[i]);
    } else if ((kind & ~1) == 4 && i + 2 < pts.size()) {
      lineTo(flattenBezier(t.map(m_dc.current), t.map(pts[i]), t.map(pts[i + 1]), t.map(pts[i + 2])), pts[i + 2]);
      i += 2;
    } else {
      lineTo({t.map(pts[i])}, pts[i]);
    }
    // The close flag has an effect only inside a path.
    if (kind & 1 && m_inPath && !m_path.isEmpty())
      m_path.last().closed = true;
  }
  return true;
}

bool Player::playDrawing(const Record& r)
{
  const Affine t = toOutput();
  switch (r.type) {
  // Each handler returns false only for a record too short for its fields. Unknown types are
  // dropped and accepted.
  case 2: case 3: case 4: case 5: case 6: case 85: case 86: case 87: case 88: case 89: return playPoly(r);
  case 7: case 8: case 90: case 91: return playPolyPoly(r);
  case 42: case 43: case 44: return playShape(r);
  case 41: case 45: case 46: case 47: case 55: return playArc(r);
  case 59: case 60: case 61: case 62: case 63: case 64: case 66: case 67: case 68: return playPath(r);
  case 26: case 29: case 30: case 75: return playClip(r);
  case 56: case 92: return playPolyDraw(r);
  case 54:
    if (!r.has(8, 8))
      return false;
    // The point at offset 8 is both the drawn endpoint and the new logical current position.
    lineTo({t.map(r.pointL(8))}, r.pointL(8));
    return true;
  case 15: case 53: { // SETPIXELV, EXTFLOODFILL
    if (!r.has(8, r.type == 15 ? 12 : 16))
      return false;
    const QPointF o = t.map(r.pointL(8));
    wmf::Params p;
    if (r.type == 53)
      p.u16(r.u32(20) & 0xFFFF);
    p.u32(r.u32(16) & 0xFFFFFF).i16(coord16(o.y())).i16(coord16(o.x()));
    m_out.record(r.type == 15 ? wmf::META_SETPIXEL : wmf::META_EXTFLOODFILL, p);
    return true;
  }
  default: drop(r.type); return true;
  }
}

} // namespace qv::doc::emf
