// The Insert Hyperlink dialog; OK is offered once a target is typed.
#include "platform/editor/dialogs/hyperlink_dialog.h"

#include "platform/editor/dialogs/dialog_kit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::editor {

HyperlinkDialog::HyperlinkDialog(QWidget* parent) : QDialog(parent)
{
  setWindowTitle(tr("Hyperlink"));
  auto* top = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_text = new QLineEdit;
  m_target = new QLineEdit;
  m_target->setMinimumWidth(320);
  addRow(form, tr("&Text:"), m_text);
  addRow(form, tr("T&arget:"), m_target);
  top->addLayout(form);
  QDialogButtonBox* box = addOkCancel(this, top);
  QPushButton* ok = box->button(QDialogButtonBox::Ok);
  // OK is enabled only while the target has a character that is not whitespace. The lambda's
  // context is the button, so the connection ends with it.
  connect(m_target, &QLineEdit::textChanged, ok,
          [ok](const QString& t) { ok->setEnabled(!t.trimmed().isEmpty()); });
  // OK starts disabled because no textChanged has fired for the empty target yet. setValues with a
  // target that is not blank emits textChanged and enables it.
  ok->setEnabled(false);
}

void HyperlinkDialog::setValues(const HyperlinkValues& v)
{
  m_text->setText(v.text);
  m_target->setText(v.target);
}

HyperlinkValues HyperlinkDialog::values() const
{
  // Both texts are returned as typed; the target is not trimmed here.
  return {m_text->text(), m_target->text()};
}

} // namespace qv::editor
