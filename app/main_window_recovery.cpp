// Autosave and the offer to restore after a crash. The copy lives in the user's state folder, never beside the
// document, so a document folder on a slow or read-only disk costs nothing and the document itself is untouched.
#include "app/main_window.h"

#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions.h"
#include "platform/editor/rv_actions_resource.h"
#include "recovery/autosaver.h"
#include "recovery/recovery_store.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextDocument>

namespace qv::app {

namespace {

// Set for a program started to restore one particular copy: it restores that one without asking again.
constexpr char kRestoreVariable[] = "QUORVALE_RESTORE_RECOVERY";

QString restoreQuestion(const recovery::RecoveryInfo& info)
{
  const QString when = QLocale().toString(info.savedAt.toLocalTime(), QLocale::ShortFormat);
  return QStringLiteral("\"%1\" had unsaved changes when Quorvale Ember stopped unexpectedly.\n"
                        "A copy autosaved at %2 was recovered.\n\nRestore it?")
      .arg(info.displayName, when);
}

} // namespace

void MainWindow::createAutosave()
{
  m_autosaver = new recovery::Autosaver(
      m_editor->document(), m_editor->documentFormats(),
      [this] {
        const editor::SaveAction::Record& record = m_actions->saveAction()->record();
        recovery::RecoveryInfo info;
        info.documentPath = record.isNew ? QString() : record.fileName;
        info.displayName = m_docFileName.isEmpty() ? QStringLiteral("Untitled") : m_docFileName;
        info.format = record.format;
        return info;
      },
      recovery::defaultRecoveryFolder(), this);
}

void MainWindow::offerRecoveredDocuments()
{
  const QString onlyId = qEnvironmentVariable(kRestoreVariable);
  qunsetenv(kRestoreVariable); // not for programs this one starts
  QStringList elsewhere; // restored in programs of their own, once the claims are released
  {
    recovery::OrphanClaims claims(m_autosaver->session().folder());
    bool restoredHere = false;
    for (const recovery::Orphan& orphan : claims.orphans()) {
      if (!onlyId.isEmpty() && orphan.id != onlyId)
        continue; // the program that started this one offers the others
      if (onlyId.isEmpty() && !m_prompts->askQuestion(restoreQuestion(orphan.info))) {
        claims.remove(orphan);
        continue;
      }
      if (restoredHere) {
        elsewhere << orphan.id;
        continue;
      }
      const doc::FormatReadResult read = m_editor->documentFormats().readAs(doc::FormatIds::Native, orphan.copyPath);
      if (!read.ok) {
        m_prompts->showMessage(QStringLiteral("The recovered copy of \"%1\" could not be read: %2")
                                   .arg(orphan.info.displayName, read.error));
        continue; // kept: it may still be worth something to the user
      }
      loadIntoEditor(read.document);
      editor::SaveAction::Record record;
      record.isNew = orphan.info.documentPath.isEmpty();
      if (!record.isNew)
        record.fileName = orphan.info.documentPath;
      if (!orphan.info.format.isEmpty() && m_editor->documentFormats().format(orphan.info.format))
        record.format = orphan.info.format;
      m_actions->saveAction()->setRecord(record);
      m_actions->saveAction()->raiseDocumentFileChanged();
      // Unsaved work until the user saves it; our own copy replaces the old one before that goes.
      m_editor->document()->setModified(true);
      if (m_autosaver->writeNow())
        m_autosaver->waitForWrite();
      if (m_autosaver->session().hasCopy())
        claims.remove(orphan);
      restoredHere = true;
    }
  }
  for (const QString& id : elsewhere) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kRestoreVariable), id);
    program.setProcessEnvironment(env);
    program.setProgram(QCoreApplication::applicationFilePath());
    program.startDetached();
  }
}

} // namespace qv::app
