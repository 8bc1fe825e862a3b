// Finishing files written through QSaveFile with the system's reason for a failure ("No space left on device",
// "File too large") instead of the "Unknown error" Qt reports once a failed flush has closed the file. QtCore only.
#pragma once

#include <QString>

class QFileDevice;
class QSaveFile;

namespace qv::doc {

// "cannot write PATH: REASON", REASON from the device's last error, else from a probe of the folder.
QString writeFailure(const QString& path, const QFileDevice& file);

// Flushes and commits; on failure cancels (the old file stays) and sets *error by writeFailure().
bool commitSaveFile(QSaveFile& file, const QString& path, QString* error);

// Why writing beside `path` fails now: a probe file in its folder is written and removed. Empty when it
// can be written (the failure was not the file system's).
QString fileSystemWriteReason(const QString& path);

} // namespace qv::doc
