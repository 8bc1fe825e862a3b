// The default dialogs of the editing actions.
#include "platform/editor/editor_prompts.h"

#include "platform/editor/dialogs/dialog_kit.h"
#include "platform/editor/dialogs/paste_special_dialog.h"
#include "platform/editor/rv_actions_find.h"
#include "platform/editor/rv_actions_insert.h"

#include <QCursor>
#include <QFileDialog>
#include <QMessageBox>

namespace qv::editor {

namespace {
// Shared pattern of the dialog prompts: build with the parent, preload `v`, run modally, and copy
// the values back only on Accepted, so Cancel leaves `v` unchanged.
template <class Dialog, class Values>
bool runDialog(QWidget* parent, Values& v)
{
  // Each Dialog used here must take a parent widget alone and offer setValues and values.
  Dialog d(parent);
  d.setValues(v);
  if (d.exec() != QDialog::Accepted)
    return false;
  v = d.values();
  return true;
}
} // namespace

// Written out by hand because the Font and Paragraph dialogs also take the distance unit in their
// constructor.
bool EditorPrompts::editFont(FontValues& v)
{
  FontDialog d(parentWidget, distanceUnit);
  d.setValues(v);
  if (d.exec() != QDialog::Accepted)
    return false;
  v = d.values();
  return true;
}

bool EditorPrompts::editParagraph(ParagraphValues& v)
{
  ParagraphDialog d(parentWidget, distanceUnit);
  d.setValues(v);
  if (d.exec() != QDialog::Accepted)
    return false;
  v = d.values();
  return true;
}
// These one-line prompts all go through runDialog with the dialog type named explicitly; Values is
// deduced from the argument.
bool EditorPrompts::editParaBorder(ParaBorderValues& v) { return runDialog<ParaBorderDialog>(parentWidget, v); }
bool EditorPrompts::editList(ListValues& v) { return runDialog<ListDialog>(parentWidget, v); }
bool EditorPrompts::editInsertTable(InsertTableValues& v) { return runDialog<InsertTableDialog>(parentWidget, v); }
bool EditorPrompts::editTable(TableValues& v) { return runDialog<TablePropertiesDialog>(parentWidget, v); }
bool EditorPrompts::editHyperlink(HyperlinkValues& v) { return runDialog<HyperlinkDialog>(parentWidget, v); }
bool EditorPrompts::chooseSymbol(SymbolValues& v) { return runDialog<SymbolDialog>(parentWidget, v); }
bool EditorPrompts::editBackground(BackgroundValues& v) { return runDialog<BackgroundDialog>(parentWidget, v); }
bool EditorPrompts::editPicture(PictureValues& v) { return runDialog<PicturePropertiesDialog>(parentWidget, v); }
bool EditorPrompts::editLine(LineValues& v) { return runDialog<LinePropertiesDialog>(parentWidget, v); }

// The case dialog uses setValue and value in the singular, so it does not fit runDialog.
bool EditorPrompts::chooseCase(CharCase& v)
{
  CharCaseDialog d(parentWidget);
  d.setValue(v);
  if (d.exec() != QDialog::Accepted)
    return false;
  v = d.value();
  return true;
}

// The incoming index preselects a format; it is overwritten only when the dialog is accepted.
bool EditorPrompts::choosePasteFormat(const QStringList& formats, int& index)
{
  PasteSpecialDialog d(formats, parentWidget);
  d.setChosen(index);
  if (d.exec() != QDialog::Accepted)
    return false;
  index = d.chosen();
  return true;
}

QString EditorPrompts::choosePictureFile(const QString& defaultSuffix)
{
  // Starts in the default folder with the insert action's picture filter.
  QFileDialog d(parentWidget, QObject::tr("Insert Picture"), QString(), InsertPictureAction::fileFilter());
  d.setAcceptMode(QFileDialog::AcceptOpen);
  d.setFileMode(QFileDialog::ExistingFile);
  d.setDefaultSuffix(defaultSuffix);
  // Cancel and an accepted dialog with no selected file both give an empty string; otherwise the
  // first selected file is returned.
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
    return {};
  return d.selectedFiles().front();
}

// The menu's exec blocks until it closes; `chosen` becomes true only through the chosen signal, so
// closing without a pick returns false and leaves `color` untouched.
bool EditorPrompts::chooseColor(const QString& noneCaption, QColor& color)
{
  ColorPickerMenu menu(noneCaption, parentWidget);
  menu.setCurrent(color);
  bool chosen = false;
  // The menu itself is the connection's context, so the connection ends with the menu at the end
  // of this function.
  QObject::connect(&menu, &ColorPickerMenu::chosen, &menu, [&](const QColor& c) {
    color = c;
    chosen = true;
  });
  menu.exec(QCursor::pos());
  return chosen;
}

void EditorPrompts::showFind(FindAction* find, bool replace)
{
  // Any earlier Find dialog is deleted first, so at most one is open; the QPointer is null once a
  // dialog has closed and deleted itself, and deleting null does nothing.
  delete m_find;
  m_find = new FindDialog(replace, parentWidget);
  m_find->setAttribute(Qt::WA_DeleteOnClose);
  m_find->setValues(find->lastSearch());
  FindDialog* d = m_find;
  // Each button reads the dialog's values at click time; `find` as context object drops the
  // connections if it is destroyed.
  QObject::connect(d, &FindDialog::findNext, find, [find, d] { find->findNext(d->values()); });
  QObject::connect(d, &FindDialog::replaceOne, find, [find, d] { find->replaceOne(d->values()); });
  QObject::connect(d, &FindDialog::replaceAll, find, [find, d] { find->replaceAll(d->values()); });
  // Non-modal: the call returns at once, and raise plus activateWindow bring the new dialog to the
  // front.
  d->show();
  d->raise();
  d->activateWindow();
}

void EditorPrompts::showMessage(const QString& text)
{
  // Informational box titled with the program name, modal to parentWidget.
  QMessageBox::information(parentWidget, QObject::tr("Quorvale Ember"), text);
}

} // namespace qv::editor
