// The Bullets and Numbering dialog.
#include "platform/editor/dialogs/list_dialog.h"

#include "platform/editor/dialogs/dialog_kit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qv::editor {

ListDialog::ListDialog(QWidget* parent) : QDialog(parent)
{
  setWindowTitle(tr("Bullets and Numbering"));
  auto* top = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_kinds = new QListWidget;
  // The row of each item is cast to and from ListValues::Kind. The items must therefore keep the
  // enum's order, from None through UpperRoman.
  m_kinds->addItems({tr("None"), QStringLiteral("•  ") + tr("Bullets"), QStringLiteral("○  ") + tr("Circles"),
                     QStringLiteral("■  ") + tr("Squares"), QStringLiteral("1. 2. 3."),
                     QStringLiteral("a. b. c."), QStringLiteral("A. B. C."), QStringLiteral("i. ii. iii."),
                     QStringLiteral("I. II. III.")});
  // Ten rows' height gives room for all nine kinds without scrolling.
  m_kinds->setMinimumHeight(m_kinds->sizeHintForRow(0) * 10);
  addRow(form, tr("&Style:"), m_kinds);
  // The level is shown as 1…9 and stored as 0…8.
  m_level = spinBox(1, 9);
  addRow(form, tr("&Level:"), m_level);
  m_restart = new QCheckBox(tr("&Restart numbering"));
  form->addRow(m_restart);
  m_start = spinBox(0, 32767);
  addRow(form, tr("Start &at:"), m_start);
  // Start at is editable only while Restart numbering is checked.
  connect(m_restart, &QCheckBox::toggled, m_start, &QWidget::setEnabled);
  top->addLayout(form);
  addOkCancel(this, top);
  setValues(ListValues());
}

void ListDialog::setValues(const ListValues& v)
{
  m_kinds->setCurrentRow(int(v.kind));
  m_level->setValue(v.level + 1);
  m_restart->setChecked(v.restart);
  m_start->setValue(v.startFrom);
  // Set directly, because toggled does not fire when the checkbox already had this state.
  m_start->setEnabled(v.restart);
}

ListValues ListDialog::values() const
{
  ListValues v;
  // currentRow is -1 when nothing is selected, and qMax turns that into Kind::None.
  v.kind = ListValues::Kind(qMax(0, m_kinds->currentRow()));
  // A shown level of 3 is returned as level 2.
  v.level = m_level->value() - 1;
  v.restart = m_restart->isChecked();
  v.startFrom = m_start->value();
  return v;
}

} // namespace qv::editor
