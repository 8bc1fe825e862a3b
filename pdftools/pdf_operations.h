// The PDF wizard's five operations as whole jobs — read the inputs, change, write the result with its
// document information — so the wizard and quorvale-cli do the same thing. No widgets.
#pragma once

#include "platform/pdfkit/pdf_document.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qv::pdftools {

// The document information every result carries.
QString mergedTitle();  // "Merged Documents"
QString stampedTitle(); // "Stamped Document"
QString alteredTitle(); // "Altered Document": insert, extract, delete
QString creatorName();  // "Quorvale Summit Ember"

struct PdfJobHandlers {
  pdfkit::PasswordHandler password;
  pdfkit::StatusHandler status;
  pdfkit::ProgressHandler progress;
};

// What a job wrote: the file (".pdf" appended as saving does) and its page count; or why it failed.
struct PdfJobResult {
  bool ok = false;
  QString error;
  QString output;
  int pages = 0;
};

PdfJobResult mergePdfFiles(const QStringList& inputs, const QString& output, const PdfJobHandlers& handlers);
// `after` 0 puts the pages before the first; none appends them.
PdfJobResult insertPdfPages(const QString& source, const QString& from, const QString& output,
                            std::optional<int> after, const QString& range, const PdfJobHandlers& handlers);
PdfJobResult extractPdfPages(const QString& input, const QString& output, const QString& range,
                             const PdfJobHandlers& handlers);
PdfJobResult deletePdfPages(const QString& input, const QString& output, const QString& range,
                            const PdfJobHandlers& handlers);
PdfJobResult stampPdfFile(const QString& input, const QString& output, const pdfkit::TextStamp& stamp,
                          const PdfJobHandlers& handlers);

// The document information of a file, as `pdf info` shows it.
struct PdfFileInfo {
  bool ok = false;
  QString error;
  int pages = 0;
  bool encrypted = false;
  QString title;
  QString creator;
};
PdfFileInfo readPdfInfo(const QString& file, const PdfJobHandlers& handlers);

} // namespace qv::pdftools
