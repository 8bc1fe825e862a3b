// Benchmark: reading a generated ~300-page RTF document (text runs, formatting changes, lists, tables) into the
// document model. Depends on qv_document only.
#include "platform/document/rtf_reader.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

namespace {

// About 300 pages: 3000 paragraphs of ~60 words with bold/italic runs, a bulleted list and a small table
// every 50 paragraphs.
QByteArray bigRtf()
{
  QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
                   "{\\f1\\fswiss\\fcharset0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;\\red200\\green0\\blue0;}"
                   "{\\*\\listtable{\\list\\listid7{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\u8226 ?;}"
                   "{\\levelnumbers;}\\fi-360\\li720}}}{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}\n";
  for (int p = 0; p < 3000; ++p) {
    rtf += "\\pard\\plain\\sa120\\qj\\f0\\fs24 Paragraph ";
    rtf += QByteArray::number(p);
    for (int w = 0; w < 12; ++w)
      rtf += " lorem ipsum {\\b dolor} sit {\\i\\cf2 amet} caf\\'e9 \\u8364?";
    rtf += "\\par\n";
    if (p % 50 == 0) {
      for (int i = 0; i < 3; ++i)
        rtf += "\\pard\\ls1\\ilvl0\\fi-360\\li720 list item text\\par\n";
      rtf += "\\trowd\\cellx3000\\cellx6000\\pard\\intbl one\\cell two\\cell\\row\n\\pard\n";
    }
  }
  rtf += "}";
  return rtf;
}

void BM_ReadRtf300Pages(benchmark::State& state)
{
  const QByteArray rtf = bigRtf();
  for (auto _ : state) {
    state.PauseTiming();
    auto* doc = new qv::doc::Document;
    state.ResumeTiming();
    const qv::doc::RtfReadResult r = qv::doc::readRtf(rtf, *doc);
    benchmark::DoNotOptimize(r.ok);
    state.PauseTiming();
    delete doc; // teardown of the model is not part of reading
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * rtf.size());
}
BENCHMARK(BM_ReadRtf300Pages)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
