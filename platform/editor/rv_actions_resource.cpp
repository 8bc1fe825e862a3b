// Binds the action set to the editor and keeps enabled/checked states current as the caret moves.
#include "platform/editor/rv_actions_resource.h"

#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions.h"

namespace qv::editor {

TrvActionsResource::TrvActionsResource(QObject* parent) : QObject(parent)
{
  setObjectName(QStringLiteral("rvActionsResource"));
  createActions();
}

RvAction* TrvActionsResource::action(const QString& name) const
{
  for (RvAction* a : m_actions) {
    if (a->objectName() == name)
      return a;
  }
  Q_ASSERT(false && "unknown action name");
  return nullptr;
}

void TrvActionsResource::setEditor(RichViewEdit* editor)
{
  for (RvAction* a : m_actions)
    a->setEditor(editor);
  if (!editor)
    return;
  connect(editor, &QTextEdit::cursorPositionChanged, this, &TrvActionsResource::updateActions);
  connect(editor, &QTextEdit::selectionChanged, this, &TrvActionsResource::updateActions);
  connect(editor, &QTextEdit::currentCharFormatChanged, this, &TrvActionsResource::updateActions);
  connect(editor, &QTextEdit::undoAvailable, this, &TrvActionsResource::updateActions);
  connect(editor, &QTextEdit::redoAvailable, this, &TrvActionsResource::updateActions);
  connect(editor, &QTextEdit::copyAvailable, this, &TrvActionsResource::updateActions);
}

void TrvActionsResource::setEditorPrompts(std::shared_ptr<EditorPrompts> prompts)
{
  for (RvAction* a : m_actions)
    a->setEditorPrompts(prompts);
}

void TrvActionsResource::updateActions()
{
  for (RvAction* a : m_actions)
    a->updateState();
}

} // namespace qv::editor
