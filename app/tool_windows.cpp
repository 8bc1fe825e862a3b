// Caption and size of the long-lived tool windows.
#include "app/tool_windows.h"

namespace qv::app {

PdfExportDialog::PdfExportDialog(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("frmPDF"));
  setWindowTitle(QStringLiteral("Quorvale Ember Pdf Creator"));
  setFixedSize(656, 413);
}

ImageManagerWindow::ImageManagerWindow(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("ppmForm"));
  setWindowTitle(QStringLiteral("Image Manager"));
  resize(699, 499);
}

} // namespace qv::app
