// Writing and reading a generated ~300-page document through the native stream, in MB/s of stream bytes.
// The "text" variant leaves the pictures out, so the figure is not carried by large binary blocks.
#include "nativeformat/native_format.h"
#include "tests/nativeformat/sample_documents.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Returns size + 2 bytes: the ten-byte prefix, filler computed from each position (bytes.size() *
// 131 % 251) up to size, then a two-byte trailer; for 40000 the result is 40002 bytes.
QByteArray syntheticJpeg(qsizetype size)
{
  QByteArray bytes("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10);
  while (bytes.size() < size)
    bytes.append(char(bytes.size() * 131 % 251));
  return bytes + "\xFF\xD9";
}

QByteArray smallBitmap()
{
  // 2 + 52 + 4 = 58 bytes in all.
  QByteArray bmp("BM", 2);
  bmp.append(QByteArray(52, '\0'));
  bmp[14] = 40;
  bmp[18] = 1;
  bmp[22] = 1;
  return bmp + QByteArray(4, '\x7F');
}

const qv::doc::Document& document(bool withPictures)
{
  // Function-local statics: both documents are built once, on first use, and reused by every run;
  // each benchmark calls this before its timed loop.
  static const qv::doc::Document pictures = qv::test::richDocument(300, syntheticJpeg(40000), smallBitmap());
  static const qv::doc::Document text = [] {
    qv::doc::Document d = pictures;
    // The text variant is a copy with every Picture item and the background bitmap removed.
    std::erase_if(d.items, [](const qv::doc::Item& i) { return i.kind == qv::doc::ItemKind::Picture; });
    d.background.bitmap.clear();
    return d;
  }();
  return withPictures ? pictures : text;
}

void BM_Write(benchmark::State& state)
{
  const qv::doc::Document& d = document(state.range(0) != 0);
  qsizetype bytes = 0;
  for (auto _ : state) {
    const QByteArray out = qv::rvf::saveDocumentBytes(d);
    // bytes keeps the size of the last stream; SetBytesProcessed multiplies it by the iteration
    // count to give the throughput.
    bytes = out.size();
    benchmark::DoNotOptimize(out.constData());
  }
  state.SetBytesProcessed(int64_t(bytes) * state.iterations());
  state.counters["stream_MB"] = double(bytes) / 1e6;
  state.counters["items"] = double(d.items.size());
}

void BM_Read(benchmark::State& state)
{
  const QByteArray stream = qv::rvf::saveDocumentBytes(document(state.range(0) != 0));
  for (auto _ : state) {
    // A new model per iteration, held in a unique_ptr so its destruction can be taken out of the
    // timed region below.
    auto d = std::make_unique<qv::doc::Document>();
    const qv::rvf::ReadResult r = qv::rvf::LoadDocumentStream(*d, stream);
    if (!r.ok)
      state.SkipWithError("read failed");
    benchmark::DoNotOptimize(d->items.data());
    // Freeing the model is the caller's cost, not the reader's.
    state.PauseTiming();
    d.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(stream.size()) * state.iterations());
  state.counters["stream_MB"] = double(stream.size()) / 1e6;
}

BENCHMARK(BM_Write)->ArgName("pictures")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read)->ArgName("pictures")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
