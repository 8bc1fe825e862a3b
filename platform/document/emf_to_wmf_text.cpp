// EMF → WMF conversion: text (UTF-16 to the font's code page), bitmaps and filled regions. QtCore only.
#include "platform/document/emf_player_p.h"

#include "platform/document/code_page.h"

#include <cmath>

namespace qv::doc::emf {

namespace {

// Character sets tried, in order, when the selected font's code page cannot hold a text.
constexpr quint8 kFallbackCharsets[] = {204, 238, 161, 162, 186, 177, 178, 163, 222, 128, 134, 129, 136};

struct EncodedText {
  QByteArray bytes;
  QList<qsizetype> firstByte; // per UTF-16 unit: index of its first byte, or -1 for a trailing surrogate
};

EncodedText encodeForCharset(const QString& text, int charset)
{
  EncodedText e;
  e.firstByte.reserve(text.size());
  if (charset == 2) { // symbol fonts: the private-use alias U+F0xx is the byte xx
    for (QChar c : text) {
      e.firstByte.append(e.bytes.size());
      e.bytes.append(char(c.unicode() & 0xFF));
    }
    return e;
  }
  const int codePage = codePageForCharset(charset);
  const QByteArray whole = encodeAnsi(text, codePage);
  if (whole.size() == text.size()) {
    for (qsizetype i = 0; i < text.size(); ++i)
      e.firstByte.append(i);
    e.bytes = whole;
    return e;
  }
  for (qsizetype i = 0; i < text.size(); ++i) {
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    e.firstByte.append(e.bytes.size());
    e.bytes += encodeAnsi(QStringView(text).mid(i, pair ? 2 : 1), codePage);
    if (pair)
      e.firstByte.append(-1), ++i;
  }
  return e;
}

std::optional<quint8> charsetHolding(const QString& text, int current)
{
  bool lossless = true;
  encodeAnsi(text, codePageForCharset(current), &lossless);
  if (lossless || current == 2)
    return std::nullopt;
  for (quint8 c : kFallbackCharsets) {
    encodeAnsi(text, codePageForCharset(c), &lossless);
    if (lossless)
      return c;
  }
  return std::nullopt;
}

// The record's string in the bytes a WMF carries: 8-bit text as it is, UTF-16 in the selected font's code
// page, or in another character set's (`*charset`) when that one cannot hold it.
EncodedText recordText(const Record& r, int fontCharset, std::optional<quint8>* charset)
{
  const quint32 chars = r.u32(44), offString = r.u32(48);
  EncodedText e;
  if (r.type == 84) {
    QString text(qsizetype(chars), Qt::Uninitialized);
    for (quint32 i = 0; i < chars; ++i)
      text[i] = QChar(r.u16(offString + 2 * i));
    *charset = charsetHolding(text, fontCharset);
    e = encodeForCharset(text, charset->value_or(fontCharset));
  } else {
    e.bytes = QByteArray(r.p + offString, qsizetype(chars));
    for (quint32 i = 0; i < chars; ++i)
      e.firstByte.append(i);
  }
  e.bytes.truncate(32000);
  return e;
}

// Advances along the baseline in output units, one per byte; rounding is carried so the run keeps its length.
QList<int> advances(const Record& r, const EncodedText& e, quint32 offDx, quint32 stride, double scale)
{
  QList<int> dx(e.bytes.size(), 0);
  double exact = 0;
  int placed = 0;
  for (quint32 i = 0, chars = r.u32(44); i < chars; ++i) {
    exact += double(r.i32(offDx + i * stride)) * scale;
    const qsizetype at = e.firstByte.value(i, -1);
    if (at < 0 || at >= dx.size())
      continue;
    const int next = coord16(exact);
    dx[at] += next - placed;
    placed = next;
  }
  return dx;
}

} // namespace

bool Player::playText(const Record& r)
{
  if (!r.has(8, 68))
    return false;
  const bool wide = r.type == 84;
  const quint32 chars = r.u32(44), offString = r.u32(48), options = r.u32(52);
  if (chars > 0 && !r.has(offString, quint64(chars) * (wide ? 2 : 1)))
    return false;
  const bool hasRect = !(options & 0x100);
  const quint32 offDx = r.u32(hasRect ? 72 : 56);
  const quint32 dxStride = (options & 0x2000) ? 8 : 4;
  const bool hasDx = chars > 0 && offDx != 0;
  if (hasDx && !r.has(offDx, quint64(chars) * dxStride))
    return false;
  if (options & 0x10) {
    drop(r.type, "glyph indices");
    return true;
  }
  if (m_inPath) {
    drop(r.type, "text in a path");
    return true;
  }
  const Affine t = toOutput();
  std::optional<quint8> charset;
  const EncodedText e = recordText(r, m_dc.font.charset, &charset);
  const QList<int> dx = hasDx ? advances(r, e, offDx, dxStride, t.scaleX()) : QList<int>();

  const QPointF o = t.map(r.pointL(36));
  const quint32 wmfOptions = options & 0x0086; // opaque, clipped, right-to-left reading
  wmf::Params p;
  p.i16(coord16(o.y())).i16(coord16(o.x())).i16(int(e.bytes.size())).u16(wmfOptions);
  if (wmfOptions & 0x6) {
    const QRectF box = hasRect ? r.rectL(56).normalized() : QRectF();
    const QPointF a = t.map(box.topLeft()), b = t.map(box.bottomRight());
    const QRectF n = QRectF(a, b).normalized();
    p.i16(coord16(n.left())).i16(coord16(n.top())).i16(coord16(n.right())).i16(coord16(n.bottom()));
  }
  p.bytes(e.bytes);
  for (int d : std::as_const(dx))
    p.i16(d);

  int temporaryFont = -1;
  if (charset) {
    FontInfo f = m_dc.font;
    f.charset = *charset;
    temporaryFont = fontSlotFor(f);
    m_out.selectObject(temporaryFont);
  }
  m_out.record(wmf::META_EXTTEXTOUT, p);
  if (temporaryFont >= 0) {
    selectSlot(ObjectKind::Font, m_dc.fontSlot);
    m_out.deleteObject(temporaryFont);
  }
  return true;
}

bool Player::playBitmap(const Record& r)
{
  // Field offsets per record: destination, source, bitmap info and bits, usage, raster operation.
  struct Layout {
    quint32 type, minSize, xDest, cxDest, xSrc, cxSrc, offBmi, usage, rop;
  };
  static const Layout layouts[] = {
    {76, 100, 24, 32, 44, 32, 84, 80, 40},  // BITBLT: the source is as large as the destination
    {77, 108, 24, 32, 44, 100, 84, 80, 40}, // STRETCHBLT
    {81, 80, 24, 72, 32, 40, 48, 64, 68},   // STRETCHDIBITS
    {80, 76, 24, 40, 32, 40, 48, 64, 0},    // SETDIBITSTODEVICE: unscaled, copied
  };
  const Layout* l = nullptr;
  for (const Layout& candidate : layouts) {
    if (candidate.type == r.type)
      l = &candidate;
  }
  if (!l || !r.has(0, l->minSize))
    return false;
  const quint32 offBmi = r.u32(l->offBmi), cbBmi = r.u32(l->offBmi + 4);
  const quint32 offBits = r.u32(l->offBmi + 8), cbBits = r.u32(l->offBmi + 12);
  const Affine t = toOutput();
  const QPointF d0 = r.pointL(l->xDest), dSize = r.pointL(l->cxDest);
  const QPointF a = t.map(d0), b = t.map(d0 + dSize);
  if (!t.isAxisAligned()) {
    drop(r.type, "rotated");
    return true;
  }
  const quint32 rop = l->rop ? r.u32(l->rop) : 0x00CC0020;
  if (cbBmi == 0 && (r.type == 76 || r.type == 77)) { // a pattern fill with the current brush
    const QRectF n = QRectF(a, b).normalized();
    m_out.record(wmf::META_PATBLT, wmf::Params().u32(rop).i16(coord16(n.height())).i16(coord16(n.width()))
                                     .i16(coord16(n.top())).i16(coord16(n.left())));
    return true;
  }
  if (!r.has(offBmi, cbBmi) || !r.has(offBits, cbBits))
    return false;
  if (cbBmi < 12)
    return true; // no bitmap: nothing to draw
  if (r.type == 80) {
    // Only a record holding the whole bitmap in one band has a WMF form.
    const qint64 height = cbBmi >= 40 ? qAbs(qint64(r.i32(offBmi + 8))) : r.u16(offBmi + 6);
    if (r.u32(68) != 0 || r.u32(72) < height) {
      drop(r.type, "banded");
      return true;
    }
  }
  const QPointF s0 = r.pointL(l->xSrc), sSize = r.pointL(l->cxSrc);
  const auto fits = [](QPointF p) { return std::abs(p.x()) <= 32767 && std::abs(p.y()) <= 32767; };
  if (!fits(s0) || !fits(sSize)) {
    drop(r.type, "bitmap too large");
    return true;
  }
  wmf::Params p;
  p.u32(rop).u16(r.u32(l->usage) & 0xFFFF);
  p.i16(int(sSize.y())).i16(int(sSize.x())).i16(int(s0.y())).i16(int(s0.x()));
  p.i16(coord16(b.y() - a.y())).i16(coord16(b.x() - a.x())).i16(coord16(a.y())).i16(coord16(a.x()));
  p.bytes(QByteArrayView(r.p + offBmi, cbBmi)).bytes(QByteArrayView(r.p + offBits, cbBits));
  m_out.record(wmf::META_STRETCHDIB, p);
  return true;
}

bool Player::playRegion(const Record& r)
{
  // FILLRGN names its brush; PAINTRGN uses the selected one.
  const bool named = r.type == 71;
  const quint32 dataAt = named ? 32 : 28;
  if (!r.has(24, dataAt - 24))
    return false;
  const quint32 bytes = r.u32(24);
  if (!r.has(dataAt, bytes) || bytes < 32)
    return false;
  const quint32 count = r.u32(dataAt + 8);
  if (quint64(count) * 16 > bytes - 32)
    return false;
  int brush = m_dc.brushSlot;
  if (named) {
    const auto it = m_objects.constFind(r.u32(28));
    if (it == m_objects.constEnd() || it->kind != ObjectKind::Brush)
      return true;
    brush = it->slot;
  }
  const Affine t = toOutput();
  QList<QList<QPointF>> rects;
  for (quint32 i = 0; i < count; ++i) {
    const QRectF box = r.rectL(dataAt + 32 + i * 16);
    rects.append({t.map(box.topLeft()), t.map(box.topRight()), t.map(box.bottomRight()), t.map(box.bottomLeft())});
  }
  m_out.selectObject(stockSlot(8));
  if (named)
    m_out.selectObject(brush);
  polyPolygon(rects);
  selectSlot(ObjectKind::Pen, m_dc.penSlot);
  if (named)
    selectSlot(ObjectKind::Brush, m_dc.brushSlot);
  return true;
}

} // namespace qv::doc::emf
