// Private system folders and settings store for one preferences test: documents, application data and
// temporary folders under a temporary directory, and a user name of its own.
#pragma once

#include "settings/preferences.h"
#include "support/scoped_config_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace qv::test {

class PreferencesFixture {
public:
  PreferencesFixture()
  {
    for (const char* sub : {"Documents", "data", "tmp", "bin"})
      QDir(m_root.path()).mkpath(QString::fromLatin1(sub));
    m_context.folders.personalDocuments = folder("Documents");
    m_context.folders.appData = folder("data");
    m_context.folders.temp = folder("tmp");
    m_context.folders.program = folder("bin");
    m_context.userName = QStringLiteral("alice");
  }

  const PreferenceContext& context() const { return m_context; }
  PreferenceContext& context() { return m_context; }
  const SystemFolders& folders() const { return m_context.folders; }
  QString root() const { return m_root.path(); }
  // An absolute folder under the test root, with a trailing separator.
  QString folder(const QString& relative) const { return QDir(m_root.path()).filePath(relative) + QLatin1Char('/'); }
  QString storeFile() const;

  // A plain file: nothing can be created below it.
  QString plainFile(const QString& relative) const
  {
    const QString path = QDir(m_root.path()).filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("not a folder");
    return path;
  }

private:
  ScopedConfigHome m_home;
  QTemporaryDir m_root;
  PreferenceContext m_context;
};

bool isDir(const QString& path);
// The raw stored string, or "<missing>".
QString storedValue(const QString& key, const QString& name);
void storeValue(const QString& key, const QString& name, const QString& value);

} // namespace qv::test
