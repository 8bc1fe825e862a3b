// Write failures reported with the file system's own words.
#include "platform/document/file_write.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace qv::doc {

namespace {

bool isVague(const QString& reason)
{
  return reason.isEmpty() || reason == QLatin1String("Unknown error");
}

} // namespace

QString fileSystemWriteReason(const QString& path)
{
  const QFileInfo info(path);
  QTemporaryFile probe(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
  if (!probe.open())
    return probe.errorString();
  // More than the slack of the last block of a nearly full disk. A write that stops short sets no error;
  // the next one fails with the system's reason.
  const QByteArray block(256 * 1024, '\0');
  for (qint64 written = 0; written < block.size();) {
    const qint64 n = probe.write(block.constData() + written, block.size() - written);
    if (n <= 0)
      return probe.errorString();
    written += n;
  }
  return probe.flush() ? QString() : probe.errorString();
}

QString writeFailure(const QString& path, const QFileDevice& file)
{
  QString reason = file.errorString();
  if (isVague(reason)) {
    const QString probed = fileSystemWriteReason(path);
    if (!probed.isEmpty())
      reason = probed;
  }
  return QStringLiteral("cannot write %1: %2").arg(path, reason);
}

bool commitSaveFile(QSaveFile& file, const QString& path, QString* error)
{
  // The last buffered bytes reach the disk here; commit() would close the file and lose the reason.
  if (!file.flush()) {
    if (error)
      *error = writeFailure(path, file);
    file.cancelWriting();
    return false;
  }
  if (file.commit())
    return true;
  if (error)
    *error = writeFailure(path, file);
  return false;
}

} // namespace qv::doc
