// Word splitting and word-shape tests for spell checking. QtCore only.
#include "platform/spell/spell_words.h"

#include "platform/text/address_detection.h"

namespace qv {
namespace {

// Letters, digits and combining marks make up a word's body, so a base letter followed by its
// accent marks stays inside one word.
bool isWordCore(QChar c)
{
  return c.isLetterOrNumber() || c.isMark();
}

bool isInnerJoiner(QChar c)
{
  // Both apostrophe forms and the hyphen join only when a word character follows them, which
  // appendChunkWords checks, so "dogs'" ends before its apostrophe and "a--b" gives two words.
  return c == QLatin1Char('\'') || c == QChar(0x2019) || c == QLatin1Char('-');
}

bool isLineBreak(QChar c)
{
  return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
         || c == QChar::ParagraphSeparator;
}

// Only the first non-space character of [lineStart, lineEnd) decides, and a line of spaces alone
// is not quoted.
bool isQuotedLine(const QString& text, int lineStart, int lineEnd)
{
  for (int i = lineStart; i < lineEnd; ++i) {
    if (text.at(i).isSpace())
      continue;
    return text.at(i) == QLatin1Char(kQuoteCharacter);
  }
  return false;
}

bool isAddressChunk(const QString& chunk)
{
  return classifyAddress(stripWordPunctuation(chunk)).isAddress() || classifyAddress(chunk).isAddress();
}

// Words of one chunk [from, to): runs of word characters joined by single apostrophes or hyphens.
void appendChunkWords(const QString& text, int from, int to, QList<SpellWord>& words)
{
  int i = from;
  while (i < to) {
    if (!isWordCore(text.at(i))) {
      ++i;
      continue;
    }
    int end = i + 1;
    // Trace "don't!": d, o and n advance end one at a time; at the apostrophe the next character
    // is "t", so end jumps two; "!" stops the loop, giving the word "don't" of length 5.
    while (end < to) {
      if (isWordCore(text.at(end)))
        ++end;
      else if (isInnerJoiner(text.at(end)) && end + 1 < to && isWordCore(text.at(end + 1)))
        end += 2;
      else
        break;
    }
    words.append({i, end - i, text.mid(i, end - i)});
    i = end;
  }
}

void appendLineWords(const QString& text, int lineStart, int lineEnd, const SpellOptions& options,
                     QList<SpellWord>& words)
{
  int i = lineStart;
  while (i < lineEnd) {
    while (i < lineEnd && text.at(i).isSpace())
      ++i;
    int end = i;
    while (end < lineEnd && !text.at(end).isSpace())
      ++end;
    // Chunks are runs between whitespace; an address chunk gives no words at all, any other chunk
    // is split further by appendChunkWords.
    if (end > i && !(options.internetAddresses && isAddressChunk(text.mid(i, end - i))))
      appendChunkWords(text, i, end, words);
    i = end;
  }
}

int letterCount(const QString& word)
{
  int letters = 0;
  for (const QChar c : word)
    letters += c.isLetter() ? 1 : 0;
  return letters;
}

} // namespace

QString stripWordPunctuation(const QString& word)
{
  int start = 0;
  int end = word.size();
  while (start < end && !isWordCore(word.at(start)))
    ++start;
  while (end > start && !isWordCore(word.at(end - 1)))
    --end;
  return word.mid(start, end - start);
}

QList<SpellWord> spellWords(const QString& paragraph, const SpellOptions& options)
{
  QList<SpellWord> words;
  int lineStart = 0;
  // The loop runs while lineStart <= size, so an empty paragraph, or the empty line after a final
  // break, is still visited once and simply gives no words.
  while (lineStart <= paragraph.size()) {
    int lineEnd = lineStart;
    while (lineEnd < paragraph.size() && !isLineBreak(paragraph.at(lineEnd)))
      ++lineEnd;
    if (!(options.quotedText && isQuotedLine(paragraph, lineStart, lineEnd)))
      appendLineWords(paragraph, lineStart, lineEnd, options, words);
    // Steps over exactly one break character, so "\r\n" leaves an empty line between the two,
    // which adds nothing.
    lineStart = lineEnd + 1;
  }
  return words;
}

bool hasDigit(const QString& word)
{
  for (const QChar c : word) {
    if (c.isDigit())
      return true;
  }
  return false;
}

bool isAbbreviation(const QString& word)
{
  // Non-letters are ignored, so "MP3" (two capital letters) is an abbreviation while "A" or "I2"
  // has too few letters.
  if (letterCount(word) < 2)
    return false;
  for (const QChar c : word) {
    if (c.isLetter() && !c.isUpper())
      return false;
  }
  return true;
}

bool hasDualCapitals(const QString& word)
{
  // "HEllo": H and E are capitals, the rest has no capital and at least one small letter, so true;
  // "HE3" has no small letter and gives false.
  if (word.size() < 3 || !word.at(0).isUpper() || !word.at(1).isUpper())
    return false;
  bool sawLower = false;
  for (int i = 2; i < word.size(); ++i) {
    if (word.at(i).isUpper())
      return false;
    sawLower = sawLower || word.at(i).isLower();
  }
  return sawLower;
}

bool hasMixedCapitals(const QString& word)
{
  // Words caught by the dual-capital or all-capital rules are excluded here so they are reported
  // only under their own rule; "McKay" has the inner capital K and small letters, so true.
  if (hasDualCapitals(word) || isAbbreviation(word))
    return false;
  bool innerCapital = false;
  bool lower = false;
  for (int i = 0; i < word.size(); ++i) {
    innerCapital = innerCapital || (i > 0 && word.at(i).isUpper());
    lower = lower || word.at(i).isLower();
  }
  return innerCapital && lower;
}

} // namespace qv
