// The data module of editing actions (ActionList1): every action by name, with category, caption, hint,
// icon and shortcut, bound to one editor. Owns the actions and the format table its file actions and the
// editor's clipboard use; the editor is not owned.
#pragma once

#include "platform/document/document_formats.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

class QMenu;

namespace qv::editor {

class EditorPrompts;
class RichViewEdit;
class RvAction;
class NewAction;
class OpenAction;
class SaveAction;

class ActionSet : public QObject {
  Q_OBJECT
public:
  // Without formats the file actions have nothing to read or write with and the clipboard carries Qt's only.
  explicit ActionSet(doc::DocumentFormats formats = {}, QObject* parent = nullptr);

  // The action of that name ("rvActionNew1"); a missing name is a programming error.
  RvAction* action(const QString& name) const;
  const QList<RvAction*>& ActionList1() const { return m_actions; }

  NewAction* newAction() const { return m_new; }
  OpenAction* openAction() const { return m_open; }
  SaveAction* saveAction() const { return m_save; }

  const doc::DocumentFormats& documentFormats() const { return m_formats; }
  // The control panel's default control: every action acts on it and follows its state; it gets the table.
  void setEditor(RichViewEdit* editor);
  void updateActions();
  // The editor's context menu (RVAPopupMenu1): whatever the extender puts first for the point clicked, Cut,
  // Copy and Paste always (greyed when they do not apply), then the commands that apply where the caret is;
  // the caller owns it.
  QMenu* makePopupMenu(QWidget* parent, const QPoint& viewportPos = {}) const;
  using PopupMenuExtender = std::function<void(QMenu& menu, const QPoint& viewportPos)>;
  void setPopupMenuExtender(PopupMenuExtender extender) { m_popupExtender = std::move(extender); }
  // The dialogs every action opens (tests substitute their own answers).
  void setEditorPrompts(std::shared_ptr<EditorPrompts> prompts);

private:
  void createActions();
  doc::DocumentFormats m_formats;
  PopupMenuExtender m_popupExtender;
  QList<RvAction*> m_actions;
  NewAction* m_new = nullptr;
  OpenAction* m_open = nullptr;
  SaveAction* m_save = nullptr;
};

} // namespace qv::editor
