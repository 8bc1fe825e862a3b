// The about box, also used as the start-up splash: product name, version and the program file's date.
// Reads only the program file and the built-in version; no settings.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace qv::app {

// Product data the version resource held on Windows.
QString productName();
QString fileVersion();
// The program file's modification date as "yyyy.mm.dd" (empty when the file cannot be read).
QString programFileDate(const QString& programPath);

class AboutBox : public QDialog {
  Q_OBJECT
public:
  explicit AboutBox(QWidget* parent = nullptr);
  // Sized to its picture panel, borderless, on top, painted at once.
  void showAsSplash();
  QString versionText() const;
  QString dateText() const;

private:
  QWidget* m_panel;
  QLabel* m_version;
  QLabel* m_date;
  QPushButton* m_ok;
};

} // namespace qv::app
