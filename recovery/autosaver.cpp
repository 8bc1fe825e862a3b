// The clone is made on the window's thread and handed to the worker, which alone touches it afterwards.
#include "recovery/autosaver.h"

#include "platform/editor/document_bridge.h"

#include <QTextDocument>
#include <QtConcurrent/QtConcurrentRun>

namespace qv::recovery {

namespace {
constexpr int kDefaultPauseMs = 2000;
}

Autosaver::Autosaver(QTextDocument* document, doc::DocumentFormats formats, InfoSource info, QString folder,
                     QObject* parent)
    : QObject(parent), m_document(document), m_formats(std::move(formats)), m_info(std::move(info)),
      m_session(std::move(folder))
{
  // Single-shot and restarted by each contentsChanged, so it fires only after the document has
  // been left unchanged for the whole interval.
  m_pause.setSingleShot(true);
  m_pause.setInterval(kDefaultPauseMs);
  m_pool.setMaxThreadCount(1); // never queued behind spelling or picture work on the shared pool
  // When the interval ends during typing, writeIfDue returns early with m_due still set. The
  // pause's own timeout then makes the write.
  connect(&m_timer, &QTimer::timeout, this, [this] {
    m_due = true;
    writeIfDue();
  });
  connect(&m_pause, &QTimer::timeout, this, &Autosaver::writeIfDue);
  connect(m_document, &QTextDocument::contentsChanged, &m_pause, qOverload<>(&QTimer::start));
  connect(&m_watcher, &QFutureWatcher<bool>::finished, this, &Autosaver::finishWrite);
}

Autosaver::~Autosaver()
{
  m_timer.stop();
  // The worker holds a raw pointer to m_session, so the write must end before the members are
  // destroyed.
  m_watcher.waitForFinished();
  m_pool.waitForDone();
}

void Autosaver::writeIfDue()
{
  if (!m_due || m_pause.isActive())
    return;
  m_due = false;
  writeNow();
}

void Autosaver::setIntervalMinutes(int minutes)
{
  setIntervalMs(minutes > 0 ? minutes * 60 * 1000 : 0);
}

void Autosaver::setIntervalMs(int ms)
{
  if (ms <= 0) {
    m_timer.stop();
    return;
  }
  m_timer.start(ms);
}

void Autosaver::documentClean()
{
  // The discard below removes the files now, but a write in flight may recreate them. The flag
  // makes finishWrite discard them again.
  if (m_pending)
    m_cleanWhileWriting = true; // the write in flight would bring the copy back
  m_session.discard();
}

bool Autosaver::writeNow()
{
  // Returns false without queueing when a write is running; the next interval retries.
  if (!m_document->isModified() || m_pending)
    return false;
  const QString copyPath = m_session.prepareCopyPath();
  if (copyPath.isEmpty()) {
    Q_EMIT written(false);
    return false;
  }
  RecoveryInfo info = m_info ? m_info() : RecoveryInfo{};
  // Cloned on the calling thread; the shared_ptr keeps the clone alive for as long as the lambda
  // holds it.
  std::shared_ptr<QTextDocument> clone(m_document->clone());
  clone->moveToThread(nullptr); // owned by the worker from here on
  m_cleanWhileWriting = false;
  m_pending = true;
  const doc::DocumentFormats formats = m_formats;
  RecoverySession* session = &m_session;
  // The copy is written before commitInfo, so a sidecar only follows a finished copy. A failed
  // write leaves the sidecar untouched.
  m_watcher.setFuture(QtConcurrent::run(&m_pool, [clone, formats, copyPath, info, session]() mutable {
    const doc::Document model = editor::fromQTextDocument(*clone);
    if (!formats.writeAs(doc::FormatIds::Native, model, copyPath).ok)
      return false;
    info.savedAt = QDateTime::currentDateTimeUtc();
    return session->commitInfo(info);
  }));
  return true;
}

void Autosaver::waitForWrite()
{
  if (!m_pending)
    return;
  // Accounts for the write at once. The queued finished signal later finds m_pending false and
  // returns.
  m_watcher.waitForFinished();
  finishWrite();
}

void Autosaver::finishWrite()
{
  if (!m_pending) // already accounted for by waitForWrite
    return;
  m_pending = false;
  const bool ok = m_watcher.result();
  // The document may have been saved, or reported clean, while the write ran; either way the fresh
  // copy is removed.
  if (m_cleanWhileWriting || !m_document->isModified()) {
    m_cleanWhileWriting = false;
    m_session.discard();
  }
  Q_EMIT written(ok);
}

} // namespace qv::recovery
