// Mail-merge throughput: a one-page letter with five fields merged with 1,000 records into one PDF, the way
// `quorvale-cli merge` runs it (template file, CSV, every copy through the printing path). Reports records/s.
#include "bench/support/offscreen_bench_main.h"
#include "formats/standard_formats.h"
#include "merge/merge_printing.h"
#include "nativeformat/native_format.h"
#include "platform/editor/document_bridge.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

// Handed to mergeFiles as its DocumentConverter: each call builds a fresh QTextDocument from the
// model document through the editor bridge and returns it owned by the caller.
const qv::DocumentConverter kConverter = [](const qv::doc::Document& d) {
  auto qt = std::make_unique<QTextDocument>();
  qv::editor::toQTextDocument(d, *qt);
  return qt;
};

// Builds the letter in a QTextDocument, converts it to the model and saves it in the native
// format, returning SaveDocumentFile's result. The placeholders {Name}, {Street}, {City} and
// {Amount} match the CSV header written by writeRecords; {Name} appears twice and {City} also sits
// in every body paragraph.
bool writeTemplate(const QString& path)
{
  QTextDocument letter;
  QTextCursor c(&letter);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  c.insertText(QStringLiteral("{Name}"), bold);
  c.insertBlock();
  c.insertText(QStringLiteral("{Street}"));
  c.insertBlock();
  c.insertText(QStringLiteral("{City}"));
  c.insertBlock();
  c.insertBlock();
  c.insertText(QStringLiteral("Dear {Name},"));
  const QString body = QStringLiteral("Thank you for your order of {Amount}. It leaves our warehouse this week "
                                      "and should reach {City} within a few days. ");
  for (int p = 0; p < 8; ++p) {
    c.insertBlock();
    c.insertText(body.repeated(3));
  }
  c.insertBlock();
  c.insertText(QStringLiteral("Yours sincerely,"));
  return qv::rvf::SaveDocumentFile(qv::editor::fromQTextDocument(letter), path);
}

bool writeRecords(const QString& path, int count)
{
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly))
    return false;
  f.write("Name,Street,City,Amount\n");
  // Rows run from 1 to count; for i = 1 the row is Customer 1,2 High Street,Town 1,"11.00 EUR" (i
  // % 200 + 1 = 2, i % 37 = 1, 10 + i % 90 = 11).
  for (int i = 1; i <= count; ++i)
    f.write(QStringLiteral("Customer %1,%2 High Street,Town %3,\"%4.00 EUR\"\n")
                .arg(i).arg(i % 200 + 1).arg(i % 37).arg(10 + i % 90).toUtf8());
  return true;
}

void BM_MergeLettersToPdf(benchmark::State& state)
{
  const int records = int(state.range(0));
  // The fixtures and the merged PDF live in a temporary folder that is removed when the function
  // returns.
  QTemporaryDir dir;
  const QString templatePath = dir.filePath("letter.qvd");
  const QString dataPath = dir.filePath("customers.csv");
  if (!writeTemplate(templatePath) || !writeRecords(dataPath, records)) {
    state.SkipWithError("cannot write the fixtures");
    return;
  }
  qv::FileMergeRequest request;
  request.templatePath = templatePath;
  request.dataPath = dataPath;
  request.outputPdf = dir.filePath("letters.pdf");
  const qv::doc::DocumentFormats formats = qv::formats::standardDocumentFormats();
  int printed = 0;
  // With Iterations(1) below this runs one merge; printed keeps the count the merge reports, not
  // the number of CSV rows.
  for (auto _ : state) {
    const qv::MergeResult r = qv::mergeFiles(formats, request, kConverter);
    if (!r.ok) {
      state.SkipWithError(r.error.toStdString().c_str());
      return;
    }
    printed = r.printed;
  }
  state.counters["records"] = printed;
  // kIsRate divides the total by the measured wall-clock seconds, so 1,000 records merged in 2 s
  // reads as 500 records/s.
  state.counters["records/s"] = benchmark::Counter(double(printed) * state.iterations(), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_MergeLettersToPdf)->Arg(1000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
  return qv::bench::runOffscreenBenchmarks(argc, argv);
}
