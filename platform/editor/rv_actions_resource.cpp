// Binds the action set to the editor and keeps enabled/checked states current as the caret moves.
#include "platform/editor/rv_actions_resource.h"

#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace qv::editor {

ActionSet::ActionSet(doc::DocumentFormats formats, QObject* parent)
    : QObject(parent), m_formats(std::move(formats))
{
  setObjectName(QStringLiteral("rvActionsResource"));
  // createActions fills m_actions and the m_new, m_open and m_save pointers before any other
  // member reads them.
  createActions();
}

RvAction* ActionSet::action(const QString& name) const
{
  // Linear search by objectName; the first action with that name wins.
  for (RvAction* a : m_actions) {
    if (a->objectName() == name)
      return a;
  }
  // Asserts in debug builds. Release builds return nullptr, which the callers in makePopupMenu
  // dereference without a check.
  Q_ASSERT(false && "unknown action name");
  return nullptr;
}

void ActionSet::setEditor(RichViewEdit* editor)
{
  // The editor gets the format table before the actions are bound to it.
  if (editor)
    editor->setDocumentFormats(m_formats);
  for (RvAction* a : m_actions) {
    a->setEditor(editor);
    // UniqueConnection stops repeated setEditor calls from connecting `executed` to updateActions
    // more than once. The editor signal connections below have no such guard.
    connect(a, &RvAction::executed, this, &ActionSet::updateActions, Qt::UniqueConnection);
  }
  if (!editor)
    return;
  editor->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(editor, &QWidget::customContextMenuRequested, this, [this, editor](const QPoint& pos) {
    // `pos` is in viewport coordinates. It is passed to the extender unchanged and mapped to
    // global coordinates only for placing the menu.
    QMenu* menu = makePopupMenu(editor, pos);
    // The menu deletes itself when it closes, so each right-click builds a fresh menu that
    // reflects the current enabled states.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(editor->viewport()->mapToGlobal(pos));
  });
  connect(editor, &QTextEdit::cursorPositionChanged, this, &ActionSet::updateActions);
  connect(editor, &QTextEdit::selectionChanged, this, &ActionSet::updateActions);
  connect(editor, &QTextEdit::currentCharFormatChanged, this, &ActionSet::updateActions);
  connect(editor, &QTextEdit::undoAvailable, this, &ActionSet::updateActions);
  connect(editor, &QTextEdit::redoAvailable, this, &ActionSet::updateActions);
  connect(editor, &QTextEdit::copyAvailable, this, &ActionSet::updateActions);
}

void ActionSet::setEditorPrompts(std::shared_ptr<EditorPrompts> prompts)
{
  for (RvAction* a : m_actions)
    a->setEditorPrompts(prompts);
}

QMenu* ActionSet::makePopupMenu(QWidget* parent, const QPoint& viewportPos) const
{
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("RVAPopupMenu1"));
  if (m_popupExtender) {
    m_popupExtender(*menu, viewportPos);
    // A separator follows the extender's items only if it actually added any.
    if (!menu->isEmpty())
      menu->addSeparator();
  }
  for (const char* name : {"rvActionCut1", "rvActionCopy1", "rvActionPaste1"})
    menu->addAction(action(QLatin1String(name)));
  const auto add = [&](std::initializer_list<const char*> names) {
    for (const char* name : names) {
      RvAction* a = action(QLatin1String(name));
      if (a->isEnabled())
        menu->addAction(a);
    }
    // The separator is added even when none of the named actions was enabled.
    menu->addSeparator();
  };
  add({"rvActionPasteSpecial1"});
  add({"rvActionFontEx1", "rvActionParagraph1", "rvActionParaList1", "rvActionInsertHyperlink1"});
  // The Table submenu exists only when Table Properties is enabled, which stands for the caret
  // being inside a table. Within it, only the enabled commands are listed.
  if (action(QStringLiteral("rvActionTableProperties1"))->isEnabled()) {
    QMenu* table = menu->addMenu(tr("&Table"));
    for (const char* name : {"rvActionTableInsertRowsAbove1", "rvActionTableInsertRowsBelow1", "rvActionTableInsertColLeft1",
                             "rvActionTableInsertColRight1", "rvActionTableDeleteRows1", "rvActionTableDeleteCols1",
                             "rvActionTableDeleteTable1", "rvActionTableMergeCells1", "rvActionTableSplitCells1",
                             "rvActionTableSelectTable1", "rvActionTableProperties1"}) {
      if (action(QLatin1String(name))->isEnabled())
        table->addAction(action(QLatin1String(name)));
    }
  }
  add({"rvActionItemProperties1"});
  return menu;
}

void ActionSet::updateActions()
{
  // Skipped while RvAction::isExecuting() reports true, so the editor signals fired in the middle
  // of a command do not refresh states halfway through. The `executed` connection refreshes them
  // afterwards.
  if (RvAction::isExecuting())
    return;
  for (RvAction* a : m_actions)
    a->updateState();
}

} // namespace qv::editor
