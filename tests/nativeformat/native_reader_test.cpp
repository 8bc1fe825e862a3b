// Reading: versions, data-unit modes, style names, unknown records and properties, paragraph rules,
// checkpoints, text conversions, style tables on load and insertion, document records, and every failure.
#include "nativeformat/native_format.h"
#include "nativeformat/pictures.h"
#include "nativeformat/style_tables.h"
#include "support/little_endian.h"
#include "support/scoped_config_home.h"
#include "tests/nativeformat/native_test_util.h"
#include "tests/nativeformat/sample_documents.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;
using doc::ItemKind;
namespace ItemFlag = doc::ItemFlag;
namespace RvfWarning = rvf::RvfWarning;

namespace {

// A document with the example sheet plus a Unicode style 1 and a Russian style 2.
doc::Document target()
{
  // Style 1 is a Unicode copy of style 0, and style 2 is a copy with charset 204. Tests pick them
  // with style numbers 1 and 2 in record headers.
  doc::Document d;
  d.styles = exampleStyleSheet();
  doc::TFontInfo wide = d.styles.textStyles[0];
  wide.unicode = true;
  d.styles.textStyles.append(wide);
  doc::TFontInfo russian = d.styles.textStyles[0];
  russian.charset = 204;
  d.styles.textStyles.append(russian);
  return d;
}

// load uses the default settings. Tests that need options call LoadDocumentStream directly.
rvf::ReadResult load(doc::Document& d, const QByteArray& bytes)
{
  return rvf::LoadDocumentStream(d, bytes);
}

// texts collects each item's text in order. Items without text contribute an empty string, as the
// marker cases show.
QStringList texts(const doc::ItemList& items)
{
  QStringList out;
  for (const doc::Item& i : items)
    out.append(i.text);
  return out;
}

TEST(NativeReader, StreamWithoutVersionHasNoItemFlagsOrQuotedTags)
{
  doc::Document d = target();
  // Without a -8 version line, the header has no flags field and the tag is taken literally, quote
  // included. A paragraph number of -1 makes an item continue its paragraph.
  const auto r = load(d, lines({"0 1 0 0 \"tag", "plain", "0 1 -1 0 x", "more"}));
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  ASSERT_EQ(d.items.size(), 2u);
  EXPECT_EQ(d.items[0].tag, "\"tag");
  EXPECT_EQ(d.items[1].tag, "x");
  EXPECT_TRUE(d.items[1].continuesParagraph());
}

TEST(NativeReader, VersionOnePointTwoReadsItemFlagsButNotQuotedTags)
{
  doc::Document d = target();
  // At version 1.2 the fourth field, 4, becomes StartsLine, but the tag stays literal. At 1.3 a
  // quoted tag is unquoted, so "q ""x""" reads as q "x".
  ASSERT_TRUE(load(d, lines({"-8 1 2", "0 1 0 4 0 \"q\"", "line"})).ok);
  EXPECT_EQ(d.items[0].flags, ItemFlag::StartsLine);
  EXPECT_EQ(d.items[0].tag, "\"q\"");
  doc::Document e = target();
  ASSERT_TRUE(load(e, lines({"-8 1 3", "0 1 0 4 0 \"q \"\"x\"\"\"", "line"})).ok);
  EXPECT_EQ(e.items[0].tag, "q \"x\"");
}

TEST(NativeReader, HexadecimalUnitsInEveryPlace)
{
  doc::TFontInfo big;
  big.styleName = "Big";
  big.size = 20;
  const QByteArray table = rvf::writeTextStyleTable({big, big});
  // The layout block declares size 25 and ends in 2, which is read as RightToLeft. Its sixth
  // value, 4, lands in bottomMargin.
  const QByteArray layout = le32({0, 25, 1, 2, 3, 4, 5, 6}) + "\x02";
  doc::Document d = target();
  // Every payload here is hex text: the style table, the layout in upper case, the two-character
  // UTF-16 run "Ab", and the GIF picture in upper case.
  const auto r = load(d, lines({"-8 1 3", "-9 2 0 0 0 0 1", "RVStyle1", table.toHex(), "-9 2 0 0 0 0 3", "",
                                layout.toHex().toUpper(), "1 1 0 8 3 0", QByteArray("A\0b\0", 4).toHex(),
                                "-3 3 0 0 0 0 0", "", "TGIFImage",
                                readFixture(dataPath("native/tiny.gif")).toHex().toUpper()}));
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(d.styles.textStyles.size(), 2);
  EXPECT_EQ(d.styles.textStyles[1].size, 20);
  ASSERT_TRUE(d.layout);
  EXPECT_EQ(d.layout->bottomMargin, 4);
  EXPECT_EQ(d.layout->biDiMode, doc::BiDiMode::RightToLeft);
  ASSERT_EQ(d.items.size(), 2u);
  EXPECT_EQ(d.items[0].text, "Ab");
  EXPECT_EQ(d.items[1].picture.data, readFixture(dataPath("native/tiny.gif")));
  // The loaded table {big, big} replaces the target's three styles, and big is not Unicode, so
  // style 1 is no longer Unicode when the run is read.
  EXPECT_EQ(r.warnings, RvfWarning::ConvFromUnicode); // UTF-16 text in a style that is not Unicode
}

TEST(NativeReader, StyleNamesInPlaceOfNumbers)
{
  doc::Document d = target();
  d.styles.textStyles[2].styleName = "Russian \"R\"";
  d.styles.paraStyles.append(doc::TParaInfo());
  d.styles.paraStyles[1].styleName = "Second";
  // A quoted name looks up a style by styleName, with "" inside the quotes standing for one quote.
  // Unknown names fall back to style 0 and para 0 without failing.
  ASSERT_TRUE(load(d, lines({"-8 1 3", "\"Russian \"\"R\"\"\" 1 \"Second\" 0 0 0", "x", "\"Nobody\" 1 \"None\" 0 0 0",
                             "y"})).ok);
  EXPECT_EQ(d.items[0].styleNo, 2);
  EXPECT_EQ(d.items[0].paraNo, 1);
  EXPECT_EQ(d.items[1].styleNo, 0);
  EXPECT_EQ(d.items[1].paraNo, 0);
}

TEST(NativeReader, UnknownRecordsAreSkippedWhole)
{
  doc::Document d = target();
  // The -14 block itself contains CRLFs, so the reader must skip it by its declared length, not by
  // scanning for line ends. The -9 record with collection 6 is skipped too.
  const auto r = load(d, lines({"-8 1 3", "-13 2 0 0 0 0", "data one", "data two", "-14 2 0 0 2 0", "head"})
                             + block("\r\nbinary\r\n") + lines({"-9 1 0 0 0 0 6", "numbering", "0 1 0 0 0 0", "kept"}));
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(texts(d.items), QStringList{"kept"});
}

TEST(NativeReader, UnknownStylePropertyIsAWarning)
{
  // The table holds one style with a property the reader does not know. The style is still read,
  // and it replaces the target's three text styles.
  const QByteArray table = QByteArray("\x0E\x01", 2) + shortString("Sparkle") + "\x09" + QByteArray(2, '\0');
  doc::Document d = target();
  const auto r = load(d, lines({"-8 1 3", "-9 2 0 0 2 0 1", "RVStyle1"}) + block(table) + lines({"0 1 0 0 0 0", "x"}));
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.warnings, RvfWarning::UnknownStyleProps);
  // warningNames turns each set bit into its name.
  EXPECT_EQ(rvf::warningNames(r.warnings), QStringList{"UnknownStyleProps"});
  EXPECT_EQ(d.styles.textStyles.size(), 1);
}

TEST(NativeReader, FailuresKeepWhatWasReadBefore)
{
  const QByteArray head = lines({"-8 1 3", "0 1 0 0 0 0", "before"});
  const struct {
    const char* name;
    QByteArray tail;
  } rows[] = {
    {"two-spaces", lines({"0 1  0 0 0 0", "x"})},
    {"plus-sign", lines({"+0 1 0 0 0 0", "x"})},
    {"missing-crlf-before-block", "-9 2 0 0 2 0 1\r\nRVStyle1\n" + block(QByteArray("\x0E\x00", 2))},
    {"no-collection-tag", lines({"-9 2 0 0 2 0 1", "RVStyle1"}) + block("\x01\x00")},
    {"text-style-out-of-range", lines({"7 1 0 0 0 0", "x"})},
    {"para-style-out-of-range", lines({"0 1 3 0 0 0", "x"})},
    {"unknown-picture-class", lines({"-3 3 0 0 2 0 0", "", "TWebPImage"}) + block("x")},
    {"control", lines({"-5 3 0 0 2 0 0", "", "TButton"}) + block("TPF0")},
    {"table-unknown-property", lines({"-60 3 0 0 2 0 ", "", "1"}) + block("TPF0\x0aTRVTableSW\x00\x05T.Fog\x08\x00\x00")},
    {"table-missing-signature", lines({"-60 3 0 0 2 0 ", "", "1"}) + block("TPF1")},
    {"bad-background-picture", lines({"-7 2 0 0 2 0 1 0", "TBitmap"}) + block("not a bitmap")},
    {"ends-inside-record", lines({"0 3 0 0 0 0"})},
    {"negative-block-length", lines({"-13 1 0 0 2 0"}) + le32({-1})},
    {"block-longer-than-stream", lines({"-13 1 0 0 2 0"}) + le32({100}) + "short"},
    {"layout-size-below-25", lines({"-9 2 0 0 2 0 3", ""}) + block(le32({0, 24}) + QByteArray(24, '\0'))},
    {"layout-shorter-than-size", lines({"-9 2 0 0 2 0 3", ""}) + block(le32({0, 25}) + QByteArray(20, '\0'))},
    {"layout-malformed-hex", lines({"-9 2 0 0 0 0 3", "", "00112"})},
    {"tail-not-a-number", lines({"-11 0 0 0 0 0 x 0 1 0"})},
  };
  // Every row follows the same good head, so the check on "before" shows that a failure never
  // rolls back items already read.
  for (const auto& row : rows) {
    doc::Document d = target();
    const auto r = load(d, head + row.tail);
    EXPECT_FALSE(r.ok) << row.name;
    EXPECT_FALSE(r.error.isEmpty()) << row.name;
    EXPECT_EQ(texts(d.items), QStringList{"before"}) << row.name;
  }
}

TEST(NativeReader, ParagraphRulesOnInsertion)
{
  doc::Document d = target();
  d.styles.paraStyles.append(doc::TParaInfo());
  // "first" has -1 but nothing to continue, so it starts a paragraph with para 0. "same" continues
  // "second" and takes its para 1. "after line" follows a line item, so it starts anew with para
  // 0. Flag 2 on "new page" gives StartsNewPage.
  ASSERT_TRUE(load(d, lines({"-8 1 3", "0 1 -1 1 0 0", "first", "0 1 1 0 0 0", "second", "0 1 -1 1 0 0", "same",
                             "-1 0 0 0 0 0", "0 1 -1 1 0 0", "after line", "0 1 1 2 0 0", "new page"})).ok);
  ASSERT_EQ(d.items.size(), 6u);
  EXPECT_FALSE(d.items[0].continuesParagraph());
  EXPECT_EQ(d.items[0].paraNo, 0);
  EXPECT_TRUE(d.items[2].continuesParagraph());
  EXPECT_EQ(d.items[2].paraNo, 1);
  EXPECT_EQ(d.items[3].kind, ItemKind::Line);
  // A line record without colour or width fields gets clNone and width 1.
  EXPECT_EQ(d.items[3].lineColor, doc::clNone);
  EXPECT_EQ(d.items[3].lineWidth, 1);
  EXPECT_FALSE(d.items[4].continuesParagraph());
  EXPECT_EQ(d.items[4].paraNo, 0);
  EXPECT_EQ(d.items[5].flags, ItemFlag::StartsNewPage);
}

TEST(NativeReader, CheckpointsAttachToTheNextItemOrTheEnd)
{
  doc::Document d = target();
  // Each -2 checkpoint attaches to the next item, taking the name from its line, the tag, and the
  // two trailing flags. The -12 record is a tab item. A checkpoint with no later item becomes
  // endCheckpoint.
  ASSERT_TRUE(load(d, lines({"-8 1 3", "-2 1 0 0 0 \"t\" 1 1", "first", "0 1 0 0 0 0", "a", "-12 0 0 0 0 0",
                             "-2 1 0 0 0 0", "last"})).ok);
  ASSERT_EQ(d.items.size(), 2u);
  EXPECT_EQ(d.items[0].checkpoint, (doc::Checkpoint{"first", "t", true, true}));
  EXPECT_EQ(d.items[1].kind, ItemKind::Tab);
  EXPECT_EQ(d.endCheckpoint, (doc::Checkpoint{"last", "", false, false}));
}

TEST(NativeReader, TextFollowsItsStyleWithConversionWarnings)
{
  doc::Document d = target();
  // The bytes under style 2 decode with its charset. The UTF-16 run under non-Unicode style 0 is
  // converted down to "?z", losing what it cannot hold. Single-byte text under style 1 is
  // converted up and marked UnicodeText.
  const auto r = load(d, lines({"-8 1 3", "2 1 0 0 0 0", "\xC0\xE1"}) + "0 1 0 8 0 0\r\n"
                             + QByteArray("\xA9\x03z\0\x29\x20", 6) + lines({"1 1 0 0 0 0", "caf\xE9"}));
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(texts(d.items), (QStringList{QStringLiteral("\u0410\u0431"), "?z", QStringLiteral("caf\u00E9")}));
  EXPECT_EQ(d.items[1].flags & ItemFlag::UnicodeText, 0);
  EXPECT_EQ(d.items[2].flags & ItemFlag::UnicodeText, ItemFlag::UnicodeText);
  // Each conversion direction sets its own warning bit, and both are expected here.
  EXPECT_EQ(r.warnings, RvfWarning::ConvFromUnicode | RvfWarning::ConvToUnicode);
}

TEST(NativeReader, TextRecordWithoutLinesIsOneEmptyRun)
{
  doc::Document d = target();
  // A text header with a line count of 0 still yields one empty item, and that item keeps the
  // header's tag and paragraph continuation.
  ASSERT_TRUE(load(d, lines({"-8 1 3", "0 1 0 0 0 0", "a", "0 0 -1 1 0 \"t\""})).ok);
  EXPECT_EQ(texts(d.items), (QStringList{"a", ""}));
  EXPECT_EQ(d.items[1].tag, "t");
  EXPECT_TRUE(d.items[1].continuesParagraph());
}

TEST(NativeReader, ZeroByteAndLoneLineEndsEndALine)
{
  doc::Document d = target();
  // The explicit length of 25 keeps the embedded zero byte in the stream. A lone "\n", a lone
  // "\r", the zero byte and "\r\n" each end a line.
  ASSERT_TRUE(load(d, QByteArray("-8 1 3\n0 3 0 0 0 0\ra\0b\r\nc", 25)).ok);
  EXPECT_EQ(texts(d.items), (QStringList{"a", "b", "c"}));
}

TEST(NativeReader, MarkersCheckTheirListAndEndWithAnEmptyText)
{
  doc::Document d = target();
  // The marker fields give list 5, level 1, start 3 and reset. Target has no list 5, so listNo
  // becomes -1 with ConvUnknownStyles. The next line sets extras, and an empty continuing text
  // follows.
  const auto r = load(d, lines({"-8 1 3", "-11 1 0 0 0 0 5 1 3 1", "spacing=2"}));
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.warnings, RvfWarning::ConvUnknownStyles);
  ASSERT_EQ(d.items.size(), 2u);
  EXPECT_EQ(d.items[0].listNo, -1);
  EXPECT_EQ(d.items[0].level, 1);
  EXPECT_EQ(d.items[0].startFrom, 3);
  EXPECT_TRUE(d.items[0].reset);
  EXPECT_EQ(d.items[0].extras.spacing, 2);
  EXPECT_EQ(d.items[1].kind, ItemKind::Text);
  EXPECT_TRUE(d.items[1].continuesParagraph());
  EXPECT_TRUE(d.items[1].text.isEmpty());
}

TEST(NativeReader, LoadReplacesNonEmptyTablesAndClearsTheDocument)
{
  doc::Document d = target();
  // Extra para styles, old properties and an old item show that a load clears all of them.
  for (int i = 0; i < 4; ++i)
    d.styles.paraStyles.append(doc::TParaInfo());
  d.properties = {"Old=1"};
  d.items.push_back(doc::textItem("old", 0, 0));
  const QByteArray paras = rvf::writeParaStyleTable({doc::TParaInfo(), doc::TParaInfo(), doc::TParaInfo()});
  // The three-entry para table replaces the existing one, so para 2 in the last header is valid
  // only against the new table. The empty text table leaves the text styles alone.
  ASSERT_TRUE(load(d, lines({"-8 1 3", "-9 2 0 0 2 0 2", "RVStyle1"}) + block(paras)
                        + lines({"-9 2 0 0 2 0 1", "RVStyle1"}) + block(QByteArray("\x0E\x00", 2))
                        + lines({"0 1 2 0 0 0", "new"})).ok);
  EXPECT_EQ(d.styles.paraStyles.size(), 3);
  EXPECT_EQ(d.styles.textStyles.size(), 3); // the empty table left them
  EXPECT_TRUE(d.properties.isEmpty());
  EXPECT_EQ(texts(d.items), QStringList{"new"});
}

// A table that came after items would otherwise leave their style numbers pointing past its end.
TEST(NativeReader, StyleTableAfterItemsMergesInsteadOfReplacing)
{
  doc::Document d = target();
  doc::TFontInfo big;
  big.size = 40;
  const QByteArray table = rvf::writeTextStyleTable({big});
  // "russian" already uses style 2, so the table that follows is merged. Its single entry is
  // appended as index 3, and "big", written with style 0, is read as 3.
  const auto r = load(d, lines({"-8 1 3", "2 1 0 0 0 0", "russian", "-9 2 0 0 2 0 1", "RVStyle1"}) + block(table)
                             + lines({"0 1 0 0 0 0", "big"}));
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  ASSERT_EQ(d.styles.textStyles.size(), 4);
  EXPECT_EQ(d.items[0].styleNo, 2);
  EXPECT_EQ(d.items[1].styleNo, 3);
  EXPECT_EQ(d.styles.textStyles[3].size, 40);
  doc::Document again;
  // A save and reload of the merged document checks that it still forms a readable stream.
  EXPECT_TRUE(rvf::LoadDocumentStream(again, rvf::saveDocumentBytes(d)).ok);
}

TEST(NativeReader, LayoutWithPageRangeFieldsAndLongerBlocks)
{
  // The declared size counts the bytes after the first two values. Six fields plus the bidi byte
  // make 25, the page range adds 16 for 41, and 19 bytes the reader skips bring it to 60.
  const QByteArray fields = le32({1, 2, 3, 4, 5, 6}) + "\x01";
  const QByteArray pageRange = le32({1, 0, -1, 2});
  const struct {
    const char* name;
    QByteArray block;
    bool startsInside;
  } rows[] = {{"size-25", le32({0, 25}) + fields, false},
              {"size-41", le32({0, 41}) + fields + pageRange, true},
              {"size-60", le32({0, 60}) + fields + pageRange + QByteArray(19, '\x7F'), true}};
  for (const auto& row : rows) {
    doc::Document d = target();
    const auto r = load(d, lines({"-8 1 3", "-9 2 0 0 2 0 3", ""}) + block(row.block) + lines({"0 1 0 0 0 0", "x"}));
    ASSERT_TRUE(r.ok) << row.name << ": " << r.error.toStdString();
    ASSERT_TRUE(d.layout) << row.name;
    EXPECT_EQ(d.layout->leftMargin, 1) << row.name;
    EXPECT_EQ(d.layout->maxTextWidth, 6) << row.name;
    EXPECT_EQ(d.layout->biDiMode, doc::BiDiMode::LeftToRight) << row.name;
    EXPECT_EQ(d.layout->startsInsideParagraph, row.startsInside) << row.name;
    EXPECT_EQ(d.layout->firstListLevel, row.startsInside ? 2 : 0) << row.name;
  }
  // A stream without a layout record leaves an existing layout untouched, unlike properties and
  // items.
  doc::Document kept = target();
  kept.layout = doc::TRVLayoutInfo{9, 9, 9, 9, 9, 9};
  ASSERT_TRUE(load(kept, lines({"-8 1 3", "0 1 0 0 0 0", "x"})).ok);
  EXPECT_EQ(kept.layout->leftMargin, 9);
}

TEST(NativeReader, BadPictureDataBecomesThePlaceholder)
{
  // A binary block that is not a PNG and a hex payload "ZZ" that is not hex both become the
  // placeholder bitmap with InvalidPicture. An unknown class, by contrast, fails the load.
  for (const QByteArray& tail : {lines({"-3 3 0 0 2 0 0", "", "TPNGObject"}) + block("not a png"),
                                 lines({"-3 3 0 0 0 0 0", "", "TPNGObject", "ZZ"})}) {
    doc::Document d = target();
    const auto r = load(d, lines({"-8 1 3"}) + tail);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.warnings, RvfWarning::InvalidPicture);
    ASSERT_EQ(d.items.size(), 1u);
    EXPECT_EQ(d.items[0].picture.className, "TBitmap");
    EXPECT_EQ(d.items[0].picture.data, rvf::placeholderBitmap());
  }
}

TEST(NativeReader, IgnoreOptionsTurnUnknownClassesIntoWarnings)
{
  rvf::RvfSettings s;
  // With both options set, the unknown picture class and the control become warnings instead of
  // the failures seen in the failures table. Neither leaves an item.
  s.options |= rvf::RvfOption::IgnoreUnknownPicFmt | rvf::RvfOption::IgnoreUnknownCtrls;
  doc::Document d = target();
  const auto r = rvf::LoadDocumentStream(d, lines({"-8 1 3", "-3 3 0 0 2 0 0", "", "TWebP"}) + block("x")
                                                + lines({"-5 3 0 0 2 0 0", "", "TButton"}) + block("TPF0")
                                                + lines({"0 1 0 0 0 0", "after"}), s);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.warnings, RvfWarning::UnknownPicFmt | RvfWarning::UnknownCtrls);
  EXPECT_EQ(texts(d.items), QStringList{"after"});
}

// Each pass wraps the current stream in a one-cell table, writing the inner stream's size as the
// C.Data length, so every level grows.
QByteArray nestedTables(int depth)
{
  QByteArray inner = lines({"-8 1 3", "0 1 0 0 0 0", "core"});
  for (int i = 0; i < depth; ++i) {
    const QByteArray object = "TPF0" + shortString("TRVTableSW") + QByteArray(1, '\0') + shortString("C")
                              + QByteArray("\x02\x01\x02\x01\x01\x02\x01\x02\x01", 9) + shortString("TD")
                              + QByteArray(1, '\0') + shortString("C.Data") + "\x0A" + le32({qint32(inner.size())})
                              + inner + QByteArray(5, '\0');
    inner = lines({"-8 1 3", "-60 3 0 0 2 0 ", "", "1"}) + block(object);
  }
  return inner;
}

TEST(NativeReader, NestedTablesReadUpToTheDepthLimit)
{
  doc::Document d = target();
  // Thirty levels load. From the outermost table, 29 steps into cell (0, 0) reach the innermost
  // table, whose cell holds "core".
  ASSERT_TRUE(load(d, nestedTables(30)).ok);
  const doc::Item* item = &d.items.front();
  for (int i = 1; i < 30; ++i)
    item = &item->table->cell(0, 0).items.front();
  EXPECT_EQ(item->table->cell(0, 0).items.front().text, "core");
  doc::Document deep = target();
  // Two hundred levels pass the reader's depth limit, and this is reported as an error naming the
  // nesting.
  const auto r = load(deep, nestedTables(200));
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.contains("nested deeper")) << r.error.toStdString();
}

TEST(NativeReader, CellListMustMatchTheTable)
{
  // The helper wraps a cell list in a table object. Each row checks whether the cells fit the grid
  // declared before them: exact and spanned fit, while missing, extra, span-too-wide and huge are
  // refused.
  const auto table = [](const QByteArray& cells) {
    return lines({"-8 1 3", "-60 3 0 0 2 0 ", "", "1"})
           + block("TPF0" + shortString("TRVTableSW") + QByteArray(1, '\0') + shortString("C") + cells
                   + QByteArray(2, '\0'));
  };
  const QByteArray cell = QByteArray("\x02\x01\x02\x01", 4) + shortString("TD") + QByteArray(3, '\0');
  const QByteArray spanned = QByteArray("\x02\x02\x02\x01", 4) + shortString("TD") + QByteArray(3, '\0');
  const struct {
    const char* name;
    QByteArray cells;
    bool ok;
  } rows[] = {{"exact", QByteArray("\x02\x01\x02\x02\x01", 5) + cell + cell + QByteArray(1, '\0'), true},
              {"spanned", QByteArray("\x02\x01\x02\x02\x01", 5) + spanned + QByteArray(1, '\0'), true},
              {"missing", QByteArray("\x02\x01\x02\x02\x01", 5) + cell + QByteArray(1, '\0'), false},
              {"extra", QByteArray("\x02\x01\x02\x02\x01", 5) + cell + cell + cell + QByteArray(1, '\0'), false},
              {"span-too-wide", QByteArray("\x02\x01\x02\x02\x01", 5) + QByteArray("\x02\x03\x02\x01", 4)
                                    + shortString("TD") + QByteArray(4, '\0'), false},
              {"huge", QByteArray("\x04\xFF\xFF\x00\x00\x04\xFF\xFF\x00\x00\x01", 11), false}};
  for (const auto& row : rows) {
    doc::Document d = target();
    EXPECT_EQ(load(d, table(row.cells)).ok, row.ok) << row.name;
  }
}

TEST(NativeReader, InsertionMergesStylesAndIgnoresDocumentRecords)
{
  doc::Document d = target();
  d.items.push_back(doc::textItem("a", 0, 0));
  d.items.push_back(doc::textItem("z", 0, 0));
  d.properties = {"Keep=1"};
  doc::Document source = target();
  doc::TFontInfo green = source.styles.textStyles[0];
  green.color = 0x008000;
  // The source table is [Russian, green], so "russian" uses style 0 and "green" uses style 1.
  source.styles.textStyles = {source.styles.textStyles[2], green};
  doc::TRVListInfo list;
  list.lstId = 77;
  list.levels = {doc::TRVListLevel()};
  source.styles.listStyles = {list};
  source.properties = {"Other=2"};
  source.layout = doc::TRVLayoutInfo{1, 1, 1, 1, 1, 1};
  source.items = {doc::textItem("russian", 0, 0), doc::textItem("green", 1, 0)};
  doc::Item marker;
  marker.kind = ItemKind::Marker;
  source.items.push_back(marker);
  source.items.push_back(doc::textItem("entry", 1, 0, ItemFlag::ContinuesParagraph));
  // Inserting at 1 puts the items between "a" and "z". Russian equals the existing style 2 and is
  // reused, green is appended as 3, and list 77 becomes list 0. The source's properties and layout
  // are ignored.
  const auto r = rvf::InsertDocumentStream(d, rvf::saveDocumentBytes(source), 1);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(texts(d.items), (QStringList{"a", "russian", "green", "", "entry", "z"}));
  EXPECT_EQ(d.items[1].styleNo, 2); // equal to the existing Russian style
  EXPECT_EQ(d.items[2].styleNo, 3); // appended
  EXPECT_EQ(d.styles.textStyles.size(), 4);
  EXPECT_EQ(d.styles.textStyles[3].color, 0x008000);
  ASSERT_EQ(d.styles.listStyles.size(), 1);
  EXPECT_EQ(d.styles.listStyles[0].lstId, 77);
  EXPECT_EQ(d.items[3].listNo, 0);
  EXPECT_EQ(d.properties, QStringList{"Keep=1"});
  EXPECT_FALSE(d.layout);
}

TEST(NativeReader, InsertionSeesTheItemsAroundIt)
{
  doc::Document d = target();
  d.styles.paraStyles.append(doc::TParaInfo());
  d.items = {doc::textItem("a", 0, 1), doc::textItem("z", 0, 0)};
  // Inserted after "a" (para 1), the first item continues a's paragraph and takes para 1. The
  // trailing checkpoint has no later inserted item, so it attaches to "z".
  ASSERT_TRUE(rvf::InsertDocumentStream(d, lines({"-8 1 3", "0 1 -1 1 0 0", "tail", "-11 0 0 0 0 0 0 0 1 0",
                                                  "-2 1 0 0 0 0", "moved"}), 1).ok);
  EXPECT_EQ(texts(d.items), (QStringList{"a", "tail", "", "", "z"}));
  EXPECT_TRUE(d.items[1].continuesParagraph());
  EXPECT_EQ(d.items[1].paraNo, 1);
  EXPECT_EQ(d.items[2].kind, ItemKind::Marker);
  EXPECT_TRUE(d.items[3].continuesParagraph()); // the marker would otherwise end its paragraph
  ASSERT_TRUE(d.items[4].checkpoint);
  EXPECT_EQ(d.items[4].checkpoint->name, "moved");
}

TEST(NativeReader, InsertMapUsesTheMostSimilarExistingStyle)
{
  doc::Document d = target();
  doc::Document source = target();
  // The source style is Russian at size 30, which matches no existing style exactly. InsertMap
  // maps it to the closest one, index 2, instead of appending, so the table stays at 3.
  doc::TFontInfo russianBig = source.styles.textStyles[2];
  russianBig.size = 30;
  source.styles.textStyles = {russianBig};
  source.items = {doc::textItem("x", 0, 0)};
  rvf::RvfSettings s;
  s.textStylesReadMode = rvf::StyleReadMode::InsertMap;
  ASSERT_TRUE(rvf::InsertDocumentStream(d, rvf::saveDocumentBytes(source), 0, s).ok);
  EXPECT_EQ(d.styles.textStyles.size(), 3);
  EXPECT_EQ(d.items[0].styleNo, 2);
}

TEST(NativeReader, BackgroundIsAppliedFromItsRecord)
{
  doc::Document d = target();
  const QByteArray bmp = readFixture(dataPath("native/tiny.bmp"));
  // The fields after the header, 2 and 255, plus the bitmap block make up the background.
  ASSERT_TRUE(load(d, lines({"-8 1 3", "-7 2 0 0 2 0 2 255", "TBitmap"}) + block(bmp) + lines({"0 1 0 0 0 0", ""}))
                  .ok);
  EXPECT_EQ(d.background, (doc::Background{2, 255, bmp}));
  // A second load into the same document replaces the background, and having no picture block
  // leaves its picture empty.
  ASSERT_TRUE(load(d, lines({"-8 1 3", "-7 0 -1 0 0 0 0 65280", "0 1 0 0 0 0", ""})).ok);
  EXPECT_EQ(d.background, (doc::Background{0, 65280, QByteArray()}));
}

} // namespace
