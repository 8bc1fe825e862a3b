// ProcessRunner on real programs: exit codes, arguments that a shell would split, a program that cannot start,
// stopping, and the wait that keeps the event loop going.
#include "platform/shell/process_runner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

using qv::shell::ProcessCommand;
using qv::shell::ProcessEnd;
using qv::shell::ProcessRunner;

namespace {

// The signals in the order they came.
struct Recorder {
  // Runs real programs through ProcessRunner and checks exit codes, the order of its signals,
  // whole arguments, start failures, stopping and destruction. Recorder writes each signal into
  // events as it arrives, so one list comparison checks both which signals came and their order. A
  // command is given as program, arguments and working folder. waitForEnd() keeps the event loop
  // running until the run ends, so timers, queued failures and stop requests are handled during
  // the wait.
  QStringList events;
  explicit Recorder(ProcessRunner& runner)
  {
    QObject::connect(&runner, &ProcessRunner::beforeStart, [this] { events << "before"; });
    QObject::connect(&runner, &ProcessRunner::started, [this] { events << "started"; });
    QObject::connect(&runner, &ProcessRunner::finished,
                     [this](const ProcessEnd& end) { events << QStringLiteral("finished %1").arg(end.exitCode); });
    QObject::connect(&runner, &ProcessRunner::failedToStart, [this](const QString&) { events << "failed"; });
  }
};

} // namespace

TEST(ProcessRunner, ReportsStartAndEndWithTheExitCode)
{
  // "true" always exits with 0 and "false" with 1, so each pass checks a different exit code.
  for (const auto& [program, code] : {std::pair{"true", 0}, std::pair{"false", 1}}) {
    ProcessRunner runner;
    Recorder recorder(runner);
    // An empty working folder is passed here.
    ASSERT_TRUE(runner.start({QString::fromLatin1(program), {}, {}}));
    EXPECT_TRUE(runner.isRunning());
    const ProcessEnd end = runner.waitForEnd();
    EXPECT_TRUE(end.normalExit) << program;
    EXPECT_FALSE(end.stopped);
    EXPECT_EQ(end.exitCode, code) << program;
    EXPECT_FALSE(runner.isRunning());
    EXPECT_EQ(recorder.events, (QStringList{"before", "started", QStringLiteral("finished %1").arg(code)})) << program;
  }
}

TEST(ProcessRunner, EachArgumentArrivesWholeInTheWorkingFolder)
{
  QTemporaryDir dir;
  // Blanks, quotes and shell syntax: a command line pasted together would split or run these.
  const QString source = QStringLiteral("a b'c;d");
  const QString target = QStringLiteral("e \"f$HOME` g");
  QFile file(dir.filePath(source));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x");
  file.close();
  ProcessRunner runner;
  // "--" ends cp's option parsing, so neither name can be taken as an option.
  ASSERT_TRUE(runner.start({QStringLiteral("cp"), {QStringLiteral("--"), source, target}, dir.path()}));
  EXPECT_EQ(runner.waitForEnd().exitCode, 0);
  EXPECT_TRUE(QFile::exists(dir.filePath(target)));
  // Exactly two files means neither name was split into extra pieces.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(ProcessRunner, AProgramThatCannotStartReportsThatFromTheEventLoop)
{
  ProcessRunner runner;
  Recorder recorder(runner);
  QSignalSpy failed(&runner, &ProcessRunner::failedToStart);
  // start() succeeds even for a program that does not exist; the failure comes later.
  ASSERT_TRUE(runner.start({QStringLiteral("/nonexistent/quorvale-tool"), {}, {}}));
  EXPECT_EQ(failed.count(), 0); // not from inside start()
  // The failure is delivered while waitForEnd() runs the event loop.
  const ProcessEnd end = runner.waitForEnd();
  EXPECT_FALSE(end.normalExit);
  ASSERT_EQ(failed.count(), 1);
  EXPECT_FALSE(failed.at(0).at(0).toString().isEmpty());
  // Neither started nor finished is sent after a failed start.
  EXPECT_EQ(recorder.events, (QStringList{"before", "failed"}));
  EXPECT_FALSE(runner.isRunning());
  // The runner can be used again.
  ASSERT_TRUE(runner.start({QStringLiteral("true"), {}, {}}));
  EXPECT_EQ(runner.waitForEnd().exitCode, 0);
}

TEST(ProcessRunner, StopEndsTheChildAndSaysSo)
{
  ProcessRunner runner;
  ASSERT_TRUE(runner.start({QStringLiteral("sleep"), {QStringLiteral("60")}, {}}));
  EXPECT_FALSE(runner.start({QStringLiteral("true"), {}, {}})); // one run at a time
  // The timer fires only because waitForEnd() keeps running the event loop.
  QTimer::singleShot(100, &runner, &ProcessRunner::stop);
  QElapsedTimer clock;
  clock.start();
  const ProcessEnd end = runner.waitForEnd();
  // Well below sleep's 60 seconds, so the run ended through stop().
  EXPECT_LT(clock.elapsed(), 30000);
  EXPECT_TRUE(end.stopped);
  EXPECT_FALSE(end.normalExit);
  EXPECT_FALSE(runner.isRunning());
}

TEST(ProcessRunner, TheWaitKeepsTimersAndOtherEventsGoing)
{
  ProcessRunner runner;
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  timer.start(10);
  ASSERT_TRUE(runner.start({QStringLiteral("sleep"), {QStringLiteral("0.5")}, {}}));
  EXPECT_EQ(runner.waitForEnd().exitCode, 0);
  // A 10 ms timer over a half-second child would tick about 50 times; more than 5 shows the loop
  // kept running.
  EXPECT_GT(ticks, 5);
}

TEST(ProcessRunner, DestroyingTheRunnerStopsTheChild)
{
  QTemporaryDir dir;
  {
    ProcessRunner runner;
    QSignalSpy started(&runner, &ProcessRunner::started);
    ASSERT_TRUE(runner.start({QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("sleep 1; touch late")}, dir.path()}));
    // Waits for started so the runner is destroyed while the shell is already running.
    ASSERT_TRUE(started.wait(5000));
  }
  // Half a second past the moment the shell would have created "late".
  QThread::msleep(1500);
  EXPECT_FALSE(QFile::exists(dir.filePath("late")));
}
