// Companion look-up: the Linux name without ".exe" first, then the Windows name.
#include "app/companion_programs.h"

#include <QDir>
#include <QFileInfo>

namespace qv::app {

QString findCompanion(const QString& folder, const QString& baseName)
{
  if (folder.isEmpty())
    return {};
  const QDir dir(folder);
  for (const QString& name : {baseName, baseName + QStringLiteral(".exe")}) {
    const QFileInfo info(dir.filePath(name));
    if (info.isFile())
      return info.absoluteFilePath();
  }
  return {};
}

} // namespace qv::app
