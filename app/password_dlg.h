// The password prompt for protected PDF files: one edit, OK and Cancel. Created once, keeps the last text.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qv::app {

class TPasswordDlg : public QDialog {
  Q_OBJECT
public:
  explicit TPasswordDlg(QWidget* parent = nullptr);
  QLineEdit* Password;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
};

} // namespace qv::app
