// Borders and Shading: the border style, width, colour, sides and padding of paragraphs and their background
// colour, in and out as ParaBorderValues. Widgets only.
#pragma once

#include "platform/document/styles.h"

#include <QColor>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace qv::editor {

class ColorButton;

struct ParaBorderValues {
  doc::BorderStyle style = doc::BorderStyle::None;
  int width = 1;
  QColor color = Qt::black;
  doc::Sides sides;
  int padding = 0;      // the same offset on every side
  QColor background;    // invalid: none
  bool operator==(const ParaBorderValues&) const = default;
};

class ParaBorderDialog : public QDialog {
  Q_OBJECT
public:
  explicit ParaBorderDialog(QWidget* parent = nullptr);
  void setValues(const ParaBorderValues& v);
  ParaBorderValues values() const;

private:
  QComboBox* m_style;
  QSpinBox *m_width, *m_padding;
  ColorButton *m_color, *m_background;
  QCheckBox *m_left, *m_top, *m_right, *m_bottom;
};

} // namespace qv::editor
