// Reading delimited files: UTF-8 against the ANSI code page, byte-order mark, line ends, unreadable files.
#include "merge/csv_text.h"
#include "support/scoped_config_home.h"
#include "support/test_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

TEST(CsvText, Utf8FileKeepsAccentedNames)
{
  // The code page passed is the fallback for files that are not valid UTF-8; this file is valid,
  // so its accented names come through unchanged.
  const TextFileLines r = readTextFileLines(test::dataPath("csv/names_utf8.csv"), 1252);
  // ASSERT ends the test here on failure, so the checks below never read a failed result, and the
  // reader's error text goes into the failure message.
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.encoding, TextEncoding::Utf8);
  EXPECT_EQ(r.lines, (QStringList{"Name;City", QString::fromUtf8("José;Zürich"), QString::fromUtf8("Łukasz;Łódź")}));
}

TEST(CsvText, ByteOrderMarkIsDropped)
{
  const TextFileLines r = readTextFileLines(test::dataPath("csv/names_utf8_bom.csv"), 1252);
  ASSERT_TRUE(r.ok);
  // The first line compares equal to the bare heading only if the byte-order mark was removed
  // rather than kept as a leading character.
  EXPECT_EQ(r.lines.value(0), "Name;City");
  EXPECT_EQ(r.lines.value(1), QString::fromUtf8("José;Zürich"));
}

TEST(CsvText, NonUtf8FileDecodesInTheAnsiCodePage)
{
  // Invalid UTF-8 falls back to the given code page, and the result records which decoding was
  // used.
  const TextFileLines r = readTextFileLines(test::dataPath("csv/names_cp1252.csv"), 1252);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.encoding, TextEncoding::AnsiCodePage);
  // 0x93/0x94 are curly quotes in 1252 (C1 controls in Latin-1), so a Latin-1 reader would get them wrong.
  EXPECT_EQ(r.lines, (QStringList{"Name;City", QString::fromUtf8("José;Zürich"),
                                  QString::fromUtf8("François;“Nîmes”")}));
}

// decodeAnsi takes the code page on each call, so the same call serves any setting; a code page it
// does not know is read as 1252.
TEST(CsvText, CodePageIsASetting)
{
  // "Łódź" in 1250: A3 F3 64 9F.
  EXPECT_EQ(decodeAnsi(QByteArray("\xA3\xF3\x64\x9F"), 1250), QString::fromUtf8("Łódź"));
  EXPECT_EQ(decodeAnsi(QByteArray("\xCC\xEE\xF1\xEA\xE2\xE0"), 1251), QString::fromUtf8("Москва"));
  EXPECT_EQ(decodeAnsi(QByteArray("\x93x\x94"), 1252), QString::fromUtf8("“x”"));
  EXPECT_EQ(decodeAnsi(QByteArray("\x93x\x94"), 99999), QString::fromUtf8("“x”")) << "unknown code page reads as 1252";
  EXPECT_EQ(decodeAnsi(QByteArray("\x82\xA0"), 932), QString::fromUtf8("あ"));
}

TEST(CsvText, UndefinedBytesBecomeReplacementCharacters)
{
  // 0x81 is undefined in 1252; a lead byte without its trail at the end of a 932 file is cut short.
  EXPECT_EQ(decodeAnsi(QByteArray("a\x81" "b"), 1252), QString("a") + QChar(QChar::ReplacementCharacter) + "b");
  // The cut-short lead byte yields exactly one replacement character, not one per missing byte.
  EXPECT_EQ(decodeAnsi(QByteArray("a\x82"), 932), QString("a") + QChar(QChar::ReplacementCharacter));
}

TEST(CsvText, Utf8Validation)
{
  struct Case {
    QByteArray bytes;
    bool valid;
  } cases[] = {
      {"plain ascii", true},
      {"caf\xC3\xA9", true},
      {"\xE2\x82\xAC", true},          // euro sign
      {"\xF0\x9F\x98\x80", true},      // outside the BMP
      {"caf\xE9", false},              // 1252 é
      {"\xC0\xAF", false},             // overlong
      {"\xE0\x80\xAF", false},         // overlong
      {"\xED\xA0\x80", false},         // surrogate
      {"\xF4\x90\x80\x80", false},     // above U+10FFFF
      {"\xC3", false},                 // truncated at the end
      {"\xE2\x82", false},
      {"\x80", false},                 // stray continuation
  };
  // The failure message prints the bytes in hex, so a failing case can be told apart even when its
  // bytes are not printable.
  for (const Case& c : cases)
    EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.bytes.toHex().constData();
}

// Each of "\n", "\r\n" and a lone "\r" ends a line, and "\n\r" counts as two ends. A single final
// line end adds no empty line, while empty text still gives one empty line; for example "a\n\n"
// gives "a" and then one empty line.
TEST(CsvText, LineEndsSplitLikeATextReader)
{
  struct Case {
    QString text;
    QStringList lines;
  } cases[] = {
      {"", {""}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\n\n", {"a", ""}},
      {"a\n\rb", {"a", "", "b"}},
      {"\n", {""}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(splitTextLines(c.text), c.lines) << c.text.toStdString();
}

// An unreadable path gives a result with ok false, never an exception, and its error text names
// the path.
TEST(CsvText, MissingFileIsAResultNotACrash)
{
  const TextFileLines r = readTextFileLines("/nonexistent/folder/x.csv", 1252);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.contains("/nonexistent/folder/x.csv")) << r.error.toStdString();
  QTemporaryDir dir;
  // A directory path also fails to read as a file.
  const TextFileLines folder = readTextFileLines(dir.path(), 1252);
  EXPECT_FALSE(folder.ok);
}

TEST(CsvText, NulBytesStayInTheLine)
{
  QTemporaryDir dir;
  // The byte array is built with an explicit length of 6, so the embedded zero byte is part of the
  // data instead of ending the string.
  const TextFileLines r = readTextFileLines(qv::test::writeTemp(dir, QByteArray("a\0b,c\n", 6)), 1252);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.lines, QStringList{QString("a") + QChar(0) + "b,c"});
}
