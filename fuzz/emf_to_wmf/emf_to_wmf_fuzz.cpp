// libFuzzer target for the EMF → WMF converter: any input converts or is refused without crashing, and a
// converted picture is a placeable WMF whose records add up to its header's size. Depends on qv_document only.
#include "platform/document/emf_to_wmf.h"

#include <QtEndian>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const qv::doc::EmfConversion conv = qv::doc::convertEmfToWmf(bytes);
  if (!conv.ok)
    return 0;
  const QByteArray& w = conv.wmf;
  if (w.size() < 22 + 18 + 6 || qFromLittleEndian<quint32>(w.constData()) != 0x9AC6CDD7u)
    std::abort();
  if (qint64(qFromLittleEndian<quint32>(w.constData() + 22 + 6)) * 2 != w.size() - 22)
    std::abort();
  qsizetype at = 22 + 18;
  while (at < w.size()) {
    const qint64 record = qint64(qFromLittleEndian<quint32>(w.constData() + at)) * 2;
    if (record < 6 || at + record > w.size())
      std::abort();
    at += record;
  }
  return 0;
}
