// The editing actions, one class per family, acting on one RichViewEdit. Captions, hints, shortcuts and
// icons come from the action table; what a family does lives here. Message boxes go through DocumentPrompts.
#pragma once

#include "platform/document/document_formats.h"
#include "platform/editor/rich_view_edit.h"

#include <QAction>
#include <QPointer>
#include <QTextCharFormat>
#include <memory>

namespace qv::editor {

class RichViewEdit;
class EditorPrompts;

// Questions and messages of the file actions; the default shows message and file boxes, tests substitute.
class DocumentPrompts {
public:
  enum class Answer { Yes, No, Cancel };
  using FormatList = QList<const doc::DocumentFormat*>;
  struct SaveTarget {
    QString path; // empty when cancelled
    QString format = doc::FormatIds::Native; // the chosen format's id
  };
  virtual ~DocumentPrompts() = default;
  // "Save changes to %s?" — caption "Confirm", Yes / No / Cancel.
  virtual Answer askSaveChanges(const QString& fileName);
  // Save As's file box offering `formats`, the first chosen, starting in `folder`.
  virtual SaveTarget askSaveAs(const QString& suggestedName, const QString& folder, const FormatList& formats);
  virtual bool askIncompatibleFormat(const QString& fileName);
  // Export's file box: `formats`, starting in `folder`.
  struct ExportTarget {
    QString path; // empty when cancelled
    int format = 0; // index into the formats offered
  };
  virtual ExportTarget askExport(const QString& suggestedName, const QString& folder, const FormatList& formats);
  // Save is about to write over a file whose reading had `warnings` (parts dropped or repaired): true to go on.
  virtual bool askOverwriteAfterWarnings(const QString& fileName, const QStringList& warnings);
  virtual void showLoadError(const QString& detail);
  virtual void showSaveError(const QString& path);
  QWidget* parentWidget = nullptr;
};

// Base of every action: the pack's class name and category, the "short|long" hint split into tool tip and
// status tip, and the editor it acts on. Without an editor the action is disabled.
class RvAction : public QAction {
  Q_OBJECT
public:
  RvAction(const QString& className, const QString& category, QObject* parent);
  QString className() const { return m_className; }
  QString category() const { return m_category; }
  QString hint() const { return m_hint; }
  void setHint(const QString& hint);
  virtual void setEditor(RichViewEdit* editor);
  // Refreshes enabled and checked state from the editor.
  virtual void updateState();
  // The dialogs this action opens; without one set, our own dialogs.
  void setEditorPrompts(std::shared_ptr<EditorPrompts> prompts) { m_editorPrompts = std::move(prompts); }
  // True while a command runs: states are refreshed once it has finished, not from the editor's signals
  // halfway through (Qt's table edits are not consistent until they end).
  static bool isExecuting();

Q_SIGNALS:
  void executed();

public:
protected:
  virtual void execute() {}
  virtual bool isAvailable() const;
  RichViewEdit* editor() const { return m_editor; }
  EditorPrompts& editorPrompts() const;
  // The editor's cursor, for commands that change the document through it.
  QTextCursor cursor() const;

private:
  std::shared_ptr<EditorPrompts> m_editorPrompts;
  QString m_className;
  QString m_category;
  QString m_hint;
  QPointer<RichViewEdit> m_editor;
};

// An action whose command comes with a later part of the program: present, captioned, disabled.
class PendingAction : public RvAction {
  Q_OBJECT
public:
  using RvAction::RvAction;

protected:
  bool isAvailable() const override { return false; }
};

// Clipboard, undo and selection commands of the editor.
class EditAction : public RvAction {
  Q_OBJECT
public:
  enum class Kind { Cut, Copy, Paste, SelectAll, Undo, Redo };
  EditAction(Kind kind, const QString& className, const QString& category, QObject* parent);
  void setEditor(RichViewEdit* editor) override;
  void updateState() override;

protected:
  void execute() override;

private:
  Kind m_kind;
  bool m_canPaste = false;
};

// Bold, italic, underline, strikeout, all capitals, overline: toggles over the selection (or the typing format), checked from the caret.
class FontStyleAction : public RvAction {
  Q_OBJECT
public:
  enum class Style { Bold, Italic, Underline, StrikeOut, AllCaps, Overline };
  FontStyleAction(Style style, const QString& className, const QString& category, QObject* parent);
  void updateState() override;

protected:
  void execute() override;

private:
  bool isOn(const QTextCharFormat& f) const;
  Style m_style;
};

// Paragraph alignment of the selected paragraphs, checked from the caret's paragraph.
class AlignAction : public RvAction {
  Q_OBJECT
public:
  AlignAction(Qt::Alignment alignment, const QString& className, const QString& category, QObject* parent);
  void updateState() override;

protected:
  void execute() override;

private:
  Qt::Alignment m_alignment;
};

// The document record (file name, format, new or not) and Save / Save As, the close question. Reads and
// writes through the format table of the editor it acts on.
class SaveAction : public RvAction {
  Q_OBJECT
public:
  struct Record {
    QString fileName = QStringLiteral("Untitled.qvd");
    QString format = doc::FormatIds::Native; // the format's id in the table
    bool isNew = true;
    QStringList warnings; // what reading the file dropped or repaired; Save asks once before writing over it
  };
  using RvAction::RvAction;
  const Record& record() const { return m_record; }
  void setRecord(const Record& record) { m_record = record; }
  void setPrompts(std::shared_ptr<DocumentPrompts> prompts) { m_prompts = std::move(prompts); }
  // Where the save dialog starts for a document that has no folder yet (the user's document folder).
  QString defaultFolder() const { return m_defaultFolder; }
  void setDefaultFolder(const QString& folder) { m_defaultFolder = folder; }
  DocumentPrompts& prompts() const;
  // The close question: true when the document may be replaced or closed.
  bool canCloseDoc();
  // Saves in the recorded format; a new document goes through saveAs. A file read with warnings is written
  // over only after askOverwriteAfterWarnings said yes (asked once). True on success.
  bool saveDocument();
  bool saveAs();
  void raiseDocumentFileChanged();
  void updateState() override;

Q_SIGNALS:
  // After New, after every load through the open action, after every save.
  void documentFileChanged(const QString& fileName, const QString& format, bool isNew);

protected:
  void execute() override { saveDocument(); }
  bool isAvailable() const override;

private:
  bool saveTo(const QString& path, const QString& format);
  Record m_record;
  QString m_defaultFolder;
  std::shared_ptr<DocumentPrompts> m_prompts;
};

// New: the close question, then an empty document recorded as "Untitled.qvd".
class NewAction : public RvAction {
  Q_OBJECT
public:
  NewAction(SaveAction* save, const QString& className, const QString& category, QObject* parent);
  // Runs New without asking (start-up); false only when the close question said Cancel.
  bool newDocument(bool askFirst);

protected:
  void execute() override { newDocument(/*askFirst=*/true); }

private:
  SaveAction* m_save;
};

// The open action's loading: a file read with one format of the table and recorded for Save.
class OpenAction : public PendingAction {
  Q_OBJECT
public:
  OpenAction(SaveAction* save, const QString& className, const QString& category, QObject* parent);
  // Clears the editor, reads the file with the reader of `format` (an id of the table), records the file with
  // the reader's warnings; a failed read shows the "Error loading file." box and leaves the document as read
  // and modified. True when the read succeeded.
  bool openDocument(const QString& path, const QString& format);

private:
  SaveAction* m_save;
};

} // namespace qv::editor
