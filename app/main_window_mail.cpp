// File › Email › Rtf and Qvd: the main window's side of the Quick Mailer. The document is written into the
// personal folder under its own name (another name when that file exists) without touching the editor's record,
// caption or Modified flag, and the file is attached in a Quick Mailer run modally.
#include "app/main_window.h"

#include "mail/document_attachment.h"
#include "mail/mail_window.h"
#include "platform/editor/document_bridge.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions_resource.h"

#include <QAction>

namespace qv::app {

void MainWindow::connectMailCommands()
{
  for (auto [name, native] : {std::pair{"Rtf1", false}, std::pair{"Qvd1", true}}) {
    QAction* a = item(QLatin1String(name));
    a->setEnabled(true);
    connect(a, &QAction::triggered, this, [this, native = native] { emailDocument(native); });
  }
}

void MainWindow::emailDocument(bool nativeFormat)
{
  QAction* saveAs = rv(QStringLiteral("rvActionSaveAs1"));
  if (saveAs && !saveAs->isEnabled())
    return;
  const QString extension = nativeFormat ? QStringLiteral(".qvd") : QStringLiteral(".rtf");
  const qv::mail::AttachmentTarget target = qv::mail::attachmentTarget(m_personalFolder, m_docFileName, extension);
  // Like the command it stands for, the write's result is not checked: a file that is missing makes the
  // send report "Attachment not found!".
  m_actions->documentFormats().writeAs(nativeFormat ? qv::doc::FormatIds::Native : qv::doc::FormatIds::Rtf,
                                       qv::editor::fromQTextDocument(*m_editor->document()), target.path);
  qv::mail::MailWindow window(this);
  window.addAttachment(target.path);
  if (target.renamed)
    window.setNote(qv::mail::renamedAttachmentNote(target));
  m_prompts->runDialog(window);
}

} // namespace qv::app
