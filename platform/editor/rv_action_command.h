// An action whose command its owner supplies (page setup, print, quick print, preview): the printing lives
// above the editor, so the window installs it; without a command the action stays disabled.
#pragma once

#include "platform/editor/rv_actions.h"

#include <functional>

namespace qv::editor {

class CommandAction : public RvAction {
  Q_OBJECT
public:
  using RvAction::RvAction;
  // An empty command disables the action again.
  void setCommand(std::function<void()> command);

protected:
  void execute() override;
  bool isAvailable() const override;

private:
  std::function<void()> m_command;
};

} // namespace qv::editor
