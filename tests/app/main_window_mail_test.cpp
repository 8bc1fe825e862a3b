// File › Email › Rtf and Qvd from the main window: the file written into the personal folder, a file already
// there kept, the Quick Mailer run with the attachment, and the editor's record left alone.
#include "app/main_window.h"
#include "formats/standard_formats.h"
#include "mail/mail_window.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions_resource.h"
#include "platform/registry/registry.h"
#include "recording_prompts.h"
#include "settings/preferences.h"
#include "support/scoped_config_home.h"
#include "support/test_files.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qv::app::MainWindow;

namespace {

// The PersonalPath value is written and flushed under the options key before MainWindow is
// constructed, so the folder the mail commands write into is already stored when the window
// starts.
struct Window {
  explicit Window(const QString& personal)
  {
    qv::Registry reg;
    reg.openKey(QString::fromLatin1(qv::kOptionsKey), true);
    reg.writeString(QStringLiteral("PersonalPath"), personal);
    reg.flush();
    prompts = std::make_shared<qv::test::RecordingPrompts>();
    actions = std::make_unique<qv::editor::ActionSet>(qv::formats::standardDocumentFormats());
    form = std::make_unique<MainWindow>(actions.get(), QStringList{}, prompts);
    // Every modal dialog the window runs comes here. The mail window's attachment list and status
    // text are collected, then Rejected is returned, so each Email command ends at its mailer. Any
    // other dialog fails the EXPECT_NE and adds nothing to the lists.
    prompts->onDialog = [this](QDialog& d) {
      auto* mail = qobject_cast<qv::mail::MailWindow*>(&d);
      EXPECT_NE(mail, nullptr);
      if (mail) {
        attachments << mail->attachments();
        notes << mail->status();
      }
      return int(QDialog::Rejected);
    };
  }
  // Resetting the window in the destructor body tears it down while attachments and notes still
  // exist. Left to the default order, those two members, declared after form, would be destroyed
  // before it, even though the dialog callback writes into them.
  ~Window() { form.reset(); }

  std::shared_ptr<qv::test::RecordingPrompts> prompts;
  std::unique_ptr<qv::editor::ActionSet> actions;
  std::unique_ptr<MainWindow> form;
  QStringList attachments, notes;
};

// A file that cannot be opened yields an empty array. A missing file then fails the startsWith and
// contains checks instead of stopping the test.
QByteArray contents(const QString& path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(MainWindowEmail, RtfAndQvdAreWrittenIntoThePersonalFolderAndAttached)
{
  qv::test::ScopedConfigHome home;
  QTemporaryDir personal;
  Window w(personal.path());
  w.form->editor()->insertPlainText(QStringLiteral("Mailed words"));
  const QString caption = w.form->windowTitle();
  ASSERT_TRUE(w.form->findChild<QMenu*>(QStringLiteral("Email1"))->isEnabled());

  // The document has no file name, so both commands write under the name Untitled, with the
  // extension of their format.
  w.form->item(QStringLiteral("Rtf1"))->trigger();
  w.form->item(QStringLiteral("Qvd1"))->trigger();
  const QString rtf = personal.filePath(QStringLiteral("Untitled.rtf"));
  const QString qvd = personal.filePath(QStringLiteral("Untitled.qvd"));
  EXPECT_EQ(w.prompts->dialogs, (QStringList{"qv::mail::MailWindow", "qv::mail::MailWindow"}));
  EXPECT_EQ(w.attachments, (QStringList{rtf, qvd}));
  // Empty status texts here stand against the second test, where a file already in the folder
  // makes the mailer say where the attachment went.
  EXPECT_EQ(w.notes, (QStringList{QString(), QString()}));
  EXPECT_TRUE(contents(rtf).startsWith("{\\rtf"));
  EXPECT_TRUE(contents(rtf).contains("Mailed words"));
  EXPECT_FALSE(contents(qvd).isEmpty());
  // The editor's record is not the mailed file.
  EXPECT_EQ(w.form->windowTitle(), caption);
  EXPECT_TRUE(w.form->editor()->isModified());
  // The save action's record keeps neither written path, so the mailed copies do not become the
  // document's file.
  EXPECT_NE(w.actions->saveAction()->record().fileName, rtf);
  EXPECT_NE(w.actions->saveAction()->record().fileName, qvd);
  // The typed text left the document modified. Clearing the flag lets the window be destroyed with
  // an unmodified document.
  w.form->editor()->setModified(false);
}

TEST(MainWindowEmail, AFileOfThatNameIsKeptAndTheMailerSaysWhereTheAttachmentWent)
{
  qv::test::ScopedConfigHome home;
  QTemporaryDir personal;
  const QString kept = personal.filePath(QStringLiteral("Untitled.rtf"));
  ASSERT_TRUE(qv::test::writeFile(kept, "the user's own file"));
  // The folder is given with a trailing separator, yet the attachment must still equal
  // personal.filePath(...), a path with a single separator.
  Window w(personal.path() + QLatin1Char('/'));
  w.form->item(QStringLiteral("Rtf1"))->trigger();
  EXPECT_EQ(contents(kept), QByteArray("the user's own file"));
  // Untitled.rtf is taken, so the export goes to the same name with " (2)" before the extension,
  // and the user's file stays as it was.
  const QString written = personal.filePath(QStringLiteral("Untitled (2).rtf"));
  EXPECT_EQ(w.attachments, QStringList{written});
  EXPECT_TRUE(contents(written).startsWith("{\\rtf"));
  // Asserted before notes[0] is read, so an empty list stops the test instead of indexing out of
  // range.
  ASSERT_EQ(w.notes.size(), 1);
  EXPECT_TRUE(w.notes[0].contains(QStringLiteral("Untitled (2).rtf")));
  EXPECT_TRUE(w.notes[0].contains(QStringLiteral("kept")));
}
