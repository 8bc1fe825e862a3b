// Printing merged copies through the report layer; no widgets.
#include "merge/merge_printing.h"

#include <QPrinter>
#include <QTextDocument>

namespace qv {

QString missingConverterError()
{
  return QStringLiteral("no document converter is available to print the merged copies");
}

PageSettings mergePageSettings(const doc::Document& copy, const PageSettings& runWide)
{
  return ReadPageProperties(copy.properties, runWide);
}

PdfMergeOutput::PdfMergeOutput(const QString& outputPath, DocumentConverter converter, const QPageSize& paper)
    : m_pdf(outputPath, QStringLiteral("Mail merge")), m_converter(std::move(converter)), m_paper(paper)
{
}

RecordPrinter PdfMergeOutput::printer()
{
  return [this](const doc::Document& copy, QString* error) { return printCopy(copy, error); };
}

bool PdfMergeOutput::printCopy(const doc::Document& copy, QString* error)
{
  if (!m_converter) {
    *error = m_error = missingConverterError();
    return false;
  }
  std::unique_ptr<QTextDocument> text = m_converter(copy);
  if (!text) {
    *error = m_error = QStringLiteral("the document could not be converted for printing");
    return false;
  }
  const PageSettings settings = mergePageSettings(copy);
  const PageGeometry geometry = PageGeometry::fromMillimetres(m_paper, QPageLayout::Portrait, settings.margins);
  const PagePrinter pages(std::move(text), geometry, settings);
  if (!m_pdf.printDocument(pages)) {
    *error = m_error = m_pdf.error();
    return false;
  }
  ++m_copies;
  return true;
}

bool PdfMergeOutput::finish()
{
  if (!m_error.isEmpty())
    return false;
  if (m_copies == 0) {
    m_error = QStringLiteral("no record was chosen, nothing to print");
    return false;
  }
  if (!m_pdf.finish()) {
    m_error = m_pdf.error();
    return false;
  }
  return true;
}

RecordPrinter quickPrintRecords(DocumentConverter converter, QPrinter& printer, const QString& jobName)
{
  return [converter = std::move(converter), &printer, jobName](const doc::Document& copy, QString* error) {
    if (!converter) {
      *error = missingConverterError();
      return false;
    }
    std::unique_ptr<QTextDocument> text = converter(copy);
    if (!text) {
      *error = QStringLiteral("the document could not be converted for printing");
      return false;
    }
    const PrintResult r = QuickPrint(*text, mergePageSettings(copy), printer, jobName);
    if (!r.ok)
      *error = r.error;
    return r.ok;
  };
}

} // namespace qv
