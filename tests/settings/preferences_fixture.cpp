// Store helpers of the preferences tests: raw access to values, independent of the code under test.
#include "preferences_fixture.h"

#include "platform/registry/registry.h"

namespace qv::test {

QString PreferencesFixture::storeFile() const
{
  return Registry::storeFile();
}

bool isDir(const QString& path)
{
  return QFileInfo(path).isDir();
}

QString storedValue(const QString& key, const QString& name)
{
  Registry reg;
  if (!reg.openKey(key, false) || !reg.valueExists(name))
    return QStringLiteral("<missing>");
  return reg.readString(name);
}

void storeValue(const QString& key, const QString& name, const QString& value)
{
  Registry reg;
  reg.openKey(key, true);
  reg.writeString(name, value);
  reg.flush();
}

} // namespace qv::test
