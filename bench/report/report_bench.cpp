// Pagination and printing speed: a generated document of about 300 A4 pages (wrapped paragraphs, bold runs,
// links, tables that split across pages, page breaks) laid out, then printed into a PDF file.
#include "bench/support/offscreen_bench_main.h"
#include "platform/report/print_session.h"

#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <benchmark/benchmark.h>

namespace {

// 3800 paragraphs: a bold label and the sentence repeated 3 to 7 times (3 + i % 5), a link in
// every tenth, a forced page break before i = 500, 1000, … 3500 (seven breaks) and a 60×4 table
// after i = 75, 225, … 3675 (25 tables).
std::unique_ptr<QTextDocument> makeDocument()
{
  auto doc = std::make_unique<QTextDocument>();
  QFont body("Times New Roman");
  body.setPointSize(11);
  doc->setDefaultFont(body);
  QTextCursor c(doc.get());
  QTextCharFormat plain;
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  QTextCharFormat link;
  link.setAnchor(true);
  link.setAnchorHref("https://example.org/");
  link.setForeground(Qt::blue);
  const QString sentence = QStringLiteral("The quick brown fox jumps over the lazy dog near the river bank. ");
  for (int i = 0; i < 3800; ++i) {
    QTextBlockFormat block;
    if (i > 0 && i % 500 == 0)
      block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    // Paragraph 0 fills the block the empty document already has, so the document does not begin
    // with an empty paragraph.
    if (i > 0)
      c.insertBlock(block);
    c.insertText(QStringLiteral("Paragraph %1. ").arg(i), bold);
    c.insertText(sentence.repeated(3 + i % 5), plain);
    if (i % 10 == 0)
      c.insertText(QStringLiteral("a link"), link);
    if (i % 150 == 75) {
      QTextTableFormat table;
      // One header row; Qt repeats header rows at the top of each page a table spans.
      table.setHeaderRowCount(1);
      table.setWidth(QTextLength(QTextLength::PercentageLength, 100));
      QTextTable* t = c.insertTable(60, 4, table);
      for (int r = 0; r < 60; ++r)
        for (int k = 0; k < 4; ++k)
          t->cellAt(r, k).firstCursorPosition().insertText(QStringLiteral("cell %1.%2").arg(r).arg(k), plain);
      // insertTable leaves the cursor in the first cell; moving to the end puts the next paragraph
      // after the table instead of inside it.
      c.movePosition(QTextCursor::End);
    }
  }
  return doc;
}

const QTextDocument& document()
{
  // Built once, the first time it is asked for, and shared by all three benchmarks.
  static const std::unique_ptr<QTextDocument> doc = makeDocument();
  return *doc;
}

qv::PageGeometry a4()
{
  return qv::PageGeometry::fromMillimetres(QPageSize(QPageSize::A4), QPageLayout::Portrait, qv::PrintMargins{});
}

qv::PageSettings settings()
{
  qv::PageSettings s;
  // Only the header and footer texts are set on an otherwise default PageSettings.
  s.header.text = QStringLiteral("Page &p of &P");
  s.footer.text = QStringLiteral("&d &t");
  return s;
}

void BM_Paginate(benchmark::State& state)
{
  int pages = 0;
  for (auto _ : state) {
    // Each iteration constructs a new PagePrinter over the same document and reads its page count;
    // pages/s is pages times iterations over the elapsed time.
    const qv::PagePrinter printer(document(), a4(), settings());
    pages = printer.pageCount();
    benchmark::DoNotOptimize(pages);
  }
  state.counters["pages"] = pages;
  state.counters["pages/s"] = benchmark::Counter(double(pages) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_PrintLaidOutPagesToPdf(benchmark::State& state)
{
  // Built once before the loop, so only the printing of already laid-out pages is timed; each
  // iteration writes a new PdfFilePrinter to the same file.
  const qv::PagePrinter printer(document(), a4(), settings());
  QTemporaryDir dir;
  for (auto _ : state) {
    qv::PdfFilePrinter pdf(dir.filePath("bench.pdf"), QStringLiteral("Bench"));
    if (!pdf.printDocument(printer) || !pdf.finish())
      state.SkipWithError("printing failed");
  }
  state.counters["pages"] = printer.pageCount();
  state.counters["pages/s"] =
      benchmark::Counter(double(printer.pageCount()) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_PaginateAndPrintToPdf(benchmark::State& state)
{
  QTemporaryDir dir;
  int pages = 0;
  for (auto _ : state) {
    // Settings, page size and orientation go in as separate arguments, and the result reports the
    // pages printed.
    const qv::PrintResult r = qv::PrintToPdfFile(document(), settings(), QPageSize(QPageSize::A4),
                                                 QPageLayout::Portrait, dir.filePath("bench.pdf"), "Bench");
    if (!r.ok)
      state.SkipWithError("printing failed");
    pages = r.pagesPrinted;
  }
  state.counters["pages"] = pages;
  state.counters["pages/s"] = benchmark::Counter(double(pages) * state.iterations(), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_Paginate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintLaidOutPagesToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaginateAndPrintToPdf)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
  return qv::bench::runOffscreenBenchmarks(argc, argv);
}
