// Crash recovery through the window: text typed into a window that is then killed comes back at the next start
// when the user accepts, goes when they decline, and a clean close leaves nothing behind.
#include "app/main_window.h"
#include "formats/standard_formats.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions.h"
#include "platform/editor/rv_actions_resource.h"
#include "recording_prompts.h"
#include "recovery/autosaver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

using qv::app::MainWindow;

namespace {

// The folder is passed through the environment because the death-test child re-runs the test from
// its start and must find the same state folder.
constexpr char kStateVariable[] = "QV_TEST_RECOVERY_STATE";
// Minimal RTF documents. Their plain text, "Dear Sam," and "Draft", is what the recovery checks
// compare against.
const QByteArray kLetter = QByteArrayLiteral("{\\rtf1\\ansi Dear Sam,}");
const QByteArray kDraft = QByteArrayLiteral("{\\rtf1\\ansi Draft}");

struct Window {
  explicit Window(const QStringList& parameters = {})
      : prompts(std::make_shared<qv::test::RecordingPrompts>()),
        actions(std::make_unique<qv::editor::ActionSet>(qv::formats::standardDocumentFormats())),
        form(std::make_unique<MainWindow>(actions.get(), parameters, prompts))
  {
    // The window is shown because the key clicks in these tests go to its editor.
    form->show();
  }
  std::shared_ptr<qv::test::RecordingPrompts> prompts;
  std::unique_ptr<qv::editor::ActionSet> actions;
  std::unique_ptr<MainWindow> form;
};

// The child of the death test re-runs the test from its start: both must use the same state folder, so the
// parent names it in the environment the child inherits.
class WindowRecovery : public ::testing::Test {
protected:
  // The threadsafe style makes the child re-execute the test binary. The parent finds the variable
  // empty, creates and owns the temporary folder, and exports it. The child finds the variable set
  // and reuses that folder without owning it. XDG_STATE_HOME points at the same folder, and
  // recoveryFolder expects the copies under it.
  void SetUp() override
  {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    m_state = qEnvironmentVariable(kStateVariable);
    if (m_state.isEmpty()) {
      m_dir = std::make_unique<QTemporaryDir>();
      m_state = m_dir->path();
      qputenv(kStateVariable, m_state.toUtf8());
    }
    qputenv("XDG_STATE_HOME", m_state.toUtf8());
    m_document = m_state + QStringLiteral("/letter.rtf");
  }
  void TearDown() override
  {
    // Only the process that created the folder unsets the variable, so the parent's next test gets
    // a folder of its own.
    if (m_dir)
      qunsetenv(kStateVariable);
  }
  QString recoveryFolder() const { return m_state + QStringLiteral("/quorvale/recovery"); }
  // Only *.json files are counted as copies. The clean-exit check at the end of the first test
  // looks at every file.
  QStringList sidecars() const { return QDir(recoveryFolder()).entryList({QStringLiteral("*.json")}, QDir::Files); }

  // Child: open the document, type, wait for the autosave, die as a crash would.
  [[noreturn]] void typeAndGetKilled(const QString& typed)
  {
    // The window opens the document given as a start parameter, and the typing is appended at its
    // end.
    Window w({m_document});
    w.form->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(w.form->editor(), typed);
    QSignalSpy written(w.form->autosaver(), &qv::recovery::Autosaver::written);
    w.form->autosaver()->setIntervalMs(30);
    // The child exits with code 3 if no autosave arrives within 30 s or the first one reports
    // failure. That differs from death by SIGKILL, so EXPECT_EXIT fails.
    if (!written.wait(30000) || !written.at(0).at(0).toBool())
      _exit(3);
    // SIGKILL runs no destructors and no close handling, so the autosaved copy stays as a crash
    // would leave it. _exit(4) is only reached if the signal returns.
    raise(SIGKILL);
    _exit(4);
  }

  void writeDocument(const QByteArray& text)
  {
    QFile f(m_document);
    // The ASSERT inside a void helper returns early, and the test goes on with the document
    // unwritten.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  QByteArray documentBytes() const
  {
    QFile f(m_document);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QString m_state;
  QString m_document;

private:
  std::unique_ptr<QTemporaryDir> m_dir;
};

TEST_F(WindowRecovery, AcceptedCopyComesBackAndSavesToTheDocumentItBelongsTo)
{
  writeDocument(kLetter);
  // The empty pattern accepts any output from the child. Only death by SIGKILL is required.
  EXPECT_EXIT(typeAndGetKilled(QStringLiteral(" the roof is fixed.")), testing::KilledBySignal(SIGKILL), "");
  ASSERT_EQ(sidecars().size(), 1) << "the killed window's copy";
  EXPECT_EQ(documentBytes(), kLetter) << "autosave never writes the document itself";

  Window w;
  // Yes accepts the recovery question, so the copy is loaded into the window.
  w.prompts->answer = qv::editor::DocumentPrompts::Answer::Yes;
  w.form->offerRecoveredDocuments();
  ASSERT_EQ(w.prompts->questions.size(), 1);
  EXPECT_TRUE(w.prompts->questions.first().contains(QStringLiteral("\"letter.rtf\""))) << w.prompts->questions.first().toStdString();
  EXPECT_EQ(w.form->editor()->toPlainText(), QStringLiteral("Dear Sam, the roof is fixed."));
  EXPECT_TRUE(w.form->editor()->document()->isModified()) << "restored work is unsaved work";
  EXPECT_EQ(w.form->docFilePath(), m_document);
  EXPECT_EQ(sidecars().size(), 1) << "the old copy is replaced by this session's own, never just dropped";

  // Saving writes the recovered text to the letter and removes the session's copy.
  ASSERT_TRUE(w.actions->saveAction()->saveDocument());
  EXPECT_TRUE(documentBytes().contains("Dear Sam, the roof is fixed.")) << documentBytes().toStdString();
  EXPECT_TRUE(sidecars().isEmpty()) << "saved: nothing left to recover";
  w.form.reset();
  EXPECT_TRUE(QDir(recoveryFolder()).entryList(QDir::Files).isEmpty()) << "a clean exit leaves no file";
}

TEST_F(WindowRecovery, DeclinedCopyIsDeletedAndNotOfferedAgain)
{
  writeDocument(kDraft);
  EXPECT_EXIT(typeAndGetKilled(QStringLiteral(" two")), testing::KilledBySignal(SIGKILL), "");
  ASSERT_EQ(sidecars().size(), 1);
  {
    Window w;
    w.prompts->answer = qv::editor::DocumentPrompts::Answer::No;
    w.form->offerRecoveredDocuments();
    // A single question is asked, and after the No the copy is deleted rather than loaded.
    EXPECT_EQ(w.prompts->questions.size(), 1);
    EXPECT_TRUE(w.form->editor()->toPlainText().isEmpty());
    EXPECT_TRUE(sidecars().isEmpty());
  }
  Window again;
  // The new window's prompts have no answer set, and since the copy was deleted no question may be
  // asked.
  again.form->offerRecoveredDocuments();
  EXPECT_TRUE(again.prompts->questions.isEmpty());
}

TEST_F(WindowRecovery, UnsavedChangesDroppedOnCloseLeaveNoCopy)
{
  writeDocument(kDraft);
  Window w({m_document});
  QTest::keyClicks(w.form->editor(), QStringLiteral("more "));
  QSignalSpy written(w.form->autosaver(), &qv::recovery::Autosaver::written);
  w.form->autosaver()->setIntervalMs(30);
  ASSERT_TRUE(written.wait(30000));
  // The interval is set to 0 after the first write, before the close runs.
  w.form->autosaver()->setIntervalMs(0);
  ASSERT_EQ(sidecars().size(), 1);
  // No declines the save question, so the close must drop the changes together with their copy and
  // leave the draft file as it was.
  w.prompts->answer = qv::editor::DocumentPrompts::Answer::No; // do not save the changes
  EXPECT_TRUE(w.form->close());
  EXPECT_TRUE(sidecars().isEmpty());
  EXPECT_EQ(documentBytes(), kDraft);
}

} // namespace
