// The native .qvd record stream: saving a document (or a selection), loading it whole, inserting it into a
// document. Readers return a result and never throw; what was read before a failure stays in the document.
// QtCore only; no widgets.
#pragma once

#include "platform/document/document.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv::rvf {

// The stream options, bit 0 first.
namespace RvfOption {
enum : quint32 {
  SavePicturesBody = 1 << 0, SaveControlsBody = 1 << 1, IgnoreUnknownPicFmt = 1 << 2,
  IgnoreUnknownCtrls = 1 << 3, ConvUnknownStylesToZero = 1 << 4, ConvLargeImageIdxToZero = 1 << 5,
  SaveBinary = 1 << 6, UseStyleNames = 1 << 7, SaveBack = 1 << 8, LoadBack = 1 << 9, SaveTextStyles = 1 << 10,
  SaveParaStyles = 1 << 11, SaveLayout = 1 << 12, LoadLayout = 1 << 13, SaveDocProperties = 1 << 14,
  LoadDocProperties = 1 << 15
};
}

// The main window's option set: bodies saved, binary, background, text and paragraph styles, layout and
// document properties saved and loaded.
quint32 programRvfOptions();

enum class StyleReadMode { Ignore, InsertMerge, InsertMap };

struct RvfSettings {
  quint32 options = programRvfOptions();
  StyleReadMode textStylesReadMode = StyleReadMode::InsertMerge;
  StyleReadMode paraStylesReadMode = StyleReadMode::InsertMerge;
};

namespace RvfWarning {
enum : quint32 {
  UnknownPicFmt = 1 << 0, UnknownCtrls = 1 << 1, ConvUnknownStyles = 1 << 2, ConvLargeImageIdx = 1 << 3,
  ConvToUnicode = 1 << 4, ConvFromUnicode = 1 << 5, InvalidPicture = 1 << 6, UnknownStyleProps = 1 << 7
};
}
QStringList warningNames(quint32 warnings);

struct ReadResult {
  bool ok = false;
  quint32 warnings = 0; // RvfWarning bits
  QString error;        // where and why the read failed; empty on success
};

// Items first … last (inclusive) of the document's top-level list.
struct ItemRange {
  qsizetype first = 0;
  qsizetype last = -1;
};

// Writes the whole document, or with selectionOnly the items of `selection` (default: all items) with the
// style tables and properties but no background or layout. False when the device refuses the bytes.
bool SaveDocumentStream(const doc::Document& doc, QIODevice& stream, bool selectionOnly = false,
                        const RvfSettings& settings = {}, std::optional<ItemRange> selection = {});
QByteArray saveDocumentBytes(const doc::Document& doc, bool selectionOnly = false,
                             const RvfSettings& settings = {}, std::optional<ItemRange> selection = {});

// Clears items, document properties and end checkpoint, reads the stream, then applies layout and background
// colour when present.
ReadResult LoadDocumentStream(doc::Document& doc, QByteArrayView stream, const RvfSettings& settings = {});
ReadResult LoadDocumentStream(doc::Document& doc, QIODevice& stream, const RvfSettings& settings = {});

// Reads a stream into doc at item index `position` (paste, Insert File); styles are merged or mapped,
// document properties and layout ignored, a background applied.
ReadResult InsertDocumentStream(doc::Document& doc, QByteArrayView stream, qsizetype position,
                                const RvfSettings& settings = {});

// Files. Saving writes a temporary file beside the target and renames it over the target only when complete:
// on failure the previous file is untouched and *error says why.
bool SaveDocumentFile(const doc::Document& doc, const QString& path, QString* error = nullptr,
                      const RvfSettings& settings = {});
ReadResult LoadDocumentFile(doc::Document& doc, const QString& path, const RvfSettings& settings = {});

} // namespace qv::rvf
