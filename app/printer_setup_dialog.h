// The printer setup dialog of "Select Printer": which installed printer, its paper and orientation. Works on
// a QPrinter handed in; changes it only through apply(). No storage.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPrinter;
class QRadioButton;

namespace qv::app {

class PrinterSetupDialog : public QDialog {
  Q_OBJECT
public:
  // printerNames: the installed printers (the system's list by default).
  explicit PrinterSetupDialog(const QPrinter& printer, QWidget* parent = nullptr);
  PrinterSetupDialog(const QPrinter& printer, const QStringList& printerNames, QWidget* parent = nullptr);

  // Copies the choices onto the printer (the printer name only when a printer is installed).
  void apply(QPrinter& printer) const;

private:
  QComboBox* m_printers = nullptr;
  QComboBox* m_paper = nullptr;
  QRadioButton* m_portrait = nullptr;
  QRadioButton* m_landscape = nullptr;
};

} // namespace qv::app
