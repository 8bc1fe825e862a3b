// Writing PDF: the generated ~300-page document (bench/rtf/big_rtf.h) read, laid out and written through our
// writer into memory, once per embedding mode.
#include "bench/rtf/big_rtf.h"
#include "bench/support/offscreen_bench_main.h"
#include "platform/document/rtf_reader.h"
#include "platform/pdfwriter/document_pdf.h"

namespace {

const qv::doc::Document& document()
{
  // Read once from the generated RTF on first use, so reading happens before the timed loop.
  static const qv::doc::Document doc = [] {
    qv::doc::Document d;
    qv::doc::readRtf(qv::bench::bigRtf(), d);
    return d;
  }();
  return doc;
}

void BM_ExportPdf(benchmark::State& state)
{
  qv::pdfwriter::PdfExportOptions options;
  // DenseRange(0, 3) runs this with ranges 0, 1, 2 and 3, each cast to a FontEmbedding value.
  options.pdf.embedding = qv::pdfwriter::FontEmbedding(state.range(0));
  int pages = 0;
  qint64 bytes = 0;
  for (auto _ : state) {
    // A fresh buffer each iteration; pages and bytes report the last export.
    QByteArray pdf;
    const qv::pdfwriter::PdfExportResult result = qv::pdfwriter::exportPdfToBuffer(document(), &pdf, options);
    if (!result.ok)
      state.SkipWithError("export failed");
    pages = result.pages;
    bytes = pdf.size();
  }
  state.counters["pages"] = pages;
  state.counters["bytes"] = double(bytes);
}
// Iterations(1): each embedding mode is exported exactly once.
BENCHMARK(BM_ExportPdf)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
  return qv::bench::runOffscreenBenchmarks(argc, argv);
}
