// Tools › PDF Wizard from the main window: a fresh wizard run modally through the window, asking for passwords
// with the window's own prompt.
#include "app/main_window.h"
#include "app/password_dlg.h"
#include "formats/standard_formats.h"
#include "pdftools/pdf_wizard.h"
#include "platform/editor/rv_actions_resource.h"
#include "recording_prompts.h"

#include <QAction>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

TEST(MainWindowPdfWizard, EachUseRunsAFreshWizardWhosePasswordsComeFromTheWindowsPrompt)
{
  auto prompts = std::make_shared<qv::test::RecordingPrompts>();
  qv::editor::ActionSet actions(qv::formats::standardDocumentFormats());
  qv::app::MainWindow form(&actions, QStringList{}, prompts);

  QStringList steps, typed;
  prompts->onDialog = [&](QDialog& d) {
    if (auto* prompt = qobject_cast<qv::app::PasswordDialog*>(&d)) {
      prompt->Password->setText(QStringLiteral("open sesame"));
      return int(QDialog::Accepted);
    }
    auto* wizard = qobject_cast<qv::pdftools::PdfWizard*>(&d);
    if (!wizard)
      return int(QDialog::Rejected);
    steps << QString::number(wizard->step());
    QString password;
    if (wizard->services().askPassword(wizard, &password))
      typed << password;
    wizard->next(); // leaves the first page; the next use must not start here
    return int(QDialog::Rejected);
  };
  QAction* command = form.item(QStringLiteral("PDFWizard1"));
  ASSERT_TRUE(command->isEnabled());
  command->trigger();
  command->trigger();

  EXPECT_EQ(prompts->dialogs, (QStringList{"qv::pdftools::PdfWizard", "qv::app::PasswordDialog",
                                           "qv::pdftools::PdfWizard", "qv::app::PasswordDialog"}));
  EXPECT_EQ(steps, (QStringList{"0", "0"})); // each use starts on the first page
  EXPECT_EQ(typed, (QStringList{"open sesame", "open sesame"}));
}

} // namespace
