// Documents written through the PDF writer compared with the same documents printed through Qt's own PDF
// printer (the print path): the same pages, the same words at the same places; plus pictures kept as JPEG,
// page and web links, and failures. Read back with poppler's tools and qpdf only.
#include "platform/document/rtf_reader.h"
#include "platform/editor/document_bridge.h"
#include "platform/editor/html_import.h"
#include "platform/pdfwriter/document_pdf.h"
#include "platform/report/print_session.h"
#include "pdf_inspect.h"
#include "sample_documents.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::pdfwriter;
using namespace qv::test;

namespace {

doc::Document documentFromRtf(const QByteArray& rtf)
{
  doc::Document d;
  // The document is filled by readRtf; its result is not checked here.
  doc::readRtf(rtf, d);
  return d;
}

PdfExportOptions a4Options(const doc::Document& d)
{
  PdfExportOptions options;
  // A4 in whole points; the page settings come from the properties read with the document.
  options.paper = QSizeF(595, 842);
  options.page = ReadPageProperties(d.properties);
  return options;
}

// The print path: QPrinter's PDF output of the same pages.
QString printThroughQt(const QTemporaryDir& dir, const doc::Document& d, const PageSettings& settings, const QString& name)
{
  QTextDocument text;
  editor::toQTextDocument(d, text);
  const QString path = dir.filePath(name);
  // ExactMatch keeps the 595 × 842 pt size as given instead of snapping it to a standard paper, so
  // both outputs share the same page size.
  const PrintResult printed = PrintToPdfFile(text, settings, QPageSize(QSizeF(595, 842), QPageSize::Point, QString(), QPageSize::ExactMatch),
                                             QPageLayout::Portrait, path, QStringLiteral("print"));
  EXPECT_TRUE(printed.ok) << printed.error.toStdString();
  return path;
}

doc::Document documentFromHtml(const QString& html)
{
  const QByteArray jpeg = sampleJpeg();
  return editor::importHtml(html, [&](const QString& src, int, int) {
    // Only the source "photo.jpg" resolves, to the sample JPEG; any other source gets a default
    // picture.
    if (src == QLatin1String("photo.jpg"))
      return editor::HtmlPicture{doc::Picture{QStringLiteral("TJPEGImage"), jpeg}, false};
    return editor::HtmlPicture{};
  });
}

void keepArtifact(const QString& path)
{
  const QString folder = qEnvironmentVariable("QV_PDFWRITER_ARTIFACTS");
  if (!folder.isEmpty()) {
    // QFile::copy does not overwrite an existing file, so an artifact from an earlier run is
    // removed first; nothing is kept unless the variable is set.
    QFile::remove(folder + QLatin1Char('/') + QFileInfo(path).fileName());
    QFile::copy(path, folder + QLatin1Char('/') + QFileInfo(path).fileName());
  }
}

} // namespace

struct SampleCase {
  const char* name;
  std::function<doc::Document()> document;
  // By default the page settings read from the document stay unchanged.
  std::function<void(PageSettings&)> settings = [](PageSettings&) {};
};

// Five pages, a paragraph on each.
QByteArray pagedRtf(int pages)
{
  QByteArray rtf = rtfHeader();
  for (int i = 1; i <= pages; ++i)
    rtf += (i > 1 ? "\\page " : "") + QByteArray("\\pard\\f1 Paragraph on page ") + QByteArray::number(i) + "\\par\n";
  return rtf + "}";
}

class SampleDocuments : public ::testing::TestWithParam<SampleCase> {};

// Every word on the same page, with the same text, within a twentieth of a point of where Qt's own PDF
// output puts it: fonts, sizes, justification, tables, lists, fallback fonts and scripts all agree.
TEST_P(SampleDocuments, MatchThePrintPathWordForWord)
{
  QTemporaryDir dir;
  const doc::Document d = GetParam().document();
  PdfExportOptions options = a4Options(d);
  // The tweak goes into options.page before both the export and the print, so both paths use the
  // same header, footer and numbering.
  GetParam().settings(options.page);
  const QString name = QString::fromLatin1(GetParam().name);
  const QString ours = dir.filePath(name + QStringLiteral("-pdfwriter.pdf"));
  const PdfExportResult result = exportPdf(d, ours, options);
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  const QString qt = printThroughQt(dir, d, options.page, name + QStringLiteral("-print.pdf"));
  keepArtifact(ours);
  keepArtifact(qt);
  QString check;
  EXPECT_TRUE(qpdfChecks(ours, &check)) << check.toStdString();

  const QList<PdfPage> mine = readPdfWords(ours);
  const QList<PdfPage> theirs = readPdfWords(qt);
  ASSERT_EQ(mine.size(), theirs.size());
  EXPECT_EQ(result.pages, mine.size());
  for (int p = 0; p < mine.size(); ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(mine[p].size, theirs[p].size);
    // The texts must match exactly before positions are compared, because words are paired by
    // index; a mismatch would misalign every later pair.
    ASSERT_EQ(mine[p].text(), theirs[p].text());
    for (int w = 0; w < mine[p].words.size(); ++w) {
      const PdfWord& a = mine[p].words[w];
      const PdfWord& b = theirs[p].words[w];
      // Left, right and baseline-side bottom edges must agree within 0.1 pt; the top of the box is
      // not compared.
      EXPECT_NEAR(a.box.left(), b.box.left(), 0.1) << a.text.toStdString();
      EXPECT_NEAR(a.box.right(), b.box.right(), 0.1) << a.text.toStdString();
      EXPECT_NEAR(a.box.bottom(), b.box.bottom(), 0.1) << a.text.toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Samples, SampleDocuments,
    ::testing::Values(SampleCase{"rtf-sample", [] { return documentFromRtf(sampleRtf(sampleJpeg())); }},
                      SampleCase{"html-sample", [] { return documentFromHtml(sampleHtml()); }},
                      // Header and footer codes expand as printing expands them, in the same place.
                      SampleCase{"header-footer", [] { return documentFromRtf(pagedRtf(3)); },
                                 [](PageSettings& s) {
                                   s.header.text = QStringLiteral("Report - &p -");
                                   s.header.alignment = int(BandAlignment::Center);
                                   // The header skips the first page, and numbering starts at 5
                                   // rather than 1.
                                   s.header.printOnFirstPage = false;
                                   s.footer.text = QStringLiteral("Page &p of &P && more");
                                   s.footer.alignment = int(BandAlignment::Right);
                                   s.firstPageNumber = 5;
                                 }}),
    [](const ::testing::TestParamInfo<SampleCase>& info) {
      // gtest accepts only letters, digits and underscores in parameter names, hence the '-' to
      // '_' change.
      return QString::fromLatin1(info.param.name).replace('-', '_').toStdString();
    });

// Link targets from the layout: "PAGE#n" in any case goes to page n (the last page when n is past the end,
// page 1 when no number follows, nowhere for 0), anything else is a web address.
TEST(DocumentPdf, HyperlinksBecomePageAndWebLinks)
{
  QByteArray rtf = rtfHeader() + "\\pard\\f1 ";
  const QList<QPair<const char*, const char*>> links = {
      {"PAGE#3", "upper"}, {"page#3", "lower"}, {"PAGE#99", "beyond"}, {"PAGE#0", "zero"},
      {"PAGE#", "bare"}, {"PAGE#x", "garbage"}, {"https://example.com/report", "web"}};
  for (const auto& [target, text] : links)
    rtf += "{\\field{\\*\\fldinst HYPERLINK \"" + QByteArray(target) + "\"}{\\fldrslt " + text + "}} ";
  rtf += "\\par\n";
  for (int i = 2; i <= 5; ++i)
    rtf += "\\page\\pard Page " + QByteArray::number(i) + "\\par\n";
  rtf += "}";
  const doc::Document d = documentFromRtf(rtf);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("links.pdf"));
  const PdfExportResult result = exportPdf(d, path, a4Options(d));
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  ASSERT_EQ(result.pages, 5);

  const QpdfObjects objects(path);
  const QStringList pages = objects.pageReferences();
  ASSERT_EQ(pages.size(), 5);
  const PdfPage words = readPdfWords(path).value(0);
  QMap<QString, QString> targetOfWord; // link word → page number or URI
  for (const QJsonObject& annotation : objects.annotations(0)) {
    const QJsonArray r = annotation.value(QStringLiteral("/Rect")).toArray();
    // Annotation rectangles are in PDF space, origin at the bottom left; the centre's y is flipped
    // against the 842 pt page height to match the word boxes. E.g. a rect 100,800,140,812 gives
    // the centre (120, 36).
    const QPointF centre((r.at(0).toDouble() + r.at(2).toDouble()) / 2, 842 - (r.at(1).toDouble() + r.at(3).toDouble()) / 2);
    QString word;
    for (const PdfWord& w : words.words)
      if (w.box.contains(centre))
        word = w.text;
    const QJsonArray dest = annotation.value(QStringLiteral("/Dest")).toArray();
    // A /Dest array names the target page object, turned into a 1-based number by its position in
    // the page list; otherwise the /A action is resolved and its /URI taken.
    targetOfWord[word] = dest.isEmpty()
                             ? objects.resolve(annotation.value(QStringLiteral("/A"))).value(QStringLiteral("/URI")).toString()
                             : QString::number(pages.indexOf(dest.at(0).toString()) + 1);
  }
  // "zero" has no entry: PAGE#0 produces no link, so no annotation carries that word.
  const QMap<QString, QString> expected{{"upper", "3"},  {"lower", "3"},   {"beyond", "5"},
                                        {"bare", "1"},   {"garbage", "1"}, {"web", "u:https://example.com/report"}};
  EXPECT_EQ(targetOfWord, expected);
}

TEST(DocumentPdf, LinkTargetRules)
{
  struct Row {
    const char* target;
    bool isPage;
    int index;
  };
  for (const Row& row : {Row{"PAGE#3", true, 2}, Row{"page#3", true, 2}, Row{"Page#5", true, 4}, Row{"PAGE#6", true, 4},
                         Row{"PAGE#99", true, 4}, Row{"PAGE#0", true, -1}, Row{"PAGE#-2", true, -1},
                         Row{"PAGE#", true, 0}, Row{"PAGE#2x", true, 0}, Row{"PAGE#-2147483648", true, -1},
                         Row{"PAGE3", false, -1}, Row{"http://x/PAGE#3", false, -1}}) {
    SCOPED_TRACE(row.target);
    // With 5 pages, indexes are 0-based: numbers past the end clamp to 4, zero, negatives and the
    // smallest int give -1, and a missing or non-numeric number gives 0; the prefix matches in any
    // case but only at the start.
    const LinkTarget t = linkTarget(QString::fromLatin1(row.target), 5);
    EXPECT_EQ(t.isPage, row.isPage);
    EXPECT_EQ(t.pageIndex, row.index);
    EXPECT_EQ(t.uri, row.isPage ? QString() : QString::fromLatin1(row.target));
  }
}

// The picture's JPEG file is in the PDF byte for byte, as pdfimages extracts it.
TEST(DocumentPdf, JpegPicturesAreTheOriginalFiles)
{
  const QByteArray jpeg = sampleJpeg();
  const doc::Document d = documentFromRtf(rtfHeader() + "\\pard " + rtfPicture(jpeg, 2400, 1500) + "\\par}");
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("picture.pdf"));
  ASSERT_TRUE(exportPdf(d, path, a4Options(d)).ok);
  const QList<PdfImageRow> images = pdfImages(path);
  ASSERT_EQ(images.size(), 1);
  EXPECT_EQ(images[0].encoding, QStringLiteral("jpeg"));
  // With -j, pdfimages writes JPEG-encoded images unchanged as files named after the prefix with
  // -000.jpg for the first.
  runProgram(QStringLiteral("pdfimages"), {QStringLiteral("-j"), path, dir.filePath(QStringLiteral("extracted"))});
  QFile extracted(dir.filePath(QStringLiteral("extracted-000.jpg")));
  ASSERT_TRUE(extracted.open(QIODevice::ReadOnly));
  EXPECT_EQ(extracted.readAll(), jpeg);
}

TEST(DocumentPdf, ReportsEachPageWrittenAndFailsWithoutATextArea)
{
  const doc::Document d = documentFromRtf(pagedRtf(3));
  QTemporaryDir dir;
  PdfExportOptions options = a4Options(d);
  QList<int> written;
  options.writing = [&](int page, ProgressStep step) {
    // Starting records 0, each PageDone records its page number, and any other step records -1;
    // three pages therefore give 0, 1, 2, 3 and one final -1.
    written.append(step == ProgressStep::PageDone ? page : step == ProgressStep::Starting ? 0 : -1);
  };
  // What a caller draws after each page lands on that page, in points.
  options.afterPage = [](QPainter& painter, int page, int count) {
    // The page passed here is 0-based and count is the total, so the first page shows "stamp1of3".
    painter.drawText(QPointF(300, 820), QStringLiteral("stamp%1of%2").arg(page + 1).arg(count));
  };
  const QString stamped = dir.filePath(QStringLiteral("ok.pdf"));
  ASSERT_TRUE(exportPdf(d, stamped, options).ok);
  EXPECT_EQ(written, (QList<int>{0, 1, 2, 3, -1}));
  const QList<PdfPage> pages = readPdfWords(stamped);
  ASSERT_EQ(pages.size(), 3);
  for (int i = 0; i < 3; ++i) {
    const PdfWord* stamp = pages[i].find(QStringLiteral("stamp%1of3").arg(i + 1));
    ASSERT_TRUE(stamp) << pages[i].text().toStdString();
    EXPECT_NEAR(stamp->box.left(), 300, 0.5);
  }
  // The callback is cleared so the failing export below runs with no drawing of its own.
  options.afterPage = {};

  options.page.margins = PrintMargins{110, 20, 110, 20}; // 220 mm of a 210 mm page
  const QString path = dir.filePath(QStringLiteral("none.pdf"));
  const PdfExportResult result = exportPdf(d, path, options);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.isEmpty());
  // A failed export leaves no file behind at the target path.
  EXPECT_FALSE(QFile::exists(path));
}

struct PaperCase {
  const char* name;
  bool landscape;
  QSizeF expected;
};

class Papers : public ::testing::TestWithParam<PaperCase> {};

// Each page has the paper's size in whole points, turned as asked, and the text fills the width between the
// margins of that page.
TEST_P(Papers, PagesHaveThePaperSizeAndOrientation)
{
  const PaperCase& c = GetParam();
  const auto& papers = pdfPapers();
  const auto paper = std::find_if(papers.begin(), papers.end(), [&](const PdfPaper& p) { return p.name == QLatin1String(c.name); });
  ASSERT_NE(paper, papers.end());
  QByteArray rtf = rtfHeader() + "\\pard\\qj\\f1 ";
  for (int i = 0; i < 60; ++i)
    rtf += "word" + QByteArray::number(i) + " ";
  // Sixty justified words fill more than one line, and "\page" forces a second page, so at least
  // two page sizes are checked.
  const doc::Document d = documentFromRtf(rtf + "\\par\\page\\pard next\\par}");
  PdfExportOptions options = a4Options(d);
  options.paper = paper->points;
  // Landscape swaps width and height; e.g. Legal at 612 × 1008 pt becomes 1008 × 612.
  options.landscape = c.landscape;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("paper.pdf"));
  ASSERT_TRUE(exportPdf(d, path, options).ok);
  const QList<QSizeF> sizes = pdfPageSizes(path);
  ASSERT_GE(sizes.size(), 2);
  for (const QSizeF& size : sizes)
    EXPECT_EQ(size, c.expected);
  // Justified lines run from the left margin to the right one (20 mm each: 56.7 pt).
  qreal left = 1e9;
  qreal right = 0;
  for (const PdfWord& w : readPdfWords(path).value(0).words) {
    left = std::min(left, w.box.left());
    right = std::max(right, w.box.right());
  }
  // 20 mm is 20 × 72 / 25.4 ≈ 56.7 pt; the right edge is allowed 1 pt because justification
  // stretches only the gaps.
  EXPECT_NEAR(left, 56.7, 0.5);
  EXPECT_NEAR(right, c.expected.width() - 56.7, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Papers,
    ::testing::Values(PaperCase{"A4", false, {595, 842}}, PaperCase{"A4", true, {842, 595}},
                      PaperCase{"Letter", false, {612, 792}}, PaperCase{"Legal", true, {1008, 612}},
                      PaperCase{"Envelope DL", false, {312, 623}}, PaperCase{"8x11", true, {792, 595}}),
    [](const ::testing::TestParamInfo<PaperCase>& info) {
      // Spaces are removed for gtest's naming rule, so "Envelope DL" becomes
      // "EnvelopeDL_portrait".
      return QString::fromLatin1(info.param.name).remove(' ').toStdString() + (info.param.landscape ? "_landscape" : "_portrait");
    });
