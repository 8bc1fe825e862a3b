// Opens a PDF the way the editor does and prints how long each stage took; --generate prints a long generated
// document (headings, body paragraphs, italics) into a PDF to open. Used by compare.sh; not a test.
#include "platform/editor/document_bridge.h"
#include "platform/pdfread/pdf_open.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextStream>

#include <cstdio>

namespace {

// Each section is an h2 heading and five paragraphs of 60 words. w counts words over the whole
// document, and (w * 5 + p / 2) % 14 visits all 14 words because 5 and 14 share no factor: w = 0,
// 1, 2, 3 pick words 0, 5, 10, 1.
QString generatedHtml(int pages)
{
  static const char* words[] = {"document", "quorvale", "paragraph", "measure", "editor", "ember", "page",
                                "converter", "layout", "line", "word", "font", "reader", "printing"};
  QString html;
  QTextStream out(&html);
  int w = 0;
  for (int section = 1; section <= pages; ++section) {
    out << "<h2>Section " << section << "</h2>";
    for (int p = 0; p < 5; ++p) {
      out << "<p>";
      for (int i = 0; i < 60; ++i, ++w)
        out << (i % 17 == 5 ? "<i>" : "") << words[(w * 5 + p / 2) % 14] << (i % 17 == 5 ? "</i>" : "") << ' ';
      out << "</p>";
    }
  }
  return html;
}

int generate(const QString& path, int pages)
{
  QPdfWriter writer(path);
  writer.setPageSize(QPageSize(QPageSize::Letter));
  QTextDocument doc;
  QFont font(QStringLiteral("Liberation Serif"));
  font.setPointSize(11);
  doc.setDefaultFont(font);
  doc.setHtml(generatedHtml(pages));
  // print lays the document out on the writer's Letter pages and writes every page.
  doc.print(&writer);
  std::printf("generated %s\n", qPrintable(path));
  return 0;
}

} // namespace

int main(int argc, char** argv)
{
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  // --generate is tested first and takes an optional section count, 162 by default; any other use
  // needs exactly one argument.
  if (args.size() >= 2 && args[0] == QLatin1String("--generate"))
    return generate(args[1], args.value(2, QStringLiteral("162")).toInt());
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: pdf_open FILE.pdf | pdf_open --generate OUT.pdf [sections]\n");
    return 2;
  }
  QElapsedTimer t;
  t.start();
  const qv::pdfread::PdfOpenResult r = qv::pdfread::openPdfAsDocument(args[0], {}, {});
  // One timer covers both stages: converted is read after the open and shown after the bridge, so
  // their difference is the editor step.
  const qint64 converted = t.elapsed();
  QTextDocument editor;
  qv::editor::toQTextDocument(r.document, editor);
  const qint64 shown = t.elapsed();
  std::printf("pages %d, items %zu, failed %d\n", r.conversion.pageCount, r.document.items.size(), int(r.failed));
  std::printf("convert (poppler words, layout, RTF out and back): %lld ms\n", converted);
  std::printf("into the editor's QTextDocument:                   %lld ms\n", shown - converted);
  std::printf("total: %lld ms\n", shown);
  return r.failed ? 1 : 0;
}
