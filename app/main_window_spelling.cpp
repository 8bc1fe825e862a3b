// MainWindow's spelling commands: the spell check (F7) in smart mode, the thesaurus (F8), the spell checker's
// options, and live spelling with its marks. The checking itself is platform/spell's.
#include "app/main_window.h"
#include "platform/text/edit_block.h"

#include "platform/editor/rich_view_edit.h"
#include "platform/spell/document_spelling.h"
#include "platform/spell/live_spelling_tracker.h"
#include "platform/spell/spell_check_dialog.h"
#include "platform/spell/spell_checker.h"
#include "platform/spell/spell_marks.h"
#include "platform/spell/spell_options_dialog.h"
#include "platform/spell/thesaurus.h"
#include "platform/spell/thesaurus_dialog.h"
#include "settings/system_info.h"

#include "platform/editor/rv_actions_resource.h"

#include <QAbstractTextDocumentLayout>
#include <QMenu>
#include <QCoreApplication>
#include <QScrollBar>
#include <QPainter>
#include <QTextBlock>

namespace qv::app {

namespace {

// The smart-mode walk that also shows the word being asked about in the editor.
class EditorTextSource : public qv::DocumentTextSource {
public:
  // The base walk is handed the editor's document and its cursor as it stands at construction;
  // askCheckRest is passed through to the base unchanged.
  EditorTextSource(QTextEdit* editor, std::function<bool()> askCheckRest)
      : DocumentTextSource(editor->document(), editor->textCursor(), std::move(askCheckRest)), m_editor(editor)
  {
  }
  // The base records the selection first, so currentSelection() already covers the word when the
  // editor's own cursor is moved onto it, which highlights that word in the editor.
  void select(int offset, int length) override
  {
    DocumentTextSource::select(offset, length);
    m_editor->setTextCursor(currentSelection());
  }

private:
  // Held, not owned: checkSpelling keeps the source on its stack, inside the editor's lifetime.
  QTextEdit* m_editor;
};

} // namespace

// The checker is a shared_ptr handed to the tracker as well, so live marks and the F7 check work
// from one checker and its ignored and added words.
void MainWindow::createSpelling()
{
  m_spellChecker = std::make_shared<qv::SpellChecker>();
  m_spellChecker->open(qv::SpellSetup::fromSystem(qv::systemUserName()));
  m_liveSpelling = new qv::LiveSpellingTracker(m_editor->document(), m_spellChecker, this);
  // Switching on with a checker that did not open clears the marks instead of starting them, so a
  // missing dictionary never leaves stale wavy lines.
  connect(this, &MainWindow::liveSpellingRequested, this, [this](bool on) {
    if (on && m_spellChecker->isOpen())
      m_liveSpelling->start();
    else
      m_liveSpelling->clear();
  });
  // The editor's context menu gets the spelling entries from addSpellingSuggestions each time it
  // is built.
  m_actions->setPopupMenuExtender(
      [this](QMenu& menu, const QPoint& viewportPos) { addSpellingSuggestions(menu, viewportPos); });
  // The block rectangle is in document coordinates; subtracting both scroll values puts it into
  // the viewport, e.g. a block at y 1200 with the view scrolled by 1000 lands at y 200.
  connect(m_liveSpelling, &qv::LiveSpellingTracker::blockMarksChanged, this, [this](const QTextBlock& block) {
    // Only a block in view is repainted; answers for the rest of a long document cost nothing here.
    const QRectF r = m_editor->document()->documentLayout()->blockBoundingRect(block).translated(
        -m_editor->horizontalScrollBar()->value(), -m_editor->verticalScrollBar()->value());
    const QRect area = r.toAlignedRect().adjusted(0, 0, 0, 4); // the wave hangs below the last line
    if (area.intersects(m_editor->viewport()->rect()))
      m_editor->viewport()->update(area);
  });
}

// The context menu over a word that live spelling marked: up to five suggestions, then Ignore All and Add to
// Dictionary; nothing over any other word.
void MainWindow::addSpellingSuggestions(QMenu& menu, const QPoint& viewportPos)
{
  // No marks are kept while live spelling is off, so there is nothing to offer.
  if (!m_liveSpelling->isRunning())
    return;
  const QTextCursor at = m_editor->cursorForPosition(viewportPos);
  const QTextBlock block = at.block();
  // Ranges from misspellings() are block-relative, so the click is turned into an offset within
  // the same block.
  const int offset = at.positionInBlock();
  for (const qv::SpellRange& range : m_liveSpelling->misspellings(block)) {
    // The end is inclusive: a range starting at 4 with length 5 matches offsets 4 to 9, so a click
    // just after the last letter still counts.
    if (offset < range.start || offset > range.start + range.length)
      continue;
    QTextCursor word(block);
    word.setPosition(block.position() + range.start);
    word.setPosition(block.position() + range.start + range.length, QTextCursor::KeepAnchor);
    const QString text = word.selectedText();
    const QStringList suggestions = m_spellChecker->suggestions(text).mid(0, 5);
    for (const QString& suggestion : suggestions) {
      QAction* a = menu.addAction(suggestion);
      a->setObjectName(QStringLiteral("SpellSuggestion"));
      QFont bold = a->font();
      bold.setBold(true);
      a->setFont(bold);
      // The lambda is mutable because it owns a copy of the cursor that still selects the
      // misspelled word; insertText replaces that selection. The inner scope ends the EditBlock
      // before the cursor is handed back to the editor.
      connect(a, &QAction::triggered, this, [this, word, suggestion]() mutable {
        {
          const qv::EditBlock step(word);
          word.insertText(suggestion);
        }
        m_editor->setTextCursor(word);
      });
    }
    if (suggestions.isEmpty())
      menu.addAction(tr("(no suggestions)"))->setEnabled(false);
    menu.addSeparator();
    QAction* ignore = menu.addAction(tr("Ignore All"));
    ignore->setObjectName(QStringLiteral("SpellIgnoreAll"));
    // The word is captured by value, so these actions do not depend on the cursor or menu state
    // once triggered.
    connect(ignore, &QAction::triggered, this, [this, text] {
      m_spellChecker->ignoreAll(text);
      recheckIgnoredWord(text);
    });
    QAction* add = menu.addAction(tr("Add to Dictionary"));
    add->setObjectName(QStringLiteral("SpellAddToDictionary"));
    connect(add, &QAction::triggered, this, [this, text] {
      // A failed add is reported, but the re-check runs either way.
      if (!m_spellChecker->addToUserDictionary(text))
        m_prompts->showMessage(QStringLiteral("\"%1\" could not be added to the dictionary.").arg(text));
      recheckIgnoredWord(text);
    });
    // Only the first range under the click adds entries; returning here keeps a second set out of
    // the menu.
    return;
  }
}

bool MainWindow::isWordCorrect(const QString& word) const
{
  return !m_spellChecker->isWordAccepted(word);
}

void MainWindow::recheckIgnoredWord(const QString&)
{
  // The word may stand anywhere; the re-check runs on the live-spelling thread.
  if (m_liveSpelling->isRunning())
    m_liveSpelling->recheckAll();
}

void MainWindow::checkSpelling()
{
  // Without an open checker only its error is shown; no dialog is built.
  if (!m_spellChecker->isOpen()) {
    m_prompts->showMessage(m_spellChecker->error());
    return;
  }
  EditorTextSource source(m_editor, [this] {
    return m_prompts->askQuestion(QStringLiteral("Do you want to check the rest of the document?"));
  });
  qv::SpellCheckSession session(*m_spellChecker, source);
  session.setIgnoredHandler([this](const QString& word) { recheckIgnoredWord(word); });
  {
    qv::SpellCheckDialog dialog(session, *m_spellChecker, this);
    dialog.setMessageHandler([this](const QString& text) { m_prompts->showMessage(text); });
    // The dialog is captured by reference; the handler can only run while that dialog is alive
    // inside this scope.
    dialog.setOptionsHandler([this, &dialog] {
      qv::SpellOptionsDialog options(*m_spellChecker, &dialog);
      options.setMessageHandler([this](const QString& text) { m_prompts->showMessage(text); });
      m_prompts->runDialog(options);
    });
    if (dialog.start())
      m_prompts->runDialog(dialog);
  }
  // The options dialog may have changed the live-spelling switch during the check, so the toolbar
  // item and the tracker are brought back in line once the dialogs are gone.
  item(QStringLiteral("TBItem63"))->setChecked(m_spellChecker->options().liveSpelling);
  applyLiveSpelling();
}

void MainWindow::lookUpThesaurus()
{
  // Created and loaded on first use only; if loading fails the object stays, so later calls show
  // the same error without loading again.
  if (!m_thesaurus) {
    m_thesaurus = std::make_unique<qv::Thesaurus>();
    m_thesaurus->load(qv::Thesaurus::defaultIndexPath(), qv::Thesaurus::defaultDataPath());
  }
  if (!m_thesaurus->isLoaded()) {
    m_prompts->showMessage(m_thesaurus->error());
    return;
  }
  // The word's selection is both what the dialog looks up and what a replacement overwrites.
  QTextCursor word = qv::wordAtCursor(m_editor->textCursor());
  qv::ThesaurusDialog dialog(*m_thesaurus, word.selectedText(), this);
  // Cancel or an empty replacement leaves the text as it was.
  if (m_prompts->runDialog(dialog) != QDialog::Accepted || dialog.replacement().isEmpty())
    return;
  {
    const qv::EditBlock step(word);
    word.insertText(dialog.replacement());
  }
  m_editor->setTextCursor(word);
}

void MainWindow::editSpellCheckOptions()
{
  {
    qv::SpellOptionsDialog dialog(*m_spellChecker, this);
    dialog.setMessageHandler([this](const QString& text) { m_prompts->showMessage(text); });
    m_prompts->runDialog(dialog);
  }
  // Read after the dialog's scope closes, so a changed live-spelling option takes effect at once.
  item(QStringLiteral("TBItem63"))->setChecked(m_spellChecker->options().liveSpelling);
  applyLiveSpelling();
}

bool MainWindow::paintSpellingMarks(QEvent* paint)
{
  // The flag is true only while the editor's own paint runs, so that nested delivery can be told
  // apart from the outer one.
  m_paintingMarks = true;
  QCoreApplication::sendEvent(m_editor->viewport(), paint); // the editor paints itself first
  m_paintingMarks = false;
  const QList<QLineF> marks = qv::visibleSpellMarks(*m_editor, *m_liveSpelling);
  if (!marks.isEmpty()) {
    QPainter painter(m_editor->viewport());
    qv::paintSpellMarks(painter, marks);
  }
  // The event counts as handled: the editor has already painted and the marks lie on top.
  return true;
}

} // namespace qv::app
