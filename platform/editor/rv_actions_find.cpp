// Searching the editor's document and replacing matches.
#include "platform/editor/rv_actions_find.h"

#include "platform/editor/edit_helpers.h"
#include "platform/editor/editor_prompts.h"
#include "platform/editor/rich_view_edit.h"

#include <QTextDocument>

namespace qv::editor {

namespace {
// Builds the search flags from the dialog's values; `down` false adds FindBackward. For example,
// match case with upward direction gives FindCaseSensitively | FindBackward, and neither option
// with downward gives no flags.
QTextDocument::FindFlags flagsFor(const FindValues& v)
{
  QTextDocument::FindFlags flags;
  if (v.matchCase)
    flags |= QTextDocument::FindCaseSensitively;
  if (v.wholeWords)
    flags |= QTextDocument::FindWholeWords;
  if (!v.down)
    flags |= QTextDocument::FindBackward;
  return flags;
}

// True only when the selection equals the search text under the chosen case rule and a search from
// the selection's start finds exactly that span.
bool isMatch(const QTextCursor& c, const FindValues& v)
{
  if (!c.hasSelection())
    return false;
  const Qt::CaseSensitivity cs = v.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  if (c.selectedText().compare(v.text, cs) != 0)
    return false;
  // The same test the search made, so a whole-word search replaces whole words only.
  QTextCursor probe(c.document());
  probe.setPosition(c.selectionStart());
  // The search always runs forward here: a backward search from the selection's start would skip
  // the selected text and find an earlier match instead.
  const QTextCursor found = c.document()->find(v.text, probe, flagsFor(v) & ~QTextDocument::FindBackward);
  // Example: with whole words on, selecting "cat" inside "concatenate" passes the text compare,
  // but the search finds a later match or none, so the spans differ and false is returned.
  return found.selectionStart() == c.selectionStart() && found.selectionEnd() == c.selectionEnd();
}
} // namespace

FindAction::FindAction(bool replace, const QString& className, const QString& category, QObject* parent)
    : RvAction(className, category, parent), m_replace(replace)
{
  // Only the Find Next class repeats the stored search from execute() without opening the dialog.
  m_repeat = className == QLatin1String("TrvActionFindNext");
}

bool FindAction::findNext(const FindValues& v)
{
  // The values are stored in the shared state before any early return, so Find Next can repeat
  // even a search that found nothing.
  state()->m_last = v;
  if (v.text.isEmpty() || !editor())
    return false;
  QTextDocument* doc = editor()->document();
  const QTextCursor from = editor()->textCursor();
  // If the caret has a selection (such as the previous match), QTextDocument::find starts past it,
  // so repeated calls step from match to match.
  QTextCursor found = doc->find(v.text, from, flagsFor(v));
  // Wraps only once, from the document's start when searching down or its end when searching up; a
  // second miss means the text is absent.
  if (found.isNull()) {
    QTextCursor wrap(doc);
    wrap.movePosition(v.down ? QTextCursor::Start : QTextCursor::End);
    found = doc->find(v.text, wrap, flagsFor(v));
  }
  if (found.isNull()) {
    editorPrompts().showMessage(tr("Search string '%1' not found.").arg(v.text));
    return false;
  }
  // The match becomes the editor's selection, which lets replaceOne and the next findNext work
  // from it.
  editor()->setTextCursor(found);
  return true;
}

bool FindAction::replaceOne(const FindValues& v)
{
  state()->m_last = v;
  QTextCursor c = editor()->textCursor();
  // Replaces only when the current selection is a real match; without one, the call just finds the
  // next occurrence.
  if (isMatch(c, v)) {
    EditBlock step(c);
    c.insertText(v.replaceWith);
    // The cursor is handed back so the following findNext starts after the inserted text.
    editor()->setTextCursor(c);
  }
  return findNext(v);
}

int FindAction::replaceAll(const FindValues& v)
{
  state()->m_last = v;
  if (v.text.isEmpty() || !editor())
    return 0;
  QTextDocument* doc = editor()->document();
  QTextCursor edit(doc);
  int count = 0;
  {
    EditBlock step(edit);
    // The loop always runs forward from the document's start, whatever the dialog's direction.
    const QTextDocument::FindFlags flags = flagsFor(v) & ~QTextDocument::FindBackward;
    QTextCursor at(doc);
    for (;;) {
      QTextCursor found = doc->find(v.text, at, flags);
      if (found.isNull())
        break;
      // If the replacement contains the search text (e.g. "a" by "aa"), the search resumes after
      // the insertion, so the loop still ends.
      found.insertText(v.replaceWith); // continues after the inserted text, so it is never searched again
      at = found;
      ++count;
    }
  }
  // The count is reported after the edit block has closed, and also when it is zero.
  editorPrompts().showMessage(tr("%n replacement(s) made.", nullptr, count));
  return count;
}

void FindAction::execute()
{
  FindAction* s = state();
  // Find Next with an earlier non-empty search repeats it silently; otherwise it behaves like Find
  // and opens the dialog.
  if (m_repeat && !s->m_last.text.isEmpty()) {
    findNext(s->m_last);
    return;
  }
  FindValues v = s->m_last;
  const QString selected = editor()->textCursor().selectedText();
  // selectedText marks paragraph breaks with U+2029, so only a selection within one paragraph
  // seeds the search text.
  if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
    v.text = selected;
  s->m_last = v;
  editorPrompts().showFind(s, m_replace);
}

} // namespace qv::editor
