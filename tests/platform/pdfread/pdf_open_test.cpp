// Real PDF files (drawn by Qt, encrypted by qpdf) through poppler into RTF and back: progress per page, page
// breaks, fonts, passwords asked again when wrong, and the files that give nothing usable.
#include "platform/document/rtf_reader.h"
#include "platform/pdfread/pdf_open.h"
#include "pdf_fixtures.h"
#include "support/scoped_config_home.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace qv::pdfread;
using namespace qv::doc;
using qv::test::DrawnPage;

namespace {

QString plainText(const Document& d)
{
  // Paragraph texts are joined by newlines; unlike paragraphs() in the layout tests, a tab item
  // adds its text as is.
  QStringList paragraphs;
  for (const Item& it : d.items) {
    if (!it.continuesParagraph())
      paragraphs << QString();
    paragraphs.back() += it.text;
  }
  return paragraphs.join('\n');
}

int pageBreaks(const Document& d)
{
  int n = 0;
  for (const Item& it : d.items)
    n += (it.flags & ItemFlag::StartsNewPage) ? 1 : 0;
  return n;
}

class PdfOpen : public ::testing::Test {
protected:
  QString pdf(const char* name) const { return dir.filePath(name); }
  // Every test gets a fresh temporary directory that is deleted with the fixture; pdf() only
  // builds a path there, so a name such as "missing.pdf" need not exist.
  QTemporaryDir dir;
};

TEST_F(PdfOpen, ThreePagesReportProgressAndKeepTheirPages)
{
  ASSERT_TRUE(qv::test::writePdf(pdf("three.pdf"),
                                 {DrawnPage{{"Heading", 72, 72, 18, true}, {"First page text.", 72, 110}},
                                  DrawnPage{{"Second page, in italics.", 72, 110, 12, false, true}},
                                  DrawnPage{{"Third.", 72, 110}}}));
  QStringList progress;
  PdfReadHooks hooks;
  // The hook receives a 1-based page number and the page count.
  hooks.progress = [&](int i, int n) { progress << QStringLiteral("%1/%2").arg(i).arg(n); };
  // The directory passed here is where the private work folder is created; the check at the end
  // finds no folder left behind.
  const PdfOpenResult r = openPdfAsDocument(pdf("three.pdf"), dir.path(), hooks);
  EXPECT_EQ(progress, QStringList({"1/3", "2/3", "3/3"}));
  EXPECT_FALSE(r.failed);
  EXPECT_EQ(r.conversion.status, PdfReadStatus::Ok);
  EXPECT_EQ(plainText(r.document), "Heading\nFirst page text.\nSecond page, in italics.\nThird.");
  EXPECT_EQ(pageBreaks(r.document), 2);
  // The heading and the first line of page one are 38 pt apart, so they are separate paragraphs;
  // each paragraph here is a single item.
  const TFontInfo& heading = r.document.styles.textStyles[r.document.items[0].styleNo];
  EXPECT_EQ(heading.fontName, "Arial");
  EXPECT_EQ(heading.size, 18);
  EXPECT_TRUE(heading.style & FontStyle::Bold);
  const TFontInfo& second = r.document.styles.textStyles[r.document.items[2].styleNo];
  EXPECT_TRUE(second.style & FontStyle::Italic);
  // The private work folder is gone with its file.
  EXPECT_EQ(QDir(dir.path()).entryList({"quorvale-pdf-*"}, QDir::Dirs).size(), 0);
}

TEST_F(PdfOpen, TheRtfIsWrittenPageByPageOnLetterPaper)
{
  ASSERT_TRUE(qv::test::writePdf(pdf("two.pdf"), {DrawnPage{{"one", 72, 100}}, DrawnPage{{"two", 72, 100}}}));
  const PdfConvertResult r = ConvertPdfToRtf(pdf("two.pdf"), dir.filePath("out.rtf"), {});
  ASSERT_TRUE(r.rtfWritten);
  EXPECT_EQ(r.pageCount, 2);
  QFile f(dir.filePath("out.rtf"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray rtf = f.readAll();
  // Letter paper of 612 × 792 pt becomes 12240 × 15840 twips (20 per point).
  EXPECT_TRUE(rtf.contains("\\paperw12240\\paperh15840"));
  EXPECT_TRUE(rtf.contains("\\page") || rtf.contains("\\pagebb")) << rtf.constData();
}

TEST_F(PdfOpen, WrongPasswordsAreAskedAgainUntilOneFits)
{
  ASSERT_TRUE(qv::test::writePdf(pdf("plain.pdf"), {DrawnPage{{"secret words", 72, 100}}}));
  ASSERT_TRUE(qv::test::encryptPdf(pdf("plain.pdf"), pdf("locked.pdf"), "right"));
  QStringList answers{"wrong", "also wrong", "right"};
  int asked = 0;
  PdfReadHooks hooks;
  hooks.password = [&](QString& password) {
    // QStringList::value returns an empty string past the end, and returning true asks for another
    // attempt; the third answer fits, so the hook runs three times.
    password = answers.value(asked++);
    return true;
  };
  const PdfOpenResult r = openPdfAsDocument(pdf("locked.pdf"), {}, hooks);
  EXPECT_EQ(asked, 3);
  EXPECT_FALSE(r.failed);
  EXPECT_EQ(plainText(r.document), "secret words");
}

TEST_F(PdfOpen, FilesThatGiveNothingUsableFail)
{
  ASSERT_TRUE(qv::test::writePdf(pdf("blank.pdf"), {DrawnPage{}}));
  ASSERT_TRUE(qv::test::writePdf(pdf("plain.pdf"), {DrawnPage{{"secret", 72, 100}}}));
  ASSERT_TRUE(qv::test::encryptPdf(pdf("plain.pdf"), pdf("locked.pdf"), "pw"));
  QFile junk(pdf("junk.pdf"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("%PDF-1.4\nthis is not a PDF body at all\n");
  junk.close();
  struct Case {
    const char* file;
    PdfReadStatus status;
  };
  // The blank page reads without error yet is a failure, because it yields nothing usable; the
  // locked file fails because the hook refuses to give a password; damaged and absent files are
  // both unreadable.
  const Case cases[] = {{"blank.pdf", PdfReadStatus::Ok},
                        {"locked.pdf", PdfReadStatus::PasswordCancelled},
                        {"junk.pdf", PdfReadStatus::Unreadable},
                        {"missing.pdf", PdfReadStatus::Unreadable}};
  for (const Case& c : cases) {
    PdfReadHooks hooks;
    hooks.password = [](QString&) { return false; };
    const PdfOpenResult r = openPdfAsDocument(pdf(c.file), {}, hooks);
    EXPECT_TRUE(r.failed) << c.file;
    EXPECT_EQ(r.conversion.status, c.status) << c.file;
    // Every one of these failures still reports that an RTF was written.
    EXPECT_TRUE(r.conversion.rtfWritten) << c.file;
  }
}

TEST_F(PdfOpen, DamageIsReportedAsWarnings)
{
  QFile damaged(pdf("damaged.pdf"));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write(qv::test::pdfWithoutXref());
  damaged.close();
  QStringList warnings;
  PdfReadHooks hooks;
  hooks.warning = [&](const QString& m) { warnings << m; };
  const PdfOpenResult r = openPdfAsDocument(pdf("damaged.pdf"), {}, hooks);
  EXPECT_FALSE(warnings.isEmpty());
  // Comparing with the size of a set checks that no warning is reported twice.
  EXPECT_EQ(warnings.size(), QSet<QString>(warnings.begin(), warnings.end()).size());
  EXPECT_EQ(plainText(r.document), "still readable");
}

} // namespace

// LibreOffice's print of a reference card: a title across three columns of entries under headings
// (tests/data/pdf/src/columns.rtf). Each column reads top to bottom before the next, every entry whole. (Where
// paragraphs end is judged from the lines as on any page; the order of the words is what columns decide.)
TEST_F(PdfOpen, AThreeColumnCardReadsColumnByColumn)
{
  const char* const sections[] = {"Files", "Editing", "Moving", "Format", "Tables", "Views", "Search",
                                  "Windows", "Lists", "Pictures", "Links", "Printing", "Spelling"};
  const char* const keys[] = {"Ctrl+N", "Ctrl+O", "Ctrl+S", "Ctrl+P", "Ctrl+Z", "Ctrl+Y", "Ctrl+X",
                              "Ctrl+C", "Ctrl+V", "Home",   "End",    "Tab",    "F7",     "F11",
                              "F3",     "Alt+F4", "Ctrl+B", "Ctrl+I", "Ctrl+U", "Ctrl+E"};
  const char* const actions[] = {"New document",      "Open a file",        "Save the file",     "Print pages",
                                 "Undo the change",   "Redo the change",    "Cut the selection", "Copy the selection",
                                 "Paste the clipboard", "Start of the line", "End of the line",   "Next cell",
                                 "Spelling check",    "Full screen",        "Find the next one", "Quit the program",
                                 "Bold letters",      "Italic letters",     "Underlined letters", "Centred paragraph"};
  QStringList expected{QStringLiteral("Quick Reference Card")};
  int entry = 0;
  for (const char* section : sections) {
    expected << QString::fromLatin1(section);
    // Thirteen sections of four entries take 52 entries from the 20 keys and actions, wrapping
    // with % 20; entry 20 in "Views" starts again with "Ctrl+N".
    for (int i = 0; i < 4; ++i, ++entry)
      expected << QStringLiteral("%1 %2, as described in the manual.").arg(keys[entry % 20], actions[entry % 20]);
  }
  const PdfOpenResult r = openPdfAsDocument(qv::test::dataPath(QStringLiteral("pdf/columns.pdf")), dir.path(), {});
  ASSERT_FALSE(r.failed) << qPrintable(r.conversion.error);
  // simplified() folds newlines and runs of spaces into single spaces, so only the order of the
  // words is compared, not where paragraphs end.
  EXPECT_EQ(plainText(r.document).simplified().toStdString(), expected.join(QLatin1Char(' ')).toStdString());
}
