// Little-endian byte strings for hand-built binary fixtures. Header-only; QtCore only.
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <initializer_list>

namespace qv::test {

// Packs the values one after another, each in little-endian order on any host; le16({1}) gives the
// bytes 01 00.
template <typename T>
QByteArray littleEndian(std::initializer_list<T> values)
{
  QByteArray out(qsizetype(values.size() * sizeof(T)), Qt::Uninitialized);
  char* at = out.data();
  for (T v : values) {
    qToLittleEndian<T>(v, at);
    at += sizeof(T);
  }
  return out;
}

// These wrappers fix the element type, so a braced list of plain literals needs no casts.
inline QByteArray le32(std::initializer_list<qint32> values) { return littleEndian(values); }
inline QByteArray le16(std::initializer_list<qint16> values) { return littleEndian(values); }

} // namespace qv::test
