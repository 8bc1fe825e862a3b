// RTF writer: pictures (JPEG as JPEG, metafiles as WMF — EMF converted, kept as EMF only when it cannot be
// played — the rest as PNG) and tables with merged and nested cells. QtCore, QtGui (QImage).
#include "platform/document/rtf_writer_p.h"

#include "platform/document/emf_to_wmf.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

namespace qv::doc::rtfw {

namespace {

QByteArray num(int v)
{
  return QByteArray::number(v);
}

// Needs more than the 22 header bytes that writePicture strips, and the expected little-endian key
// at the start.
bool isPlaceableWmf(const QByteArray& d)
{
  return d.size() > 22 && qFromLittleEndian<quint32>(d.constData()) == 0x9AC6CDD7u;
}

bool isEmf(const QByteArray& d)
{
  // The first 32-bit record type must be 1 and " EMF" must sit at offset 40; the size check also
  // keeps emfBlip's frame read at bytes 24..39 in range.
  return d.size() > 44 && qFromLittleEndian<quint32>(d.constData()) == 1 && d.mid(40, 4) == " EMF";
}

struct MetafileBlip {
  // word is the picture-type control word and body holds the bytes written as hex; warning stays
  // empty when nothing needs reporting.
  QByteArray word, body;
  int picw = 1, pich = 1; // 0.01 mm
  QString warning;
};

// An EMF becomes WMF; it is kept as EMF, which current readers accept, only when it cannot be played.
MetafileBlip emfBlip(const QByteArray& data)
{
  // On success the converted WMF loses its first 22 bytes, as placeable WMF does in writePicture,
  // and its frame gives the size, at least 1 each way; the records WMF cannot draw are named in
  // the warning.
  MetafileBlip b;
  const EmfConversion wmf = convertEmfToWmf(data);
  if (wmf.ok) {
    if (!wmf.dropped.isEmpty())
      b.warning = QStringLiteral("an EMF picture was written as WMF without what WMF cannot draw: %1")
                    .arg(wmf.dropped.join(QStringLiteral(", ")));
    b.word = "\\wmetafile8";
    b.body = wmf.wmf.mid(22);
    b.picw = qMax(1, wmf.frameWidth);
    b.pich = qMax(1, wmf.frameHeight);
    return b;
  }
  b.warning = QStringLiteral("EMF pictures were written as EMF (\\emfblip), not converted to WMF");
  b.word = "\\emfblip";
  b.body = data;
  const char* frame = data.constData() + 24; // left, top, right, bottom in 0.01 mm
  const qint64 l = qFromLittleEndian<qint32>(frame), t = qFromLittleEndian<qint32>(frame + 4);
  const qint64 r = qFromLittleEndian<qint32>(frame + 8), bottom = qFromLittleEndian<qint32>(frame + 12);
  // The frame is clamped to 1..1,000,000 so a reversed or huge rectangle still gives a usable picw
  // and pich.
  b.picw = int(qBound(qint64(1), r - l, qint64(1000000)));
  b.pich = int(qBound(qint64(1), bottom - t, qint64(1000000)));
  return b;
}

QSize naturalSize(const QByteArray& data)
{
  // QBuffer needs a non-const QByteArray, hence the copy. QImageReader reads only the size, and an
  // unreadable image gives an invalid QSize that writePicture replaces.
  QByteArray copy = data;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  return QImageReader(&buffer).size();
}

} // namespace

void Writer::writePicture(const Item& item)
{
  const QByteArray& data = item.picture.data;
  const QString& cls = item.picture.className;
  QByteArray blip, body = data;
  QSize px;
  int picw = 0, pich = 0;
  if (cls == QLatin1String("TMetafile") && isPlaceableWmf(data)) {
    // Bounds sit at bytes 6..13 as signed 16-bit values and units per inch at byte 14, at least 1.
    // With bounds 0..1440 at 1440 per inch, picw is 2540 (0.01 mm) and the pixel width is 96.
    const int l = qint16(qFromLittleEndian<quint16>(data.constData() + 6));
    const int t = qint16(qFromLittleEndian<quint16>(data.constData() + 8));
    const int r = qint16(qFromLittleEndian<quint16>(data.constData() + 10));
    const int b = qint16(qFromLittleEndian<quint16>(data.constData() + 12));
    const int inch = qMax(1, int(qFromLittleEndian<quint16>(data.constData() + 14)));
    picw = (r - l) * 2540 / inch;
    pich = (b - t) * 2540 / inch;
    px = QSize((r - l) * 96 / inch, (b - t) * 96 / inch);
    blip = "\\wmetafile8";
    body = data.mid(22);
  } else if (cls == QLatin1String("TMetafile") && isEmf(data)) {
    const MetafileBlip emf = emfBlip(data);
    if (!emf.warning.isEmpty())
      warn(emf.warning);
    blip = emf.word;
    body = emf.body;
    picw = emf.picw;
    pich = emf.pich;
    // Converts 0.01 mm to pixels at 96 per inch: 2540 becomes 96.
    px = QSize(picw * 96 / 2540, pich * 96 / 2540);
  } else if (cls == QLatin1String("TJPEGImage")) {
    blip = "\\jpegblip";
    px = naturalSize(data);
  } else if (cls == QLatin1String("TPNGObject")) {
    blip = "\\pngblip";
    px = naturalSize(data);
  } else {
    // Any other class is decoded by QImage and re-encoded as PNG.
    const QImage image = QImage::fromData(data);
    if (image.isNull()) {
      warn(QStringLiteral("a picture that does not decode was left out"));
      return;
    }
    body.clear();
    QBuffer buffer(&body);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    blip = "\\pngblip";
    px = image.size();
  }
  // Without a usable pixel size, the item's own width and height stand in, at least 1 each.
  if (!px.isValid() || px.isEmpty())
    px = QSize(qMax(1, item.extras.width), qMax(1, item.extras.height));
  // Bitmaps have no metafile size, so picw and pich take the pixel size.
  if (picw == 0) {
    picw = px.width();
    pich = px.height();
  }
  // The displayed size prefers the item's extras and is scaled by 15 into twips for the goal
  // values.
  const int shownW = item.extras.width > 0 ? item.extras.width : px.width();
  const int shownH = item.extras.height > 0 ? item.extras.height : px.height();
  m_out += "{\\pict" + blip + "\\picw" + num(picw) + "\\pich" + num(pich) + "\\picwgoal" + num(shownW * 15)
           + "\\pichgoal" + num(shownH * 15) + '\n';
  const QByteArray hex = body.toHex();
  // Hex goes out in 128-character lines, 64 bytes each.
  for (qsizetype i = 0; i < hex.size(); i += 128) {
    m_out += QByteArrayView(hex).sliced(i, qMin<qsizetype>(128, hex.size() - i));
    m_out += '\n';
  }
  m_out += '}';
}

QByteArray Writer::rowDefinition(const Table& table, int row, const std::vector<int>& rights, int level)
{
  // Gap and left padding both come from cellPadding scaled by 15; every bordered side uses the
  // table's single width and colour.
  QByteArray def = "\\trowd\\trgaph" + num(table.cellPadding * 15) + "\\trleft0\\trpaddl" + num(table.cellPadding * 15)
                   + "\\trpaddfl3";
  const int bw = table.cellBorderWidth > 0 ? table.cellBorderWidth * 15 : 0;
  const int bc = colorIndex(table.cellBorderColor);
  for (int c = 0; c < table.cols; ++c) {
    const TableCell& cell = table.cell(row, c);
    int originRow = row, originCol = c;
    // A missing cell lies inside some earlier cell's span; the search walks up and left for the
    // existing cell whose rowSpan and colSpan cover it.
    if (!cell.exists) {
      // Find the merged cell covering this one; only its first column writes a continuation cell.
      bool found = false;
      for (int r = row; r >= 0 && !found; --r) {
        for (int k = c; k >= 0 && !found; --k) {
          const TableCell& o = table.cell(r, k);
          if (o.exists && r + o.rowSpan > row && k + o.colSpan > c)
            originRow = r, originCol = k, found = true;
        }
      }
      // Only a missing cell below the origin row and in the origin's own column writes a \clvmrg
      // cell; horizontally covered cells are skipped because the origin's \cellx already reaches
      // past them.
      if (!found || originRow == row || originCol != c)
        continue;
    }
    const TableCell& origin = table.cell(originRow, originCol);
    if (!cell.exists)
      def += "\\clvmrg";
    else if (origin.rowSpan > 1)
      def += "\\clvmgf";
    if (origin.vAlign >= 0 && origin.vAlign <= 2) {
      static const char* const v[] = {"\\clvertalt", "\\clvertalc", "\\clvertalb"};
      def += v[origin.vAlign];
    }
    if (const int color = colorIndex(origin.color))
      def += "\\clcbpat" + num(color);
    if (bw > 0) {
      const bool sides[4] = {origin.visibleBorders.left, origin.visibleBorders.right, origin.visibleBorders.top,
                             origin.visibleBorders.bottom};
      static const char* const names[4] = {"\\clbrdrl", "\\clbrdrr", "\\clbrdrt", "\\clbrdrb"};
      for (int s = 0; s < 4; ++s) {
        if (sides[s])
          def += QByteArray(names[s]) + "\\brdrs\\brdrw" + num(bw) + (bc ? "\\brdrcf" + num(bc) : QByteArray());
      }
    }
    // The right edge is that of the last column the origin spans, clamped to the table: an origin
    // in column 1 with colSpan 2 uses rights[2].
    def += "\\cellx" + num(rights[size_t(qMin(table.cols, originCol + origin.colSpan) - 1)]);
  }
  return def;
}

void Writer::writeTable(const Table& table, int level)
{
  // Tables with no rows or columns, or whose cell count differs from rows * cols, write nothing.
  if (table.rows <= 0 || table.cols <= 0 || table.cells.size() != size_t(table.rows) * size_t(table.cols))
    return;
  // Column widths: from single-column cells that know theirs, else an even share of 6.25 inches.
  std::vector<int> widths(size_t(table.cols), qMax(300, 9000 / table.cols));
  // The first existing single-column cell in a column with a bestWidth sets that column's width,
  // scaled by 15.
  for (int c = 0; c < table.cols; ++c) {
    for (int r = 0; r < table.rows; ++r) {
      const TableCell& cell = table.cell(r, c);
      if (cell.exists && cell.colSpan == 1 && cell.bestWidth > 0) {
        widths[size_t(c)] = cell.bestWidth * 15;
        break;
      }
    }
  }
  // rights holds cumulative right edges: two default columns of 4500 give 4500 and 9000.
  std::vector<int> rights;
  int x = 0;
  for (int w : widths)
    rights.push_back(x += w);
  for (int r = 0; r < table.rows; ++r) {
    const QByteArray def = rowDefinition(table, r, rights, level);
    // Top-level rows state the definition before their cells and again before \row.
    if (level == 1)
      m_out += def + '\n';
    for (int c = 0; c < table.cols; ++c) {
      const TableCell& cell = table.cell(r, c);
      if (cell.exists) {
        writeItems(cell.items, level);
        continue;
      }
      // The nearest existing cell above in this column decides: if its span reaches this row, an
      // empty cell is written for the vertically merged position.
      bool continuation = false;
      for (int k = r - 1; k >= 0 && !continuation; --k) {
        const TableCell& o = table.cell(k, c);
        if (o.exists) {
          continuation = k + o.rowSpan > r;
          break;
        }
      }
      if (continuation)
        writeItems({}, level);
    }
    if (level == 1)
      m_out += def + "\\row\n";
    else
      m_out += "{\\*\\nesttableprops" + def + "\\nestrow}{\\nonesttables\\par}\n";
  }
}

} // namespace qv::doc::rtfw
