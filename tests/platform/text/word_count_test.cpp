// Word and character counts over documents with paragraphs, tables, pictures and symbol runs.
#include "platform/text/word_count.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {

// The seven characters of "one two" plus the five of "three" make 12. The blank counts as a
// character, while the paragraph break between the two blocks does not.
TEST(WordCount, TwoParagraphsCountBlankButNotParagraphEnd)
{
  QTextDocument document;
  document.setPlainText(QStringLiteral("one two\nthree"));
  const qv::WordCountResult result = qv::countWordsAndCharacters(document);
  EXPECT_EQ(result.words, 3);
  EXPECT_EQ(result.characters, 12);
  EXPECT_TRUE(result.complete);
}

TEST(WordCount, DelimitersSplitWordsApostropheAndHyphenDoNot)
{
  struct Case {
    const char* text;
    qint64 words;
  };
  // Punctuation, brackets, slashes, tabs and the full stop all split words, so "3.14" is two
  // words. An apostrophe or hyphen inside a word keeps it whole, and typographic quotes around one
  // word add no word.
  const Case cases[] = {
    {"", 0},           {"   ", 0},          {"don't stop", 2}, {"well-known fact", 2}, {"a,b;c:d!e?f", 6},
    {"(x) [y] {z}", 3}, {"path/to\\file", 3}, {"\u201Cquoted\u201D", 1}, {"tab\there", 2}, {"3.14", 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qv::countWordsInText(QString::fromUtf8(c.text)), c.words) << c.text;
}

// Text inside table cells is counted with the surrounding paragraphs. The words before, alpha,
// beta, gamma and after make 5; the characters are 6, 10 (with its blank), 5 and 5, and empty
// cells add nothing.
TEST(WordCount, TableCellsAreCounted)
{
  QTextDocument document;
  QTextCursor cursor(&document);
  cursor.insertText(QStringLiteral("before"));
  QTextTable* table = cursor.insertTable(2, 2);
  table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("alpha beta"));
  table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("gamma"));
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(QStringLiteral("after"));
  const qv::WordCountResult result = qv::countWordsAndCharacters(document);
  EXPECT_EQ(result.words, 5);
  EXPECT_EQ(result.characters, 6 + 10 + 5 + 5);
}

// The picture and the line separator split the letters into ab, cd and ef. The blank-wrapped run
// in the Symbol font adds no words, yet its five characters, blanks included, still count.
TEST(WordCount, PicturesAndSymbolRunsAndBreaks)
{
  QTextDocument document;
  QTextCursor cursor(&document);
  cursor.insertText(QStringLiteral("ab"));
  cursor.insertImage(QStringLiteral("nothing.png")); // a picture between letters splits the word
  cursor.insertText(QStringLiteral("cd") + QChar::LineSeparator + QStringLiteral("ef"));
  QTextCharFormat symbol;
  symbol.setFontFamilies({QStringLiteral("Symbol")});
  cursor.insertText(QStringLiteral(" abc "), symbol);
  EXPECT_EQ(qv::countWords(document), 3);
  EXPECT_EQ(qv::CountCharacters(document), 6 + 5); // the symbol run's letters are text items all the same
}

// The callback gets the running total after each 500 words, so 1234 words report 500 and 1000 but
// no final total. Returning false stops at the first report, leaves the count at 500 and clears
// complete.
TEST(WordCount, ProgressEvery500WordsAndStop)
{
  QTextDocument document;
  QString text;
  for (int i = 0; i < 1234; ++i)
    text += QStringLiteral("w ");
  document.setPlainText(text);
  QList<qint64> reports;
  const qint64 words = qv::countWords(document, [&](qint64 soFar) {
    reports << soFar;
    return true;
  });
  EXPECT_EQ(words, 1234);
  EXPECT_EQ(reports, (QList<qint64>{500, 1000}));

  bool complete = true;
  const qint64 stopped = qv::countWords(document, [](qint64) { return false; }, &complete);
  EXPECT_FALSE(complete);
  EXPECT_EQ(stopped, 500);
}

TEST(WordCount, MessageUsesThousandsSeparatorsAndCrLf)
{
  // Counts are grouped by threes with commas, and the two lines are joined by CR LF.
  EXPECT_EQ(qv::wordCountMessage(1234567, 12),
            QStringLiteral("1,234,567 words in current file.\r\n12 characters in current file."));
  EXPECT_EQ(qv::formatThousands(0), QStringLiteral("0"));
  EXPECT_EQ(qv::formatThousands(999), QStringLiteral("999"));
  EXPECT_EQ(qv::formatThousands(1000), QStringLiteral("1,000"));
}

} // namespace
