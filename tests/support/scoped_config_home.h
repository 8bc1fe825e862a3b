// Gives one test a settings folder of its own and restores the previous one afterwards.
#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

namespace qv::test {

class ScopedConfigHome {
public:
  ScopedConfigHome() : m_previous(qgetenv("QUORVALE_CONFIG_HOME"))
  {
    qputenv("QUORVALE_CONFIG_HOME", m_dir.path().toUtf8());
  }
  ~ScopedConfigHome() { qputenv("QUORVALE_CONFIG_HOME", m_previous); }
  QString path() const { return m_dir.path(); }

private:
  QByteArray m_previous;
  QTemporaryDir m_dir;
};

// Folder of the committed test fixtures.
inline QString dataPath(const QString& name)
{
  return qEnvironmentVariable("QV_TEST_DATA") + QLatin1Char('/') + name;
}

} // namespace qv::test
