// Document file to PDF through QuickPrint. No widgets.
#include "formats/document_print.h"

#include "formats/document_files.h"
#include "platform/editor/document_bridge.h"
#include "platform/report/print_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>
#include <QTextDocument>

#include <filesystem>
#include <memory>
#include <system_error>

namespace qv::formats {

namespace {

// A file name beside the target, reserved so that no other writer takes it.
QString reserveBeside(const QString& target, QString* error)
{
  const QFileInfo info(target);
  // The reserved file sits in the target's folder, so the final rename stays on one file system.
  // It is left on disk after the QTemporaryFile object is destroyed. On failure the name is empty
  // and `error` is set.
  QTemporaryFile reserve(info.absolutePath() + QLatin1Char('/') + info.fileName() + QStringLiteral(".XXXXXX.tmp"));
  reserve.setAutoRemove(false);
  if (!reserve.open()) {
    *error = QStringLiteral("Cannot write in %1: %2").arg(QDir::toNativeSeparators(info.absolutePath()),
                                                          reserve.errorString());
    return {};
  }
  return reserve.fileName();
}

bool renameOver(const QString& from, const QString& to, QString* error)
{
  std::error_code code;
  // std::filesystem::rename replaces an existing target. Paths go through UTF-16 so that non-ASCII
  // names survive.
  std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                          code);
  if (code)
    *error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(to),
                                                       QString::fromStdString(code.message()));
  return !code;
}

// The request's paper, else the document's own, else A4.
void choosePaper(const DocumentPrintRequest& request, DocumentPrintResult& result)
{
  // The request's orientation stands unless the document's own paper decides it below.
  result.orientation = request.orientation;
  if (request.paper) {
    result.paper = *request.paper;
    return;
  }
  const QSizeF mm = result.settings.paperMM;
  if (mm.isEmpty()) {
    result.paper = QPageSize(QPageSize::A4);
    return;
  }
  // Wide paper is stored portrait-shaped and turned with Landscape. For example, 297×210 mm
  // becomes 210×297 mm in landscape, which overrides --landscape.
  const bool wide = mm.width() > mm.height();
  result.paper = QPageSize(wide ? mm.transposed() : mm, QPageSize::Millimeter);
  result.orientation = wide ? QPageLayout::Landscape : QPageLayout::Portrait;
}

} // namespace

DocumentPrintResult printDocumentFileToPdf(const doc::DocumentFormats& formats, const DocumentPrintRequest& request)
{
  DocumentPrintResult result;
  doc::FormatReadResult read = formats.read(request.inputPath);
  result.warnings = read.warnings;
  if (!read.ok) {
    result.error = errorAboutFile(request.inputPath, read.error);
    return result;
  }
  PageSettings runWide;
  // Only the first page number is passed as a run-wide default for reading the document's page
  // properties.
  runWide.firstPageNumber = request.firstPageNumber;
  result.settings = ReadPageProperties(read.document.properties, runWide);
  choosePaper(request, result);
  auto text = std::make_unique<QTextDocument>();
  editor::toQTextDocument(read.document, *text);
  read.document = {}; // a huge document is held once, by the layout

  // The temporary name is reserved before printing. If that fails, the result stays not ok and
  // carries the error.
  const QString temporary = reserveBeside(request.outputPath, &result.error);
  if (temporary.isEmpty())
    return result;
  {
    // The printer is scoped to this block, so it is destroyed before the rename below.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(temporary);
    printer.setPageSize(result.paper);
    printer.setPageOrientation(result.orientation);
    PrintOptions options;
    options.clipMargins = request.clipMargins;
    options.shownFileName = request.outputPath;
    // The layout takes ownership of the text. The final output path, not the temporary one, is the
    // name shown.
    const PrintResult printed = QuickPrint(std::move(text), result.settings, printer,
                                           QFileInfo(request.inputPath).fileName(), options);
    result.pages = printed.pagesPrinted;
    result.ok = printed.ok;
    if (!printed.ok)
      result.error = errorAboutFile(request.outputPath, printed.error);
  }
  // The rename happens only after a successful print. The temporary file is removed after any
  // failure, a failed rename included.
  if (result.ok)
    result.ok = renameOver(temporary, request.outputPath, &result.error);
  if (!result.ok)
    QFile::remove(temporary);
  return result;
}

} // namespace qv::formats
