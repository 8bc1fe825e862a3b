// Table Properties: the table's width, borders, spacing, padding, colour and heading rows, and the selected
// cells' colour and vertical alignment, in and out as TableValues. Widgets only.
#pragma once

#include <QColor>
#include <QDialog>

class QComboBox;
class QSpinBox;

namespace qv::editor {

class ColorButton;

struct TableValues {
  int widthPercent = 0; // 0: fit to contents
  int borderWidth = 1;
  QColor borderColor = Qt::black;
  int cellSpacing = 2;
  int cellPadding = 1;
  int cellBorderWidth = 1;
  QColor color;        // table background, invalid: none
  int headingRows = 0;
  QColor cellColor;    // background of the selected cells
  int cellVAlign = 3;  // 0 top, 1 middle, 2 bottom, 3 default
  bool operator==(const TableValues&) const = default;
};

class TablePropertiesDialog : public QDialog {
  Q_OBJECT
public:
  explicit TablePropertiesDialog(QWidget* parent = nullptr);
  void setValues(const TableValues& v);
  TableValues values() const;

private:
  QSpinBox *m_width, *m_border, *m_spacing, *m_padding, *m_cellBorder, *m_heading;
  ColorButton *m_borderColor, *m_color, *m_cellColor;
  QComboBox* m_vAlign;
};

} // namespace qv::editor
