// Closing the main window with unsaved changes: Yes saves (a new document asks for a name), No discards,
// Cancel keeps the window; and the real question box's text, caption and buttons.
#include "app/main_window.h"
#include "platform/document/document_formats.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions_resource.h"
#include "recording_prompts.h"
#include "support/scoped_config_home.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

using qv::app::MainWindow;
using qv::editor::DocumentPrompts;

namespace {

struct Window {
  // actions is declared before form so it exists when MainWindow receives actions.get(), and is
  // destroyed after it.
  explicit Window(std::shared_ptr<qv::app::MainWindowPrompts> p, qv::doc::DocumentFormats formats = {})
      : actions(std::make_unique<qv::editor::ActionSet>(std::move(formats))),
        form(std::make_unique<MainWindow>(actions.get(), QStringList{}, std::move(p)))
  {
    form->show();
    // Typing into the editor gives the window unsaved changes, so close() asks the question.
    form->editor()->insertPlainText(QStringLiteral("unsaved words"));
  }
  std::unique_ptr<qv::editor::ActionSet> actions;
  std::unique_ptr<MainWindow> form;
};

TEST(CloseQuestion, CancelKeepsTheWindowAndText)
{
  qv::test::ScopedConfigHome home;
  auto prompts = std::make_shared<qv::test::RecordingPrompts>();
  prompts->answer = DocumentPrompts::Answer::Cancel;
  Window w(prompts);
  // Cancel makes close() return false; the recorded name shows a new document is offered as
  // Untitled.qvd.
  EXPECT_FALSE(w.form->close());
  EXPECT_TRUE(w.form->isVisible());
  EXPECT_EQ(prompts->askedNames, QStringList{"Untitled.qvd"});
  EXPECT_EQ(w.form->editor()->toPlainText(), QStringLiteral("unsaved words"));
}

TEST(CloseQuestion, NoClosesWithoutSaving)
{
  qv::test::ScopedConfigHome home;
  auto prompts = std::make_shared<qv::test::RecordingPrompts>();
  prompts->answer = DocumentPrompts::Answer::No;
  Window w(prompts);
  EXPECT_TRUE(w.form->close());
  EXPECT_EQ(prompts->saveAsAsked, 0);
  // After No, the window has closed and its editor's document is empty.
  EXPECT_TRUE(w.form->editor()->document()->isEmpty());
}

TEST(CloseQuestion, YesOnANewDocumentAsksForANameAndStaysWhenCancelled)
{
  qv::test::ScopedConfigHome home;
  auto prompts = std::make_shared<qv::test::RecordingPrompts>();
  // savePath is left unset, which this test expects to end the save-as without saving, so the
  // window stays open.
  prompts->answer = DocumentPrompts::Answer::Yes;
  Window w(prompts);
  EXPECT_FALSE(w.form->close());
  EXPECT_EQ(prompts->saveAsAsked, 1);
  EXPECT_TRUE(w.form->isVisible());
}

TEST(CloseQuestion, YesWithoutAWriterReportsAndStays)
{
  qv::test::ScopedConfigHome home;
  QTemporaryDir dir;
  auto prompts = std::make_shared<qv::test::RecordingPrompts>();
  prompts->answer = DocumentPrompts::Answer::Yes;
  prompts->savePath = dir.filePath("out.qvd");
  Window w(prompts);
  // The default DocumentFormats holds no native format, so saving has no writer.
  ASSERT_EQ(w.actions->documentFormats().format(qv::doc::FormatIds::Native), nullptr);
  EXPECT_FALSE(w.form->close());
  // The failure is reported with the chosen path, and no file is created.
  EXPECT_EQ(prompts->saveErrors, QStringList{dir.filePath("out.qvd")});
  EXPECT_FALSE(QFile::exists(dir.filePath("out.qvd")));
}

TEST(CloseQuestion, YesSavesThroughTheFormatsWriterThenCloses)
{
  qv::test::ScopedConfigHome home;
  QTemporaryDir dir;
  // A native format whose writer puts down the text of the items, nothing else.
  qv::doc::DocumentFormat native;
  native.id = qv::doc::FormatIds::Native;
  native.extensions = {QStringLiteral("qvd")};
  // The writer reports ok only when the file opened and every byte was written.
  native.write = [](const qv::doc::Document& d, const QString& path) {
    QByteArray text;
    for (const qv::doc::Item& item : d.items)
      text += item.text.toUtf8();
    QFile out(path);
    qv::doc::FormatWriteResult r;
    r.ok = out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
    return r;
  };
  qv::doc::DocumentFormats formats;
  formats.add(native);
  auto prompts = std::make_shared<qv::test::RecordingPrompts>();
  prompts->answer = DocumentPrompts::Answer::Yes;
  prompts->savePath = dir.filePath("out.qvd");
  Window w(prompts, formats);
  EXPECT_TRUE(w.actions->saveAction()->isEnabled());
  EXPECT_TRUE(w.form->close());
  QFile saved(dir.filePath("out.qvd"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), QByteArray("unsaved words"));
  // After saving, the document's name is the file name without its folder.
  EXPECT_EQ(w.form->docFileName(), QStringLiteral("out.qvd"));
}

TEST(CloseQuestion, TheRealQuestionBox)
{
  qv::test::ScopedConfigHome home;
  Window w(std::make_shared<qv::app::MainWindowPrompts>());
  QString text, title;
  QMessageBox::StandardButtons buttons;
  // The timer fires inside the modal loop close() starts, reads the box and clicks Cancel so
  // close() can return.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    text = box->text();
    title = box->windowTitle();
    buttons = box->standardButtons();
    box->button(QMessageBox::Cancel)->click();
  });
  // Cancel keeps the window, so close() returns false.
  EXPECT_FALSE(w.form->close());
  EXPECT_EQ(text, QStringLiteral("Save changes to Untitled.qvd?"));
  EXPECT_EQ(title, QStringLiteral("Confirm"));
  EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

} // namespace
