// The Font dialog's layout and its values.
#include "platform/editor/dialogs/font_dialog.h"

#include "platform/editor/dialogs/dialog_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qv::editor {

// Compares the fourteen fields one by one and ORs in the FontField bit of each that differs. For
// example, a size change and a bold change give 2 | 4 = 6, and equal values give 0.
// FontField::All, 16383, is the sum of all fourteen bits.
quint32 changedFontFields(const FontValues& a, const FontValues& b)
{
  quint32 m = 0;
  // The lambda captures the mask by reference, so each call adds its bit to the result.
  auto mark = [&m](bool differs, quint32 bit) {
    if (differs)
      m |= bit;
  };
  mark(a.family != b.family, FontField::Family);
  mark(a.size != b.size, FontField::Size);
  mark(a.bold != b.bold, FontField::Bold);
  mark(a.italic != b.italic, FontField::Italic);
  mark(a.underline != b.underline, FontField::Underline);
  mark(a.strikeOut != b.strikeOut, FontField::StrikeOut);
  mark(a.allCaps != b.allCaps, FontField::AllCaps);
  mark(a.overline != b.overline, FontField::Overline);
  mark(a.color != b.color, FontField::Color);
  mark(a.backColor != b.backColor, FontField::BackColor);
  mark(a.script != b.script, FontField::Script);
  mark(a.charScale != b.charScale, FontField::Scale);
  mark(a.charSpacing != b.charSpacing, FontField::Spacing);
  mark(a.direction != b.direction, FontField::Direction);
  return m;
}

FontDialog::FontDialog(QWidget* parent, DistanceUnit unit) : QDialog(parent), m_unit(unit)
{
  setWindowTitle(tr("Font"));
  auto* top = new QVBoxLayout(this);
  auto* fontBox = new QGroupBox(tr("Font"));
  auto* form = new QFormLayout(fontBox);
  m_family = new QFontComboBox;
  m_size = spinBox(1, 1638, tr(" pt"));
  addRow(form, tr("&Name:"), m_family);
  addRow(form, tr("&Size:"), m_size);
  m_color = new ColorButton(tr("&Color"), tr("Automatic"));
  m_back = new ColorButton(tr("&Highlight"), tr("No Color"));
  auto* colors = new QHBoxLayout;
  colors->addWidget(m_color);
  colors->addWidget(m_back);
  form->addRow(colors);
  top->addWidget(fontBox);

  auto* effects = new QGroupBox(tr("Effects"));
  auto* grid = new QGridLayout(effects);
  m_bold = new QCheckBox(tr("&Bold"));
  m_italic = new QCheckBox(tr("&Italic"));
  m_underline = new QCheckBox(tr("&Underline"));
  m_strike = new QCheckBox(tr("S&trikeout"));
  m_caps = new QCheckBox(tr("&All capitals"));
  m_overline = new QCheckBox(tr("&Overline"));
  // The position in this list sets each box's place in the grid: row i / 3, column i % 3. All
  // capitals, at i = 4, lands in row 1, column 1, and the six boxes fill two rows of three.
  const QList<QCheckBox*> boxes{m_bold, m_italic, m_underline, m_strike, m_caps, m_overline};
  for (int i = 0; i < boxes.size(); ++i)
    grid->addWidget(boxes[i], i / 3, i % 3);
  top->addWidget(effects);

  auto* spacingBox = new QGroupBox(tr("Position and spacing"));
  auto* form2 = new QFormLayout(spacingBox);
  m_script = new QComboBox;
  // setValues and values() convert between these indexes and FontValues::Script by casting. The
  // items must therefore stay in the enum's order: Normal, Superscript, Subscript.
  m_script->addItems({tr("Normal"), tr("Superscript"), tr("Subscript")});
  m_scale = spinBox(1, 400, QStringLiteral(" %"));
  m_spacing = distanceBox(m_unit, -100, 100);
  m_spacing->setObjectName(QStringLiteral("seSpacing"));
  m_direction = new QComboBox;
  // These items too are converted to and from doc::BiDiMode by index, so their order must follow
  // that enum.
  m_direction->addItems({tr("Default"), tr("Left to right"), tr("Right to left")});
  addRow(form2, tr("Vertical &position:"), m_script);
  addRow(form2, tr("Sca&le:"), m_scale);
  addRow(form2, tr("Spacin&g:"), m_spacing);
  addRow(form2, tr("&Direction:"), m_direction);
  top->addWidget(spacingBox);

  m_sample = new QLabel(tr("AaBbYyZz"));
  m_sample->setAlignment(Qt::AlignCenter);
  m_sample->setMinimumHeight(48);
  m_sample->setFrameShape(QFrame::StyledPanel);
  top->addWidget(m_sample);
  addOkCancel(this, top);

  // Only these widgets refresh the preview. updateSample reads none of script, scale, spacing or
  // direction.
  for (QCheckBox* b : boxes)
    connect(b, &QCheckBox::toggled, this, &FontDialog::updateSample);
  connect(m_family, &QFontComboBox::currentFontChanged, this, &FontDialog::updateSample);
  connect(m_size, &QSpinBox::valueChanged, this, &FontDialog::updateSample);
  connect(m_color, &ColorButton::colorChanged, this, &FontDialog::updateSample);
  connect(m_back, &ColorButton::colorChanged, this, &FontDialog::updateSample);
  // Called after the connections, so the defaults are loaded through the same path as any later
  // values.
  setValues(FontValues());
}

void FontDialog::setValues(const FontValues& v)
{
  // setCurrentFont picks the closest font in the list. setEditText then puts v.family itself in
  // the edit field, and that field's text is what values() and updateSample read.
  m_family->setCurrentFont(QFont(v.family));
  m_family->setEditText(v.family);
  m_size->setValue(v.size);
  m_bold->setChecked(v.bold);
  m_italic->setChecked(v.italic);
  m_underline->setChecked(v.underline);
  m_strike->setChecked(v.strikeOut);
  m_caps->setChecked(v.allCaps);
  m_overline->setChecked(v.overline);
  m_color->setColor(v.color);
  m_back->setColor(v.backColor);
  m_script->setCurrentIndex(int(v.script));
  m_scale->setValue(v.charScale);
  // charSpacing is held in pixels but shown in m_unit. setDistance here and distancePixels in
  // values() convert the two ways.
  setDistance(m_spacing, m_unit, v.charSpacing);
  m_direction->setCurrentIndex(int(v.direction));
  // Called directly because a setter emits no change signal when the widget already holds that
  // value. The preview would otherwise stay stale.
  updateSample();
}

FontValues FontDialog::values() const
{
  FontValues v;
  v.family = m_family->currentText();
  v.size = m_size->value();
  v.bold = m_bold->isChecked();
  v.italic = m_italic->isChecked();
  v.underline = m_underline->isChecked();
  v.strikeOut = m_strike->isChecked();
  v.allCaps = m_caps->isChecked();
  v.overline = m_overline->isChecked();
  v.color = m_color->color();
  v.backColor = m_back->color();
  v.script = FontValues::Script(m_script->currentIndex());
  v.charScale = m_scale->value();
  v.charSpacing = distancePixels(m_spacing, m_unit);
  v.direction = doc::BiDiMode(m_direction->currentIndex());
  return v;
}

void FontDialog::updateSample()
{
  QFont f(m_family->currentText());
  // Only the preview is limited to 1…72 points, so that it fits the label. A size of 200 previews
  // at 72, while values() still returns 200.
  f.setPointSize(qBound(1, m_size->value(), 72));
  f.setBold(m_bold->isChecked());
  f.setItalic(m_italic->isChecked());
  f.setUnderline(m_underline->isChecked());
  f.setStrikeOut(m_strike->isChecked());
  f.setOverline(m_overline->isChecked());
  // All capitals is previewed through QFont capitalization. The sample text itself is not changed.
  f.setCapitalization(m_caps->isChecked() ? QFont::AllUppercase : QFont::MixedCase);
  m_sample->setFont(f);
  QPalette p = m_sample->palette();
  // An invalid colour is previewed as black text on a white ground.
  p.setColor(QPalette::WindowText, m_color->color().isValid() ? m_color->color() : QColor(Qt::black));
  p.setColor(QPalette::Window, m_back->color().isValid() ? m_back->color() : QColor(Qt::white));
  // Without auto-fill the label would not paint its Window colour, and the highlight would not
  // show.
  m_sample->setAutoFillBackground(true);
  m_sample->setPalette(p);
}

} // namespace qv::editor
