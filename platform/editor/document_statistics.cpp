// Loads a file through the format table and the bridge, then counts as the editor's Word Count does.
#include "platform/editor/document_statistics.h"

#include "platform/editor/document_bridge.h"
#include "platform/editor/document_io.h"

#include <QTextDocument>

namespace qv::editor {

FileWordCount countWordsInFile(const QString& path)
{
  FileWordCount result;
  const DocumentFileResult read = readDocumentFile(path);
  if (!read.ok) {
    result.error = read.error.isEmpty() ? QStringLiteral("%1: cannot be read").arg(path) : read.error;
    return result;
  }
  QTextDocument document;
  toQTextDocument(read.document, document);
  result.count = countWordsAndCharacters(document);
  result.ok = true;
  return result;
}

} // namespace qv::editor
