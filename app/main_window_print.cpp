// TForm3's page layout and printing: the document's page settings, the editor's line width from the printer,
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
#include "platform/report/print_session.h"
#include "platform/report/printable_area.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace qv::app {

namespace {

// The wait cursor for as long as a print job is being laid out and sent.
struct WaitCursor {
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// The same printer, paper and output as `stuck`, in a printer object that takes jobs again.
std::shared_ptr<QPrinter> freshPrinter(const QPrinter& stuck)
{
  auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(stuck.outputFormat());
  if (stuck.outputFormat() == QPrinter::NativeFormat)
    printer->setPrinterName(stuck.printerName());
  printer->setOutputFileName(stuck.outputFileName());
  printer->setPageLayout(stuck.pageLayout());
  return printer;
}

} // namespace

void TForm3::connectPrinting()
{
  m_printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  connect(m_actions->saveAction(), &qv::editor::TrvActionSave::documentFileChanged, this,
          &TForm3::ReadPageProperties);
  struct Command {
    const char* name;
    void (TForm3::*handler)();
  };
  const Command commands[] = {{"rvActionPrint1", &TForm3::rvActionPrint1Execute},
                              {"rvActionQuickPrint1", &TForm3::rvActionQuickPrint1Execute},
                              {"rvActionPrintPreview1", &TForm3::rvActionPrintPreview1Execute},
                              {"rvActionPageSetup1", &TForm3::PageSetup1Click}};
  for (const Command& c : commands) {
    if (auto* a = qobject_cast<qv::editor::TrvActionCommand*>(rv(QLatin1String(c.name))))
      a->setCommand([self = QPointer<TForm3>(this), handler = c.handler] {
        if (self)
          (self.data()->*handler)();
      });
  }
  const Command items[] = {{"PageSetup1", &TForm3::PageSetup1Click}, {"TBItem15", &TForm3::TBItem15Click}};
  for (const Command& c : items) {
    QAction* a = item(QLatin1String(c.name));
    a->setEnabled(true);
    connect(a, &QAction::triggered, this, c.handler);
  }
}

// Page settings ----------------------------------------------------------------------------------------------

void TForm3::ReadPageProperties()
{
  const qv::doc::Document shell = qv::editor::documentShell(*RichViewEdit1->document());
  m_pageSettings = qv::ReadPageProperties(shell.properties, m_pageSettings);
}

void TForm3::WritePageProperties()
{
  QTextDocument* document = RichViewEdit1->document();
  const bool modified = RichViewEdit1->isModified();
  qv::doc::Document shell = qv::editor::documentShell(*document);
  shell.properties = qv::WritePageProperties(m_pageSettings);
  qv::editor::setDocumentShell(*document, shell);
  RichViewEdit1->setModified(modified);
}

// Line width ------------------------------------------------------------------------------------------------

std::optional<QSize> TForm3::GetPrintableArea() const
{
  return qv::GetPrintableArea(*m_printer, m_pageSettings.margins, RichViewEdit1->logicalDpiX(),
                              RichViewEdit1->logicalDpiY());
}

// 0 wraps at the window; otherwise lines are `width` pixels wide, never narrower than the minimum text width.
// The editor's document margin lies inside Qt's wrap width, so it is added back.
void TForm3::setMaxTextWidth(int width)
{
  RichViewEdit1->setUpdatesEnabled(false);
  if (width <= 0) {
    RichViewEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
  } else {
    const int margins = 2 * qRound(RichViewEdit1->document()->documentMargin());
    RichViewEdit1->setLineWrapMode(QTextEdit::FixedPixelWidth);
    RichViewEdit1->setLineWrapColumnOrWidth(qMax(qv::kMinTextWidth, width) + margins);
  }
  RichViewEdit1->setUpdatesEnabled(true);
  RichViewEdit1->viewport()->update();
}

void TForm3::UpdateTextWidth()
{
  const bool modified = RichViewEdit1->isModified();
  if (item(QStringLiteral("TBItem54"))->isChecked()) {
    setMaxTextWidth(0);
  } else if (const std::optional<QSize> area = GetPrintableArea()) {
    const int internalMargins = 2 * qRound(RichViewEdit1->document()->documentMargin());
    setMaxTextWidth(area->width() - internalMargins);
  }
  RVRuler1->refresh();
  RichViewEdit1->setModified(modified);
  applyLiveSpelling();
}

void TForm3::TBItem54Click()
{
  if (!item(QStringLiteral("TBItem54"))->isChecked()) {
    UpdateTextWidth();
    return;
  }
  const bool modified = RichViewEdit1->isModified();
  setMaxTextWidth(0);
  RVRuler1->refresh();
  RichViewEdit1->setModified(modified);
}

void TForm3::RVAControlPanel1MarginsChanged()
{
  UpdateTextWidth();
  if (isVisible())
    RichViewEdit1->setFocus();
}

// Page setup and printer -------------------------------------------------------------------------------------

bool TForm3::rvActionPageSetup1Execute()
{
  PageSetupDialog dialog(m_marginUnits, this);
  PageSetupValues shown;
  shown.settings = m_pageSettings;
  shown.paper = m_printer->pageLayout().pageSize();
  shown.orientation = m_printer->pageLayout().orientation();
  dialog.setValues(shown);
  if (m_prompts->runDialog(dialog) != QDialog::Accepted)
    return false;
  const PageSetupValues chosen = dialog.values();
  m_pageSettings.header = chosen.settings.header;
  m_pageSettings.footer = chosen.settings.footer;
  m_pageSettings.margins = chosen.settings.margins;
  m_pageSettings.firstPageNumber = chosen.settings.firstPageNumber;
  m_printer->setPageSize(chosen.paper);
  m_printer->setPageOrientation(chosen.orientation);
  return true;
}

// Written into the document whether the dialog was confirmed or not.
void TForm3::PageSetup1Click()
{
  rvActionPageSetup1Execute();
  WritePageProperties();
  UpdateTextWidth();
}

void TForm3::TBItem15Click()
{
  PrinterSetupDialog dialog(*m_printer, this);
  if (m_prompts->runDialog(dialog) == QDialog::Accepted)
    dialog.apply(*m_printer);
  UpdateTextWidth();
}

// Printing ---------------------------------------------------------------------------------------------------

void TForm3::RVPrint1Formatting(int pageCompleted, qv::ProgressStep step)
{
  m_panels[0]->setText(qv::formattingProgressText(pageCompleted, step));
  if (m_panels[0]->isVisible())
    m_panels[0]->repaint();
}

void TForm3::RVPrint1SendingToPrinter(int pageCompleted, qv::ProgressStep step)
{
  m_panels[0]->setText(qv::printingProgressText(pageCompleted, step));
  if (m_panels[0]->isVisible())
    m_panels[0]->repaint();
}

void TForm3::printWithPrinter(QPrinter& printer, bool pageRangeFromPrinter)
{
  qv::PrintOptions options;
  options.clipMargins = m_clipMargins;
  if (pageRangeFromPrinter)
    options.pages = qv::pageSpanFromPrinter(printer);
  options.formatting = [this](int page, qv::ProgressStep step) { RVPrint1Formatting(page, step); };
  options.printing = [this](int page, qv::ProgressStep step) { RVPrint1SendingToPrinter(page, step); };
  qv::PrintResult result;
  {
    const WaitCursor wait;
    result = qv::QuickPrint(*RichViewEdit1->document(), m_pageSettings, printer, DocFileName, options);
  }
  if (result.ok)
    return;
  // A printer whose job failed to start can stay "active" and refuse every later change and job.
  if (&printer == m_printer.get() && printer.printerState() != QPrinter::Idle)
    m_printer = freshPrinter(printer);
  m_prompts->showMessage(result.error);
}

void TForm3::rvActionQuickPrint1Execute()
{
  printWithPrinter(*m_printer, /*pageRangeFromPrinter=*/false);
}

void TForm3::rvActionPrint1Execute()
{
  m_printer->setDocName(DocFileName);
  m_printer->setPrintRange(QPrinter::AllPages);
  QPrintDialog dialog(m_printer.get(), this);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  if (m_prompts->runDialog(dialog) != QDialog::Accepted)
    return;
  printWithPrinter(*m_printer, /*pageRangeFromPrinter=*/true);
  UpdateTextWidth();
}

void TForm3::rvActionPrintPreview1Execute()
{
  m_printer->setDocName(DocFileName);
  QPrintPreviewDialog dialog(m_printer.get(), this);
  dialog.setObjectName(QStringLiteral("PrintPreviewDialog"));
  dialog.setWindowTitle(QStringLiteral("Print Preview"));
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
    const qv::PageGeometry geometry = qv::PageGeometry::fromPrinter(*target, m_pageSettings.margins, m_clipMargins);
    const qv::PagePrinter pages(*RichViewEdit1->document(), geometry, m_pageSettings,
                                [this](int page, qv::ProgressStep step) { RVPrint1Formatting(page, step); });
    qv::PrintSession session(target);
    session.printDocument(pages);
    session.finish();
  });
  dialog.resize(qMax(width() * 4 / 5, 800), qMax(height() * 9 / 10, 600));
  m_prompts->runDialog(dialog);
}

} // namespace qv::app
