// Benchmark: reading a generated ~300-page RTF document (text runs, formatting changes, lists, tables) into the
// document model. Depends on qv_document only.
#include "platform/document/rtf_reader.h"

#include <benchmark/benchmark.h>

#include "bench/rtf/big_rtf.h"

namespace {

void BM_ReadRtf300Pages(benchmark::State& state)
{
  const QByteArray rtf = qv::bench::bigRtf();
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
