// Table actions: Insert Table (dialog and drop-down size picker), rows, columns, deleting, merging, splitting,
// selecting, cell alignment and borders, Table Properties and the grid-line view. Each change is one undo step
// and keeps the model's table and cell properties in the format shells the bridge reads.
#pragma once

#include "platform/editor/dialogs/insert_table_dialog.h"
#include "platform/editor/dialogs/table_properties_dialog.h"
#include "platform/editor/rv_actions.h"

class QMenu;
class QTextTable;

namespace qv::editor {

// Inserts a table at the caret (a new paragraph when the caret is inside text); one undo step.
QTextTable* insertTable(RichViewEdit* editor, const InsertTableValues& v);

class InsertTableAction : public RvAction {
  Q_OBJECT
public:
  using RvAction::RvAction;
  ~InsertTableAction() override;
  // The drop-down of the toolbar button: the size picker; choosing a size inserts that table.
  QMenu* sizePickerMenu();

protected:
  void execute() override;

private:
  QMenu* m_menu = nullptr;
};

class TableAction : public RvAction {
  Q_OBJECT
public:
  enum class Op {
    RowsAbove, RowsBelow, ColLeft, ColRight, DeleteRows, DeleteCols, DeleteTable, Merge, Split, SelectTable,
    SelectRows, SelectCols, SelectCell, VAlignTop, VAlignMiddle, VAlignBottom, VAlignDefault, Properties,
    LeftBorder, RightBorder, TopBorder, BottomBorder, AllBorders, NoBorders
  };
  TableAction(Op op, const QString& className, const QString& category, QObject* parent);
  void updateState() override;
  static TableValues valuesOf(const QTextCursor& c);
  void applyProperties(const TableValues& before, const TableValues& v);

protected:
  void execute() override;
  bool isAvailable() const override;

private:
  void run(QTextCursor& c, QTextTable* table);
  void selectRange(QTextTable* table, int row, int col, int rows, int cols);
  void setVAlign(QTextCursor& c, QTextTable* table, int vAlign);
  void toggleBorders(QTextCursor& c, QTextTable* table);
  void split(QTextTable* table);
  void removeTable(QTextTable* table);
  Op m_op;
};

// Show Grid Lines: dotted lines around the cells of tables drawn without borders (a view setting).
class TableGridAction : public RvAction {
  Q_OBJECT
public:
  TableGridAction(const QString& className, const QString& category, QObject* parent);
  void setEditor(RichViewEdit* editor) override;

protected:
  void execute() override;
};

} // namespace qv::editor
