// Insert and miscellaneous actions: pictures, horizontal lines, hyperlinks, symbols, page breaks, object
// properties, the document background, special characters and Paste Special. One undo step per command.
#pragma once

#include "platform/editor/dialogs/background_dialog.h"
#include "platform/editor/dialogs/hyperlink_dialog.h"
#include "platform/editor/dialogs/item_properties_dialog.h"
#include "platform/editor/dialogs/symbol_dialog.h"
#include "platform/editor/rv_actions.h"

class QMimeData;

namespace qv::editor {

// Insert Picture: every format Qt reads; pictures sit on the text baseline; "bmp" is added to a name typed
// without an extension.
class InsertPictureAction : public RvAction {
  Q_OBJECT
public:
  using RvAction::RvAction;
  static QString defaultExtension() { return QStringLiteral("bmp"); }
  // The file dialog's filter: every picture format the program reads.
  static QString fileFilter();
  // Inserts the picture file at the caret; false when it is not a picture.
  bool insertPicture(const QString& path);

protected:
  void execute() override;
};

class InsertHLineAction : public RvAction {
  Q_OBJECT
public:
  using RvAction::RvAction;

protected:
  void execute() override;
};

class InsertHyperlinkAction : public RvAction {
  Q_OBJECT
public:
  using RvAction::RvAction;
  // Makes the selection (or the new text `v.text` at the caret) a link to `v.target`, taken as typed.
  void insertLink(const HyperlinkValues& v);

protected:
  void execute() override;
};

class InsertSymbolAction : public RvAction {
  Q_OBJECT
public:
  using RvAction::RvAction;
  void insertSymbol(const SymbolValues& v);

protected:
  void execute() override;
};

// Insert Page Break starts a new page at the caret's paragraph (splitting it when the caret is inside);
// Remove Page Break, enabled on such a paragraph, takes the break away.
class PageBreakAction : public RvAction {
  Q_OBJECT
public:
  PageBreakAction(bool insert, const QString& className, const QString& category, QObject* parent);
  void updateState() override;

protected:
  void execute() override;
  bool isAvailable() const override;

private:
  bool m_insert;
};

// Object Properties (Alt+Enter): the picture or horizontal line at the caret.
class ItemPropertiesAction : public RvAction {
  Q_OBJECT
public:
  using RvAction::RvAction;
  void updateState() override;

protected:
  void execute() override;
  bool isAvailable() const override;
};

// Background...: the document's colour and picture with its position.
class BackgroundAction : public RvAction {
  Q_OBJECT
public:
  using RvAction::RvAction;
  BackgroundValues currentBackground() const;
  void applyBackground(const BackgroundValues& v);

protected:
  void execute() override;
};

// Show Special Characters: spaces, tabs and paragraph ends become visible; the document does not change.
class ShowSpecialCharactersAction : public RvAction {
  Q_OBJECT
public:
  ShowSpecialCharactersAction(const QString& className, const QString& category, QObject* parent);
  void updateState() override;

protected:
  void execute() override;
};

// Paste Special: the clipboard's formats by name; the chosen one is pasted alone.
class PasteSpecialAction : public RvAction {
  Q_OBJECT
public:
  using RvAction::RvAction;
  struct Choice {
    QString caption;
    QString mimeType;
  };
  // The table's clipboard formats the data holds (native, RTF), then HTML, a picture and text.
  static QList<Choice> choicesFor(const QMimeData* data, const doc::DocumentFormats& formats);
  void pasteAs(const QMimeData* data, const QString& mimeType);
  void updateState() override;

protected:
  void execute() override;
};

} // namespace qv::editor
