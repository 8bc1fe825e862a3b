// Writing a qpdf document to a file atomically (a temporary file beside the target, renamed over it when
// complete), unencrypted, as PDF 1.4 at least. Used by PdfDocument only.
#pragma once

#include <QString>

#include <functional>

class QPDF;

namespace qv::pdfkit {

// False with `error` naming the file and the reason; the target is then untouched. `progress` gets 0..100.
bool writePdfFile(QPDF& pdf, const QString& path, const std::function<void(int)>& progress, QString* error);

} // namespace qv::pdfkit
