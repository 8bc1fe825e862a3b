// An editor with the action set over a small model document, dialogs answered by the test, and the model read
// back through the bridge.
#pragma once

#include "platform/editor/document_bridge.h"
#include "platform/editor/editor_prompts.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions.h"
#include "platform/editor/rv_actions_resource.h"

#include <QTextDocument>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace qv::test {

// Every dialog answers with what the test put in (or Cancel), and records that it was asked.
struct AnsweringPrompts : editor::EditorPrompts {
  // A test sets only the handlers it expects. An unset handler makes its dialog count as
  // cancelled.
  std::function<void(editor::FontValues&)> font;
  std::function<void(editor::ParagraphValues&)> paragraph;
  std::function<void(editor::ParaBorderValues&)> border;
  std::function<void(editor::ListValues&)> list;
  std::function<void(editor::InsertTableValues&)> insertTable;
  std::function<void(editor::TableValues&)> table;
  std::function<void(editor::HyperlinkValues&)> link;
  std::function<void(editor::SymbolValues&)> symbol;
  std::function<void(editor::BackgroundValues&)> background;
  std::function<void(editor::PictureValues&)> picture;
  std::function<void(editor::LineValues&)> line;
  // An empty optional cancels that choice; a set one is the answer.
  std::optional<editor::CharCase> charCase;
  std::optional<int> pasteFormat;
  // The formats offered are recorded even when the paste dialog is cancelled.
  QStringList pasteFormatsOffered;
  std::optional<QColor> color;
  QString pictureFile;
  // Every file-picker call records the suffix asked for and returns pictureFile unchanged.
  QString pictureSuffixAsked;
  // Every message shown is collected here, and every showFind call bumps findShown, so tests can
  // check what was shown.
  QStringList messages;
  int findShown = 0;

  // Cancels without a handler; otherwise the handler edits the dialog's values in place and the
  // dialog counts as accepted.
  template <class V>
  static bool answer(const std::function<void(V&)>& f, V& v)
  {
    if (!f)
      return false;
    f(v);
    return true;
  }
  bool editFont(editor::FontValues& v) override { return answer(font, v); }
  bool editParagraph(editor::ParagraphValues& v) override { return answer(paragraph, v); }
  bool editParaBorder(editor::ParaBorderValues& v) override { return answer(border, v); }
  bool editList(editor::ListValues& v) override { return answer(list, v); }
  bool editInsertTable(editor::InsertTableValues& v) override { return answer(insertTable, v); }
  bool editTable(editor::TableValues& v) override { return answer(table, v); }
  bool editHyperlink(editor::HyperlinkValues& v) override { return answer(link, v); }
  bool chooseSymbol(editor::SymbolValues& v) override { return answer(symbol, v); }
  bool editBackground(editor::BackgroundValues& v) override { return answer(background, v); }
  bool editPicture(editor::PictureValues& v) override { return answer(picture, v); }
  bool editLine(editor::LineValues& v) override { return answer(line, v); }
  bool chooseCase(editor::CharCase& v) override
  {
    if (charCase)
      v = *charCase;
    return charCase.has_value();
  }
  bool choosePasteFormat(const QStringList& formats, int& index) override
  {
    pasteFormatsOffered = formats;
    if (pasteFormat)
      index = *pasteFormat;
    return pasteFormat.has_value();
  }
  QString choosePictureFile(const QString& suffix) override
  {
    pictureSuffixAsked = suffix;
    return pictureFile;
  }
  bool chooseColor(const QString&, QColor& c) override
  {
    if (color)
      c = *color;
    return color.has_value();
  }
  void showFind(editor::FindAction*, bool) override { ++findShown; }
  void showMessage(const QString& text) override { messages << text; }
};

struct ActionFixture {
  explicit ActionFixture(const doc::Document& d)
  {
    // The model is loaded into the editor's document before the actions are attached to the editor
    // and the prompts.
    editor::toQTextDocument(d, *editor.document());
    actions.setEditor(&editor);
    actions.setEditorPrompts(prompts);
    editor.show();
  }
  editor::RvAction* a(const char* name) { return actions.action(QLatin1String(name)); }
  // Converts the editor's document on each call, so the result reflects the current state.
  doc::Document model() const { return editor::fromQTextDocument(*editor.document()); }
  // The anchor goes at from and the cursor at to, so from > to gives a backward selection.
  void select(int from, int to)
  {
    QTextCursor c(editor.document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    editor.setTextCursor(c);
  }
  void caret(int at) { select(at, at); }
  // Triggers the action; true when one undo takes all of it back and one redo brings all of it again.
  bool runAsOneStep(const char* name)
  {
    QTextDocument* d = editor.document();
    // No new undo step means the action recorded nothing undoable, so the method returns false. If
    // the action took two steps, one undo leaves the count above before and the check fails too.
    const int before = d->availableUndoSteps();
    const doc::Document start = model();
    a(name)->trigger();
    const doc::Document done = model();
    if (d->availableUndoSteps() == before)
      return false;
    d->undo();
    // After one undo both the step count and the model must be back at their starting values. Redo
    // must then give back the model as the action left it.
    const bool undone = d->availableUndoSteps() == before && model() == start;
    d->redo();
    return undone && model() == done;
  }
  editor::RichViewEdit editor;
  editor::ActionSet actions;
  // The prompts are shared with the action set, which receives them in the constructor.
  std::shared_ptr<AnsweringPrompts> prompts = std::make_shared<AnsweringPrompts>();
};

// A parameterised case's test name: its `name` with '-' made '_', as test names require.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
  std::string n = info.param.name;
  std::replace(n.begin(), n.end(), '-', '_');
  return n;
}

// "Hello world" / "Second line": two paragraphs of the default styles.
inline doc::Document twoParagraphs()
{
  doc::Document d;
  // Neither item continues a paragraph, so each is its own paragraph. Text style 0 is also marked
  // unicode to match the items' flag.
  d.items.push_back(doc::textItem(QStringLiteral("Hello world"), 0, 0, doc::ItemFlag::UnicodeText));
  d.items.push_back(doc::textItem(QStringLiteral("Second line"), 0, 0, doc::ItemFlag::UnicodeText));
  d.styles.textStyles[0].unicode = true;
  return d;
}

// The item index is range-checked by at(); the style index it yields is not.
inline const doc::TFontInfo& textStyle(const doc::Document& d, size_t item)
{
  return d.styles.textStyles[d.items.at(item).styleNo];
}
inline const doc::TParaInfo& paraStyle(const doc::Document& d, size_t item)
{
  return d.styles.paraStyles[d.items.at(item).paraNo];
}

} // namespace qv::test
