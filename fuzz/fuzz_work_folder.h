// For targets whose library reads files, not bytes: a private folder for the input and what it writes.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace qv::fuzz {

// In memory when the system has /dev/shm (a disk write per input would slow the run), removed at exit.
struct WorkFolder {
  explicit WorkFolder(const QString& prefix)
  {
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    path = base + QLatin1Char('/') + prefix + QLatin1Char('-') + QString::number(getpid());
    QDir().mkpath(path);
  }
  ~WorkFolder() { QDir(path).removeRecursively(); }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  QString path;
};

inline bool writeInput(const QString& path, const uint8_t* data, size_t size)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
         && file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size);
}

} // namespace qv::fuzz
