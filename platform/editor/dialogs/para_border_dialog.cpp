// The Borders and Shading dialog.
#include "platform/editor/dialogs/para_border_dialog.h"

#include "platform/editor/dialogs/dialog_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGridLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qv::editor {

ParaBorderDialog::ParaBorderDialog(QWidget* parent) : QDialog(parent)
{
  setWindowTitle(tr("Borders and Shading"));
  auto* top = new QVBoxLayout(this);
  auto* border = new QGroupBox(tr("Border"));
  auto* form = new QFormLayout(border);
  m_style = new QComboBox;
  // The item index is cast to and from doc::BorderStyle, so the items must keep that enum's order.
  m_style->addItems({tr("None"), tr("Single"), tr("Double"), tr("Triple"), tr("Thick inside"), tr("Thick outside")});
  m_width = spinBox(1, 20, tr(" px"));
  m_padding = spinBox(0, 100, tr(" px"));
  m_color = new ColorButton(tr("&Color"), tr("Automatic"));
  addRow(form, tr("&Style:"), m_style);
  addRow(form, tr("&Width:"), m_width);
  form->addRow(m_color);
  addRow(form, tr("&Padding:"), m_padding);
  auto* sides = new QGridLayout;
  m_left = new QCheckBox(tr("&Left"));
  m_top = new QCheckBox(tr("&Top"));
  m_right = new QCheckBox(tr("&Right"));
  m_bottom = new QCheckBox(tr("&Bottom"));
  // The side boxes sit around an empty centre: Top above, Left and Right in the middle row, Bottom
  // below.
  sides->addWidget(m_top, 0, 1);
  sides->addWidget(m_left, 1, 0);
  sides->addWidget(m_right, 1, 2);
  sides->addWidget(m_bottom, 2, 1);
  form->addRow(sides);
  top->addWidget(border);
  auto* shading = new QGroupBox(tr("Shading"));
  auto* shadeLayout = new QVBoxLayout(shading);
  m_background = new ColorButton(tr("Back&ground color"), tr("No Color"));
  shadeLayout->addWidget(m_background);
  top->addWidget(shading);
  addOkCancel(this, top);
  setValues(ParaBorderValues());
}

void ParaBorderDialog::setValues(const ParaBorderValues& v)
{
  m_style->setCurrentIndex(int(v.style));
  m_width->setValue(v.width);
  m_color->setColor(v.color);
  m_left->setChecked(v.sides.left);
  m_top->setChecked(v.sides.top);
  m_right->setChecked(v.sides.right);
  m_bottom->setChecked(v.sides.bottom);
  m_padding->setValue(v.padding);
  m_background->setColor(v.background);
}

ParaBorderValues ParaBorderDialog::values() const
{
  ParaBorderValues v;
  v.style = doc::BorderStyle(m_style->currentIndex());
  v.width = m_width->value();
  v.color = m_color->color();
  // The braced values go to doc::Sides' members in their declared order, here given as left,
  // right, top and bottom. setValues uses the member names, so both directions must agree with
  // that order.
  v.sides = {m_left->isChecked(), m_right->isChecked(), m_top->isChecked(), m_bottom->isChecked()};
  v.padding = m_padding->value();
  // An invalid colour means no background, as in ParaBorderValues.
  v.background = m_background->color();
  return v;
}

} // namespace qv::editor
