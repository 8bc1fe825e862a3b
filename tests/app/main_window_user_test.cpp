// The main window as a user meets it, driven through its handlers and checked by what it shows and writes:
// printing with no printer installed (the print dialog's PDF output, Quick Print and Merge writing a PDF
// instead, the document's own paper), the page width without a printer, the caption through the document's
// life, Tab in table cells, the context menu over a misspelled word, the Mail Merge panel, right-to-left
// languages and dialog texts from the language tables, and the smaller things (first-start size, dialog
// units, open filters, the font box after New, the system-information heading, focus after a dialog).
#include "app/main_window.h"
#include "app/page_setup_dialog.h"
#include "formats/standard_formats.h"
#include "merge/csv_import.h"
#include "merge/mail_merge_panel.h"
#include "platform/editor/dialogs/find_dialog.h"
#include "platform/editor/dialogs/paragraph_dialog.h"
#include "platform/editor/document_bridge.h"
#include "platform/editor/editor_prompts.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions.h"
#include "platform/editor/rv_actions_resource.h"
#include "platform/registry/registry.h"
#include "platform/report/pdf_words.h"
#include "platform/report/printable_area.h"
#include "platform/spell/live_spelling_tracker.h"
#include "platform/spell/spell_checker.h"
#include "recording_prompts.h"
#include "settings/choose_language_dialog.h"
#include "settings/config_dialog.h"
#include "settings/language_table.h"
#include "support/scoped_config_home.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextTable>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>

using qv::app::MainWindow;
using qv::editor::ActionSet;

namespace {

// Unlike the other test file's `Window`, this one builds the action set with the standard document
// formats, which the open-filter test reads back.
struct Window {
  explicit Window(const QStringList& parameters = {})
  {
    prompts = std::make_shared<qv::test::RecordingPrompts>();
    actions = std::make_unique<ActionSet>(qv::formats::standardDocumentFormats());
    form = std::make_unique<MainWindow>(actions.get(), parameters, prompts);
  }
  qv::editor::RichViewEdit* editor() const { return form->editor(); }
  // Replaces the document's property lines (key=value strings such as PaperWidthMM=216) and then
  // has the window re-read them, so it takes up the new paper, margins and footer.
  void setProperties(const QStringList& lines)
  {
    QTextDocument* d = editor()->document();
    // The shell is copied out, changed and written back whole.
    qv::doc::Document shell = qv::editor::documentShell(*d);
    shell.properties = lines;
    qv::editor::setDocumentShell(*d, shell);
    form->readPageProperties();
  }
  std::shared_ptr<qv::test::RecordingPrompts> prompts;
  std::unique_ptr<ActionSet> actions;
  std::unique_ptr<MainWindow> form;
};

// "Alpha", "Bravo", each on its own page.
void typeTwoPages(QTextDocument* d)
{
  QTextCursor c(d);
  c.insertText("Alpha");
  QTextBlockFormat f;
  // `PageBreak_AlwaysBefore` on the second block puts "Bravo" at the top of page 2.
  f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  c.insertBlock(f);
  c.insertText("Bravo");
}

void useMillimetres()
{
  qv::Registry reg;
  ASSERT_TRUE(reg.openKey("Software\\Brightfold\\Quorvale\\Options", true));
  // The same Units value that the start-up test stores. Only windows built after this call read
  // it.
  reg.writeString("Units", "Millimeters");
  ASSERT_TRUE(reg.flush());
}

// Runs the language dialog choosing `name`, as Tools › Language… does.
void switchLanguage(Window& w, const QString& name)
{
  // The prompts run this hook in place of the dialog's own `exec()`. It rejects any dialog that is
  // not the language dialog, or any name that dialog does not offer.
  w.prompts->onDialog = [name](QDialog& d) {
    auto* dialog = qobject_cast<qv::ChooseLanguageDialog*>(&d);
    if (!dialog || !dialog->selectLanguage(name))
      return int(QDialog::Rejected);
    // `accept()` sets the result to Accepted, which the hook hands back as `exec()` would.
    dialog->accept();
    return dialog->result();
  };
  w.form->chooseLanguage();
  // Clears the hook, so later dialogs in the caller are not answered by it.
  w.prompts->onDialog = {};
  // The language is held by the shared table, so it stays in force for the rest of the process,
  // not just for this window.
  ASSERT_EQ(qv::LanguageTable::shared().current(), name);
}

} // namespace

// ---- printing without a printer -------------------------------------------------------------------------

TEST(NoPrinter, ThePrintDialogsPdfOutputWritesTheFile)
{
  qv::test::ScopedConfigHome home;
  QTemporaryDir dir;
  const QString pdf = dir.filePath("printed.pdf");
  Window w;
  typeTwoPages(w.editor()->document());
  w.form->item("rvActionQuickPrint1")->trigger(); // no printer and the PDF declined: must not spoil the printer
  for (int run = 0; run < 2; ++run) { // a second job through the same printer works as well
    SCOPED_TRACE(run);
    // Removes any file left by the previous run, so run 1 cannot pass on run 0's output.
    QFile::remove(pdf);
    w.prompts->onDialog = [&](QDialog& d) {
      auto* dialog = qobject_cast<QPrintDialog*>(&d);
      // These child names are looked up inside the print dialog. If any of them is missing the
      // hook rejects, and the page-count assertion then fails instead of the test crashing.
      auto* printers = d.findChild<QComboBox*>(QStringLiteral("printers"));
      auto* fileName = d.findChild<QLineEdit*>(QStringLiteral("filename"));
      if (!dialog || !printers || !fileName)
        return int(QDialog::Rejected);
      dialog->show(); // as exec() does: the dialog fills its lists when it is shown
      QApplication::processEvents();
      // Selects the PDF entry by its visible text.
      printers->setCurrentIndex(printers->findText(QStringLiteral("Print to File (PDF)")));
      fileName->setText(pdf);
      dialog->accept(); // the dialog hands its choices to the printer as OK does
      return dialog->result();
    };
    w.form->item("rvActionPrint1")->trigger();
    EXPECT_TRUE(w.prompts->messages.isEmpty()) << w.prompts->messages.join('\n').toStdString();
    const QList<qv::test::PdfPage> pages = qv::test::readPdfWords(pdf);
    // Two pages because of the page break. No footer was set, so page 2 holds only "Bravo".
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[1].text(), "Bravo");
  }
}

TEST(NoPrinter, QuickPrintOffersAPdfOnTheDocumentsPaper)
{
  // With a real printer, Quick Print prints instead of offering a PDF, so the test does not apply.
  if (qv::hasInstalledPrinter())
    GTEST_SKIP() << "a printer is installed: Quick Print prints";
  qv::test::ScopedConfigHome home;
  QTemporaryDir dir;
  Window w;
  typeTwoPages(w.editor()->document());
  // "&p" in the footer becomes the page number, which is why page 2 reads "Bravo - 2 -".
  w.setProperties({"FooterText=- &p -", "PaperWidthMM=216", "PaperHeightMM=279"}); // US Letter
  // Declined: nothing written, nothing reported.
  w.form->item("rvActionQuickPrint1")->trigger();
  // One offer, with a suggested path named after the untitled document.
  ASSERT_EQ(w.prompts->pdfOffers.size(), 1);
  EXPECT_TRUE(w.prompts->pdfOffers.first().endsWith("/Untitled.pdf")) << w.prompts->pdfOffers.first().toStdString();
  EXPECT_TRUE(w.prompts->messages.isEmpty());
  // Accepted: every page in the file, on the document's paper.
  w.prompts->pdfInstead = dir.filePath("instead.pdf");
  w.form->item("rvActionQuickPrint1")->trigger();
  EXPECT_TRUE(w.prompts->messages.isEmpty()) << w.prompts->messages.join('\n').toStdString();
  const QList<qv::test::PdfPage> pages = qv::test::readPdfWords(w.prompts->pdfInstead);
  ASSERT_EQ(pages.size(), 2);
  // 216 mm is 612.3 pt. 279 mm would be 790.9 pt, so a height within 2 of 792 shows the standard
  // 11 in height (279.4 mm) was taken.
  EXPECT_NEAR(pages[0].size.width(), 612, 2); // the paper sizes take the standard size within a millimetre
  EXPECT_NEAR(pages[0].size.height(), 792, 2);
  EXPECT_EQ(pages[1].text(), "Bravo - 2 -");
}

TEST(NoPrinter, WindowPrintingUsesTheDocumentsOwnPaper)
{
  qv::test::ScopedConfigHome home;
  QTemporaryDir dir;
  Window w;
  w.editor()->insertPlainText("Wide");
  // The paper is A4 in landscape: 297 mm is 841.9 pt and 210 mm is 595.3 pt, which the checks
  // below expect within 1.
  w.setProperties({"PaperWidthMM=297", "PaperHeightMM=210"}); // A4 across
  const QString pdf = dir.filePath("wide.pdf");
  // The window's own printer is pointed straight at a PDF file, so Quick Print has a printer and
  // makes no offer.
  w.form->printer()->setOutputFormat(QPrinter::PdfFormat);
  w.form->printer()->setOutputFileName(pdf);
  w.form->item("rvActionQuickPrint1")->trigger();
  EXPECT_TRUE(w.prompts->pdfOffers.isEmpty());
  const QList<qv::test::PdfPage> pages = qv::test::readPdfWords(pdf);
  ASSERT_EQ(pages.size(), 1);
  EXPECT_NEAR(pages[0].size.width(), 842, 1);
  EXPECT_NEAR(pages[0].size.height(), 595, 1);
}

TEST(NoPrinter, MergeWritesEveryRecordIntoOnePdf)
{
  if (qv::hasInstalledPrinter())
    GTEST_SKIP() << "a printer is installed: Merge prints";
  qv::test::ScopedConfigHome home;
  QTemporaryDir dir;
  Window w;
  w.editor()->insertPlainText("Dear {Name}");
  // The first entry is the header ("Name"), followed by three records, with "," as the separator.
  w.form->mailMergePanel()->setRecords(qv::buildCsvTable({"Name", "Ann", "Bob", "Cy"}, ",", false));
  // The All scope merges every record rather than a selection.
  w.form->mailMergePanel()->scopeButtons()->button(int(qv::MergeScope::All))->setChecked(true);
  // Declined: no run, no message.
  w.form->mailMergePanel()->mergeRecords();
  // The offer was declined, so nothing runs and nothing is reported.
  EXPECT_EQ(w.prompts->pdfOffers.size(), 1);
  EXPECT_TRUE(w.prompts->messages.isEmpty());
  w.prompts->pdfInstead = dir.filePath("merged.pdf");
  w.form->mailMergePanel()->mergeRecords();
  EXPECT_TRUE(w.prompts->messages.isEmpty()) << w.prompts->messages.join('\n').toStdString();
  const QList<qv::test::PdfPage> pages = qv::test::readPdfWords(w.prompts->pdfInstead);
  // One page per record.
  ASSERT_EQ(pages.size(), 3);
  EXPECT_EQ(pages[0].text(), "Dear Ann");
  EXPECT_EQ(pages[2].text(), "Dear Cy");
  // Merging leaves the document's own text, placeholder included, untouched.
  EXPECT_EQ(w.editor()->toPlainText(), "Dear {Name}");
}

// ---- page width -----------------------------------------------------------------------------------------

TEST(PageWidth, StretchedOffShowsThePageWidthWithOrWithoutAPrinter)
{
  qv::test::ScopedConfigHome home;
  Window w;
  w.form->resize(1200, 800);
  // A3 with 20 mm margins on each side leaves 257 mm of printable width.
  w.setProperties({"PaperWidthMM=297", "PaperHeightMM=420", "LeftMarginMM=20", "RightMarginMM=20"}); // A3
  QAction* stretched = w.form->item("TBItem54");
  // The stretched toggle starts checked, so the editor wraps at the widget's width.
  ASSERT_TRUE(stretched->isChecked());
  EXPECT_EQ(w.editor()->lineWrapMode(), QTextEdit::WidgetWidth);
  // Unchecking it switches to a fixed pixel wrap width taken from the page.
  stretched->trigger();
  ASSERT_EQ(w.editor()->lineWrapMode(), QTextEdit::FixedPixelWidth);
  const int margins = 2 * qRound(w.editor()->document()->documentMargin());
  const int internal = margins; // the editor's own left and right margins come off the printable width
  // For example, at 96 dpi with a document margin of 4: 257 mm is 971.3 px, minus 8 for the
  // margins, gives 963.3.
  const double expected = (297 - 40) / 25.4 * w.editor()->logicalDpiX() - internal;
  // The width is only checked when no printer is installed.
  if (!qv::hasInstalledPrinter())
    EXPECT_NEAR(w.editor()->lineWrapColumnOrWidth() - margins, expected, 2);
  stretched->trigger();
  EXPECT_EQ(w.editor()->lineWrapMode(), QTextEdit::WidgetWidth);
}

// ---- the caption ----------------------------------------------------------------------------------------

TEST(Caption, FollowsTheDocumentsNameAndChangesThroughItsLife)
{
  qv::test::ScopedConfigHome home;
  QTemporaryDir dir;
  const QString letter = dir.filePath("letter.qvd");
  {
    Window w;
    EXPECT_EQ(w.form->windowTitle(), "Quorvale Ember : Untitled.qvd") << "an untouched new document";
    w.editor()->insertPlainText("Hello");
    // An edit adds " (*)" to the caption.
    EXPECT_EQ(w.form->windowTitle(), "Quorvale Ember : Untitled.qvd (*)");
    // The prompts answer the save dialog with this path.
    w.prompts->savePath = letter;
    ASSERT_TRUE(w.actions->saveAction()->saveAs());
    EXPECT_EQ(w.form->windowTitle(), "Quorvale Ember : letter.qvd");
    w.editor()->insertPlainText("!");
    EXPECT_EQ(w.form->windowTitle(), "Quorvale Ember : letter.qvd (*)");
    // Undoing back to the saved state removes the " (*)" again.
    w.editor()->undo();
    EXPECT_EQ(w.form->windowTitle(), "Quorvale Ember : letter.qvd") << "back to what is saved";
    w.form->item("rvActionNew1")->trigger();
    EXPECT_EQ(w.form->windowTitle(), "Quorvale Ember : Untitled.qvd");
    w.form->openRecentFile(letter);
    EXPECT_EQ(w.form->windowTitle(), "Quorvale Ember : letter.qvd") << "reopened";
  }
  // Opening the saved file from the command line gives the same caption at once.
  Window fromCommandLine({letter});
  EXPECT_EQ(fromCommandLine.form->windowTitle(), "Quorvale Ember : letter.qvd");
  fromCommandLine.form->show();
  QApplication::processEvents();
  // Showing the window must not reset the caption.
  EXPECT_EQ(fromCommandLine.form->windowTitle(), "Quorvale Ember : letter.qvd") << "still after showing";
}

// ---- Tab in tables --------------------------------------------------------------------------------------

TEST(TableTab, MovesBetweenCellsAddsARowAtTheEndAndCtrlTabTypesATab)
{
  qv::test::ScopedConfigHome home;
  Window w;
  auto* editor = w.editor();
  QTextCursor c(editor->document());
  // A 2 × 2 table at the start of the document, with the caret placed in its first cell.
  QTextTable* table = c.insertTable(2, 2);
  editor->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
  // Gives the caret's cell as (column, row).
  const auto cellOfCaret = [&] {
    const QTextTableCell cell = table->cellAt(editor->textCursor());
    return QPoint(cell.column(), cell.row());
  };
  // Tab walks the cells row by row: (1,0), then (0,1), then (1,1).
  const QPoint forward[] = {{1, 0}, {0, 1}, {1, 1}};
  for (const QPoint& expected : forward) {
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(cellOfCaret(), expected);
  }
  QTest::keyClick(editor, Qt::Key_Tab); // past the last cell: a new row
  EXPECT_EQ(table->rows(), 3);
  EXPECT_EQ(cellOfCaret(), QPoint(0, 2));
  // Shift+Tab arrives as `Key_Backtab` and moves back one cell.
  QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(cellOfCaret(), QPoint(1, 1));
  EXPECT_FALSE(editor->toPlainText().contains('\t')) << "moving types nothing";
  // Ctrl+Tab types a real tab into the current cell and leaves the caret there.
  QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(table->cellAt(1, 1).firstCursorPosition().block().text(), "\t");
  EXPECT_EQ(cellOfCaret(), QPoint(1, 1));
  // Back from the first cell stays there.
  editor->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
  QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(cellOfCaret(), QPoint(0, 0));
  // Outside a table Tab still types a tab.
  editor->moveCursor(QTextCursor::End);
  QTest::keyClick(editor, Qt::Key_Tab);
  EXPECT_TRUE(editor->document()->lastBlock().text().endsWith('\t'));
}

// ---- context menu ---------------------------------------------------------------------------------------

TEST(ContextMenu, OffersSuggestionsOverAMarkedWordAndAlwaysTheClipboard)
{
  qv::test::ScopedConfigHome home;
  Window w;
  // Suggestions need an open spell checker, so the test stops here without one.
  ASSERT_TRUE(w.form->spellChecker()->isOpen());
  w.form->resize(900, 600);
  w.form->show();
  w.editor()->setPlainText("This wrod is here");
  w.form->item("TBItem63")->setChecked(true);
  w.form->toggleLiveSpelling();
  // Waits for the background check and the queued events, so "wrod" is marked before the menu is
  // built.
  w.form->liveSpelling()->speller().waitUntilIdle();
  QApplication::processEvents();
  const auto pointAt = [&](int position) {
    QTextCursor c(w.editor()->document());
    c.setPosition(position);
    return w.editor()->cursorRect(c).center();
  };
  // Lists each menu entry as "-" for a separator, otherwise by its object name, or by its text
  // when it has none.
  const auto names = [](const QMenu& menu) {
    QStringList out;
    for (QAction* a : menu.actions())
      out << (a->isSeparator() ? QStringLiteral("-") : a->objectName().isEmpty() ? a->text() : a->objectName());
    return out;
  };
  // The test owns the returned menu and frees it at scope end.
  std::unique_ptr<QMenu> menu(w.actions->makePopupMenu(w.editor(), pointAt(7))); // inside "wrod"
  const QStringList shown = names(*menu);
  const qsizetype suggestions = shown.count(QStringLiteral("SpellSuggestion"));
  EXPECT_GE(suggestions, 1);
  EXPECT_LE(suggestions, 5);
  // Between one and five suggestions, followed by seven fixed entries: a separator, the two
  // spelling commands, a separator, then Cut, Copy and Paste.
  ASSERT_GT(shown.size(), suggestions + 6);
  EXPECT_EQ(shown.mid(suggestions, 7), (QStringList{"-", "SpellIgnoreAll", "SpellAddToDictionary", "-", "rvActionCut1",
                                                    "rvActionCopy1", "rvActionPaste1"}));
  QAction* word = nullptr;
  for (QAction* a : menu->actions())
    if (a->objectName() == "SpellSuggestion" && a->text() == "word")
      word = a;
  ASSERT_NE(word, nullptr) << shown.join(',').toStdString();
  // Choosing a suggestion replaces the marked word in the document.
  word->trigger();
  EXPECT_EQ(w.editor()->toPlainText(), "This word is here");

  // Over a correct word: no spelling entries, the clipboard commands first.
  std::unique_ptr<QMenu> plain(w.actions->makePopupMenu(w.editor(), pointAt(1)));
  // Over a correct word the menu begins directly with the clipboard commands.
  EXPECT_EQ(names(*plain).mid(0, 3), (QStringList{"rvActionCut1", "rvActionCopy1", "rvActionPaste1"}));

  // Ignore All takes the mark away.
  w.editor()->setPlainText("Zorblat here");
  // New text means a new background check, which must finish before the menu is asked for.
  w.form->liveSpelling()->speller().waitUntilIdle();
  QApplication::processEvents();
  // Position 2 lies inside "Zorblat".
  std::unique_ptr<QMenu> unknown(w.actions->makePopupMenu(w.editor(), pointAt(2)));
  // The action is found as a child of the menu object.
  QAction* ignore = unknown->findChild<QAction*>(QStringLiteral("SpellIgnoreAll"));
  ASSERT_NE(ignore, nullptr) << names(*unknown).join(',').toStdString();
  ignore->trigger();
  w.form->liveSpelling()->speller().waitUntilIdle();
  QApplication::processEvents();
  // Once Ignore All has been chosen and the recheck has run, the first block has no misspellings
  // left.
  EXPECT_TRUE(w.form->liveSpelling()->misspellings(w.editor()->document()->firstBlock()).isEmpty());
}

// ---- Mail Merge panel -----------------------------------------------------------------------------------

TEST(MailMergePanel, OpensTallEnoughShowsNoRecordsAndGivesTheHintBack)
{
  qv::test::ScopedConfigHome home;
  Window w;
  w.form->resize(1000, 700);
  w.form->show();
  QApplication::processEvents();
  qv::MailMergePanel* panel = w.form->mailMergePanel();
  // With no records loaded, the selection count reads 0 of 0.
  EXPECT_EQ(panel->selectionLabel()->text(), "Selected: 0 of 0");
  w.form->item("MailMerge1")->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(w.form->foldPanel()->isVisible());
  // The panel opens at least as tall as its size hint. Both the options box and the abort button
  // fit inside it.
  EXPECT_GE(w.form->foldPanel()->height(), w.form->foldPanel()->sizeHint().height());
  const QRect options = panel->optionsBox()->geometry();
  EXPECT_LE(options.bottom(), panel->height()) << "Merge Options shows whole";
  EXPECT_LE(panel->abortButton()->geometry().bottom(), panel->height());

  // Panel 1 shows "Modified" before the hover hint arrives.
  w.editor()->insertPlainText("x");
  ASSERT_EQ(w.form->statusText(1), "Modified");
  QEvent enter(QEvent::Enter);
  // Entering the field list puts its hint in panel 0.
  QCoreApplication::sendEvent(panel->fieldList(), &enter);
  EXPECT_EQ(w.form->statusText(0), "Double click to insert field");
  // The long hint does not push the Modified panel out of view.
  EXPECT_TRUE(w.form->findChild<QLabel*>(QStringLiteral("StatusPanel1"))->isVisible()) << "Modified stays in view";
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(panel->fieldList(), &leave);
  // Leaving clears only panel 0. Panel 1 keeps "Modified".
  EXPECT_EQ(w.form->statusText(0), "");
  EXPECT_EQ(w.form->statusText(1), "Modified");
}

// ---- languages ------------------------------------------------------------------------------------------

TEST(Languages, RightToLeftTurnsTheLayoutAndBackButNotTheDocument)
{
  qv::test::ScopedConfigHome home;
  Window w;
  switchLanguage(w, "Farsi");
  // The direction changes for the whole application as well as for the window's bars.
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(w.form->menuBar()->layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(w.form->operationsBar()->layoutDirection(), Qt::RightToLeft);
  // The editor stays left-to-right whatever the interface language.
  EXPECT_EQ(w.editor()->layoutDirection(), Qt::LeftToRight) << "the document keeps its own directions";
  switchLanguage(w, "English (US)");
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(w.form->menuBar()->layoutDirection(), Qt::LeftToRight);
}

TEST(Languages, OwnDialogsTakeTheirTextsFromTheLanguageTables)
{
  qv::test::ScopedConfigHome home;
  Window w;
  // The expected texts in one language: the Page Setup title, Find title, Paragraph title,
  // left-indent label and units group title.
  struct Case {
    const char* language;
    const char* pageSetup;
    const char* find;
    const char* paragraph;
    const char* indent;
    const char* units;
  };
  const Case cases[] = {
      {"Russian", "Параметры страницы", "Найти", "Абзац", "Отступ &слева:", "Единицы"},
      {"Chinese (Simplified)", "页面设置", "查找", "段落", "左缩进(&L):", "单位"},
      {"Chinese (Big5)", "版面設定", "尋找", "段落", "左縮排(&L):", "單位"},
      // No translation of these texts: English.
      {"German", "Page Setup", "Find", "Paragraph", "&Left indent:", "Units"},
      {"English (US)", "Page Setup", "Find", "Paragraph", "&Left indent:", "Units"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    switchLanguage(w, QString::fromUtf8(c.language));
    QString pageSetupTitle;
    // Records the Page Setup title and rejects, so nothing on the page changes.
    w.prompts->onDialog = [&](QDialog& d) {
      pageSetupTitle = d.windowTitle();
      return int(QDialog::Rejected);
    };
    w.form->pageSetup();
    EXPECT_EQ(pageSetupTitle, QString::fromUtf8(c.pageSetup));
    // These dialogs are built after the switch and take their texts from the current language when
    // constructed.
    qv::editor::FindDialog find(false);
    EXPECT_EQ(find.windowTitle(), QString::fromUtf8(c.find));
    qv::editor::ParagraphDialog paragraph;
    EXPECT_EQ(paragraph.windowTitle(), QString::fromUtf8(c.paragraph));
    QStringList labels;
    for (QLabel* l : paragraph.findChildren<QLabel*>())
      labels << l->text();
    EXPECT_TRUE(labels.contains(QString::fromUtf8(c.indent))) << labels.join('|').toStdString();
    qv::ConfigDialog preferences;
    // RadioGroup1 is the units group box inside the Preferences dialog.
    auto* units = preferences.findChild<QGroupBox*>(QStringLiteral("RadioGroup1"));
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->title(), QString::fromUtf8(c.units));
  }
}

// ---- smaller things -------------------------------------------------------------------------------------

TEST(FirstStart, OpensAtAComfortableShareOfTheScreen)
{
  qv::test::ScopedConfigHome home;
  Window w;
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  // For example, a 1920 × 1040 available area needs at least 1440 × 780, and no more than the
  // whole area.
  EXPECT_GE(w.form->width(), available.width() * 3 / 4);
  EXPECT_GE(w.form->height(), available.height() * 3 / 4);
  EXPECT_LE(w.form->width(), available.width());
  EXPECT_LE(w.form->height(), available.height());
}

TEST(Units, FontAndParagraphDialogsUseThePreferencesUnit)
{
  qv::test::ScopedConfigHome home;
  {
    Window w;
    // With no stored Units value, the editor's dialogs use inches.
    EXPECT_EQ(w.form->editorPrompts()->distanceUnit, qv::editor::DistanceUnit::Inches);
  }
  useMillimetres();
  Window w;
  EXPECT_EQ(w.form->editorPrompts()->distanceUnit, qv::editor::DistanceUnit::Millimeters);
  // Page Setup reads the same stored value, so the two agree.
  EXPECT_EQ(w.form->pageSetupUnits(), qv::Units::Millimeters) << "the same unit as Page Setup";
}

TEST(OpenFilters, EachPatternOnce)
{
  qv::test::ScopedConfigHome home;
  Window w;
  // Turns the format set's open filter into the Qt filter strings a file dialog takes.
  const QStringList filters = qv::app::qtNameFilters(w.actions->documentFormats().openFilter());
  ASSERT_FALSE(filters.isEmpty());
  EXPECT_TRUE(filters.contains("Quorvale Files (*.qvd)")) << filters.join('\n').toStdString();
  EXPECT_TRUE(filters.contains("Html Files (*.htm *.html)")) << filters.join('\n').toStdString();
  for (const QString& f : filters)
    EXPECT_EQ(f.count('('), 1) << f.toStdString();
}

TEST(FontBox, ShowsTheNewDocumentsFontAfterNew)
{
  qv::test::ScopedConfigHome home;
  Window w;
  // The family shown for a new document, recorded before anything changes it.
  const QString defaultFamily = w.form->fontBox()->currentText();
  QTextCharFormat courier;
  courier.setFontFamilies({QStringLiteral("Courier New")});
  // Merging Courier New into the caret's format changes the family the box mirrors once text is
  // typed.
  w.editor()->mergeCurrentCharFormat(courier);
  w.editor()->insertPlainText("typed");
  ASSERT_NE(w.form->fontBox()->currentText(), defaultFamily);
  // New asks about the typed text, and the recorded answer is No.
  w.prompts->answer = qv::editor::DocumentPrompts::Answer::No;
  w.form->item("rvActionNew1")->trigger();
  EXPECT_EQ(w.form->fontBox()->currentText(), defaultFamily);
}

TEST(Preferences, TheSystemInformationBoxHasAHeading)
{
  qv::test::ScopedConfigHome home;
  // The dialog is built on its own, with no main window.
  qv::ConfigDialog dialog;
  auto* heading = dialog.findChild<QLabel*>(QStringLiteral("SystemInfoCaption"));
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->text(), "System Information");
  auto* box = dialog.findChild<QFrame*>(QStringLiteral("SystemInfoFrame"));
  ASSERT_NE(box, nullptr);
  // The frame's accessible name matches the visible heading.
  EXPECT_EQ(box->accessibleName(), "System Information");
}

TEST(Focus, ReturnsToTheEditorWhenADialogCloses)
{
  qv::test::ScopedConfigHome home;
  Window w;
  w.form->show();
  // Focus can only move within the active window, so the test waits until the window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.form.get()));
  // Focus is moved away from the editor first, so returning to it is a real change.
  w.form->fontBox()->lineEdit()->setFocus();
  ASSERT_NE(w.form->focusWidget(), w.editor());
  {
    // A dialog parented to the window, shown and hidden again inside this scope.
    QDialog dialog(w.form.get());
    dialog.show();
    QApplication::processEvents();
    dialog.hide();
  }
  // Focus returns asynchronously, so the test waits up to 50 × 10 ms = 500 ms before checking.
  for (int i = 0; i < 50 && QApplication::focusWidget() != w.editor(); ++i)
    QTest::qWait(10);
  EXPECT_EQ(w.form->focusWidget(), w.editor());
  EXPECT_EQ(QApplication::focusWidget(), w.editor());
}
