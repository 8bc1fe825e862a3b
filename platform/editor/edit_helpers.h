// Small editing tools the actions share: one undo step per command, per-run and per-paragraph changes that
// keep each run's own model style, the table around the caret. QtGui only; no widgets, no dialogs.
#pragma once

#include "platform/document/styles.h"
#include "platform/text/edit_block.h"

#include <QTextCursor>
#include <functional>

class QTextTable;

namespace qv::editor {

// The model text style a character format stands for (its stored identity, or the editor's base style).
doc::TFontInfo textIdentity(const QTextCharFormat& f);
doc::TParaInfo paraIdentity(const QTextBlockFormat& f);

using CharEdit = std::function<void(QTextCharFormat& format)>;
using BlockEdit = std::function<void(QTextBlockFormat& format)>;

// Runs `edit` on the format of every run in the selection; without a selection, on the typing format of
// `editorCursor` (returned through `typing`). Each run keeps the parts of its format that `edit` leaves alone.
void editRuns(QTextCursor& cursor, const CharEdit& edit, QTextCharFormat* typing = nullptr);
// Runs `edit` on the format of every paragraph the selection touches (the caret's paragraph without one).
void editBlocks(QTextCursor& cursor, const BlockEdit& edit);

// Changes model properties that Qt cannot show, inside the format's stored identity.
void editTextIdentity(QTextCharFormat& f, const std::function<void(doc::TFontInfo&)>& edit);
void editParaIdentity(QTextBlockFormat& f, const std::function<void(doc::TParaInfo&)>& edit);

// The table the caret (or the selection's start) is in, or nullptr.
QTextTable* tableAt(const QTextCursor& cursor);
// The selected cell rectangle of `table` (the caret's cell without a cell selection).
struct CellRange {
  int row = 0, col = 0, rows = 1, cols = 1;
};
CellRange selectedCells(const QTextCursor& cursor, QTextTable* table);

} // namespace qv::editor
