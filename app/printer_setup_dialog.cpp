// Printer, paper and orientation choice. No storage.
#include "app/printer_setup_dialog.h"

#include "app/page_setup_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv::app {

// Uses the system's installed printers; the other constructor takes the list directly.
PrinterSetupDialog::PrinterSetupDialog(const QPrinter& printer, QWidget* parent)
    : PrinterSetupDialog(printer, QPrinterInfo::availablePrinterNames(), parent)
{
}

PrinterSetupDialog::PrinterSetupDialog(const QPrinter& printer, const QStringList& printerNames, QWidget* parent)
    : QDialog(parent)
{
  setObjectName(QStringLiteral("PrinterSetupDialog"));
  setWindowTitle(tr("Print Setup"));
  m_printers = new QComboBox;
  m_printers->setObjectName(QStringLiteral("cmbPrinter"));
  m_printers->addItems(printerNames);
  // With no printers, a placeholder entry is shown and the combo is disabled; apply() checks
  // isEnabled, so the placeholder never becomes a printer name.
  if (printerNames.isEmpty()) {
    m_printers->addItem(tr("(no printer installed)"));
    m_printers->setEnabled(false);
  } else {
    // A printer name missing from the list gives index -1, so the first printer is preselected
    // instead.
    const int current = printerNames.indexOf(printer.printerName());
    m_printers->setCurrentIndex(current < 0 ? 0 : current);
  }
  m_paper = new QComboBox;
  m_paper->setObjectName(QStringLiteral("cmbPageSize"));
  fillPaperSizes(m_paper);
  // A paper size not already in the list is added by selectPaper so the printer's current size can
  // still be shown.
  selectPaper(m_paper, printer.pageLayout().pageSize());
  m_portrait = new QRadioButton(tr("&Portrait"));
  m_portrait->setObjectName(QStringLiteral("rbPortrait"));
  m_landscape = new QRadioButton(tr("&Landscape"));
  m_landscape->setObjectName(QStringLiteral("rbLandscape"));
  // Any orientation other than landscape checks Portrait, so exactly one button starts checked.
  const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
  (landscape ? m_landscape : m_portrait)->setChecked(true);

  auto* orientation = new QHBoxLayout;
  orientation->addWidget(m_portrait);
  orientation->addWidget(m_landscape);
  orientation->addStretch();
  auto* form = new QFormLayout;
  form->addRow(tr("&Name:"), m_printers);
  form->addRow(tr("Si&ze:"), m_paper);
  form->addRow(tr("Orientation:"), orientation);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkBtn"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  setMinimumWidth(360);
}

// The printer name is set only when a printer is installed and the choice differs from the current
// one; paper and orientation are always written.
void PrinterSetupDialog::apply(QPrinter& printer) const
{
  if (m_printers->isEnabled() && printer.printerName() != m_printers->currentText())
    printer.setPrinterName(m_printers->currentText());
  printer.setPageSize(selectedPaper(m_paper));
  // Portrait is written whenever Landscape is unchecked.
  printer.setPageOrientation(m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
}

} // namespace qv::app
