// The smallest Qt program with an editable window, measured the same way as quorvale: time from launch
// (QV_LAUNCH_NS) to the editor's first paint, printed as "startup_ms <n>". Depends on QtWidgets only.
#include <QApplication>
#include <QMainWindow>
#include <QTextEdit>
#include <QTimer>
#include <cstdio>
#include <ctime>

namespace {

double msSinceLaunch()
{
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const qint64 nowNs = qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
  return double(nowNs - qgetenv("QV_LAUNCH_NS").toLongLong()) / 1e6;
}

class FirstPaint : public QObject {
protected:
  bool eventFilter(QObject* watched, QEvent* e) override
  {
    if (e->type() == QEvent::Paint && !m_done) {
      m_done = true;
      QTimer::singleShot(0, qApp, [] {
        std::printf("startup_ms %.1f\n", msSinceLaunch());
        std::fflush(stdout);
        QCoreApplication::exit(0);
      });
    }
    return QObject::eventFilter(watched, e);
  }

private:
  bool m_done = false;
};

} // namespace

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("hello"));
  auto* edit = new QTextEdit(&window);
  window.setCentralWidget(edit);
  window.resize(681, 480);
  FirstPaint probe;
  edit->viewport()->installEventFilter(&probe);
  window.show();
  edit->setFocus();
  return app.exec();
}
