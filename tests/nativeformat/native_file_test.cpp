// Files: saves replace the target only when complete (a failed save leaves the previous document), loading
// reports unreadable files, and quorvale-cli dump / convert print and exit as scripts expect.
#include "nativeformat/native_format.h"
#include "support/cli_runner.h"
#include "support/scoped_config_home.h"
#include "tests/nativeformat/sample_documents.h"
#include "support/test_files.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;
using namespace qv::test;

namespace {


// The document is built large enough that its saved bytes exceed the 8192 asserted in
// FailedWriteKeepsThePreviousDocument, well past the child's 4096-byte limit.
doc::Document bigDocument()
{
  return richDocument(20, readFixture(dataPath("native/tiny.jpg")), readFixture(dataPath("native/tiny.bmp")));
}

TEST(NativeFile, SaveReplacesTheTargetAndLeavesNoTemporaryFile)
{
  QTemporaryDir dir;
  const QString path = dir.filePath("letter.qvd");
  // The target is prefilled so that the save has an existing file to replace.
  ASSERT_TRUE(qv::test::writeFile(path, "old contents"));
  QString error;
  ASSERT_TRUE(rvf::SaveDocumentFile(helloDocument(), path, &error)) << error.toStdString();
  EXPECT_EQ(readFixture(path), readFixture(dataPath("native/example-hello.qvd")));
  // Only the target remains in the folder, so any temporary file the save used is gone after
  // success.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"letter.qvd"});
  doc::Document back;
  EXPECT_TRUE(rvf::LoadDocumentFile(back, path).ok);
}

TEST(NativeFile, SaveIntoAMissingOrUnwritableFolderFails)
{
  QTemporaryDir dir;
  QString error;
  // A path whose parent folders do not exist must fail and fill in the error string.
  EXPECT_FALSE(rvf::SaveDocumentFile(helloDocument(), dir.filePath("no/such/folder/a.qvd"), &error));
  EXPECT_FALSE(error.isEmpty());
  // Root ignores directory permissions, so the locked-folder half of the test would not make the
  // save fail.
  if (geteuid() == 0)
    GTEST_SKIP() << "permissions do not bind root";
  const QString locked = dir.filePath("locked");
  ASSERT_TRUE(QDir().mkdir(locked));
  const QString path = locked + "/letter.qvd";
  ASSERT_TRUE(qv::test::writeFile(path, "previous document"));
  // Without write permission on the folder, no entries can be created or renamed in it, while the
  // old file stays readable.
  ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
  EXPECT_FALSE(rvf::SaveDocumentFile(helloDocument(), path, &error));
  // Write permission is restored before the check, so that QTemporaryDir can remove the folder
  // even if the expectation fails.
  QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(readFixture(path), "previous document");
}

// A full disk, simulated by a file-size limit in a child process (the limit would bind the test runner too).
TEST(NativeFile, FailedWriteKeepsThePreviousDocument)
{
  QTemporaryDir dir;
  const QString path = dir.filePath("letter.qvd");
  ASSERT_TRUE(qv::test::writeFile(path, "previous document"));
  const doc::Document d = bigDocument();
  ASSERT_GT(rvf::saveDocumentBytes(d).size(), 8192);
  // The limit is set in a forked child, because setrlimit would otherwise also limit the test
  // runner.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
    // process, so the save gets a failure it can report.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    // _exit skips the exit handlers that the child shares with the runner. Exit code 3 marks a
    // reported failure, and 0 marks a save that claimed success.
    _exit(rvf::SaveDocumentFile(d, path) ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // If the child died from a signal, the test fails here instead of counting the death as a
  // reported failure.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3) << "the save must report the failure";
  // The old contents survive, and no stray file is left beside the target.
  EXPECT_EQ(readFixture(path), "previous document");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"letter.qvd"});
}

TEST(NativeFile, LoadingAMissingFileFails)
{
  doc::Document d;
  const rvf::ReadResult r = rvf::LoadDocumentFile(d, "/nonexistent/file.qvd");
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.contains("cannot open"));
}

TEST(NativeCli, DumpPrintsTheModel)
{
  const CliResult r = runCli({"dump", dataPath("native/example-see-hi.qvd")});
  // Failing output from the command is streamed into the assertion message.
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  const QJsonObject o = r.json().object();
  EXPECT_TRUE(o["ok"].toBool());
  EXPECT_EQ(o["warnings"].toArray().size(), 0);
  for (const char* key : {"textStyles", "paraStyles", "listStyles", "properties", "items"})
    EXPECT_TRUE(o[key].isArray()) << key;
  // These values come from the document records of the see-hi fixture, the same layout and
  // background line used in native_examples_test.
  EXPECT_EQ(o["layout"].toObject()["maxTextWidth"].toInt(), 698);
  EXPECT_EQ(o["background"].toObject()["color"].toInt(), 536870911);
  EXPECT_FALSE(o["background"].toObject()["hasPicture"].toBool());
  const QJsonArray items = o["items"].toArray();
  // The four items are "See ", the picture, the table, and the closing empty text record.
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(items[0].toObject()["kind"].toString(), "text");
  EXPECT_EQ(items[0].toObject()["text"].toString(), "See ");
  const QJsonObject pic = items[1].toObject();
  EXPECT_EQ(pic["kind"].toString(), "picture");
  EXPECT_EQ(pic["pictureClass"].toString(), "TJPEGImage");
  EXPECT_EQ(pic["bytes"].toInt(), readFixture(dataPath("native/tiny.jpg")).size());
  EXPECT_EQ(pic["flags"].toInt(), 1);
  EXPECT_EQ(pic["para"].toInt(), 0);
  const QJsonObject table = items[2].toObject();
  EXPECT_EQ(table["kind"].toString(), "table");
  EXPECT_EQ(table["rows"].toInt(), 1);
  EXPECT_EQ(table["cols"].toInt(), 1);
  const QJsonObject cell = table["cells"].toArray()[0].toObject();
  EXPECT_EQ(cell["colSpan"].toInt(), 1);
  EXPECT_EQ(cell["items"].toArray()[0].toObject()["text"].toString(), "Hi");
  // The last item is an empty text item. Checking for keys shows that dump writes every field even
  // when it holds its default value.
  for (const char* key : {"style", "para", "flags", "tag", "hint", "name"})
    EXPECT_TRUE(items[3].toObject().contains(key)) << key;
}

TEST(NativeCli, DumpOfABrokenFilePrintsWhatWasReadAndFails)
{
  QTemporaryDir dir;
  const QString path = dir.filePath("broken.qvd");
  // The second header has two spaces, which the reader refuses, as in the two-spaces row of
  // FailuresKeepWhatWasReadBefore. Only "kept" comes before it.
  ASSERT_TRUE(qv::test::writeFile(path, "-8 1 3\r\n0 1 0 0 0 0\r\nkept\r\n0 1  0 0 0 0\r\nlost\r\n"));
  const CliResult r = runCli({"dump", path});
  EXPECT_NE(r.exitCode, 0);
  // The failure is reported on exactly one line of standard error.
  EXPECT_EQ(r.err.count('\n'), 1) << r.err.constData();
  EXPECT_TRUE(r.err.contains("does not parse")) << r.err.constData();
  const QJsonObject o = r.json().object();
  EXPECT_FALSE(o["ok"].toBool());
  // The JSON still holds the model read up to the failure, with ok set to false.
  ASSERT_EQ(o["items"].toArray().size(), 1);
  EXPECT_EQ(o["items"].toArray()[0].toObject()["text"].toString(), "kept");
}

TEST(NativeCli, ConvertRewritesWithTheProgramOptions)
{
  QTemporaryDir dir;
  const QString in = dir.filePath("in.qvd"), out = dir.filePath("out.qvd");
  // The same document in hexadecimal units comes back in the binary form the program writes.
  const QByteArray hex = "-8 1 3\r\n-9 2 0 0 0 0 1\r\nRVStyle1\r\n"
                         + QByteArray("\x0E\x01\x09StyleName\x06\x06Normal\x08" "FontName\x06\x05" "Arial"
                                      "\x0AJumpCursor\x07\x09" "crDefault\x00\x00", 60).toHex()
                         + "\r\n-9 2 0 0 0 0 2\r\nRVStyle1\r\n"
                         + QByteArray("\x0E\x01\x09StyleName\x06\x04Left\x04Tabs\x0E\x00\x00\x00", 27).toHex()
                         + "\r\n-9 2 0 0 0 0 3\r\n\r\n"
                         + QByteArray("\0\0\0\0\x19\0\0\0\5\0\0\0\5\0\0\0\5\0\0\0\x0A\0\0\0\xBA\2\0\0\xBA\2\0\0\0", 33)
                               .toHex()
                         + "\r\n0 1 0 0 0 0\r\nHello\r\n";
  ASSERT_TRUE(qv::test::writeFile(in, hex));
  const CliResult r = runCli({"convert", in, out});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  // The input uses hexadecimal units, but the output equals the binary hello fixture, so convert
  // rewrites the stream instead of copying it.
  EXPECT_EQ(readFixture(out), readFixture(dataPath("native/example-hello.qvd")));
}

TEST(NativeCli, ConvertOfAnUnreadableFileWritesNothing)
{
  QTemporaryDir dir;
  const QString in = dir.filePath("in.qvd"), out = dir.filePath("out.qvd");
  // TWebP is not a known picture class, so reading fails before anything could be written.
  ASSERT_TRUE(qv::test::writeFile(in, "-8 1 3\r\n-3 3 0 0 2 0 0\r\n\r\nTWebP\r\n\x01\0\0\0x"));
  const CliResult r = runCli({"convert", in, out});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_TRUE(r.err.contains("unknown picture class")) << r.err.constData();
  EXPECT_FALSE(QFile::exists(out));
  // Leaving out the output path yields exit code 2, distinct from the code for the read failure
  // above.
  EXPECT_EQ(runCli({"convert", in}).exitCode, 2);
}

} // namespace
