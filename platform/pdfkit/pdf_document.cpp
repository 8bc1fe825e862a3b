// The PDF wizard's toolkit over qpdf. No widgets.
#include "platform/pdfkit/pdf_document.h"

#include "platform/pdfkit/page_range.h"
#include "platform/pdfkit/qpdf_output.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFLogger.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <exception>
#include <mutex>

namespace qv::pdfkit {

// A file pages were copied from, and the bytes qpdf reads it from when it lives in memory.
struct PdfDocument::Source {
  // Objects copied with copyForeignObject still read from their source QPDF, so the source is kept
  // alive as long as this document.
  std::shared_ptr<QPDF> pdf;
  // processMemoryFile reads from this buffer without copying it, so the bytes live beside the QPDF
  // that uses them.
  QByteArray bytes;
};

namespace {

QString what(const std::exception& e)
{
  return QString::fromUtf8(e.what());
}

bool isPasswordError(const QPDFExc& e)
{
  // qpdf reports a missing or wrong password with this error code.
  return e.getErrorCode() == qpdf_e_password;
}

// qpdf writes some of its warnings to the process's standard streams whatever a document says, which would
// break the command line's one-line failure contract: its default logger writes nowhere here.
std::shared_ptr<QPDFLogger> silentLogger()
{
  // The shared default logger is changed once per process, even when several threads open
  // documents.
  static std::once_flag once;
  std::call_once(once, [] {
    const std::shared_ptr<QPDFLogger> logger = QPDFLogger::defaultLogger();
    logger->setInfo(logger->discard());
    logger->setWarn(logger->discard());
    logger->setError(logger->discard());
  });
  return QPDFLogger::defaultLogger();
}

std::shared_ptr<QPDF> newQpdf()
{
  auto pdf = std::make_shared<QPDF>();
  // Every QPDF made here gets the silenced logger and also suppresses its warnings.
  pdf->setLogger(silentLogger());
  pdf->setSuppressWarnings(true);
  return pdf;
}

// qpdf 11 leaves a document inconsistent when copying the form fields of a damaged form fails, and then
// crashes when that document is destroyed (its own command line does too). Such a document is kept, unused,
// until the process ends.
void quarantine(std::shared_ptr<QPDF> pdf)
{
  static std::mutex guard;
  // Allocated and never freed, so no kept document is destroyed, not even at process exit.
  static auto* kept = new std::vector<std::shared_ptr<QPDF>>;
  const std::lock_guard<std::mutex> lock(guard);
  kept->push_back(std::move(pdf));
}

// Whether the form fields of these pages of `source` can be copied: tried on a scratch document first, so a
// damaged form costs its fields, not the document they were to join.
bool formFieldsCopy(QPDF& source, const std::vector<QPDFObjectHandle>& sourcePages, const QList<int>& pages)
{
  std::shared_ptr<QPDF> scratch = newQpdf();
  try {
    scratch->emptyPDF();
    QPDFAcroFormDocumentHelper sourceForms(source);
    QPDFAcroFormDocumentHelper scratchForms(*scratch);
    // The set drops repeats, so a page listed twice is tried once.
    for (const int p : QSet<int>(pages.cbegin(), pages.cend())) {
      const QPDFObjectHandle& original = sourcePages.at(size_t(p - 1));
      scratch->addPage(scratch->copyForeignObject(original), false);
      // The fix applies to the page just added, which is the last page of the scratch document.
      scratchForms.fixCopiedAnnotations(scratch->getAllPages().back(), original, sourceForms);
    }
    return true;
  } catch (const std::exception&) {
    quarantine(std::move(scratch));
    return false;
  }
}

int pageCountOf(QPDF& pdf)
{
  return int(pdf.getAllPages().size());
}

// The page's visible box, lower-left corner first.
QPDFObjectHandle::Rectangle visibleBox(QPDFPageObjectHelper& page)
{
  QPDFObjectHandle box = page.getCropBox(false, false);
  QPDFObjectHandle::Rectangle r = box.isRectangle() ? box.getArrayAsRectangle() : QPDFObjectHandle::Rectangle();
  // A missing box, or one with zero width or height, is replaced by a 612 by 792 box.
  if (!box.isRectangle() || r.urx == r.llx || r.ury == r.lly)
    r = QPDFObjectHandle::Rectangle(0, 0, 612, 792);
  // Puts the corners in order: [600 800 0 0] becomes (0, 0, 600, 800).
  return QPDFObjectHandle::Rectangle(std::min(r.llx, r.urx), std::min(r.lly, r.ury), std::max(r.llx, r.urx),
                                     std::max(r.lly, r.ury));
}

int rotationOf(QPDFPageObjectHelper& page)
{
  QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
  long long degrees = 0;
  if (!rotate.isNull() && rotate.getValueAsInt(degrees))
    degrees = ((degrees % 360) + 360) % 360;
  // Rounds down to a quarter turn: 100 becomes 90.
  return int(degrees / 90 * 90);
}

// "a b c d e f cm": the overlay's lower-left corner at `position` of the page as shown, upright however the
// page is turned.
std::string placement(const QPDFObjectHandle::Rectangle& box, int rotation, const QPointF& position)
{
  const double w = box.urx - box.llx;
  const double h = box.ury - box.lly;
  const double dx = position.x();
  const double dy = position.y();
  // Unturned page: no rotation, moved by the box corner plus the position.
  double m[6] = {1, 0, 0, 1, box.llx + dx, box.lly + dy};
  switch (rotation) {
  case 90:
    // For box (0, 0, 612, 792) and position (10, 20) this gives "0 1 -1 0 592 10", because 612 -
    // 20 = 592.
    m[0] = 0, m[1] = 1, m[2] = -1, m[3] = 0, m[4] = box.llx + w - dy, m[5] = box.lly + dx;
    break;
  case 180:
    m[0] = -1, m[1] = 0, m[2] = 0, m[3] = -1, m[4] = box.llx + w - dx, m[5] = box.lly + h - dy;
    break;
  case 270:
    m[0] = 0, m[1] = -1, m[2] = 1, m[3] = 0, m[4] = box.llx + dy, m[5] = box.lly + h - dx;
    break;
  default:
    break;
  }
  std::string out;
  for (double v : m)
    out += QByteArray::number(v, 'f', 4).toStdString() + ' ';
  return out + "cm";
}

QSizeF shownSize(const QPDFObjectHandle::Rectangle& box, int rotation)
{
  const QSizeF size(box.urx - box.llx, box.ury - box.lly);
  // A quarter-turned page swaps width and height: 612×792 is shown as 792×612.
  return rotation % 180 == 0 ? size : size.transposed();
}

} // namespace

QString withPdfExtensionIfBare(const QString& path)
{
  // Adds ".pdf" only when there is no suffix at all: "report" becomes "report.pdf", while
  // "report.v2" is kept as it is.
  return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".pdf") : path;
}

QString withPdfExtension(const QString& path)
{
  // Any name not ending in ".pdf", ignoring case, gets it: "out.PDF" stays, "out.txt" becomes
  // "out.txt.pdf".
  return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".pdf");
}

PdfDocument::PdfDocument() = default;

PdfDocument::~PdfDocument() = default;

bool PdfDocument::fail(const QString& error)
{
  // Records the error, passes it to the status handler and returns false, so callers can write
  // return fail(...).
  m_error = error;
  status(error);
  return false;
}

void PdfDocument::status(const QString& message) const
{
  if (m_statusHandler)
    m_statusHandler(message);
}

std::shared_ptr<QPDF> PdfDocument::open(const QString& path, PasswordAsker asker, bool* encrypted)
{
  *encrypted = false;
  // Checked before qpdf, so a missing file gets its own message.
  if (!QFileInfo(path).isFile()) {
    fail(QStringLiteral("File not found: %1").arg(path));
    return {};
  }
  const QByteArray name = QFile::encodeName(path);
  status(QStringLiteral("Loading %1").arg(QFileInfo(path).fileName()));
  try {
    auto pdf = newQpdf();
    try {
      // The first attempt has no password. Only a password error leads to asking; other qpdf
      // errors go to the outer catch.
      pdf->processFile(name.constData());
    } catch (const QPDFExc& e) {
      if (!isPasswordError(e))
        throw;
      *encrypted = true;
      QString password;
      // The handler is told the path and which prompt to use. No handler, or a false return, ends
      // the open.
      if (!m_passwordHandler || !m_passwordHandler(path, asker, &password)) {
        fail(QStringLiteral("%1 is protected by a password, and none was given").arg(path));
        return {};
      }
      // The retry uses a fresh QPDF instead of the one whose processFile failed.
      pdf = newQpdf();
      try {
        pdf->processFile(name.constData(), password.toUtf8().constData());
      } catch (const QPDFExc& retry) {
        if (!isPasswordError(retry))
          throw;
        // Only one retry: a second password error ends the open.
        fail(QStringLiteral("Invalid password for %1").arg(path));
        return {};
      }
    }
    *encrypted = *encrypted || pdf->isEncrypted();
    // Reading the page tree now finds a broken one before any operation relies on it.
    if (pageCountOf(*pdf) < 1) {
      fail(QStringLiteral("%1 has no pages").arg(path));
      return {};
    }
    return pdf;
  } catch (const std::exception& e) {
    fail(QStringLiteral("Cannot read %1: %2").arg(path, what(e)));
    return {};
  }
}

bool PdfDocument::load(const QString& path)
{
  // Closes first, so a failed load leaves no document loaded.
  close();
  const QString file = withPdfExtensionIfBare(path);
  bool encrypted = false;
  std::shared_ptr<QPDF> pdf = open(file, PasswordAsker::Document, &encrypted);
  if (!pdf)
    return false;
  m_pdf = std::move(pdf);
  m_encrypted = encrypted;
  m_fileName = file;
  status(QStringLiteral("Loaded %1 (%2 pages)").arg(QFileInfo(file).fileName()).arg(pageCount()));
  return true;
}

void PdfDocument::close()
{
  // The document is released before the sources its copied pages read from.
  m_pdf.reset();
  m_sources.clear();
  m_encrypted = false;
  m_fileName.clear();
}

int PdfDocument::pageCount() const
{
  // Zero when nothing is loaded or the page tree cannot be read.
  if (!m_pdf)
    return 0;
  try {
    return pageCountOf(*m_pdf);
  } catch (const std::exception&) {
    return 0;
  }
}

QString PdfDocument::infoEntry(const char* key) const
{
  if (!m_pdf)
    return {};
  try {
    QPDFObjectHandle info = m_pdf->getTrailer().getKey("/Info");
    if (!info.isDictionary())
      return {};
    QPDFObjectHandle value = info.getKey(key);
    // An absent or non-string entry gives an empty text.
    return value.isString() ? QString::fromStdString(value.getUTF8Value()) : QString();
  } catch (const std::exception&) {
    return {};
  }
}

void PdfDocument::setInfoEntry(const char* key, const QString& value)
{
  if (!m_pdf)
    return;
  try {
    QPDFObjectHandle trailer = m_pdf->getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    if (!info.isDictionary()) {
      // A missing or non-dictionary /Info is replaced by a new indirect dictionary in the trailer.
      info = m_pdf->makeIndirectObject(QPDFObjectHandle::newDictionary());
      trailer.replaceKey("/Info", info);
    }
    // toStdString gives UTF-8, the form newUnicodeString takes.
    info.replaceKey(key, QPDFObjectHandle::newUnicodeString(value.toStdString()));
  } catch (const std::exception& e) {
    fail(QStringLiteral("Cannot set the document information: %1").arg(what(e)));
  }
}

QString PdfDocument::title() const
{
  return infoEntry("/Title");
}

QString PdfDocument::creator() const
{
  return infoEntry("/Creator");
}

void PdfDocument::setTitle(const QString& title)
{
  setInfoEntry("/Title", title);
}

void PdfDocument::setCreator(const QString& creator)
{
  setInfoEntry("/Creator", creator);
}

bool PdfDocument::save(const QString& path)
{
  if (!m_pdf)
    return fail(QStringLiteral("No document is loaded"));
  const QString file = withPdfExtension(path);
  status(QStringLiteral("Saving %1").arg(QFileInfo(file).fileName()));
  QString error;
  if (!writePdfFile(*m_pdf, file, m_progressHandler, &error))
    return fail(error);
  status(QStringLiteral("Saved %1").arg(QFileInfo(file).fileName()));
  return true;
}

bool PdfDocument::pagesOf(const QString& range, QList<int>* pages)
{
  QString error;
  // Parsed against this document's page count, which is 0 when nothing is loaded.
  if (!parsePageRange(range, pageCount(), pages, &error))
    return fail(error);
  return true;
}

// Copies the given pages (1-based) of another file's `source` after page `after` of this document, in order,
// with their annotations and form fields.
bool PdfDocument::appendPagesOf(QPDF& source, const QList<int>& pages, int after)
{
  try {
    // Copies inherited page attributes onto each page, so a copied page does not depend on the
    // source's page tree.
    source.pushInheritedAttributesToPage();
    const std::vector<QPDFObjectHandle> sourcePages = source.getAllPages();
    // Form fields are fixed up only when the source has a form and the trial copy succeeded.
    // Otherwise the pages are copied without that step.
    bool hasForms = QPDFAcroFormDocumentHelper(source).hasAcroForm();
    if (hasForms)
      hasForms = formFieldsCopy(source, sourcePages, pages);
    QPDFAcroFormDocumentHelper sourceForms(source);
    std::unique_ptr<QPDFAcroFormDocumentHelper> targetForms;
    if (hasForms)
      targetForms = std::make_unique<QPDFAcroFormDocumentHelper>(*m_pdf);
    // after counts the pages before the insertion point: after = 2 puts the first copy at index 2,
    // the next at 3, and so on.
    int position = after; // the new page goes at this 0-based index
    for (const int p : pages) {
      const QPDFObjectHandle& original = sourcePages.at(size_t(p - 1));
      QPDFObjectHandle copy = m_pdf->copyForeignObject(original);
      const std::vector<QPDFObjectHandle>& current = m_pdf->getAllPages();
      // At or past the end the copy is appended; otherwise it goes before the page now at that
      // index.
      if (position >= int(current.size()))
        m_pdf->addPage(copy, false);
      else
        m_pdf->addPageAt(copy, true, current.at(size_t(position)));
      // qpdf inserts a private copy of a page that is already in the document: take what it inserted.
      QPDFObjectHandle inserted = m_pdf->getAllPages().at(size_t(position));
      if (hasForms)
        targetForms->fixCopiedAnnotations(inserted, original, sourceForms);
      ++position;
    }
    return true;
  } catch (const std::exception& e) {
    return fail(QStringLiteral("Cannot copy pages: %1").arg(what(e)));
  }
}

bool PdfDocument::merge(const QStringList& files)
{
  if (files.isEmpty())
    return fail(QStringLiteral("No files to merge"));
  // The first file becomes the document through load, which also closes any earlier one.
  if (!load(files.first()))
    return false;
  for (int i = 1; i < files.size(); ++i) {
    const QString file = withPdfExtensionIfBare(files.at(i));
    bool encrypted = false;
    std::shared_ptr<QPDF> other = open(file, PasswordAsker::OtherFile, &encrypted);
    if (!other)
      return false;
    status(QStringLiteral("Merging %1").arg(QFileInfo(file).fileName()));
    QList<int> pages;
    for (int p = 1, n = pageCountOf(*other); p <= n; ++p)
      pages.append(p);
    // Inserting after the current page count appends each file at the end.
    if (!appendPagesOf(*other, pages, pageCount()))
      return false;
    // Kept so the copied pages can still read from this file.
    m_sources.push_back(std::make_shared<Source>(Source{other, {}}));
  }
  return true;
}

bool PdfDocument::insertPages(const QString& file, const QString& range, int after)
{
  if (!m_pdf)
    return fail(QStringLiteral("No document is loaded"));
  const int count = pageCount();
  // 0 inserts before the first page and count appends after the last.
  if (after < 0 || after > count)
    return fail(QStringLiteral("Cannot insert after page %1: the document has %2 pages, so the position must "
                               "lie between 0 and %2")
                    .arg(after)
                    .arg(count));
  const QString name = withPdfExtensionIfBare(file);
  bool encrypted = false;
  std::shared_ptr<QPDF> other = open(name, PasswordAsker::OtherFile, &encrypted);
  if (!other)
    return false;
  QList<int> pages;
  QString error;
  // The range is checked against the other file's page count.
  if (!parsePageRange(range, pageCountOf(*other), &pages, &error))
    return fail(error);
  status(QStringLiteral("Inserting %1 pages from %2").arg(pages.size()).arg(QFileInfo(name).fileName()));
  if (!appendPagesOf(*other, pages, after))
    return false;
  m_sources.push_back(std::make_shared<Source>(Source{other, {}}));
  return true;
}

bool PdfDocument::extractPages(const QString& range, const QString& path)
{
  if (!m_pdf)
    return fail(QStringLiteral("No document is loaded"));
  QList<int> pages;
  if (!pagesOf(range, &pages))
    return false;
  status(QStringLiteral("Extracting %1 pages").arg(pages.size()));
  PdfDocument extract;
  // The extract starts as a new empty document. /Info is copied only when it is an indirect
  // dictionary.
  extract.m_pdf = newQpdf();
  try {
    extract.m_pdf->emptyPDF();
    QPDFObjectHandle info = m_pdf->getTrailer().getKey("/Info");
    if (info.isDictionary() && info.isIndirect())
      extract.m_pdf->getTrailer().replaceKey("/Info", extract.m_pdf->copyForeignObject(info));
  } catch (const std::exception& e) {
    return fail(QStringLiteral("Cannot extract pages: %1").arg(what(e)));
  }
  extract.m_progressHandler = m_progressHandler;
  extract.m_statusHandler = m_statusHandler;
  // The extract's own error is reported again through this document.
  if (!extract.appendPagesOf(*m_pdf, pages, 0) || !extract.save(path))
    return fail(extract.errorString());
  return true;
}

bool PdfDocument::deletePages(const QString& range)
{
  if (!m_pdf)
    return fail(QStringLiteral("No document is loaded"));
  QList<int> pages;
  if (!pagesOf(range, &pages))
    return false;
  // Repeats count once: "2,2" deletes a single page.
  const QSet<int> doomed(pages.cbegin(), pages.cend());
  // Deleting every distinct page would leave an empty document.
  if (doomed.size() >= pageCount())
    return fail(QStringLiteral("Cannot delete every page of the document"));
  status(QStringLiteral("Deleting %1 pages").arg(doomed.size()));
  try {
    // The page handles are taken before any removal, so later numbers still find their pages.
    const std::vector<QPDFObjectHandle> all = m_pdf->getAllPages();
    for (const int p : doomed)
      m_pdf->removePage(all.at(size_t(p - 1)));
    return true;
  } catch (const std::exception& e) {
    return fail(QStringLiteral("Cannot delete pages: %1").arg(what(e)));
  }
}

bool PdfDocument::stamp(const TextStamp& stamp, const StampOverlay& overlay)
{
  if (!m_pdf)
    return fail(QStringLiteral("No document is loaded"));
  // Empty overlay bytes mean no overlay was made, and its error is what gets reported.
  if (overlay.pdf.isEmpty())
    return fail(overlay.error);
  status(QStringLiteral("Stamping %1 pages").arg(pageCount()));
  try {
    auto source = std::make_shared<Source>(Source{newQpdf(), overlay.pdf});
    // The overlay's first page becomes one form object, copied into this document once and shared
    // by every page.
    source->pdf->processMemoryFile("stamp", source->bytes.constData(), size_t(source->bytes.size()));
    QPDFPageObjectHelper overlayPage(source->pdf->getAllPages().at(0));
    QPDFObjectHandle form = m_pdf->copyForeignObject(overlayPage.getFormXObjectForPage());
    m_sources.push_back(source);
    m_pdf->pushInheritedAttributesToPage();
    for (QPDFObjectHandle page : m_pdf->getAllPages()) {
      QPDFPageObjectHelper helper(page);
      QPDFObjectHandle resources = page.getKey("/Resources");
      if (!resources.isDictionary()) {
        resources = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Resources", resources);
      }
      QPDFObjectHandle xobjects = resources.getKey("/XObject");
      if (!xobjects.isDictionary()) {
        xobjects = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", xobjects);
      }
      std::string name = "/QvStamp";
      // Tries "/QvStamp", then "/QvStamp1", "/QvStamp2" and so on, skipping names that hold
      // another object. A name that already holds this form is reused.
      for (int n = 1; xobjects.hasKey(name) && xobjects.getKey(name).getObjGen() != form.getObjGen(); ++n)
        name = "/QvStamp" + std::to_string(n);
      xobjects.replaceKey(name, form);
      const QPDFObjectHandle::Rectangle box = visibleBox(helper);
      const int rotation = rotationOf(helper);
      // The position is worked out in the page's shown size, turned by its rotation.
      const QPointF at = stampPosition(stamp, overlay.size, shownSize(box, rotation));
      // The page's own content may leave its graphics state changed: the stamp starts from a clean one.
      helper.addPageContents(QPDFObjectHandle::newStream(m_pdf.get(), "q\n"), true);
      // "Q" closes the "q" put before the page's content. The stamp then draws in its own q..Q,
      // placed by the matrix, and the leading newline keeps it apart from the content before it.
      helper.addPageContents(
          QPDFObjectHandle::newStream(m_pdf.get(), "\nQ\nq " + placement(box, rotation, at) + ' ' + name + " Do Q\n"),
          false);
    }
    return true;
  } catch (const std::exception& e) {
    return fail(QStringLiteral("Cannot stamp the document: %1").arg(what(e)));
  }
}

} // namespace qv::pdfkit
