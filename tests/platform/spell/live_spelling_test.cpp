// Live spelling on its own thread: answers per paragraph, coalescing, clearing, concurrent use of the checker.
#include "spell_fixture.h"

#include "platform/spell/live_spelling.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <thread>

namespace {

using qv::test::SpellFixture;

// One paragraphChecked emission: which paragraph it was, the revision it was scheduled with, and
// the flagged ranges.
struct Answer {
  quint64 id;
  int revision;
  QList<qv::SpellRange> ranges;
};

class LiveSpellingTest : public SpellFixture {
protected:
  // Using the speller as the connection context delivers the signal on the caller's thread; the
  // loop then runs until the expected count arrives or 5 s pass.
  QList<Answer> collect(qv::LiveSpeller& speller, int expected)
  {
    QList<Answer> answers;
    QThread* owner = QThread::currentThread();
    QObject::connect(&speller, &qv::LiveSpeller::paragraphChecked, &speller,
                     [&answers, owner](quint64 id, int revision, const QList<qv::SpellRange>& ranges) {
                       // Each answer must be handled on the thread that owns the speller, not on
                       // the worker.
                       EXPECT_EQ(QThread::currentThread(), owner);
                       answers.append({id, revision, ranges});
                     });
    // Waiting until the worker is idle first means that the only thing left is delivering the
    // queued signals.
    speller.waitUntilIdle();
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(5000);
    while (answers.size() < expected && deadline.isActive())
      loop.processEvents(QEventLoop::WaitForMoreEvents, 50);
    // One more pass collects any answers that were still queued when the loop stopped.
    QCoreApplication::processEvents();
    return answers;
  }
};

TEST_F(LiveSpellingTest, ParagraphsAreAnsweredOnTheOwnersThread)
{
  qv::LiveSpeller speller(m_checker);
  speller.schedule(1, 7, QStringLiteral("a wrng word"));
  speller.schedule(2, 1, QStringLiteral("all fine here"));
  const QList<Answer> answers = collect(speller, 2);
  ASSERT_EQ(answers.size(), 2);
  EXPECT_EQ(answers.at(0).id, 1u);
  EXPECT_EQ(answers.at(0).revision, 7);
  // "wrng" starts at index 2 of "a wrng word" and is 4 characters long.
  EXPECT_EQ(answers.at(0).ranges, (QList<qv::SpellRange>{{2, 4, qv::SpellIssue::NotInDictionary}}));
  EXPECT_TRUE(answers.at(1).ranges.isEmpty());
}

TEST_F(LiveSpellingTest, ARescheduledParagraphIsCheckedOnceWithItsNewestText)
{
  qv::LiveSpeller speller(m_checker);
  // Hold the worker on a long paragraph so the next two schedules meet in the queue.
  QString longText;
  // 20 000 repetitions make a 100 000-character paragraph that keeps the worker busy.
  for (int i = 0; i < 20000; ++i)
    longText += QStringLiteral("word ");
  speller.schedule(100, 0, longText);
  speller.schedule(5, 1, QStringLiteral("frist"));
  speller.schedule(5, 2, QStringLiteral("first"));
  const QList<Answer> answers = collect(speller, 2);
  QList<Answer> forFive;
  for (const Answer& answer : answers) {
    if (answer.id == 5)
      forFive << answer;
  }
  ASSERT_FALSE(forFive.isEmpty());
  // Whatever was picked up early, the last answer for paragraph 5 carries revision 2 and the
  // correct text "first".
  EXPECT_EQ(forFive.last().revision, 2);
  EXPECT_TRUE(forFive.last().ranges.isEmpty());
  EXPECT_LE(forFive.size(), 2); // at most the one picked up before the reschedule
}

TEST_F(LiveSpellingTest, ClearPendingDropsQueuedWork)
{
  qv::LiveSpeller speller(m_checker);
  QString longText;
  for (int i = 0; i < 20000; ++i)
    longText += QStringLiteral("word ");
  speller.schedule(1, 0, longText);
  // 48 short paragraphs (ids 2 to 49) queue up behind the long one.
  for (quint64 id = 2; id < 50; ++id)
    speller.schedule(id, 0, QStringLiteral("wrng"));
  speller.clearPending();
  EXPECT_EQ(speller.pendingCount(), 0);
  const QList<Answer> answers = collect(speller, 1);
  // At most the long paragraph and one short one taken before the clear are answered.
  EXPECT_LE(answers.size(), 2);
}

TEST_F(SpellFixture, CheckerIsSafeToShareBetweenThreads)
{
  std::atomic<int> wrong{0};
  // Each reader expects exactly two flagged words, "teh" and "brwn", in every one of its 300
  // checks.
  auto work = [&] {
    for (int i = 0; i < 300; ++i) {
      if (m_checker->checkText(QStringLiteral("teh quick brwn fox")).size() != 2)
        ++wrong;
    }
  };
  std::thread a(work);
  std::thread b(work);
  // The words passed to ignoreAll never occur in the readers' text, so a correct checker gives the
  // same answer throughout.
  for (int i = 0; i < 50; ++i)
    m_checker->ignoreAll(QStringLiteral("word%1").arg(i)); // writes while the readers run
  a.join();
  b.join();
  EXPECT_EQ(wrong.load(), 0);
}

} // namespace
