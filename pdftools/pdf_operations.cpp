// The PDF wizard's operations as whole jobs. No widgets.
#include "pdftools/pdf_operations.h"

#include "platform/pdfkit/stamp_overlay.h"

namespace qv::pdftools {

namespace {

// Hands the caller's three handlers to the document before any load, so password questions, status
// text and progress from every step reach the caller.
void connect(pdfkit::PdfDocument& document, const PdfJobHandlers& handlers)
{
  document.setPasswordHandler(handlers.password);
  document.setStatusHandler(handlers.status);
  document.setProgressHandler(handlers.progress);
}

// ok stays false and the result carries only the document's own error text.
PdfJobResult failed(const pdfkit::PdfDocument& document)
{
  PdfJobResult result;
  result.error = document.errorString();
  return result;
}

PdfJobResult saveWithInformation(pdfkit::PdfDocument& document, const QString& title, const QString& output)
{
  // Title and creator are set just before saving, so the written file carries them whatever the
  // source had.
  document.setTitle(title);
  document.setCreator(creatorName());
  if (!document.save(output))
    return failed(document);
  // The reported file name gets ".pdf" the way save adds it, and the page count is that of the
  // document in memory.
  return PdfJobResult{true, {}, pdfkit::withPdfExtension(output), document.pageCount()};
}

} // namespace

QString mergedTitle()
{
  return QStringLiteral("Merged Documents");
}

QString stampedTitle()
{
  return QStringLiteral("Stamped Document");
}

QString alteredTitle()
{
  return QStringLiteral("Altered Document");
}

QString creatorName()
{
  return QStringLiteral("Quorvale Summit Ember");
}

PdfJobResult mergePdfFiles(const QStringList& inputs, const QString& output, const PdfJobHandlers& handlers)
{
  pdfkit::PdfDocument document;
  connect(document, handlers);
  if (!document.merge(inputs))
    return failed(document);
  return saveWithInformation(document, mergedTitle(), output);
}

PdfJobResult insertPdfPages(const QString& source, const QString& from, const QString& output,
                            std::optional<int> after, const QString& range, const PdfJobHandlers& handlers)
{
  pdfkit::PdfDocument document;
  connect(document, handlers);
  // The || order means the source is loaded before pageCount is read, so no position appends after
  // its last page: a 10-page source with none inserts after page 10.
  if (!document.load(source) || !document.insertPages(from, range, after.value_or(document.pageCount())))
    return failed(document);
  return saveWithInformation(document, alteredTitle(), output);
}

PdfJobResult extractPdfPages(const QString& input, const QString& output, const QString& range,
                             const PdfJobHandlers& handlers)
{
  pdfkit::PdfDocument document;
  connect(document, handlers);
  if (!document.load(input))
    return failed(document);
  // Set before extractPages because that call writes the output file itself; there is no separate
  // save.
  document.setTitle(alteredTitle());
  document.setCreator(creatorName());
  if (!document.extractPages(range, output))
    return failed(document);
  // The page count is read back from the file that was written, since the loaded document still
  // holds every source page.
  pdfkit::PdfDocument written;
  written.load(pdfkit::withPdfExtension(output));
  return PdfJobResult{true, {}, pdfkit::withPdfExtension(output), written.pageCount()};
}

PdfJobResult deletePdfPages(const QString& input, const QString& output, const QString& range,
                            const PdfJobHandlers& handlers)
{
  pdfkit::PdfDocument document;
  connect(document, handlers);
  if (!document.load(input) || !document.deletePages(range))
    return failed(document);
  return saveWithInformation(document, alteredTitle(), output);
}

PdfJobResult stampPdfFile(const QString& input, const QString& output, const pdfkit::TextStamp& stamp,
                          const PdfJobHandlers& handlers)
{
  pdfkit::PdfDocument document;
  connect(document, handlers);
  if (!document.load(input))
    return failed(document);
  // The overlay is drawn from the same stamp settings that are passed along with it.
  if (!document.stamp(stamp, pdfkit::drawStampOverlay(stamp)))
    return failed(document);
  return saveWithInformation(document, stampedTitle(), output);
}

PdfFileInfo readPdfInfo(const QString& file, const PdfJobHandlers& handlers)
{
  pdfkit::PdfDocument document;
  connect(document, handlers);
  PdfFileInfo info;
  // On a failed load only the error is filled; ok stays false and the other fields keep their
  // defaults.
  if (!document.load(file)) {
    info.error = document.errorString();
    return info;
  }
  info.ok = true;
  info.pages = document.pageCount();
  info.encrypted = document.wasEncrypted();
  info.title = document.title();
  info.creator = document.creator();
  return info;
}

} // namespace qv::pdftools
