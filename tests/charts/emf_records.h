// Reading back the EMF files our recorder writes: the records in order, checked against the header.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

namespace qv::test {

// Holds one record's type and all of its bytes, including the 8-byte type and size head, so
// offsets passed to u32 and i32 count from the record start as in the EMF layout. Neither reader
// checks bounds: offset + 4 must not pass the end of data.
struct EmfRecord {
  quint32 type = 0;
  QByteArray data; // the whole record
  quint32 u32(int offset) const { return qFromLittleEndian<quint32>(data.constData() + offset); }
  qint32 i32(int offset) const { return qFromLittleEndian<qint32>(data.constData() + offset); }
};

// ok is set only when walkEmf passed every check; otherwise fault says why, and records keep what
// was read before the failure.
struct EmfWalk {
  bool ok = false;
  QString fault;
  QList<EmfRecord> records;
  QList<quint32> types() const
  {
    QList<quint32> t;
    for (const EmfRecord& r : records)
      t << r.type;
    return t;
  }
  QList<EmfRecord> ofType(quint32 type) const
  {
    QList<EmfRecord> out;
    for (const EmfRecord& r : records)
      if (r.type == type)
        out << r;
    return out;
  }
};

// The header's signature, byte count and record count must match the file; the last record is EOF.
inline EmfWalk walkEmf(const QByteArray& emf)
{
  EmfWalk walk;
  // The header record must be type 1 and at least 108 bytes long, and it must carry the signature
  // at offset 40.
  if (emf.size() < 108 || qFromLittleEndian<quint32>(emf.constData()) != 1
      || qFromLittleEndian<quint32>(emf.constData() + 40) != 0x464D4520) {
    walk.fault = QStringLiteral("no EMF header");
    return walk;
  }
  // The header holds the file's byte count at 48 and its record count at 52.
  if (qFromLittleEndian<quint32>(emf.constData() + 48) != quint32(emf.size())) {
    walk.fault = QStringLiteral("header size differs from file size");
    return walk;
  }
  qsizetype at = 0;
  while (at < emf.size()) {
    if (emf.size() - at < 8) {
      walk.fault = QStringLiteral("cut record");
      return walk;
    }
    const quint32 size = qFromLittleEndian<quint32>(emf.constData() + at + 4);
    // A size below the 8-byte head, not a multiple of 4, or past the end would stall the loop or
    // read beyond the file.
    if (size < 8 || size % 4 || size > emf.size() - at) {
      walk.fault = QStringLiteral("bad record size at %1").arg(at);
      return walk;
    }
    walk.records.append({qFromLittleEndian<quint32>(emf.constData() + at), emf.mid(at, size)});
    at += size;
  }
  if (qFromLittleEndian<quint32>(emf.constData() + 52) != quint32(walk.records.size())) {
    walk.fault = QStringLiteral("record count differs");
    return walk;
  }
  // At least the header record was appended by now, so last() has a record to read.
  walk.ok = walk.records.last().type == 14;
  if (!walk.ok)
    walk.fault = QStringLiteral("no EOF record last");
  return walk;
}

} // namespace qv::test
