// The conversion the dialog and the command line share.
#include "pdf/pdf_export_choices.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdlib>

namespace qv::pdf {

namespace {

// Rounds n / d to the nearest whole number, halves away from zero (d > 0).
qint64 divideRoundingAway(qint64 n, qint64 d)
{
  // Doubles the magnitude and adds d before dividing by 2d, which rounds half away from zero. For
  // n = −7, d = 2: (14 + 2) / 4 = 4, returned as −4, so −3.5 becomes −4.
  const qint64 q = (std::llabs(n) * 2 + d) / (2 * d);
  return n < 0 ? -q : q;
}

} // namespace

// The dialog's initial writer settings: a 128-bit key and automatic links. The subject is "<No
// Subject>", which the command line clears.
pdfwriter::PdfWriterOptions PdfExportChoices::defaultWriterOptions()
{
  pdfwriter::PdfWriterOptions options;
  options.version = pdfwriter::PdfVersion::V1_4;
  options.embedding = pdfwriter::FontEmbedding::UsedGlyphs;
  options.pageMode = pdfwriter::PageMode::Normal;
  options.pageLayout = pdfwriter::PageLayout::Continuous;
  options.info.subject = QStringLiteral("<No Subject>");
  options.info.creator = pdfCreator();
  options.protection.keyLength = pdfwriter::KeyLength::Bits128;
  options.autoCreateUrls = true;
  return options;
}

QString pdfCreator()
{
  return QStringLiteral("Quorvale Ember v") + QStringLiteral(QV_VERSION_STRING);
}

int marginFromText(const QString& text)
{
  bool ok = false;
  const int value = text.trimmed().toInt(&ok, 10);
  return ok ? value : 0;
}

int millimetresToPixels(int mm, int ppi)
{
  // One inch is 25.4 mm, so mm × ppi / 25.4 equals mm × ppi × 5 / 127. The product is formed in 64
  // bits. For 25 mm at 96 ppi: 12000 / 127 ≈ 94.49, giving 94.
  return int(divideRoundingAway(qint64(mm) * ppi * 5, 127));
}

PdfPixelGeometry pixelGeometry(const PdfExportChoices& choices, int ppi)
{
  PdfPixelGeometry g;
  g.ppi = ppi;
  g.left = millimetresToPixels(choices.margins.left, ppi);
  g.top = std::max(0, millimetresToPixels(choices.margins.top, ppi));
  g.right = millimetresToPixels(choices.margins.right, ppi);
  g.bottom = millimetresToPixels(choices.margins.bottom, ppi);
  const auto& papers = pdfwriter::pdfPapers();
  // The paper index is clamped into the list, so −1 or a too-large index falls back to the first
  // or the last paper. Only the top margin is clamped to 0; a negative side or bottom margin
  // widens the text area.
  const QSizeF points = pdfwriter::orientedPaper(
      papers.value(std::clamp(choices.pageSizeIndex, 0, int(papers.size()) - 1)).points, choices.landscape);
  // A PDF point is 1/72 inch: 612 points at 96 ppi gives 816 pixels.
  g.pageWidth = qRound(points.width() * ppi / 72.0);
  g.pageHeight = qRound(points.height() * ppi / 72.0);
  g.textWidth = g.pageWidth - (g.left + g.right);
  g.textHeight = g.pageHeight - (g.top + g.bottom);
  return g;
}

MarginProblem checkMargins(const PdfPixelGeometry& geometry)
{
  // Width is tested first, so when both are too small the answer is Horizontal.
  if (geometry.textWidth < 50)
    return MarginProblem::Horizontal;
  if (geometry.textHeight < 50)
    return MarginProblem::Vertical;
  return MarginProblem::None;
}

QString marginProblemText(MarginProblem problem)
{
  switch (problem) {
  case MarginProblem::Horizontal:
    return QStringLiteral("Horizontal margins are too large");
  case MarginProblem::Vertical:
    return QStringLiteral("Vertical margins are too large");
  case MarginProblem::None:
    break;
  }
  return {};
}

pdfwriter::PdfExportOptions exportOptions(const PdfExportChoices& choices, const PageSettings& page)
{
  pdfwriter::PdfExportOptions options;
  const auto& papers = pdfwriter::pdfPapers();
  // Uses the same index clamp and the same top clamp as pixelGeometry, so the geometry that was
  // checked is the one written.
  options.paper = papers.value(std::clamp(choices.pageSizeIndex, 0, int(papers.size()) - 1)).points;
  options.landscape = choices.landscape;
  options.page = page;
  options.page.margins = choices.margins;
  options.page.margins.top = std::max(0, choices.margins.top);
  options.pdf = choices.pdf;
  options.pdf.autoCreateUrls = true;
  // Version 1.3 forces a 40-bit key, whatever key length the choices held.
  if (options.pdf.version == pdfwriter::PdfVersion::V1_3)
    options.pdf.protection.keyLength = pdfwriter::KeyLength::Bits40;
  return options;
}

PdfConversionResult convertToPdf(const doc::Document& document, const QString& path, const PdfExportChoices& choices,
                                 const PageSettings& page, int ppi, const PdfConversionHooks& hooks)
{
  PdfConversionResult result;
  // The margin check comes before anything else. On failure no hook runs and no file is written.
  result.marginProblem = checkMargins(pixelGeometry(choices, ppi));
  if (result.marginProblem != MarginProblem::None) {
    result.error = QStringLiteral("%1: %2").arg(path, marginProblemText(result.marginProblem));
    return result;
  }
  pdfwriter::PdfExportOptions options = exportOptions(choices, page);
  options.pageStarting = hooks.pageStarting;
  // The writer's progress reaches the caller only as the saving hook, on the Finished step.
  options.writing = [&hooks](int, ProgressStep step) {
    if (step == ProgressStep::Finished && hooks.saving)
      hooks.saving();
  };
  if (hooks.formatting)
    hooks.formatting();
  const pdfwriter::PdfExportResult written = pdfwriter::exportPdf(document, path, options);
  result.ok = written.ok;
  result.pages = written.pages;
  // Prefixes the path only when the writer's text does not already start with it, so the path
  // appears once.
  if (!written.ok)
    result.error = written.error.startsWith(path) ? written.error : QStringLiteral("%1: %2").arg(path, written.error);
  return result;
}

// "C:\docs" and "letter.final.rvf" give "C:\docs/letter.final.pdf": a slash is added and only the
// last extension is replaced. Because dot > 0 is required, a name like ".profile" keeps all of it
// and gives ".profile.pdf".
QString proposedPdfPath(const QString& pdfOutputFolder, const QString& docFilePath)
{
  QString folder = pdfOutputFolder;
  if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
    folder += QLatin1Char('/');
  if (docFilePath.isEmpty())
    return folder + QStringLiteral("NewPdf.pdf");
  const QString name = QFileInfo(docFilePath).fileName();
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  return folder + (dot > 0 ? name.left(dot) : name) + QStringLiteral(".pdf");
}

QString pdfTitle(const QString& docFileName)
{
  // Cuts at the first dot, unlike proposedPdfPath, which cuts at the last: "letter.final.rvf"
  // gives "letter".
  const int dot = docFileName.indexOf(QLatin1Char('.'));
  return dot < 0 ? docFileName : docFileName.left(dot);
}

} // namespace qv::pdf
