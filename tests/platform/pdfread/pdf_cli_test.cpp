// quorvale-cli convert with a PDF input: the text comes out as the editor would open it; files that give
// nothing usable, and locked ones (the command line has no prompt), fail with a reason.
#include "platform/document/rtf_reader.h"
#include "pdf_fixtures.h"
#include "tests/support/cli_runner.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qv::test::DrawnPage;

namespace {
// An unreadable or missing file gives an empty array, so the comparisons fail instead of crashing.
QByteArray contents(const QString& path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(PdfCli, ConvertPdfToTextAndRtf)
{
  QTemporaryDir dir;
  // Two pages; only the second is checked for bold below.
  ASSERT_TRUE(qv::test::writePdf(dir.filePath("in.pdf"),
                                 {DrawnPage{{"First page", 72, 100}}, DrawnPage{{"Second page", 72, 100, 12, true}}}));
  const qv::test::CliResult txt = qv::test::runCli({"convert", dir.filePath("in.pdf"), dir.filePath("out.txt")});
  ASSERT_EQ(txt.exitCode, 0) << txt.err.constData();
  // Text output puts each page's text on its own line in page order.
  EXPECT_EQ(contents(dir.filePath("out.txt")), QByteArray("First page\nSecond page\n"));

  const qv::test::CliResult rtf = qv::test::runCli({"convert", dir.filePath("in.pdf"), dir.filePath("out.rtf")});
  ASSERT_EQ(rtf.exitCode, 0) << rtf.err.constData();
  qv::doc::Document d;
  ASSERT_TRUE(qv::doc::readRtfFile(dir.filePath("out.rtf"), d).ok);
  // Reading the RTF back must give one item per page, the second starting a new page and styled
  // bold.
  ASSERT_EQ(d.items.size(), 2u);
  EXPECT_TRUE(d.items[1].flags & qv::doc::ItemFlag::StartsNewPage);
  EXPECT_TRUE(d.styles.textStyles[d.items[1].styleNo].style & qv::doc::FontStyle::Bold);
}

TEST(PdfCli, UnusableAndLockedPdfsFail)
{
  QTemporaryDir dir;
  // A page with nothing drawn, so conversion has no text to give.
  ASSERT_TRUE(qv::test::writePdf(dir.filePath("blank.pdf"), {DrawnPage{}}));
  ASSERT_TRUE(qv::test::writePdf(dir.filePath("plain.pdf"), {DrawnPage{{"x", 72, 100}}}));
  ASSERT_TRUE(qv::test::encryptPdf(dir.filePath("plain.pdf"), dir.filePath("locked.pdf"), "pw"));
  const struct {
    const char* file;
    const char* reason;
  } cases[] = {{"blank.pdf", "Conversion failed"}, {"locked.pdf", "needs a password"}};
  for (const auto& c : cases) {
    const qv::test::CliResult r = qv::test::runCli({"convert", dir.filePath(c.file), dir.filePath("out.txt")});
    EXPECT_NE(r.exitCode, 0) << c.file;
    EXPECT_TRUE(r.err.contains(c.reason)) << c.file << ": " << r.err.constData();
  }
  // Neither failed conversion may leave an output file.
  EXPECT_FALSE(QFile::exists(dir.filePath("out.txt")));
}
