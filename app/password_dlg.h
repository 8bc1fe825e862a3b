// The password prompt for protected PDF files: one edit, OK and Cancel. Created once, keeps the last text.
// No PDF code here; callers read Password after OK.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv::app {

class PasswordDialog : public QDialog {
  Q_OBJECT
public:
  explicit PasswordDialog(QWidget* parent = nullptr);
  // The line above the edit: "Enter password:", or after a wrong one why it is asked again and for which file.
  void setPromptText(const QString& text);
  QString promptText() const;
  QLineEdit* Password;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

private:
  QLabel* m_prompt;
};

} // namespace qv::app
