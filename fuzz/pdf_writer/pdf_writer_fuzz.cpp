// libFuzzer target for the PDF writer: RTF or HTML bytes (told apart as File › Open does) read into a
// document, laid out and written as PDF in memory with options picked from the input, so every embedding
// mode, both versions and protection are exercised. The output must be a PDF. Depends on qv_pdfexport.
#include "platform/document/rtf_reader.h"
#include "platform/document/text_io.h"
#include "platform/editor/html_import.h"
#include "platform/pdfwriter/document_pdf.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

namespace {

qv::pdfwriter::PdfExportOptions optionsFor(const QByteArrayView bytes)
{
  using namespace qv::pdfwriter;
  const size_t h = qHash(bytes);
  PdfExportOptions options;
  options.paper = pdfPapers().at(int(h % 19)).points;
  options.landscape = h & 0x40;
  options.pdf.embedding = FontEmbedding(int((h >> 8) % 4));
  options.pdf.version = (h & 0x800) ? PdfVersion::V1_3 : PdfVersion::V1_4;
  options.pdf.protection.enabled = h & 0x1000;
  options.pdf.protection.userPassword = QStringLiteral("u");
  options.pdf.protection.ownerPassword = QStringLiteral("o");
  options.pdf.autoCreateUrls = h & 0x2000;
  options.page.header.text = QStringLiteral("&p / &P");
  options.page.footer.text = QString::fromUtf8("Fußzeile Ж");
  return options;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static int argc = 1;
  static char name[] = "fuzz_pdf_writer";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  qv::doc::Document document;
  if (bytes.startsWith("{\\rtf")) {
    qv::doc::readRtf(bytes, document);
  } else {
    document = qv::editor::importHtml(qv::doc::decodeHtmlBytes(bytes, 1252), [](const QString&, int w, int h) {
      return qv::editor::HtmlPicture{{QStringLiteral("TBitmap"), qv::editor::placeholderBitmap(qMin(w, 64), qMin(h, 64))},
                                     true};
    });
  }
  QByteArray pdf;
  const qv::pdfwriter::PdfExportResult result = qv::pdfwriter::exportPdfToBuffer(document, &pdf, optionsFor(bytes));
  // A page that leaves no text area is the only refusal; anything else must give a PDF file.
  if (result.ok && !pdf.startsWith("%PDF-1."))
    std::abort();
  return 0;
}
