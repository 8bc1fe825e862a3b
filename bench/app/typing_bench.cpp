// Typing into a 500-page document in the main window with live spelling on: the time each keystroke takes
// from the key press until the window has handled everything it caused (auto-correct, links, the
// live-spelling answer and the repaint with its marks). Reports the worst, 99th percentile and median. The
// argument is the autosave interval in ms (0: off), to show that recovery copies do not slow typing down.
#include "app/main_window.h"
#include "formats/standard_formats.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions_resource.h"
#include "platform/spell/live_spelling_tracker.h"
#include "recovery/autosaver.h"

#include "bench/support/sample_prose.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <algorithm>

namespace {

using qv::bench::kPages;
using qv::bench::kParagraph;
using qv::bench::kParagraphsPerPage;
constexpr int kKeystrokes = 2000;
// Typed text with blanks, punctuation, a typo that auto-corrects and a misspelling.
const QString kTyped = QStringLiteral("Then teh members agreed, and the chair thanked evryone for coming. ");

void BM_TypeInto500PagesWithLiveSpelling(benchmark::State& state)
{
  qv::editor::ActionSet actions(qv::formats::standardDocumentFormats()); // the recovery copy needs the writers
  qv::app::MainWindow form(&actions, {});
  form.resize(1000, 800);
  form.show();
  QStringList lines;
  for (int i = 0; i < kPages * kParagraphsPerPage; ++i)
    lines << kParagraph;
  auto* editor = form.editor();
  editor->setPlainText(lines.join(QLatin1Char('\n')));
  QTextCursor middle(editor->document()->findBlockByNumber(kPages * kParagraphsPerPage / 2));
  editor->setTextCursor(middle);
  editor->ensureCursorVisible();
  editor->setFocus();
  form.item(QStringLiteral("TBItem63"))->trigger(); // live spelling on: the first pass runs on its thread
  QApplication::processEvents();
  int autosaves = 0;
  int failed = 0;
  QObject::connect(form.autosaver(), &qv::recovery::Autosaver::written, [&](bool ok) { ok ? ++autosaves : ++failed; });
  form.autosaver()->setIntervalMs(int(state.range(0)));

  std::vector<double> ms;
  ms.reserve(kKeystrokes);
  for (auto _ : state) {
    for (int i = 0; i < kKeystrokes; ++i) {
      const QChar c = kTyped.at(i % kTyped.size());
      QElapsedTimer t;
      t.start();
      QTest::keyClick(editor, c.toLatin1());
      QApplication::processEvents(); // paints and the live-spelling answers that have arrived
      ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
  }
  const auto worst = std::max_element(ms.begin(), ms.end());
  state.counters["worst_at"] = double(worst - ms.begin()); // which keystroke was slowest
  std::sort(ms.begin(), ms.end());
  state.counters["keystrokes"] = double(ms.size());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
  state.counters["worst_ms"] = ms.back();
  if (state.range(0) > 0) { // typing stopped: the copy that was due is taken in the pause
    QElapsedTimer pause;
    pause.start();
    while (autosaves == 0 && pause.elapsed() < 120000)
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    state.counters["first_copy_after_typing_ms"] = double(pause.elapsed());
  }
  state.counters["blocks"] = editor->document()->blockCount();
  state.counters["autosaves"] = autosaves;
  state.counters["autosave_failures"] = failed;
  form.autosaver()->setIntervalMs(0);
  form.autosaver()->waitForWrite();
  form.liveSpelling()->clear();
  editor->document()->setModified(false); // a clean end: no recovery copy left behind
}
BENCHMARK(BM_TypeInto500PagesWithLiveSpelling)->ArgName("autosave_ms")->Arg(0)->Arg(250)->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir config; // settings and word lists in a private folder, never the user's
  qputenv("QUORVALE_CONFIG_HOME", config.path().toUtf8());
  qputenv("XDG_DATA_HOME", (config.path() + QStringLiteral("/data")).toUtf8());
  qputenv("XDG_STATE_HOME", (config.path() + QStringLiteral("/state")).toUtf8());
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
