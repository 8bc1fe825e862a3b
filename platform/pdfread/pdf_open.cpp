// The PDF-opening pipeline over the reader, the layout builder and the RTF writer and reader.
#include "platform/pdfread/pdf_open.h"

#include "platform/document/rtf_reader.h"
#include "platform/document/rtf_writer.h"
#include "platform/pdfread/pdf_layout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace qv::pdfread {

using namespace qv::doc;

namespace {
// US Letter, portrait, in twips.
const QByteArray kLetterPortrait = QByteArrayLiteral("\\paperw12240\\paperh15840");

bool startsEmptyLine(const Item& it)
{
  // An empty text item that opens a paragraph.
  return it.kind == ItemKind::Text && !it.continuesParagraph() && it.text.isEmpty();
}
} // namespace

PdfConvertResult ConvertPdfToRtf(const QString& pdfPath, const QString& rtfPath, const PdfReadHooks& hooks)
{
  PdfDocumentBuilder builder;
  PdfReadHooks reading = hooks;
  // Each page is laid out as readPdfWords delivers it, then passed on to the caller's own hook.
  reading.page = [&builder, &hooks](int page, PdfPageWords words) {
    builder.addPage(words);
    if (hooks.page)
      hooks.page(page, std::move(words));
  };
  const PdfReadResult read = readPdfWords(pdfPath, reading);
  PdfConvertResult result{read.status, read.pageCount, read.error, false};
  Document d = builder.takeDocument();
  if (d.items.empty())
    d.items.push_back(textItem(QString(), 0, 0, ItemFlag::UnicodeText));
  RtfWriteOptions options;
  options.extraCodes = [](RtfArea) { return kLetterPortrait; };
  const RtfWriteResult written = writeRtfFile(d, rtfPath, options);
  result.rtfWritten = written.ok;
  // A read error takes precedence over a write error.
  if (!written.ok && result.error.isEmpty())
    result.error = written.error;
  return result;
}

void RemoveEmptyLines(ItemList& items)
{
  for (Item& it : items)
    if (it.table)
      for (TableCell& cell : it.table->cells)
        RemoveEmptyLines(cell.items);
  // The loop runs backwards, so an erase never shifts an index still to be visited. It stops at
  // one item, so the list is never emptied.
  for (size_t i = items.size(); i-- > 0;) {
    if (items.size() <= 1)
      return;
    if (!startsEmptyLine(items[i]))
      continue;
    const bool pageBreak = items[i].flags & ItemFlag::StartsNewPage;
    // For [empty start with page break, "Hi" continuing], "Hi" becomes the paragraph start and
    // takes the page break.
    if (i + 1 < items.size()) {
      Item& next = items[i + 1];
      // The line's paragraph start (and page break) passes to what followed it in the same paragraph.
      if (next.continuesParagraph())
        next.setStartsParagraph(pageBreak);
      else if (pageBreak)
        next.flags |= ItemFlag::StartsNewPage;
    }
    items.erase(items.begin() + std::ptrdiff_t(i));
  }
}

bool isConversionFailure(const Document& d)
{
  if (d.items.empty())
    return true;
  if (d.items.size() > 1)
    return false;
  const Item& only = d.items.front();
  return only.kind == ItemKind::Text && only.text.isEmpty();
}

PdfOpenResult openPdfAsDocument(const QString& pdfPath, const QString& tempRoot, const PdfReadHooks& hooks)
{
  PdfOpenResult out;
  // A private folder: two running copies never share (or overwrite) each other's file.
  const QString root = tempRoot.isEmpty() || !QDir(tempRoot).exists() ? QDir::tempPath() : tempRoot;
  QTemporaryDir dir(QDir(root).filePath(QStringLiteral("quorvale-pdf-XXXXXX")));
  if (!dir.isValid()) {
    out.conversion.error = QStringLiteral("no temporary folder under %1").arg(root);
    return out;
  }
  const QString rtf = dir.filePath(QStringLiteral("temp.rtf"));
  out.conversion = ConvertPdfToRtf(pdfPath, rtf, hooks);
  // Without the file, the document stays empty and isConversionFailure judges it a failure.
  if (QFile::exists(rtf)) {
    readRtfFile(rtf, out.document);
    QFile::remove(rtf);
  }
  RemoveEmptyLines(out.document.items);
  out.failed = isConversionFailure(out.document);
  return out;
}

} // namespace qv::pdfread
