// Insert › File: a qvd, rtf, html or txt file at the caret. Reading the file lives above the editor (the native
// format), so the reader is installed at start-up; without it the action stays disabled.
#pragma once

#include "platform/editor/rv_actions.h"

#include <functional>

class QTextCursor;

namespace qv::editor {

class TrvActionInsertFile : public RvAction {
  Q_OBJECT
public:
  using Inserter = std::function<bool(QTextCursor& cursor, const QString& path, QString* error)>;
  using Chooser = std::function<QString(QWidget* parent)>;

  using RvAction::RvAction;
  static void setInserter(Inserter inserter);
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
