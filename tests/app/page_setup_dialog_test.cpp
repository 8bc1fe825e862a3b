// The page setup dialog driven through its controls: values shown and read back in millimetres and inches,
// the margin unit conversion, alignment numbers, the first-page switches, the first page number, fonts through
// a substituted font dialog, and the legend.
#include "app/page_setup_dialog.h"
#include "app/printer_setup_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using qv::Units;
using qv::app::PageSetupDialog;
using qv::app::PageSetupValues;

namespace {

// Looks up a named child control of the given type. A missing name is recorded as a non-fatal
// failure that carries the name, and the returned pointer is then null.
template <typename T>
T* child(QWidget& w, const char* name)
{
  T* found = w.findChild<T*>(QLatin1String(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

// Margins are ordered left, top, right, bottom, as the assertions below read them: top 25 shows
// first in seTopMargin. Header alignment 2 is read back as "Center" and footer alignment 1 as
// "Right". The fonts and the footer's first-page switch keep their defaults.
PageSetupValues sample()
{
  PageSetupValues v;
  v.paper = QPageSize(QPageSize::Letter);
  v.orientation = QPageLayout::Landscape;
  v.settings.margins = {20, 25, 13, 26};
  v.settings.header.text = "Page &p of &P.";
  v.settings.header.alignment = 2;
  v.settings.header.printOnFirstPage = false;
  v.settings.footer.text = "&d &t";
  v.settings.footer.alignment = 1;
  v.settings.firstPageNumber = 5;
  return v;
}

} // namespace

TEST(PageSetupDialog, MarginsConvertBetweenMillimetresAndInches)
{
  struct Case {
    const char* name;
    Units units;
    int millimetres;
    double shown;
  };
  // Inch values are millimetres divided by 25.4 and rounded to two decimals. For example, 20 /
  // 25.4 = 0.787 gives 0.79, and 26 / 25.4 = 1.024 gives 1.02. Converting back multiplies and
  // rounds to a whole millimetre: 0.79 * 25.4 = 20.07 gives 20.
  const Case cases[] = {{"mm-20", Units::Millimeters, 20, 20},     {"in-20", Units::Inches, 20, 0.79},
                        {"in-26", Units::Inches, 26, 1.02},        {"in-25", Units::Inches, 25, 0.98},
                        {"in-0", Units::Inches, 0, 0},             {"in-254", Units::Inches, 254, 10.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // EXPECT_DOUBLE_EQ needs the already rounded value, such as 0.79, not the raw quotient 0.787.
    EXPECT_DOUBLE_EQ(PageSetupDialog::marginToUnits(c.millimetres, c.units), c.shown);
    EXPECT_EQ(PageSetupDialog::marginFromUnits(c.shown, c.units), c.millimetres);
  }
  // One hundredth of an inch is 0.254 mm, so rounding to it moves a value by at most 0.127 mm.
  // That is under the half millimetre that would change the whole number read back.
  for (int mm = 0; mm <= 250; ++mm) // two decimals of an inch keep every whole millimetre
    ASSERT_EQ(PageSetupDialog::marginFromUnits(PageSetupDialog::marginToUnits(mm, Units::Inches), Units::Inches), mm);
  // 1.0 in is 25.4 mm, which rounds down to 25. 1.5 in is 38.1 mm, which rounds to 38.
  EXPECT_EQ(PageSetupDialog::marginFromUnits(1.0, Units::Inches), 25);
  EXPECT_EQ(PageSetupDialog::marginFromUnits(1.5, Units::Inches), 38);
}

// The same sample is checked in both units. In inches the top margin shows 0.98 but still reads
// back as 25 mm.
TEST(PageSetupDialog, ShowsTheValuesAndGivesThemBackInEitherUnit)
{
  for (Units units : {Units::Millimeters, Units::Inches}) {
    SCOPED_TRACE(int(units));
    PageSetupDialog dialog(units);
    dialog.setValues(sample());
    const bool mm = units == Units::Millimeters;
    EXPECT_EQ(child<QDoubleSpinBox>(dialog, "seTopMargin")->value(), mm ? 25 : 0.98);
    EXPECT_EQ(child<QDoubleSpinBox>(dialog, "seRightMargin")->suffix(), mm ? " mm" : " in");
    EXPECT_EQ(child<QComboBox>(dialog, "cmbPageSize")->currentText(), "Letter / ANSI A");
    EXPECT_TRUE(child<QRadioButton>(dialog, "rbLandscape")->isChecked());
    EXPECT_EQ(child<QLineEdit>(dialog, "edtHeaderText")->text(), "Page &p of &P.");
    EXPECT_EQ(child<QComboBox>(dialog, "cmbHeaderAlign")->currentText(), "Center");
    EXPECT_EQ(child<QComboBox>(dialog, "cmbFooterAlign")->currentText(), "Right");
    EXPECT_FALSE(child<QCheckBox>(dialog, "cbHeaderFirstPage")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(dialog, "cbFooterFirstPage")->isChecked());
    EXPECT_EQ(child<QSpinBox>(dialog, "seStartFrom")->value(), 5);
    // The label format is "family, size pt", filled from the default header font.
    EXPECT_EQ(child<QLabel>(dialog, "lblHeaderFont")->text(), "Arial, 8 pt");

    const PageSetupValues back = dialog.values();
    EXPECT_EQ(back.settings.margins, sample().settings.margins);
    EXPECT_EQ(back.settings.header.text, sample().settings.header.text);
    EXPECT_EQ(back.settings.header.alignment, 2);
    EXPECT_EQ(back.settings.footer.alignment, 1);
    EXPECT_FALSE(back.settings.header.printOnFirstPage);
    EXPECT_EQ(back.settings.firstPageNumber, 5);
    EXPECT_TRUE(back.paper.isEquivalentTo(QPageSize(QPageSize::Letter)));
    EXPECT_EQ(back.orientation, QPageLayout::Landscape);
  }
}

// From default values, the untouched top and right margins come back as 20 after their round trip
// through 0.79 in. The left margin of 1.5 in becomes 38 mm, and the bottom of 0.5 in (12.7 mm)
// becomes 13. The paper stays A4, and choosing "Center" stores alignment 2.
TEST(PageSetupDialog, EditedControlsBecomeTheValues)
{
  PageSetupDialog dialog(Units::Inches);
  dialog.setValues(PageSetupValues());
  child<QDoubleSpinBox>(dialog, "seLeftMargin")->setValue(1.5);
  child<QDoubleSpinBox>(dialog, "seBottomMargin")->setValue(0.5);
  child<QLineEdit>(dialog, "edtFooterText")->setText("- &p -");
  child<QComboBox>(dialog, "cmbFooterAlign")->setCurrentText("Center");
  child<QCheckBox>(dialog, "cbFooterFirstPage")->setChecked(false);
  child<QSpinBox>(dialog, "seStartFrom")->setValue(12);
  child<QRadioButton>(dialog, "rbLandscape")->setChecked(true);
  const PageSetupValues v = dialog.values();
  EXPECT_EQ(v.settings.margins, (qv::PrintMargins{38, 20, 20, 13}));
  EXPECT_EQ(v.settings.footer.text, "- &p -");
  EXPECT_EQ(v.settings.footer.alignment, 2);
  EXPECT_FALSE(v.settings.footer.printOnFirstPage);
  EXPECT_EQ(v.settings.firstPageNumber, 12);
  EXPECT_EQ(v.orientation, QPageLayout::Landscape);
  EXPECT_TRUE(v.paper.isEquivalentTo(QPageSize(QPageSize::A4)));
}

// A page size outside the combo's list is shown under its own name and read back as an equivalent
// size. An alignment number outside the known ones is shown as "Left".
TEST(PageSetupDialog, AnUnlistedPaperAndAnUnknownAlignmentAreShownSafely)
{
  PageSetupDialog dialog(Units::Millimeters);
  PageSetupValues v;
  v.paper = QPageSize(QSizeF(120, 170), QPageSize::Millimeter, "Card", QPageSize::ExactMatch);
  v.settings.header.alignment = 7; // prints left-aligned
  dialog.setValues(v);
  EXPECT_EQ(child<QComboBox>(dialog, "cmbPageSize")->currentText(), "Card");
  EXPECT_TRUE(dialog.values().paper.isEquivalentTo(v.paper));
  EXPECT_EQ(child<QComboBox>(dialog, "cmbHeaderAlign")->currentText(), "Left");
}

// The substituted chooser records the font it is offered and returns whatever `answer` holds. The
// lambda captures both by reference, so the test can change the answer between clicks.
TEST(PageSetupDialog, FontsComeFromTheFontDialog)
{
  PageSetupDialog dialog(Units::Inches);
  dialog.setValues(PageSetupValues());
  std::optional<QFont> answer = QFont("Times New Roman", 14);
  QFont offered;
  dialog.setFontChooser([&](const QFont& current, QWidget*) {
    offered = current;
    return answer;
  });
  child<QPushButton>(dialog, "btnFooterFont")->click();
  EXPECT_EQ(offered.families().value(0), "Arial");
  EXPECT_EQ(dialog.values().settings.footer.font.families().value(0), "Times New Roman");
  EXPECT_EQ(dialog.values().settings.footer.font.pointSize(), 14);
  EXPECT_EQ(child<QLabel>(dialog, "lblFooterFont")->text(), "Times New Roman, 14 pt");
  EXPECT_EQ(dialog.values().settings.header.font.pointSize(), 8) << "the header keeps its own font";
  answer.reset(); // cancelled
  child<QPushButton>(dialog, "btnFooterFont")->click();
  // An empty answer leaves the footer font at the 14 pt chosen before.
  EXPECT_EQ(dialog.values().settings.footer.font.pointSize(), 14);
}

// The stored legend uses a carriage return and doubled ampersands. The label shows the same text
// with a newline and single ampersands.
TEST(PageSetupDialog, LegendShowsTheCodes)
{
  PageSetupDialog dialog(Units::Inches);
  EXPECT_EQ(PageSetupDialog::legendText(), "Special character combinations:\r&&p - page number; &&P - count of "
                                           "pages; &&d - current date; &&t - current time.");
  EXPECT_EQ(child<QLabel>(dialog, "lblLegend")->text(), "Special character combinations:\n&p - page number; &P - "
                                                        "count of pages; &d - current date; &t - current time.");
}

// With an empty printer list, the printer combo is disabled. selectPaper picks Legal in the paper
// combo, and apply writes both the paper and the orientation onto the given QPrinter.
TEST(PrinterSetupDialog, PaperAndOrientationGoOntoThePrinter)
{
  QPrinter printer;
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  qv::app::PrinterSetupDialog dialog(printer, QStringList{});
  EXPECT_FALSE(child<QComboBox>(dialog, "cmbPrinter")->isEnabled()) << "no printer to choose";
  EXPECT_EQ(child<QComboBox>(dialog, "cmbPageSize")->currentText(), "A4");
  qv::app::selectPaper(child<QComboBox>(dialog, "cmbPageSize"), QPageSize(QPageSize::Legal));
  child<QRadioButton>(dialog, "rbLandscape")->setChecked(true);
  dialog.apply(printer);
  EXPECT_TRUE(printer.pageLayout().pageSize().isEquivalentTo(QPageSize(QPageSize::Legal)));
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
}
