// Writes the editor's document to its recovery copy every few minutes while it has unsaved changes. A copy
// that is due waits for a pause in typing: the document is cloned on the window's thread then (the only part
// that costs the window anything) and converted and written on a worker thread of its own.
#pragma once

#include "platform/document/document_formats.h"
#include "recovery/recovery_store.h"

#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QTimer>

class QTextDocument;

namespace qv::recovery {

class Autosaver : public QObject {
  Q_OBJECT
public:
  // What the copy belongs to, asked at each write.
  using InfoSource = std::function<RecoveryInfo()>;

  Autosaver(QTextDocument* document, doc::DocumentFormats formats, InfoSource info,
            QString folder = defaultRecoveryFolder(), QObject* parent = nullptr);
  ~Autosaver() override;

  // 0 turns it off.
  void setIntervalMinutes(int minutes);
  // Tests and the benchmark use intervals below a minute.
  void setIntervalMs(int ms);
  // How long typing must pause before a due copy is taken.
  void setPauseMs(int ms) { m_pause.setInterval(ms); }
  int intervalMs() const { return m_timer.isActive() ? m_timer.interval() : 0; }

  // The document was saved, replaced or closed cleanly: its copy goes.
  void documentClean();
  // Writes now when there are unsaved changes; false when nothing was started.
  bool writeNow();
  bool isWriting() const { return m_pending; }
  // Blocks until the write in flight (if any) has finished and been accounted for.
  void waitForWrite();
  RecoverySession& session() { return m_session; }

Q_SIGNALS:
  // After each write, with its outcome.
  void written(bool ok);

private:
  void finishWrite();
  void writeIfDue();
  QTextDocument* m_document;
  doc::DocumentFormats m_formats;
  InfoSource m_info;
  RecoverySession m_session;
  QTimer m_timer;
  QTimer m_pause;
  QThreadPool m_pool;
  bool m_due = false;
  QFutureWatcher<bool> m_watcher;
  bool m_cleanWhileWriting = false;
  bool m_pending = false;
};

} // namespace qv::recovery
