// File › Convert to PDF from the main window: the proposed file and title, the margins handed to the dialog
// and taken back after Save, and the document that reaches the file (read back with pdftotext).
#include "app/main_window.h"
#include "formats/standard_formats.h"
#include "nativeformat/native_format.h"
#include "pdf/pdf_export_dialog.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions_resource.h"
#include "platform/report/pdf_words.h"
#include "recording_prompts.h"

#include <QAction>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qv::app::MainWindow;

namespace {

struct Window {
  Window()
  {
    prompts = std::make_shared<qv::test::RecordingPrompts>();
    actions = std::make_unique<qv::editor::ActionSet>(qv::formats::standardDocumentFormats());
    form = std::make_unique<MainWindow>(actions.get(), QStringList{}, prompts);
    form->setPdfExportDialog(&dialog);
    dialog.setResolution(96);
    dialog.setMessageSink([this](const QString& text, qv::pdf::PdfExportDialog::MessageKind) { messages << text; });
  }
  QString field(const char* name) const { return dialog.control<QLineEdit>(name)->text(); }

  std::shared_ptr<qv::test::RecordingPrompts> prompts;
  std::unique_ptr<qv::editor::ActionSet> actions;
  std::unique_ptr<MainWindow> form;
  qv::pdf::PdfExportDialog dialog;
  QStringList messages;
};

} // namespace

// A new document: "NewPdf.pdf" in the PDF output folder, the title "Untitled", the print margins in the edits.
TEST(MainWindowConvertToPdf, NewDocumentProposesNewPdfAndTakesBackTheMargins)
{
  Window w;
  QTemporaryDir dir;
  QTextCursor(w.form->editor()->document()).insertText(QStringLiteral("Converted words"));
  QString proposed, title, left, bottom;
  const QString target = dir.filePath(QStringLiteral("chosen.pdf"));
  w.dialog.setFileChooser([&](const QString& fileName, const QString&) {
    proposed = fileName;
    return target;
  });
  w.prompts->onDialog = [&](QDialog& d) {
    EXPECT_EQ(&d, &w.dialog);
    title = w.field("Title");
    left = w.field("txtLeft");
    bottom = w.field("txtBottom");
    w.dialog.show(); // FormShow copies the document
    w.dialog.control<QLineEdit>("txtLeft")->setText(QStringLiteral("35"));
    w.dialog.save();
    w.dialog.accept();
    return int(QDialog::Accepted);
  };
  QAction* convert = w.form->item(QStringLiteral("ConvertoPDF1"));
  ASSERT_TRUE(convert->isEnabled());
  convert->trigger();

  QString folder = w.form->pdfOutputFolder();
  if (!folder.endsWith(QLatin1Char('/')))
    folder += QLatin1Char('/');
  EXPECT_EQ(proposed, folder + QStringLiteral("NewPdf.pdf"));
  EXPECT_EQ(title, QStringLiteral("Untitled"));
  EXPECT_EQ(left, QStringLiteral("20"));
  EXPECT_EQ(bottom, QStringLiteral("26"));
  EXPECT_TRUE(w.messages.isEmpty()) << w.messages.join('|').toStdString();
  EXPECT_EQ(w.form->pageSettings().margins, (qv::PrintMargins{35, 20, 20, 26}));
  const QList<qv::test::PdfPage> pages = qv::test::readPdfWords(target);
  ASSERT_EQ(pages.size(), 1);
  EXPECT_EQ(pages[0].text(), QStringLiteral("Converted words"));
  EXPECT_NEAR(pages[0].words[0].box.left(), 35 * 72 / 25.4, 0.5);
}

// A named document: its name with ".pdf" in the output folder, the title up to the first dot; the toolbar
// item runs the same command.
TEST(MainWindowConvertToPdf, NamedDocumentGivesItsNameAndTitle)
{
  Window w;
  QTemporaryDir dir;
  qv::doc::Document d;
  d.items.push_back(qv::doc::textItem("Dear reader", 0, 0));
  const QString path = dir.filePath(QStringLiteral("Letter.final.qvd"));
  QString error;
  ASSERT_TRUE(qv::rvf::SaveDocumentFile(d, path, &error)) << error.toStdString();
  ASSERT_TRUE(w.actions->openAction()->openDocument(path, qv::doc::FormatIds::Native));
  QString title;
  w.dialog.setFileChooser([&](const QString& fileName, const QString&) {
    EXPECT_TRUE(fileName.endsWith(QStringLiteral("/Letter.final.pdf"))) << fileName.toStdString();
    return QString();
  });
  w.prompts->onDialog = [&](QDialog&) {
    title = w.field("Title");
    w.dialog.save(); // cancelled in the save dialog: nothing changes
    return int(QDialog::Rejected);
  };
  w.form->item(QStringLiteral("TBXItem1"))->trigger();
  EXPECT_EQ(title, QStringLiteral("Letter"));
  EXPECT_EQ(w.prompts->dialogs, QStringList{QStringLiteral("qv::pdf::PdfExportDialog")});
  EXPECT_EQ(w.form->pageSettings().margins, qv::PrintMargins());
}
