// libFuzzer target for the RTF reader: any input reads without crashing, and whatever was read writes as RTF
// that our reader accepts whole. Plain text detection and reading run on the same bytes. Depends on
// qv_document only.
#include "platform/document/rtf_reader.h"
#include "platform/document/rtf_writer.h"
#include "platform/document/text_io.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  qv::doc::Document doc;
  qv::doc::readRtf(bytes, doc);
  const QByteArray written = qv::doc::rtfBytes(doc);
  qv::doc::Document again;
  if (!qv::doc::readRtf(written, again).ok)
    std::abort(); // our own output must always read
  if (size < 4096) {
    qv::doc::Document text;
    qv::doc::readPlainText(bytes, text);
    qv::doc::plainTextBytes(text);
  }
  return 0;
}
