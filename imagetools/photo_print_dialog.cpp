// The Photo Package Printer dialog: controls, handlers, and the real printing services.
#include "imagetools/photo_print_dialog.h"

#include "imagetools/photo_print_widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv::imagetools {

namespace {

const QString kPdfPrinter = QStringLiteral("Print to PDF file");
const QString kUpdateNeeded = QStringLiteral("(Update Needed)");
const QString kImageReady = QStringLiteral("(Image Ready)");

template <typename W>
W* named(W* widget, const char* name, const QString& hint = {})
{
  widget->setObjectName(QLatin1String(name));
  widget->setToolTip(hint);
  return widget;
}

QDoubleSpinBox* spinEdit(const char* name, int decimals, double step, double low, double high, double value)
{
  auto* edit = named(new QDoubleSpinBox, name);
  edit->setDecimals(decimals);
  edit->setSingleStep(step);
  edit->setRange(low, high);
  edit->setValue(value);
  return edit;
}

QToolButton* toolButton(const char* name, const QString& text, const QString& hint = {})
{
  auto* button = named(new QToolButton, name, hint);
  button->setText(text);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return button;
}

QGroupBox* group(const QString& title, QLayout* layout)
{
  auto* box = new QGroupBox(title);
  box->setLayout(layout);
  return box;
}

// A page in miniature for the orientation image and the package samples.
QPixmap pageSketch(const PhotoPage& page, int height)
{
  const double ppi = height / page.heightInches();
  QPixmap pixmap(int(page.widthInches() * ppi) + 1, height + 1);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.fillRect(QRectF(0, 0, page.widthInches() * ppi, height), Qt::white);
  painter.setPen(Qt::black);
  painter.drawRect(QRectF(0, 0, page.widthInches() * ppi, height));
  painter.setBrush(QColor(0x80, 0xA0, 0xC0));
  for (const PhotoPlacement& p : page.placements)
    painter.drawRect(QRectF(p.inches.x() * ppi, p.inches.y() * ppi, p.inches.width() * ppi, p.inches.height() * ppi));
  return pixmap;
}

QPixmap packageSample(PhotoPackage package)
{
  PhotoSettings s;
  s.package = package;
  s.keepAspect = false;
  QImage tiny(2, 3, QImage::Format_RGB888);
  tiny.fill(Qt::gray);
  return pageSketch(layoutPhotoPage(tiny, s).page, 44);
}

// Grey pictures for a printer run in monochrome where the device cannot be told so (a PDF file).
PhotoPage monochromeCopy(const PhotoPage& page)
{
  PhotoPage grey = page;
  for (PhotoPlacement& p : grey.placements)
    p.image = p.image.convertToFormat(QImage::Format_Grayscale8);
  return grey;
}

QString printOnPrinter(const PhotoPrintJob& job)
{
  const QPrinterInfo info = QPrinterInfo::printerInfo(job.printerName);
  if (info.isNull())
    return QStringLiteral("The printer \"%1\" is not available").arg(job.printerName);
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("<document>"));
  printer.setColorMode(job.color ? QPrinter::Color : QPrinter::GrayScale);
  printer.setDuplex(QPrinter::DuplexNone);
  printer.setFullPage(true);
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), job.page.orientation, QMarginsF()));
  QPainter painter;
  if (!painter.begin(&printer))
    return QStringLiteral("The printer \"%1\" cannot start a print run").arg(job.printerName);
  drawPhotoPage(painter, job.page, printer.resolution());
  if (!painter.end())
    return QStringLiteral("The printer \"%1\" did not finish the print run").arg(job.printerName);
  return {};
}

QString printToPdf(QWidget* parent, const PhotoPrintJob& job)
{
  const QString title = job.copies > 1 ? QStringLiteral("%1 (copy %2 of %3)").arg(kPdfPrinter).arg(job.copy).arg(job.copies)
                                       : kPdfPrinter;
  const QString path = QFileDialog::getSaveFileName(parent, title, QStringLiteral("photo.pdf"),
                                                    QStringLiteral("PDF files (*.pdf)"));
  if (path.isEmpty())
    return {}; // the user chose not to write this copy
  return writePhotoPagePdf(job.color ? job.page : monochromeCopy(job.page), path);
}

} // namespace

PhotoPrintServices defaultPhotoPrintServices()
{
  PhotoPrintServices s;
  s.printers = [] {
    QList<PhotoPrinter> list;
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
      QPageLayout layout = QPrinter(info).pageLayout();
      layout.setUnits(QPageLayout::Inch);
      const PhotoPrinter printer{info.printerName(), info.defaultColorMode() != QPrinter::GrayScale,
                                 layout.minimumMargins()};
      if (info.printerName() == defaultName)
        list.prepend(printer);
      else
        list.append(printer);
    }
    list.append({kPdfPrinter, true, {}});
    return list;
  };
  s.print = [](QWidget* parent, const PhotoPrintJob& job) {
    return job.printerName == kPdfPrinter ? printToPdf(parent, job) : printOnPrinter(job);
  };
  s.chooseColor = [](QWidget* parent, const QColor& initial) -> std::optional<QColor> {
    const QColor c = QColorDialog::getColor(initial, parent);
    return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
  };
  s.chooseFont = [](QWidget* parent, const QFont& initial) -> std::optional<QFont> {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    return ok ? std::optional<QFont>(font) : std::nullopt;
  };
  s.showError = [](QWidget* parent, const QString& text) { QMessageBox::critical(parent, QStringLiteral("Error"), text); };
  return s;
}

PhotoPrintDialog::PhotoPrintDialog(QWidget* parent) : QDialog(parent), m_services(defaultPhotoPrintServices())
{
  setObjectName(QStringLiteral("frmImgPrint"));
  setWindowTitle(QStringLiteral("Photo Package Printer"));
  resize(697, 496);
  buildLayout();
  setServices(m_services);
  showPage(PhotoPage{});
}

PhotoPrintDialog::~PhotoPrintDialog() = default;

void PhotoPrintDialog::setPicture(const QImage& image, double widthInches, double heightInches)
{
  m_picture = image;
  m_pictureWidthInches = widthInches;
  m_pictureHeightInches = heightInches;
}

void PhotoPrintDialog::setServices(const PhotoPrintServices& services)
{
  m_services = services;
  const QSignalBlocker blocker(m_printers);
  m_printers->clear();
  m_printerList = m_services.printers();
  for (const PhotoPrinter& p : std::as_const(m_printerList))
    m_printers->addItem(p.name);
  printerChanged();
}

void PhotoPrintDialog::buildLayout()
{
  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  m_preview = named(new PhotoPreview, "GmPreview1");
  m_preview->setMinimumWidth(300);
  left->addWidget(m_preview, 1);
  auto* close = named(new QPushButton(QStringLiteral("Close")), "BitBtn1");
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  left->addWidget(close, 0, Qt::AlignHCenter);
  top->addLayout(left, 1);

  m_tabs = named(new QTabWidget, "PageControl1");
  m_tabs->addTab(buildPrintTab(), QStringLiteral("Print && Preview"));
  m_tabs->addTab(buildSizingTab(), QStringLiteral("Image Sizing"));
  m_tabs->addTab(buildCalendarTab(), QStringLiteral("Calendar"));
  m_tabs->setCurrentIndex(1);
  top->addWidget(m_tabs);
}

QWidget* PhotoPrintDialog::buildPrintTab()
{
  auto* tab = new QWidget;
  auto* v = new QVBoxLayout(tab);
  auto* zoom = new QGridLayout;
  const struct {
    const char* name;
    const char* text;
    void (PhotoPreview::*apply)();
  } zooms[] = {{"SpeedButton5", "Zoom in", &PhotoPreview::zoomIn},
               {"SpeedButton6", "Zoom out", &PhotoPreview::zoomOut},
               {"BitBtn9", "Zoom to 100%", nullptr},
               {"SpeedButton7", "Fit height", &PhotoPreview::fitHeight},
               {"SpeedButton8", "Fit width", &PhotoPreview::fitWidth},
               {"SpeedButton9", "Fit whole page", &PhotoPreview::fitWholePage}};
  int i = 0;
  for (const auto& z : zooms) {
    QToolButton* button = toolButton(z.name, QLatin1String(z.text));
    if (z.apply)
      connect(button, &QToolButton::clicked, m_preview, z.apply);
    else
      connect(button, &QToolButton::clicked, m_preview, [this] { m_preview->setZoom(100); });
    zoom->addWidget(button, i / 3, i % 3);
    ++i;
  }
  v->addLayout(zoom);

  auto* orientationLayout = new QHBoxLayout;
  m_orientationImage = named(new QLabel, "GmOrientationImage1");
  orientationLayout->addWidget(m_orientationImage);
  auto* mode = new QVBoxLayout;
  m_modeGroup = new QButtonGroup(this);
  const char* modes[] = {"Color", "Monochrome"};
  for (int m = 0; m < 2; ++m) {
    auto* radio = new QRadioButton(QLatin1String(modes[m]));
    m_modeGroup->addButton(radio, m);
    mode->addWidget(radio);
  }
  auto* modeBox = named(group(QStringLiteral("Mode"), mode), "RadioGroup2");
  modeBox->setEnabled(false);
  connect(m_modeGroup, &QButtonGroup::idClicked, this, &PhotoPrintDialog::applyColorMode);
  auto* row = new QHBoxLayout;
  row->addWidget(group(QStringLiteral("Page Orientation"), orientationLayout));
  row->addWidget(modeBox);
  v->addLayout(row);

  m_printers = named(new QComboBox, "GmPrinterList1");
  connect(m_printers, &QComboBox::currentIndexChanged, this, &PhotoPrintDialog::printerChanged);
  auto* printerLayout = new QVBoxLayout;
  printerLayout->addWidget(m_printers);
  v->addWidget(group(QStringLiteral("Printer"), printerLayout));

  m_copies = named(new QSpinBox, "NumberCopies");
  m_copies->setRange(1, 99);
  m_copies->setValue(1);
  auto* copiesLayout = new QHBoxLayout;
  copiesLayout->addWidget(m_copies);
  copiesLayout->addStretch();
  v->addWidget(group(QStringLiteral("Number of Copies"), copiesLayout));

  m_printButton = toolButton("SpeedButton15", QStringLiteral("Print"), QStringLiteral("Send to Printer"));
  m_printButton->setVisible(false);
  connect(m_printButton, &QToolButton::clicked, this, &PhotoPrintDialog::print);
  v->addWidget(m_printButton, 0, Qt::AlignLeft);
  v->addStretch();
  return tab;
}

QWidget* PhotoPrintDialog::buildSizingTab()
{
  auto* tab = new QWidget;
  auto* grid = new QGridLayout(tab);

  m_topX = spinEdit("TopX", 3, 0.125, 0.125, 14, 0.25);
  m_topY = spinEdit("TopY", 3, 0.125, 0, 14, 0.25);
  auto* position = new QFormLayout;
  position->addRow(QStringLiteral("Left"), m_topX);
  position->addRow(QStringLiteral("Top"), m_topY);
  grid->addWidget(group(QStringLiteral("Position (inches)"), position), 0, 0);

  m_photoHeight = spinEdit("PhotoHeight", 2, 0.25, 0.25, 14, 6);
  m_photoWidth = spinEdit("PhotoWidth", 2, 0.25, 0.25, 14, 4);
  auto* size = new QFormLayout;
  size->addRow(QStringLiteral("Height"), m_photoHeight);
  size->addRow(QStringLiteral("Width"), m_photoWidth);
  m_scaleBox = named(new QCheckBox(QStringLiteral("Scale")), "CheckBox1");
  m_scale = spinEdit("Scale", 2, 0.25, 0.25, 50, 1);
  m_scale->setEnabled(false);
  size->addRow(m_scaleBox, m_scale);
  grid->addWidget(group(QStringLiteral("Photo Size (inches)"), size), 0, 1);

  for (QDoubleSpinBox* e : {m_topX, m_topY, m_scale})
    connect(e, &QDoubleSpinBox::valueChanged, this, &PhotoPrintDialog::markUpdateNeeded);
  for (QDoubleSpinBox* e : {m_photoHeight, m_photoWidth})
    connect(e, &QDoubleSpinBox::valueChanged, this, &PhotoPrintDialog::photoSizeChanged);
  connect(m_scaleBox, &QCheckBox::clicked, this, &PhotoPrintDialog::toggleScale);

  auto* presets = new QGridLayout;
  m_presets = new QButtonGroup(this);
  for (int i = 0; i < photoPresets().size(); ++i) {
    auto* radio = new QRadioButton(QLatin1String(photoPresets().at(i).caption));
    m_presets->addButton(radio, i);
    presets->addWidget(radio, i % 4, i / 4);
  }
  connect(m_presets, &QButtonGroup::idClicked, this, &PhotoPrintDialog::applyPreset);
  grid->addWidget(named(group(QStringLiteral(" Presets (height x width) "), presets), "RadioGroup1"), 1, 0);

  auto* options = new QVBoxLayout;
  m_reverse = named(new QCheckBox(QStringLiteral("Iron-on Transfer")), "ReverseIt",
                    QStringLiteral("Reverse the image for printing\nso it appears normal after transfer"));
  connect(m_reverse, &QCheckBox::clicked, this, &PhotoPrintDialog::markUpdateNeeded);
  options->addWidget(m_reverse);
  auto* update = named(new QPushButton(QStringLiteral("Update")), "BitBtn3", QStringLiteral("Apply changes and prepare canvas"));
  connect(update, &QPushButton::clicked, this, &PhotoPrintDialog::updatePage);
  auto* reset = named(new QPushButton(QStringLiteral("Reset")), "BitBtn2", QStringLiteral("Original Image Settings"));
  connect(reset, &QPushButton::clicked, this, &PhotoPrintDialog::resetPage);
  options->addWidget(update);
  options->addWidget(reset);
  m_state = named(new QLabel, "Label21");
  options->addWidget(m_state);
  options->addStretch();
  grid->addLayout(options, 1, 1);

  // The packages in PhotoPackage order; each a check box with its sample picture and size line.
  const struct {
    PhotoPackage package;
    const char* name;
    const char* count;
    const char* size;
    const char* hint;
  } packages[] = {
      {PhotoPackage::Handout, "MHandout", "16", "Handout", "16 handout size photos\n1.75 x 2.5 inches\n(School photo type)"},
      {PhotoPackage::Wallet, "MWallet", "9", "Wallet", "9 wallet size photos\n2.25 x 3.5 inches"},
      {PhotoPackage::Four3x5, "M43x5", "4", "3.5 x 5", "4 - 3.5x5 photos"},
      {PhotoPackage::Three4x6, "M4x6", "3", "4 x 6", "2 - 4x6 photos"},
      {PhotoPackage::Two5x7, "M5x7", "2", "5 x 7", "2 - 5x7 photos"},
      {PhotoPackage::OneAndTwo, "M5x735", "1 -  5 x 7", "2 - 3.5 x 5", "1 - 5x7 photo and\n2 - 3.5x5 photos"},
  };
  // Shown in the form's order: 5 x 7, 4 x 6, 3.5 x 5, the mix, wallet, handout.
  const int shownOrder[] = {4, 3, 2, 5, 1, 0};
  auto* multiple = new QGridLayout;
  m_packages.resize(6);
  for (int column = 0; column < 6; ++column) {
    const auto& p = packages[shownOrder[column]];
    auto* sample = new QLabel;
    sample->setPixmap(packageSample(p.package));
    sample->setToolTip(QLatin1String(p.hint));
    auto* box = named(new QCheckBox(QLatin1String(p.count)), p.name);
    connect(box, &QCheckBox::clicked, this, [this, package = p.package] { togglePackage(package); });
    m_packages[shownOrder[column]] = box;
    multiple->addWidget(sample, 0, column, Qt::AlignHCenter);
    multiple->addWidget(box, 1, column, Qt::AlignHCenter);
    multiple->addWidget(new QLabel(QLatin1String(p.size)), 2, column, Qt::AlignHCenter);
  }
  m_keepAspect = named(new QCheckBox(QStringLiteral("Keep Aspect Ratio")), "KeepAspect");
  m_keepAspect->setChecked(true);
  connect(m_keepAspect, &QCheckBox::clicked, this, &PhotoPrintDialog::markUpdateNeeded);
  multiple->addWidget(m_keepAspect, 3, 0, 1, 6);
  grid->addWidget(group(QStringLiteral(" Multiple Copy Prints "), multiple), 2, 0, 1, 2);
  grid->setRowStretch(3, 1);
  return tab;
}

QWidget* PhotoPrintDialog::buildCalendarTab()
{
  auto* tab = new QWidget;
  auto* v = new QVBoxLayout(tab);
  v->addWidget(named(new QLabel(QStringLiteral("Select the Monthly Calendar to Print then press Update.")), "Label6"));
  auto* note = named(new QLabel(QStringLiteral("Note:\nImages that are more than 24 pixels taller than the width\n"
                                               "will be printed Landscape mode.")),
                     "Label7");
  note->setStyleSheet(QStringLiteral("color: blue"));
  v->addWidget(note);

  auto* colors = new QGridLayout;
  const struct {
    const char* name;
    const char* text;
    void (PhotoPrintDialog::*choose)();
  } buttons[] = {{"btnHeaderColor", "Header", &PhotoPrintDialog::chooseDayHeadColor},
                 {"btnDayColor", "Days", &PhotoPrintDialog::chooseDayColor},
                 {"btnLineColor", "Line", &PhotoPrintDialog::chooseLineColor},
                 {"btnHeaderFont", "Font", &PhotoPrintDialog::chooseDayHeadFont},
                 {"btnBGColor", "BG", &PhotoPrintDialog::chooseBackgroundColor},
                 {"btnOffDayColoor", "OffDay", &PhotoPrintDialog::chooseOffDayColor}};
  int i = 0;
  for (const auto& b : buttons) {
    auto* button = named(new QPushButton(QLatin1String(b.text)), b.name);
    connect(button, &QPushButton::clicked, this, b.choose);
    colors->addWidget(button, i / 3, i % 3);
    ++i;
  }
  v->addLayout(colors);

  m_weekStart = named(new QComboBox, "WeekStartBox");
  m_weekStart->addItems({QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
                         QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday"),
                         QStringLiteral("Sunday")});
  m_weekStart->setCurrentIndex(6);
  connect(m_weekStart, &QComboBox::activated, this, &PhotoPrintDialog::weekStartChanged);
  auto* weekLayout = new QHBoxLayout;
  weekLayout->addWidget(m_weekStart);
  v->addWidget(group(QStringLiteral("Week Start"), weekLayout));

  m_monthView = named(new MonthViewWidget, "VpMonthView1");
  auto* navigation = new QHBoxLayout;
  auto* previous = toolButton("PreviousMonth", QStringLiteral("<"), QStringLiteral("Previous month"));
  auto* next = toolButton("NextMonth", QStringLiteral(">"), QStringLiteral("Next month"));
  connect(previous, &QToolButton::clicked, m_monthView, &MonthViewWidget::showPreviousMonth);
  connect(next, &QToolButton::clicked, m_monthView, &MonthViewWidget::showNextMonth);
  navigation->addWidget(previous);
  navigation->addStretch();
  navigation->addWidget(next);
  v->addLayout(navigation);
  v->addWidget(m_monthView, 1);

  auto* actions = new QHBoxLayout;
  auto* update = named(new QPushButton(QStringLiteral("Update")), "BitBtn5");
  connect(update, &QPushButton::clicked, this, &PhotoPrintDialog::changeCalendar);
  auto* print = toolButton("SpeedButton1", QStringLiteral("Print"), QStringLiteral("Send to Printer"));
  connect(print, &QToolButton::clicked, this, &PhotoPrintDialog::print);
  actions->addWidget(update);
  actions->addWidget(print);
  v->addLayout(actions);
  return tab;
}

void PhotoPrintDialog::showEvent(QShowEvent* event)
{
  QDialog::showEvent(event);
  if (!m_activated)
    activate();
}

void PhotoPrintDialog::activate()
{
  m_weekStart->setCurrentIndex(QLocale().firstDayOfWeek() - 1);
  weekStartChanged();
  m_activated = true;
  printerChanged();
  m_printButton->setVisible(true);
  m_picture = toRgb24(m_picture);
  m_pictureWidthInches = atLeastQuarterInch(m_pictureWidthInches);
  m_pictureHeightInches = atLeastQuarterInch(m_pictureHeightInches);
  {
    const QSignalBlocker w(m_photoWidth), h(m_photoHeight);
    m_photoWidth->setValue(m_pictureWidthInches);
    m_photoHeight->setValue(m_pictureHeightInches);
  }
  updatePage();
}

PhotoSettings PhotoPrintDialog::settingsFromControls() const
{
  PhotoSettings s;
  s.pictureWidthInches = m_pictureWidthInches;
  s.pictureHeightInches = m_pictureHeightInches;
  s.topX = m_topX->value();
  s.topY = m_topY->value();
  s.photoWidth = m_photoWidth->value();
  s.photoHeight = m_photoHeight->value();
  s.scaled = m_scaleBox->isChecked();
  s.scale = m_scale->value();
  s.mirrored = m_reverse->isChecked();
  s.keepAspect = m_keepAspect->isChecked();
  s.orientation = m_orientation;
  // The first ticked in this order chooses, should several be ticked.
  for (PhotoPackage p : {PhotoPackage::Four3x5, PhotoPackage::Three4x6, PhotoPackage::Two5x7, PhotoPackage::OneAndTwo,
                         PhotoPackage::Wallet, PhotoPackage::Handout}) {
    if (packageBox(p)->isChecked()) {
      s.package = p;
      break;
    }
  }
  return s;
}

// Puts values into the controls without running their change handlers, as the layouts and presets do.
void PhotoPrintDialog::showSettings(const PhotoSettings& s)
{
  const QSignalBlocker x(m_topX), y(m_topY), w(m_photoWidth), h(m_photoHeight), sc(m_scale);
  m_topX->setValue(s.topX);
  m_topY->setValue(s.topY);
  m_photoWidth->setValue(s.photoWidth);
  m_photoHeight->setValue(s.photoHeight);
  m_scale->setValue(s.scale);
  m_scaleBox->setChecked(s.scaled);
  m_scale->setEnabled(s.scaled);
  m_photoWidth->setEnabled(!s.scaled);
  m_photoHeight->setEnabled(!s.scaled);
  m_reverse->setChecked(s.mirrored);
  m_keepAspect->setChecked(s.keepAspect);
  for (PhotoPackage p : {PhotoPackage::Handout, PhotoPackage::Wallet, PhotoPackage::Four3x5, PhotoPackage::Three4x6,
                         PhotoPackage::Two5x7, PhotoPackage::OneAndTwo})
    packageBox(p)->setChecked(p == s.package);
  m_orientation = s.orientation;
}

void PhotoPrintDialog::showPage(const PhotoPage& page)
{
  m_page = page;
  m_orientation = page.orientation;
  m_preview->setPage(page);
  PhotoPage blank;
  blank.orientation = page.orientation;
  m_orientationImage->setPixmap(pageSketch(blank, 40));
  m_orientationImage->setToolTip(page.orientation == QPageLayout::Portrait ? QStringLiteral("Portrait")
                                                                            : QStringLiteral("Landscape"));
}

QCheckBox* PhotoPrintDialog::packageBox(PhotoPackage package) const
{
  Q_ASSERT(package != PhotoPackage::None && "only the six packages have a box");
  return m_packages.at(int(package) - 1);
}

void PhotoPrintDialog::clearPresetChoice()
{
  m_presets->setExclusive(false);
  for (QAbstractButton* b : m_presets->buttons())
    b->setChecked(false);
  m_presets->setExclusive(true);
}

QString PhotoPrintDialog::stateText() const
{
  return m_state->text();
}

void PhotoPrintDialog::showUpdateState(bool updateNeeded)
{
  m_state->setText(updateNeeded ? kUpdateNeeded : kImageReady);
  m_state->setStyleSheet(updateNeeded ? QStringLiteral("color: red") : QStringLiteral("color: black"));
}

void PhotoPrintDialog::updatePage()
{
  if (!m_activated)
    return;
  const PhotoLayout layout = layoutPhotoPage(m_picture, settingsFromControls());
  {
    const QSignalBlocker x(m_topX), y(m_topY);
    m_topX->setValue(layout.topX);
    m_topY->setValue(layout.topY);
  }
  showPage(layout.page);
  showUpdateState(false);
}

void PhotoPrintDialog::resetPage()
{
  PhotoSettings current = settingsFromControls();
  current.pictureWidthInches = m_pictureWidthInches;
  current.pictureHeightInches = m_pictureHeightInches;
  showSettings(resetSettings(current));
  clearPresetChoice();
  PhotoPage page;
  page.orientation = m_orientation;
  if (m_activated)
    page = layoutPhotoPage(m_picture, settingsFromControls()).page;
  showPage(page);
  showUpdateState(false);
}

void PhotoPrintDialog::applyPreset(int index)
{
  PhotoSettings s = settingsFromControls();
  if (!qv::imagetools::applyPreset(index, s))
    return;
  showSettings(s);
  m_presets->button(index)->setChecked(true);
  updatePage();
}

void PhotoPrintDialog::toggleScale()
{
  const bool scaled = m_scaleBox->isChecked();
  m_scale->setEnabled(scaled);
  m_photoWidth->setEnabled(!scaled);
  m_photoHeight->setEnabled(!scaled);
  if (scaled) {
    for (QCheckBox* box : std::as_const(m_packages))
      box->setChecked(false);
  }
  clearPresetChoice();
  showUpdateState(true);
}

void PhotoPrintDialog::togglePackage(PhotoPackage package)
{
  if (packageBox(package)->isChecked()) {
    for (QCheckBox* box : std::as_const(m_packages))
      box->setChecked(box == packageBox(package));
    m_scaleBox->setChecked(false);
    m_scale->setEnabled(false);
    m_photoWidth->setEnabled(true);
    m_photoHeight->setEnabled(true);
  }
  showUpdateState(true);
}

void PhotoPrintDialog::photoSizeChanged()
{
  if (!m_activated)
    return;
  clearPresetChoice();
  for (QCheckBox* box : std::as_const(m_packages))
    box->setChecked(false);
  m_scaleBox->setChecked(false);
  m_scale->setEnabled(false);
  showUpdateState(true);
}

void PhotoPrintDialog::markUpdateNeeded()
{
  showUpdateState(true);
}

void PhotoPrintDialog::applyColorMode(int index)
{
  if (QAbstractButton* b = m_modeGroup->button(index == 1 ? 1 : 0))
    b->setChecked(true);
}

void PhotoPrintDialog::printerChanged()
{
  const PhotoPrinter printer = m_printerList.value(m_printers->currentIndex());
  applyColorMode(printer.color ? 0 : 1);
  m_preview->setPrinterMargins(printer.margins);
}

void PhotoPrintDialog::print()
{
  if (m_printers->currentIndex() < 0) {
    m_services.showError(this, QStringLiteral("No printer is available"));
    return;
  }
  PhotoPrintJob job;
  job.printerName = m_printers->currentText();
  job.color = m_modeGroup->checkedId() != 1;
  job.page = m_page;
  job.copies = m_copies->value();
  for (job.copy = 1; job.copy <= job.copies; ++job.copy) {
    const QString error = m_services.print(this, job);
    if (!error.isEmpty()) {
      m_services.showError(this, error);
      return;
    }
  }
}

void PhotoPrintDialog::changeCalendar()
{
  showPage(layoutCalendarPage(m_picture, m_monthView->month(), m_monthView->style()));
}

void PhotoPrintDialog::weekStartChanged()
{
  MonthViewStyle style = m_monthView->style();
  style.firstDayOfWeek = Qt::DayOfWeek(qBound(0, m_weekStart->currentIndex(), 6) + 1);
  m_monthView->setStyle(style);
}

void PhotoPrintDialog::chooseMonthColor(QColor MonthViewStyle::*color)
{
  MonthViewStyle style = m_monthView->style();
  const std::optional<QColor> chosen = m_services.chooseColor(this, style.*color);
  if (!chosen)
    return;
  style.*color = *chosen;
  m_monthView->setStyle(style);
}

void PhotoPrintDialog::chooseBackgroundColor()
{
  chooseMonthColor(&MonthViewStyle::background);
}

void PhotoPrintDialog::chooseLineColor()
{
  chooseMonthColor(&MonthViewStyle::lineColor);
}

void PhotoPrintDialog::chooseDayHeadColor()
{
  chooseMonthColor(&MonthViewStyle::dayHeadColor);
}

void PhotoPrintDialog::chooseOffDayColor()
{
  chooseMonthColor(&MonthViewStyle::offDayColor);
}

void PhotoPrintDialog::chooseDayColor()
{
  MonthViewStyle style = m_monthView->style();
  const std::optional<QColor> chosen = m_services.chooseColor(this, style.dayFontColor);
  if (!chosen)
    return;
  style.dayFontColor = *chosen;
  style.selectedDayColor = *chosen;
  m_monthView->setStyle(style);
}

void PhotoPrintDialog::chooseDayHeadFont()
{
  MonthViewStyle style = m_monthView->style();
  const std::optional<QFont> chosen = m_services.chooseFont(this, style.dayHeadFont);
  if (!chosen)
    return;
  style.dayHeadFont = *chosen;
  m_monthView->setStyle(style);
}

} // namespace qv::imagetools
