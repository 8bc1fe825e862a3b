// The PDF wizard's toolkit: a PDF document loaded from a file (asking for a password through a handler when
// it is encrypted), worked on page by page — merge, insert, extract, delete, stamp — and saved atomically,
// never encrypted. qpdf underneath; the stamp comes drawn (stamp_overlay.h). No widgets.
//
// Every operation returns false with errorString() when it fails and leaves the document as it was, except
// load(), which leaves it empty. Damaged files are read as far as qpdf can repair them; nothing throws.
#pragma once

#include "platform/pdfkit/text_stamp.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QPDF;

namespace qv::pdfkit {

// Who needs the password: the document loading a file itself, or a file it opens on its own while merging
// or inserting.
enum class PasswordAsker { Document, OtherFile };

// Fills `password` and returns true to go on; false refuses (the file is not opened).
using PasswordHandler = std::function<bool(const QString& file, PasswordAsker asker, QString* password)>;
using StatusHandler = std::function<void(const QString& message)>;
using ProgressHandler = std::function<void(int percent)>;

class PdfDocument {
public:
  PdfDocument();
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  void setPasswordHandler(PasswordHandler handler) { m_passwordHandler = std::move(handler); }
  void setStatusHandler(StatusHandler handler) { m_statusHandler = std::move(handler); }
  // Called while a file is written, up to 100.
  void setProgressHandler(ProgressHandler handler) { m_progressHandler = std::move(handler); }

  // Closes what was loaded, then loads `path` (".pdf" added to a name without extension). An encrypted file
  // asks the password handler once; a refusal or a wrong password leaves the document empty.
  bool load(const QString& path);
  void close();
  bool isLoaded() const { return m_pdf != nullptr; }
  int pageCount() const;
  // Whether the loaded file was encrypted (the saved result never is).
  bool wasEncrypted() const { return m_encrypted; }
  QString fileName() const { return m_fileName; }

  QString title() const;
  QString creator() const;
  void setTitle(const QString& title);
  void setCreator(const QString& creator);

  // Writes the document to `path`, ".pdf" appended unless the name ends with it in any letter case.
  bool save(const QString& path);

  // Loads the first file and appends every page of each further one in order, keeping the first file's
  // outlines and every file's form fields. Stops at the first file that cannot be opened.
  bool merge(const QStringList& files);
  // Inserts the pages of `range` of `file`, in range order, after page `after` (0: before the first page).
  bool insertPages(const QString& file, const QString& range, int after);
  // Writes the pages of `range`, in range order, with this document's information, to a new file at `path`.
  bool extractPages(const QString& range, const QString& path);
  // Removes the pages of `range`; removing every page is refused.
  bool deletePages(const QString& range);
  // Lays `overlay` (drawStampOverlay(stamp)) over the content of every page, where `stamp` places it.
  bool stamp(const TextStamp& stamp, const StampOverlay& overlay);

  QString errorString() const { return m_error; }

private:
  struct Source;
  bool fail(const QString& error);
  void status(const QString& message) const;
  std::shared_ptr<QPDF> open(const QString& path, PasswordAsker asker, bool* encrypted);
  bool pagesOf(const QString& range, QList<int>* pages);
  bool appendPagesOf(QPDF& source, const QList<int>& pages, int after);
  QString infoEntry(const char* key) const;
  void setInfoEntry(const char* key, const QString& value);

  std::shared_ptr<QPDF> m_pdf;
  // Files pages were copied from: qpdf reads their streams when the document is written.
  std::vector<std::shared_ptr<Source>> m_sources;
  bool m_encrypted = false;
  QString m_fileName;
  QString m_error;
  PasswordHandler m_passwordHandler;
  StatusHandler m_statusHandler;
  ProgressHandler m_progressHandler;
};

// `path` with ".pdf" added when it has no extension: how load() names the file it opens.
QString withPdfExtensionIfBare(const QString& path);
// `path` with ".pdf" added unless it ends with ".pdf" in any letter case: how save() names the file it writes.
QString withPdfExtension(const QString& path);

} // namespace qv::pdfkit
