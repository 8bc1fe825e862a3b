// Bullets and Numbering: the list kind of the selected paragraphs, their level and the number a list starts
// from, in and out as ListValues. Widgets only.
#pragma once

#include <QDialog>

class QCheckBox;
class QListWidget;
class QSpinBox;

namespace qv::editor {

struct ListValues {
  enum class Kind { None, Bullet, Circle, Square, Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman };
  Kind kind = Kind::None;
  int level = 0;        // 0 … 8
  bool restart = false; // start a new numbering at startFrom
  int startFrom = 1;
  bool operator==(const ListValues&) const = default;
};

class ListDialog : public QDialog {
  Q_OBJECT
public:
  explicit ListDialog(QWidget* parent = nullptr);
  void setValues(const ListValues& v);
  ListValues values() const;

private:
  QListWidget* m_kinds;
  QSpinBox *m_level, *m_start;
  QCheckBox* m_restart;
};

} // namespace qv::editor
