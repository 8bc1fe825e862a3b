// The table of document formats: for each format its id, extensions, filter text, what it is offered for,
// and how it reads a file into the model and writes the model into a file. Knows no format itself; the
// program builds one table at start-up (formats/) and passes it to whatever opens, saves, imports,
// exports, inserts, copies, prints or merges. QtCore and the model only; no widgets.
#pragma once

#include "platform/document/document.h"

#include <QFlags>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace qv::doc {

// Ids of the program's own formats. Formats added later (Convert to PDF, the Office converters) bring theirs.
namespace FormatIds {
constexpr QLatin1StringView Native{"qvd"};
constexpr QLatin1StringView Rtf{"rtf"};
constexpr QLatin1StringView Html{"html"};
constexpr QLatin1StringView Text{"txt"};
constexpr QLatin1StringView Pdf{"pdf"};
} // namespace FormatIds

// What a reader made of a file: the document as far as it got (also on failure), what it dropped or repaired
// on the way (warnings), and why it failed.
struct FormatReadResult {
  bool ok = false;
  Document document;
  QStringList warnings;
  QString error;
};

struct FormatWriteResult {
  bool ok = false;
  QString error;
  QStringList warnings; // what the file could not carry
};

// What a reader may need beyond the file's name; every field may stay empty.
struct FormatReadOptions {
  QString pictureFolder; // relative picture names resolve here (HTML); the file's own folder when empty
  QString workFolder;    // a converter's temporary files go below it; the system's when empty
  std::function<void(int page, int count)> progress;
  std::function<bool(QString& password)> password; // false: stop; unset: a locked file fails
  std::function<void(const QString& message)> warning; // as it happens; the result lists them all the same
};

enum class FormatRole {
  Open = 0x1,       // File › Open (and the command line's tools) read it
  SaveAs = 0x2,     // offered by Save As: the document is recorded in this format afterwards
  Export = 0x4,     // offered by Export: a copy
  InsertFile = 0x8, // Insert › File reads it
};
Q_DECLARE_FLAGS(FormatRoles, FormatRole)

struct DocumentFormat {
  QString id;
  QString description;    // "Quorvale Files", shown with the patterns in file boxes
  QStringList extensions; // lower case, no dot
  QString defaultExtension; // added to a name typed without one; the first extension when empty
  // An upper-cased extension that contains this opens with the format (".SHTML" holds "HTM"); empty: none.
  QString extensionFragment;
  // Reads every extension that no other format claims (plain text).
  bool readsOtherExtensions = false;
  // Read into a new, unnamed document (HTML, PDF): Save asks for a name instead of writing the file back.
  bool opensAsNewDocument = false;
  FormatRoles roles;
  std::function<FormatReadResult(const QString& path, const FormatReadOptions& options)> read;
  // Makes the file atomically, with what belongs beside it; on failure the old file stays.
  std::function<FormatWriteResult(const Document& document, const QString& path)> write;
  // The clipboard: the MIME type, a selection's bytes, and pasting such bytes: their items into `target`
  // (whose items are empty) with their styles merged into target's. Empty: not on the clipboard.
  QString mimeType;
  std::function<QByteArray(const Document& selection)> encode;
  std::function<bool(QByteArrayView data, Document& target)> paste;

  bool canRead() const { return bool(read); }
  bool canWrite() const { return bool(write); }
  // "Quorvale Files (*.qvd)"
  QString filter() const;
  QString patterns(QChar separator = QLatin1Char(' ')) const;
  QString extensionForNewName() const { return defaultExtension.isEmpty() ? extensions.value(0) : defaultExtension; }
};

// Adds `source`'s items to `target` (whose items are empty) with `source`'s styles merged into `target`'s, as
// a paste does. Depends on the native stream, so the table is handed one.
using DocumentMerger = std::function<bool(const Document& source, Document& target)>;

class DocumentFormats {
public:
  // A format with an id already present replaces it in place; otherwise it goes last.
  void add(DocumentFormat format);
  const DocumentFormat* format(const QString& id) const;
  const QList<DocumentFormat>& all() const { return m_formats; }
  QList<const DocumentFormat*> withRole(FormatRole role) const;
  QList<const DocumentFormat*> onClipboard() const;

  // The reader for opening `path` among the formats File › Open reads: the first, in table order, whose extension
  // equals the path's (compared upper-cased) or whose fragment the path's upper-cased extension contains; else
  // the format that reads other extensions. Nothing when none does.
  const DocumentFormat* readerFor(const QString& path) const;
  // The writer whose extensions hold `path`'s, case-insensitively.
  const DocumentFormat* writerFor(const QString& path) const;
  // Matched on the name's last three letters, upper-cased, against the first extension of each format Save As
  // offers ("QVD", "RTF", "TXT"), as File › Recent does; else the reader of other extensions.
  const DocumentFormat* recentFileFormat(const QString& fileName) const;
  // True when the last three letters name a format Save As offers: such files join the recent list.
  bool isRecentFileType(const QString& fileName) const;

  // The Open dialog's filter, "description|patterns|…", as the table's maker gives it.
  QString openFilter() const { return m_openFilter; }
  void setOpenFilter(const QString& filter) { m_openFilter = filter; }

  FormatReadResult read(const QString& path, const FormatReadOptions& options = {}) const;
  FormatReadResult readAs(const QString& id, const QString& path, const FormatReadOptions& options = {}) const;
  FormatWriteResult write(const Document& document, const QString& path) const;
  FormatWriteResult writeAs(const QString& id, const Document& document, const QString& path) const;

  void setMerger(DocumentMerger merger) { m_merge = std::move(merger); }
  bool merge(const Document& source, Document& target) const { return m_merge && m_merge(source, target); }
  bool canMerge() const { return bool(m_merge); }

private:
  QList<DocumentFormat> m_formats;
  DocumentMerger m_merge;
  QString m_openFilter;
};

} // namespace qv::doc

Q_DECLARE_OPERATORS_FOR_FLAGS(qv::doc::FormatRoles)
