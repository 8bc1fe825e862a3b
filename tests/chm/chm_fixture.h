// Help files for the tests, compiled by chmcmd (fp-utils) from small projects written on the spot.
#pragma once

#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>

namespace qv::test {

struct ChmSource {
  QString path; // "images/logo.gif"
  QByteArray bytes;
};

// Compiles `files` into `dir`/`name`; its path, or empty when chmcmd failed.
inline QString buildChm(const QTemporaryDir& dir, const QString& name, const QList<ChmSource>& files)
{
  const QString project = dir.filePath(name + QStringLiteral(".project"));
  QByteArray hhp = "[OPTIONS]\nCompiled file=" + QFile::encodeName(dir.filePath(name)) + "\nTitle=Test\n\n[FILES]\n";
  for (const ChmSource& file : files) {
    if (!writeFile(QDir(project).filePath(file.path), file.bytes))
      return {};
    hhp += file.path.toUtf8() + '\n';
  }
  if (!writeFile(QDir(project).filePath(QStringLiteral("project.hhp")), hhp))
    return {};
  QProcess chmcmd;
  chmcmd.setWorkingDirectory(project);
  chmcmd.start(QStringLiteral("chmcmd"), {QStringLiteral("--no-html-scan"), QStringLiteral("project.hhp")});
  if (!chmcmd.waitForFinished(60000) || chmcmd.exitCode() != 0)
    return {};
  return QFile::exists(dir.filePath(name)) ? dir.filePath(name) : QString();
}

// A stream of exactly 8192 bytes, not repeating, so a lost or doubled block shows.
inline QByteArray twoBlocks()
{
  QByteArray bytes;
  for (int i = 0; bytes.size() < 8192; ++i)
    bytes += QByteArray::number(i) + ' ';
  return bytes.left(8192);
}

// Top level and nested folders, a capitalised extension, a name without extension, a stream of two whole
// blocks, a partial extension, and extensions outside the viewable list.
inline QList<ChmSource> guideFiles()
{
  return {
      {QStringLiteral("index.html"), "<html><body>index</body></html>"},
      {QStringLiteral("images/logo.gif"), "GIF89a-logo"},
      {QStringLiteral("images/icons/a.png"), "PNG-a"},
      {QStringLiteral("sub/PAGE.HTM"), "<p>capitals</p>"},
      {QStringLiteral("README"), "no extension"},
      {QStringLiteral("big.htm"), twoBlocks()},
      {QStringLiteral("part.ht"), "partial"},
      {QStringLiteral("script.js"), "var a;"},
      {QStringLiteral("notes.txt"), "text"},
  };
}

// The same bytes with every `from` replaced by `to` of the same length: a directory entry renamed in place.
inline QString renamedCopy(const QString& chm, const QString& out, const QByteArray& from, const QByteArray& to)
{
  QFile in(chm);
  if (from.size() != to.size() || !in.open(QIODevice::ReadOnly))
    return {};
  QByteArray bytes = in.readAll();
  if (!bytes.contains(from))
    return {};
  return writeFile(out, bytes.replace(from, to)) ? out : QString();
}

// A stand-in for quorvale-cli in `dir` that runs the shell script; its path.
inline QString fakeCli(const QTemporaryDir& dir, const QByteArray& script)
{
  const QString path = dir.filePath(QStringLiteral("fake-cli"));
  writeFile(path, "#!/bin/sh\n" + script + "\n");
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

} // namespace qv::test
