// Writes the document model as RTF: formatting, lists, tables (merges, nesting), pictures, hyperlinks.
// QtCore and QtGui (QImage turns BMP/GIF/ICO into PNG); no widgets.
#pragma once

#include "platform/document/document.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>

namespace qv::doc {

// The parts of a document a caller may add its own RTF codes to; only the document area exists so far.
enum class RtfArea { Document };

struct RtfWriteOptions {
  // Extra codes for an area, written verbatim (for the document area after the tables, before the text, e.g.
  // "\paperw12529\margl1134…"). Empty function or empty result: nothing extra.
  std::function<QByteArray(RtfArea)> extraCodes;
};

// What the RTF cannot carry or was written differently (an EMF picture whose WMF lacks records WMF cannot
// draw, or kept as EMF because it cannot be played; a picture that does not decode; items with no RTF form).
struct RtfWriteResult {
  bool ok = false;
  QString error;
  QStringList warnings;
};

QByteArray rtfBytes(const Document& doc, const RtfWriteOptions& options = {}, QStringList* warnings = nullptr);
RtfWriteResult writeRtf(const Document& doc, QIODevice& device, const RtfWriteOptions& options = {});
// Atomic: a temporary file beside the target is renamed over it only when complete; on failure the old file
// stays and the result says why.
RtfWriteResult writeRtfFile(const Document& doc, const QString& path, const RtfWriteOptions& options = {});

} // namespace qv::doc
