// Writes Windows metafile records and the placeable file around them, keeping the object slot table the way
// WMF players fill it (a new object takes the lowest free slot). QtCore only.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace qv::doc::wmf {

enum Function : quint16 {
  META_EOF = 0x0000,
  META_SAVEDC = 0x001E,
  META_SETBKMODE = 0x0102,
  META_SETROP2 = 0x0104,
  META_SETPOLYFILLMODE = 0x0106,
  META_SETSTRETCHBLTMODE = 0x0107,
  META_RESTOREDC = 0x0127,
  META_SELECTOBJECT = 0x012D,
  META_SETTEXTALIGN = 0x012E,
  META_DIBCREATEPATTERNBRUSH = 0x0142,
  META_DELETEOBJECT = 0x01F0,
  META_SETBKCOLOR = 0x0201,
  META_SETTEXTCOLOR = 0x0209,
  META_SETWINDOWORG = 0x020B,
  META_SETWINDOWEXT = 0x020C,
  META_LINETO = 0x0213,
  META_MOVETO = 0x0214,
  META_SETMAPPERFLAGS = 0x0231,
  META_CREATEPENINDIRECT = 0x02FA,
  META_CREATEFONTINDIRECT = 0x02FB,
  META_CREATEBRUSHINDIRECT = 0x02FC,
  META_POLYGON = 0x0324,
  META_POLYLINE = 0x0325,
  META_EXCLUDECLIPRECT = 0x0415,
  META_INTERSECTCLIPRECT = 0x0416,
  META_ELLIPSE = 0x0418,
  META_RECTANGLE = 0x041B,
  META_SETPIXEL = 0x041F,
  META_POLYPOLYGON = 0x0538,
  META_EXTFLOODFILL = 0x0548,
  META_ROUNDRECT = 0x061C,
  META_PATBLT = 0x061D,
  META_ARC = 0x0817,
  META_PIE = 0x081A,
  META_CHORD = 0x0830,
  META_EXTTEXTOUT = 0x0A32,
  META_STRETCHDIB = 0x0F43,
};

// Little-endian parameter bytes of one record.
class Params {
public:
  Params& i16(int v);
  Params& u16(quint32 v);
  Params& u32(quint32 v);
  Params& bytes(QByteArrayView b);
  const QByteArray& data() const { return m_data; }

private:
  QByteArray m_data;
};

// The 22-byte header of a placeable file: a bounding box from (0, 0) in units of `unitsPerInch`, and its
// checksum. Sides are 1 to 32767 units.
QByteArray placeableHeader(int width, int height, int unitsPerInch);

class Writer {
public:
  void record(Function f, const Params& p);
  // Creates an object in the lowest free slot and returns the slot.
  int createObject(Function f, const Params& p);
  void deleteObject(int slot);
  void selectObject(int slot) { record(META_SELECTOBJECT, Params().u16(quint32(slot))); }
  qsizetype size() const { return m_records.size(); }
  // The placeable file: 22-byte header (bbox in units of `unitsPerInch`, checksum), WMF header, records, EOF.
  QByteArray finish(int width, int height, int unitsPerInch) const;

private:
  QByteArray m_records;
  std::vector<bool> m_slots;
  quint32 m_maxRecordWords = 3;
};

} // namespace qv::doc::wmf
