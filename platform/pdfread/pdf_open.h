// Opening a PDF file as a document: its pages become an RTF file page by page, which is read back, cleaned of
// empty lines and judged. Used by the main window and `quorvale-cli convert`; no widgets.
#pragma once

#include "platform/document/document.h"
#include "platform/pdfread/pdf_words.h"

namespace qv::pdfread {

struct PdfConvertResult {
  PdfReadStatus status = PdfReadStatus::Unreadable;
  int pageCount = 0;
  QString error;
  bool rtfWritten = false;
};

// Writes the text of every page of `pdfPath` into the RTF file `rtfPath` (Letter, portrait), a new page per PDF
// page. A file that cannot be loaded, or whose password prompt is cancelled, still gives an RTF file holding an
// empty page, as the engine's empty document would.
PdfConvertResult ConvertPdfToRtf(const QString& pdfPath, const QString& rtfPath, const PdfReadHooks& hooks);

// Going from the last item to the first, deletes every empty text item that starts a paragraph while the list
// (a document or a table cell) holds more than one item; cells of tables likewise. A page break on a deleted
// line moves to the paragraph that follows it, so no page is lost.
void RemoveEmptyLines(doc::ItemList& items);

// Nothing usable came out: no items, or a single empty text item. Text inside table cells counts as usable.
bool isConversionFailure(const doc::Document& d);

struct PdfOpenResult {
  doc::Document document;
  PdfConvertResult conversion;
  bool failed = true; // isConversionFailure of the result
};

// ConvertPdfToRtf into a private temporary folder under `tempRoot` (the system's when empty), reads the RTF back,
// deletes it and removes the empty lines.
PdfOpenResult openPdfAsDocument(const QString& pdfPath, const QString& tempRoot, const PdfReadHooks& hooks);

} // namespace qv::pdfread
