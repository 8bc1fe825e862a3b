// quorvale-cli pdf extract-content on PDFs made here: the printed line, the files it names, passwords, and the
// failures.
#include "tests/pdftools/extraction_fixtures.h"
#include "tests/platform/pdfkit/pdf_fixtures.h"
#include "tests/support/cli_runner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace qv::test;

namespace {

class CliExtract : public ::testing::Test {
protected:
  void SetUp() override
  {
    // One page with the text "Report words" and three pictures, which is why the later checks
    // expect a ppmCount of 3 and three .ppm names.
    ASSERT_FALSE(makePicturePdf(path("report.pdf"), {QStringLiteral("Report words")}, 3).isEmpty());
  }
  QString path(const QString& name) const { return m_dir.filePath(name); }
  // Prefixes "pdf extract-content" so each test passes only the input file and its options.
  CliResult extract(const QStringList& more)
  {
    return runCli(QStringList{QStringLiteral("pdf"), QStringLiteral("extract-content")} + more);
  }
  QTemporaryDir m_dir;
};

} // namespace

TEST_F(CliExtract, PrintsTheWorkFolderThePageAndThePictures)
{
  const CliResult r = extract({path("report.pdf"), "--folder", path("out")});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // The work folder is the given folder plus the PDF's base name, ending in a slash, so the html
  // path and the image names can be appended to it directly.
  const QString work = path("out") + "/report/";
  // Compares the whole line byte for byte: key order, spacing, the trailing newline, an absolute
  // html path, and image names numbered from 000 that are relative to the work folder.
  EXPECT_EQ(QString::fromUtf8(r.out),
            QStringLiteral("{\"workFolder\": \"%1\", \"html\": \"%1report.html\", \"ppmCount\": 3, \"images\": "
                           "[\"report-000.ppm\",\"report-001.ppm\",\"report-002.ppm\"]}\n")
                .arg(work));
  const QJsonObject json = r.json().object();
  EXPECT_TRUE(QFile::exists(json.value("html").toString()));
  for (const QJsonValue& image : json.value("images").toArray())
    EXPECT_TRUE(QFile::exists(work + image.toString()));
  QFile page(json.value("html").toString());
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  // Any non-breaking spaces written as &#160; are turned back into blanks before searching, so the
  // two words can still match across them.
  EXPECT_TRUE(QString::fromUtf8(page.readAll()).replace("&#160;", " ").contains("Report words"));
}

TEST_F(CliExtract, WithoutAFolderTheExtractFolderOfThePreferencesIsUsed)
{
  // The tests' data folder is private (XDG_DATA_HOME): the default extraction folder lies below it.
  const CliResult r = extract({path("report.pdf")});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QString work = r.json().object().value("workFolder").toString();
  // With no --folder, the work folder must lie inside the private data folder and end in the app's
  // extraction folder plus the file's base name.
  EXPECT_TRUE(work.startsWith(qEnvironmentVariable("XDG_DATA_HOME"))) << work.toStdString();
  EXPECT_TRUE(work.endsWith("/Quorvale/Pdf Extraction/report/")) << work.toStdString();
  EXPECT_TRUE(QFile::exists(work + "report.html"));
}

TEST_F(CliExtract, PasswordsWithBlanksAndQuotesAndTheWrongOne)
{
  // The password holds a blank and both kinds of quote, so it only works if it reaches the tool as
  // one argument unchanged.
  const QString user = QStringLiteral("my \"pass' word");
  ASSERT_FALSE(encryptPdf(path("report.pdf"), path("locked.pdf"), user, QStringLiteral("aes-256")).isEmpty());
  // "my" is just the first word of the password, so the run must fail with exit 1 and print
  // nothing on stdout.
  const CliResult wrong = extract({path("locked.pdf"), "--user-password", "my", "--folder", path("out")});
  EXPECT_EQ(wrong.exitCode, 1);
  EXPECT_TRUE(wrong.out.isEmpty());
  EXPECT_TRUE(wrong.err.contains("wrote no page for locked.pdf")) << wrong.err.toStdString();

  const CliResult user1 = extract({path("locked.pdf"), "--user-password", user, "--folder", path("out")});
  ASSERT_EQ(user1.exitCode, 0) << user1.err.toStdString();
  EXPECT_EQ(user1.json().object().value("ppmCount").toInt(), 3);
  // The test expects the owner password to be the user password prefixed with "owner-".
  const CliResult owner = extract({path("locked.pdf"), "--owner-password", "owner-" + user, "--folder", path("out")});
  ASSERT_EQ(owner.exitCode, 0) << owner.err.toStdString();
  // The out folder is shared with the user-password run; the work folder is named after
  // locked.pdf.
  EXPECT_EQ(owner.json().object().value("html").toString(), path("out") + "/locked/locked.html");
}

TEST_F(CliExtract, UsageAndMissingFiles)
{
  // Each row gives the arguments, the exit code (2 for misuse, 1 for a missing file) and a text
  // that stderr must contain; a --user-password with no value and the unsupported --pages both
  // count as unexpected arguments.
  const struct {
    QStringList args;
    int exitCode;
    const char* says;
  } rows[] = {
      {{}, 2, "needs a PDF file"},
      {{path("report.pdf"), path("second.pdf")}, 2, "unexpected argument"},
      {{path("report.pdf"), "--user-password"}, 2, "unexpected argument"},
      {{path("report.pdf"), "--pages", "1"}, 2, "unexpected argument"},
      {{path("missing.pdf")}, 1, "no such file"},
  };
  for (const auto& row : rows) {
    const CliResult r = extract(row.args);
    EXPECT_EQ(r.exitCode, row.exitCode) << row.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(row.says)) << r.err.toStdString();
  }
}
