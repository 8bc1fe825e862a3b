// The password prompt for protected PDF files: "Enter password:", the typed text hidden, OK and Cancel. Made
// once for the run and reused, so its edit keeps the last text typed. Widgets only; no logic of its own.
#pragma once

#include <QDialog>

class QLineEdit;

namespace qv::pdftools {

class PasswordDialog : public QDialog {
  Q_OBJECT
public:
  explicit PasswordDialog(QWidget* parent = nullptr);
  QString password() const;
  QLineEdit* passwordEdit() const { return m_password; }

private:
  QLineEdit* m_password;
};

} // namespace qv::pdftools
