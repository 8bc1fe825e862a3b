// Merging from files (what the merge subcommand runs): chosen rows, one PDF with a page per copy read back
// with pdftotext, and the failures: no converter, missing row, unreadable template.
#include "formats/standard_formats.h"
#include "merge/merge_printing.h"
#include "nativeformat/native_format.h"
#include "support/cli_runner.h"
#include "support/scoped_config_home.h"
#include "test_text_converter.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct MergeFixture : ::testing::Test {
  QTemporaryDir dir;
  FileMergeRequest request;
  const doc::DocumentFormats formats = qv::formats::standardDocumentFormats();
  void SetUp() override
  {
    doc::Document d;
    // The lowercase "{name}" and uppercase "{CITY}" only match the data file's headings if
    // matching ignores case.
    d.items.push_back(doc::textItem("To {name} in {CITY}", 0, 0));
    request.templatePath = dir.filePath("letter.qvd");
    // ASSERT in SetUp stops the test when the template cannot be saved.
    ASSERT_TRUE(rvf::SaveDocumentFile(d, request.templatePath));
    request.dataPath = test::dataPath("merge/people.csv");
    request.outputPdf = dir.filePath("out.pdf");
  }
  QStringList pdfPages() const
  {
    QProcess p;
    p.start("pdftotext", {"-layout", request.outputPdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
  }
};

} // namespace

TEST_F(MergeFixture, ChosenRowsPrintOnePagePerCopyInGridOrder)
{
  if (QStandardPaths::findExecutable("pdftotext").isEmpty())
    GTEST_SKIP() << "pdftotext not installed";
  // Pages follow the order of this list: row 3 first, then row 1.
  request.rows = {3, 1};
  const MergeResult r = mergeFiles(formats, request, &test::testOnlyTextConverter);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.printed, 2);
  const QStringList pages = pdfPages();
  ASSERT_EQ(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains("To Cy in Rome")) << pages[0].toStdString();
  EXPECT_TRUE(pages[1].contains("To Bo in Lima")) << pages[1].toStdString();
}

TEST_F(MergeFixture, Failures)
{
  // Each failure is checked in turn: no converter, a row beyond the data's records whose number
  // appears in the error, and a template that cannot be read. None of them leaves an output PDF.
  EXPECT_NE(mergeFiles(formats, request, {}).error.indexOf("converter"), -1);
  request.rows = {4};
  EXPECT_NE(mergeFiles(formats, request, &test::testOnlyTextConverter).error.indexOf("row 4"), -1);
  request.rows = {};
  request.templatePath = dir.filePath("missing.qvd");
  EXPECT_FALSE(mergeFiles(formats, request, &test::testOnlyTextConverter).ok);
  EXPECT_FALSE(QFile::exists(request.outputPdf));
}

TEST_F(MergeFixture, CliRefusesUsageErrorsAndSaysWhenItCannotPrint)
{
  // Exit code 2 marks usage errors: a missing data path, or a row number of 0.
  EXPECT_EQ(test::runCli({"merge", request.templatePath}).exitCode, 2);
  EXPECT_EQ(test::runCli({"merge", request.templatePath, request.dataPath, "--output", request.outputPdf,
                          "--rows", "0"}).exitCode, 2);
  const auto r = test::runCli({"merge", request.templatePath, request.dataPath, "--output", request.outputPdf});
  // The run without --rows either prints every record, three pages, or exits 1 with a message
  // about the converter and no PDF.
  if (r.exitCode == 0) { // the converter is wired: the PDF must hold every record
    EXPECT_EQ(pdfPages().size(), 3);
  } else {
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(r.err).contains("converter")) << r.err.constData();
    EXPECT_FALSE(QFile::exists(request.outputPdf));
  }
}
