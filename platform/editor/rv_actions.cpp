// What each action family does on the editor, and the default prompts of the file actions.
#include "platform/editor/rv_actions.h"

#include "platform/editor/document_bridge.h"
#include "platform/editor/editor_prompts.h"
#include "platform/editor/edit_helpers.h"
#include "platform/editor/rich_view_edit.h"

#include <QFileDialog>
#include <QClipboard>
#include <QGuiApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextBlock>
#include <QTextCursor>

namespace qv::editor {

// ---- prompts ---------------------------------------------------------------------------------------------

DocumentPrompts::Answer DocumentPrompts::askSaveChanges(const QString& fileName)
{
  // A modal box with Yes, No and Cancel. Any result other than Yes or No, such as closing the box,
  // is treated as Cancel.
  QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"),
                  QStringLiteral("Save changes to %1?").arg(fileName),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parentWidget);
  switch (box.exec()) {
  case QMessageBox::Yes:
    return Answer::Yes;
  case QMessageBox::No:
    return Answer::No;
  default:
    return Answer::Cancel;
  }
}

namespace {

// A save box offering `formats`, the first chosen, starting in `folder`; the path and the chosen format's index.
QPair<QString, qsizetype> askSaveFile(QWidget* parent, const QString& caption, const QString& suggestedName,
                                      const QString& folder, const DocumentPrompts::FormatList& formats)
{
  // One filter per format, in the list's order, so a filter's index equals its format's index in
  // formats.
  QStringList filters;
  for (const doc::DocumentFormat* f : formats)
    filters << f->filter();
  // Preselects the first format's filter. With no formats, value(0) is an empty string.
  QString chosen = filters.value(0);
  // With no folder, only the suggested name is passed and QFileDialog picks the start directory.
  // For example, folder "/docs" with name "report" starts at "/docs/report".
  const QString start = folder.isEmpty() ? suggestedName : QDir(folder).filePath(suggestedName);
  const QString path = QFileDialog::getSaveFileName(parent, caption, start, filters.join(QStringLiteral(";;")), &chosen);
  // A cancelled box returns an empty path. If the selected filter is not in the list, indexOf
  // gives -1 and the index falls back to 0. With no formats that 0 is still out of range, so
  // callers must check the index.
  return {path, qMax(qsizetype(0), filters.indexOf(chosen))};
}

} // namespace

DocumentPrompts::SaveTarget DocumentPrompts::askSaveAs(const QString& suggestedName, const QString& folder,
                                                       const FormatList& formats)
{
  const auto [path, index] = askSaveFile(parentWidget, QStringLiteral("Save As"), suggestedName, folder, formats);
  SaveTarget target;
  target.path = path;
  // The range check covers an empty format list, in which case target.format keeps the value
  // SaveTarget starts with.
  if (index < formats.size())
    target.format = formats.at(index)->id;
  return target;
}

DocumentPrompts::ExportTarget DocumentPrompts::askExport(const QString& suggestedName, const QString& folder,
                                                         const FormatList& formats)
{
  const auto [path, index] = askSaveFile(parentWidget, QStringLiteral("Export"), suggestedName, folder, formats);
  // Returns the index into formats rather than a format id. ExportAction::exportDocument checks it
  // against the same list.
  return {path, int(index)};
}

bool DocumentPrompts::askOverwriteAfterWarnings(const QString& fileName, const QStringList& warnings)
{
  // Each warning goes on its own line after "- ". Only a Yes answer allows the overwrite.
  return QMessageBox::question(parentWidget, QStringLiteral("Confirm"),
                               QStringLiteral("%1 was opened with warnings:\n- %2\n\nSaving over it may keep less "
                                              "than the file held. Do you want to save it anyway?")
                                   .arg(fileName, warnings.join(QStringLiteral("\n- "))))
      == QMessageBox::Yes;
}

bool DocumentPrompts::askIncompatibleFormat(const QString& fileName)
{
  return QMessageBox::question(parentWidget, QStringLiteral("Confirm"),
                               QStringLiteral("%1 may contain features that are not compatible with the chosen "
                                              "saving format.\nDo you want to save the document in this format?")
                                   .arg(fileName))
      == QMessageBox::Yes;
}

// The error text is ignored, so the box always shows the same fixed list of reasons.
void DocumentPrompts::showLoadError(const QString&)
{
  QMessageBox::critical(parentWidget, QStringLiteral("Error"),
                        QStringLiteral("Error loading file.\n\nPossible reasons:\n"
                                       "- format of this file is not supported by this application;\n"
                                       "- the file is corrupted;\n"
                                       "- the file is opened and locked by another application."));
}

void DocumentPrompts::showSaveError(const QString& path)
{
  QMessageBox::critical(parentWidget, QStringLiteral("Error"),
                        QStringLiteral("Error saving file.\n\n%1").arg(QDir::toNativeSeparators(path)));
}

// ---- base ------------------------------------------------------------------------------------------------

namespace {
// Nesting depth of running execute() calls across all actions. It is a counter rather than a flag,
// so an action triggered inside another's execute keeps it above zero until the outer one returns.
int g_executing = 0;
}

bool RvAction::isExecuting()
{
  return g_executing > 0;
}

RvAction::RvAction(const QString& className, const QString& category, QObject* parent)
    : QAction(parent), m_className(className), m_category(category)
{
  // Every trigger rechecks availability, so a trigger that arrives while the enabled state is
  // stale does nothing. executed is emitted only after execute returns and the depth has dropped
  // again.
  connect(this, &QAction::triggered, this, [this] {
    if (!isAvailable())
      return;
    ++g_executing;
    execute();
    --g_executing;
    Q_EMIT executed();
  });
  // Actions start disabled until setEditor runs updateState with an editor.
  setEnabled(false);
}

void RvAction::setHint(const QString& hint)
{
  m_hint = hint;
  // "Open|Opens a document from file" gives the tooltip "Open" and the status tip "Opens a
  // document from file". Only the first bar splits the text.
  const int bar = hint.indexOf(QLatin1Char('|'));
  setToolTip(bar < 0 ? hint : hint.left(bar));
  setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

void RvAction::setEditor(RichViewEdit* editor)
{
  m_editor = editor;
  // Recomputes the state for the new editor. Passing null disables the action through isAvailable.
  updateState();
}

EditorPrompts& RvAction::editorPrompts() const
{
  // Without assigned prompts, every action shares one static default instance.
  static EditorPrompts fallback;
  return m_editorPrompts ? *m_editorPrompts : fallback;
}

QTextCursor RvAction::cursor() const
{
  return m_editor ? m_editor->textCursor() : QTextCursor();
}

bool RvAction::isAvailable() const
{
  return m_editor != nullptr;
}

void RvAction::updateState()
{
  setEnabled(isAvailable());
}

// ---- edit ------------------------------------------------------------------------------------------------

EditAction::EditAction(Kind kind, const QString& className, const QString& category, QObject* parent)
    : RvAction(className, category, parent), m_kind(kind)
{
  // Only the Paste kind watches the clipboard.
  if (kind != Kind::Paste)
    return;
  // Asking the clipboard is a round trip to its owner on X11: ask when it changes, not at every caret move.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
    m_canPaste = editor() && editor()->canPaste();
    updateState();
  });
}

void EditAction::setEditor(RichViewEdit* editor)
{
  // The paste flag is cached before the base call, because the base calls updateState, which reads
  // m_canPaste.
  m_canPaste = editor && editor->canPaste();
  RvAction::setEditor(editor);
}

void EditAction::updateState()
{
  RichViewEdit* e = editor();
  if (!e) {
    setEnabled(false);
    return;
  }
  const bool hasSelection = e->textCursor().hasSelection();
  switch (m_kind) {
  case Kind::Cut:
    setEnabled(hasSelection && !e->isReadOnly());
    return;
  case Kind::Copy:
    setEnabled(hasSelection);
    return;
  case Kind::Paste:
    setEnabled(!e->isReadOnly() && m_canPaste);
    return;
  case Kind::SelectAll:
    setEnabled(true);
    return;
  case Kind::Undo:
    // Undo and Redo read the document's undo stacks when updateState runs. No undo signal is
    // connected in this class.
    setEnabled(e->document()->isUndoAvailable());
    return;
  case Kind::Redo:
    setEnabled(e->document()->isRedoAvailable());
    return;
  }
}

void EditAction::execute()
{
  RichViewEdit* e = editor();
  switch (m_kind) {
  case Kind::Cut:
    e->cut();
    break;
  case Kind::Copy:
    e->copy();
    break;
  case Kind::Paste:
    e->paste();
    break;
  case Kind::SelectAll:
    e->selectAll();
    break;
  case Kind::Undo:
    e->undo();
    break;
  case Kind::Redo:
    e->redo();
    break;
  }
  // Refreshes only this action's own state. For example, after Cut the selection is gone, so Cut
  // disables itself.
  updateState();
}

// ---- font style ------------------------------------------------------------------------------------------

FontStyleAction::FontStyleAction(Style style, const QString& className, const QString& category,
                                       QObject* parent)
    : RvAction(className, category, parent), m_style(style)
{
  setCheckable(true);
}

bool FontStyleAction::isOn(const QTextCharFormat& f) const
{
  switch (m_style) {
  case Style::Bold:
    // Any weight at or above Bold counts as on, so heavier weights also show the box as checked.
    return f.fontWeight() >= QFont::Bold;
  case Style::Italic:
    return f.fontItalic();
  case Style::Underline:
    return f.fontUnderline();
  case Style::StrikeOut:
    return f.fontStrikeOut();
  case Style::AllCaps:
    return f.fontCapitalization() == QFont::AllUppercase;
  case Style::Overline:
    return f.fontOverline();
  }
  return false;
}

void FontStyleAction::updateState()
{
  RvAction::updateState();
  if (editor())
    setChecked(isOn(editor()->currentCharFormat()));
}

void FontStyleAction::execute()
{
  RichViewEdit* e = editor();
  // The toggle is decided from the format at the caret. Merging a format with only one property
  // set leaves the selection's other attributes as they were.
  const bool on = !isOn(e->currentCharFormat());
  QTextCharFormat f;
  switch (m_style) {
  case Style::Bold:
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    break;
  case Style::Italic:
    f.setFontItalic(on);
    break;
  case Style::Underline:
    f.setFontUnderline(on);
    break;
  case Style::StrikeOut:
    f.setFontStrikeOut(on);
    break;
  case Style::AllCaps:
    f.setFontCapitalization(on ? QFont::AllUppercase : QFont::MixedCase);
    break;
  case Style::Overline:
    f.setFontOverline(on);
    break;
  }
  e->mergeCurrentCharFormat(f);
  setChecked(on);
}

// ---- alignment -------------------------------------------------------------------------------------------

AlignAction::AlignAction(Qt::Alignment alignment, const QString& className, const QString& category,
                               QObject* parent)
    : RvAction(className, category, parent), m_alignment(alignment)
{
  setCheckable(true);
}

void AlignAction::updateState()
{
  RvAction::updateState();
  if (!editor())
    return;
  // Vertical bits and the absolute flag are masked out, so the AlignLeft|AlignAbsolute stored by
  // execute compares equal to AlignLeft.
  const Qt::Alignment current = editor()->alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
  // Leading alignment also checks Align Left.
  const bool leftLike = m_alignment == Qt::AlignLeft && (current == Qt::AlignLeading || current == Qt::AlignLeft);
  setChecked(leftLike || current == m_alignment);
}

void AlignAction::execute()
{
  // Left and right mean the page's sides, not the text direction's start and end.
  const bool sided = m_alignment == Qt::AlignLeft || m_alignment == Qt::AlignRight;
  editor()->setAlignment(sided ? m_alignment | Qt::AlignAbsolute : m_alignment);
  setChecked(true);
}

// ---- save ------------------------------------------------------------------------------------------------

DocumentPrompts& SaveAction::prompts() const
{
  // Without assigned prompts, every save action shares one static default instance.
  static DocumentPrompts fallback;
  return m_prompts ? *m_prompts : fallback;
}

bool SaveAction::isAvailable() const
{
  // Saving is offered once a writer for the document's format exists.
  if (!editor())
    return false;
  // Availability follows the record's format, set by the last open, save or new, not the Save As
  // list.
  const doc::DocumentFormat* f = editor()->documentFormats().format(m_record.format);
  return f && f->canWrite();
}

void SaveAction::updateState()
{
  setEnabled(isAvailable());
}

bool SaveAction::canCloseDoc()
{
  if (!editor() || !editor()->isModified())
    return true;
  // The question shows only the file name part of the recorded path.
  switch (prompts().askSaveChanges(QFileInfo(m_record.fileName).fileName())) {
  case DocumentPrompts::Answer::Yes:
    // Yes returns the result of saveDocument, so a cancelled or failed save keeps the document
    // open.
    return saveDocument();
  case DocumentPrompts::Answer::No:
    return true;
  case DocumentPrompts::Answer::Cancel:
    return false;
  }
  return false;
}

bool SaveAction::saveDocument()
{
  // A new document has no file to write over, so Save acts as Save As.
  if (m_record.isNew)
    return saveAs();
  if (!m_record.warnings.isEmpty()) {
    if (!prompts().askOverwriteAfterWarnings(QFileInfo(m_record.fileName).fileName(), m_record.warnings))
      return false;
    // Once the user agrees, the warnings are dropped so later saves do not ask again.
    m_record.warnings.clear();
  }
  return saveTo(m_record.fileName, m_record.format);
}

bool SaveAction::saveAs()
{
  const QFileInfo current(m_record.fileName);
  // A new document's box opens in m_defaultFolder, and any other opens beside its file.
  const QString folder = m_record.isNew ? m_defaultFolder : current.absolutePath();
  const DocumentPrompts::SaveTarget target =
      prompts().askSaveAs(current.fileName(), folder, editor()->documentFormats().withRole(doc::FormatRole::SaveAs));
  if (target.path.isEmpty())
    return false;
  // The chosen format is used for this save and, once the write succeeds, becomes the record's
  // format.
  return saveTo(target.path, target.format);
}

bool SaveAction::saveTo(const QString& path, const QString& format)
{
  // The native format skips the loss warning. Any other format asks first, and No aborts before
  // anything is written.
  if (format != doc::FormatIds::Native && !prompts().askIncompatibleFormat(QFileInfo(path).fileName()))
    return false;
  const doc::FormatWriteResult written =
      editor()->documentFormats().writeAs(format, fromQTextDocument(*editor()->document()), path);
  if (!written.ok) {
    prompts().showSaveError(path);
    return false;
  }
  // Only a successful write replaces the record: the path and format just written, isNew false and
  // no warnings.
  m_record = Record{path, format, false, {}};
  editor()->setModified(false);
  raiseDocumentFileChanged();
  return true;
}

void SaveAction::raiseDocumentFileChanged()
{
  // Re-enables or disables Save for the new record's format before listeners hear of the change.
  updateState();
  Q_EMIT documentFileChanged(m_record.fileName, m_record.format, m_record.isNew);
}

// ---- new and open ----------------------------------------------------------------------------------------

NewAction::NewAction(SaveAction* save, const QString& className, const QString& category,
                           QObject* parent)
    : RvAction(className, category, parent), m_save(save)
{
}

bool NewAction::newDocument(bool askFirst)
{
  if (!editor())
    return false;
  if (askFirst && !m_save->canCloseDoc())
    return false;
  // The record is reset after clearing, so listeners notified next see an empty, new document.
  editor()->clearDocument();
  m_save->setRecord(SaveAction::Record{});
  m_save->raiseDocumentFileChanged();
  return true;
}

OpenAction::OpenAction(SaveAction* save, const QString& className, const QString& category,
                             QObject* parent)
    : PendingAction(className, category, parent), m_save(save)
{
}

bool OpenAction::openDocument(const QString& path, const QString& format)
{
  RichViewEdit* e = editor();
  if (!e)
    return false;
  // The wait cursor covers only the read and the conversion, and is restored before any message
  // box appears.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  e->clearDocument();
  const doc::FormatReadResult result = e->documentFormats().readAs(format, path);
  // The result's document is converted even when the read fails, so any partial content is shown.
  toQTextDocument(result.document, *e->document());
  QGuiApplication::restoreOverrideCursor();
  if (result.ok) {
    m_save->setRecord(SaveAction::Record{path, format, false, result.warnings});
    e->setModified(false);
  } else {
    // Whatever was read stays; marked new, so Save asks for a name instead of overwriting the unreadable file.
    m_save->setRecord(SaveAction::Record{path, format, true, result.warnings});
    // Marked modified only when something was read, so closing after a failed empty load does not
    // prompt.
    e->setModified(!e->document()->isEmpty());
    m_save->prompts().showLoadError(result.error);
  }
  // The caret goes to the start whether the read succeeded or not.
  e->moveCursor(QTextCursor::Start);
  m_save->raiseDocumentFileChanged();
  return result.ok;
}

} // namespace qv::editor
