// Registry semantics over QSettings. On Linux one INI file holds every key; QSettings' own per-file cache
// makes writes of one instance visible to all others in the process.
#include "platform/registry/registry.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace qv {

namespace {

// INI groups cannot hold an empty key name; the default value takes a name a real value cannot clash with.
const QString kDefaultValueName = QStringLiteral(".default");
// Marks a key that exists without values, so that open-with-create is visible to keyExists.
const QString kKeyMarker = QStringLiteral(".key");

// Turns a registry path into a QSettings group: backslashes become slashes and slashes at either
// end are stripped, so "\Software\App\" gives "Software/App" and "\" gives "".
QString normalisedPath(QString path)
{
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  while (path.startsWith(QLatin1Char('/')))
    path.remove(0, 1);
  while (path.endsWith(QLatin1Char('/')))
    path.chop(1);
  return path;
}

} // namespace

// Holds the QSettings behind one Registry; the constructor creates it and the destructor deletes
// it, so each instance owns exactly one.
struct Registry::Store {
  QSettings settings;
  explicit Store(const QString& file) : settings(file, QSettings::IniFormat) {}
#ifdef Q_OS_WIN
  // The unused bool only tells this native-registry overload apart from the INI one.
  explicit Store(const QString& root, bool) : settings(root, QSettings::NativeFormat) {}
#endif
};

QString Registry::storeFile()
{
#ifdef Q_OS_WIN
  return {};
#else
  // A set, non-empty environment variable replaces the platform's config location.
  QString base = qEnvironmentVariable("QUORVALE_CONFIG_HOME");
  if (base.isEmpty())
    base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return QDir(base).filePath(QStringLiteral("Brightfold/Quorvale.ini"));
#endif
}

Registry::Registry(RegistryRoot root) : m_root(root)
{
#ifdef Q_OS_WIN
  const QString hive = root == RegistryRoot::CurrentUser ? QStringLiteral("HKEY_CURRENT_USER")
                                                         : QStringLiteral("HKEY_CLASSES_ROOT");
  m_store = new Store(hive, true);
#else
  m_store = new Store(storeFile());
#endif
}

Registry::~Registry()
{
  // Syncs before deleting so writes made since the last flush or closeKey reach the store.
  m_store->settings.sync();
  delete m_store;
}

QString Registry::group(const QString& path) const
{
  const QString p = normalisedPath(path);
#ifdef Q_OS_WIN
  return p;
#else
  // Both roots share the file; the classes root lives under a prefix of its own.
  if (m_root == RegistryRoot::ClassesRoot)
    return p.isEmpty() ? QStringLiteral("HKEY_CLASSES_ROOT") : QStringLiteral("HKEY_CLASSES_ROOT/") + p;
  return p;
#endif
}

QString Registry::valueKey(const QString& name) const
{
  // The empty name maps to the default-value key: with m_path "Software/App", "" gives
  // "Software/App/.default" and "Size" gives "Software/App/Size".
  const QString n = name.isEmpty() ? kDefaultValueName : name;
  return m_path.isEmpty() ? n : m_path + QLatin1Char('/') + n;
}

bool Registry::keyExists(const QString& path) const
{
  const QString g = group(path);
  // The empty group is the root itself, which always exists.
  if (g.isEmpty())
    return true;
  QSettings& s = m_store->settings;
  s.beginGroup(g);
  // allKeys is recursive, so a key holding only subkeys, or only the marker written by openKey,
  // counts as existing.
  const bool exists = !s.allKeys().isEmpty();
  s.endGroup();
  return exists;
}

bool Registry::openKey(const QString& path, bool canCreate)
{
  const QString g = group(path);
  if (!keyExists(path)) {
    if (!canCreate)
      return false;
    // The marker makes the new, still valueless key visible to keyExists and to its parent's
    // keyNames.
    m_store->settings.setValue(g + QLatin1Char('/') + kKeyMarker, true);
  }
  // m_path keeps the group form, classes-root prefix included, which valueKey builds on.
  m_path = g;
  m_open = true;
  return true;
}

void Registry::closeKey()
{
  m_store->settings.sync();
  m_path.clear();
  m_open = false;
}

bool Registry::deleteKey(const QString& path)
{
  const QString g = group(path);
  // The root group is never removed.
  if (g.isEmpty() || !keyExists(path))
    return false;
  m_store->settings.remove(g);
  return true;
}

bool Registry::valueExists(const QString& name) const
{
  // With no key open every value reads as missing, so reads return their fallbacks and deletes
  // return false.
  return m_open && m_store->settings.contains(valueKey(name));
}

bool Registry::deleteValue(const QString& name)
{
  if (!valueExists(name))
    return false;
  m_store->settings.remove(valueKey(name));
  return true;
}

QStringList Registry::valueNames() const
{
  QStringList names;
  if (!m_open)
    return names;
  QSettings& s = m_store->settings;
  s.beginGroup(m_path);
  for (const QString& k : s.childKeys()) {
    // Skips the marker and reports the default value under the empty name, matching what valueKey
    // accepts.
    if (k == kKeyMarker)
      continue;
    names << (k == kDefaultValueName ? QString() : k);
  }
  s.endGroup();
  return names;
}

QStringList Registry::keyNames() const
{
  if (!m_open)
    return {};
  QSettings& s = m_store->settings;
  s.beginGroup(m_path);
  const QStringList groups = s.childGroups();
  s.endGroup();
  return groups;
}

QString Registry::readString(const QString& name, const QString& fallback) const
{
  if (!valueExists(name))
    return fallback;
  return m_store->settings.value(valueKey(name)).toString();
}

quint32 Registry::readInteger(const QString& name, quint32 fallback) const
{
  if (!valueExists(name))
    return fallback;
  bool ok = false;
  const QVariant v = m_store->settings.value(valueKey(name));
  // Base 0 accepts decimal, "0x" hex and leading-zero octal text after trimming.
  const qlonglong n = v.toString().trimmed().toLongLong(&ok, 0);
  // Negative 32-bit values wrap as a DWORD would, so "-1" gives 4294967295; text outside
  // -2^31..2^32-1 or not a number gives the fallback.
  if (!ok || n < -0x80000000LL || n > 0xFFFFFFFFLL)
    return fallback;
  return static_cast<quint32>(n);
}

bool Registry::readBool(const QString& name, bool fallback) const
{
  if (!valueExists(name))
    return fallback;
  const QString v = m_store->settings.value(valueKey(name)).toString().trimmed();
  // "true" or "false" in any case is checked first; otherwise integer text decides, "0" false and
  // "0x10" true, and text such as "yes" gives the fallback.
  if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
    return true;
  if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
    return false;
  bool ok = false;
  const qlonglong n = v.toLongLong(&ok, 0);
  return ok ? n != 0 : fallback;
}

void Registry::writeString(const QString& name, const QString& value)
{
  // Writes with no key open are dropped without notice.
  if (m_open)
    m_store->settings.setValue(valueKey(name), value);
}

void Registry::writeInteger(const QString& name, quint32 value)
{
  if (m_open)
    m_store->settings.setValue(valueKey(name), value);
}

void Registry::writeBool(const QString& name, bool value)
{
  // Stored as a DWORD 0/1, as the registry does.
  writeInteger(name, value ? 1u : 0u);
}

bool Registry::flush()
{
  // sync writes pending changes before status is read, so a failed write shows as a status other
  // than NoError.
  m_store->settings.sync();
  return m_store->settings.status() == QSettings::NoError;
}

} // namespace qv
