// The page setup dialog's controls and the unit conversion of its margins. No file formats, no storage.
#include "app/page_setup_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace qv::app {

namespace {

// The combo lists papers in this order; a size not listed here is appended by selectPaper.
const QPageSize::PageSizeId kPapers[] = {QPageSize::A4,     QPageSize::Letter, QPageSize::Legal,
                                         QPageSize::A3,     QPageSize::A5,     QPageSize::B5,
                                         QPageSize::Executive, QPageSize::Tabloid, QPageSize::Envelope10,
                                         QPageSize::EnvelopeDL};

// Stored numbers of the alignments, in the order the combo box lists them.
const struct {
  const char* caption;
  qv::BandAlignment alignment;
} kAlignments[] = {{"Left", qv::BandAlignment::Left}, {"Center", qv::BandAlignment::Center},
                   {"Right", qv::BandAlignment::Right}};

// Upper bound for every margin box, converted to the dialog's unit: 250 mm becomes 9.84 in.
constexpr int kMaxMarginMM = 250;

} // namespace

void fillPaperSizes(QComboBox* combo)
{
  for (QPageSize::PageSizeId id : kPapers)
    combo->addItem(QPageSize::name(id), QVariant::fromValue(QPageSize(id)));
}

// Matches by isEquivalentTo, so a size equal in dimensions selects the listed entry. An unknown
// size is appended once; a later call with the same size finds that entry instead of adding
// another.
void selectPaper(QComboBox* combo, const QPageSize& paper)
{
  for (int i = 0; i < combo->count(); ++i) {
    if (combo->itemData(i).value<QPageSize>().isEquivalentTo(paper)) {
      combo->setCurrentIndex(i);
      return;
    }
  }
  combo->addItem(paper.name(), QVariant::fromValue(paper));
  combo->setCurrentIndex(combo->count() - 1);
}

QPageSize selectedPaper(const QComboBox* combo)
{
  const QVariant data = combo->currentData();
  // Falls back to A4 when the current item carries no page size, such as an empty combo.
  return data.canConvert<QPageSize>() ? data.value<QPageSize>() : QPageSize(QPageSize::A4);
}

PageSetupDialog::PageSetupDialog(qv::Units units, QWidget* parent)
    : QDialog(parent), m_units(units),
      m_chooseFont([](const QFont& current, QWidget* owner) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, current, owner);
        return ok ? std::optional<QFont>(font) : std::nullopt;
      })
{
  setObjectName(QStringLiteral("PageSetupDialog"));
  setWindowTitle(tr("Page Setup"));
  auto* grid = new QGridLayout;
  grid->addWidget(buildPaper(), 0, 0);
  grid->addWidget(buildMargins(), 1, 0);
  grid->addWidget(buildNumbering(), 2, 0);
  grid->addWidget(buildBand(tr("Header"), QStringLiteral("Header"), m_header,
                            &PageSetupDialog::btnHeaderFontClick), 0, 1);
  grid->addWidget(buildBand(tr("Footer"), QStringLiteral("Footer"), m_footer,
                            &PageSetupDialog::btnFooterFontClick), 1, 1);
  auto* legend = new QLabel(legendDisplayText());
  legend->setObjectName(QStringLiteral("lblLegend"));
  legend->setTextFormat(Qt::PlainText);
  legend->setWordWrap(true);
  grid->addWidget(legend, 2, 1);
  grid->setColumnStretch(1, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkBtn"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  // Runs after every build function, since setValues writes into all of the controls they create.
  setValues(PageSetupValues());
}

QGroupBox* PageSetupDialog::buildPaper()
{
  auto* box = new QGroupBox(tr("Paper"));
  m_paper = new QComboBox;
  m_paper->setObjectName(QStringLiteral("cmbPageSize"));
  fillPaperSizes(m_paper);
  m_portrait = new QRadioButton(tr("&Portrait"));
  m_portrait->setObjectName(QStringLiteral("rbPortrait"));
  m_landscape = new QRadioButton(tr("&Landscape"));
  m_landscape->setObjectName(QStringLiteral("rbLandscape"));
  auto* form = new QFormLayout(box);
  form->addRow(tr("Si&ze:"), m_paper);
  auto* orientation = new QHBoxLayout;
  orientation->addWidget(m_portrait);
  orientation->addWidget(m_landscape);
  orientation->addStretch();
  form->addRow(tr("Orientation:"), orientation);
  return box;
}

QGroupBox* PageSetupDialog::buildMargins()
{
  const bool mm = m_units == qv::Units::Millimeters;
  auto* box = new QGroupBox(mm ? tr("Margins (millimeters)") : tr("Margins (inches)"));
  auto* form = new QFormLayout(box);
  const char* names[] = {"seLeftMargin", "seTopMargin", "seRightMargin", "seBottomMargin"};
  static const char* const captions[] = {QT_TR_NOOP("L&eft:"), QT_TR_NOOP("&Top:"), QT_TR_NOOP("&Right:"),
                                         QT_TR_NOOP("&Bottom:")};
  for (int i = 0; i < 4; ++i) {
    auto* spin = new QDoubleSpinBox;
    spin->setObjectName(QLatin1String(names[i]));
    // Millimetres are whole numbers stepped by 1; inches show two decimals stepped by 0.1, the
    // precision marginToUnits rounds to.
    spin->setDecimals(mm ? 0 : 2);
    spin->setSingleStep(mm ? 1.0 : 0.1);
    spin->setRange(0, marginToUnits(kMaxMarginMM, m_units));
    spin->setSuffix(mm ? QStringLiteral(" mm") : QStringLiteral(" in"));
    form->addRow(tr(captions[i]), spin);
    m_margins[i] = spin;
  }
  return box;
}

QGroupBox* PageSetupDialog::buildBand(const QString& title, const QString& prefix, Band& band,
                                      void (PageSetupDialog::*fontClick)())
{
  auto* box = new QGroupBox(title);
  band.text = new QLineEdit;
  // Object names come from the prefix, e.g. "Header" gives edtHeaderText, cmbHeaderAlign,
  // cbHeaderFirstPage, lblHeaderFont and btnHeaderFont.
  band.text->setObjectName(QStringLiteral("edt%1Text").arg(prefix));
  band.alignment = new QComboBox;
  band.alignment->setObjectName(QStringLiteral("cmb%1Align").arg(prefix));
  for (const auto& a : kAlignments)
    band.alignment->addItem(tr(a.caption), int(a.alignment));
  band.firstPage = new QCheckBox(tr("Print on the &first page"));
  band.firstPage->setObjectName(QStringLiteral("cb%1FirstPage").arg(prefix));
  band.fontLabel = new QLabel;
  band.fontLabel->setObjectName(QStringLiteral("lbl%1Font").arg(prefix));
  auto* fontButton = new QPushButton(tr("F&ont..."));
  fontButton->setObjectName(QStringLiteral("btn%1Font").arg(prefix));
  connect(fontButton, &QPushButton::clicked, this, fontClick);
  auto* font = new QHBoxLayout;
  font->addWidget(band.fontLabel, 1);
  font->addWidget(fontButton);
  auto* form = new QFormLayout(box);
  form->addRow(tr("Te&xt:"), band.text);
  form->addRow(tr("&Alignment:"), band.alignment);
  form->addRow(QString(), band.firstPage);
  form->addRow(tr("Font:"), font);
  return box;
}

QGroupBox* PageSetupDialog::buildNumbering()
{
  auto* box = new QGroupBox(tr("Page numbers"));
  m_startFrom = new QSpinBox;
  m_startFrom->setObjectName(QStringLiteral("seStartFrom"));
  m_startFrom->setRange(-99999, 99999);
  auto* label = new QLabel(tr("&Start from:"));
  label->setBuddy(m_startFrom);
  auto* form = new QFormLayout(box);
  form->addRow(label, m_startFrom);
  return box;
}

QString PageSetupDialog::legendText()
{
  // Kept with doubled ampersands and a carriage return; legendDisplayText turns these into single
  // ampersands and a newline for the plain-text label.
  return QStringLiteral("Special character combinations:\r&&p - page number; &&P - count of pages; "
                        "&&d - current date; &&t - current time.");
}

QString PageSetupDialog::legendDisplayText()
{
  QString shown = legendText();
  shown.replace(QLatin1String("&&"), QLatin1String("&"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

double PageSetupDialog::marginToUnits(int millimetres, qv::Units units)
{
  if (units == qv::Units::Millimeters)
    return millimetres;
  // Rounded to hundredths of an inch: 25 mm / 25.4 = 0.984, shown as 0.98.
  return std::round(millimetres / 25.4 * 100.0) / 100.0;
}

int PageSetupDialog::marginFromUnits(double value, qv::Units units)
{
  // Back to whole millimetres: 0.98 in × 25.4 = 24.89, rounded to 25, so a 25 mm margin survives
  // the round trip.
  return int(std::lround(units == qv::Units::Millimeters ? value : value * 25.4));
}

QString PageSetupDialog::fontDescription(const QFont& font)
{
  const QStringList families = font.families();
  // A font with no family names is described as "(default)".
  const QString family = families.isEmpty() ? QStringLiteral("(default)") : families.first();
  return QStringLiteral("%1, %2 pt").arg(family).arg(font.pointSizeF());
}

void PageSetupDialog::setBand(Band& band, const qv::HeaderFooterSettings& settings)
{
  band.text->setText(settings.text);
  const int index = band.alignment->findData(settings.alignment);
  band.alignment->setCurrentIndex(index < 0 ? 0 : index); // any other number prints left-aligned
  band.firstPage->setChecked(settings.printOnFirstPage);
  // Font and color are kept in the Band, not in a widget; the color has no control here and passes
  // through to band() unchanged.
  band.font = settings.font;
  band.color = settings.color;
  band.fontLabel->setText(fontDescription(band.font));
}

qv::HeaderFooterSettings PageSetupDialog::band(const Band& band) const
{
  qv::HeaderFooterSettings s;
  s.text = band.text->text();
  s.alignment = band.alignment->currentData().toInt();
  s.printOnFirstPage = band.firstPage->isChecked();
  s.font = band.font;
  s.color = band.color;
  return s;
}

void PageSetupDialog::setValues(const PageSetupValues& values)
{
  selectPaper(m_paper, values.paper);
  // Each button is set on its own, so an orientation that is neither leaves both unchecked, and
  // values() then reads Portrait.
  m_portrait->setChecked(values.orientation == QPageLayout::Portrait);
  m_landscape->setChecked(values.orientation == QPageLayout::Landscape);
  const qv::PrintMargins& m = values.settings.margins;
  // Same left, top, right, bottom order as the spin boxes built in buildMargins.
  const int mm[] = {m.left, m.top, m.right, m.bottom};
  for (int i = 0; i < 4; ++i)
    m_margins[i]->setValue(marginToUnits(mm[i], m_units));
  setBand(m_header, values.settings.header);
  setBand(m_footer, values.settings.footer);
  m_startFrom->setValue(values.settings.firstPageNumber);
}

PageSetupValues PageSetupDialog::values() const
{
  PageSetupValues v;
  v.paper = selectedPaper(m_paper);
  v.orientation = m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
  // Each box is converted back to whole millimetres, so inch values are stored rounded to the
  // nearest millimetre.
  v.settings.margins = qv::PrintMargins{marginFromUnits(m_margins[0]->value(), m_units),
                                        marginFromUnits(m_margins[1]->value(), m_units),
                                        marginFromUnits(m_margins[2]->value(), m_units),
                                        marginFromUnits(m_margins[3]->value(), m_units)};
  v.settings.header = band(m_header);
  v.settings.footer = band(m_footer);
  v.settings.firstPageNumber = m_startFrom->value();
  return v;
}

void PageSetupDialog::chooseFont(Band& band)
{
  // Goes through m_chooseFont rather than calling QFontDialog directly; the stored band font is
  // the starting choice.
  const std::optional<QFont> chosen = m_chooseFont(band.font, this);
  if (!chosen)
    return;
  band.font = *chosen;
  band.fontLabel->setText(fontDescription(band.font));
}

void PageSetupDialog::btnHeaderFontClick()
{
  chooseFont(m_header);
}

void PageSetupDialog::btnFooterFontClick()
{
  chooseFont(m_footer);
}

} // namespace qv::app
