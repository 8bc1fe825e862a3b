// Putting documents into an editor's QTextDocument the way a paste does — a selection as a model for the
// clipboard, clipboard bytes of a format, a whole file (Insert File) — with the inserted styles merged into the
// editor's. Formats come from the table the caller holds. QtGui only; no widgets.
#pragma once

#include "platform/document/document_formats.h"

#include <QTextCursor>

namespace qv::editor {

// The selection of `cursor` as a document of its own, with the pictures and styles it uses.
doc::Document selectionDocument(const QTextCursor& cursor);

// Pastes `data` of `format` at the cursor; false when the data held nothing insertable.
bool pasteAt(QTextCursor& cursor, const doc::DocumentFormat& format, QByteArrayView data);

// Inserts `source` at the cursor with its styles merged through the table's merger.
bool insertDocument(QTextCursor& cursor, const doc::DocumentFormats& formats, const doc::Document& source);

// Insert File: reads `path` with the reader File › Open would choose and inserts it as one undo step. False
// with *error when the file could not be read (what was read is still inserted).
bool insertDocumentFile(QTextCursor& cursor, const doc::DocumentFormats& formats, const QString& path,
                        QString* error = nullptr);

} // namespace qv::editor
