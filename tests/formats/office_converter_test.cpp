// The Office converter stops everything it started: LibreOffice's launcher leaves a child doing the real work,
// so a stand-in launcher here starts a child of its own and reports its process id.
#include "formats/office_converter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using qv::formats::OfficeConverter;

// The script backgrounds a long sleep, as a launcher leaves a child behind, and writes that
// child's pid to a temp file before renaming it. This means the test only ever sees a complete
// pid. It then waits, so the script itself stays alive too.
QString writeLauncher(const QDir& dir)
{
  const QString path = dir.filePath("soffice");
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write("#!/bin/sh\nsleep 300 &\necho $! > \"" + dir.filePath("child.pid").toUtf8() + ".tmp\"\n"
          "mv \"" + dir.filePath("child.pid").toUtf8() + ".tmp\" \"" + dir.filePath("child.pid").toUtf8()
          + "\"\nwait\n");
  f.close();
  // The execute bit lets the converter run the script as its launcher.
  f.setPermissions(f.permissions() | QFile::ExeOwner);
  return path;
}

// Gone, or a zombie nobody has reaped yet (a container's first process may never reap it).
bool processEnded(qint64 pid)
{
  // A missing /proc entry means the process is gone.
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly))
    return true;
  const QByteArray line = stat.readAll();
  // The last ')' closes the command name, which may itself contain ')'; the state letter sits two
  // characters after it, and 'Z' marks a zombie.
  const qsizetype close = line.lastIndexOf(')');
  return close > 0 && line.size() > close + 2 && line.at(close + 2) == 'Z';
}

// Polls every 20 ms through QTest::qWait, so Qt events such as process signals and importFinished
// are delivered. It checks once more after the deadline.
template <class Condition>
bool waitFor(Condition condition, int ms)
{
  QElapsedTimer waited;
  waited.start();
  while (!condition() && waited.elapsed() < ms)
    QTest::qWait(20);
  return condition();
}

enum class Stop { Cancel, Timeout, Destroy };

TEST(OfficeConverter, StoppingReachesTheLaunchersChild)
{
#ifndef Q_OS_UNIX
  GTEST_SKIP() << "process groups are a Unix matter";
#endif
  for (const Stop how : {Stop::Cancel, Stop::Timeout, Stop::Destroy}) {
    SCOPED_TRACE(int(how));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = QDir(dir.path()).filePath("letter.docx");
    QFile doc(source);
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    // The source only needs to exist, because the launcher script never reads it.
    doc.write("PK");
    doc.close();
    auto converter = std::make_unique<OfficeConverter>(nullptr, writeLauncher(QDir(dir.path())));
    int finished = 0;
    QString error;
    QObject::connect(converter.get(), &OfficeConverter::importFinished,
                     [&](const qv::doc::FormatReadResult& r) {
                       ++finished;
                       error = r.error;
                     });
    if (how == Stop::Timeout)
      converter->setTimeoutSeconds(1);
    converter->startImport(source, 1, dir.path());
    const QString pidFile = QDir(dir.path()).filePath("child.pid");
    ASSERT_TRUE(waitFor([&] { return QFile::exists(pidFile); }, 10000));
    QFile f(pidFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const qint64 child = f.readAll().trimmed().toLongLong();
    ASSERT_GT(child, 0);
    // The child must be alive before stopping, so the final check proves the stop ended it.
    EXPECT_FALSE(processEnded(child));
    if (how == Stop::Cancel)
      converter->cancelImport();
    if (how == Stop::Destroy) {
      // Destroy waits for no signal; the destructor alone must end the child.
      converter.reset();
    } else {
      // Cancel and Timeout must each emit importFinished once, carrying an error.
      ASSERT_TRUE(waitFor([&] { return finished == 1; }, 10000));
      EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_TRUE(waitFor([&] { return processEnded(child); }, 5000))
        << "the child " << child << " outlived its converter";
  }
}

} // namespace
