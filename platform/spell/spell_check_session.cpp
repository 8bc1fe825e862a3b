// The interactive spell check's steps over a text source. No widgets.
#include "platform/spell/spell_check_session.h"

#include "platform/text/word_count.h"

namespace qv {
namespace {

// True when the range starts at or after from and ends by the segment's end. checkText looks at
// the whole paragraph, so this drops problems before the checking point and problems past the part
// the source handed over.
bool isInside(const SpellRange& range, const SpellSegment& segment, int from)
{
  return range.start >= from && range.start + range.length <= segment.to;
}

} // namespace

SpellCheckSession::SpellCheckSession(SpellChecker& checker, SpellTextSource& source)
    : m_checker(checker), m_source(source)
{
}

// Empty when no problem is current. That is the case after the last problem and right after a
// replacement.
QString SpellCheckSession::currentWord() const
{
  return m_hasCurrent ? m_segment.text.mid(m_current.start, m_current.length) : QString();
}

QStringList SpellCheckSession::suggestions() const
{
  // A repeated word is spelled right, so it gets no dictionary suggestions.
  if (!m_hasCurrent || m_current.issue == SpellIssue::RepeatedWord)
    return {};
  return m_checker.suggestions(currentWord());
}

// Runs the checker over the whole paragraph rather than over its tail, so the repeated-word test
// still sees the word before offset. Only problems at or after offset are kept.
void SpellCheckSession::recheckFrom(int offset)
{
  m_ranges.clear();
  for (const SpellRange& range : m_checker.checkText(m_segment.text)) {
    if (isInside(range, m_segment, offset))
      m_ranges.append(range);
  }
}

bool SpellCheckSession::nextInSegment()
{
  while (!m_ranges.isEmpty()) {
    const SpellRange range = m_ranges.takeFirst();
    const QString word = m_segment.text.mid(range.start, range.length);
    // A word put on Ignore All after this paragraph's ranges were collected is skipped here rather
    // than shown.
    if (range.issue == SpellIssue::NotInDictionary && m_checker.isIgnored(word))
      continue; // ignored after this paragraph was checked
    // Set before the Change All lookup because replaceCurrent works on m_current.
    m_current = range;
    m_hasCurrent = true;
    const auto automatic = m_changeAll.constFind(word);
    // Change All only fires for dictionary misses, so a repeated or dual-capital hit on the same
    // word is still shown. replaceCurrent rebuilds the ranges past the replacement, and the loop
    // carries on with those.
    if (automatic != m_changeAll.cend() && range.issue == SpellIssue::NotInDictionary) {
      replaceCurrent(automatic.value());
      continue;
    }
    m_source.select(range.start, range.length);
    return true;
  }
  m_hasCurrent = false;
  return false;
}

bool SpellCheckSession::findNext()
{
  if (m_finished)
    return false;
  while (!nextInSegment()) {
    if (!m_source.nextSegment(m_segment)) {
      m_finished = true;
      return false;
    }
    // Words are counted once per segment, over from..to of the segment just fetched, before any
    // replacement changes it.
    m_wordsChecked += m_checker.countWords(m_segment.text.mid(m_segment.from, m_segment.to - m_segment.from));
    recheckFrom(m_segment.from);
  }
  return true;
}

void SpellCheckSession::replaceCurrent(const QString& replacement)
{
  int start = m_current.start;
  int length = m_current.length;
  // Deleting a repeated word also takes the blanks before it. In "the  the", with the second word
  // at 5, start moves back to 3 and length grows from 3 to 5, leaving "the".
  if (replacement.isEmpty() && m_current.issue == SpellIssue::RepeatedWord) {
    while (start > 0 && m_segment.text.at(start - 1).isSpace()) {
      --start;
      ++length;
    }
  }
  // The source and the local copy get the same edit, so the offsets in m_segment keep matching the
  // source.
  m_source.replace(start, length, replacement);
  m_segment.text.replace(start, length, replacement);
  // Keeps the segment end in step with the change in length: a 5-letter word replaced by 3 letters
  // pulls to back by 2.
  m_segment.to += int(replacement.size()) - length;
  m_hasCurrent = false;
  // Checking resumes just after the inserted text, so the replacement itself is not flagged again.
  recheckFrom(start + int(replacement.size()));
}

bool SpellCheckSession::ignore()
{
  const QString word = currentWord();
  if (m_onIgnored && !word.isEmpty())
    m_onIgnored(word);
  return findNext();
}

bool SpellCheckSession::ignoreAll()
{
  const QString word = currentWord();
  if (!word.isEmpty()) {
    m_checker.ignoreAll(word);
    if (m_onIgnored)
      m_onIgnored(word);
  }
  return findNext();
}

bool SpellCheckSession::add()
{
  const QString word = currentWord();
  // Reset on each Add. An empty word (no current problem) counts as no failure.
  m_addFailed = !word.isEmpty() && !m_checker.addToUserDictionary(word);
  return findNext();
}

bool SpellCheckSession::change(const QString& replacement)
{
  if (m_hasCurrent)
    replaceCurrent(replacement);
  return findNext();
}

bool SpellCheckSession::changeAll(const QString& replacement)
{
  const QString word = currentWord();
  // An empty replacement is not remembered, so Change All on a repeated word deletes only this
  // one.
  if (!word.isEmpty() && !replacement.isEmpty())
    m_changeAll.insert(word, replacement);
  return change(replacement);
}

QString spellCheckCompleteMessage(int wordsChecked)
{
  return QStringLiteral("The spelling check is complete.\r\n%1 words checked.").arg(formatThousands(wordsChecked));
}

} // namespace qv
