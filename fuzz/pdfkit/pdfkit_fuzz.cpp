// libFuzzer target for the PDF wizard's toolkit: the input is loaded as a PDF file (encrypted ones with the
// password "pw"), its pages copied into a second copy of itself, extracted, deleted and the result written, so
// qpdf's repair, page tree, object copying and stream decoding all meet damaged input. Depends on qv_pdfkit.
#include "platform/pdfkit/pdf_document.h"
#include "fuzz/fuzz_work_folder.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const qv::fuzz::WorkFolder work(QStringLiteral("qv-pdfkit-fuzz"));
  const QString& folder = work.path;
  const QString input = folder + QStringLiteral("/input.pdf");
  if (!qv::fuzz::writeInput(input, data, size))
    return 0;
  const auto password = [](const QString&, qv::pdfkit::PasswordAsker, QString* answer) {
    *answer = QStringLiteral("pw");
    return true;
  };
  qv::pdfkit::PdfDocument document;
  document.setPasswordHandler(password);
  if (!document.load(input))
    return 0;
  const int pages = document.pageCount();
  document.insertPages(input, QStringLiteral("1"), pages);
  document.extractPages(QString(), folder + QStringLiteral("/extract.pdf"));
  document.deletePages(QStringLiteral("1"));
  document.setTitle(QStringLiteral("Altered Document"));
  document.save(folder + QStringLiteral("/output.pdf"));
  return 0;
}
