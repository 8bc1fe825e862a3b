// RTF reader against files written by LibreOffice (tests/data/rtf, sources in src/) and hand-written snippets:
// text, structure and formatting that come out of each.
#include "platform/document/rtf_reader.h"
#include "platform/document/rtf_writer.h"
#include "platform/document/text_io.h"

#include "support/scoped_config_home.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace qv::doc;

namespace {

// Reads a file from the rtf data folder into a fresh document. The read result is copied out only
// when a pointer is given, so callers that only check the contents can pass nothing.
Document load(const QString& name, RtfReadResult* result = nullptr)
{
  Document doc;
  const RtfReadResult r = readRtfFile(qv::test::dataPath(QStringLiteral("rtf/") + name), doc);
  if (result)
    *result = r;
  return doc;
}

// Looks up the item's text style by its index into the document's style table. The index is not
// range-checked here.
const TFontInfo& styleOf(const Document& doc, const Item& item)
{
  return doc.styles.textStyles[item.styleNo];
}

// Returns the first text item whose whole text equals the argument, or null. A run that only
// contains the words does not match, so each expectation must name an exact run as the reader
// split it.
const Item* findText(const ItemList& items, const QString& text)
{
  for (const Item& item : items) {
    if (item.kind == ItemKind::Text && item.text == text)
      return &item;
  }
  return nullptr;
}

// Searches only the given list, not the cells of tables in it; a nested table is found by calling
// this again on a cell's items. The pointer belongs to the item, so it lives as long as the
// document.
const Table* firstTable(const ItemList& items)
{
  for (const Item& item : items) {
    if (item.kind == ItemKind::Table)
      return item.table.get();
  }
  return nullptr;
}

// Copies the cell's items into a throwaway document so that the same plain-text conversion used
// for whole documents applies. Trimming drops the paragraph end the conversion appends: a cell
// holding C3 yields "C3", not "C3\n".
QString cellText(const Table& t, int r, int c)
{
  Document d;
  d.items = t.cell(r, c).items;
  return documentPlainText(d).trimmed();
}

} // namespace

// One data file and the full plain text expected from it, with each paragraph end written as a
// newline.
struct TextCase {
  const char* file;
  const char* text; // the whole document as plain text
};

class RtfReaderText : public ::testing::TestWithParam<TextCase> {};

TEST_P(RtfReaderText, ReadsTheText)
{
  RtfReadResult result;
  // The file name is read as Latin-1 because the names are ASCII. The expected text is UTF-8 so
  // that it can carry the Cyrillic and CJK cases.
  const Document doc = load(QString::fromLatin1(GetParam().file), &result);
  // The assert stops before the text comparison when the read fails, and it prints the reader's
  // error instead.
  ASSERT_TRUE(result.ok) << qPrintable(result.error);
  EXPECT_EQ(documentPlainText(doc), QString::fromUtf8(GetParam().text));
}

// List markers come out as their marker text followed by a tab, as in "•\tApples" and "1.\tFirst".
// The struck-out word "regret" stays in the letter's text, because strike-through is only
// formatting.
INSTANTIATE_TEST_SUITE_P(
  Fixtures, RtfReaderText,
  ::testing::Values(
    TextCase{"letter.rtf", "Brightfold Ltd.\n12 Harbour Road\nDear Ms Smith,\nthank you for your letter of March 3rd. "
                           "We regret are pleased to say the order has shipped; the tracking number is H2O-103.\n"
                           "Invoice\nIndented hanging paragraph.\nYours sincerely,\nJ. Doe\n"},
    TextCase{"scripts.rtf", "Привет, мир! Съешь же ещё этих мягких французских булок.\n"
                            "中文测试：你好，世界。日本語のテキスト。\n"},
    TextCase{"links.rtf", "Visit the example site or mail us.\n"},
    TextCase{"lists.rtf", "Shopping:\n•\tApples\n•\tPears\n•\tPlums\nSteps:\n1.\tFirst\n2.\tSecond\n3.\tThird\nEnd.\n"},
    TextCase{"pn_lists.rtf", "•\tBullet one\n•\tBullet two\n1.\tNumber one\n2.\tNumber two\nPlain\n"},
    // \uc2 skips two bytes; a group's \uc0 ends with the group, so the outer \uc2 swallows "?G".
    TextCase{"uc.rtf", "AéB\nC你D\nE€F€\nH\xEF\x82\xB7I\n"},
    TextCase{"ansicpg1251.rtf", "Привет Мир\n"}),
  [](const auto& info) {
    // The test name is the file name up to its first dot, so ansicpg1251.rtf runs as ansicpg1251.
    // A name without a dot would be kept whole, because substr with npos takes the rest of the
    // string.
    std::string name = info.param.file;
    name = name.substr(0, name.find('.'));
    return name;
  });

TEST(RtfReader, LetterFormatting)
{
  const Document doc = load(QStringLiteral("letter.rtf"));
  // Each run is looked up by its exact text, so these lookups also require the reader to split
  // runs wherever the formatting changes.
  const Item* bold = findText(doc.items, QStringLiteral("Ms Smith"));
  const Item* italic = findText(doc.items, QStringLiteral("letter"));
  const Item* underline = findText(doc.items, QStringLiteral("March 3rd"));
  const Item* strike = findText(doc.items, QStringLiteral("regret"));
  const Item* red = findText(doc.items, QStringLiteral("order"));
  const Item* marked = findText(doc.items, QStringLiteral("tracking number"));
  const Item* sub = findText(doc.items, QStringLiteral("2"));
  const Item* sup = findText(doc.items, QStringLiteral("3"));
  const Item* heading = findText(doc.items, QStringLiteral("Invoice"));
  const Item* courier = findText(doc.items, QStringLiteral("J. Doe"));
  ASSERT_TRUE(bold && italic && underline && strike && red && marked && sub && sup && heading && courier);
  // Style flags are compared for equality, so a run must carry only that one flag: the bold run
  // must not also be italic.
  EXPECT_EQ(styleOf(doc, *bold).style, quint32(FontStyle::Bold));
  EXPECT_EQ(styleOf(doc, *italic).style, quint32(FontStyle::Italic));
  EXPECT_EQ(styleOf(doc, *underline).style, quint32(FontStyle::Underline));
  EXPECT_EQ(styleOf(doc, *strike).style, quint32(FontStyle::StrikeOut));
  EXPECT_EQ(styleOf(doc, *red).color, rgbColor(255, 0, 0));
  EXPECT_EQ(styleOf(doc, *marked).backColor, rgbColor(255, 255, 0));
  // Subscript and superscript are checked only by the sign of the vertical shift, never by its
  // amount.
  EXPECT_LT(styleOf(doc, *sub).vShift, 0);
  EXPECT_GT(styleOf(doc, *sup).vShift, 0);
  // Sizes are in points: 16 for the heading and 12 for the body text.
  EXPECT_EQ(styleOf(doc, *heading).size, 16);
  EXPECT_EQ(styleOf(doc, *heading).style, quint32(FontStyle::Bold));
  EXPECT_EQ(styleOf(doc, *courier).fontName, QStringLiteral("Courier New"));
  EXPECT_EQ(styleOf(doc, *bold).fontName, QStringLiteral("Times New Roman"));
  EXPECT_EQ(styleOf(doc, *bold).size, 12);
  EXPECT_EQ(doc.styles.paraStyles[heading->paraNo].alignment, Alignment::Center);
  EXPECT_EQ(doc.styles.paraStyles[italic->paraNo].alignment, Alignment::Justify);
  const Item* address = findText(doc.items, QStringLiteral("Brightfold Ltd."));
  ASSERT_TRUE(address);
  EXPECT_EQ(doc.styles.paraStyles[address->paraNo].alignment, Alignment::Right);
  const Item* hanging = findText(doc.items, QStringLiteral("Indented hanging paragraph."));
  ASSERT_TRUE(hanging);
  // A negative first indent makes a hanging paragraph: the first line starts 48 to the left of the
  // other lines, which sit at 96.
  EXPECT_EQ(doc.styles.paraStyles[hanging->paraNo].leftIndent, 96);
  EXPECT_EQ(doc.styles.paraStyles[hanging->paraNo].firstIndent, -48);
  // Styles are shared: every plain run of the body uses one text style.
  EXPECT_EQ(findText(doc.items, QStringLiteral("Dear "))->styleNo, findText(doc.items, QStringLiteral(","))->styleNo);
}

TEST(RtfReader, LinksBecomeJumpStylesWithTheTargetAsTag)
{
  const Document doc = load(QStringLiteral("links.rtf"));
  const Item* web = findText(doc.items, QStringLiteral("the example site"));
  const Item* mail = findText(doc.items, QStringLiteral("mail us"));
  const Item* plain = findText(doc.items, QStringLiteral(" or "));
  ASSERT_TRUE(web && mail && plain);
  // The target from the field instruction becomes the run's tag with its query string intact, and
  // a mailto target keeps its scheme.
  EXPECT_EQ(web->tag, QStringLiteral("https://example.com/path?q=1"));
  EXPECT_EQ(mail->tag, QStringLiteral("mailto:info@example.com"));
  EXPECT_TRUE(styleOf(doc, *web).jump);
  // The text between the two links gets neither the jump style nor a tag, so link state ends with
  // the field.
  EXPECT_FALSE(styleOf(doc, *plain).jump);
  EXPECT_TRUE(plain->tag.isEmpty());
}

TEST(RtfReader, HyperlinkTargetLosesLineBreaksAndKeepsBlanks)
{
  Document doc;
  // In the C++ literal, four backslashes put the switch \l into the field instruction. The CR LF
  // inside the quoted target is dropped, the space is kept, and the switch's argument is appended
  // after a # sign.
  const QByteArray rtf = "{\\rtf1\\ansi{\\field{\\*\\fldinst HYPERLINK \"http://a.example/x\r\ny z\" \\\\l \"sec\"}"
                         "{\\fldrslt link}}}";
  ASSERT_TRUE(readRtf(rtf, doc).ok);
  ASSERT_FALSE(doc.items.empty());
  // The first item is the field result, "link", carrying the tag; the instruction text itself
  // produces no item before it.
  EXPECT_EQ(doc.items[0].tag, QStringLiteral("http://a.example/xy z#sec"));
}

TEST(RtfReader, ListsMakeListStylesAndMarkers)
{
  const Document doc = load(QStringLiteral("lists.rtf"));
  // Collects the list index of each marker in document order: three bullets, then three numbered
  // items.
  QList<int> markerLists;
  for (const Item& item : doc.items) {
    if (item.kind == ItemKind::Marker)
      markerLists.append(item.listNo);
  }
  ASSERT_EQ(markerLists.size(), 6);
  // Markers of one list share a list style (entries 0 and 2), while the numbered list after
  // "Steps:" gets a different one (entry 3).
  EXPECT_EQ(markerLists[0], markerLists[2]);
  EXPECT_NE(markerLists[0], markerLists[3]);
  EXPECT_EQ(doc.styles.listStyles[markerLists[0]].levels[0].listType, ListType::UnicodeBullet);
  EXPECT_EQ(doc.styles.listStyles[markerLists[3]].levels[0].listType, ListType::Decimal);
  // A marker starts its paragraph; the text after it continues it.
  for (size_t i = 0; i + 1 < doc.items.size(); ++i) {
    if (doc.items[i].kind == ItemKind::Marker) {
      EXPECT_FALSE(doc.items[i].continuesParagraph());
      EXPECT_TRUE(doc.items[i + 1].continuesParagraph());
    }
  }
}

TEST(RtfReader, MergedCellsBecomeSpans)
{
  const Document doc = load(QStringLiteral("merges.rtf"));
  const Table* t = firstTable(doc.items);
  ASSERT_TRUE(t);
  ASSERT_EQ(t->rows, 3);
  ASSERT_EQ(t->cols, 3);
  // Merging keeps the grid. The first cell spans two columns, and the covered cell stays in place
  // marked as not existing, with its text gathered into the spanning cell.
  EXPECT_EQ(t->cell(0, 0).colSpan, 2);
  EXPECT_FALSE(t->cell(0, 1).exists);
  EXPECT_EQ(cellText(*t, 0, 0), QStringLiteral("AB merged"));
  // A vertical merge works the same way: the cell below the tall cell is covered and does not
  // exist.
  EXPECT_EQ(t->cell(1, 0).rowSpan, 2);
  EXPECT_FALSE(t->cell(2, 0).exists);
  EXPECT_EQ(cellText(*t, 1, 0), QStringLiteral("A2 tall"));
  EXPECT_EQ(cellText(*t, 2, 2), QStringLiteral("C3"));
  EXPECT_EQ(t->cell(1, 2).color, rgbColor(0, 255, 0));
  // A cell with no shading reads as clNone, not as white.
  EXPECT_EQ(t->cell(1, 1).color, clNone);
  // Only the tall merged cell's vertical alignment is checked, as the value 1.
  EXPECT_EQ(t->cell(1, 0).vAlign, 1);
  EXPECT_GT(t->cellBorderWidth, 0);
  // Text before and after the table stays outside it.
  EXPECT_EQ(doc.items.front().text, QStringLiteral("Before"));
  EXPECT_EQ(doc.items.back().text, QStringLiteral("After"));
}

TEST(RtfReader, NestedTableLivesInACell)
{
  // LibreOffice 7.4 writes the inner table into the outer table's first cell, after the word outer1.
  const Document doc = load(QStringLiteral("nested.rtf"));
  const Table* outer = firstTable(doc.items);
  ASSERT_TRUE(outer);
  EXPECT_EQ(outer->rows, 2);
  // The inner table is reached through the outer cell's own item list, which the helper searches
  // in the same way as a document.
  const Table* inner = firstTable(outer->cell(0, 0).items);
  ASSERT_TRUE(inner);
  ASSERT_EQ(inner->rows, 2);
  ASSERT_EQ(inner->cols, 2);
  EXPECT_EQ(cellText(*inner, 0, 0), QStringLiteral("n1"));
  EXPECT_EQ(cellText(*inner, 1, 1), QStringLiteral("n4"));
  EXPECT_EQ(cellText(*outer, 1, 0), QStringLiteral("outer3"));
  // The word written before the inner table is still the cell's first item, so order inside the
  // cell is kept.
  EXPECT_EQ(outer->cell(0, 0).items.front().text, QStringLiteral("outer1"));
}

TEST(RtfReader, PicturesKeepClassDataAndShownSize)
{
  const Document doc = load(QStringLiteral("pictures.rtf"));
  QList<const Item*> pictures;
  // Only picture items are gathered, in document order, so index 0 is the PNG and index 1 is the
  // JPEG.
  for (const Item& item : doc.items) {
    if (item.kind == ItemKind::Picture)
      pictures.append(&item);
  }
  ASSERT_EQ(pictures.size(), 2);
  // These are the source images the data file was made from; the reader must return their bytes
  // unchanged.
  QFile png(qv::test::dataPath(QStringLiteral("rtf/src/red40x20.png")));
  QFile jpg(qv::test::dataPath(QStringLiteral("rtf/src/green30.jpg")));
  ASSERT_TRUE(png.open(QIODevice::ReadOnly) && jpg.open(QIODevice::ReadOnly));
  EXPECT_EQ(pictures[0]->picture.className, QStringLiteral("TPNGObject"));
  EXPECT_EQ(pictures[0]->picture.data, png.readAll());
  EXPECT_EQ(pictures[0]->extras.width, 0) << "shown at its natural size";
  EXPECT_EQ(pictures[1]->picture.className, QStringLiteral("TJPEGImage"));
  EXPECT_EQ(pictures[1]->picture.data, jpg.readAll());
  // The JPEG's stated display size comes out as 60 by 60 in the model's units.
  EXPECT_EQ(pictures[1]->extras.width, 60);
  EXPECT_EQ(pictures[1]->extras.height, 60);
}

TEST(RtfReader, HandWrittenPictureKinds)
{
  // A 1×1 24-bit DIB and a WMF body: the DIB gains a BMP file header, the WMF a placeable header.
  const QByteArray dib = "28000000010000000100000001001800000000000400000000000000000000000000000000000000"
                         "0000ff00";
  // picwgoal and pichgoal are in twips. For the metafile, 1440 and 720 become 96 and 48, the same
  // division by 15 seen in the paragraph formatting test.
  const QByteArray rtf = "{\\rtf1{\\pict\\dibitmap0\\picw1\\pich1\\picwgoal15\\pichgoal15 " + dib
                         + "}{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720 "
                           "010009000003000000000000000000}{\\pict\\wbitmap0 00}}";
  Document doc;
  const RtfReadResult r = readRtf(rtf, doc);
  ASSERT_TRUE(r.ok);
  // The third picture, a \wbitmap, yields no item. It is reported only by a warning, and the read
  // still succeeds.
  ASSERT_EQ(doc.items.size(), 2u);
  EXPECT_EQ(doc.items[0].picture.className, QStringLiteral("TBitmap"));
  EXPECT_TRUE(doc.items[0].picture.data.startsWith("BM"));
  EXPECT_EQ(doc.items[1].picture.className, QStringLiteral("TMetafile"));
  EXPECT_TRUE(doc.items[1].picture.data.startsWith("\xD7\xCD\xC6\x9A"));
  EXPECT_EQ(doc.items[1].extras.width, 96);
  EXPECT_EQ(doc.items[1].extras.height, 48);
  EXPECT_FALSE(r.warnings.isEmpty()) << "the device-dependent bitmap is reported";
}

// A damaged or unusual input, whether the read should count as a success, and the plain text that
// must survive either way.
struct DamageCase {
  const char* name;
  QByteArray rtf;
  bool ok;
  const char* keptText;
};

class RtfReaderDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(RtfReaderDamage, KeepsWhatWasReadAndReports)
{
  Document doc;
  const RtfReadResult r = readRtf(GetParam().rtf, doc);
  EXPECT_EQ(r.ok, GetParam().ok) << qPrintable(r.error);
  // In every case, success and an empty error message go together.
  EXPECT_EQ(r.ok, r.error.isEmpty());
  // Even a failed read leaves in the document whatever it parsed before the damage, and the kept
  // text checks this.
  EXPECT_EQ(documentPlainText(doc), QString::fromUtf8(GetParam().keptText));
}

// Truncated input still ends its last paragraph, giving "More\n". 400 nested groups fail the read
// but keep the paragraph before them. An unknown \* destination is skipped together with its inner
// group and its text, so B and C vanish. Cells without \row come out as one tab-separated line. An
// \ls with no list table still yields a bullet.
INSTANTIATE_TEST_SUITE_P(
  Cases, RtfReaderDamage,
  ::testing::Values(
    DamageCase{"not_rtf", "hello", false, ""},
    DamageCase{"truncated", "{\\rtf1\\ansi Kept text\\par More", false, "Kept text\nMore\n"},
    DamageCase{"too_deep", "{\\rtf1 Kept\\par " + QByteArray(400, '{') + "x" + QByteArray(400, '}') + "}", false,
               "Kept\n"},
    DamageCase{"bin_past_end", "{\\rtf1 A{\\pict\\bin99999 xx}}", false, "A\n"},
    DamageCase{"unknown_star_destination", "{\\rtf1 A{\\*\\unknowndest {B} C}D}", true, "AD\n"},
    DamageCase{"huge_numbers", "{\\rtf1\\fs99999999999999\\li-99999999999 A\\cellx99999999999\\par}", true, "A\n"},
    DamageCase{"stray_close", "{\\rtf1 A}}}", true, "A\n"},
    DamageCase{"row_without_cells", "{\\rtf1\\trowd\\cellx100\\row A\\par}", true, "A\n"},
    DamageCase{"cells_without_row_end", "{\\rtf1\\pard\\intbl x\\cell y\\cell}", true, "x\ty\n"},
    DamageCase{"list_without_table", "{\\rtf1\\pard\\ls5 A\\par}", true, "•\tA\n"}),
  [](const auto& info) { return std::string(info.param.name); });

TEST(RtfReader, DeepTableNestingIsBounded)
{
  QByteArray rtf = "{\\rtf1";
  // \itap500 asks for 500 levels of table nesting. The reader is expected to report this with a
  // warning rather than fail, and the cell text still appears.
  rtf += "\\pard\\intbl\\itap500 deep\\nestcell{\\*\\nesttableprops\\trowd\\cellx100\\nestrow}";
  rtf += "\\pard\\intbl x\\cell\\row}";
  Document doc;
  const RtfReadResult r = readRtf(rtf, doc);
  EXPECT_TRUE(r.ok) << qPrintable(r.error);
  EXPECT_FALSE(r.warnings.isEmpty());
  EXPECT_TRUE(documentPlainText(doc).contains(QStringLiteral("deep")));
}

TEST(RtfReader, LineBreakReadAsParagraphByDefault)
{
  // By default, \line inside one paragraph splits it into two paragraphs. With the option turned
  // off, the second run is flagged to start a new line instead.
  const QByteArray rtf = "{\\rtf1 one\\line two\\par}";
  Document asParagraphs;
  ASSERT_TRUE(readRtf(rtf, asParagraphs).ok);
  ASSERT_EQ(asParagraphs.items.size(), 2u);
  EXPECT_FALSE(asParagraphs.items[1].continuesParagraph());
  EXPECT_FALSE(asParagraphs.items[1].flags & ItemFlag::StartsLine);
  Document asLines;
  RtfReadOptions options;
  options.lineBreaksAsParagraphs = false;
  ASSERT_TRUE(readRtf(rtf, asLines, options).ok);
  ASSERT_EQ(asLines.items.size(), 2u);
  EXPECT_TRUE(asLines.items[1].flags & ItemFlag::StartsLine);
}

TEST(RtfReader, PageBreakStartsTheNextParagraphOnANewPage)
{
  Document doc;
  // A \page right after \par puts the break on the following paragraph. No empty paragraph is
  // added, so only two items remain.
  ASSERT_TRUE(readRtf("{\\rtf1 one\\par\\page two\\par}", doc).ok);
  ASSERT_EQ(doc.items.size(), 2u);
  EXPECT_TRUE(doc.items[1].flags & ItemFlag::StartsNewPage);
}

TEST(RtfReader, ParagraphFormattingTabsBordersAndSpacing)
{
  const QByteArray rtf = "{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}\\pard\\qr\\li720\\ri360\\sb240\\sa120"
                         "\\sl360\\slmult1\\keep\\keepn\\rtlpar\\cbpat1\\brdrt\\brdrdb\\brdrw30\\brdrcf1"
                         "\\tqr\\tldot\\tx2880\\tx4320 a\\tab b\\par}";
  Document doc;
  ASSERT_TRUE(readRtf(rtf, doc).ok);
  // "a", the tab and "b" make three items, and the tab is an item kind of its own.
  ASSERT_EQ(doc.items.size(), 3u);
  EXPECT_EQ(doc.items[1].kind, ItemKind::Tab);
  const TParaInfo& p = doc.styles.paraStyles[doc.items[0].paraNo];
  EXPECT_EQ(p.alignment, Alignment::Right);
  EXPECT_EQ(p.leftIndent, 48);
  EXPECT_EQ(p.rightIndent, 24);
  EXPECT_EQ(p.spaceBefore, 16);
  EXPECT_EQ(p.spaceAfter, 8);
  EXPECT_EQ(p.lineSpacing, 150);
  EXPECT_EQ(p.options, quint32(ParaOption::KeepLinesTogether | ParaOption::KeepWithNext));
  EXPECT_EQ(p.biDiMode, BiDiMode::RightToLeft);
  // \cbpat1 and \brdrcf1 index the colour table, whose entry 0 is the empty one before the first
  // semicolon, so index 1 is the blue.
  EXPECT_EQ(p.background.color, rgbColor(0, 0, 255));
  EXPECT_EQ(p.border.style, BorderStyle::Double);
  EXPECT_EQ(p.border.width, 2);
  // \brdrt makes only the top border visible.
  EXPECT_TRUE(p.border.visibleBorders.top);
  EXPECT_FALSE(p.border.visibleBorders.left);
  ASSERT_EQ(p.tabs.size(), 2);
  // \tqr and \tldot apply only to the next \tx, so the second stop falls back to left alignment.
  EXPECT_EQ(p.tabs[0].align, TabAlign::Right);
  EXPECT_EQ(p.tabs[0].leader, QStringLiteral("."));
  EXPECT_EQ(p.tabs[0].position, 192);
  EXPECT_EQ(p.tabs[1].align, TabAlign::Left);
}

TEST(RtfReader, ReusesAnEqualExistingStyle)
{
  Document doc; // style 0: Normal, Arial 10
  ASSERT_TRUE(readRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 plain {\\b bold} plain again\\par}", doc).ok);
  // Only the bold run adds a style. Both plain runs match style 0, Arial at 10 points, because \fs
  // counts half-points and \fs20 is 10. The style table therefore grows from one entry to two.
  EXPECT_EQ(doc.styles.textStyles.size(), 2);
  EXPECT_EQ(doc.items[0].styleNo, 0);
  EXPECT_EQ(doc.items[2].styleNo, 0);
  EXPECT_EQ(doc.styles.textStyles[1].style, quint32(FontStyle::Bold));
}

// Font table entries as LibreOffice and Word write them: groups inside an entry, names in escapes.
TEST(RtfReader, FontNamesSurviveGroupsInsideTheirEntry)
{
  const struct {
    const char* name;
    QByteArray fonts;
    const char* family;
  } cases[] = {
      {"falt after the name", "{\\f5\\fmodern\\fprq1\\fcharset0 Liberation Mono{\\*\\falt Courier New};}",
       "Liberation Mono"},
      {"panose before the name", "{\\f5\\froman{\\*\\panose 02020603050405020304}Times New Roman;}",
       "Times New Roman"},
      {"falt without its semicolon", "{\\f5\\fswiss Liberation Sans{\\*\\falt Arial}}", "Liberation Sans"},
      {"escaped bytes", "{\\f5\\fcharset0 Caf\\'e9 Sans;}", "Café Sans"},
      {"unicode name", "{\\f5\\fcharset0 \\u1058?\\u1077?st;}", "\u0422\u0435st"},
  };
  // Each case reads a fresh document in which \f0 is a plain entry before the entry under test,
  // and the text uses \f5.
  for (const auto& c : cases) {
    Document doc;
    const QByteArray rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}" + c.fonts + "}\\pard\\plain \\f5\\fs20 Hello\\par}";
    ASSERT_TRUE(readRtf(rtf, doc).ok) << c.name;
    const Item* hello = findText(doc.items, QStringLiteral("Hello"));
    ASSERT_TRUE(hello) << c.name;
    EXPECT_EQ(styleOf(doc, *hello).fontName, QString::fromUtf8(c.family)) << c.name;
    // \fs20 counts half-points, so a size of 10 is expected whatever the font entry holds.
    EXPECT_EQ(styleOf(doc, *hello).size, 10) << c.name;
  }
}

// Style names mark headings ("heading 1" as Word and LibreOffice name them, any case), as does an outline level;
// a style only named "Heading" is not one.
TEST(RtfReader, HeadingStylesStayHeadings)
{
  // The \s3 entry holds a keycode group and is named just "Heading", which on its own does not
  // mark a heading. \outlinelevel2 is expected to give level 3.
  const QByteArray rtf = "{\\rtf1{\\stylesheet{\\ql Normal;}{\\s1\\b\\fs32 heading 1;}{\\s2 Heading 2;}"
                         "{\\*\\cs10 Default Paragraph Font;}{\\s3{\\*\\keycode \\shift} Heading;}}"
                         "\\pard\\plain\\s1\\b\\fs32 One\\par\\pard\\plain\\s2 Two\\par\\pard\\plain\\s3 Plain\\par"
                         "\\pard\\plain\\outlinelevel2 Three\\par\\pard\\plain Body\\par}";
  Document doc;
  ASSERT_TRUE(readRtf(rtf, doc).ok);
  const struct {
    const char* text;
    int level;
  } cases[] = {{"One", 1}, {"Two", 2}, {"Plain", 0}, {"Three", 3}, {"Body", 0}};
  for (const auto& c : cases) {
    const Item* item = findText(doc.items, QString::fromLatin1(c.text));
    ASSERT_TRUE(item) << c.text;
    EXPECT_EQ(headingLevel(doc.styles.paraStyles[item->paraNo]), c.level) << c.text;
  }
  // The non-heading style must still get a paragraph style of its own, not share the one used by
  // heading 1.
  EXPECT_NE(findText(doc.items, "Plain")->paraNo, findText(doc.items, "One")->paraNo);
}

TEST(RtfReader, SectionsEndParagraphsWithoutAddingOne)
{
  // \sect ends the current paragraph if one is open and never adds an empty one. \sbknone asks for
  // no page break, and a \sect with nothing after it starts no page.
  const struct {
    const char* name;
    QByteArray body;
    const char* text;
    bool secondOnNewPage;
  } cases[] = {
      {"after a paragraph mark", "one\\par\\sect\\sectd two\\par", "one\ntwo\n", true},
      {"ending a paragraph", "one\\sect two\\par", "one\ntwo\n", true},
      {"continuous section", "one\\par\\sect\\sectd\\sbknone two\\par", "one\ntwo\n", false},
      {"after a list item", "\\pard\\ls1 one\\par\\sect\\sectd\\pard two\\par", "•\tone\ntwo\n", true},
      {"at the end", "one\\par\\sect", "one\n", false},
  };
  for (const auto& c : cases) {
    Document doc;
    ASSERT_TRUE(readRtf("{\\rtf1 " + c.body + "}", doc).ok) << c.name;
    EXPECT_EQ(documentPlainText(doc), QString::fromUtf8(c.text)) << c.name;
    bool newPage = false;
    // Any item carrying the new-page flag counts; the check does not tie the flag to the second
    // paragraph.
    for (const Item& item : doc.items)
      newPage = newPage || (item.flags & ItemFlag::StartsNewPage);
    EXPECT_EQ(newPage, c.secondOnNewPage) << c.name;
  }
}

TEST(RtfReader, ThePageTheFileStatesBecomesTheDocumentsPageSettings)
{
  // Twips become whole millimetres rounded to the nearest: \margl851 is 15.01 mm, so 15;
  // \paperw15840 is 279.4 mm, so 279; \paperh12240 is 215.9 mm, so 216. Only stated values become
  // properties, in the order left, top, right, bottom, width, height, and \landscape adds none.
  const struct {
    const char* name;
    QByteArray codes;
    QStringList properties;
  } cases[] = {
      {"A5 with margins", "\\paperw8391\\paperh11906\\margl851\\margr851\\margt1134\\margb1418",
       {"LeftMarginMM=15", "TopMarginMM=20", "RightMarginMM=15", "BottomMarginMM=25", "PaperWidthMM=148",
        "PaperHeightMM=210"}},
      {"Letter landscape", "\\paperw15840\\paperh12240\\landscape", {"PaperWidthMM=279", "PaperHeightMM=216"}},
      {"margins only", "\\margl1440", {"LeftMarginMM=25"}},
      {"the first section's", "\\sectd\\pgwsxn11906\\pghsxn16838\\marglsxn567\\sect\\sectd\\marglsxn2000",
       {"LeftMarginMM=10", "PaperWidthMM=210", "PaperHeightMM=297"}},
      {"the document's over the section's", "\\margl1134\\sectd\\marglsxn2268", {"LeftMarginMM=20"}},
      {"nothing stated", "", {}},
  };
  // Only the first section's settings count: 567 twips gives 10 and the later 2000 is ignored.
  // Document-wide margins win over section ones: 1134 gives 20 and the section's 2268 is ignored.
  for (const auto& c : cases) {
    Document doc;
    ASSERT_TRUE(readRtf("{\\rtf1 " + c.codes + " text\\par}", doc).ok) << c.name;
    EXPECT_EQ(doc.properties, c.properties) << c.name;
  }
  // Reading into a document that already has properties keeps them and adds none of the file's
  // page settings.
  Document inserted;
  inserted.properties = QStringList{"LeftMarginMM=30"};
  ASSERT_TRUE(readRtf("{\\rtf1\\paperw8391\\paperh11906\\margl851 text\\par}", inserted).ok);
  EXPECT_EQ(inserted.properties, QStringList{"LeftMarginMM=30"}) << "a document's own page settings stay";
}

// Numbers as the file means them: lists of one definition number on, a new definition or an override that
// restarts starts again, a deeper level starts again after a higher one.
TEST(RtfReader, ListsNumberAsTheFileMeansThem)
{
  // Overrides \ls1 and \ls3 both point at \listid1, \ls2 points at \listid2, \ls4 points at
  // \listid1 with a start of 7, and \ls5 points at \listid3, whose first level starts at 3.
  const QByteArray tables =
      "{\\*\\listtable"
      "{\\list{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}"
      "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'01.;}{\\levelnumbers\\'01;}}\\listid1}"
      "{\\list{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}"
      "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'01.;}{\\levelnumbers\\'01;}}\\listid2}"
      "{\\list{\\listlevel\\levelnfc0\\levelstartat3{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}\\listid3}}"
      "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}"
      "{\\listoverride\\listid2\\listoverridecount0\\ls2}{\\listoverride\\listid1\\listoverridecount0\\ls3}"
      "{\\listoverride\\listid1\\listoverridecount1{\\lfolevel\\listoverridestartat\\levelstartat7}\\ls4}"
      "{\\listoverride\\listid3\\listoverridecount0\\ls5}}";
  const struct {
    const char* name;
    QByteArray body;
    const char* text;
  } cases[] = {
      {"a second definition starts again", "\\pard\\ls1 a\\par b\\par\\pard x\\par\\pard\\ls2 c\\par",
       "1.\ta\n2.\tb\nx\n1.\tc\n"},
      {"one definition numbers on", "\\pard\\ls1 a\\par\\pard x\\par\\pard\\ls3 b\\par", "1.\ta\nx\n2.\tb\n"},
      {"an override starts at its number", "\\pard\\ls1 a\\par\\pard\\ls4 b\\par c\\par", "1.\ta\n7.\tb\n8.\tc\n"},
      {"a level start", "\\pard\\ls5 a\\par b\\par", "3.\ta\n4.\tb\n"},
      {"deeper levels start again",
       "\\pard\\ls1 a\\par\\pard\\ls1\\ilvl1 b\\par c\\par\\pard\\ls1 d\\par\\pard\\ls1\\ilvl1 e\\par",
       "1.\ta\na.\tb\nb.\tc\n2.\td\na.\te\n"},
      {"back to an earlier list", "\\pard\\ls1 a\\par\\pard\\ls2 b\\par\\pard\\ls1 c\\par", "1.\ta\n1.\tb\n2.\tc\n"},
  };
  // Each case is read on its own, so numbering never carries over from one case to the next.
  for (const auto& c : cases) {
    Document doc;
    ASSERT_TRUE(readRtf("{\\rtf1 " + tables + c.body + "}", doc).ok) << c.name;
    // A plain paragraph between list items, like x, does not reset the count: \ls3 after x still
    // gives 2, and after a level 0 item the deeper level starts again at a.
    EXPECT_EQ(documentPlainText(doc), QString::fromUtf8(c.text)) << c.name;
    // What the model says survives our own RTF: the writer's overrides read back to the same numbers.
    Document again;
    ASSERT_TRUE(readRtf(rtfBytes(doc), again).ok) << c.name;
    EXPECT_EQ(documentPlainText(again), QString::fromUtf8(c.text)) << c.name << " (written and read again)";
  }
}
