// Extract from PDF without the window: the names of an extraction, the tools' argument lists, the work folder,
// and real runs of pdfimages and pdftohtml on PDFs made here (our writer; encrypted by qpdf).
#include "pdftools/pdf_extraction.h"
#include "tests/pdftools/extraction_fixtures.h"
#include "tests/platform/pdfkit/pdf_fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace qv::pdftools;
using namespace qv::test;

namespace {

// Lists files and subfolders, hidden ones included, sorted by name and without "." and "..". Tests
// use it to check what a folder still holds.
QStringList filesIn(const QString& folder)
{
  return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

class Extraction : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(QDir().mkpath(base()));
    // temp() is given to each run. Later tests expect it to be empty again once a run ends.
    ASSERT_TRUE(QDir().mkpath(temp()));
    // Two pages. The run tests expect four pictures from this file.
    ASSERT_FALSE(makePicturePdf(path("report.pdf"), {QStringLiteral("First page words"), QStringLiteral("Second page words")}, 2)
                     .isEmpty());
  }
  QString path(const QString& name) const { return m_dir.filePath(name); }
  QString base() const { return path("Extract") + "/"; }
  QString temp() const { return path("temp"); }
  ExtractionResult run(const QString& pdf, const ExtractionPasswords& passwords = {})
  {
    // The request fields are, in order: the PDF, the base folder, the passwords, and the folder
    // for the run's private files.
    m_extractor.start({pdf, base(), passwords, temp()});
    // Blocks until the extractor reports its result.
    return m_extractor.waitForResult();
  }

  QTemporaryDir m_dir;
  // One extractor serves every run in a test, so tools set in one loop pass stay until the next
  // setTools().
  PdfContentExtractor m_extractor;
};

} // namespace

TEST(ExtractionNames, WorkFolderImageRootAndPageFollowThePdfsName)
{
  const struct {
    const char* base;
    const char* pdf;
    const char* work;
    const char* root;
    const char* html;
  } rows[] = {
      {"/x/Extract/", "/docs/report.pdf", "/x/Extract/report/", "/x/Extract/report/report", "/x/Extract/report/report.html"},
      {"/x/Extract", "/docs/my.report.PDF", "/x/Extract/my.report/", "/x/Extract/my.report/my.report",
       "/x/Extract/my.report/my.report.html"},
      {"/x/Extract/", "/docs/a b's.pdf", "/x/Extract/a b's/", "/x/Extract/a b's/a b's", "/x/Extract/a b's/a b's.html"},
      // Names that would be the base folder or its parent: the base folder, whose files are not deleted.
      {"/x/Extract/", "/docs/...pdf", "/x/Extract/", "/x/Extract/..", "/x/Extract/...html"},
      {"/x/Extract/", "/docs/..pdf", "/x/Extract/", "/x/Extract/.", "/x/Extract/..html"},
  };
  // extractionPaths only computes names. The paths in the rows need not exist.
  for (const auto& row : rows) {
    // As the rows show, a base without a trailing slash gets one, and only the last extension is
    // removed, in any case: "my.report.PDF" gives "my.report". Blanks and apostrophes are kept as
    // they are.
    const ExtractionPaths p = extractionPaths(QString::fromUtf8(row.base), QString::fromUtf8(row.pdf));
    EXPECT_EQ(p.workFolder, QString::fromUtf8(row.work)) << row.pdf;
    EXPECT_EQ(p.imageRoot, QString::fromUtf8(row.root)) << row.pdf;
    EXPECT_EQ(p.htmlPath, QString::fromUtf8(row.html)) << row.pdf;
  }
}

TEST(ExtractionNames, ArgumentListsKeepEachPasswordWholeAndNoNameReadsAsAnOption)
{
  const QString pdf = QStringLiteral("/docs/in.pdf");
  // With no passwords the list is the fixed options, then the input, then the output root.
  EXPECT_EQ(imageToolArguments(pdf, QStringLiteral("in"), {}),
            (QStringList{"-f", "1", "-q", "/docs/in.pdf", "in"}));
  // The owner password comes first with -opw, then the user password with -upw. Each is a single
  // list entry, blanks and quotes included.
  EXPECT_EQ(imageToolArguments(pdf, QStringLiteral("in"), {QStringLiteral("own er"), QStringLiteral("a b'c\"d")}),
            (QStringList{"-f", "1", "-q", "-opw", "own er", "-upw", "a b'c\"d", "/docs/in.pdf", "in"}));
  // An empty owner password leaves out -opw entirely rather than passing an empty value.
  EXPECT_EQ(imageToolArguments(pdf, QStringLiteral("in"), {QString(), QStringLiteral("u")}),
            (QStringList{"-f", "1", "-q", "-upw", "u", "/docs/in.pdf", "in"}));
  // The page tool gets four more options than the image tool: -p, -noframes, -zoom 1.
  EXPECT_EQ(htmlToolArguments(pdf, QStringLiteral("in.html"), {QStringLiteral("o"), QString()}),
            (QStringList{"-f", "1", "-q", "-p", "-noframes", "-zoom", "1", "-opw", "o", "/docs/in.pdf", "in.html"}));
  // A file called "-q.pdf" given relatively: the input becomes absolute, the outputs "./-q".
  const QStringList dashed = htmlToolArguments(QStringLiteral("-q.pdf"), QStringLiteral("-q.html"), {});
  // mid(7) skips the seven option entries "-f 1 -q -p -noframes -zoom 1". What remains is the
  // absolute input and "./-q.html".
  EXPECT_EQ(dashed.mid(7), (QStringList{QDir::current().absoluteFilePath("-q.pdf"), "./-q.html"}));
  EXPECT_EQ(imageToolArguments(QStringLiteral("-q.pdf"), QStringLiteral("-q"), {}).last(), QStringLiteral("./-q"));
}

TEST_F(Extraction, BaseFolderIsTheExtractFolderWhenItExists)
{
  // An existing folder is returned unchanged. A missing or empty one falls back to the temp folder
  // with a slash added.
  EXPECT_EQ(extractionBaseFolder(base(), temp()), base());
  EXPECT_EQ(extractionBaseFolder(path("missing"), temp()), temp() + "/");
  EXPECT_EQ(extractionBaseFolder(QString(), temp()), temp() + "/");
}

TEST_F(Extraction, PreparingEmptiesTheWorkFolderOrFallsBackToTheBaseFolder)
{
  const QString work = base() + "report/";
  ASSERT_TRUE(QDir().mkpath(work + "keep"));
  // Opening the temporary QFile for writing creates an empty file. It is closed when the temporary
  // goes away at the end of the statement.
  QFile(work + "old-000.ppm").open(QIODevice::WriteOnly);
  QFile(work + "report.html").open(QIODevice::WriteOnly);
  const ExtractionPaths p = prepareWorkFolder(base(), path("report.pdf"));
  EXPECT_EQ(p.workFolder, work);
  EXPECT_EQ(filesIn(work), QStringList{"keep"}); // files go, sub-folders stay

  // A file where the folder should be: the base folder itself, whose files stay.
  QFile(base() + "memo").open(QIODevice::WriteOnly);
  QFile(base() + "other.txt").open(QIODevice::WriteOnly);
  // "memo" already exists as a file, so there is no memo/ folder. The work folder falls back to
  // the base folder and the page is written there.
  const ExtractionPaths fallback = prepareWorkFolder(base(), path("memo.pdf"));
  EXPECT_EQ(fallback.workFolder, base());
  EXPECT_EQ(fallback.htmlPath, base() + "memo.html");
  EXPECT_TRUE(QFile::exists(base() + "other.txt"));

  // "...pdf" must not empty the base folder's parent.
  QFile(path("beside.txt")).open(QIODevice::WriteOnly);
  EXPECT_EQ(prepareWorkFolder(base(), path("...pdf")).workFolder, base());
  EXPECT_TRUE(QFile::exists(path("beside.txt")));
  EXPECT_TRUE(QFile::exists(base() + "other.txt"));
}

TEST_F(Extraction, PicturesAndPageLandInTheWorkFolderWithRelativeLinks)
{
  const QString work = base() + "report/";
  ASSERT_TRUE(QDir().mkpath(work));
  QFile(work + "report-009.ppm").open(QIODevice::WriteOnly); // left by an earlier extraction
  const ExtractionResult r = run(path("report.pdf"));
  EXPECT_EQ(r.outcome, ExtractionOutcome::Extracted) << r.error.toStdString();
  EXPECT_EQ(r.paths.workFolder, work);
  EXPECT_EQ(r.htmlFile, work + "report.html");
  // Pictures are numbered from 000. The stale report-009.ppm does not survive preparation.
  EXPECT_EQ(r.images, (QStringList{"report-000.ppm", "report-001.ppm", "report-002.ppm", "report-003.ppm"}));
  EXPECT_EQ(r.ppmCount, 4);
  EXPECT_FALSE(QFile::exists(work + "report-009.ppm"));
  // The image links in the page must be relative and resolve inside the work folder, so the folder
  // can be moved as a whole.
  const QStringList sources = imageSources(r.htmlFile);
  ASSERT_EQ(sources.size(), 4);
  for (const QString& src : sources) {
    EXPECT_TRUE(QFileInfo(src).isRelative()) << src.toStdString();
    EXPECT_TRUE(QFileInfo(work + src).isFile()) << src.toStdString();
  }
  EXPECT_TRUE(filesIn(temp()).isEmpty()); // the run's private folder is gone
}

TEST_F(Extraction, PasswordsReachTheToolsWhole)
{
  // A blank and quotes: a pasted command line would split the password or end the quoting.
  const QString user = QStringLiteral("a b'c\"d");
  // The rows below assume the owner password is "owner-" followed by the user password, since that
  // is what the "owner" row passes.
  ASSERT_FALSE(encryptPdf(path("report.pdf"), path("locked.pdf"), user, QStringLiteral("aes-128")).isEmpty());
  const struct {
    const char* name;
    ExtractionPasswords passwords;
    ExtractionOutcome outcome;
    int pictures;
  } rows[] = {
      {"user", {QString(), user}, ExtractionOutcome::Extracted, 4},
      {"owner", {QStringLiteral("owner-") + user, QString()}, ExtractionOutcome::Extracted, 4},
      {"wrong", {QString(), QStringLiteral("a b")}, ExtractionOutcome::NoPage, 0},
      {"none", {}, ExtractionOutcome::NoPage, 0},
  };
  // All rows share one work folder. A failed row after a successful one must still find no page,
  // which shows each run empties the folder first.
  for (const auto& row : rows) {
    const ExtractionResult r = run(path("locked.pdf"), row.passwords);
    EXPECT_EQ(r.outcome, row.outcome) << row.name;
    EXPECT_EQ(r.images.size(), row.pictures) << row.name;
    EXPECT_EQ(QFile::exists(base() + "locked/locked.html"), row.outcome == ExtractionOutcome::Extracted) << row.name;
    // A failed password gives NoPage: no page file and an error that names the PDF.
    if (row.outcome == ExtractionOutcome::NoPage) {
      EXPECT_TRUE(r.htmlFile.isEmpty()) << row.name;
      EXPECT_TRUE(r.error.contains("locked.pdf")) << r.error.toStdString();
    }
  }
}

TEST_F(Extraction, APdfWithoutPicturesGivesAPageAndNoPictures)
{
  ASSERT_FALSE(makeTextPdf(path("plain.pdf"), {QStringLiteral("Only words here")}).isEmpty());
  const ExtractionResult r = run(path("plain.pdf"));
  EXPECT_EQ(r.outcome, ExtractionOutcome::Extracted);
  EXPECT_EQ(r.ppmCount, 0);
  EXPECT_TRUE(r.images.isEmpty());
  // A PDF without pictures leaves only the page in its work folder.
  EXPECT_EQ(filesIn(base() + "plain/"), QStringList{"plain.html"});
}

TEST_F(Extraction, ANameThatLooksLikeAnOptionIsStillAFile)
{
  // The copy's name starts with a dash, so an unguarded argument list would read it as an option.
  ASSERT_TRUE(QFile::copy(path("report.pdf"), path("-q.pdf")));
  const ExtractionResult r = run(path("-q.pdf"));
  EXPECT_EQ(r.outcome, ExtractionOutcome::Extracted) << r.error.toStdString();
  // The stem "-q" names both the work folder and the page.
  EXPECT_EQ(r.htmlFile, base() + "-q/-q.html");
  EXPECT_EQ(r.images.size(), 4);
  for (const QString& src : imageSources(r.htmlFile))
    EXPECT_TRUE(QFileInfo(base() + "-q/" + src).isFile()) << src.toStdString();
}

TEST_F(Extraction, AToolThatCannotStartIsReported)
{
  for (const bool imageTool : {true, false}) {
    ExtractionTools tools;
    (imageTool ? tools.imageTool : tools.htmlTool) = path("no-such-tool");
    m_extractor.setTools(tools);
    const ExtractionResult r = run(path("report.pdf"));
    EXPECT_EQ(r.outcome, ExtractionOutcome::FailedToStart) << imageTool;
    EXPECT_TRUE(r.error.contains("no-such-tool")) << r.error.toStdString();
    EXPECT_TRUE(r.htmlFile.isEmpty());
    // The pictures written before the page tool failed are kept.
    EXPECT_EQ(r.images.size(), imageTool ? 0 : 4);
  }
}

TEST_F(Extraction, CancelStopsTheRunningToolAndKeepsNothingOfTheRun)
{
  const QString endless = makeEndlessTool(path("endless"));
  ASSERT_FALSE(endless.isEmpty());
  for (const bool imageTool : {true, false}) {
    ExtractionTools tools;
    (imageTool ? tools.imageTool : tools.htmlTool) = endless;
    m_extractor.setTools(tools);
    // The pass cancels as soon as the endless tool's phase is announced, so the cancel reaches a
    // tool that is really running.
    const ExtractionPhase awaited = imageTool ? ExtractionPhase::ImageToolRunning : ExtractionPhase::HtmlToolRunning;
    const auto connection = QObject::connect(&m_extractor, &PdfContentExtractor::phaseChanged, [&](ExtractionPhase phase) {
      if (phase == awaited)
        m_extractor.cancel();
    });
    const ExtractionResult r = run(path("report.pdf"));
    // The lambda captures awaited by reference, so it is disconnected before that variable goes
    // out of scope.
    QObject::disconnect(connection);
    EXPECT_EQ(r.outcome, ExtractionOutcome::Cancelled) << imageTool;
    EXPECT_TRUE(r.htmlFile.isEmpty());
    // Even pictures written by the image tool in the page-tool pass are removed, so the work
    // folder is left empty.
    EXPECT_TRUE(filesIn(base() + "report/").isEmpty()) << imageTool;
    EXPECT_TRUE(filesIn(temp()).isEmpty()) << imageTool;
  }
}
