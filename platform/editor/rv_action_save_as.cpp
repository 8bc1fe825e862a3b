// Save As and Export over the save action's record and prompts.
#include "platform/editor/rv_action_save_as.h"

#include "platform/editor/document_bridge.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace qv::editor {

// Stores the shared SaveAction, whose record, default folder and prompts the inherited File › Save
// As behaviour relies on.
SaveAsAction::SaveAsAction(SaveAction* save, const QString& className, const QString& category,
                                 QObject* parent)
    : RvAction(className, category, parent), m_save(save)
{
}

// Stores the shared SaveAction; Export reads its record and prompts but never writes to them.
ExportAction::ExportAction(SaveAction* save, const QString& className, const QString& category,
                                 QObject* parent)
    : RvAction(className, category, parent), m_save(save)
{
}

bool ExportAction::isAvailable() const
{
  // Export needs an editor and at least one format with the Export role, so an empty export list
  // keeps the action disabled.
  return editor() != nullptr && !editor()->documentFormats().withRole(doc::FormatRole::Export).isEmpty();
}

bool ExportAction::exportDocument()
{
  if (!isAvailable())
    return false;
  const SaveAction::Record& record = m_save->record();
  const QFileInfo current(record.fileName);
  // A new document has no folder of its own, so the box opens in the save action's default folder.
  // Otherwise it opens beside the current file.
  const QString folder = record.isNew ? m_save->defaultFolder() : current.absolutePath();
  const DocumentPrompts::FormatList formats = editor()->documentFormats().withRole(doc::FormatRole::Export);
  const DocumentPrompts::ExportTarget target = m_save->prompts().askExport(current.completeBaseName(), folder, formats);
  // An empty path means the box was cancelled. The index is range-checked because it indexes
  // formats directly below.
  if (target.path.isEmpty() || target.format < 0 || target.format >= formats.size())
    return false;
  const doc::DocumentFormat& format = *formats[target.format];
  QString path = target.path;
  // A name typed without a suffix gets the format's extension, so "notes" becomes
  // "notes.<extension>".
  if (QFileInfo(path).suffix().isEmpty())
    path += QLatin1Char('.') + format.extensionForNewName();
  // Every export format holds less than the native one.
  if (!m_save->prompts().askIncompatibleFormat(QFileInfo(path).fileName()))
    return false;
  // On success nothing else changes, unlike SaveAction::saveTo: the record, the Modified flag and
  // documentFileChanged are left alone.
  if (!format.write(fromQTextDocument(*editor()->document()), path).ok) {
    m_save->prompts().showSaveError(path);
    return false;
  }
  return true;
}

} // namespace qv::editor
