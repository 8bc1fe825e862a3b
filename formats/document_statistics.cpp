// Loads a file through the format table and the bridge, then counts as the editor's Word Count does.
#include "formats/document_statistics.h"

#include "platform/editor/document_bridge.h"

#include <QTextDocument>

namespace qv::formats {

FileWordCount countWordsInFile(const doc::DocumentFormats& formats, const QString& path)
{
  FileWordCount result;
  const doc::FormatReadResult read = formats.read(path);
  if (!read.ok) {
    result.error = read.error.isEmpty() ? QStringLiteral("%1: cannot be read").arg(path) : read.error;
    return result;
  }
  QTextDocument document;
  editor::toQTextDocument(read.document, document);
  result.count = countWordsAndCharacters(document);
  result.ok = true;
  return result;
}

} // namespace qv::formats
