// Printing laid-out pages: one painter session on a printer or PDF writer that one or several documents
// print into (each from a new page), the quick print to a printer, and printing into a PDF file.
// QtGui/QtPrintSupport only; no widgets.
#pragma once

#include "platform/report/page_printer.h"

#include <QPainter>
#include <QString>

#include <memory>

class QPagedPaintDevice;
class QPrinter;

namespace qv {

// 1-based pages, both ends included; last 0 means "to the end". Clamped to the pages a document has.
struct PageSpan {
  int first = 1;
  int last = 0;
};

// The pages a print dialog chose on the printer (all of them unless a page range was chosen).
PageSpan pageSpanFromPrinter(const QPrinter& printer);

struct PrintResult {
  bool ok = false;
  QString error;        // one line, set when !ok
  int pagesPrinted = 0;
};

// The device is not owned and must outlive the session. Its page layout is set to each document's paper
// with no margins of its own (a printer is switched to full-page mode), so the page margins are the real
// ones. Painting starts with the first page printed and ends with finish() or the destructor.
class PrintSession {
public:
  explicit PrintSession(QPagedPaintDevice* device);
  ~PrintSession();
  PrintSession(const PrintSession&) = delete;
  PrintSession& operator=(const PrintSession&) = delete;

  // Prints the span's pages; `printing` gets Starting, PageDone with each page number, then Finished.
  // Returns false (see error()) when the device refuses to start or to take a page.
  bool printDocument(const PagePrinter& pages, PageSpan span = {}, const ProgressCallback& printing = {});
  bool finish();

  QString error() const { return m_error; }
  int pagesPrinted() const { return m_pagesPrinted; }
  bool isActive() const { return m_painter.isActive(); }
  // The file that messages about a failed write name, when the device writes a temporary one in its place.
  void setShownFileName(const QString& name) { m_shownFileName = name; }

private:
  bool usePageLayout(const PageGeometry& geometry);
  bool startPage();
  QString fileFailureReason() const;
  QString shownFileName() const;

  QPagedPaintDevice* m_device;
  QPainter m_painter;
  QString m_error;
  int m_pagesPrinted = 0;
  QString m_shownFileName;
};

struct PrintOptions {
  bool clipMargins = false;       // content outside the margins is not printed
  PageSpan pages;
  ProgressCallback formatting;    // "Formatting..." texts
  ProgressCallback printing;      // "Starting..." / "Printing (n)" texts
  QString shownFileName;          // named by write failures instead of the printer's (temporary) output file
};

// Lays the document out for the printer's paper and orientation with the settings' margins and prints it
// as one job named `jobName`, header and footer on every page.
PrintResult QuickPrint(const QTextDocument& document, const PageSettings& settings, QPrinter& printer,
                       const QString& jobName, const PrintOptions& options = {});
// The same with a document nobody needs afterwards: it is laid out as it is instead of as a copy.
PrintResult QuickPrint(std::unique_ptr<QTextDocument> document, const PageSettings& settings, QPrinter& printer,
                       const QString& jobName, const PrintOptions& options = {});

// A PDF file written through the printer's PDF output. The target is replaced only when the whole file was
// written (a temporary file in its folder is renamed over it); until finish() nothing else changes on disk.
class PdfFilePrinter {
public:
  PdfFilePrinter(const QString& outputPath, const QString& title);
  ~PdfFilePrinter();
  PdfFilePrinter(const PdfFilePrinter&) = delete;
  PdfFilePrinter& operator=(const PdfFilePrinter&) = delete;

  bool printDocument(const PagePrinter& pages, PageSpan span = {}, const ProgressCallback& printing = {});
  bool finish();
  QString error() const { return m_error; }
  int pagesPrinted() const;

private:
  bool open();

  QString m_outputPath;
  QString m_title;
  QString m_temporaryPath;
  std::unique_ptr<QPrinter> m_printer;
  std::unique_ptr<PrintSession> m_session;
  QString m_error;
  bool m_finished = false;
};

// One document into one PDF file with the given paper.
PrintResult PrintToPdfFile(const QTextDocument& document, const PageSettings& settings, const QPageSize& paper,
                           QPageLayout::Orientation orientation, const QString& outputPath, const QString& title,
                           const PrintOptions& options = {});

} // namespace qv
