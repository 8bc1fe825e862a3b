// Printing merged copies through the report layer; no widgets.
#include "merge/merge_printing.h"

#include "merge/csv_import.h"

#include <QPrinter>
#include <QTextDocument>

namespace qv {

QString missingConverterError()
{
  return QStringLiteral("no document converter is available to print the merged copies");
}

// The copy's own page properties are read over the run-wide settings.
PageSettings mergePageSettings(const doc::Document& copy, const PageSettings& runWide)
{
  return ReadPageProperties(copy.properties, runWide);
}

PdfMergeOutput::PdfMergeOutput(const QString& outputPath, DocumentConverter converter, const QPageSize& paper)
    : m_pdf(outputPath, QStringLiteral("Mail merge")), m_converter(std::move(converter)), m_paper(paper)
{
}

void PdfMergeOutput::setRunSettings(const PageSettings& runWide, bool clipMargins, QPageLayout::Orientation orientation)
{
  m_runWide = runWide;
  m_clipMargins = clipMargins;
  m_orientation = orientation;
}

RecordPrinter PdfMergeOutput::printer()
{
  // Captures this, so the returned printer must not be used after the PdfMergeOutput is gone.
  return [this](const doc::Document& copy, QString* error) { return printCopy(copy, error); };
}

// Every failure is also kept in m_error, so one failed copy makes finish refuse to write the file.
bool PdfMergeOutput::printCopy(const doc::Document& copy, QString* error)
{
  if (!m_converter) {
    *error = m_error = missingConverterError();
    return false;
  }
  std::unique_ptr<QTextDocument> text = m_converter(copy);
  if (!text) {
    *error = m_error = QStringLiteral("the document could not be converted for printing");
    return false;
  }
  const PageSettings settings = mergePageSettings(copy, m_runWide);
  const PageGeometry geometry = PageGeometry::fromMillimetres(m_paper, m_orientation, settings.margins, m_clipMargins);
  const PagePrinter pages(std::move(text), geometry, settings);
  // All copies go into the same PDF. Only successful copies are counted.
  if (!m_pdf.printDocument(pages)) {
    *error = m_error = m_pdf.error();
    return false;
  }
  ++m_copies;
  return true;
}

// Checks run in order: an earlier copy error, then zero copies, then the file write.
bool PdfMergeOutput::finish()
{
  if (!m_error.isEmpty())
    return false;
  if (m_copies == 0) {
    m_error = QStringLiteral("no record was chosen, nothing to print");
    return false;
  }
  if (!m_pdf.finish()) {
    m_error = m_pdf.error();
    return false;
  }
  return true;
}

// The printer is held by reference and must outlive the returned RecordPrinter. The other settings
// are captured by value.
RecordPrinter quickPrintRecords(DocumentConverter converter, QPrinter& printer, const QString& jobName,
                                const PageSettings& runWide, const PrintOptions& options)
{
  return [converter = std::move(converter), &printer, jobName, runWide, options](const doc::Document& copy,
                                                                                 QString* error) {
    if (!converter) {
      *error = missingConverterError();
      return false;
    }
    std::unique_ptr<QTextDocument> text = converter(copy);
    if (!text) {
      *error = QStringLiteral("the document could not be converted for printing");
      return false;
    }
    // One QuickPrint call per copy gives one job per record.
    const PrintResult r = QuickPrint(*text, mergePageSettings(copy, runWide), printer, jobName, options);
    if (!r.ok)
      *error = r.error;
    return r.ok;
  };
}

} // namespace qv

namespace qv {

namespace {

// The record grid of a file import with the requested rows marked; an error names a row out of range.
bool buildRecords(const FileMergeRequest& request, MergeRecords* records, QString* error)
{
  // Row 0 of the imported table becomes the heading row, so request rows are 1-based record
  // indexes.
  const CsvImportResult imported =
      importCsvFile(request.dataPath, request.delimiter, request.skipHeader);
  if (!imported.ok) {
    *error = imported.error;
    return false;
  }
  for (int r = 0; r < imported.table.rows.size(); ++r)
    records->rows.append(imported.table.row(r));
  records->selected = QList<bool>(records->rows.size(), false);
  // With headings plus three records, rows.size() is 4, so row 4 is refused as "the file has 3".
  // Duplicate rows just set the same flag again.
  for (int r : request.rows) {
    if (r < 1 || r >= records->rows.size()) {
      *error = QStringLiteral("record row %1 does not exist (the file has %2)").arg(r).arg(records->rows.size() - 1);
      return false;
    }
    records->selected[r] = true;
  }
  return true;
}

} // namespace

MergeResult mergeFiles(const doc::DocumentFormats& formats, const FileMergeRequest& request,
                       const DocumentConverter& converter)
{
  MergeResult result;
  if (!converter) {
    result.error = missingConverterError();
    return result;
  }
  doc::FormatReadResult read = formats.read(request.templatePath);
  if (!read.ok) {
    result.error = QStringLiteral("cannot read the template: %1").arg(read.error);
    return result;
  }
  doc::Document document = std::move(read.document);
  MergeRecords records;
  if (!buildRecords(request, &records, &result.error))
    return result;
  // An empty row list means every record.
  const MergeScope scope = request.rows.isEmpty() ? MergeScope::All : MergeScope::Selected;
  MailMerge merge;
  // An empty pump means no Qt events are processed, so nothing can abort a file merge.
  merge.setEventPump([] {});
  if (!request.printerName.isEmpty()) {
    QPrinter printer;
    printer.setPrinterName(request.printerName);
    if (!printer.isValid()) {
      result.error = QStringLiteral("printer \"%1\" is not available").arg(request.printerName);
      return result;
    }
    // The printer outlives the run because run returns before it goes out of scope. There is no
    // finish step on this path.
    return merge.run(document, records, scope, quickPrintRecords(converter, printer, QStringLiteral("Mail merge")));
  }
  PdfMergeOutput output(request.outputPdf, converter);
  result = merge.run(document, records, scope, output.printer());
  // The PDF is written only after a run without errors. Zero printed copies still fails in finish.
  if (result.ok && !output.finish()) {
    result.ok = false;
    result.error = output.error();
  }
  return result;
}

} // namespace qv
