// Entry point of the desktop program: the start-up sequence, then the message loop.
#include "app/main_window.h"
#include "app/startup.h"
#include "app/startup_probe.h"
#include "platform/editor/rich_view_edit.h"
#include "formats/standard_formats.h"

#include <QApplication>

int main(int argc, char** argv)
{
  qv::app::markProcessStart();
  QApplication app(argc, argv);
  qv::app::Startup startup(QCoreApplication::arguments().mid(1), qv::formats::standardDocumentFormats());
  startup.createWindows();
  qv::app::armStartupProbe(startup.mainWindow()->editor());
  return startup.run();
}
