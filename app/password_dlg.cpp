// Layout of the password prompt; it has no behaviour beyond closing with OK or Cancel.
#include "app/password_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::app {

// Builds the prompt label, the masked edit and the OK and Cancel buttons; OK closes the dialog
// through accept() and Cancel through reject(), and no other signal is connected.
PasswordDialog::PasswordDialog(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("PasswordDlg"));
  setWindowTitle(tr("Password"));
  // Only the title and close-button hints are set, so the window gets no minimise or maximise
  // buttons; the fixed-size hint asks Windows for a non-resizable frame.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  m_prompt = new QLabel(tr("Enter password:"), this);
  m_prompt->setObjectName(QStringLiteral("Label1"));
  m_prompt->setWordWrap(true);
  auto* label = m_prompt;
  Password = new QLineEdit(this);
  Password->setObjectName(tr("Password"));
  Password->setEchoMode(QLineEdit::Password);
  // Ties the prompt to the edit, so a mnemonic in a prompt set later moves focus to the password
  // field.
  label->setBuddy(Password);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  // Being the default button, OK is triggered by Enter while the edit has focus.
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(Password);
  layout->addLayout(buttons);
  // The dialog's size follows the layout, so a longer prompt set through setPromptText wraps and
  // makes the dialog taller; the 260-pixel minimum width sets where it wraps.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setMinimumWidth(260);
}

void PasswordDialog::setPromptText(const QString& text)
{
  m_prompt->setText(text);
}

QString PasswordDialog::promptText() const
{
  return m_prompt->text();
}

} // namespace qv::app
