// open_window_shot FILE OUT.png [width height]: the main window opens FILE through File › Open (the open dialog
// answers with FILE) and a picture of the window is saved. A looking aid, not a test.
#include "app/main_window.h"
#include "formats/standard_formats.h"
#include "platform/editor/rv_actions_resource.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <cstdio>

namespace {
class ChosenFile : public qv::app::MainWindowPrompts {
public:
  explicit ChosenFile(QString file) : m_file(std::move(file)) {}
  bool runOpenDialog(qv::app::OpenDialogState& ocd) override
  {
    ocd.fileName = m_file;
    return true;
  }
  void showMessage(const QString& text) override { std::printf("message: %s\n", qPrintable(text)); }

private:
  QString m_file;
};
} // namespace

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: open_window_shot FILE OUT.png [width height]\n");
    return 2;
  }
  qv::editor::ActionSet actions(qv::formats::standardDocumentFormats());
  qv::app::MainWindow form(&actions, {}, std::make_shared<ChosenFile>(args[0]));
  form.resize(args.value(2, QStringLiteral("1000")).toInt(), args.value(3, QStringLiteral("760")).toInt());
  form.show();
  QElapsedTimer t;
  t.start();
  form.openFile();
  std::printf("opened in %lld ms; caption \"%s\"\n", t.elapsed(), qPrintable(form.windowTitle()));
  app.processEvents();
  return form.grab().save(args[1]) ? 0 : 1;
}
