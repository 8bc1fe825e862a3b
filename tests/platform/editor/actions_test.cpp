// The action set: every action with its category and shortcut, the working families acting on the editor,
// and the rest present but disabled.
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions.h"
#include "platform/editor/rv_actions_resource.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>

using namespace qv::editor;

namespace {

// Binds an ActionSet to a shown RichViewEdit. editor is declared before actions, so it is built
// first and destroyed after the actions that point at it.
struct Fixture {
  Fixture()
  {
    actions.setEditor(&editor);
    editor.show();
  }
  // Looks an action up by its object name.
  RvAction* a(const char* name) { return actions.action(QLatin1String(name)); }
  RichViewEdit editor;
  ActionSet actions;
};

// Without an editor, every action must still have a text, a hint, an icon and a class name
// starting with "Trv". The per-category counts fix how many actions each category holds.
TEST(ActionSet, CategoriesAndCounts)
{
  ActionSet actions;
  QMap<QString, int> perCategory;
  for (RvAction* a : actions.ActionList1()) {
    ++perCategory[a->category()];
    EXPECT_FALSE(a->text().isEmpty()) << a->objectName().toStdString();
    // Hints hold a short and a long part split by '|', as the two full hints checked below show.
    EXPECT_TRUE(a->hint().contains('|')) << a->objectName().toStdString();
    EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
    EXPECT_TRUE(a->className().startsWith("Trv")) << a->objectName().toStdString();
  }
  EXPECT_EQ(perCategory.value("RVE File"), 9);
  EXPECT_EQ(perCategory.value("RVE Edit"), 11);
  EXPECT_EQ(perCategory.value("RVE Text"), 14);
  EXPECT_EQ(perCategory.value("RVE Paragraph"), 13);
  EXPECT_EQ(perCategory.value("RVE List"), 3);
  EXPECT_EQ(perCategory.value("RVE Table"), 26);
  EXPECT_EQ(perCategory.value("RVE Insert"), 5);
  EXPECT_EQ(perCategory.value("RVE Miscellaneous"), 7);
  EXPECT_EQ(perCategory.value("RVE BiDi"), 4);
  // The class name is the object name with a T prefix and without the trailing 1, as the
  // line-spacing example shows.
  EXPECT_EQ(actions.action("rvActionAlignCenter")->className(), QStringLiteral("TrvActionAlignCenter"));
  EXPECT_EQ(actions.action("rvActionLineSpacing1501")->className(), QStringLiteral("TrvActionLineSpacing150"));
  EXPECT_EQ(actions.action("rvActionParaList1")->hint(),
            QStringLiteral("Bullets and Numbering|Applies bullets or numbering to the paragraphs"));
  EXPECT_EQ(actions.action("rvActionColor1")->hint(),
            QStringLiteral("Background|Changes a background color of the document"));
}

TEST(ActionSet, Shortcuts)
{
  ActionSet actions;
  const QMap<QString, QString> expected = {
      {"rvActionNew1", "Ctrl+N"},        {"rvActionOpen1", "Ctrl+O"},          {"rvActionSave1", "Ctrl+S"},
      {"rvActionPrint1", "Ctrl+P"},      {"rvActionCut1", "Ctrl+X"},           {"rvActionCopy1", "Ctrl+C"},
      {"rvActionPaste1", "Ctrl+V"},      {"rvActionSelectAll1", "Ctrl+A"},     {"rvActionUndo1", "Ctrl+Z"},
      {"rvActionRedo1", "Ctrl+Y"},       {"rvActionFontBold1", "Ctrl+B"},      {"rvActionFontItalic1", "Ctrl+I"},
      {"rvActionFontUnderline1", "Ctrl+U"}, {"rvActionFind1", "Ctrl+F"},       {"rvActionFindNext1", "F3"},
      {"rvActionReplace1", "Ctrl+H"},    {"rvActionCharCase1", "Shift+F3"},    {"rvActionTableSelectTable1", "Ctrl+Alt+G"},
      {"rvActionInsertPageBreak1", "Ctrl+Return"}, {"rvActionItemProperties1", "Alt+Return"}};
  for (RvAction* a : actions.ActionList1()) {
    // An action missing from the map gets an empty string, and a QKeySequence built from it is
    // empty, so every other action must have no shortcut.
    const QString want = expected.value(a->objectName());
    EXPECT_EQ(a->shortcut(), QKeySequence(want)) << a->objectName().toStdString();
  }
}

TEST(ActionSet, WithoutEditorEverythingIsDisabled)
{
  ActionSet actions;
  // With no editor set, each action is disabled.
  for (RvAction* a : actions.ActionList1())
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
}

TEST(ActionSet, PendingActionsStayDisabledWithAnEditor)
{
  Fixture f;
  // Print and Open stay disabled even with an editor, while the commands listed next are enabled.
  for (const char* name : {"rvActionPrint1", "rvActionOpen1"})
    EXPECT_FALSE(f.a(name)->isEnabled()) << name;
  for (const char* name : {"rvActionFind1", "rvActionParagraph1", "rvActionTextRTL1", "rvActionInsertTable1"})
    EXPECT_TRUE(f.a(name)->isEnabled()) << name;
  // Save needs a writer for the document's format; none is registered in this binary.
  EXPECT_FALSE(f.a("rvActionSave1")->isEnabled());
  EXPECT_TRUE(f.a("rvActionNew1")->isEnabled());
  EXPECT_TRUE(f.a("rvActionFontBold1")->isEnabled());
}

TEST(EditActions, UndoRedoCutPasteSelectAll)
{
  Fixture f;
  f.editor.setFocus();
  // Typing gives an undo step but no selection, so Cut starts disabled.
  QTest::keyClicks(&f.editor, "abc");
  EXPECT_TRUE(f.a("rvActionUndo1")->isEnabled());
  EXPECT_FALSE(f.a("rvActionCut1")->isEnabled()); // nothing selected
  f.a("rvActionSelectAll1")->trigger();
  EXPECT_TRUE(f.a("rvActionCut1")->isEnabled());
  f.a("rvActionCut1")->trigger();
  EXPECT_TRUE(f.editor.toPlainText().isEmpty());
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abc"));
  f.a("rvActionPaste1")->trigger();
  // Two pastes are followed by one undo that removes only the second, so each paste is its own
  // step.
  f.a("rvActionPaste1")->trigger();
  EXPECT_EQ(f.editor.toPlainText(), QStringLiteral("abcabc"));
  f.a("rvActionUndo1")->trigger();
  EXPECT_EQ(f.editor.toPlainText(), QStringLiteral("abc"));
  EXPECT_TRUE(f.a("rvActionRedo1")->isEnabled());
  f.a("rvActionRedo1")->trigger();
  EXPECT_EQ(f.editor.toPlainText(), QStringLiteral("abcabc"));
}

TEST(TextActions, BoldItalicUnderlineToggleAndFollowTheCaret)
{
  Fixture f;
  f.editor.setPlainText(QStringLiteral("one two"));
  // "one" (offsets 0 to 3) is made bold and underlined.
  QTextCursor c(f.editor.document());
  c.setPosition(0);
  c.setPosition(3, QTextCursor::KeepAnchor);
  f.editor.setTextCursor(c);
  f.a("rvActionFontBold1")->trigger();
  f.a("rvActionFontUnderline1")->trigger();
  EXPECT_TRUE(f.a("rvActionFontBold1")->isChecked());
  // Caret 5 is in "two", which is not bold; caret 2 is back in "one".
  c.setPosition(5);
  f.editor.setTextCursor(c);
  EXPECT_FALSE(f.a("rvActionFontBold1")->isChecked());
  c.setPosition(2);
  f.editor.setTextCursor(c);
  EXPECT_TRUE(f.a("rvActionFontBold1")->isChecked());
  EXPECT_TRUE(f.a("rvActionFontUnderline1")->isChecked());
  EXPECT_FALSE(f.a("rvActionFontItalic1")->isChecked());
  // Toggling again removes it from the selection.
  c.setPosition(0);
  c.setPosition(3, QTextCursor::KeepAnchor);
  f.editor.setTextCursor(c);
  f.a("rvActionFontBold1")->trigger();
  EXPECT_FALSE(f.editor.currentCharFormat().fontWeight() >= QFont::Bold);
}

TEST(ParagraphActions, AlignmentsAreExclusive)
{
  Fixture f;
  f.editor.setPlainText(QStringLiteral("para"));
  EXPECT_TRUE(f.a("rvActionAlignLeft1")->isChecked());
  f.a("rvActionAlignCenter")->trigger();
  // Only the horizontal bits are compared, through Qt::AlignHorizontal_Mask.
  EXPECT_EQ(f.editor.document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  // Checked states are read after an explicit updateActions call following each trigger.
  f.actions.updateActions();
  EXPECT_TRUE(f.a("rvActionAlignCenter")->isChecked());
  EXPECT_FALSE(f.a("rvActionAlignLeft1")->isChecked());
  f.a("rvActionAlignJustify1")->trigger();
  f.actions.updateActions();
  EXPECT_TRUE(f.a("rvActionAlignJustify1")->isChecked());
  EXPECT_FALSE(f.a("rvActionAlignCenter")->isChecked());
}

TEST(FileActions, NewEmptiesAfterTheQuestionAndRaisesTheEvent)
{
  Fixture f;
  // A prompts object whose save question returns a chosen answer and counts how often it is asked.
  struct Prompts : DocumentPrompts {
    Answer answer = Answer::Cancel;
    int asked = 0;
    Answer askSaveChanges(const QString&) override
    {
      ++asked;
      return answer;
    }
  };
  auto prompts = std::make_shared<Prompts>();
  f.actions.saveAction()->setPrompts(prompts);
  QStringList events;
  QObject::connect(f.actions.saveAction(), &SaveAction::documentFileChanged,
                   [&](const QString& name, const QString&, bool isNew) { events << name + (isNew ? " new" : ""); });
  f.editor.insertPlainText(QStringLiteral("typed"));
  // The document is modified, so New asks about saving, and the Cancel answer keeps the text.
  f.a("rvActionNew1")->trigger();
  EXPECT_EQ(prompts->asked, 1);
  EXPECT_EQ(f.editor.toPlainText(), QStringLiteral("typed")); // Cancel
  prompts->answer = DocumentPrompts::Answer::No;
  // The No answer discards without saving. The text is emptied, the modified flag cleared, and one
  // event is raised for the untitled new document; the cancelled attempt raised none.
  f.a("rvActionNew1")->trigger();
  EXPECT_TRUE(f.editor.toPlainText().isEmpty());
  EXPECT_FALSE(f.editor.isModified());
  EXPECT_EQ(events, QStringList{"Untitled.qvd new"});
}

TEST(Links, IdAndTargetFromAnchors)
{
  RichViewEdit editor;
  editor.setHtml(QStringLiteral("<p>see <a href=\"file:///tmp/x y.qvd\">here</a></p>"));
  // Position 4 is the "h" of "here" in "see here", and the space inside the href is kept. Position
  // 1 is in plain "see" and -1 is outside the text, and both give an empty target.
  EXPECT_EQ(editor.linkTarget(4), QStringLiteral("file:///tmp/x y.qvd"));
  EXPECT_TRUE(editor.linkTarget(1).isEmpty());
  EXPECT_TRUE(editor.linkTarget(-1).isEmpty());
}

} // namespace
