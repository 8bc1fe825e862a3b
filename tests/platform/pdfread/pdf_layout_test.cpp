// Word boxes into paragraphs, runs, page breaks and styles; and the font names a PDF uses into faces.
#include "platform/pdfread/pdf_layout.h"
#include "platform/pdfread/pdf_open.h"

#include <gtest/gtest.h>

using namespace qv::pdfread;
using namespace qv::doc;

namespace {

// Words of a 12 pt line at baseline y starting at x; each character 6 pt wide, a 3 pt space between words.
std::vector<PdfWord> line(double y, double x, const QString& text, const QString& font = "ArialMT", double size = 12)
{
  // Each word gets a box whose top is 0.8 of the size above the baseline and whose width is 6 pt
  // per character at 12 pt, scaled by size; e.g. "plain" at x 72 spans 72…102, and the next word
  // starts at 105.
  std::vector<PdfWord> out;
  for (const QString& w : text.split(' ')) {
    PdfWord word{w, QRectF(x, y - size * 0.8, 6 * w.size() * size / 12, size), font, size, true};
    // The next word starts 3 pt past this box's right edge, so every gap inside a line is exactly
    // 3 pt.
    x += word.box.width() + 3;
    out.push_back(word);
  }
  // split(' ') yields at least one piece even for an empty text, so back() always exists; only the
  // line's last word lacks a trailing space.
  out.back().spaceAfter = false;
  return out;
}

PdfPageWords page(std::initializer_list<std::vector<PdfWord>> lines)
{
  // Letter paper in points; the words of all lines go into one list in the order given, which is
  // also the order a PDF file would list them.
  PdfPageWords p{QSizeF(612, 792), {}};
  for (const auto& l : lines)
    p.words.insert(p.words.end(), l.begin(), l.end());
  return p;
}

// Paragraph texts of a document (runs of one paragraph joined, a tab as "\t").
QStringList paragraphs(const Document& d)
{
  QStringList out;
  for (const Item& it : d.items) {
    // An item that does not continue a paragraph opens a new entry, so a paragraph's runs and tabs
    // concatenate into one string.
    if (!it.continuesParagraph())
      out << QString();
    out.back() += it.kind == ItemKind::Tab ? QStringLiteral("\t") : it.text;
  }
  return out;
}

// A right edge of 72 + 6*75 + … : lines of 76 characters fill the measure.
const QString kFull1 = "aaaa bbbbbbbbb ccccccc dddddddd eeeeeeee ffffffff gggggggg hhhhhhh iiiiiiiii";
// With 6 pt characters and 3 pt gaps, both lines have 68 letters and 8 gaps and end at 72 + 408 +
// 24 = 504.
const QString kFull2 = "jjjjj kkkkkkkk lllllll mmmmmmmm nnnnnnn oooooooo ppppppp qqqqqqqq rrrrrrrrrr";

TEST(PdfLayout, LinesThatFlowJoinAndShortLinesEndParagraphs)
{
  PdfDocumentBuilder b;
  // The baselines are all 14.4 pt apart, so only how far each line reaches to the right decides
  // where a paragraph ends: short lines end one, full lines flow on.
  b.addPage(page({line(100, 72, kFull1), line(114.4, 72, kFull2), line(128.8, 72, "end of one."),
                  line(143.2, 72, "Alone."), line(157.6, 72, kFull1), line(172, 72, "last")}));
  EXPECT_EQ(paragraphs(b.document()),
            QStringList({kFull1 + " " + kFull2 + " end of one.", "Alone.", kFull1 + " last"}));
}

TEST(PdfLayout, AnIndentedQuotationFlowsWithinItsOwnMeasure)
{
  // Indented 36 pt on both sides: its lines end 36 pt before the page's text does.
  const QString quote = "aaaaaaaa bbbbbbbb cccccccc dddddddd eeeeeeee ffffffff gggggggg";
  PdfDocumentBuilder b;
  // The quote's full line spans 108…462 (56 letters, 6 gaps); both the quote and "After." sit 28.8
  // pt, two line steps, below the line before them.
  b.addPage(page({line(100, 72, kFull1), line(128.8, 108, quote), line(143.2, 108, "than one line."),
                  line(172, 72, "After.")}));
  EXPECT_EQ(paragraphs(b.document()), QStringList({kFull1, quote + " than one line.", "After."}));
}

TEST(PdfLayout, WhatKeepsLinesApart)
{
  struct Case {
    const char* name;
    std::vector<PdfWord> second;
  };
  // Each second line would flow on from a full first line if it did not differ in one way: a 50 pt
  // baseline step, a 20 pt size, or a start at 150 instead of 72.
  const Case cases[] = {
      {"wide gap", line(150, 72, "next")},
      {"other size", line(116, 72, "next", "ArialMT", 20)},
      {"indented more", line(114.4, 150, "next")},
  };
  for (const Case& c : cases) {
    PdfDocumentBuilder b;
    b.addPage(page({line(100, 72, kFull1), c.second}));
    EXPECT_EQ(paragraphs(b.document()).size(), 2) << c.name;
  }
}

TEST(PdfLayout, RunsFollowFontsAndTabsFollowWideGaps)
{
  PdfDocumentBuilder b;
  // "plain" ends at 102, so "strong words" starting at 105 is only a normal 3 pt space away, while
  // "far" at 400 is about 226 pt past "words" (ending at 174).
  std::vector<PdfWord> l = line(100, 72, "plain");
  for (const PdfWord& w : line(100, 105, "strong words", "ABCDEF+Arial-BoldMT"))
    l.push_back(w);
  for (const PdfWord& w : line(100, 400, "far", "Times-Italic"))
    l.push_back(w);
  b.addPage(page({l}));
  const Document& d = b.document();
  ASSERT_EQ(d.items.size(), 4u);
  // The space between the two runs is kept at the end of the first run's text.
  EXPECT_EQ(d.items[0].text, "plain ");
  EXPECT_EQ(d.items[1].text, "strong words");
  EXPECT_EQ(d.items[2].kind, ItemKind::Tab);
  EXPECT_EQ(d.items[3].text, "far");
  // The subset prefix "ABCDEF+" and the "-BoldMT" ending reduce to the family Arial with a bold
  // style.
  const TFontInfo& strong = d.styles.textStyles[d.items[1].styleNo];
  EXPECT_EQ(strong.fontName, "Arial");
  EXPECT_EQ(strong.style, FontStyle::Bold);
  const TFontInfo& far = d.styles.textStyles[d.items[3].styleNo];
  EXPECT_EQ(far.fontName, "Times New Roman");
  EXPECT_EQ(far.style, FontStyle::Italic);
  EXPECT_EQ(d.styles.textStyles[d.items[0].styleNo].size, 12);
}

TEST(PdfLayout, EveryPageAfterTheFirstStartsOnANewPageAndEmptyPagesAddNothing)
{
  PdfDocumentBuilder b;
  b.addPage(page({line(100, 72, "one")}));
  // The empty page yields no items and no page-break marker of its own.
  b.addPage(page({}));
  b.addPage(page({line(100, 72, "three"), line(130, 72, "three again")}));
  const Document& d = b.document();
  ASSERT_EQ(d.items.size(), 3u);
  EXPECT_FALSE(d.items[0].flags & ItemFlag::StartsNewPage);
  // Only the first item of the third page carries the break; "three again", 30 pt lower on the
  // same page, starts a plain new paragraph.
  EXPECT_TRUE(d.items[1].flags & ItemFlag::StartsNewPage);
  EXPECT_FALSE(d.items[2].flags & ItemFlag::StartsNewPage);
}

TEST(PdfLayout, CentredLinesAndIndentsBecomeParagraphStyles)
{
  PdfDocumentBuilder b;
  // 48 pt-wide title centred over a 72…528 measure; an indented quote below.
  b.addPage(page({line(80, 276, "Title"), line(100, 72, kFull1), line(120, 108, "quoted")}));
  const Document& d = b.document();
  ASSERT_EQ(d.items.size(), 3u);
  EXPECT_EQ(d.styles.paraStyles[d.items[0].paraNo].alignment, Alignment::Center);
  EXPECT_EQ(d.styles.paraStyles[d.items[1].paraNo].alignment, Alignment::Left);
  // The indent is stored in a unit where 36 pt reads 48, four thirds of the point value.
  EXPECT_EQ(d.styles.paraStyles[d.items[2].paraNo].leftIndent, 48); // 36 pt
}

// Two columns of running text under a title across both, the words in the order a file may give them: line by
// line across the page.
TEST(PdfLayout, ColumnsAreReadOneAfterTheOther)
{
  const QStringList left = {"aaaa bbbb cccc dddd eeee ffff ggg", "hhhh iiii jjjj kkkk llll mmmm nnn", "end of left."};
  const QStringList right = {"oooo pppp qqqq rrrr ssss tttt uuu", "vvvv wwww xxxx yyyy zzzz abab cdc", "end of right."};
  PdfPageWords p{QSizeF(612, 792), {}};
  auto add = [&p](const std::vector<PdfWord>& words) { p.words.insert(p.words.end(), words.begin(), words.end()); };
  // "Reference Card" is 81 pt wide (54 + 3 + 24), so 253.5…334.5 centres it at 294, the middle of
  // 72…516.
  add(line(80, 253.5, "Reference Card")); // centred over 72…516
  for (int i = 0; i < 3; ++i) {
    // Each left line spans 72…252 and its right partner starts at 330 on the same baseline, so the
    // words arrive interleaved row by row.
    add(line(120 + 14.4 * i, 72, left[i]));
    add(line(120 + 14.4 * i, 330, right[i]));
  }
  PdfDocumentBuilder b;
  b.addPage(p);
  // Joining with " | " and comparing std::strings makes a failure print the whole reading order.
  EXPECT_EQ(paragraphs(b.document()).join(" | ").toStdString(),
            QStringList({"Reference Card", left.join(' '), right.join(' ')}).join(" | ").toStdString());
  EXPECT_EQ(b.document().styles.paraStyles[b.document().items[0].paraNo].alignment, Alignment::Center);
}

// Short entries that pair up row by row are a table's cells, not columns: each row is read across, a tab
// between its entries (the lines then flow into one paragraph, as they always did).
TEST(PdfLayout, RowsOfAlignedEntriesStayRows)
{
  PdfPageWords p{QSizeF(612, 792), {}};
  const char* rows[][2] = {{"Apples", "12 kg"}, {"Pears", "7 kg"}, {"Plums", "3 kg"}, {"Figs", "1 kg"}};
  for (int i = 0; i < 4; ++i) {
    // Entries of one or two words at 72 and 300 pair up on each of the four baselines, unlike the
    // full lines of the columns case above.
    for (const PdfWord& w : line(100 + 14.4 * i, 72, rows[i][0]))
      p.words.push_back(w);
    for (const PdfWord& w : line(100 + 14.4 * i, 300, rows[i][1]))
      p.words.push_back(w);
  }
  PdfDocumentBuilder b;
  b.addPage(p);
  EXPECT_EQ(paragraphs(b.document()).join(" | ").toStdString(), "Apples\t12 kg Pears\t7 kg Plums\t3 kg Figs\t1 kg");
}

TEST(PdfFontFace, NamesToFaces)
{
  struct Case {
    const char* name;
    const char* family;
    bool bold, italic;
  };
  // The cases cover a comma style suffix, subset prefixes, standard PDF base fonts mapped to their
  // common faces, a joined name split into words, and an empty name falling back to Times New
  // Roman.
  const Case cases[] = {
      {"ArialMT", "Arial", false, false},
      {"ABCDEF+Arial-BoldItalicMT", "Arial", true, true},
      {"TimesNewRomanPS-BoldMT", "Times New Roman", true, false},
      {"Helvetica-Oblique", "Arial", false, true},
      {"Courier", "Courier New", false, false},
      {"QXKZPB+LiberationSerif-Italic", "Times New Roman", false, true},
      {"Verdana,Bold", "Verdana", true, false},
      {"BookAntiqua", "Book Antiqua", false, false},
      {"", "Times New Roman", false, false},
  };
  for (const Case& c : cases) {
    const PdfFontFace f = fontFaceFromName(c.name);
    EXPECT_EQ(f.family, c.family) << c.name;
    EXPECT_EQ(f.bold, c.bold) << c.name;
    EXPECT_EQ(f.italic, c.italic) << c.name;
  }
}

Item para(const QString& text, int flags = 0)
{
  // The item starts its own paragraph, so shape() shows it without "+".
  return textItem(text, 0, 0, flags);
}

Item cont(const QString& text)
{
  Item it = textItem(text, 0, 0);
  it.setContinuesParagraph();
  return it;
}

QStringList shape(const ItemList& items)
{
  QStringList out;
  for (const Item& it : items)
    out << QStringLiteral("%1%2%3").arg(it.flags & ItemFlag::StartsNewPage ? "^" : "",
                                        it.continuesParagraph() ? "+" : "", it.text);
  return out;
}

TEST(RemoveEmptyLines, Cases)
{
  struct Case {
    const char* name;
    ItemList items;
    QStringList expected;
  };
  // Only empty paragraph-starting items go; a lone or all-empty list keeps one, a removed empty
  // line hands its page break to the next kept item, and an empty continuation run stays.
  const Case cases[] = {
      {"empties between and after", {para("a"), para(""), para(""), para("b"), para("")}, {"a", "b"}},
      {"a lone empty line stays", {para("")}, {""}},
      {"all empty keeps one", {para(""), para(""), para("")}, {""}},
      {"page break moves on", {para("a"), para("", ItemFlag::StartsNewPage), para("b")}, {"a", "^b"}},
      {"non-empty runs stay", {para("a"), cont(""), para("b")}, {"a", "+", "b"}},
  };
  for (const Case& c : cases) {
    ItemList items = c.items;
    RemoveEmptyLines(items);
    EXPECT_EQ(shape(items), c.expected) << c.name;
  }
}

TEST(RemoveEmptyLines, CellsAreCleanedAndTablesJudgedUsable)
{
  Document d;
  Item table;
  table.kind = ItemKind::Table;
  table.table = Boxed<Table>(Table(1, 2));
  // The first cell loses the empty lines around "x"; the second, holding only an empty line, keeps
  // it, as the all-empty case does.
  table.table->cell(0, 0).items = {para(""), para("x"), para("")};
  table.table->cell(0, 1).items = {para("")};
  d.items = {para(""), table, para("")};
  RemoveEmptyLines(d.items);
  ASSERT_EQ(d.items.size(), 1u);
  EXPECT_EQ(shape(d.items[0].table->cell(0, 0).items), QStringList{"x"});
  EXPECT_EQ(shape(d.items[0].table->cell(0, 1).items), QStringList{""});
  // Paragraph items around the table are removed, and a document left holding only the table still
  // counts as a result.
  EXPECT_FALSE(isConversionFailure(d));
}

TEST(ConversionFailure, NothingOrOneEmptyLine)
{
  Document empty;
  empty.items.clear();
  EXPECT_TRUE(isConversionFailure(empty));
  Document blank;
  blank.items = {para("")};
  EXPECT_TRUE(isConversionFailure(blank));
  Document text;
  text.items = {para("x")};
  EXPECT_FALSE(isConversionFailure(text));
  Document twoBlank;
  twoBlank.items = {para(""), para("")};
  // Two empty paragraphs are not a failure: the check itself does not collapse empty lines.
  EXPECT_FALSE(isConversionFailure(twoBlank));
}

} // namespace
