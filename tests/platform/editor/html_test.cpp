// HTML import (text, fonts, links, lists, tables, pictures through the request with the "?!" placeholder) and
// HTML export with prefixed picture files.
#include "nativeformat/native_format.h"
#include "platform/document/text_io.h"
#include "platform/editor/document_bridge.h"
#include "platform/editor/html_export.h"
#include "platform/editor/html_import.h"
#include "platform/editor/html_nesting.h"
#include "tests/nativeformat/sample_documents.h"
#include "tests/support/scoped_config_home.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace qv;
using doc::ItemKind;

namespace {

// Returns the fixture folder that holds page.html; it is passed to ImageRequired2 as the base
// directory, so relative src values resolve beside the page.
QString pageFolder()
{
  return test::dataPath(QStringLiteral("html"));
}

// Reads the fixture page as UTF-8 and imports it with a picture callback that forwards every
// request to ImageRequired2 in the fixture folder. When requested is non-null, each call is first
// recorded as "src WxH", so a test can check which pictures were asked for, in which order and at
// which size. Tests that do not care pass nothing.
doc::Document importPage(QStringList* requested = nullptr)
{
  const QByteArray html = test::readFixture(test::dataPath(QStringLiteral("html/page.html")));
  // The lambda captures the pointer by value and runs only inside importHtml, while the caller's
  // list is still alive.
  return editor::importHtml(QString::fromUtf8(html), [requested](const QString& src, int w, int h) {
    if (requested)
      requested->append(QStringLiteral("%1 %2x%3").arg(src).arg(w).arg(h));
    return editor::ImageRequired2(pageFolder(), src, w, h);
  });
}

// Scans only the top-level items, not table cells, and returns the first Text item whose text
// matches exactly, so callers must include spacing such as the trailing blank in "Plain ". It
// returns null when nothing matches, which is why callers ASSERT_TRUE before dereferencing.
const doc::Item* findText(const doc::ItemList& items, const QString& text)
{
  for (const doc::Item& it : items)
    if (it.kind == ItemKind::Text && it.text == text)
      return &it;
  return nullptr;
}

} // namespace

TEST(HtmlImport, StartsFromEmptyStylesWithTimesTwelveBlackOnWhite)
{
  const doc::Document d = importPage();
  // Style 0 is the normal style that the import starts from; the list is checked for emptiness
  // before it is indexed.
  ASSERT_FALSE(d.styles.textStyles.isEmpty());
  const doc::TFontInfo& normal = d.styles.textStyles[0];
  EXPECT_EQ(normal.fontName, QStringLiteral("Times New Roman"));
  EXPECT_EQ(normal.size, 12);
  EXPECT_EQ(normal.color, doc::clBlack);
  EXPECT_EQ(d.background.color, doc::rgbColor(255, 255, 255));
  const doc::Item* plain = findText(d.items, QStringLiteral("Plain "));
  ASSERT_TRUE(plain);
  // styleNo indexes textStyles, so the plain run must resolve to the base font rather than to some
  // other style.
  EXPECT_EQ(d.styles.textStyles[plain->styleNo].fontName, QStringLiteral("Times New Roman"));
  const doc::Item* bold = findText(d.items, QStringLiteral("bold"));
  ASSERT_TRUE(bold);
  EXPECT_TRUE(d.styles.textStyles[bold->styleNo].style & doc::FontStyle::Bold);
  // The bold run follows "Plain " inside the same paragraph, so it must be flagged as continuing
  // that paragraph and not as starting a new one.
  EXPECT_TRUE(bold->continuesParagraph());
  const doc::Item* fixed = findText(d.items, QStringLiteral("fixed"));
  ASSERT_TRUE(fixed);
  EXPECT_EQ(d.styles.textStyles[fixed->styleNo].fontName, QStringLiteral("Courier New"));
  // The monospace run gets its own style with Courier New at size 10, not the base size of 12.
  EXPECT_EQ(d.styles.textStyles[fixed->styleNo].size, 10);
}

TEST(HtmlImport, LinksAreBlueUnderlinedWithTheirTargetAsTag)
{
  const doc::Document d = importPage();
  const doc::Item* link = findText(d.items, QStringLiteral("link"));
  ASSERT_TRUE(link);
  // The link target is kept as the item's tag exactly as it appears in the page, including the
  // space.
  EXPECT_EQ(link->tag, QStringLiteral("http://example.org/a b"));
  const doc::TFontInfo& s = d.styles.textStyles[link->styleNo];
  EXPECT_TRUE(s.jump);
  EXPECT_EQ(s.color, doc::rgbColor(0, 0, 255));
  EXPECT_TRUE(s.style & doc::FontStyle::Underline);
}

TEST(HtmlImport, ListsAndTablesBecomeMarkersAndTables)
{
  const doc::Document d = importPage();
  int markers = 0;
  const doc::Table* table = nullptr;
  for (const doc::Item& it : d.items) {
    // The bool adds 0 or 1, so this counts the top-level markers.
    markers += it.kind == ItemKind::Marker;
    if (it.kind == ItemKind::Table)
      table = it.table.get();
  }
  EXPECT_EQ(markers, 2);
  // Both markers share a single list style.
  ASSERT_EQ(d.styles.listStyles.size(), 1);
  ASSERT_TRUE(table);
  ASSERT_EQ(table->rows, 2);
  ASSERT_EQ(table->cols, 2);
  // cell(1, 1) is the bottom-right cell; it is checked for emptiness before front() is used.
  ASSERT_FALSE(table->cell(1, 1).items.empty());
  EXPECT_EQ(table->cell(1, 1).items.front().text, QStringLiteral("B2"));
}

// Two ordered lists with text between them (88 bytes): the second starts at 1 again, also after a round trip
// through the native stream and the editor's document.
TEST(HtmlImport, SeparateOrderedListsNumberSeparately)
{
  const QString page = QStringLiteral("<ol><li>one</li><li>two</li></ol><p>text</p><ol><li>again</li><li>more</li></ol>");
  const doc::Document d = editor::importHtml(page);
  // Markers render as "N." plus a tab in plain text, and the second list restarts at 1 because the
  // paragraph in between closes the first list.
  EXPECT_EQ(doc::documentPlainText(d).toStdString(), "1.\tone\n2.\ttwo\ntext\n1.\tagain\n2.\tmore\n");
  // Converting to the editor's QTextDocument and back must give the same plain text, so the
  // restart of the second list survives the bridge.
  QTextDocument editor;
  editor::toQTextDocument(d, editor);
  EXPECT_EQ(doc::documentPlainText(editor::fromQTextDocument(editor)).toStdString(),
            doc::documentPlainText(d).toStdString());
}

// What follows a rule stays, however it starts (pdftohtml puts "<hr/>" between pages, then "<a name=2></a>").
TEST(HtmlImport, TextAfterARuleIsKept)
{
  // Each row pairs a page with the number of Line items expected, which equals the number of rule
  // tags in it: consecutive or trailing rules are neither merged nor dropped.
  const struct {
    const char* page;
    int lines;
  } rows[] = {
      {"one<br/>\n<hr/>\ntwo<br/>", 1},
      {"<a name=1></a>one<br/>\n<hr/>\n<a name=2></a>two<br/>\n<hr/>\n", 2},
      {"<p>one</p><hr/><b>two</b>", 1},
      {"<hr/><hr/>two", 2},
  };
  for (const auto& row : rows) {
    const doc::Document d = editor::importHtml(QString::fromUtf8(row.page));
    const QString text = doc::documentPlainText(d);
    EXPECT_TRUE(text.contains(QStringLiteral("two"))) << row.page << " gave " << text.toStdString();
    // The bool result of the lambda counts Line items over the top-level list only.
    EXPECT_EQ(std::count_if(d.items.begin(), d.items.end(), [](const doc::Item& it) { return it.kind == ItemKind::Line; }),
              row.lines)
        << row.page;
  }
}

// <h1>…<h6> arrive as paragraph styles named "heading 1"… and leave as headings again.
TEST(HtmlImport, HeadingsKeepTheirLevelBothWays)
{
  const doc::Document d =
      editor::importHtml(QStringLiteral("<h1>Title</h1><p>Body</p><h3>Part</h3><p>More</p>"));
  // Level 0 means a plain paragraph that is not a heading.
  const struct {
    const char* text;
    int level;
  } cases[] = {{"Title", 1}, {"Body", 0}, {"Part", 3}, {"More", 0}};
  for (const auto& c : cases) {
    const doc::Item* item = findText(d.items, QString::fromLatin1(c.text));
    ASSERT_TRUE(item) << c.text;
    // headingLevel is read from the item's paragraph style, found through paraNo.
    EXPECT_EQ(doc::headingLevel(d.styles.paraStyles[item->paraNo]), c.level) << c.text;
  }
  const QString html = editor::exportHtml(d).html;
  EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral("<h1[^>]*>.*Title"))));
  EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral("<h3[^>]*>.*Part"))));
  // Matches Body only when it follows a heading open tag through one text run and any number of
  // tags, so it fails if Body was exported inside a heading element.
  EXPECT_FALSE(html.contains(QRegularExpression(QStringLiteral("<h[1-6][^>]*>[^<]*(<[^>]*>)*Body"))));
  // Through the native stream the name, and so the heading, stays.
  doc::Document back;
  // The document is saved to native bytes and loaded back; ok must hold before the loaded styles
  // are indexed.
  ASSERT_TRUE(rvf::LoadDocumentStream(back, QByteArrayView(rvf::saveDocumentBytes(d))).ok);
  // findText is dereferenced directly, so a lost "Part" paragraph would crash the test instead of
  // failing it.
  EXPECT_EQ(doc::headingLevel(back.styles.paraStyles[findText(back.items, "Part")->paraNo]), 3);
}

TEST(HtmlImport, PicturesComeThroughTheRequestAndMissingOnesArePlaceholders)
{
  QStringList requested;
  const doc::Document d = importPage(&requested);
  // Requests arrive in document order, with the width and height taken from the page's attributes.
  EXPECT_EQ(requested, (QStringList{QStringLiteral("img/tiny.png 10x12"), QStringLiteral("missing.gif 30x20")}));
  std::vector<const doc::Item*> pictures;
  for (const doc::Item& it : d.items)
    if (it.kind == ItemKind::Picture)
      pictures.push_back(&it);
  ASSERT_EQ(pictures.size(), 2u);
  // A picture that is found keeps its PNG bytes unchanged under the TPNGObject class.
  EXPECT_EQ(pictures[0]->picture.className, QStringLiteral("TPNGObject"));
  EXPECT_EQ(pictures[0]->picture.data, test::readFixture(test::dataPath(QStringLiteral("html/img/tiny.png"))));
  EXPECT_EQ(pictures[0]->extras.width, 10);
  // The missing picture becomes a transparent TBitmap placeholder at the requested 30 by 20.
  EXPECT_EQ(pictures[1]->picture.className, QStringLiteral("TBitmap"));
  EXPECT_TRUE(pictures[1]->extras.transparent);
  const QImage placeholder = QImage::fromData(pictures[1]->picture.data);
  ASSERT_EQ(placeholder.size(), QSize(30, 20));
  // The corner pixels are red and the pixel one step diagonally inward is white, so the frame is
  // one pixel wide at that corner.
  EXPECT_EQ(placeholder.pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(placeholder.pixelColor(29, 19), QColor(Qt::red));
  EXPECT_EQ(placeholder.pixelColor(28, 18), QColor(Qt::white));
}

TEST(HtmlImport, ImageRequired2ResolvesOnlyReadablePicturesBesideThePage)
{
  // The temporary folder collects one file of each kind that must or must not resolve as a
  // picture.
  QTemporaryDir dir;
  QFile bad(dir.filePath(QStringLiteral("bad.png")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a picture");
  bad.close();
  // A JPEG is stored under an upper-case .JPE name and a GIF under a .txt name, so the extension,
  // not the content, decides which ones are accepted.
  QFile::copy(test::dataPath(QStringLiteral("native/tiny.jpg")), dir.filePath(QStringLiteral("photo.JPE")));
  QFile::copy(test::dataPath(QStringLiteral("native/tiny.gif")), dir.filePath(QStringLiteral("a.txt")));
  // Reading a FIFO or a device would block or never end.
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.png"))).constData(), 0600), 0);
  // An absolute symlink to /dev/zero under a .gif name.
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero.gif"))));
  // A relative symlink to the JPEG, which must resolve through the link.
  ASSERT_TRUE(QFile::link(QStringLiteral("photo.JPE"), dir.filePath(QStringLiteral("linked.jpg"))));
  // A directory named like a picture.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.bmp")));
  struct Row {
    const char* name;
    QString src;
    QString cls; // empty: placeholder
  };
  // Only photo.JPE and the link to it resolve. The absolute path and the file: form stay
  // placeholders even though they name an existing file, so only names relative to the base folder
  // are read.
  const Row rows[] = {
    {"jpe-extension", QStringLiteral("photo.JPE"), QStringLiteral("TJPEGImage")},
    {"undecodable", QStringLiteral("bad.png"), {}},
    {"other-extension", QStringLiteral("a.txt"), {}},
    {"missing", QStringLiteral("nothere.png"), {}},
    {"absolute", dir.filePath(QStringLiteral("photo.JPE")), {}},
    {"scheme", QStringLiteral("file:photo.JPE"), {}},
    {"fifo", QStringLiteral("pipe.png"), {}},
    {"device-behind-link", QStringLiteral("zero.gif"), {}},
    {"folder", QStringLiteral("folder.bmp"), {}},
    {"link-to-picture", QStringLiteral("linked.jpg"), QStringLiteral("TJPEGImage")},
  };
  for (const Row& row : rows) {
    // Every row requests 5 by 6, which is the size each placeholder must have.
    const editor::HtmlPicture p = editor::ImageRequired2(dir.path(), row.src, 5, 6);
    // placeholder must be exactly the inverse of the row expecting a class.
    EXPECT_EQ(p.placeholder, row.cls.isEmpty()) << row.name;
    if (!row.cls.isEmpty())
      EXPECT_EQ(p.picture.className, row.cls) << row.name;
    else
      EXPECT_EQ(QImage::fromData(p.picture.data).size(), QSize(5, 6)) << row.name;
  }
}

// Sizes a page states are outside input: absurd ones must neither overflow nor build a huge bitmap.
TEST(HtmlImport, AbsurdPictureSizesStayBounded)
{
  // Each case pairs the page's width and height attributes with the size the request callback must
  // receive.
  const struct {
    const char* attributes;
    QSize requested;
  } cases[] = {
      {"width=33333333333333333333333333333333 height=7", {32767, 7}},
      {"width=-5 height=999999999999", {0, 32767}},
      {"width=3000 height=3000", {3000, 3000}},
  };
  for (const auto& c : cases) {
    // The callback writes the last request here; the page holds a single image.
    QSize requested;
    const doc::Document d = editor::importHtml(
        QStringLiteral("<p><img src=\"nowhere.gif\" %1></p>").arg(QLatin1String(c.attributes)),
        [&](const QString& src, int w, int h) {
          requested = QSize(w, h);
          return editor::ImageRequired2(pageFolder(), src, w, h);
        });
    EXPECT_EQ(requested, c.requested) << c.attributes;
    const auto picture = std::find_if(d.items.begin(), d.items.end(),
                                      [](const doc::Item& it) { return it.kind == ItemKind::Picture; });
    ASSERT_NE(picture, d.items.end()) << c.attributes;
    const QImage mark = QImage::fromData(picture->picture.data);
    // Even when 3000 or 32767 is requested, the placeholder bitmap never exceeds 2048 on either
    // side.
    EXPECT_LE(mark.width(), 2048) << c.attributes;
    EXPECT_LE(mark.height(), 2048) << c.attributes;
    // The stored width is never negative, also for the case with a negative width attribute.
    EXPECT_GE(picture->extras.width, 0) << c.attributes;
  }
}

// Odd tables a page may hold (one cell spanning thousands of columns, a border of 1e22, cells never closed so
// tables nest forty deep) save as native files that open again.
TEST(HtmlImport, OddTablesSaveAndReadBack)
{
  // The first page is a bare cell fragment with no table tag; the last one opens forty tables
  // whose cells are never closed.
  const QStringList pages = {
      "><td rowspan=0 colspan=\"2031\" 6>", "<table><tr><td colspan=4000></td></tr></table>",
      "<table border=\"09999999999999999999999\"><tr><td>A1</td></tr></table>",
      "<table><tr><td rowspan=3 colspan=\"231\">a</td></tr><tr><td rowspan=2 colspan=\"23231\">b</td></tr></table>",
      QString("<table><tr><td>x").repeated(40) + "deep"};
  for (const QString& html : pages) {
    const doc::Document d = editor::importHtml(html);
    const QByteArray bytes = rvf::saveDocumentBytes(d);
    doc::Document back;
    // Loading is taken from the saved bytes, so any invalid count written by the save shows up
    // here as an error.
    const rvf::ReadResult r = rvf::LoadDocumentStream(back, bytes);
    EXPECT_TRUE(r.ok) << html.left(80).toStdString() << ": " << r.error.toStdString();
    // Saving the reloaded document must reproduce the same bytes, so save and load agree on every
    // field.
    EXPECT_EQ(rvf::saveDocumentBytes(back), bytes) << html.left(80).toStdString();
  }
}

TEST(HtmlImport, PlaceholderDrawsTheMarkAtTwoTwo)
{
  // placeholderBitmap returns encoded image bytes that QImage decodes at the given size.
  const QImage img = QImage::fromData(editor::placeholderBitmap(40, 30));
  ASSERT_EQ(img.size(), QSize(40, 30));
  int redInside = 0;
  // Scans an 18 by 18 square starting at (2, 2) and counts strongly red pixels, those with red
  // above 200 and green below 100.
  for (int y = 2; y < 20; ++y)
    for (int x = 2; x < 20; ++x)
      redInside += img.pixelColor(x, y).red() > 200 && img.pixelColor(x, y).green() < 100;
  EXPECT_GT(redInside, 3); // the "?!" glyphs
  // A point far from the mark must stay white.
  EXPECT_EQ(img.pixelColor(35, 25), QColor(Qt::white));
}

TEST(HtmlExport, PicturesAreSavedBesideThePageNamedAfterIt)
{
  const QByteArray png = test::readFixture(test::dataPath(QStringLiteral("native/tiny.png")));
  const QByteArray jpg = test::readFixture(test::dataPath(QStringLiteral("native/tiny.jpg")));
  doc::Document d = test::helloDocument();
  doc::Item a = test::pictureItem(QStringLiteral("TPNGObject"), png);
  // Both pictures continue the paragraph of the hello document instead of starting paragraphs of
  // their own.
  a.setContinuesParagraph();
  doc::Item b = test::pictureItem(QStringLiteral("TJPEGImage"), jpg);
  b.setContinuesParagraph();
  d.items.push_back(a);
  d.items.push_back(b);
  const editor::HtmlPage page = editor::exportHtml(d);
  // Pictures are numbered in document order, and the extension follows the class: TPNGObject gives
  // .png and TJPEGImage gives .jpg.
  ASSERT_EQ(page.pictures.size(), 2);
  EXPECT_EQ(page.pictures[0].name, QStringLiteral("img1.png"));
  EXPECT_EQ(page.pictures[1].name, QStringLiteral("img2.jpg"));
  EXPECT_EQ(page.pictures[1].bytes, jpg);
  // exportHtml alone refers to the pictures by their unprefixed names.
  EXPECT_TRUE(page.html.contains(QStringLiteral("src=\"img1.png\"")));
  EXPECT_TRUE(page.html.contains(QStringLiteral("Hello")));

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("out.html"));
  QString error;
  // saveHtmlFile writes each picture beside the page, prefixed with the page's base name and an
  // underscore, e.g. out.html gives out_img2.jpg, and never writes the bare name.
  ASSERT_TRUE(editor::saveHtmlFile(d, path, &error)) << error.toStdString();
  EXPECT_EQ(test::readFixture(dir.filePath(QStringLiteral("out_img2.jpg"))), jpg);
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("out_img1.png"))));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("img1.png"))));
  // Read back: the page finds its pictures again.
  const doc::Document back = editor::importHtml(QString::fromUtf8(test::readFixture(path)),
                                                [&](const QString& src, int w, int h) {
                                                  return editor::ImageRequired2(dir.path(), src, w, h);
                                                });
  int pictures = 0;
  for (const doc::Item& it : back.items)
    pictures += it.kind == ItemKind::Picture && it.picture.data == jpg;
  EXPECT_EQ(pictures, 1);
  EXPECT_TRUE(findText(back.items, QStringLiteral("Hello")));
}

TEST(HtmlExport, PagesSavedIntoOneFolderKeepTheirOwnPictures)
{
  const QByteArray png = test::readFixture(test::dataPath(QStringLiteral("native/tiny.png")));
  const QByteArray jpg = test::readFixture(test::dataPath(QStringLiteral("native/tiny.jpg")));
  QTemporaryDir dir;
  const struct {
    const char* page;
    const char* className;
    QByteArray bytes;
  } pages[] = {{"first page.html", "TPNGObject", png}, {"second.htm", "TJPEGImage", jpg}};
  for (const auto& p : pages) {
    doc::Document d = test::helloDocument();
    doc::Item picture = test::pictureItem(QString::fromLatin1(p.className), p.bytes);
    picture.setContinuesParagraph();
    d.items.push_back(picture);
    QString error;
    ASSERT_TRUE(editor::saveHtmlFile(d, dir.filePath(QString::fromLatin1(p.page)), &error)) << error.toStdString();
  }
  EXPECT_EQ(test::readFixture(dir.filePath(QStringLiteral("first_page_img1.png"))), png);
  EXPECT_EQ(test::readFixture(dir.filePath(QStringLiteral("second_img1.jpg"))), jpg);
  // Each page, read back from the shared folder, must find exactly its own picture and not the
  // other page's.
  for (const auto& p : pages) {
    const QString path = dir.filePath(QString::fromLatin1(p.page));
    const doc::Document back = editor::importHtml(QString::fromUtf8(test::readFixture(path)),
                                                  [&](const QString& src, int w, int h) {
                                                    return editor::ImageRequired2(dir.path(), src, w, h);
                                                  });
    int found = 0;
    for (const doc::Item& it : back.items)
      found += it.kind == ItemKind::Picture && it.picture.data == p.bytes;
    EXPECT_EQ(found, 1) << p.page;
  }
}

namespace {

// Returns the table nesting depth by recursion: 0 without tables, 1 for a table whose cells hold
// no tables, and one more per level. Items of kind Table with a null table are skipped.
int deepestTable(const doc::ItemList& items)
{
  int deepest = 0;
  for (const doc::Item& item : items) {
    if (item.kind == doc::ItemKind::Table && item.table)
      for (const doc::TableCell& cell : item.table->cells)
        deepest = std::max(deepest, 1 + deepestTable(cell.items));
  }
  return deepest;
}

// Concatenates every item's text followed by a space, descending into table cells, so words from
// any depth can be searched with contains or count.
QString allText(const doc::ItemList& items)
{
  QString text;
  for (const doc::Item& item : items) {
    text += item.text + QLatin1Char(' ');
    if (item.table)
      for (const doc::TableCell& cell : item.table->cells)
        text += allText(cell.items);
  }
  return text;
}

// Builds depth nested tables, each level holding a cell labelled L0, L1 and so on, next to a cell
// that opens the next level. For example, depth 2 gives
// "<table><tr><td>L0</td><td><table><tr><td>L1</td><td>Innermost</td></tr></table></td></tr></table>".
QString nestedTablesPage(int depth)
{
  QString html;
  for (int i = 0; i < depth; ++i)
    html += QStringLiteral("<table><tr><td>L%1</td><td>").arg(i);
  html += QStringLiteral("Innermost");
  for (int i = 0; i < depth; ++i)
    html += QStringLiteral("</td></tr></table>");
  return html;
}

} // namespace

TEST(HtmlNesting, PagesWithinTheLimitsStayUnchanged)
{
  // These pages repeat many siblings or unclosed elements without real depth, hide tags inside a
  // script, a comment or an attribute, or nest tables exactly to kLaidOutTableNesting, so none of
  // them may be altered.
  const QString pages[] = {
      QStringLiteral("<html><body><h1>T</h1><ul><li>a<ul><li>b</li></ul></li></ul><p>x<br>y</p></body></html>"),
      QStringLiteral("<ul>") + QStringLiteral("<li>unclosed item").repeated(1000) + QStringLiteral("</ul>"),
      QStringLiteral("<p>unclosed paragraph").repeated(1000) + QStringLiteral("<div>d</div>"),
      QStringLiteral("<p><font size=2><b>sloppy").repeated(1000),
      QStringLiteral("<table><tr><td><font>a<td><i>b</table>").repeated(1000),
      QStringLiteral("<dl>") + QStringLiteral("<dt>t<dd>d").repeated(500) + QStringLiteral("</dl>"),
      QStringLiteral("<table>") + QStringLiteral("<tr><td>a<td>b").repeated(500) + QStringLiteral("</table>"),
      QStringLiteral("<script>") + QStringLiteral("<div>").repeated(500) + QStringLiteral("</script><p>after"),
      QStringLiteral("<!-- ") + QStringLiteral("<div>").repeated(500) + QStringLiteral(" --><p>after"),
      QStringLiteral("x<br>").repeated(1000) + QStringLiteral("<img src=a.png/><span/>") + QStringLiteral("a < b"),
      QStringLiteral("<div title=\"<div>\">") + QStringLiteral("<b>bold</b>").repeated(500) + QStringLiteral("</div>"),
      nestedTablesPage(doc::kLaidOutTableNesting),
  };
  for (const QString& page : pages)
    EXPECT_EQ(editor::limitHtmlNesting(page), page) << page.left(60).toStdString();
}

TEST(HtmlNesting, DeepElementsAreLeftOutKeepingTheirText)
{
  // Five thousand nested divs around "Deep", followed by a paragraph after all of them are closed.
  const QString divs = QStringLiteral("<div>").repeated(5000) + QStringLiteral("Deep")
                       + QStringLiteral("</div>").repeated(5000) + QStringLiteral("<p>After</p>");
  const QString limited = editor::limitHtmlNesting(divs);
  // Only 100 opening and 100 closing div tags remain, still balanced, while the text and the
  // trailing paragraph survive.
  EXPECT_EQ(limited.count(QStringLiteral("<div>")), 100);
  EXPECT_EQ(limited.count(QStringLiteral("</div>")), 100);
  EXPECT_TRUE(limited.contains(QStringLiteral("Deep")));
  EXPECT_TRUE(limited.endsWith(QStringLiteral("<p>After</p>")));

  const QString lists = QStringLiteral("<ol><li>item").repeated(3000) + QStringLiteral("</li></ol>").repeated(3000);
  const doc::Document fromLists = editor::importHtml(lists);
  // The limit keeps 50 nested ordered lists, yet the import still yields all 3000 item texts.
  EXPECT_EQ(editor::limitHtmlNesting(lists).count(QStringLiteral("<ol>")), 50);
  EXPECT_EQ(allText(fromLists.items).count(QStringLiteral("item")), 3000);

  const doc::Document tables = editor::importHtml(nestedTablesPage(20));
  // Twenty nested tables import only kLaidOutTableNesting deep, but every label and the innermost
  // text are kept.
  EXPECT_EQ(deepestTable(tables.items), doc::kLaidOutTableNesting);
  const QString text = allText(tables.items);
  for (int i = 0; i < 20; ++i)
    EXPECT_TRUE(text.contains(QStringLiteral("L%1").arg(i))) << i;
  EXPECT_TRUE(text.contains(QStringLiteral("Innermost")));
}
