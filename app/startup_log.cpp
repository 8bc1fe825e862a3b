// Start-up steps, appended as they run.
#include "app/startup_log.h"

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
