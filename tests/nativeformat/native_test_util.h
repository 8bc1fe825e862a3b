// Small helpers for building native streams by hand in tests: lines with CR LF, binary blocks.
#pragma once

#include <QByteArray>
#include <QtEndian>

namespace qv::test {

// Lines joined with CR LF, each line ended.
inline QByteArray lines(std::initializer_list<QByteArray> ls)
{
  QByteArray out;
  for (const QByteArray& l : ls)
    out += l + "\r\n";
  return out;
}

inline QByteArray block(const QByteArray& bytes)
{
  char len[4];
  qToLittleEndian(qint32(bytes.size()), len);
  return QByteArray(len, 4) + bytes;
}

inline QByteArray shortString(const QByteArray& s)
{
  return char(s.size()) + s;
}

} // namespace qv::test
