// Writing: text runs merged into records, paragraph and line starts, Unicode text in both modes, tables with
// spans and nested streams, checkpoints, selection copies, and generated documents that round-trip exactly.
#include "nativeformat/native_format.h"
#include "support/scoped_config_home.h"
#include "tests/nativeformat/native_test_util.h"
#include "tests/nativeformat/sample_documents.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;
using doc::Item;
namespace ItemFlag = doc::ItemFlag;

namespace {

// The records after the document-level ones: everything from the first item record on.
QByteArray itemRecords(const doc::Document& d, quint32 options = rvf::programRvfOptions())
{
  // Strips the style, paragraph, layout, background and property options, so the stream holds the
  // header line and then only item records, which keeps the expected bytes in each test short.
  rvf::RvfSettings s;
  s.options = options & ~(rvf::RvfOption::SaveBack | rvf::RvfOption::SaveTextStyles
                          | rvf::RvfOption::SaveParaStyles | rvf::RvfOption::SaveLayout
                          | rvf::RvfOption::SaveDocProperties);
  const QByteArray bytes = rvf::saveDocumentBytes(d, false, s);
  // The stream header "-8 1 3" plus CR LF is exactly 8 bytes, so mid(8) removes the header and
  // nothing else.
  EXPECT_TRUE(bytes.startsWith("-8 1 3\r\n"));
  return bytes.mid(8);
}

// Text style indices used by the tests: 0 is the example sheet's "Normal", 1 is its bold copy, 2
// is a copy marked Unicode.
doc::Document withItems(doc::ItemList items)
{
  doc::Document d;
  d.styles = exampleStyleSheet();
  doc::TFontInfo bold = d.styles.textStyles[0];
  bold.style = doc::FontStyle::Bold;
  d.styles.textStyles.append(bold);
  doc::TFontInfo wide = d.styles.textStyles[0];
  wide.unicode = true;
  d.styles.textStyles.append(wide);
  d.items = std::move(items);
  return d;
}

Item continuing(const QString& text, int style)
{
  Item i = doc::textItem(text, style, 0);
  i.setContinuesParagraph();
  return i;
}

// Saves and loads with the same settings, so a test given hexOptions reads the hexadecimal form it
// wrote; a failed load prints the reader's error text.
doc::Document reread(const doc::Document& d, quint32 options = rvf::programRvfOptions())
{
  rvf::RvfSettings s;
  s.options = options;
  doc::Document out;
  const rvf::ReadResult r = rvf::LoadDocumentStream(out, rvf::saveDocumentBytes(d, false, s), s);
  EXPECT_TRUE(r.ok) << r.error.toStdString();
  return out;
}

TEST(NativeWriter, ParagraphsOfTheSameStylesShareOneRecord)
{
  const auto d = withItems({doc::textItem("one", 0, 0), doc::textItem("two", 0, 0), doc::textItem("three", 0, 0)});
  // Three paragraphs with equal style and paragraph numbers share one header line, followed by
  // their three text lines.
  EXPECT_EQ(itemRecords(d), lines({"0 3 0 0 0 0", "one", "two", "three"}));
  const doc::Document back = reread(d);
  ASSERT_EQ(back.items.size(), 3u);
  // Sharing a record must not turn the second and third paragraphs into continuations when read
  // back.
  for (const Item& i : back.items)
    EXPECT_FALSE(i.continuesParagraph());
}

TEST(NativeWriter, BoldWordInAParagraphGivesThreeRecords)
{
  const auto d = withItems({doc::textItem("before ", 0, 0), continuing("bold", 1), continuing(" after", 0)});
  // The style change to 1 and back to 0 splits the paragraph into three records, and the two
  // continuing runs get headers that differ from the paragraph-starting one.
  EXPECT_EQ(itemRecords(d), lines({"0 1 0 0 0 0", "before ", "1 1 -1 1 0 0", "bold", "0 1 -1 1 0 0", " after"}));
  EXPECT_EQ(reread(d).items, d.items);
}

TEST(NativeWriter, RunsSplitWhereStyleFlagsTagHintOrCheckpointDiffer)
{
  Item tagged = doc::textItem("b", 0, 0);
  tagged.tag = "say \"hi\"";
  Item hinted = doc::textItem("c", 0, 0);
  hinted.hint = "tip";
  Item marked = doc::textItem("d", 0, 0);
  marked.checkpoint = doc::Checkpoint{"cp", "", true, false};
  Item line = doc::textItem("e", 0, 0, ItemFlag::StartsLine);
  // Each of the last four items differs from "a" in exactly one attribute, so nothing merges; the
  // checkpoint goes out as its own "-2" record carrying the name "cp", placed before the record of
  // the item that holds it.
  const auto d = withItems({doc::textItem("a", 0, 0), tagged, hinted, marked, line});
  EXPECT_EQ(itemRecords(d), lines({"0 1 0 0 0 0", "a", "0 1 0 0 0 \"say \"\"hi\"\"\"", "b", "0 1 0 0 0 0 \"tip\"", "c",
                                   "-2 1 0 0 0 0 1 0", "cp", "0 1 0 0 0 0", "d", "0 1 0 4 0 0", "e"}));
  EXPECT_EQ(reread(d).items, d.items);
}

TEST(NativeWriter, TagsThatLookSpecialKeepTheirMeaning)
{
  Item zero = doc::textItem("z", 0, 0);
  zero.tag = "0";
  Item spaced = doc::textItem("s", 0, 0);
  spaced.tag = "a b";
  const auto d = withItems({zero, spaced});
  // Both tags are written in quotes and come back from the reader as the same strings.
  EXPECT_EQ(itemRecords(d), lines({"0 1 0 0 0 \"0\"", "z", "0 1 0 0 0 \"a b\"", "s"}));
  const doc::Document back = reread(d);
  EXPECT_EQ(back.items[0].tag, "0");
  EXPECT_EQ(back.items[1].tag, "a b");
}

TEST(NativeWriter, UnicodeTextIsRawWithBinaryAndHexadecimalWithout)
{
  Item a = doc::textItem("A", 2, 0, ItemFlag::UnicodeText);
  const auto d = withItems({a});
  // Style 2 is the Unicode copy, so with binary saving the text bytes follow the header raw, with
  // no closing CR LF.
  EXPECT_EQ(itemRecords(d), "2 1 0 8 0 0\r\n" + QByteArray("A\0\x29\x20", 4));
  const quint32 hexOptions = rvf::programRvfOptions() & ~rvf::RvfOption::SaveBinary;
  // Without SaveBinary the same run becomes a hexadecimal line, "4100", and the fifth header
  // number changes from 0 to 3.
  EXPECT_EQ(itemRecords(d, hexOptions), lines({"2 1 0 8 3 0", "4100"}));
  EXPECT_EQ(reread(d).items, d.items);
  EXPECT_EQ(reread(d, hexOptions).items, d.items);
}

TEST(NativeWriter, EmptyParagraphIsAnEmptyLineAndEmptyDocumentWritesNothing)
{
  // Even an empty paragraph writes its header and an empty text line.
  EXPECT_EQ(itemRecords(withItems({doc::textItem("", 0, 0)})), lines({"0 1 0 0 0 0", ""}));
  doc::Document empty;
  empty.properties = {"HeaderText=x"};
  // A document with no items writes nothing, even with properties set, and empty input loads as a
  // valid empty document.
  EXPECT_TRUE(rvf::saveDocumentBytes(empty).isEmpty());
  doc::Document read;
  EXPECT_TRUE(rvf::LoadDocumentStream(read, QByteArray()).ok);
  EXPECT_TRUE(read.items.empty());
}

TEST(NativeWriter, LineStartKeepsTheParagraphStyleNumber)
{
  doc::Document d = withItems({doc::textItem("first", 0, 0)});
  d.styles.paraStyles.append(doc::TParaInfo());
  d.items[0].paraNo = 1;
  d.items.push_back(doc::textItem("second line", 0, 1, ItemFlag::StartsLine));
  // The line-start item repeats paragraph number 1 in its own header rather than inheriting it.
  EXPECT_EQ(itemRecords(d), lines({"0 1 1 0 0 0", "first", "0 1 1 4 0 0", "second line"}));
  const doc::Document back = reread(d);
  EXPECT_EQ(back.items[1].flags, ItemFlag::StartsLine);
  EXPECT_EQ(back.items[1].paraNo, 1);
}

TEST(NativeWriter, MergedCellsWriteOneEntryPerExistingCell)
{
  // In the 2 by 3 grid, the span at (0,0) over 2 rows and 1 column leaves 5 existing cells, which
  // is why the cell entry marker is counted 5 times below.
  doc::Table t(2, 3);
  ASSERT_TRUE(t.setSpan(0, 0, 2, 1));
  for (auto& cell : t.cells) {
    if (cell.exists)
      cell.items = {doc::textItem("", 0, 0)};
  }
  Item table;
  table.kind = doc::ItemKind::Table;
  table.table = doc::Boxed<doc::Table>(t);
  const QByteArray records = itemRecords(withItems({table}));
  const QByteArray cells = QByteArray("\x01\x43\x02\x02\x02\x03\x01", 7) // "C", rows 2, columns 3, list
                           + "\x02\x02\x02\x01\x02TD" + QByteArray(3, '\0')  // spans 2 1, empty cell
                           + "\x02\x01\x02\x01\x02TD" + QByteArray(3, '\0');
  EXPECT_TRUE(records.contains(cells));
  EXPECT_EQ(records.count(QByteArray("\x02TD", 3)), 5);
  // Cells that hold only an empty paragraph carry no nested stream, unlike the one-word cell in
  // the next test.
  EXPECT_FALSE(records.contains("C.Data"));
  const doc::Document back = reread(withItems({table}));
  ASSERT_TRUE(back.items[0].table);
  EXPECT_EQ(*back.items[0].table, t);
}

TEST(NativeWriter, CellWithAWordCarriesANestedStream)
{
  Item table;
  table.kind = doc::ItemKind::Table;
  table.table = doc::Boxed<doc::Table>(oneCellTable({doc::textItem("word", 0, 0)}));
  const QByteArray records = itemRecords(withItems({table}));
  const QByteArray nested = lines({"-8 1 3", "0 1 0 0 0 0", "word"});
  // The nested stream is a complete document with its own "-8 1 3" header, stored as a
  // length-prefixed block after the "C.Data" name.
  EXPECT_TRUE(records.contains("C.Data\x0A" + block(nested)));
}

TEST(NativeWriter, EndCheckpointOnlyAfterANonTextOrEmptyLastItem)
{
  doc::Document d = withItems({doc::textItem("text", 0, 0)});
  d.endCheckpoint = doc::Checkpoint{"end", "", false, true};
  // After a non-empty text item, the end checkpoint is not written at all.
  EXPECT_FALSE(itemRecords(d).contains("-2 1"));
  d.items.push_back(doc::textItem("", 0, 0));
  // Once an empty paragraph is last, the end checkpoint is written as the final record.
  EXPECT_TRUE(itemRecords(d).endsWith(lines({"-2 1 0 0 0 0 0 1", "end"})));
  EXPECT_EQ(reread(d).endCheckpoint, d.endCheckpoint);
}

TEST(NativeWriter, SelectionCopyHasStylesAndPropertiesButNoBackgroundOrLayout)
{
  doc::Document d = withItems({doc::textItem("a", 0, 0), doc::textItem("b", 0, 0), doc::textItem("c", 0, 0)});
  d.properties = {"HeaderText=h"};
  // Range {1, 1} picks only the middle paragraph "b", as the final check confirms.
  const QByteArray bytes = rvf::saveDocumentBytes(d, /*selectionOnly=*/true, {}, rvf::ItemRange{1, 1});
  EXPECT_TRUE(bytes.startsWith("-8 1 3\r\n-9 2 0 0 2 0 1\r\n"));
  // A selection copy carries no "-7" background record.
  EXPECT_FALSE(bytes.contains("-7 "));
  EXPECT_FALSE(bytes.contains(" 0 3\r\n"));
  EXPECT_TRUE(bytes.contains(lines({"-9 1 0 0 0 0 5", "HeaderText=h"})));
  EXPECT_TRUE(bytes.endsWith(lines({"0 1 0 0 0 0", "b"})));
}

TEST(NativeWriter, DocumentPropertiesKeepLineBreaks)
{
  doc::Document d = withItems({doc::textItem("", 0, 0)});
  d.properties = {"HeaderText=one\r\ntwo", "FooterText="};
  const QByteArray bytes = rvf::saveDocumentBytes(d);
  // The CR LF inside a property value is written as the bytes 01 02, so each property stays on one
  // line; reread turns them back into CR LF.
  EXPECT_TRUE(bytes.contains("-9 2 0 0 0 0 5\r\nHeaderText=one\x01\x02two\r\nFooterText=\r\n"));
  EXPECT_EQ(reread(d).properties, d.properties);
}

TEST(NativeWriter, BackgroundWithAndWithoutPicture)
{
  doc::Document d = withItems({doc::textItem("", 0, 0)});
  d.background.color = doc::rgbColor(1, 2, 3);
  // 197121 is 1 + 2·256 + 3·65536, the three components of rgbColor(1, 2, 3) packed from the low
  // byte up.
  EXPECT_TRUE(rvf::saveDocumentBytes(d).contains("\r\n-7 0 -1 0 0 0 0 197121\r\n"));
  d.background.style = int(doc::BackgroundStyle::Centered);
  d.background.bitmap = readFixture(dataPath("native/tiny.bmp"));
  ASSERT_FALSE(d.background.bitmap.isEmpty());
  const QByteArray bytes = rvf::saveDocumentBytes(d);
  // With a picture, the record names the class "TBitmap" and follows it with the bitmap as a
  // length-prefixed block.
  EXPECT_TRUE(bytes.contains("-7 2 0 0 2 0 4 197121\r\nTBitmap\r\n" + block(d.background.bitmap)));
  EXPECT_EQ(reread(d).background, d.background);
  const quint32 hexOptions = rvf::programRvfOptions() & ~rvf::RvfOption::SaveBinary;
  EXPECT_EQ(reread(d, hexOptions).background, d.background);
}

TEST(NativeWriter, PictureExtrasAreWrittenInOrderAndReadBack)
{
  Item pic = pictureItem("TGIFImage", readFixture(dataPath("native/tiny.gif")));
  pic.hint = "h";
  pic.extras.unremovable = true;
  pic.extras.vShift = -3;
  pic.extras.spacing = 4;
  pic.extras.width = 30;
  pic.extras.transparent = true;
  pic.extras.transparentMode = 1;
  pic.extras.transparentColor = 255;
  pic.extras.fileName = "c:\\pics\\a.gif";
  pic.extras.altText = "alt text";
  pic.isLink = true;
  pic.tag = "http://x";
  const QByteArray records = itemRecords(withItems({pic}));
  // Extras follow the class name as name=value lines in a fixed order; the link tag sits quoted in
  // the header.
  EXPECT_TRUE(records.startsWith(lines({"-10 13 0 0 2 \"http://x\" 0", "", "TGIFImage", "hint=h", "unremovable=1",
                                        "vshift=-3", "spacing=4", "width=30", "transparent=1", "tmode=1",
                                        "tcolor=255", "filename=c:\\pics\\a.gif", "alt=alt text"})));
  EXPECT_EQ(reread(withItems({pic})).items, withItems({pic}).items);
}

TEST(NativeWriter, EveryKindRoundTripsWithAndWithoutBinary)
{
  Item line;
  line.kind = doc::ItemKind::Line;
  line.lineColor = 255;
  line.lineStyle = 2;
  line.lineWidth = 7;
  Item tab;
  tab.kind = doc::ItemKind::Tab;
  tab.styleNo = 1;
  Item bullet;
  bullet.kind = doc::ItemKind::Bullet;
  bullet.imageListTag = 3;
  bullet.imageIndex = 4;
  bullet.extras.noHtmlSize = true;
  bullet.setContinuesParagraph();
  Item hotspot;
  hotspot.kind = doc::ItemKind::Hotspot;
  hotspot.imageIndex = 1;
  hotspot.hotImageIndex = 2;
  hotspot.name = "spot";
  hotspot.setContinuesParagraph();
  // The same items are checked once with binary saving and once in hexadecimal form.
  for (quint32 options : {rvf::programRvfOptions(), rvf::programRvfOptions() & ~rvf::RvfOption::SaveBinary}) {
    const auto d = withItems({doc::textItem("x", 0, 0), line, doc::textItem("y", 0, 0), tab, bullet, hotspot,
                              pictureItem("TPNGObject", readFixture(dataPath("native/tiny.png")))});
    EXPECT_EQ(reread(d, options).items, d.items);
  }
}

// A picture record without a body reads as a picture with no class; writing it must not invent an empty
// class name, which no reader accepts.
TEST(NativeWriter, PictureWithoutBodyIsWrittenByNameOnly)
{
  doc::Document d = withItems({});
  // A "-3" record whose only body line is "logo" loads as a picture with an empty class name.
  ASSERT_TRUE(rvf::LoadDocumentStream(d, lines({"-8 1 3", "-3 1 0 0 1 \"t\" 1", "logo"})).ok);
  ASSERT_EQ(d.items.size(), 1u);
  EXPECT_TRUE(d.items[0].picture.className.isEmpty());
  // The record is written back as the same two lines, with no class line added.
  EXPECT_EQ(itemRecords(d), lines({"-3 1 0 0 1 \"t\" 1", "logo"}));
  EXPECT_EQ(reread(d).items, d.items);
}

// The parameter is the page count passed to richDocument.
class GeneratedDocument : public ::testing::TestWithParam<int> {};

TEST_P(GeneratedDocument, RoundTripsToTheSameModelAndBytes)
{
  doc::Document d = richDocument(GetParam(), readFixture(dataPath("native/tiny.jpg")),
                                 readFixture(dataPath("native/tiny.bmp")));
  doc::syncUnicodeFlags(d);
  const QByteArray bytes = rvf::saveDocumentBytes(d);
  doc::Document back;
  const rvf::ReadResult r = rvf::LoadDocumentStream(back, bytes);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  // Zero warnings means the reader met nothing it had to skip or guess.
  EXPECT_EQ(r.warnings, 0u);
  EXPECT_EQ(back.styles, d.styles);
  EXPECT_EQ(back.properties, d.properties);
  EXPECT_EQ(back.layout, d.layout);
  EXPECT_EQ(back.background, d.background);
  EXPECT_EQ(back.endCheckpoint, d.endCheckpoint);
  ASSERT_EQ(back.items.size(), d.items.size());
  for (size_t i = 0; i < d.items.size(); ++i)
    EXPECT_EQ(back.items[i], d.items[i]) << "item " << i;
  // Saving the read-back model must reproduce the first bytes exactly.
  EXPECT_EQ(rvf::saveDocumentBytes(back), bytes);
}

TEST_P(GeneratedDocument, MatchesItsCommittedFixture)
{
  doc::Document d = richDocument(GetParam(), readFixture(dataPath("native/tiny.jpg")),
                                 readFixture(dataPath("native/tiny.bmp")));
  const QString fixture = dataPath(QStringLiteral("native/generated-%1.qvd").arg(GetParam()));
  const QByteArray bytes = rvf::saveDocumentBytes(d);
  // With QV_UPDATE_FIXTURES set, the fixture is rewritten first, so the comparison below passes;
  // otherwise a missing fixture reads as empty and the test fails.
  if (qEnvironmentVariableIsSet("QV_UPDATE_FIXTURES")) {
    QFile f(fixture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  EXPECT_EQ(readFixture(fixture), bytes);
}

// Page counts 1 and 3: with 3 pages, page index 1 is odd and sets a row page break, and only page
// 0 gets the picture.
INSTANTIATE_TEST_SUITE_P(Native, GeneratedDocument, ::testing::Values(1, 3));

} // namespace
