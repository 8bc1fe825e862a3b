// quorvale-cli chm and the child-process extractor the window uses: the exact output of the commands, and a
// child that fails, crashes or hangs reported as such.
#include "chm/chm_child.h"
#include "chm_fixture.h"
#include "support/cli_runner.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using qv::chm::ChmChildExtractor;
using qv::test::runCli;

// The real CLI is found through the QV_BIN_DIR environment variable.
QString cliProgram()
{
  return qEnvironmentVariable("QV_BIN_DIR") + QStringLiteral("/quorvale-cli");
}

QByteArray readAll(const QString& path)
{
  QFile f(path);
  // A missing file reads as "<missing>", so it cannot match expected content, even empty content.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Each test compiles its own guide.chm into its own temporary folder. The ASSERT in SetUp stops
// the test when chmcmd fails.
class ChmCliTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    guide = qv::test::buildChm(dir, "guide.chm", qv::test::guideFiles());
    ASSERT_FALSE(guide.isEmpty()) << "chmcmd could not build the fixture";
  }
  QTemporaryDir dir;
  QString guide;
};

TEST_F(ChmCliTest, ListPrintsNamePathAndSizeOfEveryStream)
{
  const qv::test::CliResult r = runCli({"chm", "list", guide});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QJsonArray rows = r.json().array();
  QHash<QString, QJsonObject> byCaption;
  for (const QJsonValue& v : rows) {
    const QJsonObject row = v.toObject();
    // QJsonObject::keys comes back sorted, so this checks which keys appear, not their order.
    EXPECT_EQ(row.keys(), (QStringList{"name", "path", "size"}));
    const QString path = row["path"].toString();
    // The caption is the path, a backslash and the name, or the name alone at top level:
    // "images\icons" and "a.png" give "images\icons\a.png".
    byCaption.insert(path.isEmpty() ? row["name"].toString() : path + '\\' + row["name"].toString(), row);
  }
  // A stream listed twice would collapse in the hash and make the sizes differ.
  EXPECT_EQ(byCaption.size(), rows.size()); // no stream listed twice
  EXPECT_EQ(byCaption["images\\icons\\a.png"], (QJsonObject{{"name", "a.png"}, {"path", "images\\icons"}, {"size", 5}}));
  EXPECT_EQ(byCaption["big.htm"], (QJsonObject{{"name", "big.htm"}, {"path", ""}, {"size", 8192}}));
  EXPECT_TRUE(byCaption.contains("#SYSTEM"));
  EXPECT_TRUE(byCaption.contains("::DataSpace\\NameList"));
  EXPECT_FALSE(byCaption.contains("images")); // folders are not streams
  // Each object reads name, path, size in that order.
  static const QRegularExpression row(R"(\{\s*"name": "[^"]*",\s*"path": "[^"]*",\s*"size": \d+\s*\})");
  // Every object must match the regex in the raw output, so each row is printed with its keys in
  // that order.
  EXPECT_EQ(QString::fromUtf8(r.out).count(row), rows.size());
}

TEST_F(ChmCliTest, SaveWritesOneStreamAndSaveViewablePrintsTheFolderAndCount)
{
  const QString one = dir.filePath("one.gif");
  qv::test::CliResult r = runCli({"chm", "save", guide, "images\\logo.gif", one});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(readAll(one), "GIF89a-logo");

  const QString out = dir.filePath("all");
  r = runCli({"chm", "save-viewable", guide, out});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // The viewable streams are index.html, logo.gif, a.png, big.htm and part.ht, which gives 5. The
  // folder is reported absolute with a trailing slash.
  EXPECT_EQ(r.json().object(), (QJsonObject{{"folder", QDir(out).absolutePath() + '/'}, {"count", 5}}));
  EXPECT_EQ(readAll(QDir(out).filePath("images/icons/a.png")), "PNG-a");
}

TEST_F(ChmCliTest, WrongUseAndDamageEndInOneLine)
{
  ASSERT_TRUE(qv::test::writeFile(dir.filePath("text.chm"), "no help file"));
  // Exit code 2 is for wrong use and 1 for a file that cannot serve. Each row also gives a part of
  // the stderr text, and the loop requires stderr to be exactly one line.
  const struct {
    QStringList args;
    int exitCode;
    const char* says;
  } rows[] = {
      {{"chm"}, 2, "usage: chm list FILE"},
      {{"chm", "list"}, 2, "usage:"},
      {{"chm", "unpack", guide}, 2, "usage:"},
      {{"chm", "save", guide, "index.html"}, 2, "usage:"},
      {{"chm", "list", dir.filePath("text.chm")}, 1, "is not a compiled HTML Help file"},
      {{"chm", "save", guide, "nothing.htm", dir.filePath("x")}, 1, "holds no stream \"nothing.htm\""},
      {{"chm", "save", guide, "index.html", guide}, 2, "the output is the input file"},
  };
  for (const auto& row : rows) {
    const qv::test::CliResult r = runCli(row.args);
    EXPECT_EQ(r.exitCode, row.exitCode) << row.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(row.says)) << r.err.toStdString();
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
  }
  // The save that named guide as its output must not have removed it.
  EXPECT_TRUE(QFile::exists(guide));
}

TEST_F(ChmCliTest, ChildListsOnceSavesAndPassesRefusalsOn)
{
  // "/index.html" becomes "/../ex.html", of equal length, giving a stream whose path leaves the
  // output folder.
  const QString hostile = qv::test::renamedCopy(guide, dir.filePath("hostile.chm"), "/index.html", "/../ex.html");
  ASSERT_FALSE(hostile.isEmpty());
  ChmChildExtractor child(cliProgram());
  QString error;
  ASSERT_TRUE(child.open(hostile, &error)) << error.toStdString();
  // A second open of the same file must reuse the listing: walks stays 1.
  ASSERT_TRUE(child.open(hostile, &error));
  EXPECT_EQ(child.walks(), 1);
  int logo = -1;
  for (int i = 0; i < child.items().size(); ++i) {
    if (child.items().at(i).caption() == "images\\logo.gif")
      logo = i;
  }
  ASSERT_GE(logo, 0);
  // The size is the 11 bytes of "GIF89a-logo".
  EXPECT_EQ(child.items().at(logo).size, 11u);
  ASSERT_TRUE(child.saveItem(logo, dir.filePath("logo.gif"), &error)) << error.toStdString();
  EXPECT_EQ(readAll(dir.filePath("logo.gif")), "GIF89a-logo");

  const qv::chm::ChildSave saved = child.saveViewable(dir.filePath("nest/out"));
  ASSERT_TRUE(saved.ok) << saved.error.toStdString();
  // Four, not five, because the renamed index.html is refused and reported in refused instead.
  EXPECT_EQ(saved.count, 4);
  EXPECT_EQ(saved.folder, dir.filePath("nest/out") + '/');
  EXPECT_EQ(saved.refused, QStringList{"Refused to save \"/../ex.html\": its path climbs out of the folder"});
  EXPECT_FALSE(QFile::exists(dir.filePath("nest/ex.html")));

  // Saving into a folder that does not exist fails with a message that starts "cannot write".
  EXPECT_FALSE(child.saveItem(logo, dir.filePath("no/such/folder/logo.gif"), &error));
  EXPECT_TRUE(error.startsWith("cannot write")) << error.toStdString();
}

TEST(ChmChild, ACrashingHangingFailingOrMissingChildIsReportedAsSuch)
{
  QTemporaryDir dir;
  // Each row is a fake CLI script, the time limit applied to it, and the exact message expected.
  // SEGV sent to its own shell is a crash, and sleeping past 300 ms is a timeout reported as 0.3
  // seconds. Only the last stderr line reaches the caller, with the "quorvale-cli: " prefix
  // removed. Exit 3 with no stderr gives the exit code, and non-JSON output gives "gave no list".
  const struct {
    const char* script;
    int limitMs;
    QString says;
  } rows[] = {
      {"kill -SEGV $$", 60000, "quorvale-cli chm list crashed reading /x/guide.chm (the help file is damaged)"},
      {"exec sleep 30", 300, "quorvale-cli chm list on /x/guide.chm did not finish within 0.3 seconds and was stopped"},
      {"echo 'quorvale-cli: warning: w' >&2; echo 'quorvale-cli: it failed' >&2; exit 1", 60000, "it failed"},
      {"exit 3", 60000, "quorvale-cli chm list failed on /x/guide.chm (exit code 3)"},
      {"echo 'not json'", 60000, "quorvale-cli chm list gave no list for /x/guide.chm"},
  };
  for (const auto& row : rows) {
    ChmChildExtractor child(qv::test::fakeCli(dir, row.script));
    // Both limits are set to the row's value.
    child.setTimeLimits(row.limitMs, row.limitMs);
    QString error;
    EXPECT_FALSE(child.open("/x/guide.chm", &error)) << row.script;
    EXPECT_EQ(error, row.says);
    // A failed open leaves neither items nor a file name behind.
    EXPECT_TRUE(child.items().isEmpty());
    EXPECT_TRUE(child.fileName().isEmpty());
  }
  // A program that does not exist is reported as "cannot run" followed by its path.
  ChmChildExtractor missing(dir.filePath("absent-cli"));
  QString error;
  EXPECT_FALSE(missing.open("/x/guide.chm", &error));
  EXPECT_TRUE(error.startsWith("cannot run " + dir.filePath("absent-cli"))) << error.toStdString();
}

// A help file that makes chmlib divide by zero while opening it (found by fuzzing): the child dies, the
// caller says so.
TEST(ChmChild, AHelpFileThatCrashesChmlibCostsOnlyAMessage)
{
  const QString file = qEnvironmentVariable("QV_TEST_DATA") + "/chm/chmlib-divides-by-zero.chm";
  ASSERT_TRUE(QFile::exists(file));
  ChmChildExtractor child(cliProgram());
  QString error;
  EXPECT_FALSE(child.open(file, &error));
  // The crash stays in the child, so this process gets only the message naming the file.
  EXPECT_EQ(error, "quorvale-cli chm list crashed reading " + file + " (the help file is damaged)");
  EXPECT_TRUE(child.items().isEmpty());
}

// Damaged help files, real quorvale-cli: every use ends in a result or a message, and the caller survives even
// where chmlib does not.
TEST_F(ChmCliTest, MutatedFilesEndInAMessageNotACrash)
{
  QFile in(guide);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray whole = in.readAll();
  // A fixed-seed linear congruential generator gives the same 24 mutated files on every run.
  quint32 seed = 12345;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  int messages = 0;
  for (int round = 0; round < 24; ++round) {
    QByteArray bytes = whole;
    for (int flip = 0; flip < 8; ++flip)
      bytes[int(next() % quint32(bytes.size()))] = char(next() >> 16);
    const QString mutated = dir.filePath(QString("mutated%1.chm").arg(round));
    ASSERT_TRUE(qv::test::writeFile(mutated, bytes));
    ChmChildExtractor child(cliProgram());
    QString error;
    // Either the open fails with a message, or saveViewable ends ok or with an error; the test
    // does not fix how many end each way.
    if (!child.open(mutated, &error)) {
      EXPECT_FALSE(error.isEmpty());
      ++messages;
      continue;
    }
    const qv::chm::ChildSave saved = child.saveViewable(dir.filePath(QString("m%1").arg(round)));
    EXPECT_TRUE(saved.ok || !saved.error.isEmpty());
    messages += saved.ok ? 0 : 1;
  }
  // The count of messages is written to the test report and is not a pass condition.
  RecordProperty("messages", messages);
}

} // namespace
