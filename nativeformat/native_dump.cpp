// The dump and convert operations behind quorvale-cli.
#include "nativeformat/native_dump.h"

#include "nativeformat/native_format.h"
#include "platform/document/document_json.h"

#include <QJsonArray>

namespace qv::rvf {

DumpResult dumpDocumentFile(const QString& path)
{
  doc::Document doc;
  const ReadResult r = LoadDocumentFile(doc, path);
  DumpResult out;
  // The JSON is built from whatever the load left in the document, so a failed read still dumps
  // the items read before the failure, with "ok" false. The error text appears only in `error`.
  out.ok = r.ok;
  out.error = r.error;
  out.json = doc::documentToJson(doc);
  out.json.insert("ok", r.ok);
  out.json.insert("warnings", QJsonArray::fromStringList(warningNames(r.warnings)));
  return out;
}

bool convertDocumentFile(const QString& in, const QString& out, QString* error)
{
  doc::Document doc;
  const ReadResult r = LoadDocumentFile(doc, in);
  if (!r.ok) {
    if (error)
      *error = QStringLiteral("%1: %2").arg(in, r.error);
    return false;
  }
  // The save uses the default settings, which are the program's option set.
  return SaveDocumentFile(doc, out, error);
}

} // namespace qv::rvf
