// Insert › File: a file of the table's Insert File formats at the caret, its styles merged as a paste merges
// them. Without a table that can merge, the action stays disabled.
#pragma once

#include "platform/editor/rv_actions.h"

#include <functional>

class QTextCursor;

namespace qv::editor {

class InsertFileAction : public RvAction {
  Q_OBJECT
public:
  using Chooser = std::function<QString(QWidget* parent)>;

  using RvAction::RvAction;
  // Tests substitute the file dialog.
  void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }
  // Inserts `path` at the caret as one undo step; false (and the load error box) when it could not be read.
  bool insertFile(const QString& path);

protected:
  void execute() override;
  bool isAvailable() const override;

private:
  Chooser m_chooser;
};

} // namespace qv::editor
