// TForm3's spelling commands: the spell check (F7) in smart mode, the thesaurus (F8), the spell checker's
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

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QScrollBar>
#include <QPainter>
#include <QTextBlock>

namespace qv::app {

namespace {

// The smart-mode walk that also shows the word being asked about in the editor.
class EditorTextSource : public qv::DocumentTextSource {
public:
  EditorTextSource(QTextEdit* editor, std::function<bool()> askCheckRest)
      : DocumentTextSource(editor->document(), editor->textCursor(), std::move(askCheckRest)), m_editor(editor)
  {
  }
  void select(int offset, int length) override
  {
    DocumentTextSource::select(offset, length);
    m_editor->setTextCursor(currentSelection());
  }

private:
  QTextEdit* m_editor;
};

} // namespace

void TForm3::createSpelling()
{
  m_spellChecker = std::make_shared<qv::SpellChecker>();
  m_spellChecker->open(qv::SpellSetup::fromSystem(qv::systemUserName()));
  m_liveSpelling = new qv::LiveSpellingTracker(RichViewEdit1->document(), m_spellChecker, this);
  connect(this, &TForm3::liveSpellingRequested, this, [this](bool on) {
    if (on && m_spellChecker->isOpen())
      m_liveSpelling->start();
    else
      m_liveSpelling->clear();
  });
  connect(m_liveSpelling, &qv::LiveSpellingTracker::blockMarksChanged, this, [this](const QTextBlock& block) {
    // Only a block in view is repainted; answers for the rest of a long document cost nothing here.
    const QRectF r = RichViewEdit1->document()->documentLayout()->blockBoundingRect(block).translated(
        -RichViewEdit1->horizontalScrollBar()->value(), -RichViewEdit1->verticalScrollBar()->value());
    const QRect area = r.toAlignedRect().adjusted(0, 0, 0, 4); // the wave hangs below the last line
    if (area.intersects(RichViewEdit1->viewport()->rect()))
      RichViewEdit1->viewport()->update(area);
  });
}

bool TForm3::RichViewEdit1SpellingCheck(const QString& word) const
{
  return !m_spellChecker->isWordAccepted(word);
}

void TForm3::RVAddictSpell31ParserIgnoreWord(const QString&)
{
  // The word may stand anywhere; the re-check runs on the live-spelling thread.
  if (m_liveSpelling->isRunning())
    m_liveSpelling->recheckAll();
}

void TForm3::RvSpellCheck()
{
  if (!m_spellChecker->isOpen()) {
    m_prompts->showMessage(m_spellChecker->error());
    return;
  }
  EditorTextSource source(RichViewEdit1, [this] {
    return m_prompts->askQuestion(QStringLiteral("Do you want to check the rest of the document?"));
  });
  qv::SpellCheckSession session(*m_spellChecker, source);
  session.setIgnoredHandler([this](const QString& word) { RVAddictSpell31ParserIgnoreWord(word); });
  {
    qv::SpellCheckDialog dialog(session, *m_spellChecker, this);
    dialog.setMessageHandler([this](const QString& text) { m_prompts->showMessage(text); });
    dialog.setOptionsHandler([this, &dialog] {
      qv::SpellOptionsDialog options(*m_spellChecker, &dialog);
      options.setMessageHandler([this](const QString& text) { m_prompts->showMessage(text); });
      m_prompts->runDialog(options);
    });
    if (dialog.start())
      m_prompts->runDialog(dialog);
  }
  item(QStringLiteral("TBItem63"))->setChecked(m_spellChecker->options().liveSpelling);
  applyLiveSpelling();
}

void TForm3::RvThesarus()
{
  if (!m_thesaurus) {
    m_thesaurus = std::make_unique<qv::Thesaurus>();
    m_thesaurus->load(qv::Thesaurus::defaultIndexPath(), qv::Thesaurus::defaultDataPath());
  }
  if (!m_thesaurus->isLoaded()) {
    m_prompts->showMessage(m_thesaurus->error());
    return;
  }
  QTextCursor word = qv::wordAtCursor(RichViewEdit1->textCursor());
  qv::ThesaurusDialog dialog(*m_thesaurus, word.selectedText(), this);
  if (m_prompts->runDialog(dialog) != QDialog::Accepted || dialog.replacement().isEmpty())
    return;
  {
    const qv::EditBlock step(word);
    word.insertText(dialog.replacement());
  }
  RichViewEdit1->setTextCursor(word);
}

void TForm3::SpellCheckOptions1Click()
{
  {
    qv::SpellOptionsDialog dialog(*m_spellChecker, this);
    dialog.setMessageHandler([this](const QString& text) { m_prompts->showMessage(text); });
    m_prompts->runDialog(dialog);
  }
  item(QStringLiteral("TBItem63"))->setChecked(m_spellChecker->options().liveSpelling);
  applyLiveSpelling();
}

bool TForm3::paintSpellingMarks(QEvent* paint)
{
  m_paintingMarks = true;
  QCoreApplication::sendEvent(RichViewEdit1->viewport(), paint); // the editor paints itself first
  m_paintingMarks = false;
  const QList<QLineF> marks = qv::visibleSpellMarks(*RichViewEdit1, *m_liveSpelling);
  if (!marks.isEmpty()) {
    QPainter painter(RichViewEdit1->viewport());
    qv::paintSpellMarks(painter, marks);
  }
  return true;
}

} // namespace qv::app
