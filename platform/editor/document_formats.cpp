// The table of readers and writers by format code, and the atomic save around a writer.
#include "platform/editor/document_formats.h"

#include <QHash>
#include <QSaveFile>

namespace qv::editor {

namespace {
// Function-local statics are built on first use, so registration from any point, even a static
// initializer, finds the table ready.
QHash<int, DocumentReader>& readers()
{
  static QHash<int, DocumentReader> table;
  return table;
}
QHash<int, DocumentWriter>& writers()
{
  static QHash<int, DocumentWriter> table;
  return table;
}
} // namespace

void registerReader(FileFormat format, DocumentReader reader)
{
  // QHash::insert replaces an existing entry, so a second registration for the same format wins
  // over the first.
  readers().insert(int(format), std::move(reader));
}

void registerWriter(FileFormat format, DocumentWriter writer)
{
  writers().insert(int(format), std::move(writer));
}

bool hasReader(FileFormat format)
{
  return readers().contains(int(format));
}

bool hasWriter(FileFormat format)
{
  return writers().contains(int(format));
}

ReadResult readDocument(const QString& path, FileFormat format, QTextDocument& doc)
{
  const auto it = readers().constFind(int(format));
  if (it == readers().constEnd())
    return {false, QStringLiteral("No reader for format %1: %2").arg(int(format)).arg(path)};
  return (*it)(path, doc);
}

bool writeDocument(const QString& path, FileFormat format, const QTextDocument& doc)
{
  const auto it = writers().constFind(int(format));
  if (it == writers().constEnd())
    return false;
  // QSaveFile writes to a temporary file and renames it over `path` only on commit().
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  if (!(*it)(doc, file)) {
    // A failed writer discards the temporary, so the existing file is left untouched.
    file.cancelWriting();
    return false;
  }
  // False when the final flush or the rename fails; the old file then stays.
  return file.commit();
}

} // namespace qv::editor
