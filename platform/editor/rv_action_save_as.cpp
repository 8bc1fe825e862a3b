// Save As and Export over the save action's record and prompts.
#include "platform/editor/rv_action_save_as.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace qv::editor {

namespace {
QList<ExportFormat>& formats()
{
  static QList<ExportFormat> table;
  return table;
}
} // namespace

void registerExportFormat(ExportFormat format)
{
  for (ExportFormat& f : formats()) {
    if (f.extension == format.extension) {
      f = std::move(format);
      return;
    }
  }
  formats().append(std::move(format));
}

const QList<ExportFormat>& exportFormats()
{
  return formats();
}

DocumentPrompts::ExportTarget DocumentPrompts::askExport(const QString& suggestedName, const QString& folder)
{
  QStringList filters;
  for (const ExportFormat& f : exportFormats())
    filters << f.description;
  QString chosen = filters.value(0);
  const QString start = folder.isEmpty() ? suggestedName : QDir(folder).filePath(suggestedName);
  const QString path = QFileDialog::getSaveFileName(parentWidget, QStringLiteral("Export"), start,
                                                    filters.join(QStringLiteral(";;")), &chosen);
  return {path, int(qMax(qsizetype(0), filters.indexOf(chosen)))};
}

TrvActionSaveAs::TrvActionSaveAs(TrvActionSave* save, const QString& className, const QString& category,
                                 QObject* parent)
    : RvAction(className, category, parent), m_save(save)
{
}

TrvActionExport::TrvActionExport(TrvActionSave* save, const QString& className, const QString& category,
                                 QObject* parent)
    : RvAction(className, category, parent), m_save(save)
{
}

bool TrvActionExport::isAvailable() const
{
  return editor() != nullptr && !exportFormats().isEmpty();
}

bool TrvActionExport::exportDocument()
{
  if (!isAvailable())
    return false;
  const TrvActionSave::Record& record = m_save->record();
  const QFileInfo current(record.fileName);
  const QString folder = record.isNew ? m_save->defaultFolder() : current.absolutePath();
  const DocumentPrompts::ExportTarget target = m_save->prompts().askExport(current.completeBaseName(), folder);
  if (target.path.isEmpty() || target.format < 0 || target.format >= exportFormats().size())
    return false;
  const ExportFormat& format = exportFormats()[target.format];
  QString path = target.path;
  if (QFileInfo(path).suffix().isEmpty())
    path += QLatin1Char('.') + format.extension;
  // Every export format holds less than the native one.
  if (!m_save->prompts().askIncompatibleFormat(QFileInfo(path).fileName()))
    return false;
  QString error;
  if (!format.write(*editor()->document(), path, &error)) {
    m_save->prompts().showSaveError(path);
    return false;
  }
  return true;
}

} // namespace qv::editor
