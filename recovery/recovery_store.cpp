// A copy is three files named by the session's id: the copy (.qvd), its sidecar (.json) and the lock (.lock).
// The sidecar is written after the copy, so a sidecar always describes a complete copy.
#include "recovery/recovery_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUuid>

namespace qv::recovery {

namespace {

constexpr char kCopySuffix[] = ".qvd";
constexpr char kInfoSuffix[] = ".json";
constexpr char kLockSuffix[] = ".lock";

QByteArray infoJson(const RecoveryInfo& info)
{
  QJsonObject o;
  o.insert(QStringLiteral("documentPath"), info.documentPath);
  o.insert(QStringLiteral("displayName"), info.displayName);
  o.insert(QStringLiteral("format"), info.format);
  o.insert(QStringLiteral("savedAt"), info.savedAt.toUTC().toString(Qt::ISODate));
  return QJsonDocument(o).toJson();
}

bool readInfo(const QString& path, RecoveryInfo* info)
{
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return false;
  const QJsonDocument doc = QJsonDocument::fromJson(f.read(64 * 1024));
  if (!doc.isObject())
    return false;
  const QJsonObject o = doc.object();
  info->documentPath = o.value(QStringLiteral("documentPath")).toString();
  info->displayName = o.value(QStringLiteral("displayName")).toString();
  info->format = o.value(QStringLiteral("format")).toString();
  info->savedAt = QDateTime::fromString(o.value(QStringLiteral("savedAt")).toString(), Qt::ISODate);
  if (info->displayName.isEmpty())
    info->displayName = QStringLiteral("Untitled");
  return true;
}

} // namespace

QString defaultRecoveryFolder()
{
  QString state = qEnvironmentVariable("XDG_STATE_HOME");
  if (state.isEmpty() || !QDir::isAbsolutePath(state))
    state = QDir::homePath() + QStringLiteral("/.local/state");
  return state + QStringLiteral("/quorvale/recovery");
}

RecoverySession::RecoverySession(QString folder)
    : m_folder(std::move(folder)), m_id(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

RecoverySession::~RecoverySession()
{
  discard();
  if (m_lock)
    m_lock->unlock();
}

QString RecoverySession::path(const QString& suffix) const
{
  return m_folder + QLatin1Char('/') + m_id + suffix;
}

QString RecoverySession::prepareCopyPath()
{
  if (!m_lock) {
    // The state folder may hold other people's nothing; keep the copies private all the same.
    if (!QDir().mkpath(m_folder))
      return {};
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    auto lock = std::make_unique<QLockFile>(path(QLatin1String(kLockSuffix)));
    lock->setStaleLockTime(0); // only a dead owner makes it stale, never its age
    if (!lock->tryLock(0))
      return {};
    m_lock = std::move(lock);
  }
  return path(QLatin1String(kCopySuffix));
}

bool RecoverySession::commitInfo(const RecoveryInfo& info)
{
  if (!m_lock)
    return false;
  const QByteArray data = infoJson(info);
  QSaveFile f(path(QLatin1String(kInfoSuffix)));
  return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.commit();
}

void RecoverySession::discard()
{
  if (!m_lock)
    return;
  // Sidecar first: a copy without a sidecar is never offered.
  QFile::remove(path(QLatin1String(kInfoSuffix)));
  QFile::remove(path(QLatin1String(kCopySuffix)));
}

bool RecoverySession::hasCopy() const
{
  return m_lock && QFileInfo::exists(path(QLatin1String(kInfoSuffix)));
}

OrphanClaims::OrphanClaims(QString folder) : m_folder(std::move(folder))
{
  const QDir dir(m_folder);
  const QStringList infos =
      dir.entryList({QStringLiteral("*") + QLatin1String(kInfoSuffix)}, QDir::Files, QDir::Time);
  for (const QString& name : infos) {
    const QString id = name.chopped(int(qstrlen(kInfoSuffix)));
    auto lock = std::make_shared<QLockFile>(dir.filePath(id + QLatin1String(kLockSuffix)));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) // its program is still running (or another start claimed it)
      continue;
    Orphan orphan;
    orphan.id = id;
    orphan.copyPath = dir.filePath(id + QLatin1String(kCopySuffix));
    if (!readInfo(dir.filePath(name), &orphan.info) || !QFileInfo(orphan.copyPath).isFile()) {
      QFile::remove(dir.filePath(name));
      continue;
    }
    m_orphans.append(orphan);
    m_locks.append(std::move(lock));
  }
}

OrphanClaims::~OrphanClaims()
{
  for (const auto& lock : m_locks)
    lock->unlock();
}

void OrphanClaims::remove(const Orphan& orphan)
{
  const QDir dir(m_folder);
  QFile::remove(dir.filePath(orphan.id + QLatin1String(kInfoSuffix)));
  QFile::remove(orphan.copyPath);
}

} // namespace qv::recovery
