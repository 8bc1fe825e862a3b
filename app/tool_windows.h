// The two long-lived tool windows created at start-up: Convert to PDF and the image manager. Their content
// comes with their own features; here they exist with caption and size so the start-up owns them.
#pragma once

#include <QDialog>

namespace qv::app {

class PdfExportDialog : public QDialog {
  Q_OBJECT
public:
  explicit PdfExportDialog(QWidget* parent = nullptr);
};

class ImageManagerWindow : public QDialog {
  Q_OBJECT
public:
  explicit ImageManagerWindow(QWidget* parent = nullptr);
};

} // namespace qv::app
