// Tools › PDF Wizard: the wizard is made for each use and freed when it closes, so it starts on its first page
// with no remembered passwords; a protected file is asked for through the window's own password prompt.
#include "app/main_window.h"

#include "pdftools/pdf_wizard.h"
#include "platform/editor/rich_view_edit.h"

namespace qv::app {

void MainWindow::runPdfWizard()
{
  qv::pdftools::PdfWizard wizard(nullptr, this);
  qv::pdftools::PdfWizardServices services = wizard.services();
  services.askPassword = [this](QWidget*, QString* password) { return askPdfPassword(*password); };
  wizard.setServices(services);
  m_prompts->runDialog(wizard);
  m_editor->setFocus();
}

} // namespace qv::app
