// Object Properties: a picture's size, vertical alignment, spacing and alternative text (PictureValues), or a
// horizontal line's colour, style and width (LineValues). Widgets only.
#pragma once

#include <QColor>
#include <QDialog>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace qv::editor {

class ColorButton;

struct PictureValues {
  int width = 0, height = 0; // pixels; 0 = natural size
  int naturalWidth = 0, naturalHeight = 0; // shown, not edited
  int vAlign = 0;            // 0 baseline, 1 middle of the line
  int spacing = 1;
  QString altText;
  bool operator==(const PictureValues&) const = default;
};

struct LineValues {
  QColor color;  // invalid: the text colour
  int style = 0; // 0 plain, 1 rectangle, 2 3-D
  int width = 1; // 1 … 255
  bool operator==(const LineValues&) const = default;
};

class PicturePropertiesDialog : public QDialog {
  Q_OBJECT
public:
  explicit PicturePropertiesDialog(QWidget* parent = nullptr);
  void setValues(const PictureValues& v);
  PictureValues values() const;

private:
  QSpinBox *m_width, *m_height, *m_spacing;
  QComboBox* m_vAlign;
  QLineEdit* m_alt;
  PictureValues m_in;
};

class LinePropertiesDialog : public QDialog {
  Q_OBJECT
public:
  explicit LinePropertiesDialog(QWidget* parent = nullptr);
  void setValues(const LineValues& v);
  LineValues values() const;

private:
  ColorButton* m_color;
  QComboBox* m_style;
  QSpinBox* m_width;
};

} // namespace qv::editor
