// ProcessRunner over QProcess; see the header.
#include "platform/shell/process_runner.h"

#include <QEventLoop>
#include <QProcess>

namespace qv::shell {

// The ProcessEnd metatype registration lets `finished` carry its argument over queued connections.
ProcessRunner::ProcessRunner(QObject* parent) : QObject(parent)
{
  qRegisterMetaType<qv::shell::ProcessEnd>();
}

ProcessRunner::~ProcessRunner()
{
  if (!m_process)
    return;
  // Disconnecting first keeps the kill below from reaching end() and emitting `finished` from a
  // runner being destroyed; the unique_ptr then deletes the process after at most five seconds of
  // waiting.
  m_process->disconnect(this);
  if (m_process->state() != QProcess::NotRunning) {
    m_process->kill();
    m_process->waitForFinished(5000);
  }
}

bool ProcessRunner::start(const ProcessCommand& command)
{
  if (m_running)
    return false;
  m_running = true;
  m_stopping = false;
  // Reset so that lastEnd() during a run reads as exit code -1, not a normal exit, rather than the
  // previous run's result.
  m_end = ProcessEnd();
  Q_EMIT beforeStart();
  if (m_process)
    m_process.release()->deleteLater(); // its signals may still be queued
  m_process = std::make_unique<QProcess>();
  // The tools are told to be quiet; what they say anyway is not shown.
  m_process->setStandardOutputFile(QProcess::nullDevice());
  // Discarding output also keeps a chatty child from blocking on a full pipe nobody reads.
  m_process->setStandardErrorFile(QProcess::nullDevice());
  m_process->setStandardInputFile(QProcess::nullDevice());
  if (!command.workingFolder.isEmpty())
    m_process->setWorkingDirectory(command.workingFolder);
  connect(m_process.get(), &QProcess::started, this, &ProcessRunner::started);
  connect(m_process.get(), &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
    // `m_stopping` is read here, so stop() must set it before killing for `stopped` to be
    // reported.
    end(ProcessEnd{code, status == QProcess::NormalExit, m_stopping});
  });
  // Queued: a start that fails at once still reports from the event loop, after start() has returned.
  connect(
      m_process.get(), &QProcess::errorOccurred, this,
      [this, process = m_process.get()](QProcess::ProcessError error) {
        // Only a start failure of the current process, while the run is still marked running, is
        // reported; other errors such as a crash are followed by `finished`, which end() handles.
        if (error != QProcess::FailedToStart || process != m_process.get() || !m_running)
          return;
        m_running = false;
        m_end = ProcessEnd();
        Q_EMIT failedToStart(process->errorString());
      },
      Qt::QueuedConnection);
  m_process->start(command.program, command.arguments, QIODevice::ReadOnly);
  return true;
}

bool ProcessRunner::isRunning() const
{
  // Cleared before `finished` or `failedToStart` is emitted, so a slot may call start() again.
  return m_running;
}

void ProcessRunner::stop()
{
  if (!m_running || !m_process || m_process->state() == QProcess::NotRunning)
    return;
  // Set before the kill so the finished handler records the run as stopped; a killed child usually
  // reports normalExit false.
  m_stopping = true;
  m_process->kill();
}

ProcessEnd ProcessRunner::waitForEnd()
{
  // Without a run, waiting returns the last result at once instead of spinning an event loop
  // nobody will quit.
  if (!m_running)
    return m_end;
  QEventLoop loop;
  connect(this, &ProcessRunner::finished, &loop, &QEventLoop::quit);
  connect(this, &ProcessRunner::failedToStart, &loop, &QEventLoop::quit);
  // A nested loop: paint, timers and input keep being handled, so the caller must expect reentrant
  // events while it waits.
  loop.exec();
  return m_end;
}

void ProcessRunner::end(const ProcessEnd& end)
{
  m_running = false;
  m_end = end;
  Q_EMIT finished(end);
}

} // namespace qv::shell
