// RTF reader: pictures and fields (HYPERLINK). QtCore, QtGui (QImageReader for natural picture sizes).
#include "platform/document/rtf_reader_p.h"

#include "platform/document/hex_digit.h"
#include "platform/document/wmf_writer.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

namespace qv::doc::rtf {

namespace {

// Decodes hex picture text by pairing digits into bytes and skipping any character hexDigitValue
// rejects, such as spaces and line breaks, so "4 1\r\n42" gives the two bytes 0x41 0x42; a final
// unpaired digit is dropped.
QByteArray fromLooseHex(const QByteArray& hex)
{
  QByteArray out;
  out.reserve(hex.size() / 2);
  // The high nibble waiting for its partner, or -1 when none is pending.
  int hi = -1;
  for (char c : hex) {
    const int v = hexDigitValue(c);
    if (v < 0)
      continue;
    if (hi < 0) {
      hi = v;
    } else {
      out.append(char(hi * 16 + v));
      hi = -1;
    }
  }
  return out;
}

void putLe32(QByteArray& b, quint32 v)
{
  char bytes[4];
  qToLittleEndian(v, bytes);
  b.append(bytes, 4);
}

// A Windows metafile in RTF has no placeable header; the model stores placeable files. The box is in 0.01 mm
// unless a side of more than 32767 needs coarser units to keep its size.
QByteArray placeableWmf(const QByteArray& wmf, int widthHimetric, int heightHimetric)
{
  // Worked example: a 50000 × 20000 box gives inch = 2540 * 32767 / 50000 = 1664, and the wider
  // side becomes 50000 * 1664 / 2540 = 32755 units, which fits in 16 bits.
  const qint64 longest = qMax(widthHimetric, heightHimetric);
  const int inch = longest > 32767 ? int(qMax<qint64>(1, 2540 * 32767 / longest)) : 2540;
  const auto side = [inch](int himetric) {
    // The clamp gives a zero or negative size a side of one unit.
    return int(qBound(qint64(1), qint64(himetric) * inch / 2540, qint64(32767)));
  };
  return wmf::placeableHeader(side(widthHimetric), side(heightHimetric), inch) + wmf;
}

// A packed DIB gets the file header that makes it a BMP file; nullopt when the header is not there.
QByteArray bmpFromDib(const QByteArray& dib)
{
  if (dib.size() < 40)
    return {};
  // Standard BITMAPINFOHEADER offsets: header size at 0, bit count at 14, compression at 16,
  // colours used at 32.
  const quint32 headerSize = qFromLittleEndian<quint32>(dib.constData());
  const quint16 bitCount = qFromLittleEndian<quint16>(dib.constData() + 14);
  quint32 colorsUsed = qFromLittleEndian<quint32>(dib.constData() + 32);
  if (headerSize < 40 || headerSize > quint32(dib.size()))
    return {};
  // A zero colour count means a full palette for 8 bits or fewer, so 8 bits gives 256 entries.
  if (colorsUsed == 0 && bitCount <= 8)
    colorsUsed = 1u << bitCount;
  const quint32 compression = qFromLittleEndian<quint32>(dib.constData() + 16);
  // Compression 3 (bit fields) with a 40-byte header puts three 4-byte colour masks after the
  // header.
  const quint32 masks = (compression == 3 && headerSize == 40) ? 12 : 0;
  // Example: an 8-bit DIB with a 40-byte header and colour count 0 gives 14 + 40 + 0 + 256 * 4 =
  // 1078, where the pixels start in the BMP file.
  const quint64 offset = 14 + quint64(headerSize) + masks + quint64(qMin<quint32>(colorsUsed, 256)) * 4;
  QByteArray out("BM");
  putLe32(out, quint32(14 + dib.size()));
  putLe32(out, 0);
  // The pixel offset is capped at the file's end.
  putLe32(out, quint32(qMin<quint64>(offset, 14 + quint64(dib.size()))));
  return out + dib;
}

} // namespace

// Skips the first nine characters unchecked. Quoted arguments run to the next quote, or to the end
// when it never comes. Unquoted ones run to whitespace.
QString parseHyperlinkTarget(const QString& inst)
{
  QStringList args;
  qsizetype i = 9; // after "HYPERLINK"
  while (i < inst.size()) {
    while (i < inst.size() && inst[i].isSpace())
      ++i;
    if (i >= inst.size())
      break;
    QString arg;
    if (inst[i] == QLatin1Char('"')) {
      const qsizetype end = inst.indexOf(QLatin1Char('"'), i + 1);
      arg = inst.mid(i + 1, end < 0 ? -1 : end - i - 1);
      i = end < 0 ? inst.size() : end + 1;
    } else {
      const qsizetype start = i;
      while (i < inst.size() && !inst[i].isSpace())
        ++i;
      arg = inst.mid(start, i - start);
    }
    args.append(arg);
  }
  QString target, anchor;
  // \l takes the next argument as the anchor, \o and \t swallow theirs, and other switches are
  // dropped. Only the first plain argument is the target, so HYPERLINK "page.htm" \l "top" gives
  // "page.htm#top" and HYPERLINK \l "top" gives "#top".
  for (qsizetype k = 0; k < args.size(); ++k) {
    const QString& a = args[k];
    if (a == QLatin1String("\\l") && k + 1 < args.size()) {
      anchor = args[++k];
    } else if ((a == QLatin1String("\\o") || a == QLatin1String("\\t")) && k + 1 < args.size()) {
      ++k;
    } else if (!a.startsWith(QLatin1Char('\\')) && target.isEmpty()) {
      target = a;
    }
  }
  if (!anchor.isEmpty())
    target += QLatin1Char('#') + anchor;
  // Quoted arguments can keep line breaks from the file, and these would end up inside the target.
  target.remove(QLatin1Char('\r'));
  target.remove(QLatin1Char('\n'));
  return target;
}

// A field end with no open field is ignored.
void Reader::fieldEnd()
{
  if (!m_fields.empty())
    m_fields.pop_back();
}

bool Reader::pictureKind(int kind, bool, int)
{
  m_pict.kind = kind;
  return true;
}

// which: 0 \picw, 1 \pich, 2 \picwgoal, 3 \pichgoal.
bool Reader::pictureSize(int which, bool, int p)
{
  // Member pointers indexed by which. Clamping the index keeps it inside the array, and clamping
  // the value keeps later multiplications in range.
  int PictureBuild::*const sizes[] = {&PictureBuild::picw, &PictureBuild::pich, &PictureBuild::goalw,
                                      &PictureBuild::goalh};
  m_pict.*sizes[qBound(0, which, 3)] = qBound(0, p, 10000000);
  return true;
}

bool Reader::pictureScale(int axis, bool, int p)
{
  (axis == 0 ? m_pict.scalex : m_pict.scaley) = qBound(1, p, 10000);
  return true;
}

void Reader::endPicture()
{
  // m_pict is reset before any early return, so the next \pict always starts from defaults.
  const PictureBuild pict = std::move(m_pict);
  m_pict = PictureBuild();
  // Pictures in other destinations, such as tables or list text, are dropped.
  if (m_state.dest != Dest::Text && m_state.dest != Dest::FieldResult && m_state.dest != Dest::Field)
    return;
  // \bin data takes precedence over hex text.
  QByteArray data = pict.bin.isEmpty() ? fromLooseHex(pict.hex) : pict.bin;
  Item item;
  item.kind = ItemKind::Picture;
  switch (pict.kind) {
  case 1: item.picture.className = QStringLiteral("TPNGObject"); break;
  case 2: item.picture.className = QStringLiteral("TJPEGImage"); break;
  case 3:
    item.picture.className = QStringLiteral("TMetafile");
    // The metafile is wrapped with a placeable header sized from \picw and \pich.
    data = placeableWmf(data, pict.picw, pict.pich);
    break;
  case 4: item.picture.className = QStringLiteral("TMetafile"); break;
  case 5:
    item.picture.className = QStringLiteral("TBitmap");
    // bmpFromDib gives an empty array when the DIB header is unusable, and the check below then
    // drops the picture.
    data = bmpFromDib(data);
    break;
  default:
    warn(QStringLiteral("a picture in a format this reader does not know was left out"));
    return;
  }
  if (data.isEmpty()) {
    warn(QStringLiteral("a picture without data was left out"));
    return;
  }
  item.picture.data = data;
  QSize natural;
  // PNG, JPEG and BMP data give their own pixel size through QImageReader. Metafiles use \picw and
  // \pich in 0.01 mm converted at 96 per inch, so 2540 becomes 96 pixels.
  if (pict.kind == 1 || pict.kind == 2 || pict.kind == 5) {
    QBuffer buffer(&item.picture.data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    natural = reader.size();
  } else if (pict.picw > 0 && pict.pich > 0) {
    natural = QSize(int(qint64(pict.picw) * 96 / 2540), int(qint64(pict.pich) * 96 / 2540));
  }
  // Goal sizes are twips scaled by percent. Example: \picwgoal1440 with \picscalex50 gives 720
  // twips, which is 48 pixels.
  const int goalW = pict.goalw > 0 ? twipsToPixels(int(qint64(pict.goalw) * pict.scalex / 100)) : 0;
  const int goalH = pict.goalh > 0 ? twipsToPixels(int(qint64(pict.goalh) * pict.scaley / 100)) : 0;
  const bool metafile = pict.kind == 3 || pict.kind == 4;
  // Metafiles always keep the goal size. Raster pictures keep it only when it differs from their
  // natural size by more than one pixel, so otherwise extras stay unset.
  if (goalW > 0 && goalH > 0 && (metafile || qAbs(goalW - natural.width()) > 1
                                 || qAbs(goalH - natural.height()) > 1)) {
    item.extras.width = goalW;
    item.extras.height = goalH;
  } else if (metafile && natural.isValid()) {
    item.extras.width = natural.width();
    item.extras.height = natural.height();
  }
  // A picture inside a hyperlink's result becomes a link to the same target as the text.
  if (!m_state.link.isEmpty()) {
    item.isLink = true;
    item.tag = m_state.link;
  }
  addItem(std::move(item));
}

} // namespace qv::doc::rtf
