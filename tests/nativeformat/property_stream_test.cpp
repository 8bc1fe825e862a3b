// The tagged property encoding: smallest integers, name tables, the string and identifier rules, sets,
// collections, skipping every tag, and the failures a reader must report.
#include "nativeformat/property_stream.h"
#include "nativeformat/style_tables.h"
#include "tests/nativeformat/native_test_util.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::rvf;
using qv::test::shortString;

namespace {

QByteArray written(const std::function<void(PropertyWriter&)>& write)
{
  // Runs the write callback against a fresh writer bound to the returned buffer.
  QByteArray out;
  PropertyWriter w(out);
  write(w);
  return out;
}

TEST(PropertyStream, IntegersTakeTheSmallestForm)
{
  const struct {
    qint64 value;
    QByteArray bytes;
  } cases[] = {{127, QByteArray("\x02\x7F", 2)},
               {128, QByteArray("\x03\x80\x00", 3)},
               {-128, QByteArray("\x02\x80", 2)},
               {-129, QByteArray("\x03\x7F\xFF", 3)},
               {40000, QByteArray("\x04\x40\x9C\x00\x00", 5)},
               {-40000, QByteArray("\x04\xC0\x63\xFF\xFF", 5)},
               {qint64(1) << 40, QByteArray("\x13\x00\x00\x00\x00\x00\x01\x00\x00", 9)}};
  for (const auto& c : cases) {
    EXPECT_EQ(written([&](PropertyWriter& w) { w.integer(c.value); }), c.bytes) << c.value;
    // The eight-byte form is only checked on writing, because readInteger rejects tag 0x13, as
    // WrongTagForTheTypeFails expects.
    if (c.value < INT32_MIN || c.value > INT32_MAX)
      continue;
    PropertyReader r(c.bytes);
    qint64 v = 0;
    ASSERT_TRUE(r.readInteger(&v));
    EXPECT_EQ(v, c.value);
  }
}

TEST(PropertyStream, ColoursAndCursorsUseTheirNameTables)
{
  // An identifier value: tag 7 followed by a length-prefixed name.
  const auto ident = [](const char* name) { return "\x07" + shortString(name); };
  EXPECT_EQ(written([](PropertyWriter& w) { w.integerWithNames(0x00003030, NameTable::Color); }),
            ident("clOliveGreen"));
  EXPECT_EQ(written([](PropertyWriter& w) { w.integerWithNames(0x000000FF, NameTable::Color); }), ident("clRed"));
  // A colour with no name in the table falls back to a plain four-byte integer, low byte first.
  EXPECT_EQ(written([](PropertyWriter& w) { w.integerWithNames(0x00123456, NameTable::Color); }),
            QByteArray("\x04\x56\x34\x12\x00", 5));
  // Writing -22 picks "crSizeAll", while reading below also maps "crSize" to -22, so one value has
  // two accepted names and only one written name.
  EXPECT_EQ(written([](PropertyWriter& w) { w.integerWithNames(-22, NameTable::Cursor); }), ident("crSizeAll"));
  EXPECT_EQ(written([](PropertyWriter& w) { w.integerWithNames(238, NameTable::Charset); }),
            ident("EASTEUROPE_CHARSET"));
  const struct {
    const char* name;
    NameTable table;
    qint64 value;
  } reads[] = {{"crSize", NameTable::Cursor, -22},  {"crZoomOut", NameTable::Cursor, -193},
               {"clnone", NameTable::Color, 0x1FFFFFFF}, {"clWindowText", NameTable::Color, qint32(0x80000008)},
               {"OEM_CHARSET", NameTable::Charset, 255}};
  for (const auto& c : reads) {
    PropertyReader r(ident(c.name));
    qint64 v = 0;
    ASSERT_TRUE(r.readIntegerWithNames(&v, c.table)) << c.name;
    EXPECT_EQ(v, c.value) << c.name;
  }
  PropertyReader unknown(ident("clNoSuchColour"));
  qint64 v = 0;
  // A name missing from the table fails the read instead of giving a default.
  EXPECT_FALSE(unknown.readIntegerWithNames(&v, NameTable::Color));
}

TEST(PropertyStream, StringRuleChoosesTheEncoding)
{
  const QString u = QStringLiteral("\u00DC");
  const struct {
    const char* name;
    QString text;
    quint8 tag;
  } cases[] = {{"umlaut-word", u + "ber", 20},   {"umlaut-alone", u, 18},
               {"ascii", "Normal", 6},           {"long-ascii", QString(300, 'a'), 12},
               {"chinese", QStringLiteral("\u4E2D\u6587"), 18}};
  for (const auto& c : cases) {
    const QByteArray bytes = written([&](PropertyWriter& w) { w.string(c.text); });
    ASSERT_FALSE(bytes.isEmpty());
    // The first byte is the tag the string rule chose for that text; each case must also read back
    // whole, leaving nothing behind.
    EXPECT_EQ(quint8(bytes[0]), c.tag) << c.name;
    PropertyReader r(bytes);
    QString back;
    ASSERT_TRUE(r.readString(&back)) << c.name;
    EXPECT_EQ(back, c.text) << c.name;
    EXPECT_TRUE(r.atEnd()) << c.name;
  }
  EXPECT_EQ(written([&](PropertyWriter& w) { w.string(u + "ber"); }), QByteArray("\x14\x05\0\0\0\xC3\x9C" "ber", 10));
}

TEST(PropertyStream, IdentifierRuleMapsSpecialNamesToTags)
{
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {{"false", QByteArray(1, '\x08')}, {"TRUE", QByteArray(1, '\x09')}, {"Null", QByteArray(1, '\0')},
               {"NIL", QByteArray(1, '\x0D')},   {"rvaLeft", "\x07" + shortString("rvaLeft")}};
  for (const auto& c : cases)
    EXPECT_EQ(written([&](PropertyWriter& w) { w.identifier(c.name); }), c.bytes) << c.name;
}

TEST(PropertyStream, SetsListMembersInOrderEndedByAnEmptyString)
{
  const NameList names{"fsBold", "fsItalic", "fsUnderline"};
  // No bits set gives the set tag and a bare terminating empty string.
  EXPECT_EQ(written([&](PropertyWriter& w) { w.set(0, names); }), QByteArray("\x0B\x00", 2));
  const QByteArray two = written([&](PropertyWriter& w) { w.set(5, names); });
  // Bits 5 = 1 + 4 selects the first and third names, written in list order.
  EXPECT_EQ(two, "\x0B" + shortString("fsBold") + shortString("fsUnderline") + QByteArray(1, '\0'));
  PropertyReader r(two);
  quint32 bits = 0;
  ASSERT_TRUE(r.readSet(&bits, names));
  EXPECT_EQ(bits, 5u);
  PropertyReader bad("\x0B" + shortString("fsWide") + QByteArray(1, '\0'));
  // A member name missing from the list fails the whole set.
  EXPECT_FALSE(bad.readSet(&bits, names));
}

TEST(PropertyStream, EveryTagCanBeSkipped)
{
  const QByteArray collection = QByteArray("\x0E\x02\x05\x01", 4) + shortString("A") + QByteArray("\x02\x01\x00\x00", 4);
  // The entries are listed by tag, so the position of each entry equals its tag number and failure
  // messages can name the tag.
  const QByteArray values[] = {
    QByteArray(1, '\0'), QByteArray("\x01\x02\x01\x06\x01x\x00", 7), QByteArray("\x02\x01", 2),
    QByteArray("\x03\x01\x02", 3), QByteArray("\x04\x01\x02\x03\x04", 5), QByteArray("\x05") + QByteArray(10, 'x'),
    "\x06" + shortString("abc"), "\x07" + shortString("clRed"), QByteArray("\x08"), QByteArray("\x09"),
    QByteArray("\x0A\x02\0\0\0xy", 7), "\x0B" + shortString("a") + QByteArray(1, '\0'),
    QByteArray("\x0C\x01\0\0\0z", 6), QByteArray("\x0D"), collection, QByteArray("\x0F") + QByteArray(4, 'x'),
    QByteArray("\x10") + QByteArray(8, 'x'), QByteArray("\x11") + QByteArray(8, 'x'),
    QByteArray("\x12\x01\0\0\0A\0", 7), QByteArray("\x13") + QByteArray(8, 'x'), QByteArray("\x14\x01\0\0\0z", 6)};
  int tag = 0;
  for (const QByteArray& v : values) {
    // The trailing "!" must remain after the skip, which proves the skip stopped at the value's
    // exact end.
    PropertyReader r(v + "!");
    EXPECT_TRUE(r.skipValue()) << "tag " << tag << ": " << r.error().toStdString();
    EXPECT_EQ(r.remaining(), 1) << "tag " << tag;
    PropertyReader truncated(v.first(v.size() - 1));
    // One-byte values have nothing left to truncate, so only longer ones must fail when cut short.
    if (v.size() > 1) {
      EXPECT_FALSE(truncated.skipValue()) << "truncated tag " << tag;
    }
    ++tag;
  }
  // 0x15 is the first tag past the last one listed above, so it must fail.
  PropertyReader outside(QByteArray("\x15", 1));
  EXPECT_FALSE(outside.skipValue());
  PropertyReader negative(QByteArray("\x0A\xFF\xFF\xFF\xFF", 5));
  // A length of FF FF FF FF read as a signed 32-bit number is negative, which the skip must
  // reject.
  EXPECT_FALSE(negative.skipValue());
}

TEST(PropertyStream, WrongTagForTheTypeFails)
{
  QString s;
  qint64 i = 0;
  bool b = false;
  // Each read expects one particular tag and fails on any other, including an integer given to
  // readBoolean.
  EXPECT_FALSE(PropertyReader(QByteArray("\x02\x01", 2)).readString(&s));
  EXPECT_FALSE(PropertyReader("\x06" + shortString("1")).readInteger(&i));
  EXPECT_FALSE(PropertyReader(QByteArray("\x02\x01", 2)).readBoolean(&b));
  EXPECT_FALSE(PropertyReader(QByteArray("\x13\0\0\0\0\0\0\0\0", 9)).readInteger(&i));
}

TEST(StyleTables, EmptyCollectionIsTwoBytesAndDefaultsAreOmitted)
{
  EXPECT_EQ(writeListStyleTable({}), QByteArray("\x0E\x00", 2));
  doc::TFontInfo plain;
  plain.styleName.clear();
  plain.fontName.clear();
  // With both names cleared, the single style writes no properties: a count of 1, then two empty
  // strings.
  EXPECT_EQ(writeTextStyleTable({plain}), QByteArray("\x0E\x01\x00\x00", 4));
  QList<doc::TFontInfo> back;
  ASSERT_TRUE(readTextStyleTable(writeTextStyleTable({plain}), &back).ok);
  ASSERT_EQ(back.size(), 1);
  // The reader fills in the defaults "Font Style" and "Arial" for names that were not written.
  EXPECT_EQ(back[0].styleName, "Font Style");
  EXPECT_EQ(back[0].fontName, "Arial");
}

TEST(StyleTables, EveryPropertyAwayFromItsDefaultRoundTrips)
{
  doc::TFontInfo f;
  f.baseStyleNo = 2;
  f.standard = false;
  f.styleTemplateId = 7;
  f.charset = 204;
  f.fontName = "Courier New";
  f.size = 13;
  f.style = doc::FontStyle::Italic | doc::FontStyle::StrikeOut;
  f.vShift = -30;
  f.color = doc::clNone;
  f.backColor = 0x00123456;
  f.hoverBackColor = doc::clWindow;
  f.hoverColor = 0x00003030;
  f.styleEx = doc::FontStyleEx::AllCaps;
  f.jump = true;
  f.jumpCursor = -21;
  f.charScale = 80;
  f.charSpacing = 3;
  f.biDiMode = doc::BiDiMode::RightToLeft;
  f.protection = doc::TextProtection::StickToBottom | doc::TextProtection::ModifyProtect;
  f.options = 3;
  f.nextStyleNo = 0;
  f.unicode = true;
  // Single bits in the modified masks check that those fields survive the round trip as well.
  f.modifiedProperties = 1u << 25;
  QList<doc::TFontInfo> fonts;
  ASSERT_TRUE(readTextStyleTable(writeTextStyleTable({f}), &fonts).ok);
  EXPECT_EQ(fonts, QList<doc::TFontInfo>{f});

  doc::TParaInfo p;
  p.firstIndent = -10;
  p.alignment = doc::Alignment::Justify;
  p.border = {3, 2, 0xFF, doc::BorderStyle::ThickOutside, {false, true, false, true}, {1, 2, 3, 4}};
  p.background = {0x00FF00, {5, 6, 7, 8}};
  p.lineSpacing = 12;
  p.lineSpacingType = doc::LineSpacingType::SpaceBetween;
  p.options = doc::ParaOption::KeepWithNext;
  p.tabs = {{doc::TabAlign::Center, 0, "-"}};
  p.nextParaNo = 1;
  p.defStyleNo = 0;
  p.modifiedProperties1 = 1u << 26;
  p.modifiedProperties2 = 1u << 7;
  QList<doc::TParaInfo> paras;
  ASSERT_TRUE(readParaStyleTable(writeParaStyleTable({p}), &paras).ok);
  EXPECT_EQ(paras, QList<doc::TParaInfo>{p});

  doc::TRVListInfo l;
  l.lstId = 99;
  l.oneLevelPreview = true;
  doc::TRVListLevel lv;
  lv.listType = doc::ListType::Picture;
  lv.pictureClass = "TBitmap";
  lv.pictureData = "BMdata";
  lv.markerAlignment = doc::MarkerAlignment::Right;
  lv.font = {161, 0xFF, -16, "Symbol", doc::FontPitch::Fixed, doc::FontStyle::Bold};
  lv.options = doc::ListOption::LegalStyleNumbering;
  lv.hasImageList = true;
  lv.imageListTag = 4;
  lv.formatStringW = QStringLiteral("\u2022");
  lv.formatString = "\x01.";
  doc::TRVListLevel gif;
  gif.pictureClass = "TGIFImage";
  gif.pictureData = "GIF89a...";
  l.levels = {lv, gif};
  const QByteArray bytes = writeListStyleTable({l});
  // A picture level is written as "Picture.Data" with a block holding the class name and then the
  // data, each length-prefixed.
  const QByteArray picture = shortString("Picture.Data") + "\x0A" + QByteArray("\x12\0\0\0", 4) + shortString("TBitmap")
                             + QByteArray("\x06\0\0\0", 4) + "BMdata";
  EXPECT_TRUE(bytes.contains(picture));
  // Format strings are written as hexadecimal character codes: U+2022 gives "2022", and "\x01."
  // gives "01" then "2E".
  EXPECT_TRUE(bytes.contains("FormatStringWCode\x06\x04" "2022"));
  EXPECT_TRUE(bytes.contains("FormatStringCode\x06\x04" "012E"));
  QList<doc::TRVListInfo> lists;
  ASSERT_TRUE(readListStyleTable(bytes, &lists).ok);
  EXPECT_EQ(lists, QList<doc::TRVListInfo>{l});
}

TEST(StyleTables, ListStyleWithoutIdentityGetsOne)
{
  QList<doc::TRVListInfo> lists;
  ASSERT_TRUE(readListStyleTable(writeListStyleTable({doc::TRVListInfo()}), &lists).ok);
  ASSERT_EQ(lists.size(), 1);
  // The reader assigns a positive identity when the written style carries none.
  EXPECT_GE(lists[0].lstId, 1);
}

TEST(StyleTables, UnknownPropertyIsSkippedOthersKept)
{
  // One style: a name, an unknown "Glow" property with a list value, Size 14, and SingleSymbols
  // set to true.
  const QByteArray table = QByteArray("\x0E\x01", 2) + shortString("StyleName") + "\x06" + shortString("A")
                           + shortString("Glow") + QByteArray("\x01\x02\x05\x06\x01x\x00", 7) + shortString("Size")
                           + QByteArray("\x02\x0E", 2) + shortString("SingleSymbols") + "\x09" + QByteArray(2, '\0');
  QList<doc::TFontInfo> fonts;
  const StyleTableResult r = readTextStyleTable(table, &fonts);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  // The unknown property is reported but does not fail the table, and the properties after it are
  // still applied.
  EXPECT_TRUE(r.unknownProperty);
  ASSERT_EQ(fonts.size(), 1);
  EXPECT_EQ(fonts[0].styleName, "A");
  EXPECT_EQ(fonts[0].size, 14);
  // The test expects SingleSymbols to set both of these protection flags.
  EXPECT_EQ(fonts[0].protection, doc::TextProtection::StyleProtect | doc::TextProtection::DoNotAutoSwitch);
}

TEST(StyleTables, BadValuesFailTheTable)
{
  const QByteArray rows[] = {
    QByteArray("\x01\x00", 2),                                                               // not a collection
    QByteArray("\x0E\x01", 2) + shortString("Size") + "\x06" + shortString("big") + QByteArray(2, '\0'),
    QByteArray("\x0E\x01", 2) + shortString("BiDiMode") + "\x07" + shortString("rvbdUp") + QByteArray(2, '\0'),
    QByteArray("\x0E\x01", 2) + shortString("Size") + "\x02",                                  // truncated
    QByteArray("\x0E\x01", 2) + shortString("Glow") + "\x16" + QByteArray(2, '\0'),            // tag 22
  };
  for (const QByteArray& row : rows) {
    QList<doc::TFontInfo> fonts;
    // Each row must fail: wrong outer tag, a string where a number belongs, an unknown enum name,
    // a truncated value, and an undefined tag.
    EXPECT_FALSE(readTextStyleTable(row, &fonts).ok) << row.toHex().toStdString();
  }
}

} // namespace
