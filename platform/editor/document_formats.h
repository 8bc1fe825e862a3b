// Which reader and writer serve each file-format code of the open and save actions. Readers and writers
// register themselves here (the native format, RTF, text, ...); nothing here knows a format. No widgets.
#pragma once

#include <QString>
#include <functional>

class QIODevice;
class QTextDocument;

namespace qv::editor {

// The open action's format codes as the program passes them.
enum class FileFormat { Native = 0, Rtf = 1, Text = 5 };

struct ReadResult {
  bool ok = false;
  QString message; // what went wrong, for the caller's error box; empty on success
};

// A reader fills the document from the file and keeps what it could read on failure.
using DocumentReader = std::function<ReadResult(const QString& path, QTextDocument& doc)>;
// A writer streams the document to an open device; the caller makes the save atomic.
using DocumentWriter = std::function<bool(const QTextDocument& doc, QIODevice& out)>;

void registerReader(FileFormat format, DocumentReader reader);
void registerWriter(FileFormat format, DocumentWriter writer);
bool hasReader(FileFormat format);
bool hasWriter(FileFormat format);

// Reads a file with the reader of the format. Without a reader the result is a failure that names the format.
ReadResult readDocument(const QString& path, FileFormat format, QTextDocument& doc);
// Writes through a temporary file in the target's folder renamed over the target; the old file stays on failure.
bool writeDocument(const QString& path, FileFormat format, const QTextDocument& doc);

} // namespace qv::editor
