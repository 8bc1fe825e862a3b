// The launch time comes from QV_LAUNCH_NS (wall clock ns set by the launching script) when present, so the
// figure includes process creation and library loading; otherwise from the start of main.
#include "app/startup_probe.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>

namespace qv::app {

namespace {

QElapsedTimer& sinceMain()
{
  static QElapsedTimer timer;
  return timer;
}

double elapsedMs()
{
  const QByteArray launch = qgetenv("QV_LAUNCH_NS");
  if (!launch.isEmpty()) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const qint64 nowNs = qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
    return double(nowNs - launch.toLongLong()) / 1e6;
  }
  return double(sinceMain().nsecsElapsed()) / 1e6;
}

class FirstPaint : public QObject {
public:
  explicit FirstPaint(QWidget* editor) : m_editor(editor) {}

protected:
  bool eventFilter(QObject* watched, QEvent* e) override
  {
    if (e->type() == QEvent::Paint && !m_done && m_editor->isVisible() && m_editor->isEnabled()) {
      m_done = true;
      // The paint is delivered now; report once it has returned to the loop.
      QTimer::singleShot(0, qApp, [] {
        std::printf("startup_ms %.1f\n", elapsedMs());
        std::fflush(stdout);
        QCoreApplication::exit(0);
      });
    }
    return QObject::eventFilter(watched, e);
  }

private:
  QWidget* m_editor;
  bool m_done = false;
};

} // namespace

void markProcessStart()
{
  sinceMain().start();
}

void armStartupProbe(QWidget* editor)
{
  if (!qEnvironmentVariableIsSet("QV_STARTUP_PROBE"))
    return;
  auto* filter = new FirstPaint(editor);
  filter->setParent(editor);
  QWidget* target = editor;
  if (auto* area = qobject_cast<QAbstractScrollArea*>(editor))
    target = area->viewport();
  target->installEventFilter(filter);
}

} // namespace qv::app
