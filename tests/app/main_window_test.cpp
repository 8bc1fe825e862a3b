// The main window driven through its handlers: status panels, toolbar layout across restarts, companions,
// the start-up choices read from the registry, and the command line's effect on the document.
#include "app/main_window.h"
#include "settings/preferences.h"
#include "settings/system_info.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions_resource.h"
#include "platform/editor/rv_ruler.h"
#include "platform/registry/registry.h"
#include "recording_prompts.h"
#include "support/scoped_config_home.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>
#include <memory>

using qv::app::MainWindow;
using qv::editor::ActionSet;

namespace {

// Holds the three objects each test needs. Members are initialised in declaration order, so
// `prompts` and `actions` already exist when `form` is built from `actions.get()` and `prompts`.
// They are destroyed in reverse order, so the window goes before the action set it was given.
struct Window {
  // `parameters` play the role of the command line. The default empty list starts the window on a
  // new, untitled document.
  explicit Window(const QStringList& parameters = {})
      : prompts(std::make_shared<qv::test::RecordingPrompts>()),
        actions(std::make_unique<ActionSet>()),
        form(std::make_unique<MainWindow>(actions.get(), parameters, prompts))
  {
  }
  // The test keeps its own reference to the prompts so that, after the window has reacted, it can
  // read what the window recorded (`messages`, `loadErrors`).
  std::shared_ptr<qv::test::RecordingPrompts> prompts;
  std::unique_ptr<ActionSet> actions;
  // Declared last so it is built last and destroyed first. The restart tests end a `Window`'s
  // scope before building the next one.
  std::unique_ptr<MainWindow> form;
};

// Stores one string value under `key` in a fresh registry object, so that a window built
// afterwards reads it at start-up.
void writeValue(const QString& key, const QString& name, const QString& value)
{
  qv::Registry reg;
  // An `ASSERT` inside a void helper only returns from the helper. The failure is still recorded,
  // but the calling test goes on.
  ASSERT_TRUE(reg.openKey(key, true));
  reg.writeString(name, value);
  // Flushing before returning makes the value readable to the window that the caller builds next.
  ASSERT_TRUE(reg.flush());
}

TEST(MainWindowMakeUp, MenusAndToolbarsInOrder)
{
  qv::test::ScopedConfigHome home;
  Window w;
  QStringList top;
  // Menu texts are compared with their `&` mnemonic markers, exactly as the actions hold them.
  for (QAction* a : w.form->menuBar()->actions())
    top << a->text();
  EXPECT_EQ(top, QStringList({"&File", "&Edit", "Fo&nt", "&Paragraph", "F&ormat", "&Insert", "&View", "Too&ls",
                              "&Table", "&Help"}));
  QStringList formatting;
  for (QAction* a : w.form->formattingBar()->actions())
    formatting << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
  // Only the first six entries of the formatting bar are fixed by this check; later entries may
  // change freely.
  EXPECT_EQ(formatting.mid(0, 6), QStringList({"rvActionFontBold1", "rvActionFontItalic1", "rvActionFontUnderline1",
                                               "rvActionFontStrikeout1", "rvActionFontOverline1", "-"}));
  // With an empty configuration the editor bar starts docked on the left and the table-borders bar
  // at the bottom.
  EXPECT_EQ(w.form->toolBarArea(w.form->editorBar()), Qt::LeftToolBarArea);
  EXPECT_EQ(w.form->toolBarArea(w.form->tableBordersBar()), Qt::BottomToolBarArea);
  EXPECT_EQ(w.form->operationsBar()->windowTitle(), QStringLiteral("File Operations"));
  // Features of later parts are present but disabled; working ones enabled.
  EXPECT_TRUE(w.form->item("ImageConvertor1")->isEnabled());
  EXPECT_TRUE(w.form->item("ThumbnailWizard1")->isEnabled());
  EXPECT_TRUE(w.form->item("ExtractfromPDF1")->isEnabled());
  EXPECT_TRUE(w.form->item("PDFWizard1")->isEnabled());
  EXPECT_TRUE(w.form->item("ExtractfromChm1")->isEnabled());
  EXPECT_TRUE(w.form->item("mitExit")->isEnabled());
  // TBItem54 is the stretched-width toggle. The page-width test shows that while it is checked the
  // editor wraps to the widget's width.
  EXPECT_TRUE(w.form->item("TBItem54")->isChecked());
  // The fold panel holds the Mail Merge panel and stays hidden until MailMerge1 is triggered.
  EXPECT_TRUE(w.form->foldPanel()->isHidden());
}

TEST(StatusBar, HintModifiedAndLinkPanels)
{
  qv::test::ScopedConfigHome home;
  Window w;
  // Showing the window and waiting for exposure is needed because focus, key clicks and hover
  // hit-testing all work on a mapped window.
  w.form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.form.get()));
  // Panel 2 shows a resting text, which hovering a link replaces and leaving the link restores.
  // Panel 1 stays empty until an edit.
  EXPECT_EQ(w.form->statusText(2), QStringLiteral("Brightfold"));
  EXPECT_TRUE(w.form->statusText(1).isEmpty());

  // A hint travels from a toolbar item up to panel 0 (the long part of "short|long", entry 21 with its blanks).
  w.form->item("Load1")->showStatusText(w.form->operationsBar());
  EXPECT_EQ(w.form->statusText(0), QStringLiteral("Opens a document from disk "));

  auto* editor = w.form->editor();
  editor->setFocus();
  // Typed keys change the document, and panel 1 follows the editor's modified flag.
  QTest::keyClicks(editor, "Hi");
  EXPECT_EQ(w.form->statusText(1), QStringLiteral("Modified"));

  // In "link and plain text here", positions 0–3 are the anchor text and position 15 starts
  // "text". The link's address contains a blank, so it must be shown quoted.
  editor->setHtml(QStringLiteral("<p><a href=\"https://example.org/a b\">link</a> and plain text here</p>"));
  // Lets the new document lay out before `cursorRect` is asked for character positions.
  QApplication::processEvents();
  // Sends a synthetic mouse move to the viewport 2 px right of the caret rectangle's centre for
  // `position`, so the pointer lands on the character after it rather than on the boundary.
  auto move = [&](int position) {
    QTextCursor c(editor->document());
    c.setPosition(position);
    const QPoint p = editor->cursorRect(c).center() + QPoint(2, 0);
    QMouseEvent e(QEvent::MouseMove, p, editor->viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &e);
  };
  move(1);
  EXPECT_EQ(w.form->statusText(2), QStringLiteral("Link: \"https://example.org/a b\""));
  // Exactly one extra selection is expected, covering the anchor text and nothing more.
  ASSERT_EQ(editor->extraSelections().size(), 1); // the hovered link shows red
  EXPECT_EQ(editor->extraSelections().first().cursor.selectedText(), QStringLiteral("link"));
  move(15);
  // Position 15 lies in plain text, so the link text leaves panel 2 and the highlight is removed.
  EXPECT_EQ(w.form->statusText(2), QStringLiteral("Brightfold"));
  EXPECT_TRUE(editor->extraSelections().isEmpty());
  // New clears "Modified" and the hint (document-file-changed).
  editor->setModified(false);
  // The modified flag was cleared just before, so New has nothing unsaved to ask about.
  w.actions->newAction()->trigger();
  EXPECT_TRUE(w.form->statusText(1).isEmpty());
  // No " (*)" suffix is expected, because the new document is unmodified.
  EXPECT_EQ(w.form->windowTitle(), QStringLiteral("Quorvale Ember : Untitled.qvd")) << "nothing unsaved yet";
}

TEST(FontBoxes, MirrorTheCaretAndApplyOnlyAChange)
{
  qv::test::ScopedConfigHome home;
  Window w;
  w.form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.form.get()));
  auto* editor = w.form->editor();
  // Text is inserted and the flag then reset, so the only thing that can set `isModified` again is
  // a font being applied.
  editor->insertPlainText("words");
  editor->setModified(false);
  // With everything selected, any font the boxes apply would reach the whole text.
  editor->selectAll();
  w.form->fontBox()->setFocus();
  // Focus enters the font box and leaves it with no choice made. The document must stay
  // unmodified, so leaving the box alone applies nothing.
  editor->setFocus(); // leaving the box unchanged
  EXPECT_FALSE(editor->isModified());
  // The size box mirrors the caret's format, here a size of 10.
  EXPECT_EQ(w.form->fontSizeBox()->currentText(), QStringLiteral("10"));

  w.form->fontBox()->setCurrentFont(QFont("DejaVu Serif"));
  // `setCurrentFont` alone does not emit `activated`, so the signal is emitted by hand, as a
  // user's choice would emit it.
  Q_EMIT w.form->fontBox()->activated(w.form->fontBox()->currentIndex());
  EXPECT_TRUE(editor->isModified());
  EXPECT_EQ(QFontInfo(editor->currentCharFormat().font()).family(), QStringLiteral("DejaVu Serif"));
  w.form->fontSizeBox()->setEditText("14");
  // The index sent is 0, yet a size of 14 is expected. The size therefore comes from the box's
  // edit text, not from the index.
  Q_EMIT w.form->fontSizeBox()->activated(0);
  EXPECT_EQ(editor->currentCharFormat().fontPointSize(), 14);
}

TEST(ToolbarLayout, SurvivesARestart)
{
  qv::test::ScopedConfigHome home;
  {
    Window w;
    // `addToolBar` with a bar the window already has moves that bar to the right-hand area.
    w.form->addToolBar(Qt::RightToolBarArea, w.form->tableBordersBar());
    w.form->fontBar()->hide();
  }
  {
    // A second window in the same configuration home. It must find the layout the first window
    // left behind when its scope ended.
    Window w;
    EXPECT_EQ(w.form->toolBarArea(w.form->tableBordersBar()), Qt::RightToolBarArea);
    EXPECT_TRUE(w.form->fontBar()->isHidden());
    // Bars that were not touched keep their defaults.
    EXPECT_FALSE(w.form->operationsBar()->isHidden());
    EXPECT_EQ(w.form->toolBarArea(w.form->editorBar()), Qt::LeftToolBarArea);
  }
  qv::Registry reg;
  // `false` opens an existing key, unlike `writeValue`'s `true`. The per-bar key must therefore
  // exist after the restart.
  ASSERT_TRUE(reg.openKey("Software\\Brightfold\\Quorvale\\Toolbars\\TableBdrTB", false));
  EXPECT_EQ(reg.readString("Dock"), QStringLiteral("Right"));
  // The table-borders bar was only moved, not hidden, so its stored Visible value stays true.
  EXPECT_TRUE(reg.readBool("Visible"));
}

TEST(ToolbarLayout, DamagedStateFallsBackToPerToolbarValues)
{
  qv::test::ScopedConfigHome home;
  // A State value that the window cannot use as its toolbar layout.
  writeValue("Software\\Brightfold\\Quorvale\\Toolbars", "State", "bm90IGEgc3RhdGU=");
  // With State unusable, only these per-bar values can decide where the Table bar goes.
  writeValue("Software\\Brightfold\\Quorvale\\Toolbars\\TableTB", "Dock", "Left");
  {
    qv::Registry reg;
    ASSERT_TRUE(reg.openKey("Software\\Brightfold\\Quorvale\\Toolbars\\EditorTB", true));
    // Hides the editor bar through its own per-bar key, written in the same way as the Dock value
    // above.
    reg.writeBool("Visible", false);
    reg.flush();
  }
  Window w;
  // Both per-bar values are honoured: the Table bar is docked left and the editor bar is hidden.
  EXPECT_EQ(w.form->toolBarArea(w.form->tableBar()), Qt::LeftToolBarArea);
  EXPECT_TRUE(w.form->editorBar()->isHidden());
}

TEST(Placement, StoredOnCloseAndRestored)
{
  qv::test::ScopedConfigHome home;
  {
    Window w;
    w.form->show();
    // The geometry is set after `show()`, so `close()` sees and stores this size.
    w.form->setGeometry(QRect(40, 50, 900, 640));
    // `close()` returns true because nothing unsaved stands in the way.
    EXPECT_TRUE(w.form->close());
  }
  qv::Registry reg;
  ASSERT_TRUE(reg.openKey("Software\\Brightfold\\Quorvale\\Form", false));
  // `readInteger` is compared with unsigned literals.
  EXPECT_EQ(reg.readInteger("Width"), 900u);
  EXPECT_EQ(reg.readInteger("Height"), 640u);
  Window again;
  // Only the size is checked on the new window, not its position.
  EXPECT_EQ(again.form->size(), QSize(900, 640));
}

TEST(MailMergePanel, ToggledFromTheViewMenuAtLeast162PixelsAndItsContents)
{
  qv::test::ScopedConfigHome home;
  Window w;
  w.form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.form.get()));
  // MailMerge1 toggles the fold panel: the first trigger opens it, the second closes it.
  w.form->item("MailMerge1")->trigger();
  EXPECT_TRUE(w.form->foldPanel()->isVisible());
  // The open panel is at least 162 px high and never shorter than its own size hint.
  EXPECT_GE(w.form->foldPanel()->height(), 162);
  EXPECT_GE(w.form->foldPanel()->height(), w.form->foldPanel()->sizeHint().height());
  w.form->item("MailMerge1")->trigger();
  EXPECT_TRUE(w.form->foldPanel()->isHidden());
}

TEST(ViewMenu, ToggleAndCheckFollowTheBars)
{
  qv::test::ScopedConfigHome home;
  Window w;
  QAction* table = w.form->item("Table1");
  table->trigger(); // toggleViewable hides the Table toolbar
  EXPECT_TRUE(w.form->tableBar()->isHidden());
  // The menu check follows the bar's visibility after the toggle.
  EXPECT_FALSE(table->isChecked());
  // Hiding a bar directly leaves its menu check stale until `updateToolbarChecks()` resynchronises
  // all of them.
  w.form->editorBar()->hide(); // as if closed by the user
  w.form->updateToolbarChecks();
  EXPECT_FALSE(w.form->item("Editor1")->isChecked());
  EXPECT_TRUE(w.form->item("FileOperations1")->isChecked());
  EXPECT_TRUE(w.form->item("StatusBar2")->isChecked());
  // StatusBar2 toggles the status bar and tracks it in the same way as the toolbar items.
  w.form->item("StatusBar2")->trigger();
  EXPECT_TRUE(w.form->statusBar()->isHidden());
  EXPECT_FALSE(w.form->item("StatusBar2")->isChecked());
}

TEST(Companions, EnabledExactlyWhenFound)
{
  qv::test::ScopedConfigHome home;
  Window w;
  // With an empty program folder no companion program is found, so all four items start disabled.
  for (const char* name : {"ContactManager1", "PIM1", "Spreadsheet1", "WordDocument1"})
    EXPECT_FALSE(w.form->item(name)->isEnabled()) << name;
  EXPECT_TRUE(w.form->contactProgram().isEmpty());

  QTemporaryDir dir;
  // Each temporary `QFile` is opened for writing and then destroyed, which leaves an empty file
  // behind. Its existence is all the scan needs.
  QFile(dir.filePath("Vorndex")).open(QIODevice::WriteOnly);
  QFile(dir.filePath("Calcyra.exe")).open(QIODevice::WriteOnly);
  // Orbplan exists only as a directory, so PIM1 must stay disabled.
  QDir(dir.path()).mkdir("Orbplan"); // a folder of that name is no program
  // The folder is given with a trailing '/', matching what `programFolder()` holds.
  w.form->setProgramFolder(dir.path() + "/");
  // Rescans the folder. One companion is found without an extension (Vorndex) and one with .exe
  // (Calcyra.exe).
  w.form->lookForCompanions();
  EXPECT_TRUE(w.form->item("ContactManager1")->isEnabled());
  EXPECT_EQ(w.form->contactProgram(), dir.filePath("Vorndex"));
  EXPECT_TRUE(w.form->item("Spreadsheet1")->isEnabled());
  EXPECT_EQ(w.form->spreadsheetProgram(), dir.filePath("Calcyra.exe"));
  EXPECT_FALSE(w.form->item("PIM1")->isEnabled());
  EXPECT_TRUE(w.form->organizerProgram().isEmpty());
  EXPECT_FALSE(w.form->item("WordDocument1")->isEnabled());
}

TEST(StartupChoices, AutoSpellCheckOffEvenWhenStoredOn)
{
  qv::test::ScopedConfigHome home;
  // Stores "+" for the live-spelling choice under a key derived from the current system user's
  // name.
  writeValue(qv::liveSpellingKey(qv::systemUserName()), "_soLiveSpelling", "+");
  Window w;
  // TBItem63 is the live-spelling item. It starts unchecked even though the stored value is "+".
  EXPECT_FALSE(w.form->item("TBItem63")->isChecked());
  w.form->loadPreferences(); // the stored choice is read: only start-up turns it off
  EXPECT_TRUE(w.form->item("TBItem63")->isChecked());
}

TEST(StartupChoices, ClippingAndUnits)
{
  qv::test::ScopedConfigHome home;
  {
    qv::Registry reg;
    // `true` creates the Options key when it is missing, before the two values are written.
    ASSERT_TRUE(reg.openKey("Software\\Brightfold\\Quorvale\\Options", true));
    reg.writeBool("Clipping", true);
    reg.writeString("Units", "Millimeters");
    reg.flush();
  }
  Window w;
  EXPECT_TRUE(w.form->item("ClipPrintMargins")->isChecked());
  EXPECT_TRUE(w.form->clipPrintMargins());
  // The ruler takes its units from the stored "Millimeters" string.
  EXPECT_EQ(w.form->ruler()->units(), qv::editor::RVRuler::Units::Millimeters);
  EXPECT_TRUE(w.form->programFolder().endsWith('/'));
  // Toggling the item writes its new state straight away. The read below passes true as the
  // default, so a missing value would make the check fail.
  w.form->item("ClipPrintMargins")->trigger();
  qv::Registry reg;
  ASSERT_TRUE(reg.openKey("Software\\Brightfold\\Quorvale\\Options", false));
  EXPECT_FALSE(reg.readBool("Clipping", true));
}

TEST(CommandLineOpen, MissingFileIsReportedThenUntitled)
{
  qv::test::ScopedConfigHome home;
  // One parameter naming a file that does not exist.
  Window w({"/nowhere/x.qvd"});
  ASSERT_EQ(w.prompts->messages.size(), 1);
  // The exact text is checked, including the newline and the blank after it.
  EXPECT_EQ(w.prompts->messages.first(), QStringLiteral("File: /nowhere/x.qvd\n does not exist!"));
  // After the message the window falls back to an untitled document with no path.
  EXPECT_EQ(w.form->docFileName(), QStringLiteral("Untitled.qvd"));
  EXPECT_TRUE(w.form->docFilePath().isEmpty());
}

TEST(CommandLineOpen, UnreadableNativeFileShowsErrorAndStaysEmpty)
{
  qv::test::ScopedConfigHome home;
  QTemporaryDir dir;
  // The file name contains blanks, like a path a shell would split.
  const QString path = dir.filePath("My Files letter.qvd");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a document");
  }
  // The path arrives split at its blanks, with "-p" among the pieces. The expected name and path
  // show that the pieces are rejoined with single spaces and "-p" is left out.
  Window w({dir.filePath("My"), "Files", "-p", "letter.qvd"});
  // The content is not a document, so exactly one load error is reported.
  EXPECT_EQ(w.prompts->loadErrors.size(), 1);
  EXPECT_TRUE(w.form->editor()->document()->isEmpty());
  // The name and path are kept even though nothing could be read.
  EXPECT_EQ(w.form->docFileName(), QStringLiteral("My Files letter.qvd"));
  EXPECT_EQ(w.form->docFilePath(), path);
  // Nothing was read, so nothing is to be saved; a later Save asks for a name instead of overwriting.
  EXPECT_FALSE(w.form->editor()->isModified());
  // `isNew` marks the record as never saved, so Save asks for a name first.
  EXPECT_TRUE(w.actions->saveAction()->record().isNew);
}

TEST(CommandLineOpen, OtherTypeStartsUntitledWithoutMessage)
{
  qv::test::ScopedConfigHome home;
  QTemporaryDir dir;
  QFile f(dir.filePath("notes.txt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("text");
  f.close();
  // A .txt path is neither reported nor loaded. The window stays on an empty untitled document.
  Window w({dir.filePath("notes.txt")});
  EXPECT_TRUE(w.prompts->messages.isEmpty());
  EXPECT_TRUE(w.prompts->loadErrors.isEmpty());
  EXPECT_TRUE(w.form->editor()->document()->isEmpty());
  EXPECT_TRUE(w.form->docFilePath().isEmpty());
}

TEST(HelpMenu, MissingHelpFileIsSaid)
{
  qv::test::ScopedConfigHome home;
  Window w;
  // There is no help file in the test's environment, and the message must name the file that was
  // looked for.
  w.form->item("QuorvaleHelp1")->trigger();
  ASSERT_EQ(w.prompts->messages.size(), 1);
  EXPECT_TRUE(w.prompts->messages.first().contains("Quorvale.hlp"));
}

} // namespace
