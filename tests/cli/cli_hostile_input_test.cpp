// Hostile and extreme inputs through quorvale-cli: outputs that would overwrite their input, empty native files,
// pictures that name a FIFO, deep nesting and long lines that must still come out, a full file system (a file
// size limit in the child process stands in for it), and failure messages that name their file. Inputs are
// generated here; their time and memory are measured by bench/hostile, not asserted.
#include "nativeformat/native_format.h"
#include "platform/document/document.h"
#include "platform/report/pdf_words.h"
#include "support/cli_runner.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using qv::test::CliResult;
using qv::test::runCli;

namespace {

// Truncates any existing file. The ASSERT returns only from this helper, so a failed open is
// recorded while the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  f.write(bytes);
}

// A missing or unreadable file reads as empty bytes, the same as an empty file.
QByteArray readFile(const QString& path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// pdftotext with "-" as its output writes the text of all pages to standard output, which runTool
// returns.
QString allPdfText(const QString& pdf)
{
  return qv::test::runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
}

// quorvale-cli with files limited to `limit` bytes: writing past it fails with EFBIG, as a full disk fails
// with ENOSPC, at whatever point the writer has reached.
CliResult runCliWithFileLimit(const QStringList& args, rlim_t limit)
{
  QProcess p;
  // The modifier runs in the child between fork and exec, so the limit and the ignored signal
  // apply only to quorvale-cli.
  p.setChildProcessModifier([limit] {
    ::signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limits are both set to `limit`, so the child cannot raise its own ceiling.
    const rlimit l{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &l);
  });
  p.start(qEnvironmentVariable("QV_BIN_DIR") + QStringLiteral("/quorvale-cli"), args);
  CliResult r;
  // A child still running after 120 seconds yields a default-constructed CliResult.
  if (!p.waitForFinished(120000))
    return r;
  // A child ended by a signal reports -1, so a crash never passes as exit 0 or 1.
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

QString writeRtf(const QString& path, const QByteArray& body)
{
  // Wraps `body` in a minimal RTF header with one Arial font. The body is raw RTF, so "\par" ends
  // a paragraph.
  writeFile(path, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 " + body + "}");
  return path;
}

// Nests `depth` tables, each in the second cell of the one around it; level i's first cell holds
// "L" and i. Depth 2 gives L0, then L1, then `inner`.
QByteArray nestedTables(int depth, const QByteArray& inner)
{
  QByteArray html = "<html><body>";
  for (int i = 0; i < depth; ++i)
    html += "<table border=1><tr><td>L" + QByteArray::number(i) + "</td><td>";
  html += inner;
  for (int i = 0; i < depth; ++i)
    html += "</td></tr></table>";
  return html + "</body></html>";
}

} // namespace

TEST(CliHostileInput, OutputThatIsItsInputIsRefused)
{
  QTemporaryDir dir;
  const QString rtf = writeRtf(dir.filePath("a.rtf"), "Keep me.\\par");
  const QByteArray before = readFile(rtf);
  // Makes two more names for the same file: a symbolic link and, through POSIX link, a hard link.
  // A third spelling with "/./" follows in the cases.
  ASSERT_TRUE(QFile::link(rtf, dir.filePath("link.rtf")));
  ASSERT_EQ(::link(QFile::encodeName(rtf).constData(), QFile::encodeName(dir.filePath("hard.rtf")).constData()), 0);
  const QString data = dir.filePath("data.csv");
  writeFile(data, "Name\nAda\n");
  const struct {
    const char* name;
    QStringList args;
  } cases[] = {
      {"print onto itself", {"print", rtf, "--output", rtf}},
      {"convert onto itself", {"convert", rtf, rtf}},
      {"convert through a symbolic link", {"convert", rtf, dir.filePath("link.rtf")}},
      {"convert onto a hard link", {"convert", rtf, dir.filePath("hard.rtf")}},
      {"convert with another spelling", {"convert", rtf, dir.path() + "/./a.rtf"}},
      {"merge onto its data", {"merge", rtf, data, "--output", data}},
  };
  // Each spelling must exit 1 with exactly one error line and leave the RTF byte for byte as it
  // was.
  for (const auto& c : cases) {
    const CliResult r = runCli(c.args);
    EXPECT_EQ(r.exitCode, 1) << c.name;
    EXPECT_TRUE(r.err.contains("the output is the input file")) << c.name << ": " << r.err.constData();
    EXPECT_EQ(r.err.count('\n'), 1) << c.name;
    EXPECT_EQ(readFile(rtf), before) << c.name;
  }
  // The merge case must also leave its data file untouched.
  EXPECT_EQ(readFile(data), QByteArray("Name\nAda\n"));
  // A different file beside it is fine.
  EXPECT_EQ(runCli({"convert", rtf, dir.filePath("b.rtf")}).exitCode, 0);
}

TEST(CliHostileInput, EmptyNativeFileOpensEmptyWithAWarning)
{
  QTemporaryDir dir;
  const QString empty = dir.filePath("empty.qvd");
  writeFile(empty, {});
  const QStringList commands[] = {
      {"dump", empty},
      {"wordcount", empty},
      {"convert", empty, dir.filePath("out.txt")},
      {"print", empty, "--output", dir.filePath("out.pdf")},
  };
  for (const QStringList& args : commands) {
    const CliResult r = runCli(args);
    // Every command accepts the empty file. Its warning must come first on standard error and name
    // the full path.
    EXPECT_EQ(r.exitCode, 0) << args.first().toStdString() << ": " << r.err.constData();
    EXPECT_TRUE(r.err.startsWith("quorvale-cli: warning: " + empty.toUtf8() + ": the file is empty"))
        << args.first().toStdString() << ": " << r.err.constData();
  }
  const QJsonObject count = runCli({"wordcount", empty}).json().object();
  EXPECT_EQ(count.value("words").toInt(-1), 0);
  // trimmed lets a trailing line break still count as an empty export.
  EXPECT_EQ(readFile(dir.filePath("out.txt")).trimmed(), QByteArray());
}

TEST(CliHostileInput, FailuresNameTheirFile)
{
  QTemporaryDir dir;
  const QString bad = dir.filePath("broken.rtf");
  writeFile(bad, {}); // an empty RTF file is refused
  const QString missing = dir.filePath("missing.qvd");
  const QStringList commands[] = {
      {"wordcount", bad},
      {"wordcount", missing},
      {"print", bad, "--output", dir.filePath("x.pdf")},
      {"print", missing, "--output", dir.filePath("x.pdf")},
  };
  for (const QStringList& args : commands) {
    const CliResult r = runCli(args);
    EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString();
    // Only the prefix and the presence of the input path are checked, so the wording of the reason
    // may vary.
    EXPECT_TRUE(r.err.startsWith("quorvale-cli: ") && r.err.contains(args.at(1).toUtf8()))
        << args.join(' ').toStdString() << ": " << r.err.constData();
  }
}

// A picture naming a FIFO would block the read forever; a device would never end.
TEST(CliHostileInput, PicturesThatAreNotFilesAreMissingPictures)
{
  QTemporaryDir dir;
  // The FIFO has no writer, so opening it for reading would wait for one.
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.png")).constData(), 0600), 0);
  const QString page = dir.filePath("page.html");
  // The second picture names /dev/zero, a device whose reads never end.
  writeFile(page, "<p>Before <img src=\"pipe.png\" width=10 height=10> <img src=\"/dev/zero\"> after.</p>");
  // Gives the conversion 60 seconds before runCli stops waiting.
  const CliResult r = runCli({"convert", page, dir.filePath("page.qvd")}, 60000);
  EXPECT_EQ(r.exitCode, 0) << r.err.constData();
  const CliResult text = runCli({"convert", dir.filePath("page.qvd"), dir.filePath("page.txt")});
  EXPECT_EQ(text.exitCode, 0);
  // Converting the result back to text shows the words after both pictures survived.
  EXPECT_TRUE(readFile(dir.filePath("page.txt")).contains("after.")) << readFile(dir.filePath("page.txt")).constData();
}

// Nesting past what the layout honours keeps every word; a long line without breaks still prints.
TEST(CliHostileInput, DeepNestingAndLongLinesKeepTheirText)
{
  QTemporaryDir dir;
  const QString tables = dir.filePath("tables.html");
  // The expected words L0, L7, L8 and L19 sample outer, middle and innermost levels, together with
  // the innermost text.
  writeFile(tables, nestedTables(20, "Innermost"));
  const QString divs = dir.filePath("divs.html");
  writeFile(divs, QByteArray("<div>").repeated(20000) + "Deepest words" + QByteArray("</div>").repeated(20000));
  const QString lists = dir.filePath("lists.html");
  writeFile(lists, QByteArray("<ul><li>item").repeated(5000) + " Last item" + QByteArray("</li></ul>").repeated(5000));
  QByteArray line = "Start ";
  // Each word carries the line's length so far, e.g. "word6" right after "Start ". The line grows
  // past 400 000 bytes with no break.
  while (line.size() < 400'000)
    line += "word" + QByteArray::number(line.size()) + ' ';
  line += "Finish";
  const QString longLine = dir.filePath("line.txt");
  writeFile(longLine, line);
  const QString word = dir.filePath("word.txt");
  // A single 300 000-character word stands between two ordinary ones.
  writeFile(word, "Alone " + QByteArray(300'000, 'x') + " Ending");

  const struct {
    QString input;
    QStringList words; // in the printed PDF
  } cases[] = {
      {tables, {"L0", "L7", "L8", "L19", "Innermost"}},
      {divs, {"Deepest", "words"}},
      {lists, {"item", "Last"}},
      {longLine, {"Start", "Finish"}},
      {word, {"Alone", "Ending"}},
  };
  for (const auto& c : cases) {
    const QString pdf = c.input + ".pdf";
    const CliResult r = runCli({"print", c.input, "--output", pdf}, 300000);
    ASSERT_EQ(r.exitCode, 0) << c.input.toStdString() << ": " << r.err.constData();
    const QString text = allPdfText(pdf);
    for (const QString& w : c.words)
      EXPECT_TRUE(text.contains(w)) << c.input.toStdString() << " lacks " << w.toStdString();
  }
  const CliResult count = runCli({"wordcount", divs});
  // The 20 000 div tags count as no words, leaving only "Deepest words", which is 2.
  EXPECT_EQ(count.json().object().value("words").toInt(), 2);
}

// Every writer on a file system that takes no more: the system's reason and the file, the old file intact,
// nothing left beside it.
TEST(CliHostileInput, FullFileSystemSaysWhyAndKeepsTheOldFile)
{
  QTemporaryDir dir;
  QByteArray body;
  // About 4000 paragraphs of roughly 60 bytes each make every output outgrow the 48 KiB limit set
  // for the child.
  for (int i = 0; i < 4000; ++i)
    body += "Paragraph " + QByteArray::number(i) + " with some words to fill the page.\\par ";
  const QString input = writeRtf(dir.filePath("big.rtf"), body);
  const QString withPicture = dir.filePath("picture.html");
  // One picture, then 20 000 repetitions of "Filler text. " (260 000 bytes), so the HTML writer
  // also passes the limit.
  writeFile(withPicture, "<p><img src=\"tiny.png\"></p><p>" + QByteArray("Filler text. ").repeated(20000) + "</p>");
  // tiny.png is copied beside the page so the relative src resolves.
  ASSERT_TRUE(QFile::copy(qEnvironmentVariable("QV_TEST_DATA") + "/native/tiny.png", dir.filePath("tiny.png")));

  const struct {
    const char* name;
    QString input;
    QString output;
    bool print;
  } cases[] = {
      {"rtf", input, dir.filePath("out.rtf"), false},  {"qvd", input, dir.filePath("out.qvd"), false},
      {"txt", input, dir.filePath("out.txt"), false},  {"html", withPicture, dir.filePath("out.html"), false},
      {"pdf", input, dir.filePath("out.pdf"), true},
  };
  // The system's own EFBIG text in the local encoding; each error line must contain it.
  const QString reason = QString::fromLocal8Bit(strerror(EFBIG));
  for (const auto& c : cases) {
    // Writing the old content before listing the folder means "before" includes it. An equal
    // "after" then shows no temporary or partial file stayed behind.
    writeFile(c.output, "old content");
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    const QStringList args = c.print ? QStringList{"print", c.input, "--output", c.output}
                                     : QStringList{"convert", c.input, c.output};
    // 48 × 1024 = 49 152 bytes per file.
    const CliResult r = runCliWithFileLimit(args, 48 * 1024);
    EXPECT_EQ(r.exitCode, 1) << c.name << ": " << r.err.constData();
    EXPECT_TRUE(r.err.contains(c.output.toUtf8())) << c.name << ": " << r.err.constData();
    EXPECT_TRUE(r.err.contains(reason.toUtf8())) << c.name << ": " << r.err.constData();
    // Guards against a reason the error code was not mapped to.
    EXPECT_FALSE(r.err.contains("Unknown error")) << c.name;
    EXPECT_EQ(readFile(c.output), QByteArray("old content")) << c.name;
    const QStringList after = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(after, before) << c.name << ": " << after.join(' ').toStdString();
  }
}
