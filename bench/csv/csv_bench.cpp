// Import speed: a 100,000-line delimited file read, decoded and parsed into record-grid rows.
#include "merge/csv_import.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The header plus 99,999 records makes exactly kLines lines, and the check below expects that many
// rows, so the header counts as a row.
constexpr int kLines = 100000;

// A mail-merge-like file: quoted fields with delimiters inside, accented names, eight columns.
QString makeFile(const QTemporaryDir& dir, bool ansi)
{
  const QString path = dir.filePath(ansi ? "records-1252.csv" : "records-utf8.csv");
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  QString text = QStringLiteral("Id,Title,First,Last,Street,City,Zip,Email\r\n");
  // The street field is quoted and contains a comma; zip codes run from 10000 to 99999.
  for (int i = 1; i < kLines; ++i)
    text += QStringLiteral("%1,Mr,Jos\u00e9,M\u00fcller %1,\"%1 Main Street, Apt 4\",Z\u00fcrich,%2,user%1@example.org\r\n")
                .arg(i)
                .arg(10000 + i % 90000);
  // The accented letters used have the same bytes in Latin-1 and Windows-1252, so toLatin1 yields
  // a valid 1252 file.
  f.write(ansi ? text.toLatin1() : text.toUtf8());
  return path;
}

void importFile(benchmark::State& state, bool ansi)
{
  QTemporaryDir dir;
  const QString path = makeFile(dir, ansi);
  for (auto _ : state) {
    // Each iteration reads, decodes and parses the file anew.
    const qv::CsvImportResult r = qv::importCsvFile(path, std::nullopt, false);
    // A wrong row or column count marks the run as failed, so an incorrect parse cannot report a
    // fast time.
    if (!r.ok || r.table.rows.size() != kLines || r.table.columns != 8)
      state.SkipWithError("import gave the wrong grid");
    benchmark::DoNotOptimize(r.table.rows.constData());
  }
  // Items are lines, so the reported rate is lines per second.
  state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_ImportUtf8(benchmark::State& state)
{
  importFile(state, false);
}
void BM_ImportCp1252(benchmark::State& state)
{
  importFile(state, true);
}

BENCHMARK(BM_ImportUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCp1252)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
