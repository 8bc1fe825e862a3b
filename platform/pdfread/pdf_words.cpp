// poppler-cpp behind a small interface. poppler reports damage through one process-wide callback; it is
// installed once and forwards to the reader that is running, if any.
#include "platform/pdfread/pdf_words.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <QFile>
#include <QMutex>
#include <QSet>

#include <memory>

namespace qv::pdfread {

namespace {

// Diagnostics of the running read; reads are serialised so that messages land with the right caller.
struct DiagnosticSink {
  QMutex runLock;
  QMutex messageLock;
  QStringList pending;
  QSet<QString> seen;
  bool active = false;
};

DiagnosticSink& sink()
{
  static DiagnosticSink s;
  return s;
}

void collectDiagnostic(const std::string& message, void*)
{
  DiagnosticSink& s = sink();
  QMutexLocker lock(&s.messageLock);
  const QString text = QString::fromStdString(message).trimmed();
  if (!s.active || text.isEmpty() || s.seen.contains(text))
    return;
  s.seen.insert(text);
  s.pending.append(text);
}

class DiagnosticScope {
public:
  DiagnosticScope() : m_run(&sink().runLock)
  {
    static const bool installed = [] {
      poppler::set_debug_error_function(collectDiagnostic, nullptr);
      return true;
    }();
    Q_UNUSED(installed);
    QMutexLocker lock(&sink().messageLock);
    sink().active = true;
    sink().pending.clear();
    sink().seen.clear();
  }
  ~DiagnosticScope()
  {
    QMutexLocker lock(&sink().messageLock);
    sink().active = false;
  }
  QStringList take()
  {
    QMutexLocker lock(&sink().messageLock);
    QStringList messages;
    messages.swap(sink().pending);
    return messages;
  }
  // Damage poppler recovered from, one warning per reading step.
  void flush(const PdfReadHooks& hooks)
  {
    const QStringList messages = take();
    if (hooks.warning && !messages.isEmpty())
      hooks.warning(messages.join(QLatin1Char('\n')));
  }

private:
  QMutexLocker<QMutex> m_run;
};

using DocumentPtr = std::unique_ptr<poppler::document>;

DocumentPtr load(const QByteArray& file, const std::string& password = {})
{
  return DocumentPtr(poppler::document::load_from_file(file.toStdString(), password, password));
}

QString toQString(const poppler::ustring& s)
{
  const poppler::byte_array utf8 = s.to_utf8();
  return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

PdfPageWords pageWords(const poppler::page& page)
{
  PdfPageWords out;
  const poppler::rectf r = page.page_rect();
  out.size = QSizeF(r.width(), r.height());
  std::vector<poppler::text_box> boxes = page.text_list(poppler::page::text_list_include_font);
  out.words.reserve(boxes.size());
  for (const poppler::text_box& b : boxes) {
    PdfWord w;
    w.text = toQString(b.text());
    if (w.text.trimmed().isEmpty())
      continue;
    const poppler::rectf box = b.bbox();
    w.box = QRectF(box.x(), box.y(), box.width(), box.height());
    if (b.has_font_info()) {
      // The middle glyph's font: an opening quote or a symbol at the start often comes from another font.
      const int middle = int(w.text.toUcs4().size()) / 2;
      w.fontName = QString::fromStdString(b.get_font_name(middle));
      w.fontSize = b.get_font_size();
    }
    if (w.fontSize <= 0)
      w.fontSize = box.height();
    w.spaceAfter = b.has_space_after();
    out.words.push_back(std::move(w));
  }
  return out;
}

} // namespace

PdfReadResult readPdfWords(const QString& path, const PdfReadHooks& hooks)
{
  PdfReadResult result;
  DiagnosticScope diagnostics;
  const QByteArray file = QFile::encodeName(path);
  DocumentPtr doc = load(file);
  if (!doc) {
    // Not a document at all: what poppler said is the reason, not a warning about a document.
    const QStringList said = diagnostics.take();
    result.error = QStringLiteral("%1: not a readable PDF file").arg(path)
        + (said.isEmpty() ? QString() : QStringLiteral(" (") + said.join(QStringLiteral("; ")) + QLatin1Char(')'));
    return result;
  }
  // A locked document must not be asked for its pages: poppler crashes there.
  while (doc->is_locked()) {
    QString password;
    if (!hooks.password || !hooks.password(password)) {
      result.status = PdfReadStatus::PasswordCancelled;
      result.error = QStringLiteral("%1: needs a password").arg(path);
      return result;
    }
    DocumentPtr retry = load(file, password.toStdString());
    if (retry)
      doc = std::move(retry);
  }
  // "Incorrect password" and the like belong to the prompt, which already asked again.
  if (doc->is_encrypted())
    diagnostics.take();
  diagnostics.flush(hooks);
  result.pageCount = doc->pages();
  for (int i = 0; i < result.pageCount; ++i) {
    if (hooks.progress)
      hooks.progress(i + 1, result.pageCount);
    std::unique_ptr<poppler::page> page(doc->create_page(i));
    // A page that cannot be read stays empty; the others still come.
    PdfPageWords words = page ? pageWords(*page) : PdfPageWords{};
    diagnostics.flush(hooks);
    if (hooks.page)
      hooks.page(i + 1, std::move(words));
  }
  result.status = PdfReadStatus::Ok;
  return result;
}

} // namespace qv::pdfread
