// Line parser rules: quoting, empty fields, trailing delimiters, multi-character delimiters, Error state.
#include "merge/csv_string_info.h"

#include <gtest/gtest.h>

using qv::CsvStringInfo;

namespace {

struct ParseCase {
  const char* name;
  QString line;
  QString delimiter;
  QStringList fields;
};

// Q in the examples is one double-quote character.
QString q(QString s)
{
  // Takes the string by value, so the replace works on the caller's copy; for example q("QaQQbQ")
  // yields the seven characters "a""b" with the quotes real.
  return s.replace(QLatin1Char('Q'), QLatin1Char('"'));
}

// Each row is one rule of the line parser: a delimiter that ends the line adds no empty field but
// one that starts it does, so "," alone gives one empty field and ",," gives two. A quote opens a
// quoted field only as the field's first character, and an unclosed one runs to the end of the
// line. With the two-character delimiter ";;" the line is never split.
const ParseCase kCases[] = {
    {"plain", "a,b,c", ",", {"a", "b", "c"}},
    {"empty-middle-field", "a,,b", ",", {"a", "", "b"}},
    {"delimiter-last-gives-no-empty-field", "a,b,", ",", {"a", "b"}},
    {"delimiter-first-gives-empty-field", ",a", ",", {"", "a"}},
    {"only-delimiter", ",", ",", {""}},
    {"two-delimiters", ",,", ",", {"", ""}},
    {"quoted-with-delimiter", q("Qx,yQ,z"), ",", {"x,y", "z"}},
    {"doubled-quote-kept", q("QaQQbQ,c"), ",", {q("aQQb"), "c"}},
    {"unclosed-quote-runs-to-end", q("Qabc,def"), ",", {"abc,def"}},
    {"quote-not-opening-is-ordinary", q(" QaQ,b"), ",", {q(" QaQ"), "b"}},
    {"quote-inside-plain-field", q("aQb,c"), ",", {q("aQb"), "c"}},
    {"quoted-last-field", q("a,QbQ"), ",", {"a", "b"}},
    {"empty-quoted-field", q("QQ,a"), ",", {"", "a"}},
    {"lone-quote", q("Q"), ",", {""}},
    {"quoted-then-text-before-delimiter", q("QaQb,c"), ",", {q("aQb,c")}},
    {"spaces-not-trimmed", " a , b ", ",", {" a ", " b "}},
    {"semicolon-makes-comma-ordinary", "a,b;c", ";", {"a,b", "c"}},
    {"tab", "a\tb\t\tc", "\t", {"a", "b", "", "c"}},
    {"two-char-delimiter-never-splits", "a;;b;;c", ";;", {"a;;b;;c"}},
    {"two-char-delimiter-quoted", q("QaQ;;b"), ";;", {q("aQ;;b")}},
    {"pipe", "x|y", "|", {"x", "y"}},
    {"non-latin", QString::fromUtf8("Zürich,Łódź,東京"), ",", {QString::fromUtf8("Zürich"), QString::fromUtf8("Łódź"),
                                                               QString::fromUtf8("東京")}},
};

// A fixture with no state of its own: each entry of kCases becomes one test through GetParam.
class ParseLine : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseLine, GivesExpectedFields)
{
  const ParseCase& c = GetParam();
  CsvStringInfo parser;
  // The delimiter is set before the source string, because the fields read back below come from
  // the setSourceString call.
  parser.setDelimiter(c.delimiter);
  parser.setSourceString(c.line);
  // The instance path and the static parseLine must give the same fields, and a non-empty line
  // must leave Error false.
  EXPECT_EQ(parser.FieldList(), c.fields);
  EXPECT_FALSE(parser.Error());
  EXPECT_EQ(parser.SourceString(), c.line);
  EXPECT_EQ(CsvStringInfo::parseLine(c.line, c.delimiter), c.fields);
}

INSTANTIATE_TEST_SUITE_P(Table, ParseLine, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (ch == '-')
                               ch = '_';
                           return n;
                         });

} // namespace

// Error is true on a fresh parser, cleared by any non-empty line and set again by an empty one.
// The default delimiter is a comma.
TEST(CsvStringInfo, ErrorIsSetAtCreationAndByEmptyLineOnly)
{
  CsvStringInfo parser;
  EXPECT_TRUE(parser.Error());
  EXPECT_EQ(parser.Delimiter(), ",");
  parser.setSourceString("a,b");
  EXPECT_FALSE(parser.Error());
  parser.setSourceString("");
  EXPECT_TRUE(parser.Error());
  EXPECT_TRUE(parser.FieldList().isEmpty()) << "the field list is cleared at every parse";
  parser.setSourceString("x");
  EXPECT_FALSE(parser.Error());
  EXPECT_EQ(parser.FieldList(), QStringList{"x"});
}

// An empty delimiter is stored as a comma, so "a,b" still splits in two after setDelimiter("").
TEST(CsvStringInfo, EmptyDelimiterStoresComma)
{
  CsvStringInfo parser;
  parser.setDelimiter(";");
  EXPECT_EQ(parser.Delimiter(), ";");
  parser.setDelimiter("");
  EXPECT_EQ(parser.Delimiter(), ",");
  parser.setSourceString("a,b");
  EXPECT_EQ(parser.FieldList(), (QStringList{"a", "b"}));
}
