// The Table Properties dialog: a Table page and a Cells page.
#include "platform/editor/dialogs/table_properties_dialog.h"

#include "platform/editor/dialogs/dialog_kit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qv::editor {

// Both pages edit one TableValues; the constructor ends by loading the defaults, so a dialog that
// is never given values shows them.
TablePropertiesDialog::TablePropertiesDialog(QWidget* parent) : QDialog(parent)
{
  setWindowTitle(tr("Table Properties"));
  auto* top = new QVBoxLayout(this);
  auto* tabs = new QTabWidget;
  auto* tablePage = new QWidget;
  auto* form = new QFormLayout(tablePage);
  // At 0 the spin box shows "Fit to contents" instead of "0 %", which matches widthPercent 0.
  m_width = spinBox(0, 100, QStringLiteral(" %"));
  m_width->setSpecialValueText(tr("Fit to contents"));
  m_border = spinBox(0, 20, tr(" px"));
  m_borderColor = new ColorButton(tr("Border &color"), tr("Automatic"));
  m_spacing = spinBox(0, 50, tr(" px"));
  m_padding = spinBox(0, 50, tr(" px"));
  m_cellBorder = spinBox(0, 20, tr(" px"));
  m_color = new ColorButton(tr("&Background color"), tr("No Color"));
  m_heading = spinBox(0, 100);
  addRow(form, tr("&Width:"), m_width);
  addRow(form, tr("Bor&der width:"), m_border);
  form->addRow(m_borderColor);
  addRow(form, tr("Cell &spacing:"), m_spacing);
  addRow(form, tr("Cell &padding:"), m_padding);
  addRow(form, tr("Cell b&order width:"), m_cellBorder);
  form->addRow(m_color);
  addRow(form, tr("&Heading rows:"), m_heading);
  tabs->addTab(tablePage, tr("Table"));
  auto* cellPage = new QWidget;
  auto* cellForm = new QFormLayout(cellPage);
  m_cellColor = new ColorButton(tr("Cell backgro&und color"), tr("No Color"));
  m_vAlign = new QComboBox;
  // The item order is the cellVAlign numbering, so the combo index is stored as is: 0 top, 1
  // middle, 2 bottom, 3 default.
  m_vAlign->addItems({tr("Top"), tr("Middle"), tr("Bottom"), tr("Default")});
  cellForm->addRow(m_cellColor);
  addRow(cellForm, tr("&Vertical alignment:"), m_vAlign);
  tabs->addTab(cellPage, tr("Cells"));
  top->addWidget(tabs);
  addOkCancel(this, top);
  setValues(TableValues());
}

void TablePropertiesDialog::setValues(const TableValues& v)
{
  // Each spin box clamps to its range, so a value beyond it, such as a 25 px border, comes back
  // from values() as the maximum, 20.
  m_width->setValue(v.widthPercent);
  m_border->setValue(v.borderWidth);
  m_borderColor->setColor(v.borderColor);
  m_spacing->setValue(v.cellSpacing);
  m_padding->setValue(v.cellPadding);
  m_cellBorder->setValue(v.cellBorderWidth);
  m_color->setColor(v.color);
  m_heading->setValue(v.headingRows);
  m_cellColor->setColor(v.cellColor);
  // Out-of-range alignments are clamped, e.g. 7 shows as Default and -1 as Top, and values() then
  // returns the clamped number.
  m_vAlign->setCurrentIndex(qBound(0, v.cellVAlign, 3));
}

TableValues TablePropertiesDialog::values() const
{
  // Every field is overwritten below, so none of the struct's defaults survive into the result.
  TableValues v;
  v.widthPercent = m_width->value();
  v.borderWidth = m_border->value();
  v.borderColor = m_borderColor->color();
  v.cellSpacing = m_spacing->value();
  v.cellPadding = m_padding->value();
  v.cellBorderWidth = m_cellBorder->value();
  v.color = m_color->color();
  v.headingRows = m_heading->value();
  v.cellColor = m_cellColor->color();
  v.cellVAlign = m_vAlign->currentIndex();
  return v;
}

} // namespace qv::editor
