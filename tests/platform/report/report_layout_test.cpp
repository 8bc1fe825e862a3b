// Pagination of a QTextDocument: page counts, page breaks, which text lies on each page, link rectangles
// checked against the layout's own hit test and the drawn pixels, margin clipping and formatting progress.
#include "platform/report/page_flow.h"
#include "platform/report/page_printer.h"
#include "platform/report/report_layout.h"
#include "platform/report/text_properties.h"
#include "report_documents.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

#include <cmath>

using namespace qv;
using namespace qv::test;

namespace {

PageGeometry a4(bool clip = false)
{
  // A4 portrait with the default margins; clip turns on clipping at the margins, as
  // ClippingKeepsWideContentOutOfTheMargins shows.
  return PageGeometry::fromMillimetres(QPageSize(QPageSize::A4), QPageLayout::Portrait, PrintMargins{}, clip);
}

// Lines of the body font that fit on one page, measured independently of the layout.
int linesPerPage(const ReportLayout& layout)
{
  // Measured on the layout's device so that line spacing is in the same units as textRect. The
  // floor drops a partial line. This assumes one line per paragraph and no paragraph spacing.
  const QFontMetricsF metrics(bodyFont(), layout.layoutDevice());
  return int(std::floor(layout.geometry().textRect.height() / metrics.lineSpacing()));
}

QString firstParagraphOn(const ReportLayout& layout, int page)
{
  // pageText gives a range of character positions with an exclusive end. The block at range.first
  // yields its first word, e.g. "P12".
  const PageTextRange range = layout.pageText(page);
  return layout.document().findBlock(range.first).text().section(' ', 0, 0);
}

QString lastParagraphOn(const ReportLayout& layout, int page)
{
  const PageTextRange range = layout.pageText(page);
  // end is exclusive, so end - 1 is the last character on the page.
  return layout.document().findBlock(range.end - 1).text().section(' ', 0, 0);
}

// Pixels clearly blue (the links' colour) inside a rectangle of an image.
int bluePixels(const QImage& image, const QRect& rect)
{
  int count = 0;
  // Clipped to the image, so a rectangle reaching past the rendered page is not read out of
  // bounds.
  const QRect r = rect.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Thresholds pick strongly blue pixels and reject the black body text and anti-aliased grey.
      count += c.blue() > 150 && c.red() < 120 && c.green() < 120;
    }
  return count;
}

int darkPixels(const QImage& image, const QRect& rect)
{
  int count = 0;
  const QRect r = rect.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      count += qGray(image.pixel(x, y)) < 128;
  return count;
}

} // namespace

TEST(ReportLayout, ParagraphsFillWholePagesInOrder)
{
  auto doc = numberedParagraphs(150);
  const ReportLayout layout(*doc, a4());
  const int perPage = linesPerPage(layout);
  ASSERT_GT(perPage, 20);
  // Pages are ceil(150 / perPage). For example, 50 lines per page gives 3 pages, and the last page
  // ends at P149. The > 20 guard catches metrics measured at the wrong resolution.
  ASSERT_EQ(layout.pageCount(), (150 + perPage - 1) / perPage);
  for (int page = 0; page < layout.pageCount(); ++page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(firstParagraphOn(layout, page), QStringLiteral("P%1").arg(page * perPage));
    EXPECT_EQ(lastParagraphOn(layout, page), QStringLiteral("P%1").arg(std::min(150, (page + 1) * perPage) - 1));
  }
}

TEST(ReportLayout, PageBreakStartsANewPage)
{
  auto doc = numberedParagraphs(10);
  // A break before P4 ends page 1 at P3 even though the page has room for more.
  breakBefore(*doc, 4);
  const ReportLayout layout(*doc, a4());
  ASSERT_EQ(layout.pageCount(), 2);
  EXPECT_EQ(lastParagraphOn(layout, 0), "P3");
  EXPECT_EQ(firstParagraphOn(layout, 1), "P4");
  EXPECT_EQ(lastParagraphOn(layout, 1), "P9");
}

TEST(ReportLayout, PageBreaksAddToTheFlowOfFullPages)
{
  auto doc = numberedParagraphs(120);
  // perPage is measured before the breaks are added, from an unbroken copy.
  const int perPage = linesPerPage(ReportLayout(*doc, a4()));
  breakBefore(*doc, 30);
  breakBefore(*doc, 31);
  const ReportLayout layout(*doc, a4());
  const auto pagesFor = [perPage](int n) { return (n + perPage - 1) / perPage; };
  // P0–P29 fill pagesFor(30) pages, P30 stands alone between its break and the break before P31,
  // and the remaining 89 paragraphs (P31–P119) fill pagesFor(89) more.
  EXPECT_EQ(layout.pageCount(), pagesFor(30) + 1 + pagesFor(89));
  EXPECT_EQ(firstParagraphOn(layout, pagesFor(30)), "P30");
  EXPECT_EQ(lastParagraphOn(layout, pagesFor(30)), "P30");
  EXPECT_EQ(firstParagraphOn(layout, pagesFor(30) + 1), "P31");
}

TEST(ReportLayout, PositionsAreThoseOfTheSourceDocument)
{
  auto doc = numberedParagraphs(80);
  breakBefore(*doc, 7);
  const ReportLayout layout(*doc, a4());
  const PageTextRange second = layout.pageText(1);
  // Ranges are positions in the source document, so they can be used with it directly.
  EXPECT_EQ(second.first, paragraph(*doc, 7).position());
  EXPECT_TRUE(doc->findBlock(second.end - 1).text().startsWith("P"));
  // (-1, -1) is QTextDocument's unset page size. The layout works on its own copy and never
  // paginates the caller's document.
  EXPECT_EQ(doc->pageSize(), QSizeF(-1, -1)) << "the source keeps its own layout";
}

TEST(ReportLayout, EmptyDocumentHasOnePage)
{
  QTextDocument doc;
  // Even with no text there is one page, and its range still holds at least one position.
  const ReportLayout layout(doc, a4());
  EXPECT_EQ(layout.pageCount(), 1);
  EXPECT_FALSE(layout.pageText(0).isEmpty());
}

TEST(ReportLayout, MarginsWiderThanThePaperGiveNoPages)
{
  auto doc = numberedParagraphs(3);
  // 80 + 80 mm on 148 mm wide A5 leaves no width: the layout is invalid, has no pages, and asking
  // for page 0's links returns an empty list instead of failing.
  const PageGeometry g = PageGeometry::fromMillimetres(QPageSize(QPageSize::A5), QPageLayout::Portrait,
                                                       PrintMargins{80, 20, 80, 20});
  const ReportLayout layout(*doc, g);
  EXPECT_FALSE(layout.isValid());
  EXPECT_EQ(layout.pageCount(), 0);
  EXPECT_TRUE(layout.links(0).isEmpty());
}

TEST(ReportLayout, LandscapeTurnsThePaper)
{
  const PageGeometry g = PageGeometry::fromMillimetres(QPageSize(QPageSize::A4), QPageLayout::Landscape, PrintMargins{});
  // Geometry units here are 1200 per inch, and landscape swaps the A4 sides.
  EXPECT_NEAR(g.pageSize.width(), 297 / 25.4 * 1200, 1);
  EXPECT_NEAR(g.pageSize.height(), 210 / 25.4 * 1200, 1);
  // 20 mm × 1200 / 25.4 = 944.88, rounded to 945. The 26 mm bottom margin gives 1228.35, hence
  // 1228.
  EXPECT_EQ(g.textRect.left(), 945);                         // MulDiv(20, 6000, 127)
  EXPECT_EQ(g.textRect.top(), 945);
  EXPECT_NEAR(g.pageSize.height() - g.textRect.bottom(), 1228, 0.5); // MulDiv(26, 6000, 127)
}

TEST(ReportLayout, LinkRectangleIsOnThePageWhereItsTextIsDrawn)
{
  auto doc = numberedParagraphs(200);
  const int perPage = linesPerPage(ReportLayout(*doc, a4()));
  // Two full pages of paragraphs plus five puts the link paragraph on the third page (index 2).
  const int target = 2 * perPage + 5; // third page
  appendLink(*doc, target, "Example", "https://example.org/");
  const PagePrinter pages(*doc, a4(), PageSettings());
  const ReportLayout& layout = pages.layout();
  ASSERT_GE(layout.pageCount(), 4);
  for (int page = 0; page < layout.pageCount(); ++page)
    EXPECT_EQ(layout.links(page).size(), page == 2 ? 1 : 0) << "page " << page;
  const PageLink link = layout.links(2).value(0);
  EXPECT_EQ(link.href, "https://example.org/");
  EXPECT_EQ(link.text, "Example");
  // Link rectangles are in page coordinates in layout units, inside the text area.
  EXPECT_TRUE(layout.geometry().textRect.contains(link.rect));

  // The layout's own hit test finds the link at the rectangle's centre, in document coordinates.
  const QRectF text = layout.geometry().textRect;
  // Page to document coordinates: subtract the text area's origin, then add two page heights,
  // because the laid-out copy is one column where page n starts n × text height down.
  const QPointF centre = link.rect.center() - text.topLeft() + QPointF(0, 2 * text.height());
  EXPECT_EQ(layout.document().documentLayout()->anchorAt(centre), "https://example.org/");

  // Drawn pages: the blue link text fills the rectangle on page 3 only.
  const qreal dpi = 150;
  // links() at a given dpi scales the rectangle to device pixels, so it can index the rendered
  // page image.
  const QRect onDevice = pages.links(2, dpi, dpi).value(0).rect.toAlignedRect();
  // More blue pixels than the rectangle is wide means real link text is drawn there. The same
  // rectangle on the neighbouring pages must hold no blue at all.
  EXPECT_GT(bluePixels(pages.renderPage(2, dpi), onDevice), onDevice.width());
  EXPECT_EQ(bluePixels(pages.renderPage(1, dpi), onDevice), 0);
  EXPECT_EQ(bluePixels(pages.renderPage(3, dpi), onDevice), 0);
}

TEST(ReportLayout, LinkInATableCellAndAWrappedLink)
{
  auto doc = numberedParagraphs(3);
  QTextCursor c(doc.get());
  c.movePosition(QTextCursor::End);
  QTextTableFormat tf;
  tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
  QTextTable* table = c.insertTable(3, 3, tf);
  // The link sits in the bottom-right cell of a full-width 3 × 3 table.
  table->cellAt(2, 2).firstCursorPosition().insertText("cell link", linkFormat("mailto:a@b.c"));
  c.movePosition(QTextCursor::End);
  c.insertBlock();
  c.insertText(QString("word ").repeated(40), QTextCharFormat());
  // Forty plain words, then a long link that can't fit on one line, so the link wraps.
  c.insertText(QString("long linked text ").repeated(12), linkFormat("https://wrap.example/"));

  const ReportLayout layout(*doc, a4());
  const QList<PageLink> links = layout.links(0);
  // The cell link comes first, then at least two rectangles for the wrapped link.
  ASSERT_GE(links.size(), 3);
  EXPECT_EQ(links.at(0).href, "mailto:a@b.c");
  EXPECT_EQ(links.at(0).text, "cell link");
  EXPECT_GT(links.at(0).rect.left(), layout.geometry().textRect.center().x()) << "the last column";
  int wrapped = 0;
  // On page 0 only the text area's origin separates page from document coordinates.
  const QPointF toDocument = -layout.geometry().textRect.topLeft();
  for (const PageLink& link : links) {
    SCOPED_TRACE(link.text.toStdString());
    // Each rectangle's centre must hit its own href in the layout's hit test, which shows the
    // rectangles sit on the drawn text.
    EXPECT_EQ(layout.document().documentLayout()->anchorAt(link.rect.center() + toDocument), link.href);
    wrapped += link.href == "https://wrap.example/";
  }
  EXPECT_GE(wrapped, 2) << "one rectangle per line of the wrapped link";
}

TEST(ReportLayout, ClippingKeepsWideContentOutOfTheMargins)
{
  auto doc = numberedParagraphs(1);
  QTextCursor c(doc.get());
  c.movePosition(QTextCursor::End);
  QTextTableFormat tf;
  const PageGeometry g = a4();
  // textRect is in 1200-per-inch units, while table lengths are 96 per inch, so this is 1.3 times
  // the text width. The 30 % right column therefore reaches past the right margin.
  tf.setWidth(QTextLength(QTextLength::FixedLength, g.textRect.width() * 96 / 1200 * 1.3));
  tf.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 70),
                                QTextLength(QTextLength::PercentageLength, 30)});
  // No border, so the only dark pixels in the margin are the text "MMMMMMMM".
  tf.setBorder(0);
  QTextTable* table = c.insertTable(1, 2, tf);
  table->cellAt(0, 1).firstCursorPosition().insertText("MMMMMMMM");

  const qreal dpi = 100;
  const qreal scale = dpi / g.resolution;
  // From one pixel past the text's right edge to past the page edge (clipped in darkPixels), down
  // to the text bottom.
  const QRect rightMargin(int(std::ceil(g.textRect.right() * scale)) + 1, 0,
                          int(g.pageSize.width() * scale), int(g.textRect.bottom() * scale));
  const PagePrinter unclipped(*doc, a4(false), PageSettings());
  const PagePrinter clipped(*doc, a4(true), PageSettings());
  // Without clipping, the wide cell's text shows in the margin; with clipping, not one dark pixel
  // may appear there.
  EXPECT_GT(darkPixels(unclipped.renderPage(0, dpi), rightMargin), 50);
  EXPECT_EQ(darkPixels(clipped.renderPage(0, dpi), rightMargin), 0);
}

TEST(ReportLayout, FormattingReportsEveryPage)
{
  auto doc = numberedParagraphs(200);
  breakBefore(*doc, 10);
  QStringList texts;
  // The callback receives page numbers and steps. This test collects the texts they turn into.
  const ReportLayout layout(*doc, a4(), [&texts](int page, ProgressStep step) {
    texts.append(formattingProgressText(page, step));
  });
  QStringList expected{"Formatting..."};
  // Expected: one "Formatting...", one entry per page from 1 to the count with no gaps or repeats,
  // then "" to clear.
  for (int page = 1; page <= layout.pageCount(); ++page)
    expected.append(QStringLiteral("Formatting (%1)").arg(page));
  expected.append(QString());
  EXPECT_GE(layout.pageCount(), 5);
  EXPECT_EQ(texts, expected);
}

TEST(PrintProgress, Texts)
{
  // The number is ignored for Starting and Finished.
  EXPECT_EQ(formattingProgressText(0, ProgressStep::Starting), "Formatting...");
  EXPECT_EQ(formattingProgressText(12, ProgressStep::PageDone), "Formatting (12)");
  EXPECT_EQ(formattingProgressText(0, ProgressStep::Finished), "");
  EXPECT_EQ(printingProgressText(0, ProgressStep::Starting), "Starting...");
  EXPECT_EQ(printingProgressText(3, ProgressStep::PageDone), "Printing (3)");
  EXPECT_EQ(printingProgressText(0, ProgressStep::Finished), "");
}

namespace {

QRect redBounds(const QImage& image)
{
  // The union of all strongly red pixels, or an empty QRect if there are none.
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
        bounds |= QRect(x, y, 1, 1);
    }
  return bounds;
}

void insertRedPicture(QTextDocument& doc, QTextCursor& c, int width, int height)
{
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // The name encodes the size, so pictures of different sizes are separate resources.
  const QUrl name(QStringLiteral("picture-%1x%2").arg(width).arg(height));
  doc.addResource(QTextDocument::ImageResource, name, picture);
  QTextImageFormat f;
  f.setName(name.toString());
  // Width and height are in editor pixels (96 per inch).
  f.setWidth(width);
  f.setHeight(height);
  c.insertImage(f);
}

} // namespace

TEST(ReportLayout, PicturesKeepTheirSizeInInches)
{
  // Picture sizes are editor pixels at 96 dpi: 96 × 48 prints as one inch by half an inch.
  auto doc = numberedParagraphs(1);
  QTextCursor c(doc.get());
  c.movePosition(QTextCursor::End);
  c.insertBlock();
  insertRedPicture(*doc, c, 96, 48);
  const PagePrinter pages(*doc, a4(), PageSettings());
  // 96 × 48 editor pixels must come out as 72 × 36 at 72 dpi and as 150 × 75 at 150 dpi, within 2
  // pixels.
  for (const qreal dpi : {72.0, 150.0}) {
    SCOPED_TRACE(dpi);
    const QRect red = redBounds(pages.renderPage(0, dpi));
    EXPECT_NEAR(red.width(), dpi, 2);
    EXPECT_NEAR(red.height(), dpi / 2, 2);
    EXPECT_NEAR(red.left(), 20 / 25.4 * dpi, 2) << "at the left margin";
  }
}

TEST(ReportLayout, PictureTallerThanAPageRunsOnToTheNext)
{
  auto doc = numberedParagraphs(1);
  QTextCursor c(doc.get());
  c.movePosition(QTextCursor::End);
  c.insertBlock();
  // 1500 editor pixels is about 15.6 inches, taller than A4's text area, so the picture must be
  // split.
  insertRedPicture(*doc, c, 200, 1500); // about 15.6 inches
  c.insertBlock();
  c.insertText("After");
  const PagePrinter pages(*doc, a4(), PageSettings());
  ASSERT_EQ(pages.pageCount(), 2);
  const QRect first = redBounds(pages.renderPage(0, 50));
  const QRect second = redBounds(pages.renderPage(1, 50));
  const QRectF text = pages.geometry().textRect;
  // At 50 dpi, the part on page 1 must end at the bottom margin and the rest must start at the top
  // margin of page 2.
  EXPECT_NEAR(first.bottom(), text.bottom() * 50 / 1200, 2) << "cut at the bottom margin";
  EXPECT_NEAR(second.top(), text.top() * 50 / 1200, 2) << "continued below the top margin";
  // 1500 × 50 / 96 ≈ 781 pixels in all, within 4: the split neither drops nor repeats picture
  // rows.
  EXPECT_NEAR(first.height() + second.height(), 1500 * 50 / 96.0, 4) << "nothing lost or doubled";
  // The paragraph after the picture starts page 2.
  EXPECT_EQ(pages.layout().document().findBlock(pages.layout().pageText(1).first).text(), "After");
}

TEST(ReportLayout, PixelFontSizesPrintAsTheEditorShowsThem)
{
  // 16 editor pixels at 96 dpi are 12 points: both runs must print the same width.
  QTextDocument doc;
  QTextCursor c(&doc);
  QTextCharFormat points;
  points.setFontFamilies({"Arial"});
  points.setFontPointSize(12);
  QTextCharFormat pixels;
  pixels.setFontFamilies({"Arial"});
  // 16 px is set directly as a property so that the run is sized in pixels, not points.
  pixels.setProperty(QTextFormat::FontPixelSize, 16);
  c.insertText("WWWWWWWWWW", points);
  c.insertBlock();
  c.insertText("WWWWWWWWWW", pixels);
  const ReportLayout layout(doc, a4());
  // layout.document() is the laid-out copy, whose pixel sizes must already be converted.
  const QTextLine first = layout.document().firstBlock().layout()->lineAt(0);
  const QTextLine second = layout.document().lastBlock().layout()->lineAt(0);
  EXPECT_GT(first.naturalTextWidth(), 1000);
  EXPECT_NEAR(second.naturalTextWidth(), first.naturalTextWidth(), 1);
  EXPECT_EQ(doc.lastBlock().begin().fragment().charFormat().intProperty(QTextFormat::FontPixelSize), 16)
      << "the source is not touched";
}

namespace {

// firstPage and lastPage stay -1 until a line of the row is found.
struct RowOnPages {
  QString firstCell; // the first line of the row's first cell
  int firstPage = -1;
  int lastPage = -1;
};

// Every row of every table in the layout's copy, with the pages its lines are drawn on.
QList<RowOnPages> tableRows(const ReportLayout& layout)
{
  const QTextDocument& doc = layout.document();
  // Pages in the laid-out copy are stacked one text-area height apart, so the page of a y position
  // is y divided by this height.
  const qreal pageHeight = layout.geometry().textRect.height();
  QList<RowOnPages> rows;
  // Only tables directly under the root frame are looked at.
  for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
    const auto* table = qobject_cast<QTextTable*>(frame);
    if (!table)
      continue;
    for (int r = 0; r < table->rows(); ++r) {
      RowOnPages row;
      for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(r, c);
        if (c == 0)
          row.firstCell = doc.findBlock(cell.firstPosition()).text();
        // Walks every block in the cell by position, up to the cell's last position.
        for (QTextBlock b = doc.findBlock(cell.firstPosition()); b.isValid() && b.position() <= cell.lastPosition();
             b = b.next()) {
          const qreal top = doc.documentLayout()->blockBoundingRect(b).top();
          for (int i = 0; i < b.layout()->lineCount(); ++i) {
            // The +0.5 keeps a line whose top lies on a page boundary, or a fraction of a unit
            // above it after rounding, on the later page.
            const int page = int(std::floor((top + b.layout()->lineAt(i).y() + 0.5) / pageHeight));
            // The first line found sets firstPage; later lines can only lower it.
            row.firstPage = row.firstPage < 0 ? page : std::min(row.firstPage, page);
            row.lastPage = std::max(row.lastPage, page);
          }
        }
      }
      rows.append(row);
    }
  }
  return rows;
}

// `before` one-line paragraphs, then a table of a header row and `rows` rows of `lines` lines each.
std::unique_ptr<QTextDocument> tableAfterParagraphs(int before, int rows, int lines)
{
  auto doc = numberedParagraphs(before);
  QTextCursor c(doc.get());
  c.movePosition(QTextCursor::End);
  QTextTableFormat format;
  format.setBorder(1);
  format.setHeaderRowCount(1);
  QTextTable* table = c.insertTable(rows + 1, 2, format);
  // Row 0 is the header row ("Head", "Notes"), repeated where the table continues.
  table->cellAt(0, 0).firstCursorPosition().insertText("Head");
  table->cellAt(0, 1).firstCursorPosition().insertText("Notes");
  for (int r = 1; r <= rows; ++r) {
    QTextCursor cell = table->cellAt(r, 0).firstCursorPosition();
    cell.insertText(QStringLiteral("R%1").arg(r));
    for (int l = 1; l < lines; ++l)
      cell.insertText(QStringLiteral("\nR%1 line %2").arg(r).arg(l + 1));
    table->cellAt(r, 1).firstCursorPosition().insertText(QStringLiteral("note %1").arg(r));
  }
  return doc;
}

} // namespace

TEST(ReportLayout, TableRowsThatFitOnAPageAreNeverCut)
{
  const struct {
    const char* name;
    // Cases: four-line rows after 40 paragraphs; a table starting so near the page end (47
    // paragraphs) that its first row would be cut; many one-line rows.
    int before, rows, lines;
  } cases[] = {
      {"rows after a page of text", 40, 30, 4},
      {"the first row cut: the table moves", 47, 6, 5},
      {"short rows", 10, 120, 1},
  };
  for (const auto& c : cases) {
    auto doc = tableAfterParagraphs(c.before, c.rows, c.lines);
    const ReportLayout layout(*doc, a4());
    QStringList order;
    bool movedRowUnderHead = false;
    for (const RowOnPages& row : tableRows(layout)) {
      // A row that fits on a page must start and end on the same page.
      EXPECT_EQ(row.firstPage, row.lastPage) << c.name << ": row " << row.firstCell.toStdString();
      // Repeated header rows are skipped, so only body rows are checked for order and duplicates.
      if (row.firstCell != QLatin1String("Head"))
        order << row.firstCell;
    }
    QStringList expected;
    for (int r = 1; r <= c.rows; ++r)
      expected << QStringLiteral("R%1").arg(r);
    EXPECT_EQ(order, expected) << c.name << ": every row once, in order";
    // A table continued on the next page starts with its header row again.
    int tables = 0;
    // The copy may hold the table split into several tables, and every one must begin with the
    // "Head" row.
    for (QTextFrame* frame : layout.document().rootFrame()->childFrames()) {
      if (const auto* table = qobject_cast<QTextTable*>(frame)) {
        ++tables;
        movedRowUnderHead = layout.document().findBlock(table->cellAt(0, 0).firstPosition()).text() == "Head";
        EXPECT_TRUE(movedRowUnderHead) << c.name;
      }
    }
    EXPECT_GE(tables, 1) << c.name;
  }
}

TEST(ReportLayout, ARowTallerThanAPageBreaksBetweenLines)
{
  // One body row of 120 lines is taller than any page.
  auto doc = tableAfterParagraphs(5, 1, 120);
  const ReportLayout layout(*doc, a4());
  const QList<RowOnPages> rows = tableRows(layout);
  // Exactly the header and the one body row: the long row is not duplicated or split into separate
  // rows.
  ASSERT_EQ(rows.size(), 2);
  EXPECT_LT(rows[1].firstPage, rows[1].lastPage) << "the row runs on over the page's end";
  // The layout ends on the page where that row's last line is.
  EXPECT_EQ(layout.pageCount(), rows[1].lastPage + 1);
}

TEST(ReportLayout, ListsCountFromTheirStart)
{
  QTextDocument doc;
  QTextCursor c(&doc);
  c.insertText("Steps:");
  c.insertBlock();
  QTextListFormat format;
  format.setStyle(QTextListFormat::ListDecimal);
  // ListStart is one of the program's own text properties; with 3, the first item shows "3.".
  format.setProperty(TextProperty::ListStart, 3);
  c.createList(format);
  c.insertText("Third");
  c.insertBlock();
  c.insertText("Fourth");
  const ReportLayout layout(doc, a4());
  QStringList shown;
  for (QTextBlock b = layout.document().begin(); b.isValid(); b = b.next()) {
    // Only visible blocks in a list count; itemText gives the marker including its dot.
    if (b.isVisible() && b.textList())
      shown << b.textList()->itemText(b) + b.text();
  }
  EXPECT_EQ(shown, QStringList({"3.Third", "4.Fourth"}));
  EXPECT_EQ(layout.pageCount(), 1);
  // The numbering is applied only to the laid-out copy; the source still has its three blocks.
  EXPECT_EQ(doc.blockCount(), 3) << "the document itself is left as it is";
}

// A paragraph of a hundred thousand characters (a one-line text file) is laid out in pieces that continue it:
// every character in order, no spacing or list marker between the pieces, every page holding text.
TEST(ReportLayout, HugeParagraphsAreLaidOutInPieces)
{
  QString huge;
  // Words "word0 ", "word1 ", … until the text reaches 100 000 characters, so there are break
  // points all along.
  for (int i = 0; huge.size() < 100000; ++i)
    huge += QStringLiteral("word%1 ").arg(i);
  // 50 000 characters with no space at all, so it can only be cut mid-word; it sits in a list.
  const QString unbroken = QString(50000, QLatin1Char('x'));
  QTextDocument doc;
  doc.setDefaultFont(bodyFont());
  QTextCursor c(&doc);
  c.insertText(QStringLiteral("Intro"));
  QTextBlockFormat spaced;
  spaced.setTopMargin(12);
  spaced.setBottomMargin(12);
  spaced.setTextIndent(30);
  c.insertBlock(spaced);
  c.insertText(huge);
  c.insertBlock(QTextBlockFormat());
  c.createList(QTextListFormat::ListDecimal);
  c.insertText(unbroken);
  c.insertBlock(QTextBlockFormat());
  c.insertText(QStringLiteral("Outro"));

  const ReportLayout layout(doc, a4());
  const QTextDocument& laid = layout.document();
  QStringList blocks;
  for (QTextBlock b = laid.begin(); b.isValid(); b = b.next()) {
    // No block of the laid-out copy is longer than kLongestLaidOutBlock.
    EXPECT_LE(b.text().size(), kLongestLaidOutBlock);
    blocks << b.text();
  }
  ASSERT_GE(blocks.size(), 4 + 3 + 1);
  EXPECT_EQ(blocks.first(), "Intro");
  EXPECT_EQ(blocks.last(), "Outro");
  // The pieces joined with nothing between them must equal the two long paragraphs, so no
  // character is dropped, moved or added.
  const QString joined = blocks.mid(1, blocks.size() - 2).join(QString());
  EXPECT_EQ(joined, huge + unbroken);

  const QTextBlock head = laid.findBlock(laid.toPlainText().indexOf(QStringLiteral("word0 ")));
  // The first piece keeps the paragraph's top margin but not its bottom margin. Later pieces get
  // no top margin and no indent, so together they read as one paragraph.
  EXPECT_EQ(head.blockFormat().topMargin(), 12);
  EXPECT_EQ(head.blockFormat().bottomMargin(), 0);
  EXPECT_EQ(head.next().blockFormat().topMargin(), 0);
  EXPECT_EQ(head.next().blockFormat().textIndent(), 0);
  EXPECT_TRUE(head.text().endsWith(QLatin1Char(' '))); // cut after a word
  int listed = 0;
  for (QTextBlock b = laid.begin(); b.isValid(); b = b.next())
    listed += b.textList() != nullptr;
  // Only one piece of the list paragraph is in the list, so only one marker is drawn.
  EXPECT_EQ(listed, 1);

  for (int page = 0; page < layout.pageCount(); ++page)
    EXPECT_FALSE(layout.pageText(page).isEmpty()) << page;
  // The last page ends one position before the copy's character count, at the final paragraph
  // separator. The loop above shows that no page is left empty.
  EXPECT_EQ(layout.pageText(layout.pageCount() - 1).end, laid.characterCount() - 1);
}
