// A document written as a PDF file with its pages laid out exactly as printing lays them out
// (platform/report): header, footer and links on every page. What the Convert to PDF dialog and the command
// line call. QtGui only; no widgets.
#pragma once

#include "platform/document/document.h"
#include "platform/pdfwriter/pdf_options.h"
#include "platform/report/page_settings.h"
#include "platform/report/print_progress.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;

namespace qv::pdfwriter {

struct PdfExportOptions {
  QSizeF paper = QSizeF(595, 842); // points, any orientation
  bool landscape = false;
  PageSettings page;               // margins, header, footer, first page number
  bool clipMargins = false;
  PdfWriterOptions pdf;
  ProgressCallback formatting;     // pages as they are laid out
  ProgressCallback writing;        // Starting, PageDone with each page drawn, Finished
  // Before each page is drawn: its 0-based index and the page count (status texts that say "i of n").
  std::function<void(int pageIndex, int pageCount)> pageStarting;
  // Called after each page's content, header and footer, with the painter in points from the paper's
  // top-left corner: where a caller draws what the pages need beyond the printed ones.
  std::function<void(QPainter& painter, int pageIndex, int pageCount)> afterPage;
};

struct PdfExportResult {
  bool ok = false;
  QString error; // one line naming the file and the reason, set when !ok
  int pages = 0;
};

// Writes `path` atomically: a failure leaves an existing file as it was. Needs a QGuiApplication (fonts).
PdfExportResult exportPdf(const doc::Document& document, const QString& path, const PdfExportOptions& options);
PdfExportResult exportPdfToBuffer(const doc::Document& document, QByteArray* bytes, const PdfExportOptions& options);

// Where a hyperlink goes in a document of `pageCount` pages: "PAGE#n" (any letter case) is the top of page n
// (n counted from 1; 1 when no number follows; past the end means the last page; none for n < 1), anything
// else a web address.
struct LinkTarget {
  bool isPage = false;
  int pageIndex = -1; // 0-based; -1 when a page link points nowhere
  QString uri;
};
LinkTarget linkTarget(const QString& target, int pageCount);

} // namespace qv::pdfwriter
