// Document files by extension (qvd, rtf, htm/html, txt) for the command line and Insert File, and the
// registration of the file-format readers/writers the editor's open and save actions use. Sits above the
// native format and the bridge; no widgets.
#pragma once

#include "platform/document/document.h"
#include "platform/document/rtf_writer.h"

#include <QJsonObject>
#include <QString>
#include <QTextCursor>

#include <functional>

class QTextEdit;

namespace qv::editor {

enum class DocumentType { Native, Rtf, Html, Text, Pdf, Unknown };

// By extension, case-insensitive: .qvd, .rtf, .htm/.html, .txt, .pdf (read only, converted through RTF).
DocumentType documentTypeForPath(const QString& path);

struct DocumentFileResult {
  bool ok = false;
  doc::Document document; // what was read, also on failure
  QStringList warnings;
  QString error;
};

DocumentFileResult readDocumentFile(const QString& path);
// Reads with the reader of `type` whatever the extension says (".shtml" as HTML). HTML pictures resolve against
// `pictureFolder`, the file's own folder when empty.
DocumentFileResult readDocumentAs(const QString& path, DocumentType type, const QString& pictureFolder = {});
// Atomic: a temporary file beside the target renamed over it.
bool writeDocumentFile(const doc::Document& d, const QString& path, QString* error = nullptr);

// Reads IN and writes OUT, each in the format its extension names.
bool convertDocumentFiles(const QString& in, const QString& out, QString* error);
// The model of any readable file as JSON: {"ok", "warnings", …document keys…}.
QJsonObject dumpDocumentFileJson(const QString& path, bool* ok, QString* error);

// The clipboard's native format: the selection of `editor` as a selection stream, and a stream inserted at
// the cursor with its styles merged into the editor's.
QByteArray encodeSelection(const QTextEdit& editor);
bool insertNativeStream(QTextCursor& cursor, const QByteArray& stream);
// Insert File: a qvd, rtf, html or txt file at the cursor, its styles merged. False with *error when the file
// could not be read (what was read is still inserted).
bool insertDocumentAt(QTextCursor& cursor, const QString& path, QString* error = nullptr);

// Extra RTF codes asked for while the program writes RTF through the format table or the save action (the
// main window answers with the page codes of its print margins). An empty function: nothing extra.
void setRtfSaveExtra(std::function<QByteArray(doc::RtfArea)> extra);

// Registers the native reader and writer (code 0) with the open and save actions' table, and the clipboard's
// native format with the editor.
void registerDocumentFormats();

} // namespace qv::editor
