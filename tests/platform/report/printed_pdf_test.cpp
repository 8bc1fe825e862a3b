// Printing into real PDF files, read back with poppler's pdftotext and pdfinfo: header and footer text and
// position on each page, first-page switches, page numbers, links where their words are, several documents
// in one file, page spans, job names, progress texts, and the file replaced only when complete.
#include "platform/report/print_session.h"
#include "platform/report/printable_area.h"
#include "pdf_words.h"
#include "report_documents.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;

namespace {

// Converts layout units to PDF points: 72 points per inch divided by the layout's units per inch.
constexpr qreal kPoint = 72.0 / kLayoutResolution;

// A document of `pages` pages: paragraph i on page i, "Body" words only.
std::unique_ptr<QTextDocument> pagedDocument(int pages)
{
  // Every paragraph from index 1 on starts a new page, so paragraph i lands on page i. With pages
  // == 1 no break is added.
  auto doc = numberedParagraphs(pages);
  for (int i = 1; i < pages; ++i)
    breakBefore(*doc, i);
  return doc;
}

// The pages read back from the file, the geometry the test works out for itself, and what printing
// reported.
struct Printed {
  QList<PdfPage> pages;
  PageGeometry geometry;
  PrintResult result;
};

Printed printToPdf(const QTemporaryDir& dir, const QTextDocument& doc, const PageSettings& settings,
                   const PrintOptions& options = {}, const QString& name = "out.pdf")
{
  Printed p;
  const QString path = dir.filePath(name);
  // Computed from the same paper, orientation and margins as the print call, so band positions can
  // be checked against the text rectangle in layout units.
  p.geometry = PageGeometry::fromMillimetres(QPageSize(QPageSize::A4), QPageLayout::Portrait, settings.margins);
  p.result = PrintToPdfFile(doc, settings, QPageSize(QPageSize::A4), QPageLayout::Portrait, path, "Test", options);
  p.pages = readPdfWords(path);
  // When QV_REPORT_ARTIFACTS is set, the PDF is copied there for inspection. QFile::copy does not
  // overwrite a file that already exists.
  if (!qEnvironmentVariableIsEmpty("QV_REPORT_ARTIFACTS"))
    QFile::copy(path, qEnvironmentVariable("QV_REPORT_ARTIFACTS") + "/" + name);
  return p;
}

// Height of one line of the band font in points, from the font itself.
qreal bandLineHeight(const QFont& font)
{
  // A 1×1 image whose dots per metre match the layout resolution makes QFontMetricsF measure in
  // layout units; lineSpacing is then scaled to points.
  QImage device(1, 1, QImage::Format_RGB32);
  device.setDotsPerMeterX(qRound(kLayoutResolution / 0.0254));
  device.setDotsPerMeterY(qRound(kLayoutResolution / 0.0254));
  return QFontMetricsF(font, &device).lineSpacing() * kPoint;
}

// The words of one header or footer, in pdftotext's order. left() and right() assume a single line
// and need at least one word, so callers check for emptiness first.
struct Band {
  QList<PdfWord> words;
  QString text() const
  {
    QStringList t;
    for (const PdfWord& w : words)
      t.append(w.text);
    return t.join(' ');
  }
  qreal left() const { return words.first().box.left(); }
  qreal right() const { return words.last().box.right(); }
  qreal top() const
  {
    // Starts far below any page, so an empty band reports 1e9 here and -1e9 from bottom().
    qreal y = 1e9;
    for (const PdfWord& w : words)
      y = std::min(y, w.box.top());
    return y;
  }
  qreal bottom() const
  {
    qreal y = -1e9;
    for (const PdfWord& w : words)
      y = std::max(y, w.box.bottom());
    return y;
  }
};

Band headerOf(const PdfPage& page, const PageGeometry& g)
{
  // Everything wholly above the text rectangle counts as header, and everything wholly below it as
  // footer. A body word touching the boundary belongs to neither.
  return Band{page.wordsIn(0, g.textRect.top() * kPoint)};
}

Band footerOf(const PdfPage& page, const PageGeometry& g)
{
  return Band{page.wordsIn(g.textRect.bottom() * kPoint, page.size.height())};
}

// Works out where a band of the measured width should start: 1 puts it flush right, 2 centres it
// in the text rectangle (not the page), and anything else puts it flush left.
qreal expectedLeft(const PageGeometry& g, int alignment, qreal width)
{
  const qreal left = g.textRect.left() * kPoint;
  const qreal right = g.textRect.right() * kPoint;
  if (alignment == 1)
    return right - width;
  if (alignment == 2)
    return (left + right - width) / 2;
  return left;
}

struct AlignmentCase {
  const char* name;
  int header;
  int footer;
};

} // namespace

TEST(PrintedPdf, HeaderAndFooterSitOutsideTheTextAreaWithTheirAlignment)
{
  // Each case uses a different alignment pair, so left, right and centre are each tested on both
  // bands.
  const AlignmentCase cases[] = {{"left-right", 0, 1}, {"right-centre", 1, 2}, {"centre-left", 2, 0}};
  auto doc = pagedDocument(3);
  QTemporaryDir dir;
  for (const AlignmentCase& c : cases) {
    SCOPED_TRACE(c.name);
    PageSettings s;
    s.margins = {30, 25, 15, 35}; // unequal, so that centred differs from the page's middle
    s.header.text = "Page &p of &P.";
    s.header.alignment = c.header;
    s.footer.text = "- &p -";
    s.footer.alignment = c.footer;
    // A file per case, so that the artifacts copied out don't collide.
    const Printed p = printToPdf(dir, *doc, s, {}, QStringLiteral("align-%1.pdf").arg(c.name));
    ASSERT_TRUE(p.result.ok) << p.result.error.toStdString();
    ASSERT_EQ(p.pages.size(), 3);
    // The band's edge nearest the text sits this far outside the text rectangle.
    const qreal gap = 60 * kPoint; // 1/20 inch
    const qreal h = bandLineHeight(s.header.font);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const Band header = headerOf(p.pages[i], p.geometry);
      const Band footer = footerOf(p.pages[i], p.geometry);
      ASSERT_FALSE(header.words.isEmpty());
      ASSERT_FALSE(footer.words.isEmpty());
      EXPECT_EQ(header.text(), QStringLiteral("Page %1 of 3.").arg(i + 1));
      EXPECT_EQ(footer.text(), QStringLiteral("- %1 -").arg(i + 1));
      const qreal textTop = p.geometry.textRect.top() * kPoint;
      const qreal textBottom = p.geometry.textRect.bottom() * kPoint;
      // The header's bottom must be within 0.3 pt of the gap above the text, and its top no more
      // than one band line above that. The footer is checked the same way below the text.
      EXPECT_LE(header.bottom(), textTop - gap + 0.3);
      EXPECT_GE(header.top(), textTop - gap - h - 0.3);
      EXPECT_GE(footer.top(), textBottom + gap - 0.3);
      EXPECT_LE(footer.bottom(), textBottom + gap + h + 0.3);
      // Alignment is checked with the band's own measured width, so font metrics need not be known
      // here; 0.5 pt covers rounding.
      EXPECT_NEAR(header.left(), expectedLeft(p.geometry, c.header, header.right() - header.left()), 0.5);
      EXPECT_NEAR(footer.left(), expectedLeft(p.geometry, c.footer, footer.right() - footer.left()), 0.5);
      // The first body word wholly inside the text area is paragraph i's number, with 0.1 pt of
      // slack at the top edge.
      EXPECT_EQ(p.pages[i].wordsIn(textTop - 0.1, textBottom).value(0).text, QStringLiteral("P%1").arg(i));
      // The +2 is the body's "P<i> text" (two words), so no stray text appears anywhere on the
      // page.
      EXPECT_EQ(p.pages[i].words.size(), header.words.size() + footer.words.size() + 2) << "nothing else";
    }
  }
}

TEST(PrintedPdf, BandFontKeepsItsPointSize)
{
  auto doc = pagedDocument(1);
  PageSettings s;
  s.header.text = "Large";
  s.header.font = QFont("Arial", 20);
  QTemporaryDir dir;
  // With a 20 pt band font, the header box height shows the font size survived printing and was
  // not scaled to the layout resolution.
  const Printed p = printToPdf(dir, *doc, s);
  ASSERT_EQ(p.pages.size(), 1);
  const Band header = headerOf(p.pages[0], p.geometry);
  ASSERT_EQ(header.text(), "Large");
  // pdftotext boxes span the font's ascent and descent: about 1.117 em for Liberation Sans.
  EXPECT_NEAR(header.bottom() - header.top(), 20 * 1.117, 0.5);
}

// printOnFirstPage = false hides the header on page 1 only. An empty footer text prints nothing on
// any page.
TEST(PrintedPdf, FirstPageSwitchesAndEmptyBands)
{
  auto doc = pagedDocument(2);
  PageSettings s;
  s.header.text = "Head";
  s.header.printOnFirstPage = false;
  s.footer.text = "";
  QTemporaryDir dir;
  const Printed p = printToPdf(dir, *doc, s);
  ASSERT_EQ(p.pages.size(), 2);
  EXPECT_TRUE(headerOf(p.pages[0], p.geometry).words.isEmpty());
  EXPECT_EQ(headerOf(p.pages[1], p.geometry).text(), "Head");
  EXPECT_TRUE(footerOf(p.pages[0], p.geometry).words.isEmpty());
  EXPECT_TRUE(footerOf(p.pages[1], p.geometry).words.isEmpty());
}

// firstPageNumber 5 shifts &p (5, 6, 7), while &P stays the real count of 3. So the second page's
// footer is "6/3", and the first page's footer is suppressed.
TEST(PrintedPdf, FirstPageNumberShiftsPagesNotTheCount)
{
  auto doc = pagedDocument(3);
  PageSettings s;
  s.header.text = "- &p -";
  s.footer.text = "&p/&P";
  s.footer.printOnFirstPage = false;
  s.firstPageNumber = 5;
  QTemporaryDir dir;
  const Printed p = printToPdf(dir, *doc, s);
  ASSERT_EQ(p.pages.size(), 3);
  EXPECT_EQ(headerOf(p.pages[0], p.geometry).text(), "- 5 -");
  EXPECT_EQ(headerOf(p.pages[2], p.geometry).text(), "- 7 -");
  EXPECT_TRUE(footerOf(p.pages[0], p.geometry).words.isEmpty());
  EXPECT_EQ(footerOf(p.pages[1], p.geometry).text(), "6/3");
}

TEST(PrintedPdf, LinkRectanglesCoverTheirWordsOnTheirPage)
{
  // 130 one-line paragraphs run over several pages, so the link in paragraph 3 lands on page 1 and
  // the one in paragraph 100 on a later page.
  auto doc = numberedParagraphs(130);
  appendLink(*doc, 3, "FirstLink", "https://one.example/");
  appendLink(*doc, 100, "SecondLink", "PAGE#1");
  PageSettings s;
  const PageGeometry g = PageGeometry::fromMillimetres(QPageSize(QPageSize::A4), QPageLayout::Portrait, s.margins);
  // A separate PagePrinter with the same geometry and settings as the print gives the expected
  // link rectangles.
  const PagePrinter pages(*doc, g, s);
  QTemporaryDir dir;
  const Printed p = printToPdf(dir, *doc, s);
  ASSERT_EQ(p.pages.size(), pages.pageCount());
  int found = 0;
  for (int page = 0; page < pages.pageCount(); ++page) {
    // At 72 × 72 dpi the link rectangles come out in PDF points, directly comparable with
    // pdftotext's word boxes; each is widened by 0.5 pt before the containment check.
    for (const PageLink& link : pages.links(page, 72, 72)) {
      SCOPED_TRACE(link.text.toStdString());
      const PdfWord* word = p.pages[page].find(link.text);
      ASSERT_NE(word, nullptr) << "the link's text is on page " << page + 1;
      EXPECT_TRUE(link.rect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(word->box));
      ++found;
    }
  }
  EXPECT_EQ(found, 2);
  // The second link's word must not also appear on the first page.
  EXPECT_EQ(p.pages[0].find("SecondLink"), nullptr);
}

TEST(PrintedPdf, TablesSplitBetweenRowsAndRepeatTheirHeading)
{
  auto doc = numberedParagraphs(1);
  QTextCursor c(doc.get());
  c.movePosition(QTextCursor::End);
  QTextTableFormat tf;
  tf.setHeaderRowCount(1);
  tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
  // Row 0 is the table's header row. The 89 body rows are too many for one page, so the table must
  // continue.
  QTextTable* table = c.insertTable(90, 2, tf);
  table->cellAt(0, 0).firstCursorPosition().insertText("Heading");
  for (int r = 1; r < 90; ++r)
    table->cellAt(r, 0).firstCursorPosition().insertText(QStringLiteral("Row%1").arg(r));
  QTemporaryDir dir;
  const Printed p = printToPdf(dir, *doc, PageSettings());
  ASSERT_GE(p.pages.size(), 2);
  int rows = 0;
  for (const PdfPage& page : p.pages) {
    // The heading is expected on every page, because the header row repeats wherever the table
    // continues.
    EXPECT_NE(page.find("Heading"), nullptr);
    for (const PdfWord& w : page.words)
      rows += w.text.startsWith("Row");
  }
  // Counting "Row" words over all pages catches both lost and duplicated rows at a page split.
  EXPECT_EQ(rows, 89) << "every row printed exactly once";
}

TEST(PrintedPdf, SeveralDocumentsInOneFileEachFromANewPage)
{
  QTemporaryDir dir;
  const QString path = dir.filePath("merged.pdf");
  // PrintMargins{} holds the default margins, the same 20 mm left margin the paper-size test
  // checks below.
  const PageGeometry g = PageGeometry::fromMillimetres(QPageSize(QPageSize::A4), QPageLayout::Portrait, PrintMargins{});
  PageSettings s;
  s.header.text = "Copy page &p of &P";
  {
    // Scoped so that the printer is destroyed only after finish() has written the file and before
    // it is read back.
    PdfFilePrinter pdf(path, "Merged");
    for (int record = 0; record < 3; ++record) {
      auto doc = numberedParagraphs(1 + record);
      // Inserted at position 0, so each record's first word is "Record<n>" ahead of "P0".
      QTextCursor(doc.get()).insertText(QStringLiteral("Record%1 ").arg(record));
      // Each record is one page. Its page numbers restart, so every header reads "1 of 1" even
      // though the file holds three pages.
      const PagePrinter pages(std::move(doc), g, s);
      ASSERT_TRUE(pdf.printDocument(pages)) << pdf.error().toStdString();
    }
    ASSERT_TRUE(pdf.finish()) << pdf.error().toStdString();
    EXPECT_EQ(pdf.pagesPrinted(), 3);
  }
  const QList<PdfPage> pages = readPdfWords(path);
  ASSERT_EQ(pages.size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(pages[i].find(QStringLiteral("Record%1").arg(i)), nullptr);
    EXPECT_EQ(headerOf(pages[i], g).text(), "Copy page 1 of 1");
  }
  // The job name passed to PdfFilePrinter becomes the PDF title.
  EXPECT_EQ(pdfInfo(path, "Title"), "Merged");
}

TEST(PrintedPdf, PaperAndOrientationChangeBetweenDocuments)
{
  QTemporaryDir dir;
  const QString path = dir.filePath("mixed.pdf");
  PdfFilePrinter pdf(path, "Mixed");
  auto doc = numberedParagraphs(2);
  const PagePrinter portrait(*doc, PageGeometry::fromMillimetres(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                                 PrintMargins{}), PageSettings());
  const PagePrinter landscape(*doc, PageGeometry::fromMillimetres(QPageSize(QPageSize::Letter),
                                                                  QPageLayout::Landscape, PrintMargins{}),
                              PageSettings());
  // Each document keeps its own paper: A4 portrait (595 × 842 pt), then Letter landscape (792 ×
  // 612 pt).
  ASSERT_TRUE(pdf.printDocument(portrait));
  ASSERT_TRUE(pdf.printDocument(landscape));
  ASSERT_TRUE(pdf.finish()) << pdf.error().toStdString();
  const QList<PdfPage> pages = readPdfWords(path);
  ASSERT_EQ(pages.size(), 2);
  EXPECT_NEAR(pages[0].size.width(), 595, 1);
  EXPECT_NEAR(pages[0].size.height(), 842, 1);
  EXPECT_NEAR(pages[1].size.width(), 792, 1);
  EXPECT_NEAR(pages[1].size.height(), 612, 1);
  // 20 mm in points is the default left margin, measured from the landscape page's edge.
  EXPECT_NEAR(pages[1].find("P0")->box.left(), 20 / 25.4 * 72, 0.5);
}

TEST(PrintedPdf, QuickPrintNamesTheJobPrintsTheSpanAndReportsProgress)
{
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("quick.pdf"));
  printer.setPageSize(QPageSize(QPageSize::Letter));
  auto doc = pagedDocument(4);
  PageSettings s;
  s.header.text = "&p";
  QStringList formatting;
  QStringList printing;
  PrintOptions options;
  // Only document pages 2 and 3 are printed.
  options.pages = PageSpan{2, 3};
  options.formatting = [&](int n, ProgressStep step) { formatting.append(formattingProgressText(n, step)); };
  options.printing = [&](int n, ProgressStep step) { printing.append(printingProgressText(n, step)); };
  const PrintResult r = QuickPrint(*doc, s, printer, "Letter.final.qvd", options);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.pagesPrinted, 2);
  // All four pages are formatted and reported even though only two are printed, and the list ends
  // with "" to clear the status.
  EXPECT_EQ(formatting, (QStringList{"Formatting...", "Formatting (1)", "Formatting (2)", "Formatting (3)",
                                     "Formatting (4)", ""}));
  // Printing progress uses document page numbers (2, 3), not the count within the span.
  EXPECT_EQ(printing, (QStringList{"Starting...", "Printing (2)", "Printing (3)", ""}));
  const QString pdf = dir.filePath("quick.pdf");
  EXPECT_EQ(pdfInfo(pdf, "Title"), "Letter.final.qvd");
  const QList<PdfPage> pages = readPdfWords(pdf);
  ASSERT_EQ(pages.size(), 2);
  // The QPrinter's Letter paper wins over any paper in the settings.
  EXPECT_NEAR(pages[0].size.width(), 612, 1) << "the printer's paper";
  EXPECT_NE(pages[0].find("P1"), nullptr);
  EXPECT_NE(pages[1].find("P2"), nullptr);
  // PDF page 1 holds document page 2, whose only paragraph is P1.
  EXPECT_NEAR(pages[0].find("P1")->box.left(), 20 / 25.4 * 72, 0.5) << "margins from the paper edge";
}

TEST(PrintedPdf, TargetIsReplacedOnlyByAFinishedFile)
{
  QTemporaryDir dir;
  const QString path = dir.filePath("keep.pdf");
  {
    // Scoped so the old contents are flushed and closed before printing over the same path.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
  }
  auto doc = numberedParagraphs(3);
  const PagePrinter pages(*doc, PageGeometry::fromMillimetres(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                              PrintMargins{}), PageSettings());
  {
    // Destroyed without finish(): the target must keep its old contents, and no temporary file may
    // remain in the folder.
    PdfFilePrinter abandoned(path, "x");
    ASSERT_TRUE(abandoned.printDocument(pages));
  }
  QFile after(path);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), "old contents");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.pdf"}) << "no temporary file left";

  // Only finish() swaps the new file into place, and the folder still holds that one file
  // afterwards.
  PdfFilePrinter finished(path, "x");
  ASSERT_TRUE(finished.printDocument(pages));
  ASSERT_TRUE(finished.finish());
  EXPECT_EQ(readPdfWords(path).size(), 1);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.pdf"});
}

TEST(PrintedPdf, FailuresAreReported)
{
  QTemporaryDir dir;
  auto doc = numberedParagraphs(1);
  // The parent folder doesn't exist, so the result must report failure with a non-empty message.
  const PrintResult missingFolder = PrintToPdfFile(*doc, PageSettings(), QPageSize(QPageSize::A4),
                                                   QPageLayout::Portrait, dir.filePath("no/such/out.pdf"), "t");
  EXPECT_FALSE(missingFolder.ok);
  EXPECT_FALSE(missingFolder.error.isEmpty());

  PageSettings tooWide;
  // 120 + 120 mm on 210 mm wide A4 leaves no text width. The result carries this exact message and
  // no file is created.
  tooWide.margins = {120, 20, 120, 20};
  const PrintResult noRoom = PrintToPdfFile(*doc, tooWide, QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                            dir.filePath("wide.pdf"), "t");
  EXPECT_FALSE(noRoom.ok);
  EXPECT_EQ(noRoom.error, "The margins leave no room for text on the page");
  EXPECT_FALSE(QFile::exists(dir.filePath("wide.pdf")));
}

TEST(QuickPrint, WithoutAPrinterReportsFailure)
{
  // Skipped when a printer exists, so the test never sends a real job.
  if (hasInstalledPrinter())
    GTEST_SKIP() << "a printer is installed; this would print on it";
  QPrinter printer;
  auto doc = numberedParagraphs(2);
  QStringList printing;
  PrintOptions options;
  options.printing = [&](int n, ProgressStep step) { printing.append(printingProgressText(n, step)); };
  // A default QPrinter with no installed printer must fail to start. The progress callback still
  // gets "Starting..." first and "" last, and no pages are counted.
  const PrintResult r = QuickPrint(*doc, PageSettings(), printer, "Untitled", options);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.startsWith("Printing could not start")) << r.error.toStdString();
  EXPECT_EQ(r.pagesPrinted, 0);
  EXPECT_EQ(printing.value(0), "Starting...");
  EXPECT_EQ(printing.last(), "") << "the status panel is cleared after a failure too";
}
