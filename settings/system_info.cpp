// Gathers the system information shown by the Preferences dialog from /proc, os-release, the account database,
// QTimeZone, QLocale and QtNetwork. No widgets.
#include "settings/system_info.h"

#include <QFile>
#include <QLocale>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QSysInfo>
#include <QTimeZone>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#include <vector>
#endif

namespace qv {

namespace {

// Reads at most 1 << 20 (1048576) bytes; a file that cannot be opened gives empty data, which the
// parsers treat as having no keys.
QByteArray readSmallFile(const QString& path)
{
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  return f.read(1 << 20);
}

// Removes the quotes and backslash escapes of an os-release value.
QString unquoted(QByteArray value)
{
  value = value.trimmed();
  // A value is unquoted only when the closing quote matches the opening one, so "abc' keeps both
  // quote characters.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.mid(1, value.size() - 2);
  QByteArray out;
  // A backslash drops out and the character after it is kept as is, so \" becomes "; a lone
  // trailing backslash is kept.
  for (int i = 0; i < value.size(); ++i) {
    if (value.at(i) == '\\' && i + 1 < value.size())
      ++i;
    out += value.at(i);
  }
  return QString::fromUtf8(out);
}

#ifdef Q_OS_UNIX
struct AccountEntry {
  QString login;
  QByteArray gecos;
};

AccountEntry currentAccount()
{
  // sysconf can return -1 when there is no limit, in which case a 16384-byte buffer is used.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
  passwd entry{};
  passwd* result = nullptr;
  // getpwuid_r returns 0 with a null result when the uid has no entry; both that and an error give
  // an empty login and GECOS.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result)
    return {};
  return {QString::fromLocal8Bit(entry.pw_name), QByteArray(entry.pw_gecos ? entry.pw_gecos : "")};
}
#endif

QString timeZoneName()
{
  const QTimeZone zone = QTimeZone::systemTimeZone();
  // The standard-time long name comes first; when it is empty the zone id, such as
  // "Europe/Berlin", is shown instead.
  if (!zone.isValid())
    return {};
  const QString standard = zone.displayName(QTimeZone::StandardTime, QTimeZone::LongName);
  return standard.isEmpty() ? QString::fromUtf8(zone.id()) : standard;
}

QString languageName()
{
  const QLocale locale = QLocale::system();
  // The C locale has no language, so it gives "" and the dialog shows kUnknownValue.
  if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
    return {};
  const QString native = locale.nativeLanguageName();
  return native.isEmpty() ? QLocale::languageToString(locale.language()) : native;
}

bool hasLiveInterface()
{
  const auto interfaces = QNetworkInterface::allInterfaces();
  for (const QNetworkInterface& i : interfaces) {
    const auto flags = i.flags();
    // An interface counts only when it is not loopback and is both up and running; having an
    // address settles it.
    if (flags.testFlag(QNetworkInterface::IsLoopBack) || !flags.testFlag(QNetworkInterface::IsUp)
        || !flags.testFlag(QNetworkInterface::IsRunning))
      continue;
    if (!i.addressEntries().isEmpty())
      return true;
  }
  return false;
}

} // namespace

QString fullNameFromGecos(const QByteArray& gecos)
{
  // "A. User,Room 1,," gives "A. User"; a field with no comma is used whole, trimmed.
  const int comma = gecos.indexOf(',');
  return QString::fromUtf8(comma < 0 ? gecos : gecos.left(comma)).trimmed();
}

CpuDescription parseCpuInfo(const QByteArray& text)
{
  CpuDescription cpu;
  for (const QByteArray& line : text.split('\n')) {
    const int colon = line.indexOf(':');
    if (colon < 0)
      continue;
    const QByteArray key = line.left(colon).trimmed();
    const QString value = QString::fromUtf8(line.mid(colon + 1).trimmed());
    // /proc/cpuinfo repeats its lines once for each processor, so only the first value of each key
    // is kept.
    if (key == "model name" && cpu.model.isEmpty())
      cpu.model = value;
    else if (key == "vendor_id" && cpu.vendor.isEmpty())
      cpu.vendor = value;
  }
  return cpu;
}

OsRelease parseOsRelease(const QByteArray& text)
{
  OsRelease r;
  for (const QByteArray& raw : text.split('\n')) {
    const QByteArray line = raw.trimmed();
    const int eq = line.indexOf('=');
    // eq <= 0 skips lines that have no '=' and lines that start with one; a key that appears again
    // overwrites the earlier value.
    if (line.startsWith('#') || eq <= 0)
      continue;
    const QByteArray key = line.left(eq);
    const QString value = unquoted(line.mid(eq + 1));
    if (key == "PRETTY_NAME")
      r.prettyName = value;
    else if (key == "ID")
      r.id = value;
    else if (key == "VERSION_ID")
      r.versionId = value;
  }
  return r;
}

QString productIdText(const OsRelease& release)
{
  // When either part is empty, concatenating them gives whichever one is present without a blank,
  // or "" when both are empty.
  if (release.id.isEmpty() || release.versionId.isEmpty())
    return release.id + release.versionId;
  return release.id + QLatin1Char(' ') + release.versionId;
}

ConnectionState connectionState()
{
  using Info = QNetworkInformation;
  // instance() is non-null once a backend has been loaded, so later calls reuse it without loading
  // again.
  if (Info::instance() || Info::loadBackendByFeatures(Info::Feature::Reachability)) {
    switch (Info::instance()->reachability()) {
    case Info::Reachability::Online:
      return ConnectionState::Online;
    case Info::Reachability::Disconnected:
    case Info::Reachability::Local:
    case Info::Reachability::Site:
      // Local and Site reachability mean there is no internet access, so they count as offline.
      return ConnectionState::Offline;
    case Info::Reachability::Unknown:
      // An unknown reachability falls through to the interface check.
      break;
    }
  }
  return hasLiveInterface() ? ConnectionState::Online : ConnectionState::Offline;
}

QString connectionText(ConnectionState state)
{
  switch (state) {
  case ConnectionState::Online:
    return QStringLiteral("Online");
  case ConnectionState::Offline:
    return QStringLiteral("Offline");
  case ConnectionState::Unknown:
    return {};
  }
  return {};
}

QString systemUserName()
{
#ifdef Q_OS_UNIX
  const QString login = currentAccount().login;
  if (!login.isEmpty())
    return login;
#endif
  for (const char* name : {"USER", "LOGNAME", "USERNAME"}) {
    const QString value = qEnvironmentVariable(name);
    if (!value.isEmpty())
      return value;
  }
#ifdef Q_OS_UNIX
  // The numeric uid is the last resort, so on Unix the result is never empty.
  return QString::number(getuid());
#else
  return {};
#endif
}

SystemInfo gatherSystemInfo()
{
  SystemInfo info;
  info.userName = systemUserName();
#ifdef Q_OS_UNIX
  info.registeredOwner = fullNameFromGecos(currentAccount().gecos);
#endif
  info.timeZone = timeZoneName();
  info.connection = connectionText(connectionState());
  // /usr/lib/os-release is the standard fallback location when /etc/os-release is missing or
  // empty.
  QByteArray release = readSmallFile(QStringLiteral("/etc/os-release"));
  if (release.isEmpty())
    release = readSmallFile(QStringLiteral("/usr/lib/os-release"));
  const OsRelease os = parseOsRelease(release);
  // With no PRETTY_NAME, including when neither file could be read, Qt's own product name is used.
  info.productName = os.prettyName.isEmpty() ? QSysInfo::prettyProductName() : os.prettyName;
  info.productId = productIdText(os);
  const CpuDescription cpu = parseCpuInfo(readSmallFile(QStringLiteral("/proc/cpuinfo")));
  info.processorType = cpu.model.isEmpty() ? QSysInfo::currentCpuArchitecture() : cpu.model;
  info.processorVendor = cpu.vendor;
  info.languageName = languageName();
  return info;
}

} // namespace qv
