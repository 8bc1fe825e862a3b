// The Insert Table dialog and the size picker.
#include "platform/editor/dialogs/insert_table_dialog.h"

#include "platform/editor/dialogs/dialog_kit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qv::editor {

namespace {
// kCell is the pixel pitch of one picker cell, kCaption is the height of the caption strip under
// the grid, and kMaxPicker caps both rows and columns.
constexpr int kCell = 18;
constexpr int kCaption = 20;
constexpr int kMaxPicker = 20;
} // namespace

InsertTableDialog::InsertTableDialog(QWidget* parent) : QDialog(parent)
{
  setWindowTitle(tr("Insert Table"));
  auto* top = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_rows = spinBox(1, 500);
  m_cols = spinBox(1, 64);
  m_autoWidth = new QCheckBox(tr("&Fit to contents"));
  m_width = spinBox(1, 100, QStringLiteral(" %"));
  m_border = spinBox(0, 20, tr(" px"));
  m_padding = spinBox(0, 50, tr(" px"));
  addRow(form, tr("Number of &columns:"), m_cols);
  addRow(form, tr("Number of &rows:"), m_rows);
  form->addRow(m_autoWidth);
  addRow(form, tr("&Width:"), m_width);
  addRow(form, tr("&Border width:"), m_border);
  addRow(form, tr("Cell &padding:"), m_padding);
  // While Fit to contents is checked, the width box is disabled.
  connect(m_autoWidth, &QCheckBox::toggled, m_width, [this](bool on) { m_width->setEnabled(!on); });
  top->addLayout(form);
  addOkCancel(this, top);
  setValues(InsertTableValues());
}

void InsertTableDialog::setValues(const InsertTableValues& v)
{
  m_rows->setValue(v.rows);
  m_cols->setValue(v.cols);
  // A width of zero or less means fit to contents. The width box then shows 100, so unchecking
  // leaves a usable percentage; for example, widthPercent 0 gives a checked box over a disabled
  // 100.
  m_autoWidth->setChecked(v.widthPercent <= 0);
  m_width->setValue(v.widthPercent > 0 ? v.widthPercent : 100);
  // Set explicitly, because toggled does not fire when the checkbox already had that state.
  m_width->setEnabled(v.widthPercent > 0);
  m_border->setValue(v.borderWidth);
  m_padding->setValue(v.cellPadding);
}

InsertTableValues InsertTableDialog::values() const
{
  InsertTableValues v;
  v.rows = m_rows->value();
  v.cols = m_cols->value();
  // Fit to contents is returned as 0, whatever the hidden width box holds.
  v.widthPercent = m_autoWidth->isChecked() ? 0 : m_width->value();
  v.borderWidth = m_border->value();
  v.cellPadding = m_padding->value();
  return v;
}

TableSizePicker::TableSizePicker(QWidget* parent) : QWidget(parent)
{
  // Mouse tracking delivers move events with no button held, so hovering alone marks cells.
  setMouseTracking(true);
  // Strong focus lets the widget receive the arrow and Enter keys.
  setFocusPolicy(Qt::StrongFocus);
  setSize(1, 1);
}

QSize TableSizePicker::sizeHint() const
{
  // The size covers the shown grid plus a 5-pixel margin, and the caption in height. The default 6
  // × 5 grid gives 6·18+5 = 113 by 5·18+20+5 = 115.
  return {m_shownCols * kCell + 5, m_shownRows * kCell + kCaption + 5};
}

void TableSizePicker::setSize(int rows, int cols)
{
  // The marked size is clamped to 1…20 whatever the caller passes, so arrow keys and drags can
  // never leave that range.
  m_rows = qBound(1, rows, kMaxPicker);
  m_cols = qBound(1, cols, kMaxPicker);
  // The grid grows one beyond the marked size, so a larger table is always in reach.
  m_shownRows = qBound(5, m_rows + 1, kMaxPicker);
  // At least 5 rows and 6 columns are shown. Marking 8 columns shows 9, and marking 20 shows 20
  // because the cap wins.
  m_shownCols = qBound(6, m_cols + 1, kMaxPicker);
  // The widget's size is fixed to the hint each time, so it grows and shrinks with the shown grid.
  setFixedSize(sizeHint());
  update();
}

QPoint TableSizePicker::cellAt(const QPoint& pos) const
{
  // Returns the column in x and the row in y, both 1-based and clamped to 1…20. Position (40, 10)
  // gives column 3, row 1, and a point left of or above the grid gives 1.
  return {qBound(1, pos.x() / kCell + 1, kMaxPicker), qBound(1, pos.y() / kCell + 1, kMaxPicker)};
}

void TableSizePicker::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  p.fillRect(rect(), palette().base());
  for (int r = 0; r < m_shownRows; ++r) {
    for (int c = 0; c < m_shownCols; ++c) {
      // Each cell starts 2 pixels into its slot and is 3 pixels smaller than the pitch, leaving a
      // gap between cells.
      const QRect cell(c * kCell + 2, r * kCell + 2, kCell - 3, kCell - 3);
      const bool marked = r < m_rows && c < m_cols;
      p.fillRect(cell, marked ? palette().highlight() : palette().base());
      p.setPen(palette().color(QPalette::Mid));
      p.drawRect(cell);
    }
  }
  p.setPen(palette().color(QPalette::Text));
  // The caption sits in the strip just below the shown rows.
  p.drawText(QRect(0, m_shownRows * kCell + 2, width(), kCaption), Qt::AlignCenter,
             tr("%1 x %2 Table").arg(m_rows).arg(m_cols));
}

void TableSizePicker::mouseMoveEvent(QMouseEvent* e)
{
  const QPoint c = cellAt(e->position().toPoint());
  // cellAt puts the column in x, so the row (y) is passed first to setSize.
  setSize(c.y(), c.x());
}

void TableSizePicker::mouseReleaseEvent(QMouseEvent* e)
{
  const QPoint c = cellAt(e->position().toPoint());
  setSize(c.y(), c.x());
  // The release position is marked first, so the signal carries the cell under the pointer.
  Q_EMIT chosen(m_rows, m_cols);
}

void TableSizePicker::keyPressEvent(QKeyEvent* e)
{
  switch (e->key()) {
  // setSize clamps the result, so pressing Left at one column stays at one.
  case Qt::Key_Left: setSize(m_rows, m_cols - 1); return;
  case Qt::Key_Right: setSize(m_rows, m_cols + 1); return;
  case Qt::Key_Up: setSize(m_rows - 1, m_cols); return;
  case Qt::Key_Down: setSize(m_rows + 1, m_cols); return;
  case Qt::Key_Return:
  case Qt::Key_Enter: Q_EMIT chosen(m_rows, m_cols); return;
  // Other keys go to QWidget so they keep their usual handling.
  default: QWidget::keyPressEvent(e);
  }
}

} // namespace qv::editor
