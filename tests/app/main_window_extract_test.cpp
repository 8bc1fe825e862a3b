// Tools › Extract from PDF from the main window: the close question first, the dialog run modally through the
// window, then the page imported as a new document with its pictures found beside it; the text compared with
// pdftotext's. The real tools run on PDFs made here.
#include "app/main_window.h"
#include "formats/standard_formats.h"
#include "imagetools/image_manager_window.h"
#include "pdftools/pdf_extract_dialog.h"
#include "platform/document/document.h"
#include "platform/editor/document_bridge.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions_resource.h"
#include "recording_prompts.h"
#include "support/scoped_config_home.h"
#include "tests/pdftools/extraction_fixtures.h"
#include "tests/platform/pdfkit/pdf_fixtures.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

using qv::app::MainWindow;
using qv::pdftools::PdfExtractDialog;

namespace {

// Each test gets its own config home, a temporary folder holding report.pdf, and a shown main
// window. The window's prompts record every dialog, and its URL opener records targets in `opened`
// instead of launching anything. Members are destroyed in reverse order, so `form` goes before the
// `actions` it holds a pointer to, and `home` goes last.
class ExtractCommand : public ::testing::Test {
protected:
  void SetUp() override
  {
    // A fatal failure inside SetUp stops the test before its body runs, so no test drives a dialog
    // at a PDF that was never written.
    ASSERT_FALSE(makePdf("report.pdf").isEmpty());
    prompts = std::make_shared<qv::test::RecordingPrompts>();
    actions = std::make_unique<qv::editor::ActionSet>(qv::formats::standardDocumentFormats());
    form = std::make_unique<MainWindow>(actions.get(), QStringList{}, prompts);
    // Returning true tells the window the folder was opened. View Images without an image manager
    // therefore ends up as one entry in `opened`, and the second test checks that entry.
    form->setUrlOpener([this](const QString& target) {
      opened << target;
      return true;
    });
    form->show();
  }
  QString makePdf(const QString& name)
  {
    // The PDF carries the two text lines the tests compare against; the third test matches the
    // first line with startsWith.
    return qv::test::makePicturePdf(dir.filePath(name), {QStringLiteral("Quarterly figures rose"),
                                                          QStringLiteral("Costs fell sharply")}, 1);
  }
  // The dialog as the user drives it: choose `pdf`, type the user password, Execute, wait; then View Images
  // when asked, and Exit.
  void driveDialog(const QString& pdf, const QString& password = {}, bool viewImages = false)
  {
    // The lambda copies `pdf`, `password` and `viewImages`, because driveDialog returns before the
    // command is triggered. Any dialog that is not the extract dialog is rejected untouched.
    prompts->onDialog = [=, this](QDialog& d) {
      auto* dialog = qobject_cast<PdfExtractDialog*>(&d);
      if (!dialog)
        return int(QDialog::Rejected);
      // This records the HTML name the dialog starts with; the first test expects one null string,
      // so no earlier name is carried in.
      htmlAtStart << dialog->htmlFileName();
      qv::pdftools::PdfExtractServices services = dialog->services();
      // Only choosePdfFile is replaced, in a copy of the services, so the file dialog is skipped
      // while every other service stays as the dialog had it.
      services.choosePdfFile = [pdf](QWidget*) { return pdf; };
      dialog->setServices(services);
      dialog->show();
      dialog->choosePdfFile();
      dialog->findChild<QLineEdit*>(QStringLiteral("UserPass"))->setText(password);
      // The spy is made before execute(), so a finish signalled during execute() is still counted.
      // On a 60000 ms timeout the expectation fails but the lambda carries on.
      QSignalSpy finished(dialog, &PdfExtractDialog::extractionFinished);
      dialog->execute();
      EXPECT_TRUE(finished.wait(60000));
      // The state text is "<Finished>" after a good extraction and "<Error>" after the wrong
      // password.
      states << dialog->stateText();
      if (viewImages)
        dialog->viewImages();
      // The result is always Rejected, so whether anything is imported depends on the extraction
      // and on View Images, not on this return value.
      return int(QDialog::Rejected); // Exit
    };
  }
  QString editorText() const
  {
    QString text = form->editor()->toPlainText();
    text.remove(QChar::ObjectReplacementCharacter).replace(QChar::Nbsp, QLatin1Char(' '));
    return text.simplified();
  }
  QStringList pictureClasses() const
  {
    QStringList classes;
    // Only top-level Picture items are collected here; pictures inside table cells are not
    // counted.
    for (const qv::doc::Item& it : qv::editor::fromQTextDocument(*form->editor()->document()).items)
      if (it.kind == qv::doc::ItemKind::Picture)
        classes << it.picture.className;
    return classes;
  }
  void typeSomething()
  {
    form->editor()->insertPlainText(QStringLiteral("typed before"));
    // Marking the document modified makes the command ask the close question before anything else.
    form->editor()->document()->setModified(true);
  }

  qv::test::ScopedConfigHome home;
  QTemporaryDir dir;
  std::shared_ptr<qv::test::RecordingPrompts> prompts;
  std::unique_ptr<qv::editor::ActionSet> actions;
  std::unique_ptr<MainWindow> form;
  QStringList opened;
  QStringList states;
  QStringList htmlAtStart;
};

} // namespace

TEST_F(ExtractCommand, ThePageComesInAsANewDocumentWithItsPictures)
{
  form->openDialog().fileName = QStringLiteral("/earlier/choice.qvd");
  driveDialog(dir.filePath("report.pdf"));
  QAction* command = form->item(QStringLiteral("ExtractfromPDF1"));
  ASSERT_TRUE(command->isEnabled());
  command->trigger();

  EXPECT_EQ(prompts->dialogs, QStringList{"qv::pdftools::PdfExtractDialog"});
  EXPECT_EQ(states, QStringList{"<Finished>"});
  EXPECT_EQ(htmlAtStart, QStringList{QString()});
  const QString pdfText = qv::test::runTool(QStringLiteral("pdftotext"), {dir.filePath("report.pdf"), "-"}).out.simplified();
  // This guards against a pass where pdftotext produced nothing and the editor was empty too.
  ASSERT_FALSE(pdfText.isEmpty());
  EXPECT_EQ(editorText(), pdfText);
  // The pictures were found beside the page, not replaced by the "?!" placeholder.
  EXPECT_EQ(pictureClasses().size(), 2);
  EXPECT_FALSE(pictureClasses().contains(QStringLiteral("TBitmap"))) << pictureClasses().join(' ').toStdString();
  EXPECT_EQ(form->openDialog().fileName, QStringLiteral("/earlier/choice.qvd"));
  // The caption names Untitled.qvd with "(*)", because the page comes in as a new unsaved
  // document, not under the PDF's name.
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Quorvale Ember : Untitled.qvd (*)"));
  EXPECT_EQ(form->docFileName(), QStringLiteral("Untitled.qvd"));
  // The extraction writes into a subfolder named after the PDF's base name, here
  // "report/report.html".
  EXPECT_TRUE(QFile::exists(form->pdfExtractFolder() + "report/report.html"));
}

TEST_F(ExtractCommand, NothingComesInAfterViewImagesOrAFailedExtraction)
{
  typeSomething();
  // Answering No lets the command go on without saving; the typed text stays only because nothing
  // is imported afterwards.
  prompts->answer = qv::editor::DocumentPrompts::Answer::No;
  driveDialog(dir.filePath("report.pdf"), {}, /*viewImages=*/true);
  form->item(QStringLiteral("ExtractfromPDF1"))->trigger();
  EXPECT_EQ(opened, QStringList{form->pdfExtractFolder() + "report/"}); // no image manager: the file manager
  EXPECT_EQ(editorText(), QStringLiteral("typed before"));

  // With the long-lived image manager, View Images shows it modally on the pictures' folder.
  qv::imagetools::ImageManagerWindow manager;
  form->setImageManager(&manager);
  prompts->dialogs.clear();
  driveDialog(dir.filePath("report.pdf"), {}, /*viewImages=*/true);
  form->item(QStringLiteral("ExtractfromPDF1"))->trigger();
  EXPECT_EQ(prompts->dialogs, (QStringList{"qv::pdftools::PdfExtractDialog", "qv::imagetools::ImageManagerWindow"}));
  EXPECT_EQ(manager.currentFolder(), QDir::cleanPath(form->pdfExtractFolder() + "report"));
  EXPECT_EQ(opened.size(), 1);
  form->setImageManager(nullptr);
  EXPECT_EQ(editorText(), QStringLiteral("typed before"));

  // The locked copy gets "right one" as its user password; an empty return means encryption
  // failed.
  ASSERT_FALSE(qv::test::encryptPdf(dir.filePath("report.pdf"), dir.filePath("locked.pdf"), "right one", "rc4-40").isEmpty());
  driveDialog(dir.filePath("locked.pdf"), QStringLiteral("wrong one"));
  form->item(QStringLiteral("ExtractfromPDF1"))->trigger();
  // One extraction for the file manager, one for the image manager, then the failure.
  EXPECT_EQ(states, (QStringList{"<Finished>", "<Finished>", "<Error>"}));
  EXPECT_EQ(editorText(), QStringLiteral("typed before"));

  driveDialog(dir.filePath("locked.pdf"), QStringLiteral("right one"));
  // prompts->answer is still No, and the text is still modified, so the close question is answered
  // No again before this successful import replaces it.
  form->item(QStringLiteral("ExtractfromPDF1"))->trigger();
  EXPECT_TRUE(editorText().startsWith(QStringLiteral("Quarterly figures rose"))) << editorText().toStdString();
}

TEST_F(ExtractCommand, CancelAtTheCloseQuestionRunsNoDialog)
{
  typeSomething();
  prompts->answer = qv::editor::DocumentPrompts::Answer::Cancel;
  driveDialog(dir.filePath("report.pdf"));
  form->item(QStringLiteral("ExtractfromPDF1"))->trigger();
  EXPECT_EQ(prompts->askedNames.size(), 1);
  EXPECT_TRUE(prompts->dialogs.isEmpty());
  EXPECT_EQ(editorText(), QStringLiteral("typed before"));
}
