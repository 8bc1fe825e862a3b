// Actions run by a command their owner installs. No file formats.
#include "platform/editor/rv_action_command.h"

namespace qv::editor {

void CommandAction::setCommand(std::function<void()> command)
{
  m_command = std::move(command);
  updateState();
}

void CommandAction::execute()
{
  if (m_command)
    m_command();
}

bool CommandAction::isAvailable() const
{
  return RvAction::isAvailable() && m_command != nullptr;
}

} // namespace qv::editor
