// One table of readers and writers per file type; a format joins with one line in kFormats.
#include "platform/editor/document_io.h"

#include "nativeformat/native_format.h"
#include "platform/document/document_json.h"
#include "platform/document/rtf_reader.h"
#include "platform/document/rtf_writer.h"
#include "platform/document/text_io.h"
#include "platform/editor/document_bridge.h"
#include "platform/editor/document_formats.h"
#include "platform/editor/html_import.h"
#include "platform/editor/html_export.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_action_insert_file.h"
#include "platform/editor/rv_action_save_as.h"
#include "platform/pdfread/pdf_open.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QUrl>

namespace qv::editor {

using namespace qv::doc;

namespace {

// Copies the native loader's outcome; its warnings become their names.
DocumentFileResult readNative(const QString& path)
{
  DocumentFileResult out;
  const rvf::ReadResult r = rvf::LoadDocumentFile(out.document, path);
  out.ok = r.ok;
  out.error = r.error;
  out.warnings = rvf::warningNames(r.warnings);
  return out;
}

bool writeNative(const Document& d, const QString& path, QString* error)
{
  return rvf::SaveDocumentFile(d, path, error);
}

// Pictures the page refers to are loaded relative to `pictureFolder`, or to the HTML file's own
// folder when that is empty. Only a failure to open the file sets ok to false.
DocumentFileResult readHtmlWithPictures(const QString& path, const QString& pictureFolder)
{
  DocumentFileResult out;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    out.error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
    return out;
  }
  const QByteArray bytes = file.readAll();
  // E.g. "/docs/page.html" with no folder given looks for its pictures in "/docs".
  const QString folder = pictureFolder.isEmpty() ? QFileInfo(path).absolutePath() : pictureFolder;
  out.document = importHtml(decodeHtmlBytes(bytes), [folder](const QString& src, int w, int h) {
    return ImageRequired2(folder, src, w, h);
  });
  out.ok = true;
  return out;
}

DocumentFileResult readHtml(const QString& path)
{
  return readHtmlWithPictures(path, {});
}

bool writeHtml(const Document& d, const QString& path, QString* error)
{
  return saveHtmlFile(d, path, error);
}

DocumentFileResult readRtf(const QString& path)
{
  DocumentFileResult out;
  const RtfReadResult r = readRtfFile(path, out.document);
  out.ok = r.ok;
  out.error = r.error;
  out.warnings = r.warnings;
  return out;
}

// One shared hook for extra RTF codes, set by setRtfSaveExtra and empty until then.
std::function<QByteArray(RtfArea)>& rtfSaveExtra()
{
  static std::function<QByteArray(RtfArea)> extra;
  return extra;
}

RtfWriteOptions rtfSaveOptions()
{
  RtfWriteOptions options;
  // The hook is copied into each save's options, so a later setRtfSaveExtra applies to the saves
  // after it.
  options.extraCodes = rtfSaveExtra();
  return options;
}

bool writeRtf(const Document& d, const QString& path, QString* error)
{
  const RtfWriteResult r = writeRtfFile(d, path, rtfSaveOptions());
  if (!r.ok && error)
    *error = r.error;
  return r.ok;
}

DocumentFileResult readText(const QString& path)
{
  DocumentFileResult out;
  const TextReadResult r = readPlainTextFile(path, out.document);
  out.ok = r.ok;
  out.error = r.error;
  return out;
}

bool writeText(const Document& d, const QString& path, QString* error)
{
  return writePlainTextFile(d, path, {}, error);
}

// PDF input goes the way the window opens it; without a password prompt a locked file fails.
DocumentFileResult readPdf(const QString& path)
{
  DocumentFileResult out;
  // Warnings from the conversion are collected into the result; with empty options a
  // password-protected file fails.
  pdfread::PdfReadHooks hooks;
  hooks.warning = [&out](const QString& message) { out.warnings.append(message); };
  pdfread::PdfOpenResult r = pdfread::openPdfAsDocument(path, {}, hooks);
  // The converted document is kept even on failure; the error falls back to a generic message when
  // the conversion gives none.
  out.document = std::move(r.document);
  out.ok = !r.failed;
  if (r.failed)
    out.error = r.conversion.error.isEmpty() ? QStringLiteral("%1: Conversion failed").arg(path) : r.conversion.error;
  return out;
}

// One row per file type; a null `write` means the type can be read but not saved.
struct FormatIo {
  DocumentType type;
  DocumentFileResult (*read)(const QString&);
  bool (*write)(const Document&, const QString&, QString*);
};

// PDF has no writer, so writeDocumentFile and convertDocumentFiles refuse a .pdf target.
const FormatIo kFormats[] = {
  {DocumentType::Native, readNative, writeNative},
  {DocumentType::Html, readHtml, writeHtml},
  {DocumentType::Rtf, readRtf, writeRtf},
  {DocumentType::Text, readText, writeText},
  {DocumentType::Pdf, readPdf, nullptr},
};

// Null for an Unknown type, since no row has that type.
const FormatIo* formatFor(const QString& path)
{
  const DocumentType type = documentTypeForPath(path);
  for (const FormatIo& f : kFormats)
    if (f.type == type)
      return &f;
  return nullptr;
}

} // namespace

DocumentType documentTypeForPath(const QString& path)
{
  // The suffix after the last dot is lower-cased, so "Letter.HTML" is Html and "notes.txt.rtf" is
  // Rtf.
  const QString ext = QFileInfo(path).suffix().toLower();
  if (ext == QLatin1String("qvd"))
    return DocumentType::Native;
  if (ext == QLatin1String("rtf"))
    return DocumentType::Rtf;
  if (ext == QLatin1String("htm") || ext == QLatin1String("html"))
    return DocumentType::Html;
  if (ext == QLatin1String("txt"))
    return DocumentType::Text;
  if (ext == QLatin1String("pdf"))
    return DocumentType::Pdf;
  return DocumentType::Unknown;
}

DocumentFileResult readDocumentFile(const QString& path)
{
  const FormatIo* f = formatFor(path);
  if (!f || !f->read) {
    DocumentFileResult out;
    out.error = QStringLiteral("%1: no reader for this file type").arg(path);
    return out;
  }
  return f->read(path);
}

// The type is given rather than taken from the extension; HTML is singled out because it is the
// only reader that takes a picture folder.
DocumentFileResult readDocumentAs(const QString& path, DocumentType type, const QString& pictureFolder)
{
  if (type == DocumentType::Html)
    return readHtmlWithPictures(path, pictureFolder);
  for (const FormatIo& f : kFormats)
    if (f.type == type && f.read)
      return f.read(path);
  DocumentFileResult out;
  out.error = QStringLiteral("%1: no reader for this file type").arg(path);
  return out;
}

bool writeDocumentFile(const Document& d, const QString& path, QString* error)
{
  const FormatIo* f = formatFor(path);
  if (!f || !f->write) {
    if (error)
      *error = QStringLiteral("%1: no writer for this file type").arg(path);
    return false;
  }
  return f->write(d, path, error);
}

bool convertDocumentFiles(const QString& in, const QString& out, QString* error)
{
  // The target is checked first, so an unwritable output type fails before the input is read.
  if (!formatFor(out) || !formatFor(out)->write) {
    if (error)
      *error = QStringLiteral("%1: no writer for this file type").arg(out);
    return false;
  }
  const DocumentFileResult r = readDocumentFile(in);
  if (!r.ok) {
    if (error)
      *error = r.error.startsWith(in) ? r.error : QStringLiteral("%1: %2").arg(in, r.error);
    return false;
  }
  return writeDocumentFile(r.document, out, error);
}

// The JSON is built even when reading failed, with "ok" and "warnings" added to the document's
// fields; `ok` and `error` are written unconditionally, so both must be non-null.
QJsonObject dumpDocumentFileJson(const QString& path, bool* ok, QString* error)
{
  const DocumentFileResult r = readDocumentFile(path);
  QJsonObject json = documentToJson(r.document);
  json.insert(QStringLiteral("ok"), r.ok);
  json.insert(QStringLiteral("warnings"), QJsonArray::fromStringList(r.warnings));
  *ok = r.ok;
  *error = r.error;
  return json;
}

// Like selectionDocument, but the result is encoded as a native stream holding only the selection.
QByteArray encodeSelection(const QTextEdit& editor)
{
  QTextDocument selection;
  QTextCursor(&selection).insertFragment(QTextDocumentFragment(editor.textCursor()));
  for (const QTextFormat& f : selection.allFormats()) {
    if (f.isImageFormat()) {
      const QUrl name(f.toImageFormat().name());
      selection.addResource(QTextDocument::ImageResource, name,
                            editor.document()->resource(QTextDocument::ImageResource, name));
    }
  }
  BridgeOptions options;
  options.shell = documentShell(*editor.document());
  return rvf::saveDocumentBytes(fromQTextDocument(selection, options), /*selectionOnly=*/true);
}

// The RTF comes from the native encoding read back into a model; an unreadable stream yields empty
// bytes.
QByteArray encodeSelectionRtf(const QTextEdit& editor)
{
  const QByteArray stream = encodeSelection(editor);
  Document d;
  if (!rvf::LoadDocumentStream(d, QByteArrayView(stream)).ok)
    return {};
  return rtfBytes(d);
}

// Declared ahead because insertRtf, just below, calls it.
bool insertNativeStream(QTextCursor& cursor, const QByteArray& stream);

bool insertRtf(QTextCursor& cursor, const QByteArray& rtf)
{
  Document d;
  // A partial RTF read still goes on to be inserted; only a failure that produced nothing stops.
  if (!readRtf(rtf, d).ok && d.items.empty())
    return false;
  // Going through the native stream merges the RTF's styles into the editor's like a native paste.
  return insertNativeStream(cursor, rvf::saveDocumentBytes(d, /*selectionOnly=*/true));
}

bool insertNativeStream(QTextCursor& cursor, const QByteArray& stream)
{
  Document target = documentShell(*cursor.document());
  const rvf::ReadResult r = rvf::InsertDocumentStream(target, stream, 0);
  // Nothing to insert: the editor is left unchanged and the stream's read result is returned.
  if (target.items.empty())
    return r.ok;
  setDocumentShell(*cursor.document(), target);
  insertItems(cursor, target);
  return true;
}

bool insertDocumentAt(QTextCursor& cursor, const QString& path, QString* error)
{
  DocumentFileResult r = readDocumentFile(path);
  if (!r.ok && r.document.items.empty()) {
    if (error)
      *error = r.error;
    return false;
  }
  // Through the native stream, so the file's styles merge into the editor's like a paste.
  const QByteArray stream = rvf::saveDocumentBytes(r.document, /*selectionOnly=*/true);
  // The edit block makes the insertion a single undo step.
  cursor.beginEditBlock();
  const bool ok = insertNativeStream(cursor, stream);
  cursor.endEditBlock();
  if (!ok && error)
    *error = QStringLiteral("%1: cannot be inserted").arg(path);
  // True only when the file was read fully and inserted.
  return ok && r.ok;
}

void setRtfSaveExtra(std::function<QByteArray(RtfArea)> extra)
{
  rtfSaveExtra() = std::move(extra);
}

// Wires the clipboard codecs and Insert File to this file's functions and fills the format-code
// table used by readDocument and writeDocument, for the native format, RTF and text.
void registerDocumentFormats()
{
  RichViewEdit::setNativeClipboardCodec({encodeSelection, insertNativeStream});
  TrvActionInsertFile::setInserter(insertDocumentAt);
  registerReader(FileFormat::Native, [](const QString& path, QTextDocument& qt) {
    Document d;
    const rvf::ReadResult r = rvf::LoadDocumentFile(d, path);
    // The model is converted even when reading failed, so whatever was read reaches the editor.
    toQTextDocument(d, qt);
    return editor::ReadResult{r.ok, r.error};
  });
  registerWriter(FileFormat::Native, [](const QTextDocument& qt, QIODevice& out) {
    // Writers convert back with default BridgeOptions before streaming.
    return rvf::SaveDocumentStream(fromQTextDocument(qt), out);
  });
  registerReader(FileFormat::Rtf, [](const QString& path, QTextDocument& qt) {
    Document d;
    const RtfReadResult r = readRtfFile(path, d);
    toQTextDocument(d, qt);
    return editor::ReadResult{r.ok, r.error};
  });
  registerWriter(FileFormat::Rtf, [](const QTextDocument& qt, QIODevice& out) {
    return writeRtf(fromQTextDocument(qt), out, rtfSaveOptions()).ok;
  });
  registerReader(FileFormat::Text, [](const QString& path, QTextDocument& qt) {
    Document d;
    const TextReadResult r = readPlainTextFile(path, d);
    toQTextDocument(d, qt);
    return editor::ReadResult{r.ok, r.error};
  });
  registerWriter(FileFormat::Text, [](const QTextDocument& qt, QIODevice& out) {
    return writePlainText(fromQTextDocument(qt), out);
  });
  RichViewEdit::setRtfClipboardCodec({encodeSelectionRtf, insertRtf});
  // Export writes a copy; HTML pictures go beside the page named "img…".
  // The chosen format decides, whatever extension the name was given.
  const struct {
    const char* description;
    const char* extension;
    DocumentType type;
  } exports[] = {{"RTF Files (*.rtf)", "rtf", DocumentType::Rtf},
                 {"HTML Files (*.htm *.html)", "html", DocumentType::Html},
                 {"Text Files (*.txt)", "txt", DocumentType::Text}};
  for (const auto& e : exports) {
    // The writer is found by the chosen export type, not by the extension of the given path.
    auto write = [type = e.type](const QTextDocument& qt, const QString& path, QString* error) {
      for (const FormatIo& f : kFormats)
        if (f.type == type && f.write)
          return f.write(fromQTextDocument(qt), path, error);
      // Reached only for a type without a writer in kFormats; the three types listed here all have
      // one.
      return false;
    };
    registerExportFormat({QString::fromLatin1(e.description), QString::fromLatin1(e.extension), write});
  }
}

} // namespace qv::editor
