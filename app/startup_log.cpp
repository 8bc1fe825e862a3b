// Start-up steps, appended as they run.
#include "app/startup_log.h"

#include <QElapsedTimer>
#include <cstdio>

namespace qv::app {

namespace {
QStringList& entries()
{
  static QStringList list;
  return list;
}
} // namespace

void logStartup(const QString& step)
{
  entries().append(step);
  // QV_STARTUP_TRACE prints each step with the milliseconds since the first one (diagnostics only).
  static const bool trace = qEnvironmentVariableIsSet("QV_STARTUP_TRACE");
  static QElapsedTimer clock;
  if (!trace)
    return;
  if (!clock.isValid())
    clock.start();
  std::fprintf(stderr, "%8.1f ms  %s\n", double(clock.nsecsElapsed()) / 1e6, qPrintable(step));
}

QStringList startupLog()
{
  return entries();
}

void clearStartupLog()
{
  entries().clear();
}

} // namespace qv::app
