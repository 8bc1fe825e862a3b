// Print sessions, quick print and PDF files through QPrinter. No widgets.
#include "platform/report/print_session.h"

#include "platform/document/file_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <QTemporaryFile>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace qv {

namespace {

// This compares the paper sizes rather than their names, together with the orientation.
bool samePaper(const QPageLayout& a, const QPageLayout& b)
{
  return a.pageSize().isEquivalentTo(b.pageSize()) && a.orientation() == b.orientation();
}

// Full-page mode counts as having no margins whatever margins the layout holds.
bool hasNoMargins(const QPageLayout& layout)
{
  return layout.mode() == QPageLayout::FullPageMode || layout.margins().isNull();
}

// The rename replaces an existing target. On failure `error` gets the system's message and the
// result is false.
bool replaceFile(const QString& from, const QString& to, QString* error)
{
  std::error_code code;
  std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                          code);
  if (code)
    *error = QStringLiteral("Cannot write %1: %2").arg(to, QString::fromStdString(code.message()));
  return !code;
}

} // namespace

PageSpan pageSpanFromPrinter(const QPrinter& printer)
{
  // An empty span means every page. This covers print ranges other than PageRange and a first page
  // of 0.
  if (printer.printRange() != QPrinter::PageRange || printer.fromPage() <= 0)
    return {};
  return PageSpan{printer.fromPage(), printer.toPage()};
}

PrintSession::PrintSession(QPagedPaintDevice* device) : m_device(device)
{
  Q_ASSERT(device && "a print session needs a device");
}

PrintSession::~PrintSession()
{
  // Ending the painter closes a job that was never finished.
  if (m_painter.isActive())
    m_painter.end();
}

bool PrintSession::usePageLayout(const PageGeometry& geometry)
{
  const QPageLayout wanted = geometry.devicePageLayout();
  const QPageLayout current = m_device->pageLayout();
  // Full page is set only before painting begins, so the device origin is the paper corner that
  // drawPage assumes.
  if (auto* printer = dynamic_cast<QPrinter*>(m_device); printer && !m_painter.isActive())
    printer->setFullPage(true);
  // A device that already has this paper without margins is left alone, so no layout change is
  // asked for in the middle of a job.
  if (samePaper(current, wanted) && hasNoMargins(m_device->pageLayout()))
    return true;
  if (m_device->setPageLayout(wanted))
    return true;
  m_error = QStringLiteral("The printer cannot change to the paper %1 within one print job").arg(wanted.pageSize().name());
  return false;
}

// Qt's file output only says that a page failed; when printing into a file the file system tells why.
QString PrintSession::shownFileName() const
{
  // A name set by the caller wins. For a PDF this is the final path rather than the temporary file
  // actually written.
  if (!m_shownFileName.isEmpty())
    return m_shownFileName;
  const auto* printer = dynamic_cast<const QPrinter*>(m_device);
  return printer ? QDir::toNativeSeparators(printer->outputFileName()) : QString();
}

QString PrintSession::fileFailureReason() const
{
  const auto* printer = dynamic_cast<const QPrinter*>(m_device);
  if (!printer || printer->outputFileName().isEmpty())
    return {};
  // The file system is asked why the output file cannot be written; an empty reason means it gave
  // none.
  return doc::fileSystemWriteReason(printer->outputFileName());
}

bool PrintSession::startPage()
{
  // The first page is begun by QPainter::begin and later pages by newPage, so the painter's state
  // decides which call is made.
  if (!m_painter.isActive()) {
    if (m_painter.begin(m_device))
      return true;
    auto* printer = dynamic_cast<QPrinter*>(m_device);
    // Neither a printer name nor an output file means there is no printer to print on.
    if (printer && printer->printerName().isEmpty() && printer->outputFileName().isEmpty()) {
      m_error = QStringLiteral("Printing could not start: no printer is installed");
      return false;
    }
    const QString target = !printer ? QStringLiteral("the device")
                           : printer->outputFileName().isEmpty() ? QStringLiteral("printer \"%1\"").arg(printer->printerName())
                                                                 : printer->outputFileName();
    m_error = QStringLiteral("Printing could not start on %1").arg(target);
    return false;
  }
  if (m_device->newPage())
    return true;
  const QString reason = fileFailureReason();
  // The number counts pages within this job: with a span 3–5, a failure on document page 4 reports
  // page 2.
  m_error = reason.isEmpty() ? QStringLiteral("The printer did not accept page %1").arg(m_pagesPrinted + 1)
                             : QStringLiteral("Cannot write page %1 to %2: %3")
                                   .arg(QString::number(m_pagesPrinted + 1), shownFileName(), reason);
  return false;
}

bool PrintSession::printDocument(const PagePrinter& pages, PageSpan span, const ProgressCallback& printing)
{
  if (!pages.isValid()) {
    m_error = QStringLiteral("The margins leave no room for text on the page");
    return false;
  }
  // A first page of 0 or less means page 1 and a last page of 0 or less means the last page; the
  // last page is clamped to the count. A span such as 5–3 prints nothing and still returns true.
  const int first = std::max(1, span.first);
  const int last = span.last <= 0 ? pages.pageCount() : std::min(span.last, pages.pageCount());
  if (printing)
    printing(0, ProgressStep::Starting);
  // The paper is set before the first page starts, and a failure here skips the loop.
  bool ok = usePageLayout(pages.geometry());
  for (int pageNo = first; ok && pageNo <= last; ++pageNo) {
    ok = startPage();
    if (!ok)
      break;
    pages.drawPage(&m_painter, pageNo - 1);
    ++m_pagesPrinted;
    if (printing)
      printing(pageNo, ProgressStep::PageDone);
  }
  // Finished is reported after a failure too, so a progress display is always cleared.
  if (printing)
    printing(0, ProgressStep::Finished);
  return ok;
}

bool PrintSession::finish()
{
  // Once the painter is ended, success depends only on whether an error was recorded on the way.
  if (!m_painter.isActive())
    return m_error.isEmpty();
  if (m_painter.end())
    return m_error.isEmpty();
  const QString reason = fileFailureReason();
  m_error = reason.isEmpty() ? QStringLiteral("The print job could not be completed")
                             : QStringLiteral("Cannot write %1: %2").arg(shownFileName(), reason);
  return false;
}

namespace {

PrintResult printAll(const PagePrinter& pages, QPrinter& printer, const PrintOptions& options)
{
  PrintSession session(&printer);
  session.setShownFileName(options.shownFileName);
  PrintResult result;
  result.ok = session.printDocument(pages, options.pages, options.printing);
  // finish is called before reading result.ok, so the job is always ended even when printing
  // failed.
  result.ok = session.finish() && result.ok;
  result.error = session.error();
  result.pagesPrinted = session.pagesPrinted();
  return result;
}

} // namespace

PrintResult QuickPrint(const QTextDocument& document, const PageSettings& settings, QPrinter& printer,
                       const QString& jobName, const PrintOptions& options)
{
  printer.setDocName(jobName);
  const PageGeometry geometry = PageGeometry::fromPrinter(printer, settings.margins, options.clipMargins);
  return printAll(PagePrinter(document, geometry, settings, options.formatting), printer, options);
}

PrintResult QuickPrint(std::unique_ptr<QTextDocument> document, const PageSettings& settings, QPrinter& printer,
                       const QString& jobName, const PrintOptions& options)
{
  printer.setDocName(jobName);
  const PageGeometry geometry = PageGeometry::fromPrinter(printer, settings.margins, options.clipMargins);
  return printAll(PagePrinter(std::move(document), geometry, settings, options.formatting), printer, options);
}

PdfFilePrinter::PdfFilePrinter(const QString& outputPath, const QString& title)
    : m_outputPath(outputPath), m_title(title)
{
}

PdfFilePrinter::~PdfFilePrinter()
{
  // Destroying the session ends the painter before the unfinished temporary file is removed.
  m_session.reset();
  if (!m_finished && !m_temporaryPath.isEmpty())
    QFile::remove(m_temporaryPath);
}

int PdfFilePrinter::pagesPrinted() const
{
  return m_session ? m_session->pagesPrinted() : 0;
}

bool PdfFilePrinter::open()
{
  if (m_session)
    return true;
  const QFileInfo target(m_outputPath);
  // The temporary file lies beside the target, so the final rename stays within one directory.
  // QTemporaryFile fills in the XXXXXX.
  QTemporaryFile reserve(target.absolutePath() + QLatin1Char('/') + target.fileName() + QStringLiteral(".XXXXXX.tmp"));
  // The reserved name must outlive `reserve`, because QPrinter writes into it afterwards.
  reserve.setAutoRemove(false);
  if (!reserve.open()) {
    m_error = QStringLiteral("Cannot write in %1: %2").arg(QDir::toNativeSeparators(target.absolutePath()), reserve.errorString());
    return false;
  }
  m_temporaryPath = reserve.fileName();
  reserve.close();
  m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  m_printer->setOutputFormat(QPrinter::PdfFormat);
  m_printer->setOutputFileName(m_temporaryPath);
  m_printer->setDocName(m_title);
  m_printer->setFullPage(true);
  m_session = std::make_unique<PrintSession>(m_printer.get());
  m_session->setShownFileName(QDir::toNativeSeparators(m_outputPath));
  return true;
}

bool PdfFilePrinter::printDocument(const PagePrinter& pages, PageSpan span, const ProgressCallback& printing)
{
  // After a failure or a finished file, every later call returns false without touching the
  // session.
  if (m_finished || !m_error.isEmpty() || !open())
    return false;
  if (m_session->printDocument(pages, span, printing))
    return true;
  m_error = m_session->error();
  return false;
}

bool PdfFilePrinter::finish()
{
  if (m_finished || !m_error.isEmpty() || !open())
    return false;
  // A PDF without pages is refused. The destructor then removes the temporary file.
  if (m_session->pagesPrinted() == 0) {
    m_error = QStringLiteral("No page to write to %1").arg(QDir::toNativeSeparators(m_outputPath));
    return false;
  }
  if (!m_session->finish()) {
    m_error = m_session->error();
    return false;
  }
  // The target is replaced only after the whole file was written. m_finished is set only on
  // success, so the destructor removes the temporary file in every other case.
  if (!replaceFile(m_temporaryPath, m_outputPath, &m_error))
    return false;
  m_finished = true;
  return true;
}

PrintResult PrintToPdfFile(const QTextDocument& document, const PageSettings& settings, const QPageSize& paper,
                           QPageLayout::Orientation orientation, const QString& outputPath, const QString& title,
                           const PrintOptions& options)
{
  const PageGeometry geometry = PageGeometry::fromMillimetres(paper, orientation, settings.margins,
                                                              options.clipMargins);
  const PagePrinter pages(document, geometry, settings, options.formatting);
  PdfFilePrinter pdf(outputPath, title);
  PrintResult result;
  // finish runs only when printing succeeded. Otherwise the destructor of `pdf` removes the
  // partial file.
  result.ok = pdf.printDocument(pages, options.pages, options.printing) && pdf.finish();
  result.error = pdf.error();
  result.pagesPrinted = pdf.pagesPrinted();
  return result;
}

} // namespace qv
