// Lookups over the format table; the rules of which reader opens which name live here, the readers elsewhere.
#include "platform/document/document_formats.h"

#include <QFileInfo>

namespace qv::doc {

QString DocumentFormat::patterns(QChar separator) const
{
  QStringList out;
  // Example: extensions {"rtf", "doc"} joined by ';' give "*.rtf;*.doc".
  for (const QString& e : extensions)
    out << QStringLiteral("*.") + e;
  return out.join(separator);
}

QString DocumentFormat::filter() const
{
  // The description followed by the patterns, joined with patterns()'s default separator; this is
  // the form file dialogs take as a filter.
  return QStringLiteral("%1 (%2)").arg(description, patterns());
}

void DocumentFormats::add(DocumentFormat format)
{
  // A format with the same id is replaced in place and keeps its position. That position decides
  // precedence in readerFor, writerFor and the other lookups.
  for (DocumentFormat& f : m_formats) {
    if (f.id == format.id) {
      f = std::move(format);
      return;
    }
  }
  m_formats.append(std::move(format));
}

const DocumentFormat* DocumentFormats::format(const QString& id) const
{
  // The returned pointer points into m_formats, so it stays valid only while add does not change
  // the list.
  for (const DocumentFormat& f : m_formats)
    if (f.id == id)
      return &f;
  return nullptr;
}

QList<const DocumentFormat*> DocumentFormats::withRole(FormatRole role) const
{
  QList<const DocumentFormat*> out;
  for (const DocumentFormat& f : m_formats)
    if (f.roles.testFlag(role))
      out << &f;
  return out;
}

QList<const DocumentFormat*> DocumentFormats::onClipboard() const
{
  QList<const DocumentFormat*> out;
  for (const DocumentFormat& f : m_formats)
    if (!f.mimeType.isEmpty() && f.encode && f.paste)
      out << &f;
  return out;
}

namespace {

bool claimsExtension(const DocumentFormat& f, const QString& upperExtension)
{
  for (const QString& e : f.extensions)
    if (e.toUpper() == upperExtension)
      return true;
  // The extension check ignores case, but the fragment is matched as stored against the
  // upper-cased extension, so only an upper-case fragment can ever match.
  return !f.extensionFragment.isEmpty() && upperExtension.contains(f.extensionFragment);
}

} // namespace

const DocumentFormat* DocumentFormats::readerFor(const QString& path) const
{
  // suffix() is the text after the last dot, so "notes.tar.gz" gives "GZ". A name with no dot
  // gives an empty extension, which only the fallback can serve.
  const QString extension = QFileInfo(path).suffix().toUpper();
  const DocumentFormat* other = nullptr;
  for (const DocumentFormat& f : m_formats) {
    if (!f.canRead() || !f.roles.testFlag(FormatRole::Open))
      continue;
    if (!extension.isEmpty() && claimsExtension(f, extension))
      return &f;
    // The first readable format that accepts other extensions is remembered as the fallback, but
    // any later format that claims the extension still wins.
    if (f.readsOtherExtensions && !other)
      other = &f;
  }
  return other;
}

const DocumentFormat* DocumentFormats::writerFor(const QString& path) const
{
  // There is no role check and no fragment match here: the first writable format that lists the
  // suffix, ignoring case, wins in list order.
  const QString extension = QFileInfo(path).suffix();
  if (extension.isEmpty())
    return nullptr;
  for (const DocumentFormat& f : m_formats)
    if (f.canWrite() && f.extensions.contains(extension, Qt::CaseInsensitive))
      return &f;
  return nullptr;
}

namespace {

const DocumentFormat* savedFormatByLastLetters(const QList<DocumentFormat>& formats, const QString& fileName)
{
  // Compares the last three characters of the whole name, not its suffix, and only against each
  // SaveAs format's first extension. Example: "report.rtf" gives "RTF", while "page.html" gives
  // "TML".
  const QString last3 = fileName.right(3).toUpper();
  for (const DocumentFormat& f : formats)
    if (f.roles.testFlag(FormatRole::SaveAs) && !f.extensions.isEmpty() && f.extensions.first().toUpper() == last3)
      return &f;
  return nullptr;
}

} // namespace

const DocumentFormat* DocumentFormats::recentFileFormat(const QString& fileName) const
{
  if (const DocumentFormat* f = savedFormatByLastLetters(m_formats, fileName))
    return f;
  // A name that no SaveAs format recognises falls back to the first format that reads other
  // extensions, whether or not it can read.
  for (const DocumentFormat& f : m_formats)
    if (f.readsOtherExtensions)
      return &f;
  return nullptr;
}

bool DocumentFormats::isRecentFileType(const QString& fileName) const
{
  return savedFormatByLastLetters(m_formats, fileName) != nullptr;
}

namespace {

FormatReadResult noReader(const QString& path)
{
  FormatReadResult r;
  r.error = QStringLiteral("%1: no reader for this file type").arg(path);
  return r;
}

FormatWriteResult noWriter(const QString& path)
{
  FormatWriteResult r;
  r.error = QStringLiteral("%1: no writer for this file type").arg(path);
  return r;
}

} // namespace

FormatReadResult DocumentFormats::read(const QString& path, const FormatReadOptions& options) const
{
  const DocumentFormat* f = readerFor(path);
  return f ? f->read(path, options) : noReader(path);
}

FormatReadResult DocumentFormats::readAs(const QString& id, const QString& path, const FormatReadOptions& options) const
{
  const DocumentFormat* f = format(id);
  // Unlike read, the format is chosen by id, so neither the Open role nor the extension is
  // consulted; only canRead is checked.
  return f && f->canRead() ? f->read(path, options) : noReader(path);
}

FormatWriteResult DocumentFormats::write(const Document& document, const QString& path) const
{
  const DocumentFormat* f = writerFor(path);
  return f ? f->write(document, path) : noWriter(path);
}

FormatWriteResult DocumentFormats::writeAs(const QString& id, const Document& document, const QString& path) const
{
  const DocumentFormat* f = format(id);
  // Writing works the same way: the id decides, and only canWrite is checked.
  return f && f->canWrite() ? f->write(document, path) : noWriter(path);
}

} // namespace qv::doc
