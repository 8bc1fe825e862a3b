// The Paste Special dialog.
#include "platform/editor/dialogs/paste_special_dialog.h"

#include "platform/editor/dialogs/dialog_kit.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace qv::editor {

// The list shows `formats` in the given order, so the row that chosen() returns indexes the
// caller's list directly.
PasteSpecialDialog::PasteSpecialDialog(const QStringList& formats, QWidget* parent) : QDialog(parent)
{
  setWindowTitle(tr("Paste Special"));
  auto* top = new QVBoxLayout(this);
  m_list = new QListWidget;
  m_list->addItems(formats);
  auto* label = new QLabel(tr("&As:"));
  label->setBuddy(m_list);
  top->addWidget(label);
  top->addWidget(m_list);
  addOkCancel(this, top);
  // Double-clicking a row accepts the dialog with that row current, the same as selecting it and
  // pressing OK.
  connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  // Row 0 starts selected; with an empty `formats` list no row can be current and chosen() returns
  // -1.
  setChosen(0);
}

int PasteSpecialDialog::chosen() const
{
  return m_list->currentRow();
}

void PasteSpecialDialog::setChosen(int index)
{
  m_list->setCurrentRow(index);
}

} // namespace qv::editor
