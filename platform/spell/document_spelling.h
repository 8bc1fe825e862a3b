// Spelling over a QTextDocument: the smart-mode text source of the interactive check (table cells included),
// the word at the caret for the thesaurus, and auto-correct of the word before the caret. QtGui only.
#pragma once

#include "platform/spell/spell_text_source.h"

#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <functional>

class QTextDocument;

namespace qv {

class SpellChecker;

// Smart mode, decided from the cursor given:
//  - no selection: from the start of the word at the caret to the end, then from the start to that point;
//  - a selection: the selection; then, if askCheckRest() agrees, from its end to the end and from the start to
//    its beginning.
// Walks blocks in document order, which takes in table cells. Each replacement is one undo step. The
// document must outlive the source.
class DocumentTextSource : public SpellTextSource {
public:
  DocumentTextSource(QTextDocument* document, const QTextCursor& cursor, std::function<bool()> askCheckRest = {});

  bool nextSegment(SpellSegment& segment) override;
  void replace(int offset, int length, const QString& text) override;
  void select(int offset, int length) override;

  // The span last selected (for the editor to show); null when none.
  QTextCursor currentSelection() const { return m_selection; }

private:
  struct Span {
    QTextCursor start; // cursors follow the edits made meanwhile
    QTextCursor end;
  };
  void addSpan(int from, int to);
  bool startSpan();

  QTextDocument* m_document;
  QList<Span> m_spans;
  QList<Span> m_rest; // checked only when askCheckRest agrees
  std::function<bool()> m_askCheckRest;
  int m_spanIndex = -1;
  QTextBlock m_block;   // the next block to walk
  QTextBlock m_current; // the block of the last segment
  QTextCursor m_selection;
};

// The word at the caret (or the selection when there is one), as a cursor selecting it; no selection when the
// caret touches no word.
QTextCursor wordAtCursor(const QTextCursor& cursor);

// The word before the caret back to the previous delimiter (the editor's delimiters; apostrophes belong to the
// word) replaced by its auto-correct entry, as one undo step. Returns whether a replacement was made.
bool autoCorrectBeforeCursor(QTextCursor& cursor, const SpellChecker& checker);

} // namespace qv
