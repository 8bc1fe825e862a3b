// The page setup dialog: paper and orientation, the four margins in the chosen unit, header and footer (text,
// font, alignment, first-page choice) and the first page number. Shows and returns values; stores nothing.
#pragma once

#include "platform/report/page_settings.h"
#include "settings/preferences.h"

#include <QDialog>
#include <QPageLayout>
#include <QPageSize>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace qv::app {

struct PageSetupValues {
  qv::PageSettings settings;
  QPageSize paper = QPageSize(QPageSize::A4);
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// The paper sizes offered wherever paper is chosen; a paper not in the list is added when shown.
void fillPaperSizes(QComboBox* combo);
void selectPaper(QComboBox* combo, const QPageSize& paper);
QPageSize selectedPaper(const QComboBox* combo);

class PageSetupDialog : public QDialog {
  Q_OBJECT
public:
  // Returns the chosen font, or nothing when the choice was cancelled; tests substitute the font dialog.
  using FontChooser = std::function<std::optional<QFont>(const QFont& current, QWidget* parent)>;

  explicit PageSetupDialog(qv::Units units, QWidget* parent = nullptr);

  void setValues(const PageSetupValues& values);
  PageSetupValues values() const;
  void setFontChooser(FontChooser chooser) { m_chooseFont = std::move(chooser); }

  // The legend as the program states it ("&&" is a literal "&", "\r" a line break) and as the label shows it.
  static QString legendText();
  static QString legendDisplayText();

  // Margin value shown for whole millimetres, and whole millimetres for a shown value, in a unit.
  static double marginToUnits(int millimetres, qv::Units units);
  static int marginFromUnits(double value, qv::Units units);

public Q_SLOTS:
  void btnHeaderFontClick();
  void btnFooterFontClick();

private:
  struct Band {
    QLineEdit* text = nullptr;
    QComboBox* alignment = nullptr;
    QCheckBox* firstPage = nullptr;
    QLabel* fontLabel = nullptr;
    QFont font;
    QColor color;
  };
  QGroupBox* buildPaper();
  QGroupBox* buildMargins();
  QGroupBox* buildBand(const QString& title, const QString& prefix, Band& band, void (PageSetupDialog::*fontClick)());
  QGroupBox* buildNumbering();
  void setBand(Band& band, const qv::HeaderFooterSettings& settings);
  qv::HeaderFooterSettings band(const Band& band) const;
  void chooseFont(Band& band);
  static QString fontDescription(const QFont& font);

  qv::Units m_units;
  QComboBox* m_paper = nullptr;
  QRadioButton* m_portrait = nullptr;
  QRadioButton* m_landscape = nullptr;
  QDoubleSpinBox* m_margins[4] = {}; // left, top, right, bottom
  Band m_header;
  Band m_footer;
  QSpinBox* m_startFrom = nullptr;
  FontChooser m_chooseFont;
};

} // namespace qv::app
