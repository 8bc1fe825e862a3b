// The Font dialog: name, size, style, colours, effects, script, scale, spacing and direction of text, taken in
// and given back as FontValues. Widgets only; applying the values is the font action's job.
#pragma once

#include "platform/document/styles.h"
#include "platform/editor/dialogs/dialog_kit.h"

#include <QColor>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QDoubleSpinBox;
class QSpinBox;

namespace qv::editor {

class ColorButton;

struct FontValues {
  enum class Script { Normal, Superscript, Subscript };
  QString family = QStringLiteral("Arial");
  int size = 10; // points
  bool bold = false, italic = false, underline = false, strikeOut = false;
  bool allCaps = false, overline = false;
  QColor color = Qt::black;
  QColor backColor; // invalid: none
  Script script = Script::Normal;
  int charScale = 100;  // percent
  int charSpacing = 0;  // pixels
  doc::BiDiMode direction = doc::BiDiMode::Unspecified;
  bool operator==(const FontValues&) const = default;
};

// Which fields a change touches: only these are applied, so a mixed selection keeps what was not changed.
namespace FontField {
enum : quint32 { Family = 1, Size = 2, Bold = 4, Italic = 8, Underline = 16, StrikeOut = 32, AllCaps = 64,
                 Overline = 128, Color = 256, BackColor = 512, Script = 1024, Scale = 2048, Spacing = 4096,
                 Direction = 8192, All = 16383 };
}
// The fields in which `a` and `b` differ.
quint32 changedFontFields(const FontValues& a, const FontValues& b);

class FontDialog : public QDialog {
  Q_OBJECT
public:
  // Character spacing is shown in `unit`.
  explicit FontDialog(QWidget* parent = nullptr, DistanceUnit unit = DistanceUnit::Pixels);
  void setValues(const FontValues& v);
  FontValues values() const;

private:
  void updateSample();
  QFontComboBox* m_family;
  QSpinBox* m_size;
  QCheckBox *m_bold, *m_italic, *m_underline, *m_strike, *m_caps, *m_overline;
  ColorButton *m_color, *m_back;
  QComboBox* m_script;
  DistanceUnit m_unit;
  QSpinBox* m_scale;
  QDoubleSpinBox* m_spacing;
  QComboBox* m_direction;
  QLabel* m_sample;
};

} // namespace qv::editor
