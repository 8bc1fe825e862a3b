// Printing a document file into a PDF file through the quick-print path (a QPrinter in PDF mode) with the page
// settings the document carries, so headers, footers and pagination can be checked without a printer.
// Reads any file the format table reads. No widgets.
#pragma once

#include "platform/document/document_formats.h"
#include "platform/report/page_settings.h"

#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv::formats {

struct DocumentPrintRequest {
  QString inputPath;
  QString outputPath;              // replaced only by a complete file
  int firstPageNumber = 1;         // what "&p" prints on the first page
  // Empty: the paper the document states (an RTF's page size, turned to landscape when wider than high), else
  // A4 in `orientation`.
  std::optional<QPageSize> paper;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  bool clipMargins = false;
};

struct DocumentPrintResult {
  bool ok = false;
  QString error;        // one line, set when !ok
  QStringList warnings; // from reading the input
  int pages = 0;
  PageSettings settings; // the page settings printed with
  QPageSize paper;       // the paper printed on
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

DocumentPrintResult printDocumentFileToPdf(const doc::DocumentFormats& formats, const DocumentPrintRequest& request);

} // namespace qv::formats
