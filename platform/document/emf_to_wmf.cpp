// EMF → WMF conversion: header, record loop, device context state and the object table. QtCore only.
#include "platform/document/emf_player_p.h"

#include "platform/document/code_page.h"

#include <cmath>
#include <cstring>

namespace qv::doc {

namespace emf {

namespace {

constexpr quint32 kEmfPlusSignature = 0x2B464D45; // "EMF+"
// Checked after each record, so the output can pass this by at most one record's worth.
constexpr qsizetype kMaxOutput = 64 * 1024 * 1024;
constexpr double kMaxFrame = 10000000.0; // 100 m in 0.01 mm
// Chosen to leave room below the 16-bit coordinate limit that coord16 clamps to.
constexpr double kFitUnits = 16000.0; // the frame's longer side in output units, at most

// Indexed by record type; a null entry is a type with no name here, and recordName falls back to
// the number.
const char* const kNames[] = {
  nullptr, "EMR_HEADER", "EMR_POLYBEZIER", "EMR_POLYGON", "EMR_POLYLINE", "EMR_POLYBEZIERTO", "EMR_POLYLINETO",
  "EMR_POLYPOLYLINE", "EMR_POLYPOLYGON", "EMR_SETWINDOWEXTEX", "EMR_SETWINDOWORGEX", "EMR_SETVIEWPORTEXTEX",
  "EMR_SETVIEWPORTORGEX", "EMR_SETBRUSHORGEX", "EMR_EOF", "EMR_SETPIXELV", "EMR_SETMAPPERFLAGS",
  "EMR_SETMAPMODE", "EMR_SETBKMODE", "EMR_SETPOLYFILLMODE", "EMR_SETROP2", "EMR_SETSTRETCHBLTMODE",
  "EMR_SETTEXTALIGN", "EMR_SETCOLORADJUSTMENT", "EMR_SETTEXTCOLOR", "EMR_SETBKCOLOR", "EMR_OFFSETCLIPRGN",
  "EMR_MOVETOEX", "EMR_SETMETARGN", "EMR_EXCLUDECLIPRECT", "EMR_INTERSECTCLIPRECT", "EMR_SCALEVIEWPORTEXTEX",
  "EMR_SCALEWINDOWEXTEX", "EMR_SAVEDC", "EMR_RESTOREDC", "EMR_SETWORLDTRANSFORM", "EMR_MODIFYWORLDTRANSFORM",
  "EMR_SELECTOBJECT", "EMR_CREATEPEN", "EMR_CREATEBRUSHINDIRECT", "EMR_DELETEOBJECT", "EMR_ANGLEARC",
  "EMR_ELLIPSE", "EMR_RECTANGLE", "EMR_ROUNDRECT", "EMR_ARC", "EMR_CHORD", "EMR_PIE", "EMR_SELECTPALETTE",
  "EMR_CREATEPALETTE", "EMR_SETPALETTEENTRIES", "EMR_RESIZEPALETTE", "EMR_REALIZEPALETTE",
  "EMR_EXTFLOODFILL", "EMR_LINETO", "EMR_ARCTO", "EMR_POLYDRAW", "EMR_SETARCDIRECTION", "EMR_SETMITERLIMIT",
  "EMR_BEGINPATH", "EMR_ENDPATH", "EMR_CLOSEFIGURE", "EMR_FILLPATH", "EMR_STROKEANDFILLPATH",
  "EMR_STROKEPATH", "EMR_FLATTENPATH", "EMR_WIDENPATH", "EMR_SELECTCLIPPATH", "EMR_ABORTPATH", nullptr,
  "EMR_COMMENT", "EMR_FILLRGN", "EMR_FRAMERGN", "EMR_INVERTRGN", "EMR_PAINTRGN", "EMR_EXTSELECTCLIPRGN",
  "EMR_BITBLT", "EMR_STRETCHBLT", "EMR_MASKBLT", "EMR_PLGBLT", "EMR_SETDIBITSTODEVICE", "EMR_STRETCHDIBITS",
  "EMR_EXTCREATEFONTINDIRECTW", "EMR_EXTTEXTOUTA", "EMR_EXTTEXTOUTW", "EMR_POLYBEZIER16", "EMR_POLYGON16",
  "EMR_POLYLINE16", "EMR_POLYBEZIERTO16", "EMR_POLYLINETO16", "EMR_POLYPOLYLINE16", "EMR_POLYPOLYGON16",
  "EMR_POLYDRAW16", "EMR_CREATEMONOBRUSH", "EMR_CREATEDIBPATTERNBRUSHPT", "EMR_EXTCREATEPEN",
  "EMR_POLYTEXTOUTA", "EMR_POLYTEXTOUTW", "EMR_SETICMMODE", "EMR_CREATECOLORSPACE", "EMR_SETCOLORSPACE",
  "EMR_DELETECOLORSPACE", "EMR_GLSRECORD", "EMR_GLSBOUNDEDRECORD", "EMR_PIXELFORMAT", "EMR_DRAWESCAPE",
  "EMR_EXTESCAPE", nullptr, "EMR_SMALLTEXTOUT", "EMR_FORCEUFIMAPPING", "EMR_NAMEDESCAPE",
  "EMR_COLORCORRECTPALETTE", "EMR_SETICMPROFILEA", "EMR_SETICMPROFILEW", "EMR_ALPHABLEND", "EMR_SETLAYOUT",
  "EMR_TRANSPARENTBLT", nullptr, "EMR_GRADIENTFILL", "EMR_SETLINKEDUFIS", "EMR_SETTEXTJUSTIFICATION",
  "EMR_COLORMATCHTOTARGETW", "EMR_CREATECOLORSPACEW"};

QString recordName(quint32 type)
{
  if (type < sizeof(kNames) / sizeof(kNames[0]) && kNames[type])
    return QString::fromLatin1(kNames[type]);
  return QStringLiteral("EMF record %1").arg(type);
}

// Records that change nothing a WMF can show: palettes, colour management, escapes, hints.
bool isSilent(quint32 type)
{
  // A linear scan over a short list; these types are accepted without output or a dropped note.
  static const quint32 silent[] = {13, 23, 28, 48, 49, 50, 51, 52, 58, 65, 98, 99, 100, 101, 104, 105, 106,
                                   109, 110, 111, 112, 113, 115, 119, 120, 121, 122};
  for (quint32 s : silent) {
    if (s == type)
      return true;
  }
  return false;
}

struct StockObject {
  ObjectKind kind;
  quint32 color;
  int style; // brush or pen style; for fonts 1 when fixed pitch
};

// Indexed by the stock handle with its high bit cleared. Indices not listed, such as 9 and 15,
// return nothing, and selecting them changes nothing.
std::optional<StockObject> stockObject(quint32 index)
{
  switch (index) {
  case 0: return StockObject{ObjectKind::Brush, 0xFFFFFF, 0};
  case 1: return StockObject{ObjectKind::Brush, 0xC0C0C0, 0};
  case 2: return StockObject{ObjectKind::Brush, 0x808080, 0};
  case 3: return StockObject{ObjectKind::Brush, 0x404040, 0};
  case 4: return StockObject{ObjectKind::Brush, 0x000000, 0};
  case 5: return StockObject{ObjectKind::Brush, 0, 1};
  case 6: return StockObject{ObjectKind::Pen, 0xFFFFFF, 0};
  case 7: return StockObject{ObjectKind::Pen, 0x000000, 0};
  case 8: return StockObject{ObjectKind::Pen, 0, 5};
  case 10: case 11: case 16: return StockObject{ObjectKind::Font, 0, 1};
  case 12: case 13: case 14: case 17: return StockObject{ObjectKind::Font, 0, 0};
  case 18: return StockObject{ObjectKind::Brush, 0xFFFFFF, 0};
  case 19: return StockObject{ObjectKind::Pen, 0x000000, 0};
  default: return std::nullopt;
  }
}

constexpr quint32 kStockWhiteBrush = 0, kStockBlackPen = 7, kStockNullPen = 8, kStockSystemFont = 13;

FontInfo readFont(const Record& r)
{
  // The caller's has(12, 92) covers everything read here: the name's 32 UTF-16 units end at offset
  // 40 + 64 = 104. The name stops at its first NUL.
  FontInfo f;
  f.height = r.i32(12);
  f.width = r.i32(16);
  f.escapement = r.i32(20);
  f.orientation = r.i32(24);
  f.weight = r.i32(28);
  const quint8* b = reinterpret_cast<const quint8*>(r.p + 32);
  f.italic = b[0], f.underline = b[1], f.strikeOut = b[2], f.charset = b[3];
  f.outPrecision = b[4], f.clipPrecision = b[5], f.quality = b[6], f.pitchAndFamily = b[7];
  QString face;
  for (int i = 0; i < 32; ++i) {
    const char16_t c = r.u16(40 + 2 * i);
    if (!c)
      break;
    face += QChar(c);
  }
  f.face = face;
  return f;
}

} // namespace

float Record::f32(quint32 off) const
{
  // memcpy reinterprets the little-endian bits as a float without breaking aliasing rules.
  const quint32 bits = u32(off);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

int coord16(double v)
{
  // Non-finite values become 0. Others are clamped, then rounded half away from zero: 40000.4
  // gives 32767 and -12.5 gives -13.
  if (!std::isfinite(v))
    return 0;
  return int(std::lround(qBound(-32768.0, v, 32767.0)));
}

bool Player::readHeader(QString* error)
{
  if (!isEmfData(m_emf)) {
    *error = QStringLiteral("not an EMF header");
    return false;
  }
  // The size is capped at 0x7FFFFFFF so quint32 sums stay valid. isEmfData has already ensured at
  // least 88 bytes, which covers every fixed offset read before the headerSize check.
  Record h{m_emf.data(), 1, quint32(qMin<qsizetype>(m_emf.size(), 0x7FFFFFFF))};
  const quint32 headerSize = h.u32(4), totalBytes = h.u32(48);
  if (headerSize < 88 || headerSize % 4 || headerSize > h.size) {
    *error = QStringLiteral("the header record size %1 does not fit the %2 bytes").arg(headerSize).arg(h.size);
    return false;
  }
  if (totalBytes > h.size) {
    *error = QStringLiteral("truncated: the header gives %1 bytes, there are %2").arg(totalBytes).arg(h.size);
    return false;
  }
  // Micrometres per reference-device pixel; 96 dpi when the header does not say.
  double umX = 25400.0 / 96, umY = 25400.0 / 96;
  const qint32 devX = h.i32(72), devY = h.i32(76);
  // Millimetre spans ×1000 give micrometres. The optional micrometre fields at 100 and 104 replace
  // them only when the header is long enough and both are positive. Example: 1920 pixels over 508
  // mm gives 508000 / 1920 ≈ 264.58 µm per pixel, which is 96 dpi.
  qint64 spanX = qint64(h.i32(80)) * 1000, spanY = qint64(h.i32(84)) * 1000;
  if (headerSize >= 108 && h.i32(100) > 0 && h.i32(104) > 0)
    spanX = h.i32(100), spanY = h.i32(104);
  if (devX > 0 && devY > 0 && spanX > 0 && spanY > 0)
    umX = double(spanX) / devX, umY = double(spanY) / devY;
  // The frame is in 0.01 mm. When it is empty, the device-pixel bounds at offset 8 are converted
  // instead: µm per pixel / 10 gives 0.01 mm.
  QRectF frame = h.rectL(24);
  if (frame.width() <= 0 || frame.height() <= 0) {
    const QRectF b = h.rectL(8);
    frame = QRectF(QPointF(b.left() * umX / 10, b.top() * umY / 10),
                   QPointF(b.right() * umX / 10, b.bottom() * umY / 10));
  }
  if (!(frame.width() > 0 && frame.height() > 0) || frame.width() > kMaxFrame || frame.height() > kMaxFrame) {
    *error = QStringLiteral("the picture frame %1 × %2 (0.01 mm) is empty or absurd")
               .arg(frame.width())
               .arg(frame.height());
    return false;
  }
  m_result.frameWidth = int(frame.width());
  m_result.frameHeight = int(frame.height());
  // Picks the units per inch that bring the longer side to at most kFitUnits. A 21000 × 29700
  // frame gives floor(2540 × 16000 / 29700) = 1368, k ≈ 0.5386 and a height of about 15996. Frames
  // of 16000 or less stay at 2540, one unit per 0.01 mm.
  m_unitsPerInch = int(qBound(1.0, std::floor(2540 * kFitUnits / qMax(frame.width(), frame.height())), 2540.0));
  const double k = m_unitsPerInch / 2540.0;
  m_width = qMax(1, coord16(frame.width() * k));
  m_height = qMax(1, coord16(frame.height() * k));
  m_umPerPixelX = umX;
  m_umPerPixelY = umY;
  // Device pixels → 0.01 mm (µm / 10) → output units (k), shifted so the frame's top-left lands at
  // 0, 0.
  m_deviceToOut.m11 = umX / 10 * k;
  m_deviceToOut.m22 = umY / 10 * k;
  m_deviceToOut.dx = -frame.left() * k;
  m_deviceToOut.dy = -frame.top() * k;
  return true;
}

EmfConversion Player::run()
{
  QString error;
  if (!readHeader(&error)) {
    m_result.error = error;
    return m_result;
  }
  // The writer's parameters go y before x, as in every other record here, so the extent is written
  // height first.
  m_out.record(wmf::META_SETWINDOWORG, wmf::Params().i16(0).i16(0));
  m_out.record(wmf::META_SETWINDOWEXT, wmf::Params().i16(m_height).i16(m_width));
  // Uses the header's byte count when it is plausible, else the buffer size. readHeader has
  // already refused a count larger than the buffer, so every record read stays inside m_emf.
  const quint32 total = m_emf.size() >= 52 && qFromLittleEndian<quint32>(m_emf.data() + 48) >= 88
                            ? qFromLittleEndian<quint32>(m_emf.data() + 48)
                            : quint32(qMin<qsizetype>(m_emf.size(), 0x7FFFFFFF));
  quint32 offset = 0;
  while (offset < total) {
    if (total - offset < 8) {
      m_result.error = QStringLiteral("a record at byte %1 is cut off").arg(offset);
      return m_result;
    }
    Record r{m_emf.data() + offset, qFromLittleEndian<quint32>(m_emf.data() + offset),
             qFromLittleEndian<quint32>(m_emf.data() + offset + 4)};
    // A size of at least 8 that is a multiple of 4 and fits in what remains keeps offset on record
    // boundaries and never past total.
    if (r.size < 8 || r.size % 4 || r.size > total - offset) {
      m_result.error = QStringLiteral("the record at byte %1 has the impossible size %2").arg(offset).arg(r.size);
      return m_result;
    }
    // Only the first record may be the header, and the first record must be it.
    if (offset == 0 ? r.type != 1 : r.type == 1) {
      m_result.error = QStringLiteral("misplaced header record at byte %1").arg(offset);
      return m_result;
    }
    // Type 14 is EMR_EOF in kNames; any bytes after it are ignored.
    if (r.type == 14)
      break;
    // The header at offset 0 was consumed by readHeader and is not played.
    if (offset > 0 && !play(r)) {
      m_result.error = QStringLiteral("the %1 record at byte %2 is malformed").arg(recordName(r.type)).arg(offset);
      return m_result;
    }
    if (m_out.size() > kMaxOutput) {
      m_result.error = QStringLiteral("the converted picture would exceed %1 bytes").arg(kMaxOutput);
      return m_result;
    }
    offset += r.size;
  }
  if (m_emfPlusOnly)
    m_result.dropped.append(QStringLiteral("EMF+ drawing"));
  m_result.wmf = m_out.finish(m_width, m_height, m_unitsPerInch);
  m_result.ok = true;
  return m_result;
}

void Player::drop(quint32 type, const char* detail)
{
  // The same record name with the same detail is listed only once, however often it is dropped.
  QString name = recordName(type);
  if (detail)
    name += QStringLiteral(" (%1)").arg(QLatin1String(detail));
  if (!m_result.dropped.contains(name))
    m_result.dropped.append(name);
}

bool Player::play(const Record& r)
{
  if (r.type == 70) {
    // An EMF+ header comment without the dual flag: the EMF records are not a complete fallback.
    if (r.has(20, 4) && r.u32(12) == kEmfPlusSignature && r.u16(16) == 0x4001 && !(r.u16(18) & 1))
      m_emfPlusOnly = true;
    return true;
  }
  if (isSilent(r.type))
    return true;
  // Dispatches on the record type. Any type not listed here, including unknown ones, goes to
  // playDrawing.
  switch (r.type) {
  case 9: case 10: case 11: case 12: case 16: case 17: case 18: case 19: case 20: case 21: case 22: case 24:
  case 25: case 27: case 33: case 34: case 57:
    return playState(r);
  case 31: case 32: case 35: case 36:
    return playTransform(r);
  case 37: case 38: case 39: case 40: case 82: case 93: case 94: case 95:
    return playObject(r);
  case 83: case 84:
    return playText(r);
  case 76: case 77: case 80: case 81:
    return playBitmap(r);
  case 71: case 74:
    return playRegion(r);
  default:
    return playDrawing(r);
  }
}

Affine Player::pageTransform() const
{
  const double pxPerUmX = 1 / m_umPerPixelX, pxPerUmY = 1 / m_umPerPixelY;
  double sx = 1, sy = 1;
  const double um[] = {0, 0, 100, 10, 254, 25.4, 25400.0 / 1440};
  // Modes 2–6 take a fixed number of micrometres per logical unit from `um`, and y is negated so
  // logical y grows upward. Mode 2 at 264.58 µm per pixel gives sx ≈ 0.378. Modes 7 and 8 take the
  // viewport/window extent ratio, with a zero window extent falling back to 1. Mode 7 also uses
  // the smaller magnitude on both axes, keeping each axis's sign. Any other mode keeps a scale of
  // 1.
  if (m_dc.mapMode >= 2 && m_dc.mapMode <= 6) {
    sx = um[m_dc.mapMode] * pxPerUmX;
    sy = -um[m_dc.mapMode] * pxPerUmY;
  } else if (m_dc.mapMode == 7 || m_dc.mapMode == 8) {
    const QPointF w = m_dc.windowExt, v = m_dc.viewportExt;
    sx = w.x() != 0 ? v.x() / w.x() : 1;
    sy = w.y() != 0 ? v.y() / w.y() : 1;
    if (m_dc.mapMode == 7) {
      const double m = qMin(std::abs(sx), std::abs(sy));
      sx = std::copysign(m, sx);
      sy = std::copysign(m, sy);
    }
  }
  Affine a;
  a.m11 = sx;
  a.m22 = sy;
  // The window origin maps onto the viewport origin.
  a.dx = m_dc.viewportOrg.x() - m_dc.windowOrg.x() * sx;
  a.dy = m_dc.viewportOrg.y() - m_dc.windowOrg.y() * sy;
  return a;
}

Affine Player::toOutput() const
{
  // World transform first, then the page transform into device pixels, then device pixels into
  // output units.
  return m_dc.world.then(pageTransform()).then(m_deviceToOut);
}

// EMF save levels are kept here, not in the WMF: WMF cannot widen a clip, so its one save level is reserved
// for clipping, and restoring an EMF level re-sends the values instead.
bool Player::restoreDc(qint32 n)
{
  // A negative n goes that many levels back. A positive n names an absolute level counted from 1:
  // with 3 saved states, n = 1 pops all 3 and n = -1 pops 1. n = 0 and out-of-range values are
  // ignored and still count as success.
  const qint64 levels = n < 0 ? -qint64(n) : qint64(m_saved.size()) - n + 1;
  if (n == 0 || levels < 1 || levels > m_saved.size())
    return true; // GDI refuses it too
  for (qint64 i = 1; i < levels; ++i)
    m_saved.removeLast();
  const QList<ClipOp> clip = m_dc.clip;
  m_dc = m_saved.takeLast();
  // When the restored clip equals the current one, resending the values is enough. Otherwise
  // setClip rebuilds the clip from the restored list, and the values are sent here only when no
  // WMF save level is held afterwards.
  if (m_dc.clip == clip) {
    sendValues();
  } else {
    const QList<ClipOp> wanted = m_dc.clip;
    m_dc.clip = clip;
    setClip(wanted);
    if (!m_clipSaved)
      sendValues();
  }
  return true;
}

// Re-emits every value a WMF player keeps, reselects the pen, brush and font, and moves to the
// current point. This runs after a META_RESTOREDC has rolled the player back. A slot of -1 selects
// a stock default.
void Player::sendValues()
{
  const DcState& d = m_dc;
  m_out.record(wmf::META_SETBKMODE, wmf::Params().u16(d.bkMode));
  m_out.record(wmf::META_SETBKCOLOR, wmf::Params().u32(d.bkColor));
  m_out.record(wmf::META_SETTEXTCOLOR, wmf::Params().u32(d.textColor));
  m_out.record(wmf::META_SETTEXTALIGN, wmf::Params().u16(d.textAlign));
  m_out.record(wmf::META_SETROP2, wmf::Params().u16(d.rop2));
  m_out.record(wmf::META_SETPOLYFILLMODE, wmf::Params().u16(d.polyFillMode));
  m_out.record(wmf::META_SETSTRETCHBLTMODE, wmf::Params().u16(d.stretchMode));
  m_out.record(wmf::META_SETMAPPERFLAGS, wmf::Params().u32(d.mapperFlags));
  selectSlot(ObjectKind::Pen, d.penSlot);
  selectSlot(ObjectKind::Brush, d.brushSlot);
  selectSlot(ObjectKind::Font, d.fontSlot);
  const QPointF at = toOutput().map(d.current);
  m_out.record(wmf::META_MOVETO, wmf::Params().i16(coord16(at.y())).i16(coord16(at.x())));
}

void Player::setClip(const QList<ClipOp>& clip)
{
  // A WMF clip can only narrow, so the player first returns to the unclipped state saved by
  // narrowClip, which also loses the values sent since then; they are re-sent before every op is
  // applied again.
  if (m_clipSaved) {
    m_out.record(wmf::META_RESTOREDC, wmf::Params().i16(-1));
    m_clipSaved = false;
    sendValues();
  }
  m_dc.clip.clear();
  for (const ClipOp& op : clip)
    narrowClip(op);
}

void Player::narrowClip(const ClipOp& op)
{
  // The unclipped state is saved once, before the first narrowing; later ops stack on the same
  // level.
  if (!m_clipSaved) {
    m_out.record(wmf::META_SAVEDC, {});
    m_clipSaved = true;
  }
  const QRectF n = op.rect.normalized();
  // The rectangle is normalized, then written bottom, right, top, left, the reverse order WMF
  // parameters take.
  m_out.record(op.intersect ? wmf::META_INTERSECTCLIPRECT : wmf::META_EXCLUDECLIPRECT,
               wmf::Params().i16(coord16(n.bottom())).i16(coord16(n.right())).i16(coord16(n.top()))
                 .i16(coord16(n.left())));
  m_dc.clip.append(op);
}

bool Player::playState(const Record& r)
{
  // SaveDC only copies the state into m_saved; it writes nothing to the WMF (see restoreDc).
  if (r.type == 33) {
    m_saved.append(m_dc);
    return true;
  }
  // Every other state record needs one 32-bit value at offset 8. Values a WMF keeps are stored in
  // m_dc and emitted at once; colours are masked to 24 bits and modes to 16 bits.
  if (!r.has(8, 4))
    return false;
  const quint32 v = r.u32(8);
  switch (r.type) {
  case 34: return restoreDc(r.i32(8));
  case 17: m_dc.mapMode = v; return true;
  // Any value other than 2 keeps counter-clockwise.
  case 57: m_dc.counterClockwise = v != 2; return true;
  case 18: m_out.record(wmf::META_SETBKMODE, wmf::Params().u16(m_dc.bkMode = v & 0xFFFF)); return true;
  case 19: m_out.record(wmf::META_SETPOLYFILLMODE, wmf::Params().u16(m_dc.polyFillMode = v & 0xFFFF)); return true;
  case 20: m_out.record(wmf::META_SETROP2, wmf::Params().u16(m_dc.rop2 = v & 0xFFFF)); return true;
  case 21: m_out.record(wmf::META_SETSTRETCHBLTMODE, wmf::Params().u16(m_dc.stretchMode = v & 0xFFFF)); return true;
  case 22: m_out.record(wmf::META_SETTEXTALIGN, wmf::Params().u16(m_dc.textAlign = v & 0xFFFF)); return true;
  case 24: m_out.record(wmf::META_SETTEXTCOLOR, wmf::Params().u32(m_dc.textColor = v & 0xFFFFFF)); return true;
  case 25: m_out.record(wmf::META_SETBKCOLOR, wmf::Params().u32(m_dc.bkColor = v & 0xFFFFFF)); return true;
  case 16: m_out.record(wmf::META_SETMAPPERFLAGS, wmf::Params().u32(m_dc.mapperFlags = v)); return true;
  default: break;
  }
  // The remaining types carry a point. Window and viewport values are only stored, because output
  // coordinates are mapped here before they are written. A type not handled here counts as
  // malformed.
  if (!r.has(8, 8))
    return false;
  const QPointF p = r.pointL(8);
  switch (r.type) {
  case 9: m_dc.windowExt = p; return true;
  case 10: m_dc.windowOrg = p; return true;
  case 11: m_dc.viewportExt = p; return true;
  case 12: m_dc.viewportOrg = p; return true;
  case 27: moveTo(p); return true;
  default: return false;
  }
}

bool Player::playTransform(const Record& r)
{
  if (r.type == 31 || r.type == 32) {
    if (!r.has(8, 16))
      return false;
    // Each extent axis is multiplied by a numerator over a denominator, in doubles: an extent of
    // 100 with 3/2 becomes 150. The record is ignored if either denominator is zero.
    QPointF& ext = r.type == 31 ? m_dc.viewportExt : m_dc.windowExt;
    if (r.i32(12) != 0 && r.i32(20) != 0)
      ext = QPointF(ext.x() * r.i32(8) / r.i32(12), ext.y() * r.i32(16) / r.i32(20));
    return true;
  }
  if (!r.has(8, 24))
    return false;
  // Six floats, laid out like Affine's fields. A non-finite transform is ignored but the record
  // still counts as valid.
  Affine x{r.f32(8), r.f32(12), r.f32(16), r.f32(20), r.f32(24), r.f32(28)};
  if (!x.isFinite())
    return true;
  if (r.type == 35) {
    m_dc.world = x;
    return true;
  }
  if (!r.has(32, 4))
    return false;
  // Mode 1 resets to identity, mode 2 applies x before the current world transform, mode 3 after
  // it, and mode 4 replaces it. Other modes are ignored.
  switch (r.u32(32)) {
  case 1: m_dc.world = Affine(); break;
  case 2: m_dc.world = x.then(m_dc.world); break;
  case 3: m_dc.world = m_dc.world.then(x); break;
  case 4: m_dc.world = x; break;
  default: break;
  }
  return true;
}

namespace {

wmf::Params penParams(quint32 style, int width, quint32 color)
{
  // Only the low four style bits are kept: 7 becomes 1, 8 becomes 2, and anything above 8 becomes
  // 0. Cap and join bits are copied only when bit 0x10000 is set. The colour is masked to 24 bits.
  quint32 s = style & 0x0F;
  if (s == 7)
    s = 1; // user-defined dashes: the nearest WMF dash
  else if (s == 8 || s > 8)
    s = s == 8 ? 2 : 0;
  if (style & 0x10000)
    s |= style & 0xFF00; // end caps and joins exist only for geometric pens
  return wmf::Params().u16(s).i16(width).i16(0).u32(color & 0xFFFFFF);
}

int scaledWidth(double width, const Affine& t)
{
  // The width scales by sqrt|det|, the geometric mean of the two axis scales: width 10 at scale
  // 0.5 on both axes gives 5. Zero or negative widths give 0, a non-finite result gives 1, and the
  // rest is clamped to 1..32767.
  if (width <= 0)
    return 0;
  const double w = width * std::sqrt(std::abs(t.det()));
  return std::isfinite(w) ? qBound(1, int(std::lround(qMin(w, 32767.0))), 32767) : 1;
}

wmf::Params fontParams(const FontInfo& f, const Affine& t)
{
  // A non-zero value never rounds to zero: height -16 at scale 0.02 gives -0.32, which becomes -1.
  auto scaled = [](qint32 v, double s) {
    const double d = double(v) * s;
    const int r = std::isfinite(d) ? int(std::lround(qBound(-32767.0, d, 32767.0))) : 0;
    return (v != 0 && r == 0) ? (v < 0 ? -1 : 1) : r;
  };
  // Text turns with the picture: the angle of the mapped baseline, counter-clockwise on screen.
  const double turn = std::atan2(-t.m12, t.m11) * 1800 / 3.141592653589793;
  // Angles are in tenths of a degree. Adding 36000 before fmod keeps moderately negative sums
  // positive: escapement 900 with a turn of -450 gives 450.
  const int escapement = int(std::lround(std::fmod(f.escapement + turn + 36000.0, 3600.0)));
  const int orientation = int(std::lround(std::fmod(f.orientation + turn + 36000.0, 3600.0)));
  // The face is encoded for the charset's code page, cut to 31 bytes and NUL-padded to 32.
  QByteArray face = encodeAnsi(f.face, codePageForCharset(f.charset)).left(31);
  face.append(QByteArray(32 - face.size(), '\0'));
  const char flagBytes[] = {char(f.italic), char(f.underline), char(f.strikeOut), char(f.charset),
                            char(f.outPrecision), char(f.clipPrecision), char(f.quality), char(f.pitchAndFamily)};
  const QByteArray flags(flagBytes, sizeof flagBytes);
  return wmf::Params()
    .i16(scaled(f.height, t.scaleY()))
    .i16(scaled(f.width, t.scaleX()))
    .i16(escapement)
    .i16(orientation)
    .i16(qBound(0, f.weight, 1000))
    .bytes(flags)
    .bytes(face);
}

} // namespace

void Player::createObject(quint32 handle, ObjectKind kind, wmf::Function f, const wmf::Params& p, const FontInfo& font)
{
  EmfObject object;
  object.kind = kind;
  object.font = font;
  // A handle can be re-created without being deleted first. Its old WMF slot is released before
  // the new object is made, so the writer can reuse it.
  auto old = m_objects.find(handle);
  if (old != m_objects.end()) {
    forgetSlot(old->slot);
    m_objects.erase(old);
  }
  object.slot = m_out.createObject(f, p);
  m_objects.insert(handle, object);
}

int Player::stockSlot(quint32 index)
{
  // Each stock object is created in the WMF at most once and cached by index. An index with no
  // stock entry returns -1 and is not cached.
  auto it = m_stock.find(index);
  if (it != m_stock.end())
    return *it;
  const std::optional<StockObject> s = stockObject(index);
  if (!s)
    return -1;
  int slot = -1;
  if (s->kind == ObjectKind::Brush) {
    slot = m_out.createObject(wmf::META_CREATEBRUSHINDIRECT, wmf::Params().u16(quint32(s->style)).u32(s->color).u16(0));
  } else if (s->kind == ObjectKind::Pen) {
    slot = m_out.createObject(wmf::META_CREATEPENINDIRECT, penParams(quint32(s->style), 0, s->color));
  } else {
    FontInfo f;
    f.face = s->style ? QStringLiteral("Courier New") : QStringLiteral("Arial");
    f.height = -16; // device pixels of the reference device
    // The stock font is mapped only from device pixels to output units, not through the current
    // world and page transforms.
    Affine device = m_deviceToOut;
    slot = m_out.createObject(wmf::META_CREATEFONTINDIRECT, fontParams(f, device));
  }
  m_stock.insert(index, slot);
  return slot;
}

// A deleted object's slot is reused by the next one: no saved state may select it again.
void Player::forgetSlot(int slot)
{
  m_out.deleteObject(slot);
  // Current and saved states fall back to -1, so a later restore selects a stock default instead
  // of whatever object takes the slot next.
  const auto clear = [slot](DcState& d) {
    for (int* held : {&d.penSlot, &d.brushSlot, &d.fontSlot}) {
      if (*held == slot)
        *held = -1;
    }
  };
  clear(m_dc);
  for (DcState& saved : m_saved)
    clear(saved);
}

void Player::selectSlot(ObjectKind kind, int slot)
{
  // -1 resolves to a stock default, and the resolved slot is what m_dc keeps, so it is no longer
  // -1 afterwards.
  if (slot < 0) {
    const quint32 fallback = kind == ObjectKind::Pen     ? kStockBlackPen
                             : kind == ObjectKind::Brush ? kStockWhiteBrush
                                                         : kStockSystemFont;
    slot = stockSlot(fallback);
  }
  m_out.selectObject(slot);
  (kind == ObjectKind::Pen ? m_dc.penSlot : kind == ObjectKind::Brush ? m_dc.brushSlot : m_dc.fontSlot) = slot;
}

int Player::fontSlotFor(const FontInfo& font)
{
  // Creates a new WMF font on every call, without caching, sized by the current transform.
  return m_out.createObject(wmf::META_CREATEFONTINDIRECT, fontParams(font, toOutput()));
}

void Player::selectObject(quint32 handle)
{
  // The high bit marks a stock handle. A stock font resets m_dc.font to FontInfo's defaults.
  // Handles unknown in either table are ignored.
  if (handle & 0x80000000u) {
    const std::optional<StockObject> s = stockObject(handle & 0x7FFFFFFFu);
    if (s) {
      selectSlot(s->kind, stockSlot(handle & 0x7FFFFFFFu));
      if (s->kind == ObjectKind::Font)
        m_dc.font = FontInfo();
    }
    return;
  }
  const auto it = m_objects.constFind(handle);
  if (it != m_objects.constEnd()) {
    selectSlot(it->kind, it->slot);
    if (it->kind == ObjectKind::Font)
      m_dc.font = it->font;
  }
}

bool Player::playObject(const Record& r)
{
  if (!r.has(8, 4))
    return false;
  const quint32 handle = r.u32(8);
  if (r.type == 37) {
    selectObject(handle);
    return true;
  }
  // Deleting an unknown handle does nothing and still succeeds.
  if (r.type == 40) { // DELETEOBJECT
    const auto it = m_objects.find(handle);
    if (it != m_objects.end()) {
      forgetSlot(it->slot);
      m_objects.erase(it);
    }
    return true;
  }
  return createFromRecord(r, handle);
}

bool Player::createFromRecord(const Record& r, quint32 handle)
{
  // Pen widths and font sizes are fixed by the transform in effect when the object is created, not
  // when it is used.
  const Affine t = toOutput();
  switch (r.type) {
  case 38: // CREATEPEN
    if (!r.has(12, 16))
      return false;
    // Bit 0x10000 is forced on so penParams keeps the cap and join bits for a pen from this
    // record. The width is taken from offset 16 and the colour from 24.
    createObject(handle, ObjectKind::Pen, wmf::META_CREATEPENINDIRECT,
                 penParams(r.u32(12) | 0x10000, scaledWidth(r.i32(16), t), r.u32(24)));
    return true;
  case 95: { // EXTCREATEPEN
    if (!r.has(28, 24))
      return false;
    const quint32 style = r.u32(28);
    const bool geometric = (style & 0xF0000) == 0x10000;
    const int width = geometric ? scaledWidth(r.u32(32), t) : 0;
    // Brush style 1 becomes pen style 5, the style the stock pen at index 8 is built with. Pens
    // without the geometric bit get width 0.
    createObject(handle, ObjectKind::Pen, wmf::META_CREATEPENINDIRECT,
                 penParams(r.u32(36) == 1 ? 5 : style, width, r.u32(40)));
    return true;
  }
  case 39: { // CREATEBRUSHINDIRECT
    if (!r.has(12, 12))
      return false;
    const quint32 style = r.u32(12);
    // Brush styles above 2 become 0. The colour is masked to 24 bits and the third value to 16.
    createObject(handle, ObjectKind::Brush, wmf::META_CREATEBRUSHINDIRECT,
                 wmf::Params().u16(style <= 2 ? style : 0).u32(r.u32(16) & 0xFFFFFF).u16(r.u32(20) & 0xFFFF));
    return true;
  }
  case 93: case 94: { // CREATEMONOBRUSH, CREATEDIBPATTERNBRUSHPT
    if (!r.has(12, 20))
      return false;
    const quint32 offBmi = r.u32(16), cbBmi = r.u32(20), offBits = r.u32(24), cbBits = r.u32(28);
    // has() adds in 64 bits, so huge offsets cannot wrap past the check. Both the header and the
    // bits must lie inside the record, and they are joined into one DIB.
    if (cbBmi < 12 || !r.has(offBmi, cbBmi) || !r.has(offBits, cbBits))
      return false;
    const QByteArray dib = QByteArray(r.p + offBmi, cbBmi) + QByteArray(r.p + offBits, cbBits);
    createObject(handle, ObjectKind::Brush, wmf::META_DIBCREATEPATTERNBRUSH,
                 wmf::Params().u16(5).u16(r.u32(12) & 0xFFFF).bytes(dib));
    return true;
  }
  case 82: { // EXTCREATEFONTINDIRECTW
    if (!r.has(12, 92))
      return false;
    const FontInfo font = readFont(r);
    createObject(handle, ObjectKind::Font, wmf::META_CREATEFONTINDIRECT, fontParams(font, t), font);
    return true;
  }
  default: return false;
  }
}

} // namespace emf

bool isEmfData(QByteArrayView data)
{
  // Needs the fixed 88-byte header, type 1 in the first word and the signature word at offset 40.
  return data.size() >= 88 && qFromLittleEndian<quint32>(data.data()) == 1
         && qFromLittleEndian<quint32>(data.data() + 40) == 0x464D4520;
}

EmfConversion convertEmfToWmf(QByteArrayView emf)
{
  // Each call plays on a fresh Player, so conversions share no state.
  return emf::Player(emf).run();
}

} // namespace qv::doc
