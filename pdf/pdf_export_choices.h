// Convert to PDF without windows: the choices the dialog and `quorvale-cli convert … OUT.pdf` hold, the page
// geometry in pixels that the margin checks use, and the one conversion both call. QtGui only; no widgets.
#pragma once

#include "platform/document/document.h"
#include "platform/pdfwriter/document_pdf.h"
#include "platform/pdfwriter/pdf_options.h"
#include "platform/report/page_settings.h"

#include <QString>

#include <functional>

namespace qv::pdf {

// Everything of one conversion that is not the document's own: paper, margins, how a viewer opens the file,
// protection, version, fonts and the information entries. Defaults are the dialog's initial values.
struct PdfExportChoices {
  int pageSizeIndex = 0; // into pdfwriter::pdfPapers(); 0 is "Letter"
  bool landscape = false;
  PrintMargins margins;  // whole millimetres as typed; the top may be negative (it counts as 0)
  pdfwriter::PdfWriterOptions pdf = defaultWriterOptions();
  bool autoLaunch = false;

  static pdfwriter::PdfWriterOptions defaultWriterOptions();
  bool operator==(const PdfExportChoices&) const = default;
};

// "Quorvale Ember v" followed by the program's version.
QString pdfCreator();

// A margin edit's text as a whole number: anything else counts as 0 ("abc" → 0, "007" → 7, " 12 " → 12).
int marginFromText(const QString& text);

// mm × ppi × 5 / 127, the quotient rounded to the nearest whole number with halves away from zero.
int millimetresToPixels(int mm, int ppi);

// The working values of one conversion, in pixels of `ppi`. The text area is the one the pages are laid out
// in (the printed pages' area between the margins), so a size that passes the checks always gets pages.
struct PdfPixelGeometry {
  int ppi = 96;
  int left = 0, top = 0, right = 0, bottom = 0; // the top clamped to 0
  int pageWidth = 0, pageHeight = 0;            // the oriented paper, rounded to whole pixels
  int textWidth = 0;                            // page width − (left + right)
  int textHeight = 0;                           // page height − (top + bottom)
};
PdfPixelGeometry pixelGeometry(const PdfExportChoices& choices, int ppi);

enum class MarginProblem { None, Horizontal, Vertical };
// Fewer than 50 pixels of text width (checked first) or of text height.
MarginProblem checkMargins(const PdfPixelGeometry& geometry);
// "Horizontal margins are too large" or "Vertical margins are too large"; empty for None.
QString marginProblemText(MarginProblem problem);

struct PdfConversionHooks {
  std::function<void()> formatting;                            // before the pages are laid out
  std::function<void(int pageIndex, int pageCount)> pageStarting;
  std::function<void()> saving;                                // after the last page, before the file is written
};

struct PdfConversionResult {
  bool ok = false;
  MarginProblem marginProblem = MarginProblem::None; // set when the margins stopped it (no file was written)
  QString error;                                     // names the file and the reason when !ok
  int pages = 0;
};

// Checks the margins at `ppi`, then writes `path` atomically with the pages printing gives: `page` brings the
// header, footer and first page number (its margins are replaced by the choices'). A failure leaves no new
// file and an existing one as it was. Needs a QGuiApplication.
PdfConversionResult convertToPdf(const doc::Document& document, const QString& path, const PdfExportChoices& choices,
                                 const PageSettings& page, int ppi = 96, const PdfConversionHooks& hooks = {});

// The options the writer gets for these choices (paper, orientation, margins, page settings, PDF settings
// with automatic links on).
pdfwriter::PdfExportOptions exportOptions(const PdfExportChoices& choices, const PageSettings& page);

// What the main window proposes: the document's file name with ".pdf" in the PDF output folder (a separator
// added when missing), or "NewPdf.pdf" there for a document without a file.
QString proposedPdfPath(const QString& pdfOutputFolder, const QString& docFilePath);
// The title: the display name up to its first "." (all of it when it has none).
QString pdfTitle(const QString& docFileName);

} // namespace qv::pdf
