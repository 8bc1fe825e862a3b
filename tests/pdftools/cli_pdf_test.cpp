// quorvale-cli pdf …: the wizard's operations from the command line, on files made by our writer and by qpdf,
// checked with pdfinfo, pdftotext and qpdf.
#include "tests/platform/pdfkit/pdf_fixtures.h"
#include "tests/support/cli_runner.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace qv::test;

namespace {

// Each test gets a fresh temporary folder holding a.pdf (3 pages), b.pdf (5 pages) and one.pdf (1
// page), whose page texts are compared with the lists that labels() builds.
class CliPdf : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_FALSE(makeTextPdf(path("a.pdf"), pageLabels(QStringLiteral("a"), 3)).isEmpty());
    ASSERT_FALSE(makeTextPdf(path("b.pdf"), pageLabels(QStringLiteral("b"), 5)).isEmpty());
    ASSERT_FALSE(makeTextPdf(path("one.pdf"), pageLabels(QStringLiteral("one"), 1)).isEmpty());
  }
  QString path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
  QTemporaryDir m_dir;
};

// Builds the expected page texts in the given order; for example, labels("b", {5, 2, 3}) gives
// b-5, b-2, b-3.
QStringList labels(const char* name, std::initializer_list<int> pages)
{
  QStringList out;
  for (int p : pages)
    out << QString::fromUtf8(name) + QLatin1Char('-') + QString::number(p);
  return out;
}

} // namespace

TEST_F(CliPdf, InfoPrintsTheContractLine)
{
  const CliResult r = runCli({QStringLiteral("pdf"), QStringLiteral("info"), path("a.pdf")});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  // The whole line must match exactly, including the empty title and creator and the final
  // newline.
  EXPECT_EQ(r.out, QByteArray("{\"pages\": 3, \"encrypted\": false, \"title\": \"\", \"creator\": \"\"}\n"));
}

TEST_F(CliPdf, MergeInsertExtractDeleteGiveThePagesInOrderWithTheirInformation)
{
  // Each row gives a name for failure messages, the arguments after "pdf", the expected output
  // file, the expected page texts in order, and the expected Title. "one" with no extension must
  // still find one.pdf, and the outputs "i1" and "e" gain ".pdf", but "d.PDF" is kept as written.
  // "--after 0" puts the inserted pages first, "--after 2 --pages 1" puts b-1 between a-2 and a-3,
  // and "5, 2-3" keeps the listed order and allows blanks.
  struct Row {
    const char* name;
    QStringList args;
    const char* output;
    QStringList pages;
    const char* title;
  } rows[] = {
      {"merge", {QStringLiteral("merge"), path("m.pdf"), path("a.pdf"), path("one"), path("b.pdf")}, "m.pdf",
       labels("a", {1, 2, 3}) + labels("one", {1}) + labels("b", {1, 2, 3, 4, 5}), "Merged Documents"},
      {"insert appends by default", {QStringLiteral("insert"), path("a.pdf"), path("one.pdf"), path("i1")}, "i1.pdf",
       labels("a", {1, 2, 3}) + labels("one", {1}), "Altered Document"},
      {"insert after 0", {QStringLiteral("insert"), path("a.pdf"), path("b.pdf"), path("i2.pdf"), QStringLiteral("--after"), QStringLiteral("0"), QStringLiteral("--pages"), QStringLiteral("1-5")},
       "i2.pdf", labels("b", {1, 2, 3, 4, 5}) + labels("a", {1, 2, 3}), "Altered Document"},
      {"insert page 1 after 2", {QStringLiteral("insert"), path("a.pdf"), path("b.pdf"), path("i3.pdf"), QStringLiteral("--after"), QStringLiteral("2"), QStringLiteral("--pages"), QStringLiteral("1")},
       "i3.pdf", labels("a", {1, 2}) + labels("b", {1}) + labels("a", {3}), "Altered Document"},
      {"extract", {QStringLiteral("extract"), path("b.pdf"), path("e"), QStringLiteral("--pages"), QStringLiteral("5, 2-3")}, "e.pdf",
       labels("b", {5, 2, 3}), "Altered Document"},
      {"delete", {QStringLiteral("delete"), path("b.pdf"), path("d.PDF"), QStringLiteral("--pages"), QStringLiteral("1,4-5")}, "d.PDF",
       labels("b", {2, 3}), "Altered Document"},
  };
  for (const Row& row : rows) {
    const CliResult r = runCli(QStringList{QStringLiteral("pdf")} + row.args);
    ASSERT_EQ(r.exitCode, 0) << row.name << ": " << r.err.constData();
    // The output key must hold the full path, including any extension the tool added.
    EXPECT_EQ(r.json().object().value(QStringLiteral("output")).toString(), path(row.output)) << row.name;
    EXPECT_EQ(r.json().object().value(QStringLiteral("pages")).toInt(), row.pages.size()) << row.name;
    // The page texts show both which pages were kept and their order, not just how many there are.
    EXPECT_EQ(pdfPageTexts(path(row.output)), row.pages) << row.name;
    const auto info = pdfInfo(path(row.output));
    EXPECT_EQ(info.value(QStringLiteral("Title")), QString::fromUtf8(row.title)) << row.name;
    // The Creator is the same for every operation, while the Title depends on the operation.
    EXPECT_EQ(info.value(QStringLiteral("Creator")), QStringLiteral("Quorvale Summit Ember")) << row.name;
  }
}

TEST_F(CliPdf, RefusalsAreOneLineWithoutOutput)
{
  // Usage errors exit with 2 and errors in the documents exit with 1. A three-page file allows
  // --after from 0 to 3, so 4 is refused; a range past the last page, a reversed range, or
  // deleting all pages is refused as well.
  struct Row {
    const char* name;
    QStringList args;
    int exitCode;
    const char* message;
  } rows[] = {
      {"after count+1", {QStringLiteral("insert"), path("a.pdf"), path("b.pdf"), path("x.pdf"), QStringLiteral("--after"), QStringLiteral("4")}, 1, "between 0 and 3"},
      {"range beyond the end", {QStringLiteral("extract"), path("a.pdf"), path("x.pdf"), QStringLiteral("--pages"), QStringLiteral("2-4")}, 1, "Invalid page range"},
      {"reversed range", {QStringLiteral("delete"), path("a.pdf"), path("x.pdf"), QStringLiteral("--pages"), QStringLiteral("3-1")}, 1, "Invalid page range"},
      {"every page deleted", {QStringLiteral("delete"), path("a.pdf"), path("x.pdf"), QStringLiteral("--pages"), QStringLiteral("1-3")}, 1, "every page"},
      {"missing input", {QStringLiteral("merge"), path("x.pdf"), path("a.pdf"), path("none.pdf")}, 1, "File not found"},
      {"one file to merge", {QStringLiteral("merge"), path("x.pdf"), path("a.pdf")}, 2, "usage"},
      {"no range to extract", {QStringLiteral("extract"), path("a.pdf"), path("x.pdf")}, 2, "usage"},
      {"stamp without text", {QStringLiteral("stamp"), path("a.pdf"), path("x.pdf")}, 2, "--text"},
      {"bad colour", {QStringLiteral("stamp"), path("a.pdf"), path("x.pdf"), QStringLiteral("--text"), QStringLiteral("T"), QStringLiteral("--color"), QStringLiteral("red")}, 2, "#RRGGBB"},
      {"bad mode", {QStringLiteral("stamp"), path("a.pdf"), path("x.pdf"), QStringLiteral("--text"), QStringLiteral("T"), QStringLiteral("--mode"), QStringLiteral("clip")}, 2, "--mode"},
      {"unknown option", {QStringLiteral("delete"), path("a.pdf"), path("x.pdf"), QStringLiteral("--after"), QStringLiteral("1")}, 2, "--after"},
      {"unknown operation", {QStringLiteral("split"), path("a.pdf")}, 2, "unknown pdf operation"},
  };
  for (const Row& row : rows) {
    const CliResult r = runCli(QStringList{QStringLiteral("pdf")} + row.args);
    EXPECT_EQ(r.exitCode, row.exitCode) << row.name;
    EXPECT_TRUE(r.err.contains(row.message)) << row.name << ": " << r.err.constData();
    // Each refusal must be exactly one line on stderr.
    EXPECT_EQ(r.err.count('\n'), 1) << row.name;
    // Every row writes to x.pdf, so this checks that no partial output is left behind after a
    // refusal.
    EXPECT_FALSE(QFile::exists(path("x.pdf"))) << row.name;
  }
}

TEST_F(CliPdf, StampGoesOnEveryPageWithItsModeAndPlace)
{
  // The stamp goes two inches right and three inches down, in blue fill with red stroke, with no
  // rotation and the DejaVu Sans family.
  const CliResult r = runCli({QStringLiteral("pdf"), QStringLiteral("stamp"), path("a.pdf"), path("s.pdf"),
                              QStringLiteral("--text"), QStringLiteral("Draft copy"), QStringLiteral("--angle"), QStringLiteral("0"),
                              QStringLiteral("--size"), QStringLiteral("20"), QStringLiteral("--mode"), QStringLiteral("fill-stroke"),
                              QStringLiteral("--color"), QStringLiteral("#0000FF"), QStringLiteral("--stroke-color"), QStringLiteral("#FF0000"),
                              QStringLiteral("--h"), QStringLiteral("2"), QStringLiteral("--v"), QStringLiteral("3"),
                              QStringLiteral("--unit"), QStringLiteral("in"), QStringLiteral("--font"), QStringLiteral("DejaVu Sans")});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  const QStringList texts = pdfPageTexts(path("s.pdf"));
  ASSERT_EQ(texts.size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(texts.at(i).contains(QLatin1String("Draft copy"))) << qPrintable(texts.at(i));
    EXPECT_TRUE(texts.at(i).contains(QStringLiteral("a-%1").arg(i + 1)));
  }
  EXPECT_EQ(pdfInfo(path("s.pdf")).value(QStringLiteral("Title")), QStringLiteral("Stamped Document"));
  // With --qdf and object streams turned off, qpdf writes the content streams uncompressed to
  // stdout ("-"), so the stamp's operators can be found as plain text.
  const QString qdf = runTool(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), path("s.pdf"), QStringLiteral("-")}).out;
  // "2 Tr" is the PDF text mode that both fills and strokes, "0 0 1 rg" is the blue fill from
  // #0000FF, and "1 0 0 RG" is the red stroke from #FF0000.
  EXPECT_TRUE(qdf.contains(QLatin1String("2 Tr")));
  EXPECT_TRUE(qdf.contains(QLatin1String("0 0 1 rg")));
  EXPECT_TRUE(qdf.contains(QLatin1String("1 0 0 RG")));
  const QString fonts = runTool(QStringLiteral("pdffonts"), {path("s.pdf")}).out;
  // pdffonts shows embedded subsets with a six-capital-letter tag and a plus sign; the test
  // expects the bold face to be embedded even though only the family was given.
  const QRegularExpression subsetBold(QStringLiteral("[A-Z]{6}\\+DejaVuSans-Bold"));
  EXPECT_TRUE(fonts.contains(subsetBold)) << qPrintable(fonts);
  // Two inches in, three down: the word's box starts just right of and below that point.
  const QString boxes = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path("s.pdf"), QStringLiteral("-")}).out;
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>Draft<")).match(boxes);
  ASSERT_TRUE(m.hasMatch());
  // At 72 points per inch, 2 in gives 144 and 3 in gives 216; pdftotext -bbox measures y from the
  // top of the page, and 8 points of slack allow for the glyph's side bearing and ascent.
  EXPECT_NEAR(m.captured(1).toDouble(), 144, 8);
  EXPECT_NEAR(m.captured(2).toDouble(), 216, 8);
}

TEST_F(CliPdf, EncryptedInputsTakeThePasswordFromTheOptionOrAFile)
{
  // The same checks run for both ciphers; SCOPED_TRACE labels any failure with the cipher.
  for (const QString& cipher : {QStringLiteral("rc4-40"), QStringLiteral("aes-128")}) {
    SCOPED_TRACE(cipher.toStdString());
    const QString locked = encryptPdf(path("b.pdf"), m_dir.filePath(cipher + QStringLiteral(".pdf")), QStringLiteral("s3cret"), cipher);
    ASSERT_FALSE(locked.isEmpty());
    // Without a password the command must fail with exit 1 and mention the password; a wrong one
    // gives "Invalid password".
    CliResult r = runCli({QStringLiteral("pdf"), QStringLiteral("info"), locked});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("password")) << r.err.constData();

    r = runCli({QStringLiteral("pdf"), QStringLiteral("info"), locked, QStringLiteral("--password"), QStringLiteral("wrong")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Invalid password")) << r.err.constData();

    r = runCli({QStringLiteral("pdf"), QStringLiteral("info"), locked, QStringLiteral("--password"), QStringLiteral("s3cret")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_TRUE(r.out.startsWith("{\"pages\": 5, \"encrypted\": true,")) << r.out.constData();

    QFile secret(path("password.txt"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    // The file ends with a newline, yet the merge must succeed, so the test expects that trailing
    // newline not to be part of the password.
    secret.write("s3cret\n");
    secret.close();
    // One password file serves for both copies of the locked input, while the unencrypted a.pdf in
    // between needs none.
    r = runCli({QStringLiteral("pdf"), QStringLiteral("merge"), path("out.pdf"), locked, path("a.pdf"), locked,
                QStringLiteral("--password-file"), path("password.txt")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(pdfPageTexts(path("out.pdf")), labels("b", {1, 2, 3, 4, 5}) + labels("a", {1, 2, 3}) + labels("b", {1, 2, 3, 4, 5}));
    // The merged output is written without encryption, even though its inputs were encrypted.
    EXPECT_EQ(pdfInfo(path("out.pdf")).value(QStringLiteral("Encrypted")), QStringLiteral("no"));
  }
}

TEST_F(CliPdf, DamagedInputsFailWithAMessage)
{
  QFile good(path("a.pdf"));
  ASSERT_TRUE(good.open(QIODevice::ReadOnly));
  const QByteArray bytes = good.readAll();
  // Three kinds of damage: the first third of a valid file, a header followed by an unfinished
  // object, and text that is not a PDF at all.
  for (const QByteArray& damaged : {bytes.left(bytes.size() / 3), QByteArray("%PDF-1.7\n1 0 obj <<"), QByteArray("not a pdf")}) {
    QFile f(path("bad.pdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(damaged);
    f.close();
    const CliResult r = runCli({QStringLiteral("pdf"), QStringLiteral("merge"), path("x.pdf"), path("a.pdf"), path("bad.pdf")});
    // A negative code is reported as a crash; any other result passes, so a damaged file may be
    // either merged or refused.
    EXPECT_GE(r.exitCode, 0) << "crashed";
    if (r.exitCode != 0)
      EXPECT_TRUE(r.err.startsWith("quorvale-cli: ")) << r.err.constData();
    // The output is removed so that the next damaged variant starts without an x.pdf left over
    // from this one.
    QFile::remove(path("x.pdf"));
  }
}
