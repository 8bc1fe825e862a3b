// Word boxes as a PDF page could report them (any position, size, font name, text) through the layout builder,
// the empty-line removal and the RTF writer. poppler itself is not fuzzed here; what it hands us is.
#include "platform/document/rtf_writer.h"
#include "platform/pdfread/pdf_layout.h"
#include "platform/pdfread/pdf_open.h"

#include <cstddef>
#include <cstdint>

namespace {

// Each word: 5 signed bytes (x, y, width, height, size; scaled), a font byte and a text length, then the text.
bool nextWord(const uint8_t*& p, const uint8_t* end, qv::pdfread::PdfWord& w)
{
  if (end - p < 7)
    return false;
  static const char* fonts[] = {"ArialMT", "ABCDEF+Arial-BoldItalicMT", "Times-Italic", "", "Courier,Bold", "x-"};
  const auto s = [](uint8_t b) { return double(int8_t(b)); };
  w.box = QRectF(s(p[0]) * 5, s(p[1]) * 7, s(p[2]), s(p[3]));
  w.fontSize = s(p[4]) / 4;
  w.fontName = QString::fromLatin1(fonts[p[5] % 6]);
  w.spaceAfter = p[5] & 0x80;
  const size_t length = std::min<size_t>(p[6] % 16, size_t(end - p - 7));
  w.text = QString::fromUtf8(reinterpret_cast<const char*>(p + 7), qsizetype(length));
  p += 7 + length;
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  qv::pdfread::PdfDocumentBuilder builder;
  const uint8_t* p = data;
  const uint8_t* end = data + size;
  qv::pdfread::PdfPageWords page{QSizeF(612, 792), {}};
  qv::pdfread::PdfWord w;
  while (nextWord(p, end, w)) {
    if (w.text == QLatin1String("\f")) { // a form feed ends the page
      builder.addPage(page);
      page.words.clear();
      continue;
    }
    page.words.push_back(w);
  }
  builder.addPage(page);
  qv::doc::Document d = builder.takeDocument();
  qv::pdfread::RemoveEmptyLines(d.items);
  (void)qv::pdfread::isConversionFailure(d);
  (void)qv::doc::rtfBytes(d);
  return 0;
}
