// Each of the program's formats as a table entry over its reader and writer; page codes of RTF files come from
// the document's own page lines, so every RTF writer (Save As, Export, quorvale-cli convert) writes the same.
#include "formats/standard_formats.h"

#include "nativeformat/native_format.h"
#include "platform/document/rtf_reader.h"
#include "platform/document/rtf_writer.h"
#include "platform/document/text_io.h"
#include "platform/editor/html_export.h"
#include "platform/editor/html_import.h"
#include "platform/pdfread/pdf_open.h"
#include "platform/report/page_settings.h"
#include "platform/report/printable_area.h"

#include <QFile>
#include <QFileInfo>

namespace qv::formats {

using namespace qv::doc;

namespace {

const QString kOpenFilter = QStringLiteral(
    "All Known Formats|*.qvd;*.rtf;*.txt;*.bat;*.ini;*.pas;*.inf;*.cpp;*.csv;*.tab;*.htm;*.html;*.dpk;*.pdf|"
    "Quorvale Files (*.qvd)|*.qvd|Richtext (*.rtf)|*.rtf|Html Files (*.htm,*.html)|*.htm;*.html|"
    "Adobe PDF (*.pdf)|*.pdf|Text Based|*.txt;*.bat;*.ini;*.pas;*.inf;*.cpp;*.csv;*.tab;*.dpk");

FormatWriteResult writeResult(bool ok, const QString& error)
{
  FormatWriteResult r;
  r.ok = ok;
  r.error = error;
  return r;
}

// A document's items through the native selection stream into `target`, its styles merged as a paste merges them.
bool mergeThroughNativeStream(const Document& source, Document& target)
{
  return rvf::InsertDocumentStream(target, rvf::saveDocumentBytes(source, /*selectionOnly=*/true), 0).ok;
}

DocumentFormat nativeFormat()
{
  DocumentFormat f;
  f.id = FormatIds::Native;
  f.description = QStringLiteral("Quorvale Files");
  f.extensions = {QStringLiteral("qvd")};
  f.roles = FormatRole::Open | FormatRole::SaveAs | FormatRole::InsertFile;
  f.read = [](const QString& path, const FormatReadOptions&) {
    FormatReadResult out;
    const rvf::ReadResult r = rvf::LoadDocumentFile(out.document, path);
    out.ok = r.ok;
    out.error = r.error;
    out.warnings = rvf::warningNames(r.warnings);
    // A native file of no bytes is what a crash or a full disk leaves behind: say so rather than show nothing.
    if (out.ok && QFileInfo(path).size() == 0)
      out.warnings.append(QStringLiteral("the file is empty (0 bytes); it opens as an empty document"));
    return out;
  };
  f.write = [](const Document& d, const QString& path) {
    QString error;
    const bool ok = rvf::SaveDocumentFile(d, path, &error);
    return writeResult(ok, error);
  };
  f.mimeType = nativeMimeType();
  f.encode = [](const Document& selection) { return rvf::saveDocumentBytes(selection, /*selectionOnly=*/true); };
  f.paste = [](QByteArrayView data, Document& target) { return rvf::InsertDocumentStream(target, data, 0).ok; };
  return f;
}

// The document area's extra codes: paper width and margins from the document's page lines.
RtfWriteOptions rtfOptionsFor(const Document& d)
{
  RtfWriteOptions options;
  const QByteArray codes = RtfPageCodes(ReadPageProperties(d.properties).margins).toLatin1();
  options.extraCodes = [codes](RtfArea area) {
    switch (area) {
    case RtfArea::Document:
      return codes;
    }
    return QByteArray();
  };
  return options;
}

DocumentFormat rtfFormat()
{
  DocumentFormat f;
  f.id = FormatIds::Rtf;
  f.description = QStringLiteral("RTF Files");
  f.extensions = {QStringLiteral("rtf")};
  f.roles = FormatRole::Open | FormatRole::SaveAs | FormatRole::Export | FormatRole::InsertFile;
  f.read = [](const QString& path, const FormatReadOptions&) {
    FormatReadResult out;
    const RtfReadResult r = readRtfFile(path, out.document);
    out.ok = r.ok;
    out.error = r.error;
    out.warnings = r.warnings;
    return out;
  };
  f.write = [](const Document& d, const QString& path) {
    const RtfWriteResult r = writeRtfFile(d, path, rtfOptionsFor(d));
    FormatWriteResult out = writeResult(r.ok, r.error);
    out.warnings = r.warnings;
    return out;
  };
  f.mimeType = QStringLiteral("text/rtf");
  // Through the native selection stream first, so the RTF holds exactly what a native copy holds.
  f.encode = [](const Document& selection) {
    Document d;
    if (!rvf::LoadDocumentStream(d, rvf::saveDocumentBytes(selection, /*selectionOnly=*/true)).ok)
      return QByteArray();
    return rtfBytes(d);
  };
  f.paste = [](QByteArrayView data, Document& target) {
    Document d;
    if (!readRtf(data, d).ok && d.items.empty())
      return false;
    return mergeThroughNativeStream(d, target);
  };
  return f;
}

DocumentFormat htmlFormat()
{
  DocumentFormat f;
  f.id = FormatIds::Html;
  f.description = QStringLiteral("HTML Files");
  f.extensions = {QStringLiteral("htm"), QStringLiteral("html")};
  f.defaultExtension = QStringLiteral("html");
  f.extensionFragment = QStringLiteral("HTM");
  f.opensAsNewDocument = true;
  f.roles = FormatRole::Open | FormatRole::Export | FormatRole::InsertFile;
  f.read = [](const QString& path, const FormatReadOptions& options) {
    FormatReadResult out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      out.error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
      return out;
    }
    const QString folder = options.pictureFolder.isEmpty() ? QFileInfo(path).absolutePath() : options.pictureFolder;
    out.document = editor::importHtml(decodeHtmlBytes(file.readAll()), [folder](const QString& src, int w, int h) {
      return editor::ImageRequired2(folder, src, w, h);
    });
    out.ok = true;
    return out;
  };
  // Pictures go beside the page, named "img…".
  f.write = [](const Document& d, const QString& path) {
    QString error;
    const bool ok = editor::saveHtmlFile(d, path, &error);
    return writeResult(ok, error);
  };
  return f;
}

// Read the way the window opens a PDF: converted page by page; a locked file needs the password callback.
DocumentFormat pdfFormat()
{
  DocumentFormat f;
  f.id = FormatIds::Pdf;
  f.description = QStringLiteral("Adobe PDF");
  f.extensions = {QStringLiteral("pdf")};
  f.extensionFragment = QStringLiteral("PDF");
  f.opensAsNewDocument = true;
  f.roles = FormatRole::Open;
  f.read = [](const QString& path, const FormatReadOptions& options) {
    FormatReadResult out;
    pdfread::PdfReadHooks hooks;
    hooks.progress = options.progress;
    hooks.password = options.password;
    hooks.warning = [&out, &options](const QString& message) {
      out.warnings.append(message);
      if (options.warning)
        options.warning(message);
    };
    pdfread::PdfOpenResult r = pdfread::openPdfAsDocument(path, options.workFolder, hooks);
    out.document = std::move(r.document);
    out.ok = !r.failed;
    if (r.failed)
      out.error = r.conversion.error.isEmpty() ? QStringLiteral("%1: Conversion failed").arg(path) : r.conversion.error;
    return out;
  };
  return f;
}

DocumentFormat textFormat()
{
  DocumentFormat f;
  f.id = FormatIds::Text;
  f.description = QStringLiteral("Text Files");
  f.extensions = {QStringLiteral("txt")};
  f.readsOtherExtensions = true;
  f.roles = FormatRole::Open | FormatRole::SaveAs | FormatRole::Export | FormatRole::InsertFile;
  f.read = [](const QString& path, const FormatReadOptions&) {
    FormatReadResult out;
    const TextReadResult r = readPlainTextFile(path, out.document);
    out.ok = r.ok;
    out.error = r.error;
    return out;
  };
  f.write = [](const Document& d, const QString& path) {
    QString error;
    const bool ok = writePlainTextFile(d, path, {}, &error);
    return writeResult(ok, error);
  };
  return f;
}

} // namespace

QString nativeMimeType()
{
#ifdef Q_OS_WIN
  return QStringLiteral("application/x-qt-windows-mime;value=\"Quorvale Format\"");
#else
  return QStringLiteral("application/x-quorvale-format");
#endif
}

DocumentFormats standardDocumentFormats()
{
  DocumentFormats formats;
  // The order is the order of File › Open's rules: ".QVD", ".RTF", contains "HTM", contains "PDF", else text.
  formats.add(nativeFormat());
  formats.add(rtfFormat());
  formats.add(htmlFormat());
  formats.add(pdfFormat());
  formats.add(textFormat());
  formats.setOpenFilter(kOpenFilter);
  formats.setMerger(mergeThroughNativeStream);
  return formats;
}

} // namespace qv::formats
