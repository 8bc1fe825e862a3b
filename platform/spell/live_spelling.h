// Live spelling off the GUI thread: paragraphs handed in are checked one by one on a thread of lowest priority
// and their problem ranges reported back by signal. Only what is scheduled is checked, so an edit costs one
// paragraph however long the document. QtCore only: no widgets, no document types.
#pragma once

#include "platform/spell/spell_checker.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <QWaitCondition>
#include <memory>

namespace qv {

// Owns its worker thread; the checker is shared (it locks itself). Results arrive on the thread this object
// lives in (queued). A paragraph scheduled again before it was checked is checked once, with the newest text.
class LiveSpeller : public QObject {
  Q_OBJECT
public:
  explicit LiveSpeller(std::shared_ptr<const SpellChecker> checker, QObject* parent = nullptr);
  ~LiveSpeller() override; // stops and joins the thread; pending work is dropped

  // paragraphId: any stable key of the caller's (e.g. a block's id); revision: echoed back so the caller can
  // drop answers for text that changed meanwhile. Thread-safe.
  void schedule(quint64 paragraphId, int revision, const QString& text);
  // Drops everything not yet checked (clearing the live-spelling results). Answers already queued may follow.
  void clearPending();
  int pendingCount() const;
  // Blocks until the queue is empty and the worker is idle (tests, benchmarks).
  void waitUntilIdle();

Q_SIGNALS:
  void paragraphChecked(quint64 paragraphId, int revision, const QList<qv::SpellRange>& ranges);

private:
  struct Job {
    int revision = 0;
    QString text;
  };
  void workLoop();

  std::shared_ptr<const SpellChecker> m_checker;
  mutable QMutex m_mutex;
  QWaitCondition m_wake;
  QWaitCondition m_idle;
  QHash<quint64, Job> m_jobs;
  QList<quint64> m_order;
  bool m_busy = false;
  bool m_stopping = false;
  std::unique_ptr<QThread> m_thread;
};

} // namespace qv
