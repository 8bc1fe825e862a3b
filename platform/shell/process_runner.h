// Starts a program with an argument list and a starting folder and reports its start, its end and a failure to
// start, for windows that must stay alive while a tool runs. QProcess underneath: no shell ever reads the
// arguments, so a blank, a quote or a ";" in one of them stays inside that argument. QtCore only.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

namespace qv::shell {

struct ProcessCommand {
  QString program;        // a path, or a name looked up on PATH
  QStringList arguments;  // handed to the program one by one
  QString workingFolder;  // where it starts; the caller's when empty
};

// How a run ended. `exitCode` is meaningful only when `normalExit`.
struct ProcessEnd {
  int exitCode = -1;
  bool normalExit = false;
  bool stopped = false; // ended by stop()
};

// One run at a time: beforeStart (from inside start()), then from the event loop either started … finished, or
// failedToStart. Destroying the runner stops a child that still runs.
class ProcessRunner : public QObject {
  Q_OBJECT
public:
  explicit ProcessRunner(QObject* parent = nullptr);
  ~ProcessRunner() override;

  // False when a run is still going (nothing happens then).
  bool start(const ProcessCommand& command);
  bool isRunning() const;
  // Kills the child; finished follows with `stopped` set. Nothing happens when none runs.
  void stop();
  // The optional wait: processes events (paint, timers, input) until the run has ended or failed to start.
  ProcessEnd waitForEnd();
  const ProcessEnd& lastEnd() const { return m_end; }

Q_SIGNALS:
  void beforeStart();
  void started();
  void finished(const qv::shell::ProcessEnd& end);
  void failedToStart(const QString& reason);

private:
  void end(const ProcessEnd& end);
  std::unique_ptr<QProcess> m_process;
  ProcessEnd m_end;
  bool m_running = false;
  bool m_stopping = false;
};

} // namespace qv::shell
