// Building blocks of the editing dialogs: labelled rows whose mnemonics reach their field, OK/Cancel, a colour
// button and the colour picker of the colour actions. Widgets only; no document access.
#pragma once

#include <QColor>
#include <QMenu>
#include <QPushButton>

class QDialog;
class QDialogButtonBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLayout;
class QSpinBox;

namespace qv::editor {

// A row "caption: field"; the caption's mnemonic focuses the field.
QLabel* addRow(QFormLayout* form, const QString& caption, QWidget* field);
// OK and Cancel at the bottom of `layout`, wired to accept and reject.
QDialogButtonBox* addOkCancel(QDialog* dialog, QLayout* layout);
QSpinBox* spinBox(int min, int max, const QString& suffix = QString());

// The unit dialogs show distances in (the one chosen in Preferences); the document keeps them in pixels at
// 96 per inch.
enum class DistanceUnit { Pixels, Inches, Millimeters };
// A box for a distance of minPixels … maxPixels, shown in `unit`.
QDoubleSpinBox* distanceBox(DistanceUnit unit, int minPixels, int maxPixels);
void setDistance(QDoubleSpinBox* box, DistanceUnit unit, int pixels);
int distancePixels(const QDoubleSpinBox* box, DistanceUnit unit);
// "0.50 in", "12.7 mm", "48 px".
QString distanceText(DistanceUnit unit, int pixels);
// The colour dialog's custom colours: a grey ramp from white to black.
void installCustomColors();

// The colours offered by the drop-down picker: 40 swatches.
const QList<QColor>& pickerColors();

// A drop-down colour picker: swatches, the automatic / no colour entry and "More Colors...". `chosen` gives the
// colour picked (invalid for the automatic entry); closing without a choice emits nothing.
class ColorPickerMenu : public QMenu {
  Q_OBJECT
public:
  ColorPickerMenu(const QString& noneCaption, QWidget* parent = nullptr);
  void setCurrent(const QColor& c) { m_current = c; }

Q_SIGNALS:
  void chosen(const QColor& color);

private:
  QColor m_current;
};

// A push button that shows a colour and opens the picker; invalid colour = automatic / none.
class ColorButton : public QPushButton {
  Q_OBJECT
public:
  ColorButton(const QString& text, const QString& noneCaption, QWidget* parent = nullptr);
  QColor color() const { return m_color; }
  void setColor(const QColor& c);

Q_SIGNALS:
  void colorChanged(const QColor& c);

private:
  QColor m_color;
  ColorPickerMenu* m_menu;
};

} // namespace qv::editor
