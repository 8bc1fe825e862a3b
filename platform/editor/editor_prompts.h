// The dialogs and pickers of the editing actions behind one substitutable interface: the default shows our
// dialogs, tests answer in their place. Each call gets the current values and returns false on Cancel.
#pragma once

#include "platform/editor/dialogs/background_dialog.h"
#include "platform/editor/dialogs/char_case_dialog.h"
#include "platform/editor/dialogs/find_dialog.h"
#include "platform/editor/dialogs/font_dialog.h"
#include "platform/editor/dialogs/hyperlink_dialog.h"
#include "platform/editor/dialogs/insert_table_dialog.h"
#include "platform/editor/dialogs/item_properties_dialog.h"
#include "platform/editor/dialogs/list_dialog.h"
#include "platform/editor/dialogs/para_border_dialog.h"
#include "platform/editor/dialogs/paragraph_dialog.h"
#include "platform/editor/dialogs/symbol_dialog.h"
#include "platform/editor/dialogs/table_properties_dialog.h"

#include <QPointer>

namespace qv::editor {

class FindAction;

class EditorPrompts {
public:
  virtual ~EditorPrompts() = default;
  virtual bool editFont(FontValues& v);
  virtual bool editParagraph(ParagraphValues& v);
  virtual bool editParaBorder(ParaBorderValues& v);
  virtual bool editList(ListValues& v);
  virtual bool editInsertTable(InsertTableValues& v);
  virtual bool editTable(TableValues& v);
  virtual bool editHyperlink(HyperlinkValues& v);
  virtual bool chooseSymbol(SymbolValues& v);
  virtual bool editBackground(BackgroundValues& v);
  virtual bool editPicture(PictureValues& v);
  virtual bool editLine(LineValues& v);
  virtual bool chooseCase(CharCase& v);
  // Index into `formats`; false on Cancel.
  virtual bool choosePasteFormat(const QStringList& formats, int& index);
  // A picture file to insert; empty on Cancel. `defaultSuffix` is added when the user types none.
  virtual QString choosePictureFile(const QString& defaultSuffix);
  // The colour picker of a colour action opened without its toolbar button: a colour, or an invalid colour for
  // "none"; false when closed without a choice.
  virtual bool chooseColor(const QString& noneCaption, QColor& color);
  // The non-modal Find or Replace dialog; its buttons call back into `find`.
  virtual void showFind(FindAction* find, bool replace);
  virtual void showMessage(const QString& text);
  QWidget* parentWidget = nullptr;
  // How the Font and Paragraph dialogs show distances.
  DistanceUnit distanceUnit = DistanceUnit::Pixels;

private:
  QPointer<FindDialog> m_find;
};

} // namespace qv::editor
