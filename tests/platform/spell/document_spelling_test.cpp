// The interactive check's session over a QTextDocument: smart mode order, table cells, replacements, Ignore
// All, Add, Change All; the word at the caret; auto-correct before the caret.
#include "spell_fixture.h"

#include "platform/spell/document_spelling.h"
#include "platform/spell/live_spelling_tracker.h"
#include "platform/spell/spell_check_session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <QTextDocument>
#include <QTextTable>

namespace {

using qv::test::SpellFixture;

// Returns a collapsed cursor at a character position; the tests use it as the caret a session
// starts from, or as the anchor of a selection.
QTextCursor caretAt(QTextDocument& document, int position)
{
  QTextCursor cursor(&document);
  cursor.setPosition(position);
  return cursor;
}

// Every problem the session stops at, ignoring each.
QStringList walk(qv::SpellCheckSession& session)
{
  QStringList words;
  // findNext stops at the first problem, and each ignore() moves to the next one and returns
  // whether there was one, so the list holds every stop in the order the session reaches them.
  for (bool found = session.findNext(); found; found = session.ignore())
    words << session.currentWord();
  return words;
}

// The caret sits inside a word rather than before it, so this also shows that the word under the
// caret is checked first, not skipped.
TEST_F(SpellFixture, SmartModeGoesFromTheCaretToTheEndThenFromTheStart)
{
  QTextDocument document;
  document.setPlainText(QStringLiteral("aaxq one\nbbxq two\nccxq three"));
  // "aaxq one\n" is 9 characters, so "bbxq" starts at 9 and the caret is at 11, two characters
  // into it.
  const int caret = document.toPlainText().indexOf(QStringLiteral("xq two")); // inside "bbxq"
  qv::DocumentTextSource source(&document, caretAt(document, caret));
  qv::SpellCheckSession session(*m_checker, source);
  EXPECT_EQ(walk(session), (QStringList{"bbxq", "ccxq", "aaxq"}));
  // Six words across the three lines: each word is counted once even though the walk wraps back to
  // the start.
  EXPECT_EQ(session.wordsChecked(), 6);
  EXPECT_TRUE(session.isFinished());
}

TEST_F(SpellFixture, SelectionFirstThenTheRestOnlyWhenAgreed)
{
  // The same document is checked once with the "go on?" question declined and once with it
  // accepted.
  for (const bool agree : {false, true}) {
    QTextDocument document;
    document.setPlainText(QStringLiteral("aaxq bbxq ccxq"));
    // "aaxq " is 5 characters, so the selection from 5 to 9 covers exactly "bbxq".
    QTextCursor selection = caretAt(document, 5);
    selection.setPosition(9, QTextCursor::KeepAnchor);
    int asked = 0;
    // The callback is the question asked when the selection is done; its answer decides whether
    // the rest of the document follows.
    qv::DocumentTextSource source(&document, selection, [&] {
      ++asked;
      return agree;
    });
    qv::SpellCheckSession session(*m_checker, source);
    // When agreed, checking goes on after the selection to the end ("ccxq") and then from the
    // start ("aaxq"); when declined, only the selected word is reported.
    const QStringList expected = agree ? QStringList{"bbxq", "ccxq", "aaxq"} : QStringList{"bbxq"};
    EXPECT_EQ(walk(session), expected) << agree;
    // In both runs the question comes exactly once, after the selection is used up.
    EXPECT_EQ(asked, 1);
  }
}

// The word sits only in the second cell of a one-row table, so finding it shows the session walks
// into table cells and not just into top-level paragraphs.
TEST_F(SpellFixture, TableCellsAreChecked)
{
  QTextDocument document;
  QTextCursor cursor(&document);
  cursor.insertText(QStringLiteral("start "));
  QTextTable* table = cursor.insertTable(1, 2);
  table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("celxq"));
  qv::DocumentTextSource source(&document, caretAt(document, 0));
  qv::SpellCheckSession session(*m_checker, source);
  EXPECT_EQ(walk(session), QStringList{"celxq"});
}

TEST_F(SpellFixture, ChangeReplacesInTheDocumentAndChecksOnFromThere)
{
  QTextDocument document;
  document.setPlainText(QStringLiteral("I recieve teh the mail"));
  qv::DocumentTextSource source(&document, caretAt(document, 0));
  qv::SpellCheckSession session(*m_checker, source);
  ASSERT_TRUE(session.findNext());
  EXPECT_EQ(session.currentWord(), QStringLiteral("recieve"));
  EXPECT_TRUE(session.suggestions().contains(QStringLiteral("receive")));
  // The source keeps the current problem selected in the document, so the selection's text equals
  // the word being reported.
  EXPECT_EQ(source.currentSelection().selectedText(), QStringLiteral("recieve"));
  // change returns true here because another problem ("teh") follows the replaced word.
  ASSERT_TRUE(session.change(QStringLiteral("receive")));
  EXPECT_EQ(session.currentWord(), QStringLiteral("teh"));
  ASSERT_TRUE(session.change(QStringLiteral("the")));
  // The replaced text is checked again from the change onward, so the new "the" next to the old
  // one is seen as a repetition.
  EXPECT_EQ(session.currentIssue(), qv::SpellIssue::RepeatedWord); // "the the" after the change
  // An empty replacement removes the repeated word, and false means no problem is left after it.
  EXPECT_FALSE(session.change(QString()));                          // deletes the repetition
  EXPECT_EQ(document.toPlainText(), QStringLiteral("I receive the mail"));
  // Undo brings back only the deleted repetition, so each change was its own undo step.
  document.undo();
  EXPECT_EQ(document.toPlainText(), QStringLiteral("I receive the the mail")); // one undo step per change
}

TEST_F(SpellFixture, IgnoreAllSkipsLaterOccurrencesAndIsReported)
{
  QTextDocument document;
  document.setPlainText(QStringLiteral("zorbly one\nflimzy\nzorbly two"));
  qv::DocumentTextSource source(&document, caretAt(document, 0));
  qv::SpellCheckSession session(*m_checker, source);
  QStringList ignored;
  // The handler receives words from both ignoreAll and a plain ignore, as the expected list at the
  // end shows.
  session.setIgnoredHandler([&](const QString& word) { ignored << word; });
  ASSERT_TRUE(session.findNext());
  // true: the session moved on to "flimzy", and the second "zorbly" is now skipped.
  ASSERT_TRUE(session.ignoreAll());
  EXPECT_EQ(session.currentWord(), QStringLiteral("flimzy"));
  // false: the only problem left was the ignored-all "zorbly", so nothing remains.
  EXPECT_FALSE(session.ignore());
  EXPECT_EQ(ignored, (QStringList{"zorbly", "flimzy"}));
}

TEST_F(SpellFixture, ChangeAllReplacesLaterOccurrencesSilently)
{
  QTextDocument document;
  document.setPlainText(QStringLiteral("wrld one\nwrld two wrld"));
  qv::DocumentTextSource source(&document, caretAt(document, 0));
  qv::SpellCheckSession session(*m_checker, source);
  ASSERT_TRUE(session.findNext());
  // false: every later "wrld" is replaced without stopping at it, and no other problem is left.
  EXPECT_FALSE(session.changeAll(QStringLiteral("world")));
  EXPECT_EQ(document.toPlainText(), QStringLiteral("world one\nworld two world"));
}

TEST_F(SpellFixture, AddPersistsAndMovesOn)
{
  QTextDocument document;
  document.setPlainText(QStringLiteral("Quorvale zorbly Quorvale"));
  qv::DocumentTextSource source(&document, caretAt(document, 0));
  qv::SpellCheckSession session(*m_checker, source);
  ASSERT_TRUE(session.findNext());
  // Add stores the word and moves straight to the next problem ("zorbly"); the second "Quorvale"
  // is no longer a problem.
  ASSERT_TRUE(session.add());
  EXPECT_EQ(session.currentWord(), QStringLiteral("zorbly"));
  EXPECT_FALSE(session.addFailed());
  // A new checker opened with the same setup reads the saved user words, so the addition was
  // written out.
  qv::SpellChecker next;
  ASSERT_TRUE(next.open(setup()));
  EXPECT_TRUE(next.isWordAccepted(QStringLiteral("Quorvale")));
}

// In "so happy, don't", "happy" spans 3–8, the comma is at 8, the blank at 9, and "don't" spans
// 10–15.
TEST(DocumentSpelling, WordAtTheCaret)
{
  QTextDocument document;
  document.setPlainText(QStringLiteral("so happy, don't"));
  EXPECT_EQ(qv::wordAtCursor(caretAt(document, 5)).selectedText(), QStringLiteral("happy"));
  // Position 8 is just after the "y" of "happy" and before the comma, so the word ending there
  // still counts as the word at the caret.
  EXPECT_EQ(qv::wordAtCursor(caretAt(document, 8)).selectedText(), QStringLiteral("happy"));
  // The apostrophe inside "don't" stays part of the word.
  EXPECT_EQ(qv::wordAtCursor(caretAt(document, 12)).selectedText(), QStringLiteral("don't"));
  // Position 9 lies between the comma and the blank, touching no letters, so no word is selected.
  EXPECT_FALSE(qv::wordAtCursor(caretAt(document, 9)).hasSelection());
}

TEST_F(SpellFixture, AutoCorrectTheWordBeforeTheCaret)
{
  QTextDocument document;
  document.setPlainText(QStringLiteral("see teh"));
  // Position 7 is the end of "see teh", directly after the typo.
  QTextCursor cursor = caretAt(document, 7);
  ASSERT_TRUE(qv::autoCorrectBeforeCursor(cursor, *m_checker));
  // The cursor is left at the end of the replacement, so the space typed next lands after "the".
  cursor.insertText(QStringLiteral(" ")); // the key that triggered it
  EXPECT_EQ(document.toPlainText(), QStringLiteral("see the "));
  // 8 is the length of "see the ", so the caret followed the inserted space.
  EXPECT_EQ(cursor.position(), 8);
  QTextCursor afterBlank = caretAt(document, 8);
  // The character before the caret is a blank, so there is no word to correct and nothing changes.
  EXPECT_FALSE(qv::autoCorrectBeforeCursor(afterBlank, *m_checker));
  // The opening parenthesis is not part of the word, and a typo starting with a capital gets a
  // capitalised replacement.
  document.setPlainText(QStringLiteral("(Teh"));
  QTextCursor capital = caretAt(document, 4);
  ASSERT_TRUE(qv::autoCorrectBeforeCursor(capital, *m_checker));
  EXPECT_EQ(document.toPlainText(), QStringLiteral("(The"));
}

// Processes events until the condition holds or five seconds pass.
template <typename Condition>
bool waitFor(Condition condition)
{
  QElapsedTimer timer;
  timer.start();
  // Processing events lets the tracker's queued answers arrive while polling; the short sleep
  // keeps the loop from spinning.
  while (!condition() && timer.elapsed() < 5000) {
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
  // The condition is checked once more, so a timeout returns the real final state.
  return condition();
}

// Turns the tracker's ranges for one block into the marked substrings, in range order.
QStringList marked(const QTextBlock& block, const qv::LiveSpellingTracker& tracker)
{
  QStringList words;
  for (const qv::SpellRange& range : tracker.misspellings(block))
    words << block.text().mid(range.start, range.length);
  return words;
}

TEST_F(SpellFixture, TrackerFollowsEditsAndClears)
{
  QTextDocument document;
  document.documentLayout(); // an editor's document has a layout; edits are reported only then
  document.setPlainText(QStringLiteral("frist line\nsecond lne\nfine"));
  qv::LiveSpellingTracker tracker(&document, m_checker);
  int repaints = 0;
  // Counting the repaint signal lets the test see that clear() asks for the blocks to be redrawn.
  QObject::connect(&tracker, &qv::LiveSpellingTracker::blockMarksChanged, [&](const QTextBlock&) { ++repaints; });
  tracker.start();
  const QTextBlock first = document.firstBlock();
  const QTextBlock second = first.next();
  // Answers come back asynchronously, so the test waits for the second paragraph before it reads
  // the marks of the others.
  ASSERT_TRUE(waitFor([&] { return marked(second, tracker) == QStringList{"lne"}; }));
  EXPECT_EQ(marked(first, tracker), QStringList{"frist"});
  EXPECT_TRUE(marked(second.next(), tracker).isEmpty());

  QTextCursor cursor(second);
  // In "second lne" the "n" of "lne" is at offset 8, so inserting "i" there gives "line".
  cursor.setPosition(second.position() + 8);
  cursor.insertText(QStringLiteral("i")); // "second line"
  ASSERT_TRUE(waitFor([&] { return marked(second, tracker).isEmpty(); }));
  EXPECT_EQ(marked(first, tracker), QStringList{"frist"}); // untouched paragraphs keep their marks

  // Offset 6 is the blank after "second"; inserting "\nwrng" there splits the paragraph into
  // "second" and "wrng line".
  cursor.setPosition(second.position() + 6);
  cursor.insertText(QStringLiteral("\nwrng")); // a new paragraph gets its own answer
  const QTextBlock added = document.firstBlock().next().next(); // "wrng line"
  ASSERT_TRUE(waitFor([&] { return marked(added, tracker) == QStringList{"wrng"}; }));

  const int before = repaints;
  // clear() drops every mark at once, with no waiting, and stops the tracker.
  tracker.clear();
  EXPECT_TRUE(marked(first, tracker).isEmpty());
  EXPECT_GT(repaints, before);
  EXPECT_FALSE(tracker.isRunning());
}

// A long session adds and deletes many paragraphs; what the tracker keeps must follow the document, not the
// history of its edits.
TEST_F(SpellFixture, TrackerForgetsDeletedParagraphs)
{
  QTextDocument document;
  document.documentLayout();
  document.setPlainText(QStringLiteral("frist line"));
  qv::LiveSpellingTracker tracker(&document, m_checker);
  tracker.start();
  QTextCursor cursor(&document);
  // Each of the 40 rounds appends 10 paragraphs and then deletes them again, so 400 paragraphs
  // come and go while the document ends as one block.
  for (int round = 0; round < 40; ++round) {
    cursor.movePosition(QTextCursor::End);
    const int start = cursor.position();
    for (int i = 0; i < 10; ++i)
      cursor.insertText(QStringLiteral("\nwrng %1").arg(i));
    // The selection runs from the end of the first paragraph to the end of the document, so
    // removing it also removes the paragraph breaks that were added.
    cursor.setPosition(start);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
  }
  EXPECT_EQ(document.blockCount(), 1);
  // With one block left the bound is 2·1 + 64 + 1 = 67, far below the 400 paragraphs that were
  // created.
  EXPECT_LE(tracker.trackedBlockCount(), 2 * document.blockCount() + 64 + 1);
  // The one remaining paragraph still gets its answer after all that churn.
  ASSERT_TRUE(waitFor([&] { return marked(document.firstBlock(), tracker) == QStringList{"frist"}; }));
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(QStringLiteral("\nsecnd"));
  ASSERT_TRUE(waitFor([&] { return marked(document.lastBlock(), tracker) == QStringList{"secnd"}; }));
  EXPECT_EQ(marked(document.firstBlock(), tracker), QStringList{"frist"}); // survivors keep their answers
}

} // namespace
