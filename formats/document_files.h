// Whole files through the format table, for quorvale-cli and anything else that converts without a window:
// read one file and write another, or describe a file's model as JSON. What the reader and writer dropped or
// repaired comes back as warnings. No widgets.
#pragma once

#include "platform/document/document_formats.h"

#include <QJsonObject>

namespace qv::formats {

// `error` as one line about `path`: prefixed with the file's name unless it names it already.
QString errorAboutFile(const QString& path, const QString& error);

struct ConversionResult {
  bool ok = false;
  QString error; // one line naming the file, when !ok
  QStringList warnings;
};

// Reads IN with the reader File › Open would choose and writes OUT with the writer its extension names.
ConversionResult convertDocumentFile(const doc::DocumentFormats& formats, const QString& in, const QString& out);

struct DumpResult {
  bool ok = false;
  QString error;
  QStringList warnings;
  QJsonObject json; // {"ok", "warnings", …document keys…}, also when the read failed part way
};

DumpResult dumpDocumentFile(const doc::DocumentFormats& formats, const QString& path);

} // namespace qv::formats
