// EMF writer for tests and readers of libwmf's renderings (wmf2svg, wmf2gd). QtCore, QtGui.
#include "emf_test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtEndian>

#include <cstring>

namespace qv::test {

// Copies the float's four IEEE-754 bytes into an integer so that float fields, such as transform
// elements and scales, can sit in the qint32 field lists that record() takes. For example,
// floatBits(1) gives 0x3F800000.
qint32 floatBits(float f)
{
  qint32 bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// Each field becomes four little-endian bytes. For example, record(SELECTOBJECT, {h}) becomes a
// 12-byte record: the type, the size 12, then h.
EmfBuilder& EmfBuilder::record(quint32 type, std::initializer_list<qint32> fields)
{
  QByteArray payload;
  for (qint32 f : fields)
    payload += le32({f});
  return recordBytes(type, payload);
}

// The payload is padded with zero bytes to a multiple of four, and the record size counts the
// 8-byte type and size prefix. A 6-byte payload therefore becomes an 8-byte body with size 16.
// m_count feeds the record count in the header that build() writes.
EmfBuilder& EmfBuilder::recordBytes(quint32 type, const QByteArray& payload)
{
  QByteArray body = payload;
  while (body.size() % 4)
    body.append('\0');
  m_records += le32({qint32(type), qint32(8 + body.size())}) + body;
  ++m_count;
  return *this;
}

// Lays out an 88-byte header, then every record in the order it was added, then a 20-byte end
// record. The bounds are inclusive pixels, so a frame 200 pixels wide ends at 199. The frame is
// written at 10 per pixel because the reference device gives 0.1 mm per pixel. The record count
// adds 2, one for the header and one for the end record. An empty builder gives 108 bytes.
QByteArray EmfBuilder::build(int widthPx, int heightPx) const
{
  const QByteArray eof = le32({14, 20, 0, 16, 20});
  QByteArray header = le32({1, 88, 0, 0, widthPx - 1, heightPx - 1, 0, 0, widthPx * 10, heightPx * 10,
                            0x464D4520, 0x10000, 0, m_count + 2});
  header += le16({16, 0});
  // Reference device: 1000 × 1000 pixels on 100 × 100 mm.
  header += le32({0, 0, 0, 1000, 1000, 100, 100});
  QByteArray out = header + m_records + eof;
  // The total size is only known once everything is joined, so it is patched in at byte 48
  // afterwards.
  qToLittleEndian<qint32>(qint32(out.size()), out.data() + 48);
  return out;
}

// The handle comes first, then the LOGFONTW fields in order: height, zero width, escapement and
// orientation, then the weight. The three zero bytes are italic, underline and strikeout; the
// charset byte follows, then four zero bytes. The output is 92 bytes in all.
QByteArray logFont(quint32 handle, qint32 height, const QString& face, quint8 charset, qint32 weight)
{
  QByteArray out = le32({qint32(handle), height, 0, 0, 0, weight});
  out += QByteArray("\0\0\0", 3) + char(charset) + QByteArray(4, '\0');
  QByteArray name(64, '\0');
  // The face name has room for 32 UTF-16 units. At most 31 are copied so that the last unit stays
  // a terminating zero.
  for (int i = 0; i < face.size() && i < 31; ++i)
    qToLittleEndian<quint16>(face[i].unicode(), name.data() + 2 * i);
  return out + name;
}

// Offsets count from the start of the record. The 8-byte record prefix plus 17 payload fields put
// the string at 76. The dx array follows the string, rounded up to four bytes: with "Hello" it
// starts at 76 + 12 = 88. An offset of 0 means there is no dx array.
QByteArray extTextOutW(QPoint at, const QString& text, qint32 advance)
{
  const qint32 n = qint32(text.size());
  const qint32 offString = 76;
  const qint32 offDx = advance > 0 ? offString + ((n * 2 + 3) / 4) * 4 : 0;
  // Bounds, graphics mode, scales, then the text record: reference, count, offsets, options, rectangle, dx.
  QByteArray out = le32({0, 0, -1, -1, 1, floatBits(1), floatBits(1), at.x(), at.y(), n, offString, 0, 0, 0, 0,
                         0, offDx});
  for (QChar c : text)
    out += le16({qint16(c.unicode())});
  // Pads with the 8-byte record prefix counted in, so the dx array lands at offDx. For "Hello", 68
  // + 10 + 8 = 86 is padded to 88.
  while ((out.size() + 8) % 4)
    out.append('\0');
  for (qint32 i = 0; advance > 0 && i < n; ++i)
    out += le32({advance});
  return out;
}

// Skips the 22-byte placeable header and the 18-byte standard header. The first dword of each
// record is its size in 16-bit words, the function number is at byte 4, and the parameters follow
// byte 6. A size below 6 bytes, or one that runs past the end, stops the walk and keeps the
// records read so far.
QList<WmfRecord> wmfRecords(const QByteArray& placeableWmf)
{
  QList<WmfRecord> out;
  qsizetype at = 22 + 18;
  while (at + 6 <= placeableWmf.size()) {
    const qint64 bytes = qint64(qFromLittleEndian<quint32>(placeableWmf.constData() + at)) * 2;
    if (bytes < 6 || at + bytes > placeableWmf.size())
      break;
    out.append({qFromLittleEndian<quint16>(placeableWmf.constData() + at + 4), placeableWmf.mid(at + 6, bytes - 6)});
    at += bytes;
  }
  return out;
}

// The pointers point into shapes. They are valid only while this SvgPicture lives unchanged.
QList<const SvgShape*> SvgPicture::withTag(const QString& tag) const
{
  QList<const SvgShape*> out;
  for (const SvgShape& s : shapes) {
    if (s.tag == tag)
      out.append(&s);
  }
  return out;
}

QString SvgPicture::allText() const
{
  QString out;
  for (const SvgShape* s : withTag(QStringLiteral("text")))
    out += s->text;
  return out;
}

namespace {

// Only matches the key at the start of the style or after a semicolon, followed by a colon. So
// "stroke" does not match "stroke-width:". With "fill:blue; stroke:black" and the key "stroke",
// the result is "black". A missing key gives a null string.
QString styleValue(const QString& style, const QString& key)
{
  const QRegularExpression re(QStringLiteral("(?:^|;)\\s*%1\\s*:\\s*([^;]+)").arg(QRegularExpression::escape(key)));
  const QRegularExpressionMatch m = re.match(style);
  return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// "10,20 30,40" with scale 2 gives (20,40) and (60,80). A token without exactly one comma is
// skipped.
QList<QPointF> parsePoints(const QString& text, double scale)
{
  QList<QPointF> out;
  const QStringList pairs = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (const QString& pair : pairs) {
    const QStringList xy = pair.split(QLatin1Char(','));
    if (xy.size() == 2)
      out.append(QPointF(xy[0].toDouble() * scale, xy[1].toDouble() * scale));
  }
  return out;
}

// An empty list gives a null rect. A single point gives a zero-size rect at that point.
QRectF boundsOf(const QList<QPointF>& pts)
{
  if (pts.isEmpty())
    return {};
  double l = pts[0].x(), t = pts[0].y(), r = l, b = t;
  for (const QPointF& p : pts) {
    l = qMin(l, p.x()), t = qMin(t, p.y());
    r = qMax(r, p.x()), b = qMax(b, p.y());
  }
  return QRectF(QPointF(l, t), QPointF(r, b));
}

// Every coordinate is multiplied by scale, so the shapes come back in WMF units. Shapes built from
// points get their box from those points.
SvgShape readShape(QXmlStreamReader& xml, double scale)
{
  SvgShape s;
  s.tag = xml.name().toString();
  const QXmlStreamAttributes a = xml.attributes();
  auto num = [&](const char* name) { return a.value(QLatin1String(name)).toDouble() * scale; };
  const QString style = a.value(QLatin1String("style")).toString();
  s.fill = styleValue(style, QStringLiteral("fill"));
  s.stroke = styleValue(style, QStringLiteral("stroke"));
  if (s.tag == QLatin1String("polygon") || s.tag == QLatin1String("polyline")) {
    s.points = parsePoints(a.value(QLatin1String("points")).toString(), scale);
  } else if (s.tag == QLatin1String("line")) {
    s.points = {QPointF(num("x1"), num("y1")), QPointF(num("x2"), num("y2"))};
  } else if (s.tag == QLatin1String("rect") || s.tag == QLatin1String("image")) {
    s.box = QRectF(num("x"), num("y"), num("width"), num("height"));
    s.href = a.value(QLatin1String("xlink:href")).toString();
  } else if (s.tag == QLatin1String("ellipse")) {
    s.box = QRectF(num("cx") - num("rx"), num("cy") - num("ry"), 2 * num("rx"), 2 * num("ry"));
  } else if (s.tag == QLatin1String("text")) {
    // A text element's position is the translation part (the fifth and sixth numbers) of its
    // matrix transform. Without a six-number matrix it has no point.
    static const QRegularExpression matrix(QStringLiteral("matrix\\(([^)]*)\\)"));
    const QStringList m = matrix.match(a.value(QLatin1String("transform")).toString()).captured(1).split(
      QLatin1Char(' '), Qt::SkipEmptyParts);
    if (m.size() == 6)
      s.points = {QPointF(m[4].toDouble() * scale, m[5].toDouble() * scale)};
    // Reads through to the element's end tag. Child elements of the text therefore never reach the
    // loop in renderWmf as shapes of their own.
    s.text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
  }
  if (!s.points.isEmpty())
    s.box = boundsOf(s.points);
  return s;
}

} // namespace

// A failed write, timeout, crash or non-zero exit gives a null QImage. The PNG is loaded before
// the temporary directory is removed on return.
QImage rasterizeWmf(const QByteArray& placeableWmf, QSize size)
{
  QTemporaryDir dir;
  const QString in = dir.filePath(QStringLiteral("in.wmf")), png = dir.filePath(QStringLiteral("out.png"));
  QFile f(in);
  if (!f.open(QIODevice::WriteOnly) || f.write(placeableWmf) != placeableWmf.size())
    return {};
  f.close();
  QProcess p;
  p.start(QStringLiteral("wmf2gd"), {QStringLiteral("-t"), QStringLiteral("png"),
                                     QStringLiteral("--maxwidth=%1").arg(size.width()),
                                     QStringLiteral("--maxheight=%1").arg(size.height()), QStringLiteral("--maxpect"),
                                     QStringLiteral("-o"), png, in});
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return {};
  return QImage(png);
}

SvgPicture renderWmf(const QByteArray& placeableWmf)
{
  SvgPicture out;
  QTemporaryDir dir;
  const QString in = dir.filePath(QStringLiteral("in.wmf")), svg = dir.filePath(QStringLiteral("out.svg"));
  QFile f(in);
  // The size check guarantees that the placeable-header reads further down stay inside the data.
  if (placeableWmf.size() < 22 || !f.open(QIODevice::WriteOnly) || f.write(placeableWmf) != placeableWmf.size()) {
    out.error = QStringLiteral("cannot write the WMF");
    return out;
  }
  f.close();
  QProcess p;
  p.start(QStringLiteral("wmf2svg"), {QStringLiteral("--inline"), QStringLiteral("-o"), svg, in});
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    out.error = QStringLiteral("wmf2svg failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    return out;
  }
  QFile result(svg);
  if (!result.open(QIODevice::ReadOnly)) {
    out.error = QStringLiteral("wmf2svg wrote nothing");
    return out;
  }
  out.raw = QString::fromUtf8(result.readAll());
  // Width of the placeable header's bounding box (right at byte 10 minus left at byte 6), in WMF
  // units. Dividing it by the SVG width gives the scale. For example, 2000 units over an SVG 400
  // wide makes each SVG unit 5 WMF units.
  const int width = qFromLittleEndian<qint16>(placeableWmf.constData() + 10)
                    - qFromLittleEndian<qint16>(placeableWmf.constData() + 6);
  double scale = 1;
  QXmlStreamReader xml(out.raw);
  xml.setNamespaceProcessing(false); // libwmf writes xlink:href without declaring the prefix
  // The svg element only sets the scale and desc is skipped. Every other start element becomes a
  // shape, in document order.
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement)
      continue;
    if (xml.name() == QLatin1String("svg")) {
      const double svgWidth = xml.attributes().value(QLatin1String("width")).toDouble();
      scale = svgWidth > 0 ? width / svgWidth : 1;
    } else if (xml.name() != QLatin1String("desc")) {
      out.shapes.append(readShape(xml, scale));
    }
  }
  if (xml.hasError()) {
    out.error = QStringLiteral("unreadable SVG: ") + xml.errorString();
    return out;
  }
  out.ok = true;
  return out;
}

} // namespace qv::test
