// Writes the editor's document to its recovery copy every few minutes while it has unsaved changes. The
// document is cloned on the window's thread (a copy of the text's pieces) and converted and written on a
// worker, so typing never waits for a write.
#pragma once

#include "platform/document/document_formats.h"
#include "recovery/recovery_store.h"

#include <QFutureWatcher>
#include <QObject>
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
  QTextDocument* m_document;
  doc::DocumentFormats m_formats;
  InfoSource m_info;
  RecoverySession m_session;
  QTimer m_timer;
  QFutureWatcher<bool> m_watcher;
  bool m_cleanWhileWriting = false;
  bool m_pending = false;
};

} // namespace qv::recovery
