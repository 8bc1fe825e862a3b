// MainWindow opening a PDF file through the table's PDF reader: the conversion runs on a worker thread while the
// window repaints and shows "Examining Page i of n"; the password prompt comes back to the window's thread as
// it happens, the warnings are listed when the document is in.
#include "app/main_window.h"

#include "app/password_dlg.h"
#include "platform/document/document.h"
#include "platform/editor/rich_view_edit.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QThread>

namespace qv::app {

namespace {

// The window cannot close under a running conversion that reports to it.
class CloseBlocker : public QObject {
public:
  explicit CloseBlocker(QObject* target) : m_target(target) { target->installEventFilter(this); }
  ~CloseBlocker() override { m_target->removeEventFilter(this); }

protected:
  bool eventFilter(QObject* watched, QEvent* e) override
  {
    if (watched == m_target && e->type() == QEvent::Close) {
      e->ignore();
      return true;
    }
    return false;
  }

private:
  QObject* m_target;
};

} // namespace

void MainWindow::runInBackground(const std::function<void()>& work)
{
  CloseBlocker blocker(this);
  QGuiApplication::setOverrideCursor(Qt::BusyCursor);
  QEventLoop loop;
  std::unique_ptr<QThread> thread(QThread::create([&work] {
    try {
      work();
    } catch (...) {
      // Nothing may leave the thread; the result stays as far as it got.
    }
  }));
  connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
  thread->start();
  // Paint, resize and the prompts' own input keep going; the window takes no commands meanwhile.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  thread->wait();
  QGuiApplication::restoreOverrideCursor();
}

bool MainWindow::askPdfPassword(QString& password, const QString& fileName, bool wrongBefore)
{
  std::unique_ptr<PasswordDialog> own;
  PasswordDialog* dlg = m_passwordDialog;
  if (!dlg) {
    own = std::make_unique<PasswordDialog>(this);
    dlg = own.get();
  }
  dlg->Password->clear();
  dlg->setPromptText(wrongBefore ? tr("The password was wrong. Enter the password of %1:").arg(fileName)
                                 : PasswordDialog::tr("Enter password:"));
  const bool ok = m_prompts->runDialog(*dlg) == QDialog::Accepted;
  password = dlg->Password->text();
  dlg->Password->clear(); // the long-lived prompt does not keep a password for the rest of the run
  return ok;
}

QStringList MainWindow::openPdfFile(const QString& path, const qv::doc::DocumentFormat& format)
{
  qv::doc::FormatReadOptions hooks;
  hooks.workFolder = m_tempFolder;
  hooks.progress = [this](int page, int count) {
    QMetaObject::invokeMethod(this, [this, page, count] {
      m_panels[0]->setText(QStringLiteral("Examining Page %1 of %2").arg(page).arg(count));
      statusBar()->repaint();
    });
  };
  // The reader asks again after each wrong password.
  hooks.password = [this, name = QFileInfo(path).fileName(), asked = 0](QString& password) mutable {
    bool ok = false;
    const bool wrongBefore = asked++ > 0;
    QMetaObject::invokeMethod(
        this, [this, &password, &name, wrongBefore] { return askPdfPassword(password, name, wrongBefore); },
        Qt::BlockingQueuedConnection, &ok);
    return ok;
  };
  qv::doc::FormatReadResult result;
  runInBackground([&] { result = format.read(path, hooks); });
  m_panels[0]->clear();
  loadIntoEditor(result.document);
  if (!result.ok)
    m_prompts->showMessage(QStringLiteral("Conversion failed"));
  // Recovered damage is listed once with the other readers' warnings, not a box per reading step.
  return result.warnings;
}

} // namespace qv::app
