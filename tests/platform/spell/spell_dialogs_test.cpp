// The spell-check, thesaurus and options windows driven offscreen through their handlers.
#include "spell_fixture.h"

#include "platform/spell/document_spelling.h"
#include "platform/spell/spell_check_dialog.h"
#include "platform/spell/spell_options_dialog.h"
#include "platform/spell/thesaurus_dialog.h"

#include <QCheckBox>
#include <QTextDocument>

namespace {

using qv::test::SpellFixture;

TEST_F(SpellFixture, SpellCheckDialogDrivesTheDocument)
{
  QTextDocument document;
  document.setPlainText(QStringLiteral("zorbly helo zorbly Quorvale"));
  QTextCursor caret(&document);
  qv::DocumentTextSource source(&document, caret);
  qv::SpellCheckSession session(*m_checker, source);
  qv::SpellCheckDialog dialog(session, *m_checker);
  QStringList messages;
  dialog.setMessageHandler([&](const QString& text) { messages << text; });

  // start() returns true because a first problem was found and shown.
  ASSERT_TRUE(dialog.start());
  EXPECT_EQ(dialog.notFoundText(), QStringLiteral("zorbly"));
  // Ignore All also covers the second "zorbly", which is why the next stop after "helo" is
  // "Quorvale".
  dialog.ignoreAllClick();
  EXPECT_EQ(dialog.notFoundText(), QStringLiteral("helo"));
  EXPECT_TRUE(dialog.suggestionTexts().contains(QStringLiteral("hello")));
  // The Change button takes its replacement from the change-to field, so the field is filled
  // first.
  dialog.setChangeToText(QStringLiteral("hello"));
  dialog.changeClick();
  EXPECT_EQ(dialog.notFoundText(), QStringLiteral("Quorvale")); // the second zorbly was ignored
  // Adding the last problem ends the check: the dialog is accepted and the closing message is
  // sent.
  dialog.addClick();
  EXPECT_EQ(document.toPlainText(), QStringLiteral("zorbly hello zorbly Quorvale"));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The message counts 4 words (zorbly, hello, zorbly, Quorvale) and separates its two lines with
  // "\r\n".
  EXPECT_EQ(messages, QStringList{QStringLiteral("The spelling check is complete.\r\n4 words checked.")});
  EXPECT_TRUE(m_checker->userWords().contains(QStringLiteral("Quorvale")));
}

TEST_F(SpellFixture, SpellCheckDialogWithNothingToFindOnlyReports)
{
  QTextDocument document;
  document.setPlainText(QStringLiteral("all is well"));
  qv::DocumentTextSource source(&document, QTextCursor(&document));
  qv::SpellCheckSession session(*m_checker, source);
  qv::SpellCheckDialog dialog(session, *m_checker);
  QStringList messages;
  dialog.setMessageHandler([&](const QString& text) { messages << text; });
  // With no problem found, start() returns false but the closing message is still sent, exactly
  // once.
  EXPECT_FALSE(dialog.start());
  EXPECT_EQ(messages.size(), 1);
}

TEST_F(SpellFixture, CancelGivesNoClosingMessage)
{
  QTextDocument document;
  document.setPlainText(QStringLiteral("wrng"));
  qv::DocumentTextSource source(&document, QTextCursor(&document));
  qv::SpellCheckSession session(*m_checker, source);
  qv::SpellCheckDialog dialog(session, *m_checker);
  QStringList messages;
  dialog.setMessageHandler([&](const QString& text) { messages << text; });
  ASSERT_TRUE(dialog.start());
  // Cancel rejects the dialog, sends no closing message and leaves the document unchanged.
  dialog.cancelClick();
  EXPECT_TRUE(dialog.wasCancelled());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(document.toPlainText(), QStringLiteral("wrng"));
}

TEST(ThesaurusDialog, MeaningsSynonymsAndReplace)
{
  qv::Thesaurus thesaurus;
  ASSERT_TRUE(thesaurus.load(qv::Thesaurus::defaultIndexPath(), qv::Thesaurus::defaultDataPath()));
  qv::ThesaurusDialog dialog(thesaurus, QStringLiteral("Happy"));
  // The test expects "Happy" to have four meanings in the installed thesaurus.
  EXPECT_EQ(dialog.meaningTexts().size(), 4);
  dialog.meaningChanged(2); // "(adj)|glad"
  EXPECT_TRUE(dialog.synonymTexts().contains(QStringLiteral("glad")));
  // The row of "glad" is looked up in the synonym list and selected, so Replace returns that
  // synonym.
  const int row = int(dialog.synonymTexts().indexOf(QStringLiteral("glad")));
  dialog.synonymChanged(row);
  dialog.replaceClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.replacement(), QStringLiteral("glad"));

  // A word with no entry gives no meanings and a status line that quotes the word.
  qv::ThesaurusDialog nothing(thesaurus, QStringLiteral("qwzxv"));
  EXPECT_TRUE(nothing.meaningTexts().isEmpty());
  EXPECT_EQ(nothing.statusText(), QStringLiteral("No meanings found for \"qwzxv\"."));
}

TEST_F(SpellFixture, OptionsDialogStoresOptionsAndBothLists)
{
  qv::SpellOptionsDialog dialog(*m_checker);
  // Repeated-word checking is on by default.
  EXPECT_TRUE(dialog.repeatedBox()->isChecked());
  dialog.liveSpellingBox()->setChecked(true);
  dialog.repeatedBox()->setChecked(false);
  dialog.setNewUserWord(QStringLiteral("zorbly"));
  dialog.addWordClick();
  // The row count is taken before adding, so the test shows that exactly one row is appended to
  // the existing list.
  const int rows = dialog.autoCorrectRowCount();
  dialog.setNewAutoCorrect(QStringLiteral("qv"), QStringLiteral("Quorvale"));
  dialog.addAutoCorrectClick();
  EXPECT_EQ(dialog.autoCorrectRowCount(), rows + 1);
  // OK saves the options, the user word and the auto-correct list; the new checker below reads all
  // three back.
  dialog.okClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);

  const qv::SpellOptions stored = qv::readSpellOptions(QStringLiteral("tester"));
  EXPECT_TRUE(stored.liveSpelling);
  EXPECT_FALSE(stored.repeatedWords);
  qv::SpellChecker next;
  ASSERT_TRUE(next.open(setup()));
  EXPECT_TRUE(next.isWordAccepted(QStringLiteral("zorbly")));
  EXPECT_EQ(next.autoCorrect(QStringLiteral("qv")), QStringLiteral("Quorvale"));
  // The new entry was added alongside the built-in ones, so "teh" still maps to "the".
  EXPECT_EQ(next.autoCorrect(QStringLiteral("teh")), QStringLiteral("the")); // the built-in entries were kept
}

} // namespace
