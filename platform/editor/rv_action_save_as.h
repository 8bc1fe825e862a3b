// Save As and Export: the save action's file box with the format list, and a copy written in one of the
// table's export formats. No format code here.
#pragma once

#include "platform/editor/rv_actions.h"

namespace qv::editor {

// File › Save As: the save action's Save As.
class SaveAsAction : public RvAction {
  Q_OBJECT
public:
  SaveAsAction(SaveAction* save, const QString& className, const QString& category, QObject* parent);

protected:
  void execute() override { m_save->saveAs(); }

private:
  SaveAction* m_save;
};

// File › Export: writes a copy; the document's record and Modified flag stay as they are.
class ExportAction : public RvAction {
  Q_OBJECT
public:
  ExportAction(SaveAction* save, const QString& className, const QString& category, QObject* parent);
  // True when a copy was written.
  bool exportDocument();

protected:
  void execute() override { exportDocument(); }
  bool isAvailable() const override;

private:
  SaveAction* m_save;
};

} // namespace qv::editor
