// MainWindow's page layout and printing: the document's page settings, the editor's line width from the printer,
// page setup, printer choice, print, quick print and preview with their status texts. Pagination and drawing
// live in platform/report; nothing here lays out a page. The page codes of RTF files come from the document's
// page lines, which Page Setup writes (formats/).
#include "app/main_window.h"

#include "app/page_setup_dialog.h"
#include "app/printer_setup_dialog.h"
#include "platform/editor/document_bridge.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_action_command.h"
#include "platform/editor/rv_actions_resource.h"
#include "platform/editor/rv_ruler.h"
#include "platform/report/page_geometry.h"
#include "platform/report/print_session.h"
#include "platform/report/printable_area.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace qv::app {

namespace {

// The wait cursor for as long as a print job is being laid out and sent.
struct WaitCursor {
  // Each construction pushes one override cursor and each destruction pops it, so a WaitCursor
  // must live in a scope; the print paths close that scope before any error box is shown, so the
  // box gets the normal cursor.
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// The same printer, paper and output as `stuck`, in a printer object that takes jobs again.
std::shared_ptr<QPrinter> freshPrinter(const QPrinter& stuck)
{
  // Only the output format, the printer name, the output file and the page layout carry over; the
  // document name and print range are set again by printDocument and printPreview before they are
  // used.
  auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(stuck.outputFormat());
  // A printer name is copied only for native output, so a printer writing PDF keeps only its file
  // name.
  if (stuck.outputFormat() == QPrinter::NativeFormat)
    printer->setPrinterName(stuck.printerName());
  printer->setOutputFileName(stuck.outputFileName());
  printer->setPageLayout(stuck.pageLayout());
  return printer;
}

} // namespace

// An empty result means the user declined or cancelled the file dialog, and every caller treats
// empty as "do nothing".
QString MainWindowPrompts::askPdfInsteadOfPrinter(const QString& suggestedPath)
{
  const auto answer = QMessageBox::question(parentWidget, qApp->property("Title").toString(),
                                            MainWindow::tr("No printer is installed. Write a PDF file instead?"));
  if (answer != QMessageBox::Yes)
    return {};
  return QFileDialog::getSaveFileName(parentWidget, MainWindow::tr("Print to PDF File"), suggestedPath,
                                      QStringLiteral("Adobe PDF (*.pdf)"));
}

void MainWindow::connectPrinting()
{
  // Created before anything else here, because readPageProperties, documentPaper and printableArea
  // all dereference m_printer; it is a shared_ptr so printWithPrinter can swap in a fresh one.
  m_printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  // Each time the saved document's file changes, the page settings are read again from the
  // document.
  connect(m_actions->saveAction(), &qv::editor::SaveAction::documentFileChanged, this,
          &MainWindow::readPageProperties);
  struct Command {
    const char* name;
    void (MainWindow::*handler)();
  };
  const Command commands[] = {{"rvActionPrint1", &MainWindow::printDocument},
                              {"rvActionQuickPrint1", &MainWindow::quickPrint},
                              {"rvActionPrintPreview1", &MainWindow::printPreview},
                              {"rvActionPageSetup1", &MainWindow::pageSetup}};
  for (const Command& c : commands) {
    // Actions that are not CommandActions are skipped without notice; the QPointer makes a command
    // that outlives the window do nothing.
    if (auto* a = qobject_cast<qv::editor::CommandAction*>(rv(QLatin1String(c.name))))
      a->setCommand([self = QPointer<MainWindow>(this), handler = c.handler] {
        if (self)
          (self.data()->*handler)();
      });
  }
  // The item() result is used without a check, so both names must exist among the window's items.
  const Command items[] = {{"PageSetup1", &MainWindow::pageSetup}, {"TBItem15", &MainWindow::selectPrinter}};
  for (const Command& c : items) {
    QAction* a = item(QLatin1String(c.name));
    a->setEnabled(true);
    connect(a, &QAction::triggered, this, c.handler);
  }
}

// Page settings ----------------------------------------------------------------------------------------------

void MainWindow::readPageProperties()
{
  const qv::doc::Document shell = qv::editor::documentShell(*m_editor->document());
  // The current settings go in alongside the document's properties, and the result replaces them.
  m_pageSettings = qv::ReadPageProperties(shell.properties, m_pageSettings);
  // A document that states its paper prints on it; the printer keeps it until another paper is chosen.
  if (!m_pageSettings.paperMM.isEmpty() && m_printer->printerState() != QPrinter::Active) {
    m_printer->setPageSize(documentPaper());
    m_printer->setPageOrientation(documentOrientation());
  }
}

QPageSize MainWindow::documentPaper() const
{
  const QSizeF mm = m_pageSettings.paperMM;
  if (mm.isEmpty())
    return m_printer->pageLayout().pageSize();
  // Paper is stored upright: 297×210 mm becomes a 210×297 mm page, and documentOrientation reports
  // Landscape for it; a square sheet counts as portrait.
  return QPageSize(mm.width() > mm.height() ? mm.transposed() : mm, QPageSize::Millimeter);
}

QPageLayout::Orientation MainWindow::documentOrientation() const
{
  const QSizeF mm = m_pageSettings.paperMM;
  if (mm.isEmpty())
    return m_printer->pageLayout().orientation();
  return mm.width() > mm.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

void MainWindow::writePageProperties()
{
  QTextDocument* document = m_editor->document();
  // The flag is put back afterwards, so writing page properties alone never leaves the document
  // showing as changed.
  const bool modified = m_editor->isModified();
  qv::doc::Document shell = qv::editor::documentShell(*document);
  shell.properties = qv::WritePageProperties(m_pageSettings);
  qv::editor::setDocumentShell(*document, shell);
  m_editor->setModified(modified);
}

// Line width ------------------------------------------------------------------------------------------------

std::optional<QSize> MainWindow::printableArea() const
{
  // The real printer is asked first; only when it gives no answer is a page built at
  // kLayoutResolution with zero margins.
  if (const std::optional<QSize> area = qv::printableArea(*m_printer, m_pageSettings.margins,
                                                              m_editor->logicalDpiX(), m_editor->logicalDpiY()))
    return area;
  // No printer answers: the document's paper (or the one last chosen), printable to its edges.
  const QPageLayout page(documentPaper(), documentOrientation(), QMarginsF());
  // This can still return nothing, and updateTextWidth then leaves the line width as it was.
  return qv::printableArea(qv::printerMetrics(page, qv::kLayoutResolution), m_pageSettings.margins,
                              m_editor->logicalDpiX(), m_editor->logicalDpiY());
}

// 0 wraps at the window; otherwise lines are `width` pixels wide, never narrower than the minimum text width.
// The editor's document margin lies inside Qt's wrap width, so it is added back.
void MainWindow::setMaxTextWidth(int width)
{
  // Updates stay off between the mode change and the width change, so the editor is not redrawn at
  // an in-between width.
  m_editor->setUpdatesEnabled(false);
  if (width <= 0) {
    m_editor->setLineWrapMode(QTextEdit::WidgetWidth);
  } else {
    // Both sides of the document margin are added: a margin of 4 with width 600 gives a wrap width
    // of 608, and widths below kMinTextWidth are raised to it first.
    const int margins = 2 * qRound(m_editor->document()->documentMargin());
    m_editor->setLineWrapMode(QTextEdit::FixedPixelWidth);
    m_editor->setLineWrapColumnOrWidth(qMax(qv::kMinTextWidth, width) + margins);
  }
  m_editor->setUpdatesEnabled(true);
  m_editor->viewport()->update();
}

void MainWindow::updateTextWidth()
{
  const bool modified = m_editor->isModified();
  // TBItem54 checked means stretched text: lines wrap at the window, not the page.
  if (item(QStringLiteral("TBItem54"))->isChecked()) {
    setMaxTextWidth(0);
  } else if (const std::optional<QSize> area = printableArea()) {
    const int internalMargins = 2 * qRound(m_editor->document()->documentMargin());
    // The margins are taken off here and added back by setMaxTextWidth, so a printable width of
    // 700 with margin 4 passes 692 and wraps at 700.
    setMaxTextWidth(area->width() - internalMargins);
  }
  // The ruler is refreshed and the Modified flag restored even when no printable area was found.
  m_ruler->refresh();
  m_editor->setModified(modified);
  applyLiveSpelling();
}

void MainWindow::toggleStretched()
{
  // Leaving stretched mode takes the full path through updateTextWidth; entering it only widens
  // the lines and does not rerun live spelling.
  if (!item(QStringLiteral("TBItem54"))->isChecked()) {
    updateTextWidth();
    return;
  }
  const bool modified = m_editor->isModified();
  setMaxTextWidth(0);
  m_ruler->refresh();
  m_editor->setModified(modified);
}

void MainWindow::marginsChanged()
{
  updateTextWidth();
  // Focus moves only when the window is visible, so a call while it is hidden changes just the
  // width.
  if (isVisible())
    m_editor->setFocus();
}

// Page setup and printer -------------------------------------------------------------------------------------

bool MainWindow::runPageSetup()
{
  PageSetupDialog dialog(m_marginUnits, this);
  PageSetupValues shown;
  shown.settings = m_pageSettings;
  // The dialog shows the printer's paper and orientation, not the document's.
  shown.paper = m_printer->pageLayout().pageSize();
  shown.orientation = m_printer->pageLayout().orientation();
  dialog.setValues(shown);
  if (m_prompts->runDialog(dialog) != QDialog::Accepted)
    return false;
  const PageSetupValues chosen = dialog.values();
  // Only header, footer, margins and first page number come back into the settings; the paper and
  // orientation go to the printer.
  m_pageSettings.header = chosen.settings.header;
  m_pageSettings.footer = chosen.settings.footer;
  m_pageSettings.margins = chosen.settings.margins;
  m_pageSettings.firstPageNumber = chosen.settings.firstPageNumber;
  m_printer->setPageSize(chosen.paper);
  m_printer->setPageOrientation(chosen.orientation);
  return true;
}

// Written into the document whether the dialog was confirmed or not.
void MainWindow::pageSetup()
{
  // The dialog's result is ignored: the page lines are written and the width updated even after
  // Cancel.
  runPageSetup();
  writePageProperties();
  updateTextWidth();
}

void MainWindow::selectPrinter()
{
  PrinterSetupDialog dialog(*m_printer, this);
  // The width is updated after Cancel too, since the printable area follows the printer.
  if (m_prompts->runDialog(dialog) == QDialog::Accepted)
    dialog.apply(*m_printer);
  updateTextWidth();
}

// Printing ---------------------------------------------------------------------------------------------------

void MainWindow::showFormattingProgress(int pageCompleted, qv::ProgressStep step)
{
  m_panels[0]->setText(qv::formattingProgressText(pageCompleted, step));
  // Repainting at once lets the text show while the job blocks the event loop; a hidden panel is
  // not painted.
  if (m_panels[0]->isVisible())
    m_panels[0]->repaint();
}

void MainWindow::showPrintingProgress(int pageCompleted, qv::ProgressStep step)
{
  m_panels[0]->setText(qv::printingProgressText(pageCompleted, step));
  if (m_panels[0]->isVisible())
    m_panels[0]->repaint();
}

void MainWindow::printWithPrinter(QPrinter& printer, bool pageRangeFromPrinter)
{
  qv::PrintOptions options;
  options.clipMargins = m_clipMargins;
  // Only the print dialog path takes a page range from the printer; quick print sends every page.
  if (pageRangeFromPrinter)
    options.pages = qv::pageSpanFromPrinter(printer);
  options.formatting = [this](int page, qv::ProgressStep step) { showFormattingProgress(page, step); };
  options.printing = [this](int page, qv::ProgressStep step) { showPrintingProgress(page, step); };
  qv::PrintResult result;
  {
    const WaitCursor wait;
    result = qv::QuickPrint(*m_editor->document(), m_pageSettings, printer, m_docFileName, options);
  }
  if (result.ok)
    return;
  // A printer whose job failed to start can stay "active" and refuse every later change and job.
  if (&printer == m_printer.get() && printer.printerState() != QPrinter::Idle)
    m_printer = freshPrinter(printer);
  m_prompts->showMessage(result.error);
}

bool MainWindow::hasPrintTarget() const
{
  // An output file set on the printer counts as a target even when no printer is installed.
  return !m_printer->outputFileName().isEmpty() || qv::hasInstalledPrinter();
}

QString MainWindow::suggestedPdfPath() const
{
  const QString folder = m_pdfOutputFolder.isEmpty() ? m_personalFolder : m_pdfOutputFolder;
  // "/docs/letter.v1.rtf" gives "letter.v1.pdf" in the PDF output folder, or in the personal
  // folder when no PDF folder is set.
  return QDir(folder).filePath(QFileInfo(m_docFileName).completeBaseName() + QStringLiteral(".pdf"));
}

void MainWindow::printToPdfInstead(const QString& path)
{
  qv::PrintOptions options;
  options.clipMargins = m_clipMargins;
  options.formatting = [this](int page, qv::ProgressStep step) { showFormattingProgress(page, step); };
  options.printing = [this](int page, qv::ProgressStep step) { showPrintingProgress(page, step); };
  qv::PrintResult result;
  {
    const WaitCursor wait;
    // The PDF takes the document's paper and orientation, not the printer's.
    result = qv::PrintToPdfFile(*m_editor->document(), m_pageSettings, documentPaper(), documentOrientation(), path,
                                m_docFileName, options);
  }
  if (!result.ok)
    m_prompts->showMessage(result.error);
}

void MainWindow::quickPrint()
{
  if (!hasPrintTarget()) {
    const QString pdf = m_prompts->askPdfInsteadOfPrinter(suggestedPdfPath());
    // A declined prompt or an empty path prints nothing.
    if (!pdf.isEmpty())
      printToPdfInstead(pdf);
    return;
  }
  printWithPrinter(*m_printer, /*pageRangeFromPrinter=*/false);
}

void MainWindow::printDocument()
{
  m_printer->setDocName(m_docFileName);
  // Each print starts from all pages, and selection and current-page printing are turned off, so
  // the dialog can offer only all pages or a page range.
  m_printer->setPrintRange(QPrinter::AllPages);
  QPrintDialog dialog(m_printer.get(), this);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  if (m_prompts->runDialog(dialog) != QDialog::Accepted)
    return;
  printWithPrinter(*m_printer, /*pageRangeFromPrinter=*/true);
  // The width is updated only after an accepted dialog, since that dialog can change the printer's
  // paper.
  updateTextWidth();
}

void MainWindow::printPreview()
{
  m_printer->setDocName(m_docFileName);
  QPrintPreviewDialog dialog(m_printer.get(), this);
  dialog.setObjectName(QStringLiteral("PrintPreviewDialog"));
  dialog.setWindowTitle(QStringLiteral("Print Preview"));
  // Each paint request lays the document out again for the target printer, so paper or orientation
  // changes made in the preview show up on the next paint.
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
    const qv::PageGeometry geometry = qv::PageGeometry::fromPrinter(*target, m_pageSettings.margins, m_clipMargins);
    const qv::PagePrinter pages(*m_editor->document(), geometry, m_pageSettings,
                                [this](int page, qv::ProgressStep step) { showFormattingProgress(page, step); });
    qv::PrintSession session(target);
    session.printDocument(pages);
    session.finish();
  });
  // The preview gets four fifths of the window's width and nine tenths of its height, at least
  // 800×600: a 1200×900 window gives 960×810.
  dialog.resize(qMax(width() * 4 / 5, 800), qMax(height() * 9 / 10, 600));
  m_prompts->runDialog(dialog);
}

} // namespace qv::app
