// 8-bit text by code page: the 1252 table, iconv code pages, undefined bytes, lossy encoding, the setting.
#include "platform/document/code_page.h"

#include <gtest/gtest.h>

using namespace qv::doc;

namespace {

TEST(CodePage, DecodesAndEncodesByCodePage)
{
  const struct {
    const char* name;
    int codePage;
    QByteArray bytes;
    QString text;
  } rows[] = {
    {"ascii", 1252, "plain", "plain"},
    {"1252-euro-quotes", 1252, "\x80\x93x\x94", QStringLiteral("\u20AC\u201Cx\u201D")},
    {"1252-latin", 1252, "caf\xE9", QStringLiteral("caf\u00E9")},
    {"1251-russian", 1251, "\xCF\xF0\xE8", QStringLiteral("\u041F\u0440\u0438")},
    {"1250-czech", 1250, "\x9E", QStringLiteral("\u017E")},
    {"1253-greek", 1253, "\xE1\xE2", QStringLiteral("\u03B1\u03B2")},
    {"932-japanese", 932, "\x93\xFA\x96\x7B", QStringLiteral("\u65E5\u672C")},
    {"936-chinese", 936, "\xD6\xD0", QStringLiteral("\u4E2D")},
  };
  // Each row must round-trip: decoding gives the text, and encoding that text gives the same bytes
  // back with lossless set.
  for (const auto& row : rows) {
    EXPECT_EQ(decodeAnsi(row.bytes, row.codePage), row.text) << row.name;
    bool lossless = false;
    EXPECT_EQ(encodeAnsi(row.text, row.codePage, &lossless), row.bytes) << row.name;
    EXPECT_TRUE(lossless) << row.name;
  }
}

TEST(CodePage, UndefinedBytesSurviveAndUnmappableCharactersBecomeQuestionMarks)
{
  // A byte with no character in 1252 decodes to the code point of the same value, and encoding it
  // gives the byte back.
  EXPECT_EQ(decodeAnsi("a\x81z", 1252), QStringLiteral("a\u0081z"));
  EXPECT_EQ(encodeAnsi(QStringLiteral("a\u0081z"), 1252), "a\x81z");
  EXPECT_EQ(decodeAnsi("a\x98z", 1251).size(), 3); // 0x98 is undefined in 1251
  bool lossless = true;
  // A character the code page cannot hold becomes "?" and clears lossless.
  EXPECT_EQ(encodeAnsi(QStringLiteral("\u4E2D!"), 1252, &lossless), "?!");
  EXPECT_FALSE(lossless);
  lossless = true;
  // A character outside the 16-bit range, stored as two UTF-16 units, still becomes a single "?":
  // "?x" is two bytes.
  EXPECT_EQ(encodeAnsi(QStringLiteral("\U0001F600x"), 1251, &lossless), "?x");
  EXPECT_FALSE(lossless);
}

TEST(CodePage, CharsetsMapToCodePagesAndTheSystemPageIsASetting)
{
  // Specific charsets map to fixed code pages.
  EXPECT_EQ(codePageForCharset(204), 1251);
  EXPECT_EQ(codePageForCharset(238), 1250);
  EXPECT_EQ(codePageForCharset(128), 932);
  EXPECT_EQ(codePageForCharset(1), 1252);
  // Charsets 0 and 1 follow the system code page, which is a setting and not read from the
  // machine.
  setSystemAnsiCodePage(1251);
  EXPECT_EQ(codePageForCharset(0), 1251);
  EXPECT_EQ(codePageForCharset(1), 1251);
  // Set back to 1252 so code running later in the process sees the same system page as before.
  setSystemAnsiCodePage(1252);
  EXPECT_EQ(codePageForCharset(1), 1252);
}

} // namespace
