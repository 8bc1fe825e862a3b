// Convert and dump over the table: the reader, then the writer; errors name the file they are about.
#include "formats/document_files.h"

#include "platform/document/document_json.h"

#include <QJsonArray>

namespace qv::formats {

// An empty error becomes a generic "cannot be read". Otherwise the path is prefixed unless the
// error already contains it: "a.doc" and "bad header" give "a.doc: bad header".
QString errorAboutFile(const QString& path, const QString& error)
{
  if (error.isEmpty())
    return QStringLiteral("%1: cannot be read").arg(path);
  return error.contains(path) ? error : QStringLiteral("%1: %2").arg(path, error);
}

ConversionResult convertDocumentFile(const doc::DocumentFormats& formats, const QString& in, const QString& out)
{
  ConversionResult result;
  // The writer is looked up first, so an unsupported output type fails without reading the input.
  const doc::DocumentFormat* writer = formats.writerFor(out);
  if (!writer) {
    result.error = QStringLiteral("%1: no writer for this file type").arg(out);
    return result;
  }
  const doc::FormatReadResult read = formats.read(in);
  result.warnings = read.warnings;
  if (!read.ok) {
    result.error = errorAboutFile(in, read.error);
    return result;
  }
  const doc::FormatWriteResult written = writer->write(read.document, out);
  // Warnings accumulate, the reader's first and then the writer's, and are kept even on failure.
  result.warnings += written.warnings;
  result.ok = written.ok;
  if (!written.ok)
    result.error = errorAboutFile(out, written.error);
  return result;
}

DumpResult dumpDocumentFile(const doc::DocumentFormats& formats, const QString& path)
{
  const doc::FormatReadResult read = formats.read(path);
  DumpResult result;
  result.ok = read.ok;
  result.error = read.ok ? QString() : errorAboutFile(path, read.error);
  result.warnings = read.warnings;
  // JSON is built even when the read failed, from whatever document the reader returned. The "ok"
  // and "warnings" inserts replace any keys of the same name.
  result.json = doc::documentToJson(read.document);
  result.json.insert(QStringLiteral("ok"), read.ok);
  result.json.insert(QStringLiteral("warnings"), QJsonArray::fromStringList(read.warnings));
  return result;
}

} // namespace qv::formats
