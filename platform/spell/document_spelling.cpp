// Smart-mode walk of a QTextDocument for the interactive spell check, word at the caret, auto-correct.
// QtGui only: no widgets.
#include "platform/spell/document_spelling.h"
#include "platform/text/edit_block.h"

#include "platform/spell/spell_checker.h"
#include "platform/text/word_count.h"

#include <QTextDocument>

namespace qv {
namespace {

// Apostrophes (ASCII and U+2019) count as word characters, so "don't" stays one word; combining
// marks stay with their letters.
bool isWordCharacter(QChar c)
{
  return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('\'') || c == QChar(0x2019);
}

QChar characterAt(const QTextDocument* document, int position)
{
  return document->characterAt(position);
}

// The caret moved back to the start of the word it stands in, so no word is checked in two halves.
int wordStartAt(const QTextDocument* document, int position)
{
  // Example: caret at 8 inside "the quick" steps back to 4, the start of "quick"; the loop stops
  // at 0.
  while (position > 0 && isWordCharacter(characterAt(document, position - 1)))
    --position;
  return position;
}

} // namespace

DocumentTextSource::DocumentTextSource(QTextDocument* document, const QTextCursor& cursor,
                                       std::function<bool()> askCheckRest)
    : m_document(document), m_askCheckRest(std::move(askCheckRest))
{
  // characterCount() includes the final paragraph separator, so the last checkable position is one
  // less.
  const int end = m_document->characterCount() - 1;
  if (cursor.hasSelection()) {
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    addSpan(from, to);
    // addSpan always appends to m_spans, so it builds the rest there and then swaps it into
    // m_rest. Example: selection 10..20 in a 100-character document gives spans [10,20] and rest
    // [20,99], [0,10].
    const QList<Span> selection = m_spans;
    m_spans.clear();
    addSpan(to, end);
    addSpan(0, from);
    m_rest = m_spans;
    m_spans = selection;
    return;
  }
  const int caret = wordStartAt(m_document, cursor.position());
  // The span after the caret comes first, then the wrap-around; with the caret at 0 the second
  // span is empty and skipped.
  addSpan(caret, end);
  addSpan(0, caret);
}

void DocumentTextSource::addSpan(int from, int to)
{
  // Empty or reversed ranges add no span, so an empty selection part or a caret at an end never
  // yields an empty pass.
  if (from >= to)
    return;
  // Cursors, not ints, so span bounds move with the replacements made during the walk.
  QTextCursor start(m_document);
  start.setPosition(from);
  QTextCursor finish(m_document);
  finish.setPosition(to);
  m_spans.append({start, finish});
}

bool DocumentTextSource::startSpan()
{
  ++m_spanIndex;
  // The rest is asked about only once the selection's spans are used up and rest remains; on
  // agreement it is appended and checked in the same walk.
  if (m_spanIndex >= m_spans.size() && !m_rest.isEmpty() && m_askCheckRest && m_askCheckRest()) {
    m_spans += m_rest;
    m_rest.clear();
  }
  if (m_spanIndex >= m_spans.size())
    return false;
  // The walk resumes at the block holding the span's start, even when that start lies mid-block.
  m_block = m_document->findBlock(m_spans.at(m_spanIndex).start.position());
  return true;
}

bool DocumentTextSource::nextSegment(SpellSegment& segment)
{
  for (;;) {
    // A new span is needed on the first call (no block yet), after the document's last block, or
    // when the next block starts at or past the current span's end.
    if (!m_block.isValid() || (m_spanIndex >= 0 && m_block.position() >= m_spans.at(m_spanIndex).end.position())) {
      if (!startSpan())
        return false;
    }
    const Span& span = m_spans.at(m_spanIndex);
    const QTextBlock block = m_block;
    m_block = m_block.next();
    const int blockStart = block.position();
    const int from = qMax(span.start.position(), blockStart) - blockStart;
    // Clips the span to this block in block-local offsets; -1 drops the block separator. Example:
    // block at 50 of length 11 with span 55..200 gives from 5, to 10.
    const int to = qMin(span.end.position(), blockStart + block.length() - 1) - blockStart;
    if (from >= to)
      continue; // an empty paragraph

    // Remembered so replace() and select() can turn the checker's block offsets into document
    // positions.
    m_current = block;
    // The whole block text is passed with the range, so the checker sees the surrounding words.
    segment = {block.text(), from, to};
    return true;
  }
}

void DocumentTextSource::replace(int offset, int length, const QString& text)
{
  QTextCursor cursor(m_document);
  cursor.setPosition(m_current.position() + offset);
  cursor.setPosition(m_current.position() + offset + length, QTextCursor::KeepAnchor);
  {
    // Scoped so the single insertion forms one undo step.
    const EditBlock step(cursor);
    cursor.insertText(text);
  }
  // The earlier selection no longer matches the changed text.
  m_selection = QTextCursor();
}

void DocumentTextSource::select(int offset, int length)
{
  m_selection = QTextCursor(m_document);
  m_selection.setPosition(m_current.position() + offset);
  m_selection.setPosition(m_current.position() + offset + length, QTextCursor::KeepAnchor);
}

QTextCursor wordAtCursor(const QTextCursor& cursor)
{
  // A selection is taken as the word as it is, unchanged.
  if (cursor.hasSelection())
    return cursor;
  const QTextDocument* document = cursor.document();
  const QTextBlock block = cursor.block();
  int from = cursor.position();
  int to = from;
  // Both scans stay inside the caret's block; the end bound excludes the separator.
  while (from > block.position() && isWordCharacter(characterAt(document, from - 1)))
    --from;
  while (to < block.position() + block.length() - 1 && isWordCharacter(characterAt(document, to)))
    ++to;
  QTextCursor word(cursor);
  word.setPosition(from);
  // With no word character on either side the cursor is collapsed at the caret.
  if (to > from)
    word.setPosition(to, QTextCursor::KeepAnchor);
  return word;
}

bool autoCorrectBeforeCursor(QTextCursor& cursor, const SpellChecker& checker)
{
  if (cursor.hasSelection())
    return false;
  const QTextDocument* document = cursor.document();
  const int caret = cursor.position();
  int from = caret;
  // Unlike wordAtCursor, this stops only at the editor's delimiters, so apostrophes and other
  // non-delimiters stay in the word.
  while (from > cursor.block().position() && !isWordDelimiter(characterAt(document, from - 1)))
    --from;
  // Nothing was typed since the last delimiter, so there is no word to correct.
  if (from == caret)
    return false;
  QTextCursor word(cursor);
  word.setPosition(from);
  word.setPosition(caret, QTextCursor::KeepAnchor);
  const QString replacement = checker.autoCorrect(word.selectedText());
  // An empty answer means the word has no auto-correct entry.
  if (replacement.isEmpty())
    return false;
  {
    const EditBlock step(word);
    word.insertText(replacement);
  }
  // After insertText the word cursor sits at the end of the replacement, so the caret follows a
  // change in length: "teh" at 10..13 becomes "the" with the caret at 13, "dont" at 10..14 becomes
  // "don't" with it at 15.
  cursor.setPosition(word.position());
  return true;
}

} // namespace qv
