// Live-spelling speed: words checked per second, and the cost of re-checking one edited paragraph in a
// 500-page document (only that paragraph goes to the live-spelling thread).
#include "platform/spell/live_spelling.h"
#include "platform/spell/spell_checker.h"

#include "bench/support/sample_prose.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

using qv::bench::kPages;
using qv::bench::kParagraph;
using qv::bench::kParagraphsPerPage;

std::shared_ptr<qv::SpellChecker> openChecker()
{
  static QTemporaryDir data;
  auto checker = std::make_shared<qv::SpellChecker>();
  qv::SpellSetup setup = qv::SpellSetup::fromSystem(QStringLiteral("bench"));
  setup.dataFolder = data.path();
  checker->open(setup);
  return checker;
}

void BM_CheckParagraphWordsPerSecond(benchmark::State& state)
{
  const auto checker = openChecker();
  const int words = checker->countWords(kParagraph);
  for (auto _ : state)
    benchmark::DoNotOptimize(checker->checkText(kParagraph));
  state.counters["words/s"] = benchmark::Counter(double(words) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CheckParagraphWordsPerSecond);

// Hunspell without the word cache: every word a new one.
void BM_CheckUncachedWordsPerSecond(benchmark::State& state)
{
  const auto checker = openChecker();
  int n = 0;
  for (auto _ : state) {
    QString word = QStringLiteral("tr");
    for (int rest = n++; rest > 0; rest /= 26)
      word += QChar(u'a' + rest % 26);
    benchmark::DoNotOptimize(checker->isWordAccepted(word));
  }
  state.counters["words/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CheckUncachedWordsPerSecond);

// The first live-spelling pass over a whole 500-page document on the worker thread.
void BM_FirstPass500Pages(benchmark::State& state)
{
  const auto checker = openChecker();
  const int paragraphs = kPages * kParagraphsPerPage;
  for (auto _ : state) {
    qv::LiveSpeller speller(checker);
    for (int i = 0; i < paragraphs; ++i)
      speller.schedule(quint64(i), 0, kParagraph);
    speller.waitUntilIdle();
  }
  state.counters["paragraphs"] = paragraphs;
}
BENCHMARK(BM_FirstPass500Pages)->Unit(benchmark::kMillisecond)->Iterations(3);

// Typing one character into a 500-page document: schedule the edited block and wait for its answer to arrive
// on the GUI thread. Nothing else of the document is looked at.
void BM_RecheckEditedParagraphIn500Pages(benchmark::State& state)
{
  const auto checker = openChecker();
  QTextDocument document;
  QStringList lines;
  for (int i = 0; i < kPages * kParagraphsPerPage; ++i)
    lines << kParagraph;
  document.setPlainText(lines.join(QLatin1Char('\n')));
  qv::LiveSpeller speller(checker);
  bool answered = false;
  QObject::connect(&speller, &qv::LiveSpeller::paragraphChecked, &document,
                   [&](quint64, int, const QList<qv::SpellRange>&) { answered = true; });
  QTextCursor cursor(document.findBlockByNumber(kPages * kParagraphsPerPage / 2));
  cursor.movePosition(QTextCursor::EndOfWord);
  int revision = 0;
  for (auto _ : state) {
    answered = false;
    cursor.insertText(QStringLiteral("x"));
    const QTextBlock block = cursor.block(); // the editor takes it from contentsChange
    speller.schedule(quint64(block.blockNumber()), ++revision, block.text());
    while (!answered)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  state.counters["blocks"] = document.blockCount();
}
BENCHMARK(BM_RecheckEditedParagraphIn500Pages)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir config; // the options are read from a private settings folder, never the user's
  qputenv("QUORVALE_CONFIG_HOME", config.path().toUtf8());
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
