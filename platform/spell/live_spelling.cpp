// The live-spelling worker: a queue of paragraphs keyed by the caller, drained at lowest priority. QtCore only.
#include "platform/spell/live_spelling.h"

#include <QMutexLocker>

namespace qv {

LiveSpeller::LiveSpeller(std::shared_ptr<const SpellChecker> checker, QObject* parent)
    : QObject(parent), m_checker(std::move(checker))
{
  // Registered so paragraphChecked can carry its ranges across threads.
  qRegisterMetaType<QList<qv::SpellRange>>("QList<qv::SpellRange>");
  m_thread.reset(QThread::create([this] { workLoop(); }));
  // The worker starts at once and sleeps on m_wake until work is scheduled.
  m_thread->start(QThread::LowestPriority);
}

LiveSpeller::~LiveSpeller()
{
  {
    QMutexLocker lock(&m_mutex);
    // Set and the queue emptied under the lock, so the worker sees the stop on waking and starts
    // no new job.
    m_stopping = true;
    m_jobs.clear();
    m_order.clear();
    m_wake.wakeAll();
  }
  // Joined before members are destroyed, since the worker uses the mutex, queue and checker.
  m_thread->wait();
}

void LiveSpeller::schedule(quint64 paragraphId, int revision, const QString& text)
{
  QMutexLocker lock(&m_mutex);
  // m_order keeps a paragraph's first position; scheduling it again replaces only its job.
  // Example: schedule 7, 9, then 7 again gives order [7, 9] with job 7 holding the newest revision
  // and text.
  if (!m_jobs.contains(paragraphId))
    m_order.append(paragraphId);
  m_jobs.insert(paragraphId, {revision, text});
  m_wake.wakeOne();
}

void LiveSpeller::clearPending()
{
  QMutexLocker lock(&m_mutex);
  m_jobs.clear();
  m_order.clear();
}

int LiveSpeller::pendingCount() const
{
  QMutexLocker lock(&m_mutex);
  return int(m_order.size());
}

void LiveSpeller::waitUntilIdle()
{
  QMutexLocker lock(&m_mutex);
  // m_busy covers a job already taken off the queue but not yet reported, so idle means no result
  // is still being produced.
  while (!m_order.isEmpty() || m_busy)
    m_idle.wait(&m_mutex);
}

void LiveSpeller::workLoop()
{
  QMutexLocker lock(&m_mutex);
  while (!m_stopping) {
    if (m_order.isEmpty()) {
      // Waiters in waitUntilIdle are released before the worker sleeps.
      m_idle.wakeAll();
      m_wake.wait(&m_mutex);
      continue;
    }
    const quint64 id = m_order.takeFirst();
    const Job job = m_jobs.take(id);
    m_busy = true;
    // Unlocked while checking so schedule() and the other calls do not block on a long paragraph.
    lock.unlock();
    const QList<SpellRange> ranges = m_checker->checkText(job.text);
    // Emitted on the worker thread; receivers in the object's thread get it queued.
    Q_EMIT paragraphChecked(id, job.revision, ranges);
    lock.relock();
    m_busy = false;
  }
  // A final wake so waitUntilIdle callers do not hang once the worker stops.
  m_idle.wakeAll();
}

} // namespace qv
