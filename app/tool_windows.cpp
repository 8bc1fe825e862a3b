// Caption and size of the long-lived image manager.
#include "app/tool_windows.h"

namespace qv::app {

ImageManagerWindow::ImageManagerWindow(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("ppmForm"));
  setWindowTitle(QStringLiteral("Image Manager"));
  resize(699, 499);
}

} // namespace qv::app
