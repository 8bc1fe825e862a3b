// Counts words and characters over every paragraph of a QTextDocument, table cells included. No widgets.
#include "platform/text/word_count.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace qv {
namespace {

// The word count asks the progress callback only when the count reaches a multiple of this.
constexpr int kProgressInterval = 500;

// These characters are left out of CountCharacters. Tabs and separators still separate words,
// through isWordDelimiter's isSpace.
bool isNonText(QChar c)
{
  return c == QChar::ObjectReplacementCharacter || c == QChar::LineSeparator || c == QLatin1Char('\t')
         || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

} // namespace

bool isWordDelimiter(QChar c)
{
  // Built once on the first call.
  static const QString kPunctuation = QStringLiteral(".,;:!?\"()[]{}<>/\\|\u201C\u201D\u201E\u00AB\u00BB");
  return c.isSpace() || kPunctuation.contains(c) || c == QChar::ObjectReplacementCharacter;
}

qint64 countWordsInText(const QString& text)
{
  qint64 words = 0;
  bool inWord = false;
  // A word is counted at each step from a delimiter, or from the start, into a non-delimiter:
  // "don't stop." gives 2.
  for (const QChar c : text) {
    const bool delimiter = isWordDelimiter(c);
    if (!delimiter && !inWord)
      ++words;
    inWord = !delimiter;
  }
  return words;
}

bool isSymbolCharFormat(const QTextCharFormat& format)
{
  // Only the first listed family decides; a fragment with no family is never a symbol run.
  const QStringList families = format.fontFamilies().toStringList();
  const QString family = families.isEmpty() ? QString() : families.first();
  return family.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0
         || family.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive)
         || family.compare(QLatin1String("Webdings"), Qt::CaseInsensitive) == 0;
}

qint64 countWords(const QTextDocument& document, const WordCountProgress& progress, bool* complete)
{
  qint64 words = 0;
  if (complete)
    *complete = true;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    // Reset for each block, so a word never continues into the next paragraph.
    bool inWord = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      // A symbol run both ends the current word and adds none: "ab", a Wingdings run, then "cd"
      // counts 2.
      if (isSymbolCharFormat(fragment.charFormat())) {
        inWord = false;
        continue;
      }
      for (const QChar c : fragment.text()) {
        const bool delimiter = isWordDelimiter(c);
        const bool startsWord = !delimiter && !inWord;
        inWord = !delimiter;
        if (!startsWord)
          continue;
        // Short-circuiting means an empty progress never stops the count. Stopping returns the
        // words so far and clears complete.
        if (++words % kProgressInterval == 0 && progress && !progress(words)) {
          if (complete)
            *complete = false;
          return words;
        }
      }
    }
  }
  return words;
}

qint64 CountCharacters(const QTextDocument& document)
{
  qint64 characters = 0;
  // Spaces and punctuation count as characters, and symbol-font text is counted too, unlike in
  // countWords.
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      for (const QChar c : it.fragment().text()) {
        if (!isNonText(c))
          ++characters;
      }
    }
  }
  return characters;
}

WordCountResult countWordsAndCharacters(const QTextDocument& document, const WordCountProgress& progress)
{
  WordCountResult result;
  result.words = countWords(document, progress, &result.complete);
  // Runs in full even when the word count was stopped, so characters are never partial.
  result.characters = CountCharacters(document);
  return result;
}

QString formatThousands(qint64 value)
{
  const bool negative = value < 0;
  QString digits = QString::number(negative ? -value : value);
  // Commas are inserted from the right in steps of three: "1234567" takes one at 4 ("1234,567"),
  // then one at 1 ("1,234,567").
  for (int at = digits.size() - 3; at > 0; at -= 3)
    digits.insert(at, QLatin1Char(','));
  return negative ? QLatin1Char('-') + digits : digits;
}

QString wordCountMessage(qint64 words, qint64 characters)
{
  // The two lines are separated by CR LF.
  return formatThousands(words) + QStringLiteral(" words in current file.\r\n") + formatThousands(characters)
         + QStringLiteral(" characters in current file.");
}

} // namespace qv
