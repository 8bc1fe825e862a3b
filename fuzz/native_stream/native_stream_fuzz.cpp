// libFuzzer target for the native stream reader: whatever loads must save, load again and reach a fixed point;
// inserting into a document exercises style merging. Depends on qv_nativeformat only.
#include "nativeformat/native_format.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  qv::doc::Document doc;
  const qv::rvf::ReadResult loaded = qv::rvf::LoadDocumentStream(doc, bytes);
  if (loaded.ok) {
    // One save may normalise (an empty style name comes back as the class default); after that, saving and
    // loading must be a fixed point.
    const QByteArray first = qv::rvf::saveDocumentBytes(doc);
    qv::doc::Document second;
    if (!qv::rvf::LoadDocumentStream(second, first).ok)
      std::abort();
    const QByteArray secondBytes = qv::rvf::saveDocumentBytes(second);
    qv::doc::Document third;
    if (!qv::rvf::LoadDocumentStream(third, secondBytes).ok || qv::rvf::saveDocumentBytes(third) != secondBytes)
      std::abort();
  }
  qv::doc::Document target;
  target.items.push_back(qv::doc::textItem(QStringLiteral("x"), 0, 0));
  qv::rvf::InsertDocumentStream(target, bytes, 1);
  return 0;
}
