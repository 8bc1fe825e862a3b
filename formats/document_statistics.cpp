// Loads a file through the format table and the bridge, then counts as the editor's Word Count does.
#include "formats/document_statistics.h"

#include "formats/document_files.h"
#include "platform/editor/document_bridge.h"

#include <QTextDocument>

namespace qv::formats {

FileWordCount countWordsInFile(const doc::DocumentFormats& formats, const QString& path)
{
  FileWordCount result;
  const doc::FormatReadResult read = formats.read(path);
  result.warnings = read.warnings;
  if (!read.ok) {
    result.error = errorAboutFile(path, read.error);
    return result;
  }
  QTextDocument document;
  editor::toQTextDocument(read.document, document);
  result.count = countWordsAndCharacters(document);
  result.ok = true;
  return result;
}

} // namespace qv::formats
