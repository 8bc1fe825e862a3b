// A save killed at any moment leaves the file that was there intact: quorvale-cli writes a large document over
// an existing file in every format it saves, and is killed with SIGKILL at random points of the write.
#include "support/cli_runner.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

namespace {

QByteArray readAll(const QString& path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// Several megabytes of RTF: styled runs, paragraphs and a table now and then.
QByteArray bigRtf()
{
  QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}{\\f1 Liberation Sans;}}\n";
  for (int i = 0; i < 6000; ++i) {
    rtf += "\\pard\\f" + QByteArray::number(i % 2) + "\\fs" + QByteArray::number(20 + i % 8) + " Paragraph " +
           QByteArray::number(i) + " {\\b bold} {\\i italic} plain text that keeps the writer busy for a while.\\par\n";
    if (i % 500 == 0)
      rtf += "\\trowd\\cellx2000\\cellx4000\\intbl one\\cell two\\cell\\row\\pard\n";
  }
  return rtf + "}";
}

struct Target {
  const char* name;
  QStringList (*command)(const QString& in, const QString& out);
};

QStringList convert(const QString& in, const QString& out) { return {QStringLiteral("convert"), in, out}; }
QStringList print(const QString& in, const QString& out)
{
  return {QStringLiteral("print"), in, QStringLiteral("--output"), out};
}

// A PDF carries its creation time and id, so a complete one is recognised by its shape and size.
bool sameOutput(const QByteArray& got, const QByteArray& reference, bool pdf)
{
  if (!pdf)
    return got == reference;
  return got.startsWith("%PDF-") && got.trimmed().endsWith("%%EOF") &&
         qAbs(got.size() - reference.size()) < reference.size() / 100 + 200;
}

TEST(KillDuringSave, OldFileSurvivesEveryKill)
{
  const Target targets[] = {
      {"out.qvd", convert}, {"out.rtf", convert}, {"out.html", convert}, {"out.txt", convert}, {"out.pdf", print},
  };
  constexpr int kKillsPerTarget = 10;
  const quint32 seed = QRandomGenerator::global()->generate();
  SCOPED_TRACE(QStringLiteral("seed %1").arg(seed).toStdString());
  QRandomGenerator random(seed);

  QTemporaryDir dir;
  const QString in = dir.filePath(QStringLiteral("big.rtf"));
  writeAll(in, bigRtf());
  const QString cli = qEnvironmentVariable("QV_BIN_DIR") + QStringLiteral("/quorvale-cli");
  int killedMidway = 0;

  for (const Target& t : targets) {
    SCOPED_TRACE(t.name);
    const bool pdf = QByteArray(t.name).endsWith(".pdf");
    const QString out = dir.filePath(QString::fromLatin1(t.name));
    const QString referencePath = dir.filePath(QStringLiteral("reference-") + QString::fromLatin1(t.name));
    QElapsedTimer clock;
    clock.start();
    const qv::test::CliResult full = qv::test::runCli(t.command(in, referencePath));
    const qint64 duration = clock.elapsed();
    ASSERT_EQ(full.exitCode, 0) << full.err.toStdString();
    const QByteArray reference = readAll(referencePath);
    ASSERT_GT(reference.size(), 100000);

    const QByteArray old = "the file that was there before: " + QByteArray(t.name) + QByteArray(5000, 'x');
    for (int k = 0; k < kKillsPerTarget; ++k) {
      writeAll(out, old);
      const int delay = int(random.bounded(quint32(duration * 11 / 10 + 1)));
      QProcess child;
      child.start(cli, t.command(in, out));
      ASSERT_TRUE(child.waitForStarted());
      QThread::msleep(delay);
      const bool stillRunning = child.state() == QProcess::Running;
      ::kill(pid_t(child.processId()), SIGKILL);
      child.waitForFinished(30000);
      const QByteArray now = readAll(out);
      const bool intact = now == old;
      EXPECT_TRUE(intact || sameOutput(now, reference, pdf))
          << "kill " << k << " after " << delay << " ms left " << now.size() << " bytes that are neither the old "
          << "file nor a complete new one";
      if (stillRunning && intact)
        ++killedMidway;
    }
  }
  // Most kills land while the document is being read or written; none may land on a damaged file.
  EXPECT_GT(killedMidway, 0) << "no kill landed during a save: the document is too small to test anything";
  std::printf("kills: %d, of which %d before the new file was in place\n",
              int(std::size(targets)) * kKillsPerTarget, killedMidway);
}

} // namespace
