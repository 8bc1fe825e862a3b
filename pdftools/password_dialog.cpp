// The password prompt. Widgets only.
#include "pdftools/password_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::pdftools {

PasswordDialog::PasswordDialog(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("PasswordDlg"));
  setWindowTitle(QStringLiteral("Password"));
  // Together with SetFixedSize on the layout, this keeps the window at the layout's size hint, so
  // it cannot be resized.
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Enter password:"), this));
  m_password = new QLineEdit(this);
  m_password->setObjectName(QStringLiteral("Password"));
  // Only the display is hidden; password() still returns the typed text as entered.
  m_password->setEchoMode(QLineEdit::Password);
  layout->addWidget(m_password);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("OKBtn"));
  // As the default button, OK is pressed by Enter in the password edit.
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("CancelBtn"));
  // exec() then returns Accepted for OK and Rejected for Cancel or closing the window.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString PasswordDialog::password() const
{
  // The edit is never cleared here, so a reused dialog returns whatever text is left from its last
  // use.
  return m_password->text();
}

} // namespace qv::pdftools
