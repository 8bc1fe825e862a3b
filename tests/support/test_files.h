// Writing fixture bytes to files from tests. Header-only; QtCore only.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

namespace qv::test {

// Writes `bytes` to `path`, creating its folder; false unless every byte was written.
inline bool writeFile(const QString& path, const QByteArray& bytes)
{
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// `bytes` as "input.csv" in `dir`; its path.
inline QString writeTemp(const QTemporaryDir& dir, const QByteArray& bytes)
{
  const QString path = dir.filePath(QStringLiteral("input.csv"));
  return writeFile(path, bytes) ? path : QString();
}

} // namespace qv::test
