// Whole-file operations for scripts: the JSON dump of a native file and the read-and-rewrite conversion.
// QtCore only.
#pragma once

#include <QJsonObject>
#include <QString>

namespace qv::rvf {

struct DumpResult {
  bool ok = false;
  QJsonObject json; // {"ok", "warnings", …document keys…}; what was read, even on failure
  QString error;
};
DumpResult dumpDocumentFile(const QString& path);

// Reads `in` and writes it to `out` with the program's options; false with *error when either step fails
// (a failed read writes nothing).
bool convertDocumentFile(const QString& in, const QString& out, QString* error);

} // namespace qv::rvf
