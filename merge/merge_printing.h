// Where merged copies go: every copy into one PDF file (each from a new page), or one quick-print job per
// copy on a printer. The model reaches the report layer only through a DocumentConverter; no widgets.
#pragma once

#include "merge/mail_merge.h"
#include "platform/document/document_formats.h"
#include "platform/report/page_settings.h"
#include "platform/report/print_session.h"

#include <QPageSize>

#include <optional>

class QPrinter;

namespace qv {

// Page settings of a copy: the document's own page lines over the run-wide fonts and first page number.
PageSettings mergePageSettings(const doc::Document& copy, const PageSettings& runWide = PageSettings());

class PdfMergeOutput {
public:
  // An empty converter makes every copy fail with a clear reason; the target is then left untouched.
  PdfMergeOutput(const QString& outputPath, DocumentConverter converter,
                 const QPageSize& paper = QPageSize(QPageSize::A4));
  // The header and footer fonts and first page number of the run, the clipping, and the paper's orientation.
  void setRunSettings(const PageSettings& runWide, bool clipMargins, QPageLayout::Orientation orientation);

  RecordPrinter printer();
  bool finish(); // writes the file; false (see error()) when nothing or not everything could be written
  QString error() const { return m_error; }
  int pagesPrinted() const { return m_pdf.pagesPrinted(); }

private:
  bool printCopy(const doc::Document& copy, QString* error);

  PdfFilePrinter m_pdf;
  DocumentConverter m_converter;
  QPageSize m_paper;
  QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
  PageSettings m_runWide;
  bool m_clipMargins = false;
  QString m_error;
  int m_copies = 0;
};

// One quick-print job per copy on `printer`, named after the document title; `runWide` gives the header and
// footer fonts, the first page number and the clipping (PrintOptions) of the run.
RecordPrinter quickPrintRecords(DocumentConverter converter, QPrinter& printer, const QString& jobName,
                                const PageSettings& runWide = PageSettings(), const PrintOptions& options = {});

// The reason given when no model-to-QTextDocument converter is plugged in.
QString missingConverterError();

} // namespace qv

namespace qv {

// A merge from files: the template document and a delimited data file, every record (or the given 1-based
// record rows, in file order) printed into one PDF or, with a printer name, one job per record.
struct FileMergeRequest {
  QString templatePath;
  QString dataPath;
  std::optional<QString> delimiter; // guessed when absent
  bool skipHeader = false;
  QList<int> rows;                  // empty: all records
  QString outputPdf;
  QString printerName;              // used instead of outputPdf when set
};

// The template is read with the reader File › Open would choose from `formats`.
MergeResult mergeFiles(const doc::DocumentFormats& formats, const FileMergeRequest& request,
                       const DocumentConverter& converter);

} // namespace qv
