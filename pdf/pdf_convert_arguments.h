// The options of `quorvale-cli convert IN OUT.pdf`, which mirror the Convert to PDF dialog, turned into its
// choices. Parsing only. QtCore only.
#pragma once

#include "pdf/pdf_export_choices.h"

#include <QStringList>

#include <optional>

namespace qv::pdf {

struct PdfConvertArguments {
  QString input;
  QString output;
  PdfExportChoices choices;
  std::optional<PrintMargins> margins; // --margins; otherwise the document's own
  std::optional<int> firstPageNumber;  // --first-page
};

// Whether a convert command line asks for a PDF: OUT ends in ".pdf" (any case).
bool isPdfOutput(const QString& output);

// The usage line of the PDF form of convert.
QString pdfConvertUsage();

// Parses everything after "convert". Returns the reason the arguments are wrong, or empty. The reason never
// repeats a password.
QString parsePdfConvertArguments(const QStringList& args, PdfConvertArguments& out);

} // namespace qv::pdf
