// Windows metafile record writer with its object slot table. QtCore only.
#include "platform/document/wmf_writer.h"

#include <QtEndian>

namespace qv::doc::wmf {

// Clamps to the signed 16-bit range, then stores the two's-complement bits. Example: -1 writes FF
// FF and 40000 writes 32767.
Params& Params::i16(int v)
{
  return u16(quint32(quint16(qint16(qBound(-32768, v, 32767)))));
}

Params& Params::u16(quint32 v)
{
  m_data.append(char(v & 0xFF));
  m_data.append(char((v >> 8) & 0xFF));
  return *this;
}

Params& Params::u32(quint32 v)
{
  // The low word is written first, matching the little-endian layout of every field.
  u16(v & 0xFFFF);
  return u16(v >> 16);
}

Params& Params::bytes(QByteArrayView b)
{
  m_data.append(b);
  // Pads to a whole 16-bit word, since record sizes are counted in words.
  if (m_data.size() % 2)
    m_data.append('\0');
  return *this;
}

void Writer::record(Function f, const Params& p)
{
  // Size in words is 3 for the 32-bit size and 16-bit function, plus the parameters rounded up.
  // Example: 5 parameter bytes give 3 + 3 = 6.
  const quint32 words = quint32(3 + (p.data().size() + 1) / 2);
  Params head;
  head.u32(words).u16(f);
  m_records += head.data();
  m_records += p.data();
  if (p.data().size() % 2)
    m_records += '\0';
  m_maxRecordWords = qMax(m_maxRecordWords, words);
}

int Writer::createObject(Function f, const Params& p)
{
  size_t slot = 0;
  // Deleted slots are reused lowest first, so returned indices follow the slot rule described for
  // this class.
  while (slot < m_slots.size() && m_slots[slot])
    ++slot;
  if (slot == m_slots.size())
    m_slots.push_back(true);
  else
    m_slots[slot] = true;
  record(f, p);
  return int(slot);
}

void Writer::deleteObject(int slot)
{
  // A slot out of range or already free writes no record.
  if (slot < 0 || size_t(slot) >= m_slots.size() || !m_slots[size_t(slot)])
    return;
  record(META_DELETEOBJECT, Params().u16(quint32(slot)));
  m_slots[size_t(slot)] = false;
}

QByteArray placeableHeader(int width, int height, int unitsPerInch)
{
  Params placeable;
  placeable.u32(0x9AC6CDD7u).u16(0).i16(0).i16(0).i16(width).i16(height).u16(quint32(unitsPerInch)).u32(0);
  quint16 sum = 0;
  // The checksum is the XOR of the first ten little-endian words (20 bytes) of the header.
  for (int i = 0; i < 10; ++i)
    sum ^= qFromLittleEndian<quint16>(placeable.data().constData() + 2 * i);
  placeable.u16(sum);
  return placeable.data();
}

QByteArray Writer::finish(int width, int height, int unitsPerInch) const
{
  // The total is 9 header words, the records, and the 3-word EOF record.
  const quint32 totalWords = quint32(9 + m_records.size() / 2 + 3);
  Params header;
  // The object count is the slot table's size, the most slots ever in use. The largest record is
  // at least the 3-word EOF.
  header.u16(1).u16(9).u16(0x0300).u32(totalWords).u16(quint32(m_slots.size())).u32(m_maxRecordWords).u16(0);
  QByteArray out = placeableHeader(width, height, unitsPerInch) + header.data() + m_records;
  out += Params().u32(3).u16(META_EOF).data();
  return out;
}

} // namespace qv::doc::wmf
