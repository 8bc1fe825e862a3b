// Occurrence counting (case-insensitive, non-overlapping) and the "Best Guess" delimiter choice.
#include "merge/delimiter_guess.h"

#include <gtest/gtest.h>

using qv::CountOccurrences;
using qv::GuessDelimiter;

// After a match, the search resumes past its end, so "aaaa" holds "aa" twice and "aaa" once. An
// empty pattern, an empty text, or a pattern longer than the text all count zero.
TEST(CountOccurrences, CountsWithoutOverlapAndIgnoringCase)
{
  struct Case {
    QString text, pattern;
    int count;
  } cases[] = {
      {"a,b,c", ",", 2},
      {"aaaa", "aa", 2},          // no overlap
      {"aaa", "aa", 1},
      {"Hello HELLO hello", "hello", 3},
      {QString::fromUtf8("ÄäÄ"), QString::fromUtf8("ä"), 3}, // upper-case table covers the Latin-1 codes
      {QString::fromUtf8("ÿŸ"), QString::fromUtf8("ÿ"), 1},  // ÿ's capital lies outside the table
      {"abc", "", 0},
      {"", ",", 0},
      {"ab", "abc", 0},
      {"xxabcabxabc", "abc", 2},
      {QString::fromUtf8("ĀāĀ"), QString::fromUtf8("ā"), 3}, // beyond the table: compared by capitals
      {"a;;;b", ";;", 1},
      {QString(1, QChar(0x0141)) + "BAB", "ab", 1}, // U+0141 shares a shift slot with 'A'
  };
  for (const Case& c : cases)
    EXPECT_EQ(CountOccurrences(c.text, c.pattern), c.count) << c.text.toStdString() << " / " << c.pattern.toStdString();
}

TEST(CountOccurrences, LongPatternInLongText)
{
  // With 1000 repeats the case-insensitive "needle" matches each "NEEDLE". "zx" appears only
  // across the 999 joins, where one copy's final "z" meets the next copy's leading "x".
  const QString text = QString("xyzNEEDLExyz").repeated(1000);
  EXPECT_EQ(CountOccurrences(text, "needle"), 1000);
  EXPECT_EQ(CountOccurrences(text, "zx"), 999);
}

// For each candidate the smaller of the two lines' counts is taken, and the highest wins. For
// example "a,b,c,d;e;f" against "a,b;c;d" gives a comma score of min(3,1)=1 and a semicolon score
// of min(2,2)=2, so ";" wins. Ties go to tab, then comma, then semicolon, then pipe, and all zero
// gives tab. Quotes are not treated specially, so "\"a,b\";c" ties comma and semicolon at 1 and
// the comma wins.
TEST(GuessDelimiter, TakesTheHighestOfTheSmallerCounts)
{
  struct Case {
    const char* name;
    QString first, second, expected;
  } cases[] = {
      {"semicolon-by-smaller-count", "a,b,c,d;e;f", "a,b;c;d", ";"},
      {"comma", "a,b,c", "d,e,f", ","},
      {"tab", "a\tb\tc", "d\te\tf", "\t"},
      {"pipe", "a|b|c", "d|e|f", "|"},
      {"one-line-file-gets-tab", "a,b,c", "", "\t"},
      {"nothing-in-both-lines-gets-tab", "abc", "def", "\t"},
      {"tie-tab-before-comma", "a\tb,c", "d\te,f", "\t"},
      {"tie-comma-before-semicolon", "a,b;c", "d,e;f", ","},
      {"tie-semicolon-before-pipe", "a;b|c", "d;e|f", ";"},
      {"only-in-one-line-counts-zero", "a,b,c", "def", "\t"},
      {"quoted-commas-count-too", "\"a,b\";c", "\"d,e\";f", ","},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GuessDelimiter(c.first, c.second), c.expected) << c.name;
}
