// The "Photo Package Printer" dialog: a preview of one Letter page on the left, and tabs to choose a printer,
// size and place the picture (single print, presets, iron-on mirror, photo packages) or build a calendar page.
// A thin window over photo_layout.h: every page it shows or prints is built there.
//
// The caller (the image manager's "Print") makes it per use, gives it the picture and the picture's natural size
// in inches with setPicture(), shows it modally and frees it; nothing is remembered between uses. Printing,
// the printer list and the colour and font choices go through PhotoPrintServices, so tests record print runs
// instead of printing. Controls keep their given names as objectName (TopX, PhotoWidth, M43x5, Label21, …).
#pragma once

#include "imagetools/month_view.h"
#include "imagetools/photo_layout.h"

#include <QDialog>
#include <QMarginsF>

#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace qv::imagetools {

class MonthViewWidget;
class PhotoPreview;

struct PhotoPrinter {
  QString name;
  bool color = true; // the printer's colour mode
  QMarginsF margins;  // what it cannot print on, inches; the preview draws it dotted
};

// One print run: one copy of the page.
struct PhotoPrintJob {
  QString printerName;
  bool color = true;
  PhotoPage page;
  int copy = 1; // 1-based
  int copies = 1;
};

struct PhotoPrintServices {
  std::function<QList<PhotoPrinter>()> printers; // the first is the default
  std::function<QString(QWidget* parent, const PhotoPrintJob& job)> print; // the reason it failed, or empty
  std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)> chooseColor; // nothing: cancelled
  std::function<std::optional<QFont>(QWidget* parent, const QFont& initial)> chooseFont;
  std::function<void(QWidget* parent, const QString& text)> showError;
};

// The real ones: QPrinterInfo's printers plus "Print to PDF file", QPrinter runs, Qt's colour and font dialogs.
PhotoPrintServices defaultPhotoPrintServices();

class PhotoPrintDialog : public QDialog {
  Q_OBJECT
public:
  explicit PhotoPrintDialog(QWidget* parent = nullptr);
  ~PhotoPrintDialog() override;

  // The caller contract: the picture and its natural size in inches, then exec().
  void setPicture(const QImage& image, double widthInches, double heightInches);

  const PhotoPrintServices& services() const { return m_services; }
  void setServices(const PhotoPrintServices& services);

  // What the preview shows and Print sends.
  const PhotoPage& page() const { return m_page; }
  PhotoPreview* preview() const { return m_preview; }
  MonthViewWidget* monthView() const { return m_monthView; }
  QString stateText() const;
  bool isActivated() const { return m_activated; }

  // The handlers, named for what they do.
  void activate();          // the first showing: week start, printer mode, the page from the picture
  void updatePage();        // "Update" on "Image Sizing"
  void resetPage();         // "Reset"
  void changeCalendar();    // "Update" on "Calendar"
  void print();             // both "Print" buttons
  void applyPreset(int index);
  void toggleScale();
  void togglePackage(PhotoPackage package);
  void photoSizeChanged();
  void markUpdateNeeded();  // position, scale, keep aspect, iron-on
  void applyColorMode(int index);
  void printerChanged();
  void weekStartChanged();
  void chooseBackgroundColor();
  void chooseLineColor();
  void chooseDayHeadColor();
  void chooseOffDayColor();
  void chooseDayColor();
  void chooseDayHeadFont();
  void showUpdateState(bool updateNeeded);

protected:
  void showEvent(QShowEvent* event) override;

private:
  void buildLayout();
  QWidget* buildPrintTab();
  QWidget* buildSizingTab();
  QWidget* buildCalendarTab();
  PhotoSettings settingsFromControls() const;
  void showSettings(const PhotoSettings& settings);
  void showPage(const PhotoPage& page);
  void clearPresetChoice();
  QCheckBox* packageBox(PhotoPackage package) const;
  void chooseMonthColor(QColor MonthViewStyle::*color);

  PhotoPrintServices m_services;
  QImage m_picture; // Image1
  double m_pictureWidthInches = 0.25;
  double m_pictureHeightInches = 0.25;
  bool m_activated = false;
  PhotoPage m_page;
  QPageLayout::Orientation m_orientation = QPageLayout::Portrait;

  PhotoPreview* m_preview = nullptr;
  QTabWidget* m_tabs = nullptr;
  QLabel* m_orientationImage = nullptr;
  QButtonGroup* m_modeGroup = nullptr;
  QComboBox* m_printers = nullptr;
  QList<PhotoPrinter> m_printerList;
  QSpinBox* m_copies = nullptr;
  QToolButton* m_printButton = nullptr;
  QDoubleSpinBox* m_topX = nullptr;
  QDoubleSpinBox* m_topY = nullptr;
  QDoubleSpinBox* m_photoHeight = nullptr;
  QDoubleSpinBox* m_photoWidth = nullptr;
  QCheckBox* m_scaleBox = nullptr;
  QDoubleSpinBox* m_scale = nullptr;
  QButtonGroup* m_presets = nullptr;
  QCheckBox* m_reverse = nullptr;
  QList<QCheckBox*> m_packages; // in PhotoPackage order, Handout first
  QCheckBox* m_keepAspect = nullptr;
  QLabel* m_state = nullptr;
  QComboBox* m_weekStart = nullptr;
  MonthViewWidget* m_monthView = nullptr;
};

} // namespace qv::imagetools
