// The long-lived image manager window created at start-up. Its content comes with its own feature; here it
// exists with caption and size so the start-up owns it.
#pragma once

#include <QDialog>

namespace qv::app {

class ImageManagerWindow : public QDialog {
  Q_OBJECT
public:
  explicit ImageManagerWindow(QWidget* parent = nullptr);
};

} // namespace qv::app
