// The Photo Package Printer dialog driven through its controls and handlers: opening, sizes and the state
// text, presets, Scale, packages, iron-on, Reset, the calendar tab and printing with recorded print runs.
#include "imagetools/photo_print_dialog.h"
#include "imagetools/photo_print_widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace qv::imagetools;

namespace {

// Left half black, right half white.
QImage halves(int w, int h)
{
  // The image is Format_RGB32 and filled white, then its left w / 2 columns are painted black, so
  // for an odd width the extra middle column stays white.
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  // The QPainter is a temporary, so it is destroyed at the end of this statement and finishes
  // painting before the image is returned.
  QPainter(&image).fillRect(0, 0, w / 2, h, Qt::black);
  return image;
}

// Each test gets a fresh dialog whose services are lambdas that record what the dialog asks for
// and answer from the fields below, so no real printer or system chooser is involved.
class PhotoDialog : public ::testing::Test {
protected:
  void SetUp() override
  {
    PhotoPrintServices s;
    s.printers = [this] { return printers; };
    // Every print run is recorded, and each one answers with whatever printError holds; only
    // AFailedRunStopsTheCopiesWithItsMessage sets it.
    s.print = [this](QWidget*, const PhotoPrintJob& job) {
      jobs << job;
      return printError;
    };
    // Records the colour each chooser opens at and returns chosenColor; a reset optional stands
    // for Cancel.
    s.chooseColor = [this](QWidget*, const QColor& initial) {
      offeredColors << initial;
      return chosenColor;
    };
    s.chooseFont = [this](QWidget*, const QFont& initial) {
      offeredFonts << initial;
      return chosenFont;
    };
    s.showError = [this](QWidget*, const QString& text) { errors << text; };
    d.setServices(s);
  }
  void open(const QImage& image, double w, double h)
  {
    d.setPicture(image, w, h);
    d.show();
  }
  template <typename T>
  T* control(const char* name) const
  {
    // The lookup is by object name; a missing control is reported with its name as a non-fatal
    // failure, and the null pointer is still returned.
    T* c = d.findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(c) << name;
    return c;
  }
  double value(const char* name) const { return control<QDoubleSpinBox>(name)->value(); }
  void click(const char* name) const { control<QAbstractButton>(name)->click(); }
  QRadioButton* preset(const char* caption) const
  {
    // Presets are found by their caption among RadioGroup1's radio buttons, not by object name.
    for (QRadioButton* r : control<QGroupBox>("RadioGroup1")->findChildren<QRadioButton*>())
      if (r->text() == QLatin1String(caption))
        return r;
    ADD_FAILURE() << caption;
    return nullptr;
  }
  QList<QRectF> rects() const
  {
    // Gathers each placement's rectangle in inches, in page order, so whole layouts can be
    // compared in one expectation.
    QList<QRectF> out;
    for (const PhotoPlacement& p : d.page().placements)
      out << p.inches;
    return out;
  }

  // The order matters: the dialog starts on index 0, whose colour flag is false, and tests switch
  // to index 1 for the colour printer.
  QList<PhotoPrinter> printers = {{"Office Laser", false, {}}, {"Photo Jet", true, {0.25, 0.25, 0.25, 0.5}}};
  QList<PhotoPrintJob> jobs;
  QString printError;
  QStringList errors;
  QList<QColor> offeredColors;
  std::optional<QColor> chosenColor;
  QList<QFont> offeredFonts;
  std::optional<QFont> chosenFont;
  // Declared last, so it is destroyed first, before the lists and values its service lambdas write
  // to.
  PhotoPrintDialog d;
};

TEST_F(PhotoDialog, OpensWithThePicturesNaturalSizeAtAQuarterInch)
{
  EXPECT_EQ(d.windowTitle(), "Photo Package Printer");
  EXPECT_EQ(d.objectName(), "frmImgPrint");
  EXPECT_EQ(d.size(), QSize(697, 496));
  EXPECT_TRUE(control<QToolButton>("SpeedButton15")->isHidden()); // until active
  // The picture is 600 × 400 pixels and 6 × 4 inches; the size edits take the inches and the
  // position takes the quarter-inch default.
  open(halves(600, 400), 6, 4);
  EXPECT_TRUE(d.isActivated());
  EXPECT_EQ(value("PhotoWidth"), 6);
  EXPECT_EQ(value("PhotoHeight"), 4);
  EXPECT_EQ(value("TopX"), 0.25);
  EXPECT_EQ(value("TopY"), 0.25);
  EXPECT_EQ(d.stateText(), "(Image Ready)");
  EXPECT_EQ(control<QLabel>("Label21")->text(), "(Image Ready)");
  EXPECT_EQ(d.page().orientation, QPageLayout::Portrait);
  EXPECT_EQ(rects(), QList<QRectF>{QRectF(0.25, 0.25, 6, 4)});
  // The placement holds an RGB888 copy even though an RGB32 picture was passed in.
  EXPECT_EQ(d.page().placements[0].image.format(), QImage::Format_RGB888);
  EXPECT_EQ(d.preview()->page().placements.size(), 1);
  EXPECT_FALSE(control<QToolButton>("SpeedButton15")->isHidden());
  auto* tabs = control<QTabWidget>("PageControl1");
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Image Sizing");
  EXPECT_EQ(tabs->tabText(0), "Print && Preview");
  EXPECT_EQ(d.preview()->zoom(), 30);
  // The first printer is monochrome: Mode shows it and cannot be changed by hand.
  EXPECT_FALSE(control<QGroupBox>("RadioGroup2")->isEnabled());
  const QList<QRadioButton*> modes = control<QGroupBox>("RadioGroup2")->findChildren<QRadioButton*>();
  ASSERT_EQ(modes.size(), 2);
  EXPECT_TRUE(modes[1]->isChecked());
  EXPECT_EQ(modes[1]->text(), "Monochrome");
  // Choosing the colour printer moves Mode to its first button.
  control<QComboBox>("GmPrinterList1")->setCurrentIndex(1);
  EXPECT_TRUE(modes[0]->isChecked());
}

TEST_F(PhotoDialog, TinyPicturesOpenAtAQuarterInchAndLargeOnesAtTheEditsLimit)
{
  open(halves(10, 10), 0.1, 0.1);
  // 0.1 inch is below the edits' 0.25 minimum, so both sizes and the placement are raised to 0.25.
  EXPECT_EQ(value("PhotoWidth"), 0.25);
  EXPECT_EQ(value("PhotoHeight"), 0.25);
  EXPECT_EQ(rects(), QList<QRectF>{QRectF(0.25, 0.25, 0.25, 0.25)});
}

TEST_F(PhotoDialog, EditsLimitAndRoundWhatTheyAreGiven)
{
  open(halves(3000, 2000), 30, 20);
  EXPECT_EQ(value("PhotoWidth"), 14); // the edits' maximum
  control<QDoubleSpinBox>("TopX")->setValue(0.01);
  // Below its 0.125 minimum TopX is raised to it; TopY keeps three decimals (1.23456 becomes
  // 1.235) and PhotoHeight keeps two (3.14159 becomes 3.14).
  EXPECT_EQ(value("TopX"), 0.125);
  control<QDoubleSpinBox>("TopY")->setValue(1.23456);
  EXPECT_DOUBLE_EQ(value("TopY"), 1.235);
  control<QDoubleSpinBox>("PhotoHeight")->setValue(3.14159);
  EXPECT_DOUBLE_EQ(value("PhotoHeight"), 3.14);
}

TEST_F(PhotoDialog, ChangingASizeOrPositionNeedsAnUpdate)
{
  open(halves(600, 400), 6, 4);
  control<QDoubleSpinBox>("PhotoWidth")->setValue(5);
  EXPECT_EQ(d.stateText(), "(Update Needed)");
  EXPECT_EQ(rects(), QList<QRectF>{QRectF(0.25, 0.25, 6, 4)}); // the page waits for Update
  // BitBtn3 is Update: it rebuilds the page from the edits and brings back "(Image Ready)".
  click("BitBtn3");
  EXPECT_EQ(d.stateText(), "(Image Ready)");
  EXPECT_EQ(rects(), QList<QRectF>{QRectF(0.25, 0.25, 5, 4)});
  control<QDoubleSpinBox>("TopY")->setValue(1);
  EXPECT_EQ(d.stateText(), "(Update Needed)");
  click("BitBtn3");
  EXPECT_EQ(rects(), QList<QRectF>{QRectF(0.25, 1, 5, 4)});
  // Toggling the aspect box also asks for an Update, though no number changed.
  click("KeepAspect");
  EXPECT_EQ(d.stateText(), "(Update Needed)");
}

TEST_F(PhotoDialog, PresetEightByTenTurnsTheSheetAndStaysSelected)
{
  open(halves(600, 400), 6, 4);
  // TopX is moved first to show that the preset puts the picture back at 0.25.
  control<QDoubleSpinBox>("TopX")->setValue(2);
  preset("8 x 10")->click();
  EXPECT_TRUE(preset("8 x 10")->isChecked());
  EXPECT_EQ(d.page().orientation, QPageLayout::Landscape);
  // The preset lays the 10 × 8 print with its long side across, turns the sheet to landscape and
  // applies at once, without Update.
  EXPECT_EQ(rects(), QList<QRectF>{QRectF(0.25, 0.25, 10, 8)});
  EXPECT_EQ(value("PhotoWidth"), 10);
  EXPECT_EQ(value("PhotoHeight"), 8);
  EXPECT_EQ(d.stateText(), "(Image Ready)");
  preset("5 x 7")->click();
  // 7 × 5 lies across a portrait sheet, so the orientation turns back.
  EXPECT_EQ(d.page().orientation, QPageLayout::Portrait);
  EXPECT_EQ(rects(), QList<QRectF>{QRectF(0.25, 0.25, 7, 5)});
  // A size typed by hand is no preset any more.
  control<QDoubleSpinBox>("PhotoHeight")->setValue(4);
  EXPECT_FALSE(preset("5 x 7")->isChecked());
}

TEST_F(PhotoDialog, ScaleReplacesThePhotoSizeAndPackagesExcludeEachOther)
{
  open(halves(600, 400), 6, 4);
  // Ticking Scale (CheckBox1) unticks the 5 x 7 package and disables the size edits in favour of
  // the factor.
  click("M5x7");
  click("CheckBox1");
  EXPECT_TRUE(control<QDoubleSpinBox>("Scale")->isEnabled());
  EXPECT_FALSE(control<QDoubleSpinBox>("PhotoWidth")->isEnabled());
  EXPECT_FALSE(control<QCheckBox>("M5x7")->isChecked());
  EXPECT_EQ(d.stateText(), "(Update Needed)");
  control<QDoubleSpinBox>("Scale")->setValue(1.5);
  click("BitBtn3");
  // Scale 1.5 applied to 6 × 4 gives 9 × 6, placed at the same corner.
  EXPECT_EQ(rects(), QList<QRectF>{QRectF(0.25, 0.25, 9, 6)});

  // Ticking a package unticks Scale and enables the size edits again; package boxes also untick
  // one another.
  click("M4x6");
  EXPECT_FALSE(control<QCheckBox>("CheckBox1")->isChecked());
  EXPECT_FALSE(control<QDoubleSpinBox>("Scale")->isEnabled());
  EXPECT_TRUE(control<QDoubleSpinBox>("PhotoWidth")->isEnabled());
  click("MWallet");
  EXPECT_FALSE(control<QCheckBox>("M4x6")->isChecked());
  EXPECT_TRUE(control<QCheckBox>("MWallet")->isChecked());
  click("BitBtn3");
  // The wallet package lays out nine prints and sets the position edits to 0.5 and 0.2.
  EXPECT_EQ(d.page().placements.size(), 9);
  EXPECT_EQ(value("TopX"), 0.5);
  EXPECT_EQ(value("TopY"), 0.2);
  EXPECT_EQ(d.stateText(), "(Image Ready)");
  // Unticking the only ticked box leaves the single layout.
  click("MWallet");
  EXPECT_EQ(d.stateText(), "(Update Needed)");
  click("BitBtn3");
  EXPECT_EQ(d.page().placements.size(), 1);
}

TEST_F(PhotoDialog, FourPrintsOfALandscapePictureAreTurnedFittedAndMirroredForIronOn)
{
  open(halves(400, 300), 4, 3);
  click("M43x5");
  click("BitBtn3");
  ASSERT_EQ(d.page().placements.size(), 4);
  // The fourth print spans 7.62 - 4.12 = 3.5 by 10.75 - 5.75 = 5 inches, which at 96 pixels per
  // inch is the 336 × 480 image checked below.
  EXPECT_EQ(rects().at(3), QRectF(QPointF(4.12, 5.75), QPointF(7.62, 10.75)));
  // Turned clockwise: the black left half is on top; fitted into 336 × 480 by its height.
  QImage image = d.page().placements[0].image;
  ASSERT_EQ(image.size(), QSize(336, 480));
  EXPECT_EQ(image.pixelColor(168, 100), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(168, 380), QColor(Qt::white));
  // Screenshots are saved only when QV_SHOTS_DIR is set; no expectation depends on them.
  if (qEnvironmentVariableIsSet("QV_SHOTS_DIR"))
    d.grab().save(qEnvironmentVariable("QV_SHOTS_DIR") + "/photo_print_package.png");

  click("ReverseIt");
  EXPECT_EQ(d.stateText(), "(Update Needed)");
  click("BitBtn3");
  // The prints are turned, so a left-right mirror keeps the black half at the top of each one.
  for (const PhotoPlacement& p : d.page().placements) {
    EXPECT_EQ(p.image.pixelColor(168, 100), QColor(Qt::black)); // top and bottom stay
  }
  // Mirroring a single print: the black half goes right.
  click("M43x5");
  click("BitBtn3");
  image = d.page().placements[0].image;
  EXPECT_EQ(image.pixelColor(50, 150), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(350, 150), QColor(Qt::black));
}

TEST_F(PhotoDialog, ResetReturnsToTheOriginalSettings)
{
  open(halves(600, 400), 6, 4);
  preset("8 x 10")->click();
  click("ReverseIt");
  click("KeepAspect");
  click("M5x735");
  click("BitBtn3");
  // BitBtn2 is Reset: it clears the preset, mirror, aspect and package choices and rebuilds the
  // page at once.
  click("BitBtn2");
  EXPECT_EQ(value("PhotoWidth"), 6);
  EXPECT_EQ(value("PhotoHeight"), 4);
  EXPECT_EQ(value("TopX"), 0.25);
  EXPECT_FALSE(control<QCheckBox>("ReverseIt")->isChecked());
  EXPECT_TRUE(control<QCheckBox>("KeepAspect")->isChecked());
  EXPECT_FALSE(control<QCheckBox>("M5x735")->isChecked());
  EXPECT_FALSE(preset("8 x 10")->isChecked());
  ASSERT_EQ(d.page().placements.size(), 1);
  EXPECT_EQ(rects().at(0), QRectF(0.25, 0.25, 6, 4));
  EXPECT_EQ(d.page().placements[0].image.pixelColor(10, 10), QColor(Qt::black)); // not mirrored
  EXPECT_EQ(d.stateText(), "(Image Ready)");
}

TEST_F(PhotoDialog, EachCopyIsASeparatePrintRun)
{
  open(halves(600, 400), 6, 4);
  // Index 1 is the colour printer, so each job reports color as true.
  control<QComboBox>("GmPrinterList1")->setCurrentIndex(1);
  control<QSpinBox>("NumberCopies")->setValue(3);
  // SpeedButton15 prints: three copies give three separate jobs numbered 1 to 3, each carrying the
  // total and the same one-placement page.
  click("SpeedButton15");
  ASSERT_EQ(jobs.size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(jobs[i].copy, i + 1);
    EXPECT_EQ(jobs[i].copies, 3);
    EXPECT_EQ(jobs[i].printerName, "Photo Jet");
    EXPECT_TRUE(jobs[i].color);
    ASSERT_EQ(jobs[i].page.placements.size(), 1);
    EXPECT_EQ(jobs[i].page.placements[0].inches, QRectF(0.25, 0.25, 6, 4));
  }
  if (qEnvironmentVariableIsSet("QV_SHOTS_DIR")) {
    control<QTabWidget>("PageControl1")->setCurrentIndex(0);
    d.grab().save(qEnvironmentVariable("QV_SHOTS_DIR") + "/photo_print_printing.png");
  }
  // The copies spin box stops at 99.
  control<QSpinBox>("NumberCopies")->setValue(150);
  EXPECT_EQ(control<QSpinBox>("NumberCopies")->value(), 99);
}

TEST_F(PhotoDialog, AFailedRunStopsTheCopiesWithItsMessage)
{
  open(halves(600, 400), 6, 4);
  // With print answering this message, the first of four requested copies ends the run: no further
  // jobs are sent and the message reaches showError unchanged.
  printError = "The printer \"Office Laser\" cannot start a print run";
  control<QSpinBox>("NumberCopies")->setValue(4);
  click("SpeedButton1"); // the calendar tab's Print sends the same page
  EXPECT_EQ(jobs.size(), 1);
  EXPECT_FALSE(jobs[0].color); // monochrome printer
  EXPECT_EQ(errors, QStringList{printError});
}

TEST_F(PhotoDialog, CalendarPageFollowsThePictureAndTheMonthViewsColours)
{
  // 400 × 425 pixels is 25 pixels taller than wide, one more than the 24 allowed for portrait, so
  // the calendar page built below is landscape.
  open(halves(400, 425), 4, 4.25);
  d.monthView()->setSelectedDate(QDate(2026, 3, 10));
  chosenColor = QColor(0, 160, 0);
  // The background chooser opens at white, the starting background, and the green picked here
  // shows in the corner of the calendar image.
  click("btnBGColor");
  ASSERT_EQ(offeredColors.size(), 1);
  EXPECT_EQ(offeredColors[0], QColor(Qt::white));
  chosenColor = QColor(200, 0, 0);
  // One day-colour choice sets both the day font colour and the selected day's colour.
  click("btnDayColor");
  EXPECT_EQ(d.monthView()->style().dayFontColor, QColor(200, 0, 0));
  EXPECT_EQ(d.monthView()->style().selectedDayColor, QColor(200, 0, 0));
  chosenColor.reset();
  click("btnLineColor"); // cancelled: unchanged
  EXPECT_EQ(d.monthView()->style().lineColor, QColor(Qt::gray));
  chosenFont = QFont("DejaVu Serif", 20);
  click("btnHeaderFont");
  EXPECT_EQ(d.monthView()->style().dayHeadFont.family(), "DejaVu Serif");

  // BitBtn5 builds the calendar page, with the picture as the first placement and the month image
  // as the second.
  click("BitBtn5");
  EXPECT_EQ(d.page().orientation, QPageLayout::Landscape);
  ASSERT_EQ(d.page().placements.size(), 2);
  const QImage calendar = d.page().placements[1].image;
  ASSERT_EQ(calendar.size(), QSize(528, 672));
  EXPECT_EQ(calendar.pixelColor(3, 3), QColor(0, 160, 0)); // background
  if (qEnvironmentVariableIsSet("QV_SHOTS_DIR")) {
    control<QTabWidget>("PageControl1")->setCurrentIndex(2);
    d.grab().save(qEnvironmentVariable("QV_SHOTS_DIR") + "/photo_print_calendar.png");
  }
  // Another picture, not taller by more than 24 pixels: portrait.
  d.setPicture(halves(400, 424), 4, 4.24);
  click("BitBtn5");
  EXPECT_EQ(d.page().orientation, QPageLayout::Portrait);
  EXPECT_EQ(d.page().placements[1].image.size(), QSize(672, 480));
}

TEST_F(PhotoDialog, WeekStartFollowsTheLocaleAndTheList)
{
  // The default locale only has to be in force while the dialog opens, and it is restored at once
  // so later tests keep their own.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  open(halves(60, 40), 0.6, 0.4);
  QLocale::setDefault(saved);
  auto* box = control<QComboBox>("WeekStartBox");
  EXPECT_EQ(box->currentText(), "Monday");
  EXPECT_EQ(d.monthView()->style().firstDayOfWeek, Qt::Monday);
  box->setCurrentIndex(6);
  // setCurrentIndex does not emit activated, which is the signal the dialog reacts to, so the test
  // emits it itself; index 6 is Sunday.
  emit box->activated(6);
  EXPECT_EQ(d.monthView()->style().firstDayOfWeek, Qt::Sunday);
}

TEST_F(PhotoDialog, PreviewZoomsToItsPresets)
{
  open(halves(600, 400), 6, 4);
  PhotoPreview* preview = d.preview();
  // Starting from 30, SpeedButton5 steps up to 40 and two clicks of SpeedButton6 step down to 20;
  // BitBtn9 sets 100.
  click("SpeedButton5");
  EXPECT_EQ(preview->zoom(), 40);
  click("SpeedButton6");
  click("SpeedButton6");
  EXPECT_EQ(preview->zoom(), 20);
  click("BitBtn9");
  EXPECT_EQ(preview->zoom(), 100);
  click("SpeedButton8");
  const int width = preview->zoom();
  click("SpeedButton7");
  const int height = preview->zoom();
  // SpeedButton9 picks the smaller of the zooms SpeedButton8 and SpeedButton7 give, and for this
  // page that is under 100.
  click("SpeedButton9");
  EXPECT_EQ(preview->zoom(), qMin(width, height));
  EXPECT_LT(preview->zoom(), 100);
  // The preview draws the picture where the page has it: the black half at the top-left.
  click("BitBtn9");
  // At zoom 100 an inch is logicalDpiX pixels, so 0.5 inch plus the 10 pixels the test adds lands
  // in the black half (0.25 to 3.25 inches) and 5.5 inches lands in the white half.
  const QImage shot = preview->widget()->grab().toImage();
  const double ppi = preview->logicalDpiX();
  EXPECT_EQ(shot.pixelColor(10 + int(0.5 * ppi), 10 + int(0.5 * ppi)), QColor(Qt::black));
  EXPECT_EQ(shot.pixelColor(10 + int(5.5 * ppi), 10 + int(0.5 * ppi)), QColor(Qt::white));
  if (qEnvironmentVariableIsSet("QV_SHOTS_DIR"))
    d.grab().save(qEnvironmentVariable("QV_SHOTS_DIR") + "/photo_print_dialog.png");
}

} // namespace

namespace {

TEST(PhotoPrintServicesTest, ThePrinterListEndsWithAPdfFile)
{
  // The default services list the system's printers with a PDF-file entry last, marked as colour.
  const QList<PhotoPrinter> printers = defaultPhotoPrintServices().printers();
  ASSERT_FALSE(printers.isEmpty());
  EXPECT_EQ(printers.last().name, "Print to PDF file");
  EXPECT_TRUE(printers.last().color);
  // A printer that went away between listing and printing is a message, not a crash or a silent success.
  PhotoPrintJob job;
  // An unknown printer name makes print return this message instead of printing.
  job.printerName = "No Such Printer 7f3a";
  EXPECT_EQ(defaultPhotoPrintServices().print(nullptr, job), "The printer \"No Such Printer 7f3a\" is not available");
}

} // namespace
