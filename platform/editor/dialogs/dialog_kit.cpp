// Rows, buttons and colour choosers shared by the editing dialogs.
#include "platform/editor/dialogs/dialog_kit.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QToolButton>
#include <QWidgetAction>

namespace qv::editor {

// The caption's buddy is the field, so the caption's mnemonic moves focus to it.
QLabel* addRow(QFormLayout* form, const QString& caption, QWidget* field)
{
  auto* label = new QLabel(caption);
  label->setBuddy(field);
  form->addRow(label, field);
  return label;
}

QDialogButtonBox* addOkCancel(QDialog* dialog, QLayout* layout)
{
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(box);
  return box;
}

QSpinBox* spinBox(int min, int max, const QString& suffix)
{
  auto* s = new QSpinBox;
  s->setRange(min, max);
  s->setSuffix(suffix);
  return s;
}

namespace {

constexpr double kDocumentDpi = 96.0;

// Converts pixels at 96 per inch: 96 per inch, 96/25.4 ≈ 3.78 per millimetre and 1 per pixel.
double pixelsPerUnit(DistanceUnit unit)
{
  switch (unit) {
  case DistanceUnit::Inches: return kDocumentDpi;
  case DistanceUnit::Millimeters: return kDocumentDpi / 25.4;
  case DistanceUnit::Pixels: break;
  }
  return 1.0;
}

int decimalsOf(DistanceUnit unit)
{
  return unit == DistanceUnit::Inches ? 2 : unit == DistanceUnit::Millimeters ? 1 : 0;
}

QString suffixOf(DistanceUnit unit)
{
  switch (unit) {
  case DistanceUnit::Inches: return QStringLiteral(" in");
  case DistanceUnit::Millimeters: return QStringLiteral(" mm");
  case DistanceUnit::Pixels: break;
  }
  return QStringLiteral(" px");
}

} // namespace

// The pixel bounds are converted into the shown unit; for example, 0…960 px in inches gives
// 0.00…10.00 in. Inches step by 0.1, the other units by 1.
QDoubleSpinBox* distanceBox(DistanceUnit unit, int minPixels, int maxPixels)
{
  auto* box = new QDoubleSpinBox;
  box->setDecimals(decimalsOf(unit));
  box->setRange(minPixels / pixelsPerUnit(unit), maxPixels / pixelsPerUnit(unit));
  box->setSingleStep(unit == DistanceUnit::Inches ? 0.1 : 1.0);
  box->setSuffix(suffixOf(unit));
  return box;
}

void setDistance(QDoubleSpinBox* box, DistanceUnit unit, int pixels)
{
  box->setValue(pixels / pixelsPerUnit(unit));
}

int distancePixels(const QDoubleSpinBox* box, DistanceUnit unit)
{
  // Rounds back to whole pixels: 0.50 in × 96 gives 48 and 12.7 mm × 3.78 also gives 48.
  return qRound(box->value() * pixelsPerUnit(unit));
}

QString distanceText(DistanceUnit unit, int pixels)
{
  return QString::number(pixels / pixelsPerUnit(unit), 'f', decimalsOf(unit)) + suffixOf(unit);
}

// Fills the 16 custom slots with greys whose three components are equal, taken from the table. It
// runs each time "More Colors..." opens, so any custom colours set earlier are overwritten.
void installCustomColors()
{
  static const int ramp[16] = {0xFF, 0xF0, 0xE4, 0xD6, 0xC8, 0xBB, 0xAE, 0xA0,
                               0x93, 0x86, 0x78, 0x6B, 0x5D, 0x50, 0x28, 0x00};
  for (int i = 0; i < 16; ++i)
    QColorDialog::setCustomColor(i, QColor(ramp[i], ramp[i], ramp[i]));
}

const QList<QColor>& pickerColors()
{
  // Built once, on first use, from the table; the table's order fixes each swatch's place in the
  // grid.
  static const QList<QColor> colors = [] {
    QList<QColor> out;
    const QRgb rgb[40] = {0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333399, 0x333333,
                          0x800000, 0xFF6600, 0x808000, 0x008000, 0x008080, 0x0000FF, 0x666699, 0x808080,
                          0xFF0000, 0xFF9900, 0x99CC00, 0x339966, 0x33CCCC, 0x3366FF, 0x800080, 0x969696,
                          0xFF00FF, 0xFFCC00, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x00CCFF, 0x993366, 0xC0C0C0,
                          0xFF99CC, 0xFFCC99, 0xFFFF99, 0xCCFFCC, 0xCCFFFF, 0x99CCFF, 0xCC99FF, 0xFFFFFF};
    for (QRgb c : rgb)
      out.append(QColor::fromRgb(c));
    return out;
  }();
  return colors;
}

namespace {
QIcon swatch(const QColor& c)
{
  // An invalid colour is drawn as a transparent square. The grey outline runs from 0 to 13 so it
  // stays inside the 14-pixel pixmap.
  QPixmap pm(14, 14);
  pm.fill(c.isValid() ? c : QColor(Qt::transparent));
  QPainter p(&pm);
  p.setPen(Qt::gray);
  p.drawRect(0, 0, 13, 13);
  return QIcon(pm);
}
} // namespace

ColorPickerMenu::ColorPickerMenu(const QString& noneCaption, QWidget* parent) : QMenu(parent)
{
  // The first entry emits an invalid colour, meaning automatic or none.
  addAction(noneCaption, this, [this] { Q_EMIT chosen(QColor()); });
  auto* grid = new QWidget;
  auto* layout = new QGridLayout(grid);
  layout->setSpacing(2);
  layout->setContentsMargins(4, 4, 4, 4);
  const QList<QColor>& colors = pickerColors();
  for (int i = 0; i < colors.size(); ++i) {
    auto* b = new QToolButton;
    b->setAutoRaise(true);
    b->setIcon(swatch(colors[i]));
    b->setToolTip(colors[i].name());
    const QColor c = colors[i];
    // A click inside the embedded grid triggers no menu action, so the button closes the menu
    // itself before emitting.
    connect(b, &QToolButton::clicked, this, [this, c] {
      close();
      Q_EMIT chosen(c);
    });
    // Eight swatches per row: index i goes to row i/8, column i%8, so 40 swatches fill 5 rows.
    layout->addWidget(b, i / 8, i % 8);
  }
  auto* wa = new QWidgetAction(this);
  wa->setDefaultWidget(grid);
  addAction(wa);
  addSeparator();
  addAction(tr("&More Colors..."), this, [this] {
    installCustomColors();
    // The dialog starts from the current colour, or black when there is none. A cancelled dialog
    // returns an invalid colour and emits nothing.
    const QColor c = QColorDialog::getColor(m_current.isValid() ? m_current : Qt::black, parentWidget());
    if (c.isValid())
      Q_EMIT chosen(c);
  });
}

ColorButton::ColorButton(const QString& text, const QString& noneCaption, QWidget* parent)
    : QPushButton(text, parent), m_menu(new ColorPickerMenu(noneCaption, this))
{
  setMenu(m_menu);
  // Just before the menu opens, it is given the button's colour so that "More Colors..." starts
  // from it.
  connect(m_menu, &QMenu::aboutToShow, this, [this] { m_menu->setCurrent(m_color); });
  // A choice updates the swatch and then emits `colorChanged`. `setColor` on its own emits
  // nothing, so setting values from code is silent.
  connect(m_menu, &ColorPickerMenu::chosen, this, [this](const QColor& c) {
    setColor(c);
    Q_EMIT colorChanged(c);
  });
  // The button starts out showing the automatic / none swatch.
  setIcon(swatch(QColor()));
}

void ColorButton::setColor(const QColor& c)
{
  m_color = c;
  setIcon(swatch(c));
}

} // namespace qv::editor
