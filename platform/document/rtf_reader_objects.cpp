// RTF reader: pictures, fields (HYPERLINK), list tables and old-style paragraph numbering. QtCore, QtGui
// (QImageReader for natural picture sizes).
#include "platform/document/rtf_reader_p.h"

#include "platform/document/hex_digit.h"
#include "platform/document/wmf_writer.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

namespace qv::doc::rtf {

namespace {

QByteArray fromLooseHex(const QByteArray& hex)
{
  QByteArray out;
  out.reserve(hex.size() / 2);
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
  const qint64 longest = qMax(widthHimetric, heightHimetric);
  const int inch = longest > 32767 ? int(qMax<qint64>(1, 2540 * 32767 / longest)) : 2540;
  const auto side = [inch](int himetric) {
    return int(qBound(qint64(1), qint64(himetric) * inch / 2540, qint64(32767)));
  };
  return wmf::placeableHeader(side(widthHimetric), side(heightHimetric), inch) + wmf;
}

// A packed DIB gets the file header that makes it a BMP file; nullopt when the header is not there.
QByteArray bmpFromDib(const QByteArray& dib)
{
  if (dib.size() < 40)
    return {};
  const quint32 headerSize = qFromLittleEndian<quint32>(dib.constData());
  const quint16 bitCount = qFromLittleEndian<quint16>(dib.constData() + 14);
  quint32 colorsUsed = qFromLittleEndian<quint32>(dib.constData() + 32);
  if (headerSize < 40 || headerSize > quint32(dib.size()))
    return {};
  if (colorsUsed == 0 && bitCount <= 8)
    colorsUsed = 1u << bitCount;
  const quint32 compression = qFromLittleEndian<quint32>(dib.constData() + 16);
  const quint32 masks = (compression == 3 && headerSize == 40) ? 12 : 0;
  const quint64 offset = 14 + quint64(headerSize) + masks + quint64(qMin<quint32>(colorsUsed, 256)) * 4;
  QByteArray out("BM");
  putLe32(out, quint32(14 + dib.size()));
  putLe32(out, 0);
  putLe32(out, quint32(qMin<quint64>(offset, 14 + quint64(dib.size()))));
  return out + dib;
}

QString bulletFromLevelText(QString s)
{
  s.remove(QLatin1Char(';'));
  if (s.isEmpty())
    return QString(QChar(0x2022));
  QChar c = s.at(0);
  if (c.unicode() >= 0xF000 && c.unicode() <= 0xF0FF)
    c = QChar(char16_t(c.unicode() - 0xF000));
  switch (c.unicode()) {
  case 0xB7: return QString(QChar(0x2022));
  case 0xA7: return QString(QChar(0x25AA));
  case 0xD8: return QString(QChar(0x27A2));
  case 0xFC: return QString(QChar(0x2714));
  default: return QString(c);
  }
}

ListType listTypeForNfc(int nfc)
{
  switch (nfc) {
  case 1: return ListType::UpperRoman;
  case 2: return ListType::LowerRoman;
  case 3: return ListType::UpperAlpha;
  case 4: return ListType::LowerAlpha;
  case 23:
  case 255: return ListType::UnicodeBullet;
  default: return ListType::Decimal;
  }
}

int pixels(int twips)
{
  return int((qint64(twips) * 96 + (twips >= 0 ? 720 : -720)) / 1440);
}

} // namespace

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
  target.remove(QLatin1Char('\r'));
  target.remove(QLatin1Char('\n'));
  return target;
}

void Reader::fieldEnd()
{
  if (!m_fields.empty())
    m_fields.pop_back();
}

void Reader::pictWord(QByteArrayView w, bool hasParam, int p)
{
  static const struct { const char* word; int kind; } kinds[] = {
    {"pngblip", 1}, {"jpegblip", 2}, {"wmetafile", 3}, {"emfblip", 4}, {"dibitmap", 5}, {"wbitmap", 6},
    {"macpict", 6}, {"pmmetafile", 6}};
  for (const auto& k : kinds) {
    if (w == k.word) {
      m_pict.kind = k.kind;
      return;
    }
  }
  const int v = qBound(0, p, 10000000);
  if (w == "picw")
    m_pict.picw = v;
  else if (w == "pich")
    m_pict.pich = v;
  else if (w == "picwgoal")
    m_pict.goalw = v;
  else if (w == "pichgoal")
    m_pict.goalh = v;
  else if (w == "picscalex")
    m_pict.scalex = qBound(1, p, 10000);
  else if (w == "picscaley")
    m_pict.scaley = qBound(1, p, 10000);
}

void Reader::endPicture()
{
  const PictureBuild pict = std::move(m_pict);
  m_pict = PictureBuild();
  if (m_state.dest != Dest::Text && m_state.dest != Dest::FieldResult && m_state.dest != Dest::Field)
    return;
  QByteArray data = pict.bin.isEmpty() ? fromLooseHex(pict.hex) : pict.bin;
  Item item;
  item.kind = ItemKind::Picture;
  switch (pict.kind) {
  case 1: item.picture.className = QStringLiteral("TPNGObject"); break;
  case 2: item.picture.className = QStringLiteral("TJPEGImage"); break;
  case 3:
    item.picture.className = QStringLiteral("TMetafile");
    data = placeableWmf(data, pict.picw, pict.pich);
    break;
  case 4: item.picture.className = QStringLiteral("TMetafile"); break;
  case 5:
    item.picture.className = QStringLiteral("TBitmap");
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
  if (pict.kind == 1 || pict.kind == 2 || pict.kind == 5) {
    QBuffer buffer(&item.picture.data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    natural = reader.size();
  } else if (pict.picw > 0 && pict.pich > 0) {
    natural = QSize(int(qint64(pict.picw) * 96 / 2540), int(qint64(pict.pich) * 96 / 2540));
  }
  const int goalW = pict.goalw > 0 ? pixels(int(qint64(pict.goalw) * pict.scalex / 100)) : 0;
  const int goalH = pict.goalh > 0 ? pixels(int(qint64(pict.goalh) * pict.scaley / 100)) : 0;
  const bool metafile = pict.kind == 3 || pict.kind == 4;
  if (goalW > 0 && goalH > 0 && (metafile || qAbs(goalW - natural.width()) > 1
                                 || qAbs(goalH - natural.height()) > 1)) {
    item.extras.width = goalW;
    item.extras.height = goalH;
  } else if (metafile && natural.isValid()) {
    item.extras.width = natural.width();
    item.extras.height = natural.height();
  }
  if (!m_state.link.isEmpty()) {
    item.isLink = true;
    item.tag = m_state.link;
  }
  addItem(std::move(item));
}

void Reader::listWord(QByteArrayView w, bool hasParam, int p)
{
  switch (m_state.dest) {
  case Dest::List:
    if (w == "listid")
      m_listBuild.id = p;
    return;
  case Dest::ListLevel:
    if (w == "levelnfc" || w == "levelnfcn")
      m_levelBuild.nfc = p;
    else if (w == "levelstartat")
      m_levelBuild.start = qBound(0, p, 32767);
    else if (w == "li" || w == "lin")
      m_levelBuild.li = qBound(-31680, p, 31680);
    else if (w == "fi")
      m_levelBuild.fi = qBound(-31680, p, 31680);
    else if (w == "f")
      m_levelBuild.font = p;
    return;
  case Dest::ListOverride:
    if (w == "listid")
      m_overrideId = p;
    else if (w == "ls")
      m_overrideLs = p;
    return;
  default:
    return;
  }
}

void Reader::pnWord(QByteArrayView w, bool hasParam, int p)
{
  PnDef& pn = m_state.pn;
  if (w == "pnlvlblt") {
    pn.level = 1;
    pn.type = int(ListType::UnicodeBullet);
  } else if (w == "pnlvlbody") {
    pn.level = 1;
  } else if (w == "pnlvl") {
    pn.level = qBound(1, p, 9);
  } else if (w == "pndec" || w == "pncard" || w == "pnord") {
    pn.type = int(ListType::Decimal);
  } else if (w == "pnucltr") {
    pn.type = int(ListType::UpperAlpha);
  } else if (w == "pnlcltr") {
    pn.type = int(ListType::LowerAlpha);
  } else if (w == "pnucrm") {
    pn.type = int(ListType::UpperRoman);
  } else if (w == "pnlcrm") {
    pn.type = int(ListType::LowerRoman);
  } else if (w == "pnstart") {
    pn.start = qBound(0, p, 32767);
  } else if (w == "pnindent") {
    pn.indentTwips = qBound(0, p, 31680);
  } else if (w == "pnf") {
    m_state.chr.font = p;
  }
}

int Reader::listStyleForPn(const PnDef& pn)
{
  TRVListInfo list;
  for (int l = 0; l < qMax(1, pn.level); ++l) {
    TRVListLevel level;
    level.listType = ListType(pn.type);
    level.startFrom = pn.start;
    level.leftIndent = pixels(pn.indentTwips) * (l + 1);
    level.markerIndent = pixels(pn.indentTwips) * l;
    level.firstIndent = 0;
    if (level.listType == ListType::UnicodeBullet)
      level.formatStringW = bulletFromLevelText(pn.before);
    else
      level.formatStringW = pn.before + QStringLiteral("%%1:s").arg(l) + pn.after;
    list.levels.append(level);
  }
  const auto& styles = m_doc.styles.listStyles;
  for (int i = 0; i < styles.size(); ++i) {
    if (styles[i].hasSameFormatting(list))
      return i;
  }
  list.standard = false;
  list.lstId = int(styles.size()) + 1;
  m_doc.styles.listStyles.append(list);
  return int(styles.size()) - 1;
}

int Reader::listStyleForLs(int ls)
{
  const auto cached = m_lsStyles.constFind(ls);
  if (cached != m_lsStyles.constEnd())
    return *cached;
  const int id = m_overrides.value(ls, 0);
  const ListDef* def = nullptr;
  for (const ListDef& d : m_lists) {
    if (d.id == id && id != 0)
      def = &d;
  }
  if (!def && ls - 1 < m_lists.size())
    def = &m_lists[ls - 1];
  TRVListInfo list;
  if (def) {
    for (const ListLevelDef& l : def->levels) {
      if (list.levels.size() >= 9)
        break;
      TRVListLevel level;
      level.listType = listTypeForNfc(l.nfc);
      level.startFrom = l.start;
      level.leftIndent = pixels(l.li);
      level.markerIndent = qMax(0, pixels(l.li + l.fi));
      level.firstIndent = 0;
      const QString text = l.text.mid(1);
      if (level.listType == ListType::UnicodeBullet) {
        level.formatStringW = bulletFromLevelText(text);
      } else {
        QString format;
        for (QChar c : text) {
          if (c.unicode() < 9)
            format += QStringLiteral("%%1:s").arg(c.unicode());
          else if (c != QLatin1Char(';'))
            format += c;
        }
        level.formatStringW = format;
      }
      list.levels.append(level);
    }
    list.lstId = def->id > 0 ? def->id : 0;
  } else {
    warn(QStringLiteral("a paragraph refers to list %1, which the list table does not define").arg(ls));
  }
  if (list.levels.isEmpty()) {
    TRVListLevel level;
    level.listType = ListType::UnicodeBullet;
    level.formatStringW = QString(QChar(0x2022));
    list.levels.append(level);
  }
  int index = -1;
  const auto& styles = m_doc.styles.listStyles;
  for (int i = 0; i < styles.size() && index < 0; ++i) {
    if (styles[i].hasSameFormatting(list))
      index = i;
  }
  if (index < 0) {
    list.standard = false;
    if (list.lstId <= 0)
      list.lstId = int(styles.size()) + 1;
    m_doc.styles.listStyles.append(list);
    index = int(styles.size()) - 1;
  }
  m_lsStyles.insert(ls, index);
  return index;
}

void Reader::addMarker(ItemList& items, qsizetype at, int listNo, int level, int paraNo)
{
  const TRVListInfo& list = m_doc.styles.listStyles[listNo];
  Item marker;
  marker.kind = ItemKind::Marker;
  marker.listNo = listNo;
  marker.level = qBound(0, level, int(list.levels.size()) - 1);
  marker.startFrom = list.levels[marker.level].startFrom;
  marker.paraNo = paraNo;
  Item& first = items[size_t(at)];
  marker.flags = first.flags & ~ItemFlag::UnicodeText;
  first.setContinuesParagraph();
  items.insert(items.begin() + at, std::move(marker));
}

} // namespace qv::doc::rtf
