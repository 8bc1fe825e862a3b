// The window's editing commands driven through their handlers and keys: date and time with a fixed clock,
// word count, delimited tables, auto-correct and automatic links, hyperlinks, list buttons, font boxes,
// spelling and the View menu's toolbar checks.
#include "app/main_window.h"
#include "merge/csv_import_dialog.h"
#include "formats/standard_formats.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions_resource.h"
#include "platform/spell/live_spelling_tracker.h"
#include "platform/spell/spell_check_dialog.h"
#include "platform/spell/spell_checker.h"
#include "platform/spell/spell_marks.h"
#include "platform/spell/thesaurus_dialog.h"
#include "recording_prompts.h"
#include "support/cli_runner.h"
#include "support/scoped_config_home.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontComboBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>
#include <QTimer>
#include <QToolBar>
#include <memory>

using qv::app::MainWindow;
using qv::editor::ActionSet;

namespace {

using DialogPrompts = qv::test::RecordingPrompts;

// A window with the program's own format table, as the start-up makes it.
struct Window {
  // Members are built in declaration order, so the action set exists before the window that is
  // given actions.get().
  Window()
      : prompts(std::make_shared<DialogPrompts>()),
        actions(std::make_unique<ActionSet>(qv::formats::standardDocumentFormats())),
        form(std::make_unique<MainWindow>(actions.get(), QStringList(), prompts))
  {
    // A fixed moment, Tuesday 5 March 2024 at 14:07, so every date and time text is predictable.
    form->setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7)); });
    editor()->setFocus();
  }
  qv::editor::RichViewEdit* editor() const { return form->editor(); }
  QString text() const { return editor()->toPlainText(); }
  // Keys and mouse clicks need an exposed, active window; the ASSERT here returns only from this
  // helper, not from the test.
  void showAndFocus()
  {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QApplication::setActiveWindow(form.get());
    editor()->setFocus();
  }
  std::shared_ptr<DialogPrompts> prompts;
  std::unique_ptr<ActionSet> actions;
  std::unique_ptr<MainWindow> form;
};

// The text and target of every link of the document, in order.
QList<QPair<QString, QString>> links(const QTextDocument& d)
{
  // Collects per fragment, so a link whose text is split over several formats would show up as
  // several entries.
  QList<QPair<QString, QString>> out;
  for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (f.charFormat().isAnchor())
        out.append({f.text(), f.charFormat().anchorHref()});
    }
  }
  return out;
}

// The open result is not checked; the QFile closes on return, so the bytes are on disk before the
// path is used.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
  const QString path = dir.filePath(name);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return path;
}

TEST(DateAndTime, FixedClockInsertsTheFormatAndABlank)
{
  qv::test::ScopedConfigHome home;
  Window w;
  // D23 is the long format with "at"; the command adds a blank after the text.
  w.form->findChild<QAction*>("D23")->trigger();
  EXPECT_EQ(w.text(), QStringLiteral("Tuesday, 05 March 2024 at 2:07 PM "));
  w.editor()->clear();
  w.form->item("TBSubmenuItem2")->trigger(); // the button itself: the standard format
  EXPECT_EQ(w.text(), QStringLiteral("Tuesday, 05 March 2024 2:07 PM "));
}

TEST(DateAndTime, DropDownCaptionsShowTheCurrentMoment)
{
  qv::test::ScopedConfigHome home;
  Window w;
  // The time submenu's object name is "ime1" and is looked up as it stands.
  QMenu* dropDown = w.form->item("TBSubmenuItem2")->menu();
  QMenu* date = dropDown->findChild<QMenu*>("Date1");
  QMenu* time = dropDown->findChild<QMenu*>("ime1");
  ASSERT_TRUE(date && time);
  EXPECT_EQ(date->actions().size(), 19);
  EXPECT_EQ(time->actions().size(), 5);
  // The captions are filled in on aboutToShow, emitted here by hand because the menu is never
  // shown.
  Q_EMIT dropDown->aboutToShow();
  const struct {
    const char* item;
    const char* caption;
  } rows[] = {{"D0", "05-03-24"}, {"D5", "24/03/05"}, {"D17", "2024-03-05"}, {"D18", "2:07 PM"},
              {"D20", "2 p"}, {"D22", "02:07 PM"}, {"D23", "Tuesday, 05 March 2024 at 2:07 PM"}};
  for (const auto& row : rows)
    EXPECT_EQ(w.form->findChild<QAction*>(row.item)->text(), QLatin1String(row.caption)) << row.item;
}

TEST(WordCount, TwoParagraphsGiveThreeWordsAndTwelveCharacters)
{
  qv::test::ScopedConfigHome home;
  Window w;
  // "one two" has 7 characters and "three" has 5: 12 in all, so the blank counts and the paragraph
  // break does not.
  w.editor()->setPlainText("one two\nthree");
  w.form->item("WordCount1")->trigger();
  ASSERT_EQ(w.prompts->messages.size(), 1);
  EXPECT_EQ(w.prompts->messages.first(),
            QStringLiteral("3 words in current file.\r\n12 characters in current file."));
}

TEST(WordCount, ClosingDuringTheCountIsRefusedWithABeep)
{
  qv::test::ScopedConfigHome home;
  Window w;
  w.form->show();
  // 1,200 copies of "word " give 6,000 characters, trailing blank included; the zero timer can
  // only fire during the count if countWords processes events while it runs.
  w.editor()->setPlainText(QStringLiteral("word ").repeated(1200));
  // Unmodified, so the refused close comes from the running count and not from unsaved changes.
  w.editor()->setModified(false);
  bool closed = true;
  bool readOnlyMeanwhile = false;
  QTimer::singleShot(0, w.form.get(), [&] {
    readOnlyMeanwhile = w.editor()->isReadOnly();
    closed = w.form->close();
  });
  w.form->countWords();
  EXPECT_FALSE(closed);
  EXPECT_TRUE(readOnlyMeanwhile);
  EXPECT_EQ(w.prompts->beeps, 1);
  EXPECT_TRUE(w.form->isVisible());
  EXPECT_FALSE(w.editor()->isReadOnly());
  EXPECT_EQ(w.prompts->messages.value(0),
            QStringLiteral("1,200 words in current file.\r\n6,000 characters in current file."));
}

TEST(WordCount, CommandLineCountsAsTheWindowDoes)
{
  qv::test::ScopedConfigHome home;
  // For each fixture the window's count must match the CLI's JSON "wordcount" result.
  for (const char* fixture : {"rtf/nested.rtf", "rtf/lists.rtf", "text/utf8.txt"}) {
    SCOPED_TRACE(fixture);
    const QString path = qv::test::dataPath(QLatin1String(fixture));
    Window w;
    // The reader is chosen from the extension: RTF for .rtf, plain text otherwise.
    ASSERT_TRUE(w.actions->openAction()->openDocument(
        path, path.endsWith(".rtf") ? qv::doc::FormatIds::Rtf : qv::doc::FormatIds::Text));
    w.form->countWords();
    const auto cli = qv::test::runCli({"wordcount", path});
    ASSERT_EQ(cli.exitCode, 0) << cli.err.constData();
    const QJsonObject o = cli.json().object();
    const QString expected = QStringLiteral("%1 words in current file.\r\n%2 characters in current file.")
                                 .arg(o.value("words").toInteger())
                                 .arg(o.value("characters").toInteger());
    const QString shown = w.prompts->messages.value(0);
    // Commas are removed because the window groups thousands and the JSON numbers do not.
    EXPECT_EQ(QString(shown).remove(','), expected);
    EXPECT_GT(o.value("words").toInteger(), 0);
  }
  // A missing file must end with a nonzero exit code and exactly one line on stderr.
  const auto missing = qv::test::runCli({"wordcount", "/no/such/file.rtf"});
  EXPECT_NE(missing.exitCode, 0);
  EXPECT_EQ(missing.err.count('\n'), 1);
}

TEST(DelimitedTable, WizardFileBecomesATableAsWideAsTheLongestLine)
{
  qv::test::ScopedConfigHome home;
  QTemporaryDir dir;
  // "a,b" has two fields and "1,2,3" three, so the table is 2 by 3 with the short row padded;
  // blank.csv starts with an empty line.
  const QString ragged = writeFile(dir, "ragged.csv", "a,b\n1,2,3\n");
  const QString blank = writeFile(dir, "blank.csv", "\na,b\n");
  Window w;
  QString chosen;
  w.prompts->onDialog = [&](QDialog& d) {
    auto* wizard = qobject_cast<qv::CsvImportDialog*>(&d);
    if (!wizard)
      return int(QDialog::Rejected);
    // The chooser returns whatever chosen holds when the command is triggered.
    wizard->setFileChooser([&](const QString&) { return chosen; });
    wizard->BtnLoadClick();
    return int(QDialog::Accepted);
  };
  w.editor()->setPlainText("before");
  w.editor()->moveCursor(QTextCursor::End);
  chosen = ragged;
  w.form->item("DelimitedTable1")->trigger();
  QTextTable* table = nullptr;
  for (QTextFrame* f : w.editor()->document()->rootFrame()->childFrames())
    table = table ? table : qobject_cast<QTextTable*>(f);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->rows(), 2);
  EXPECT_EQ(table->columns(), 3);
  // A cell's text is the selection from its first to its last cursor position.
  const auto cell = [&](int r, int c) {
    QTextCursor from = table->cellAt(r, c).firstCursorPosition();
    from.setPosition(table->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return from.selectedText();
  };
  EXPECT_EQ(cell(0, 0), QStringLiteral("a"));
  // Empty, because the first line had only two fields.
  EXPECT_EQ(cell(0, 2), QString());
  EXPECT_EQ(cell(1, 2), QStringLiteral("3"));
  EXPECT_TRUE(w.editor()->toPlainText().startsWith("before"));

  // A file whose first line is empty inserts nothing and says nothing; a cancelled wizard neither.
  const QString afterFirst = w.editor()->toHtml();
  chosen = blank;
  w.form->item("DelimitedTable1")->trigger();
  EXPECT_EQ(w.editor()->toHtml(), afterFirst);
  // The wizard is now cancelled.
  w.prompts->onDialog = [](QDialog&) { return int(QDialog::Rejected); };
  w.form->item("DelimitedTable1")->trigger();
  EXPECT_EQ(w.editor()->toHtml(), afterFirst);
  // Neither the empty first line nor the cancel produced a message.
  EXPECT_TRUE(w.prompts->messages.isEmpty());
}

TEST(Keys, AutoCorrectBeforeBlankAndPunctuation)
{
  qv::test::ScopedConfigHome home;
  Window w;
  w.showAndFocus();
  const struct {
    const char* typed;
    const char* expected;
  } rows[] = {{"teh ", "the "},          {"Teh,", "The,"},        {"adn\t", "and\t"},
              {"tehx ", "tehx "},        {"word teh.", "word the."}, {"I dont'", "I don't'"}};
  for (const auto& row : rows) {
    w.editor()->clear();
    QTest::keyClicks(w.editor(), QLatin1String(row.typed));
    EXPECT_EQ(w.text(), QLatin1String(row.expected)) << row.typed;
  }
  w.editor()->clear();
  QTest::keyClicks(w.editor(), "teh");
  // Return also triggers the correction.
  QTest::keyClick(w.editor(), Qt::Key_Return);
  EXPECT_EQ(w.text(), QStringLiteral("the\n"));
}

TEST(Keys, TypedAddressBecomesALinkThatTypingDoesNotExtend)
{
  qv::test::ScopedConfigHome home;
  Window w;
  w.showAndFocus();
  QTest::keyClicks(w.editor(), "see www.example.com");
  QTest::keyClick(w.editor(), Qt::Key_Return);
  QTest::keyClicks(w.editor(), "more (mail me@example.org) then");
  QTest::keyClick(w.editor(), Qt::Key_Space);
  QTest::keyClicks(w.editor(), "after");
  const QList<QPair<QString, QString>> expected = {{"www.example.com", "http://www.example.com"},
                                                   {"me@example.org", "mailto:me@example.org"}};
  EXPECT_EQ(links(*w.editor()->document()), expected);
  // Making the links leaves the plain text exactly as typed.
  EXPECT_EQ(w.text(), QStringLiteral("see www.example.com\nmore (mail me@example.org) then after"));

  // Typing straight after a link (caret at its end) with a blank leaves the link as it was.
  w.editor()->clear();
  // A typed blank and "y" after the link must leave one link with its text unchanged.
  QTest::keyClicks(w.editor(), "http://a.example/x");
  QTest::keyClick(w.editor(), Qt::Key_Space);
  QTest::keyClicks(w.editor(), "y");
  ASSERT_EQ(links(*w.editor()->document()).size(), 1);
  EXPECT_EQ(links(*w.editor()->document()).first().first, QStringLiteral("http://a.example/x"));
}

TEST(Hyperlinks, CtrlClickOpensTheTargetOrSaysWhy)
{
  qv::test::ScopedConfigHome home;
  Window w;
  w.showAndFocus();
  w.editor()->setHtml("<p><a href=\"http://example.org/a\">link</a> text</p>");
  QStringList opened;
  bool succeed = true;
  // The opener records each target, and succeed decides whether it reports success.
  w.form->setUrlOpener([&](const QString& target) {
    opened << target;
    return succeed;
  });
  QTextCursor c(w.editor()->document());
  // Position 2 lies inside "link".
  c.setPosition(2);
  const QPoint p = w.editor()->cursorRect(c).center();
  QTest::mouseClick(w.editor()->viewport(), Qt::LeftButton, Qt::NoModifier, p);
  EXPECT_TRUE(opened.isEmpty()); // a plain click only places the caret
  QTest::mouseClick(w.editor()->viewport(), Qt::LeftButton, Qt::ControlModifier, p);
  EXPECT_EQ(opened, QStringList{"http://example.org/a"});
  succeed = false;
  QTest::mouseClick(w.editor()->viewport(), Qt::LeftButton, Qt::ControlModifier, p);
  // The warning quotes the target that failed.
  EXPECT_EQ(w.prompts->warnings, QStringList{"Error: Cannot navigate to \"http://example.org/a\""});
  // With true, the CR LF inside the address is removed and the two parts are joined.
  EXPECT_EQ(w.form->readHyperlink("http://a.example/\r\nlong path", true),
            QStringLiteral("http://a.example/long path"));
  // Here 0 gives the target of the document's only link.
  EXPECT_EQ(w.form->linkUrl(0), QStringLiteral("http://example.org/a"));
}

TEST(ListButtons, FollowTheCaretsParagraph)
{
  qv::test::ScopedConfigHome home;
  Window w;
  w.editor()->setPlainText("bullet\nnumber\nplain");
  QTextCursor c(w.editor()->document());
  c.createList(QTextListFormat::ListDisc);
  c.movePosition(QTextCursor::NextBlock);
  // Block 0 becomes a disc list and block 1 a decimal list; block 2 stays plain.
  c.createList(QTextListFormat::ListDecimal);
  QAction* bullets = w.form->item("rvActionParaBullets1");
  QAction* numbering = w.form->item("rvActionParaNumbering1");
  const struct {
    int block;
    bool bullets, numbering;
  } rows[] = {{2, false, false}, {0, true, false}, {1, false, true}, {2, false, false}};
  for (const auto& row : rows) {
    QTextCursor at(w.editor()->document()->findBlockByNumber(row.block));
    w.editor()->setTextCursor(at);
    EXPECT_EQ(bullets->isChecked(), row.bullets) << row.block;
    EXPECT_EQ(numbering->isChecked(), row.numbering) << row.block;
  }
}

TEST(FontBoxes, UnknownNameOrSizeBeepsAndEnterApplies)
{
  qv::test::ScopedConfigHome home;
  Window w;
  w.editor()->setPlainText("words");
  w.editor()->selectAll();
  w.editor()->setModified(false);
  // An unknown family and a non-number size each beep and change nothing, so the document stays
  // unmodified.
  w.form->fontBox()->setEditText("No Such Font Family");
  QTest::keyClick(w.form->fontBox()->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(w.prompts->beeps, 1);
  w.form->fontSizeBox()->setEditText("big");
  QTest::keyClick(w.form->fontSizeBox()->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(w.prompts->beeps, 2);
  EXPECT_FALSE(w.editor()->isModified());
  EXPECT_EQ(w.form->fontBox()->findText("No Such Font Family"), -1); // nothing was added to the list

  w.form->fontSizeBox()->setEditText("18");
  QTest::keyClick(w.form->fontSizeBox()->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(w.editor()->currentCharFormat().fontPointSize(), 18);
  // The lower-case entry is matched to the list's "DejaVu Serif"; the check holds only where that
  // family is installed.
  w.form->fontBox()->setEditText("dejavu serif"); // the list's own spelling is applied
  QTest::keyClick(w.form->fontBox()->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(QFontInfo(w.editor()->currentCharFormat().font()).family(), QStringLiteral("DejaVu Serif"));
  // Valid entries do not beep, so the count stays at two.
  EXPECT_EQ(w.prompts->beeps, 2);
}

TEST(ViewMenu, EditorToolbarClosedByItsButtonShowsUnchecked)
{
  qv::test::ScopedConfigHome home;
  Window w;
  w.form->show();
  // Hides the toolbar the way its close button does.
  w.form->editorBar()->toggleViewAction()->trigger(); // the toolbar's close button
  QMenu* view = w.form->findChild<QMenu*>("View1");
  // The View menu refreshes its checks on aboutToShow, so the hidden editor bar reads unchecked
  // and the font bar stays checked.
  Q_EMIT view->aboutToShow();
  EXPECT_FALSE(w.form->item("Editor1")->isChecked());
  EXPECT_TRUE(w.form->item("Font2")->isChecked());
}

// Spelling needs the system dictionaries (hunspell-en-us, mythes-en-us).
TEST(Spelling, LiveMarksFollowAutoSpellCheck)
{
  qv::test::ScopedConfigHome home;
  Window w;
  // Fails early, printing the checker's error, when the dictionaries could not be opened.
  ASSERT_TRUE(w.form->spellChecker()->isOpen()) << w.form->spellChecker()->error().toStdString();
  w.showAndFocus();
  // Auto Spell Check starts off for a fresh user.
  EXPECT_FALSE(w.form->item("TBItem63")->isChecked());
  w.editor()->setPlainText("A wrod here and more");
  w.form->item("TBItem63")->trigger();
  ASSERT_TRUE(w.form->liveSpelling()->isRunning());
  // Waits for the speller to finish, then lets its queued results be handled before the marks are
  // read.
  w.form->liveSpelling()->speller().waitUntilIdle();
  QApplication::processEvents();
  QList<QLineF> marks = qv::visibleSpellMarks(*w.editor(), *w.form->liveSpelling());
  // Only "wrod" is marked.
  ASSERT_EQ(marks.size(), 1);
  QTextCursor c(w.editor()->document());
  c.setPosition(2);
  const qreal wordLeft = w.editor()->cursorRect(c).left();
  // The mark starts within 2 pixels of the left edge of "wrod", which begins at position 2.
  EXPECT_NEAR(marks.first().x1(), wordLeft, 2);
  // The marks are drawn: red pixels under the word.
  const QImage shot = w.editor()->viewport()->grab().toImage();
  int red = 0;
  // Counts reddish pixels in a 7-pixel band around the mark line across its width; more than 5
  // means it was drawn.
  for (int x = int(marks.first().x1()); x < int(marks.first().x2()); ++x) {
    for (int dy = -3; dy <= 3; ++dy) {
      const QColor px = shot.pixelColor(x, int(marks.first().y1()) + dy);
      red += px.red() > 150 && px.green() < 100 && px.blue() < 100;
    }
  }
  EXPECT_GT(red, 5);
  // Typing a correction re-checks the paragraph; turning the switch off clears the marks.
  QTextCursor word(w.editor()->document());
  word.setPosition(2);
  // Positions 2 to 6 select "wrod", which is replaced by "word".
  word.setPosition(6, QTextCursor::KeepAnchor);
  word.insertText("word");
  w.form->liveSpelling()->speller().waitUntilIdle();
  QApplication::processEvents();
  EXPECT_TRUE(qv::visibleSpellMarks(*w.editor(), *w.form->liveSpelling()).isEmpty());
  // The caret stays just after "word", so this makes "wordwrod", which is marked again.
  word.insertText("wrod");
  w.form->liveSpelling()->speller().waitUntilIdle();
  QApplication::processEvents();
  EXPECT_EQ(qv::visibleSpellMarks(*w.editor(), *w.form->liveSpelling()).size(), 1);
  // Turning the switch off clears every mark.
  w.form->item("TBItem63")->trigger();
  EXPECT_TRUE(qv::visibleSpellMarks(*w.editor(), *w.form->liveSpelling()).isEmpty());
}

TEST(Spelling, SpellCheckChangesIgnoresAndEndsWithTheWordCount)
{
  qv::test::ScopedConfigHome home;
  Window w;
  ASSERT_TRUE(w.form->spellChecker()->isOpen());
  // Three misspellings in order: Ths, tset, chekcer.
  w.editor()->setPlainText("Ths is a tset of the chekcer");
  w.form->item("TBItem63")->setChecked(true);
  // Live checking is started the way the button would start it, before the full check runs.
  w.form->toggleLiveSpelling();
  QStringList asked;
  w.prompts->onDialog = [&](QDialog& d) {
    auto* dialog = qobject_cast<qv::SpellCheckDialog*>(&d);
    if (!dialog)
      return int(QDialog::Rejected);
    // The dialog's word is read before each action, so asked records the order in which it stops.
    asked << dialog->notFoundText();
    dialog->setChangeToText("This");
    dialog->changeClick(); // Ths → This
    asked << dialog->notFoundText();
    dialog->ignoreAllClick(); // tset stays
    asked << dialog->notFoundText();
    dialog->setChangeToText("checker");
    dialog->changeClick();
    // The dialog's own result is passed back.
    return dialog->result();
  };
  w.form->item("SpellCheck1")->trigger();
  EXPECT_EQ(asked, QStringList({"Ths", "tset", "chekcer"}));
  EXPECT_EQ(w.text(), QStringLiteral("This is a tset of the checker"));
  ASSERT_EQ(w.prompts->messages.size(), 1);
  // The check ends with a single message that contains "complete".
  EXPECT_TRUE(w.prompts->messages.first().contains("complete")) << w.prompts->messages.first().toStdString();
  // Auto Spell Check now takes the spell checker's own option (off: nothing stored for this user).
  EXPECT_EQ(w.form->item("TBItem63")->isChecked(), w.form->spellChecker()->options().liveSpelling);
  EXPECT_EQ(w.form->liveSpelling()->isRunning(), w.form->spellChecker()->options().liveSpelling);
}

TEST(Spelling, ThesaurusReplacesTheWordAtTheCaret)
{
  qv::test::ScopedConfigHome home;
  Window w;
  w.editor()->setPlainText("a happy day");
  QTextCursor c(w.editor()->document());
  // Position 4 lies inside "happy".
  c.setPosition(4);
  w.editor()->setTextCursor(c);
  QString looked, chosen;
  w.prompts->onDialog = [&](QDialog& d) {
    auto* dialog = qobject_cast<qv::ThesaurusDialog*>(&d);
    if (!dialog)
      return int(QDialog::Rejected);
    looked = dialog->lookedUpWord();
    chosen = dialog->replacement(); // the first synonym of the first meaning
    // The chosen synonym takes the place of the word at the caret.
    dialog->replaceClick();
    return dialog->result();
  };
  w.form->item("Thesarus1")->trigger();
  EXPECT_EQ(looked, QStringLiteral("happy"));
  ASSERT_FALSE(chosen.isEmpty());
  EXPECT_NE(chosen, QStringLiteral("happy"));
  EXPECT_EQ(w.text(), QStringLiteral("a %1 day").arg(chosen));
}

} // namespace
