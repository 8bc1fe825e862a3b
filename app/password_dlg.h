// The password prompt for protected PDF files: one edit, OK and Cancel. Created once, keeps the last text.
// No PDF code here; callers read Password after OK.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qv::app {

class PasswordDialog : public QDialog {
  Q_OBJECT
public:
  explicit PasswordDialog(QWidget* parent = nullptr);
  QLineEdit* Password;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
};

} // namespace qv::app
