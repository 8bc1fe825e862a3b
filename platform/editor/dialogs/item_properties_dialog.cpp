// The Object Properties dialogs of pictures and horizontal lines.
#include "platform/editor/dialogs/item_properties_dialog.h"

#include "platform/editor/dialogs/dialog_kit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qv::editor {

PicturePropertiesDialog::PicturePropertiesDialog(QWidget* parent) : QDialog(parent)
{
  setWindowTitle(tr("Object Properties"));
  auto* top = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_width = spinBox(0, 10000, tr(" px"));
  m_height = spinBox(0, 10000, tr(" px"));
  // At the minimum, 0, the box shows "Natural" in place of the number, matching PictureValues'
  // rule that 0 means natural size.
  m_width->setSpecialValueText(tr("Natural"));
  m_height->setSpecialValueText(tr("Natural"));
  m_vAlign = new QComboBox;
  // The item index is the vAlign value: 0 baseline, 1 middle of the line.
  m_vAlign->addItems({tr("Baseline"), tr("Middle of the line")});
  m_spacing = spinBox(0, 100, tr(" px"));
  m_alt = new QLineEdit;
  addRow(form, tr("&Width:"), m_width);
  addRow(form, tr("&Height:"), m_height);
  addRow(form, tr("&Vertical alignment:"), m_vAlign);
  addRow(form, tr("&Spacing:"), m_spacing);
  addRow(form, tr("&Alternative text:"), m_alt);
  top->addLayout(form);
  addOkCancel(this, top);
}

void PicturePropertiesDialog::setValues(const PictureValues& v)
{
  // The incoming values are kept whole, so fields that have no widget, such as the natural size,
  // pass through values() unchanged.
  m_in = v;
  m_width->setValue(v.width);
  m_height->setValue(v.height);
  // An out-of-range vAlign is clamped to one of the two items.
  m_vAlign->setCurrentIndex(qBound(0, v.vAlign, 1));
  m_spacing->setValue(v.spacing);
  m_alt->setText(v.altText);
  // The natural size is shown only as a tooltip, and only when a natural width is known.
  if (v.naturalWidth > 0)
    m_width->setToolTip(tr("Natural size %1 x %2").arg(v.naturalWidth).arg(v.naturalHeight));
}

PictureValues PicturePropertiesDialog::values() const
{
  // Starts from the stored copy and overwrites just the edited fields. Before any setValues this
  // is a default PictureValues.
  PictureValues v = m_in;
  v.width = m_width->value();
  v.height = m_height->value();
  v.vAlign = m_vAlign->currentIndex();
  v.spacing = m_spacing->value();
  v.altText = m_alt->text();
  return v;
}

LinePropertiesDialog::LinePropertiesDialog(QWidget* parent) : QDialog(parent)
{
  setWindowTitle(tr("Object Properties"));
  auto* top = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_color = new ColorButton(tr("&Color"), tr("Automatic"));
  m_style = new QComboBox;
  m_style->addItems({tr("Line"), tr("Rectangle"), tr("3D")});
  m_width = spinBox(1, 255, tr(" px"));
  form->addRow(m_color);
  addRow(form, tr("&Style:"), m_style);
  addRow(form, tr("&Width:"), m_width);
  top->addLayout(form);
  addOkCancel(this, top);
  // The line dialog loads its defaults at once, unlike the picture dialog, which waits for
  // setValues.
  setValues(LineValues());
}

void LinePropertiesDialog::setValues(const LineValues& v)
{
  m_color->setColor(v.color);
  // The style is clamped to the three items 0…2, so an unknown value shows as the nearest end.
  m_style->setCurrentIndex(qBound(0, v.style, 2));
  m_width->setValue(v.width);
}

LineValues LinePropertiesDialog::values() const
{
  // The braced list follows LineValues' order: color, style, width.
  return {m_color->color(), m_style->currentIndex(), m_width->value()};
}

} // namespace qv::editor
