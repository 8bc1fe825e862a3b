// The timed side of bench/pdfwriter/compare.sh: `pdf_convert --generate OUT.rtf` writes the generated
// ~300-page RTF; `pdf_convert IN.rtf OUT.pdf [--print]` reads it and writes a PDF through our writer (or,
// with --print, through Qt's print path, for the page count), printing the pages and milliseconds as JSON.
#include "bench/rtf/big_rtf.h"
#include "platform/document/rtf_reader.h"
#include "platform/editor/document_bridge.h"
#include "platform/pdfwriter/document_pdf.h"
#include "platform/report/print_session.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char** argv)
{
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() == 2 && args.at(0) == QLatin1String("--generate")) {
    QFile out(args.at(1));
    return out.open(QIODevice::WriteOnly) && out.write(qv::bench::bigRtf()) > 0 ? 0 : 1;
  }
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: pdf_convert --generate OUT.rtf | pdf_convert IN.rtf OUT.pdf [--print]\n");
    return 2;
  }
  QElapsedTimer timer;
  timer.start();
  qv::doc::Document document;
  if (!qv::doc::readRtfFile(args.at(0), document).ok) {
    std::fprintf(stderr, "pdf_convert: cannot read %s\n", qPrintable(args.at(0)));
    return 1;
  }
  const qv::PageSettings settings = qv::ReadPageProperties(document.properties);
  int pages = 0;
  if (args.contains(QLatin1String("--print"))) {
    QTextDocument text;
    qv::editor::toQTextDocument(document, text);
    const qv::PrintResult printed =
        qv::PrintToPdfFile(text, settings, QPageSize(QPageSize::A4), QPageLayout::Portrait, args.at(1), "bench");
    if (!printed.ok)
      return 1;
    pages = printed.pagesPrinted;
  } else {
    qv::pdfwriter::PdfExportOptions options;
    options.page = settings;
    const qv::pdfwriter::PdfExportResult result = qv::pdfwriter::exportPdf(document, args.at(1), options);
    if (!result.ok) {
      std::fprintf(stderr, "pdf_convert: %s\n", qPrintable(result.error));
      return 1;
    }
    pages = result.pages;
  }
  std::printf("{\"pages\": %d, \"ms\": %lld}\n", pages, timer.elapsed());
  return 0;
}
