// Recovery copies of documents with unsaved changes, one per running window, in the user's state folder.
// Each session holds a lock file while it runs; a copy whose lock is stale (its process died) is an orphan the
// next start offers to restore. QtCore only: the copy is written by the caller's document writer.
#pragma once

#include <QDateTime>
#include <QList>
#include <QLockFile>
#include <QString>
#include <memory>

namespace qv::recovery {

// $XDG_STATE_HOME/quorvale/recovery, else ~/.local/state/quorvale/recovery.
QString defaultRecoveryFolder();

// What the sidecar records about the copy.
struct RecoveryInfo {
  QString documentPath; // the document's own file; empty for a new one
  QString displayName;  // "Untitled" for a new one
  QString format;       // the format id the document is recorded in
  QDateTime savedAt;
};

struct Orphan {
  QString id;
  QString copyPath; // the native-format copy
  RecoveryInfo info;
};

// One window's recovery copy. Nothing touches the disk until the first write; a clean end (discard or the
// destructor) removes the copy, its sidecar and the lock.
class RecoverySession {
public:
  explicit RecoverySession(QString folder = defaultRecoveryFolder());
  ~RecoverySession();
  RecoverySession(const RecoverySession&) = delete;
  RecoverySession& operator=(const RecoverySession&) = delete;

  QString folder() const { return m_folder; }
  // Where the caller writes the copy (atomically, in the native format); takes the lock first. Empty when the
  // folder or the lock cannot be made.
  QString prepareCopyPath();
  // Records what the copy just written belongs to. False when the sidecar could not be written.
  bool commitInfo(const RecoveryInfo& info);
  // Removes the copy (the document was saved, closed or replaced); the lock stays while the session lives.
  void discard();
  bool hasCopy() const;

private:
  QString path(const QString& suffix) const;
  QString m_folder;
  QString m_id;
  std::unique_ptr<QLockFile> m_lock;
};

// The copies left by sessions that did not end cleanly. Each one returned is locked by `claims` so that a second
// program started at the same time does not offer it too; release by destroying the claims.
class OrphanClaims {
public:
  explicit OrphanClaims(QString folder = defaultRecoveryFolder());
  ~OrphanClaims();
  const QList<Orphan>& orphans() const { return m_orphans; }
  // Deletes the orphan's files (restored or declined).
  void remove(const Orphan& orphan);

private:
  QString m_folder;
  QList<Orphan> m_orphans;
  QList<std::shared_ptr<QLockFile>> m_locks;
};

} // namespace qv::recovery
