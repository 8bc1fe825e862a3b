// Save As and Export: the save action's file box with the format list, and a copy written in an export format.
// The export writers live above the editor (formats), so they are installed at start-up. No format code here.
#pragma once

#include "platform/editor/rv_actions.h"

#include <functional>

namespace qv::editor {

// One entry of Export's format list; the writer makes the file (and what belongs beside it) atomically.
struct ExportFormat {
  QString description; // "RTF Files (*.rtf)"
  QString extension;   // "rtf"
  std::function<bool(const QTextDocument& doc, const QString& path, QString* error)> write;
};

void registerExportFormat(ExportFormat format);
const QList<ExportFormat>& exportFormats();

// File › Save As: the save action's Save As.
class TrvActionSaveAs : public RvAction {
  Q_OBJECT
public:
  TrvActionSaveAs(TrvActionSave* save, const QString& className, const QString& category, QObject* parent);

protected:
  void execute() override { m_save->saveAs(); }

private:
  TrvActionSave* m_save;
};

// File › Export: writes a copy; the document's record and Modified flag stay as they are.
class TrvActionExport : public RvAction {
  Q_OBJECT
public:
  TrvActionExport(TrvActionSave* save, const QString& className, const QString& category, QObject* parent);
  // True when a copy was written.
  bool exportDocument();

protected:
  void execute() override { exportDocument(); }
  bool isAvailable() const override;

private:
  TrvActionSave* m_save;
};

} // namespace qv::editor
