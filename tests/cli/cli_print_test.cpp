// quorvale-cli print: a document printed with its own page settings through the quick-print path into a PDF,
// read back with poppler's pdftotext -bbox: header and footer text, their alignment and distance from the text
// area, the first page number and the first-page switch; documents without page settings; failures.
#include "nativeformat/native_format.h"
#include "platform/document/document.h"
#include "platform/report/pdf_words.h"
#include "support/cli_runner.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qv::test::PdfPage;
using qv::test::PdfWord;
using qv::test::runCli;

namespace {

// 72 points per inch over 25.4 mm per inch: 1 mm ≈ 2.835 pt, so a 25 mm margin is about 70.87 pt.
constexpr qreal kMmToPt = 72.0 / 25.4;
// 72 / 20 = 3.6 pt.
constexpr qreal kGap = 72.0 / 20; // the bands sit 1/20 inch outside the text area

// Three pages, one word on each, with the given page lines in the document properties.
QString writeThreePages(const QTemporaryDir& dir, const QStringList& properties)
{
  // The second and third items start new pages, so each word lands on its own page.
  qv::doc::Document d;
  d.items.push_back(qv::doc::textItem("Alpha", 0, 0));
  d.items.push_back(qv::doc::textItem("Bravo", 0, 0, qv::doc::ItemFlag::StartsNewPage));
  d.items.push_back(qv::doc::textItem("Charlie", 0, 0, qv::doc::ItemFlag::StartsNewPage));
  d.properties = properties;
  const QString path = dir.filePath("three.qvd");
  QString error;
  // On a failed save the error is recorded but the path is still returned, and the test goes on.
  EXPECT_TRUE(qv::rvf::SaveDocumentFile(d, path, &error)) << error.toStdString();
  return path;
}

// With these lines the first test expects a centred header that is off on page one, and a
// right-aligned footer. In the texts, &p is the page number, which --first-page shifts, and &P is
// the page count.
const QStringList kPageLines = {"HeaderText=- &p -", "FooterText=Page &p of &P", "HeaderAlign=2", "FooterAlign=1",
                                "HeaderFP=0",        "FooterFP=1",               "LeftMarginMM=30",
                                "TopMarginMM=25",    "RightMarginMM=15",         "BottomMarginMM=35"};

// Words in a horizontal strip of a page. left comes from the first word, right from the last, top
// and bottom from the first. Callers check that words is not empty first.
struct Band {
  QList<PdfWord> words;
  QString text() const
  {
    QStringList t;
    for (const PdfWord& w : words)
      t << w.text;
    return t.join(' ');
  }
  qreal left() const { return words.first().box.left(); }
  qreal right() const { return words.last().box.right(); }
  qreal top() const { return words.first().box.top(); }
  qreal bottom() const { return words.first().box.bottom(); }
};

// Takes words between the page top (y 0) and y; pdftotext -bbox coordinates grow downward.
Band above(const PdfPage& page, qreal y)
{
  return Band{page.wordsIn(0, y)};
}

// Takes words from y down to the bottom edge of the page.
Band below(const PdfPage& page, qreal y)
{
  return Band{page.wordsIn(y, page.size.height())};
}

} // namespace

TEST(CliPrint, PageSettingsOfTheDocumentPrintWithHeaderFooterAndNumbers)
{
  QTemporaryDir dir;
  const QString in = writeThreePages(dir, kPageLines);
  const QString out = dir.filePath("three.pdf");
  // --first-page 5 numbers the three pages 5, 6 and 7.
  const auto r = runCli({"print", in, "--output", out, "--first-page", "5"});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  const QJsonObject json = r.json().object();
  EXPECT_EQ(json.value("pages").toInt(), 3);
  EXPECT_EQ(json.value("output").toString(), out);

  const QList<PdfPage> pages = qv::test::readPdfWords(out);
  ASSERT_EQ(pages.size(), 3);
  EXPECT_EQ(qv::test::pdfInfo(out, "Title"), "three.qvd") << "the job is named after the document";
  // The text area comes from the margins: top 25 mm ≈ 70.87 pt, bottom is the page height less 35
  // mm ≈ 99.21 pt, left 30 mm ≈ 85.04 pt, right the width less 15 mm.
  const qreal textTop = 25 * kMmToPt;
  const qreal textBottom = pages[0].size.height() - 35 * kMmToPt;
  const qreal left = 30 * kMmToPt;
  const qreal right = pages[0].size.width() - 15 * kMmToPt;
  const char* bodies[] = {"Alpha", "Bravo", "Charlie"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const PdfWord* body = pages[i].find(bodies[i]);
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(body->box.left(), left, 0.5);
    EXPECT_GE(body->box.top(), textTop - 0.5);
    const Band header = above(pages[i], textTop);
    const Band footer = below(pages[i], textBottom);
    ASSERT_FALSE(footer.words.isEmpty());
    EXPECT_EQ(footer.text(), QStringLiteral("Page %1 of 3").arg(5 + i)) << "&p shifted, &P not";
    EXPECT_NEAR(footer.right(), right, 0.5) << "right-aligned";
    // The footer's top must lie from 3.6 pt below the text area, less 0.5 pt slack, to 3 pt beyond
    // that.
    EXPECT_GE(footer.top(), textBottom + kGap - 0.5);
    EXPECT_LE(footer.top(), textBottom + kGap + 3);
    if (i == 0) {
      EXPECT_TRUE(header.words.isEmpty()) << "the header is off on the first page";
      continue;
    }
    ASSERT_FALSE(header.words.isEmpty());
    EXPECT_EQ(header.text(), QStringLiteral("- %1 -").arg(5 + i));
    // Compares the midpoint of the header's words with the midpoint of the text area's left and
    // right edges.
    EXPECT_NEAR((header.left() + header.right()) / 2, (left + right) / 2, 0.5) << "centred on the text area";
    EXPECT_LE(header.bottom(), textTop - kGap + 0.5);
    EXPECT_GE(header.bottom(), textTop - kGap - 3);
  }
}

TEST(CliPrint, WithoutPageSettingsTheDefaultsApply)
{
  QTemporaryDir dir;
  const QString in = dir.filePath("plain.txt");
  {
    QFile f(in);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 120 lines, one word each, from Line0 to Line119.
    for (int i = 0; i < 120; ++i)
      f.write(QByteArray("Line") + QByteArray::number(i) + "\n");
  }
  const QString out = dir.filePath("plain.pdf");
  const auto r = runCli({"print", in, "--output", out, "--paper", "Letter"});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  const int reported = r.json().object().value("pages").toInt();
  const QList<PdfPage> pages = qv::test::readPdfWords(out);
  ASSERT_GE(pages.size(), 2) << "120 lines need more than one page";
  EXPECT_EQ(reported, pages.size());
  // 612 pt is the 8.5-inch width of Letter.
  EXPECT_NEAR(pages[0].size.width(), 612, 1);
  const PdfWord* first = pages[0].find("Line0");
  ASSERT_NE(first, nullptr);
  // Without page settings, the left margin is 20 mm ≈ 56.69 pt, and the bottom margin checked
  // below is 26 mm.
  EXPECT_NEAR(first->box.left(), 20 * kMmToPt, 0.5);
  const qreal textBottom = pages[0].size.height() - 26 * kMmToPt;
  for (const PdfPage& page : pages) {
    EXPECT_TRUE(above(page, 20 * kMmToPt - 0.5).words.isEmpty()) << "no header";
    EXPECT_TRUE(below(page, textBottom + 0.5).words.isEmpty()) << "no footer, nothing in the bottom margin";
  }
}

TEST(CliPrint, FailuresExitNonZeroWithOneLineAndWriteNothing)
{
  QTemporaryDir dir;
  const QString in = writeThreePages(dir, kPageLines);
  struct Case {
    const char* name;
    QStringList args;
    int exitCode;
  };
  // Argument errors exit 2; failures reading the input or writing the output exit 1.
  const Case cases[] = {
      {"no-output", {"print", in}, 2},
      {"first-page-not-a-number", {"print", in, "--output", dir.filePath("a.pdf"), "--first-page", "x"}, 2},
      {"unknown-paper", {"print", in, "--output", dir.filePath("a.pdf"), "--paper", "Z9"}, 2},
      {"missing-input", {"print", dir.filePath("none.qvd"), "--output", dir.filePath("a.pdf")}, 1},
      {"missing-folder", {"print", in, "--output", dir.filePath("no/such/a.pdf")}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = runCli(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.constData();
  }
  EXPECT_FALSE(QFile::exists(dir.filePath("a.pdf")));
  // Only the input is left in the folder, so a failed print leaves no partial or temporary file.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"three.qvd"}) << "no temporary file left";
}
