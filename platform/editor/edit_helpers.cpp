// Per-run and per-paragraph editing that keeps model identities intact.
#include "platform/editor/edit_helpers.h"

#include "platform/editor/bridge_format.h"
#include "platform/editor/document_bridge.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

namespace qv::editor {

using namespace qv::doc;

// Returns the stored FontIdentity only when the property really holds a TFontInfo; a missing or
// differently typed property gives the bridge's default base text style instead.
TFontInfo textIdentity(const QTextCharFormat& f)
{
  const QVariant v = f.property(BridgeProperty::FontIdentity);
  if (v.metaType() == QMetaType::fromType<TFontInfo>())
    return v.value<TFontInfo>();
  return BridgeOptions::defaultBaseTextStyle();
}

// Unlike textIdentity, the fallback here is a default-constructed TParaInfo rather than a base
// style from BridgeOptions.
TParaInfo paraIdentity(const QTextBlockFormat& f)
{
  const QVariant v = f.property(BridgeProperty::ParaIdentity);
  if (v.metaType() == QMetaType::fromType<TParaInfo>())
    return v.value<TParaInfo>();
  return TParaInfo();
}

// After this call the format always carries a FontIdentity property, even when `edit` changes
// nothing.
void editTextIdentity(QTextCharFormat& f, const std::function<void(TFontInfo&)>& edit)
{
  // The identity's visible part must keep matching what the run shows, so the change is taken relative to it.
  const bool had = f.hasProperty(BridgeProperty::FontIdentity);
  TFontInfo id = textIdentity(f);
  // Without a stored identity, the fallback is first overlaid with what the format itself shows,
  // so `edit` starts from the visible style and not from the bare base style.
  if (!had)
    id = textStyleFromFormat(id, f);
  edit(id);
  f.setProperty(BridgeProperty::FontIdentity, QVariant::fromValue(id));
}

// Same pattern as editTextIdentity: a paragraph format without a stored identity first takes its
// visible values, then the edited identity is always written back.
void editParaIdentity(QTextBlockFormat& f, const std::function<void(TParaInfo&)>& edit)
{
  const bool had = f.hasProperty(BridgeProperty::ParaIdentity);
  TParaInfo id = paraIdentity(f);
  if (!had)
    id = paraStyleFromFormat(id, f);
  edit(id);
  f.setProperty(BridgeProperty::ParaIdentity, QVariant::fromValue(id));
}

void editRuns(QTextCursor& cursor, const CharEdit& edit, QTextCharFormat* typing)
{
  if (!cursor.hasSelection()) {
    // Without a selection only the cursor's own character format is edited, and the result is
    // copied out through `typing` when given.
    QTextCharFormat f = cursor.charFormat();
    edit(f);
    cursor.setCharFormat(f);
    if (typing)
      *typing = f;
    return;
  }
  QTextDocument* doc = cursor.document();
  const int start = cursor.selectionStart(), end = cursor.selectionEnd();
  QTextBlock block = doc->findBlock(start);
  // Walks the selection fragment by fragment, clipping each to the selection; e.g. selection 5..12
  // and a fragment at 10 of length 6 gives 10..12.
  while (block.isValid() && block.position() < end) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fr = it.fragment();
      const int from = qMax(start, fr.position()), to = qMin(end, fr.position() + fr.length());
      // Fragments outside the selection clip to an empty or negative span and are skipped.
      if (from >= to)
        continue;
      QTextCharFormat f = fr.charFormat();
      edit(f);
      // A fresh cursor per fragment sets that run's own edited format, so each run keeps what
      // `edit` leaves alone, and the caller's cursor is not moved.
      QTextCursor c(doc);
      c.setPosition(from);
      c.setPosition(to, QTextCursor::KeepAnchor);
      c.setCharFormat(f);
    }
    block = block.next();
  }
}

void editBlocks(QTextCursor& cursor, const BlockEdit& edit)
{
  QTextDocument* doc = cursor.document();
  // Runs from the block of the selection start through the block of its end, inclusive; without a
  // selection both are the caret's block, so `edit` runs once.
  QTextBlock block = doc->findBlock(cursor.selectionStart());
  const QTextBlock last = doc->findBlock(cursor.selectionEnd());
  while (block.isValid()) {
    QTextBlockFormat f = block.blockFormat();
    edit(f);
    QTextCursor(block).setBlockFormat(f);
    // The loop stops after the last block; an invalid next block ends it otherwise.
    if (block == last)
      break;
    block = block.next();
  }
}

QTextTable* tableAt(const QTextCursor& cursor)
{
  QTextCursor c(cursor);
  // A collapsed copy at the selection start decides the table, so a selection reaching into or out
  // of a table reports the table at its start.
  c.setPosition(cursor.selectionStart());
  return c.currentTable();
}

CellRange selectedCells(const QTextCursor& cursor, QTextTable* table)
{
  CellRange r;
  // A null table gives the default range: row 0, column 0, one by one.
  if (!table)
    return r;
  if (cursor.hasComplexSelection()) {
    // A cell selection is a complex selection, and Qt reports its rectangle directly.
    cursor.selectedTableCells(&r.row, &r.rows, &r.col, &r.cols);
    return r;
  }
  const QTextTableCell a = table->cellAt(cursor.selectionStart());
  const QTextTableCell b = table->cellAt(cursor.selectionEnd());
  // When the start is not inside a cell of this table, the default range is returned.
  if (!a.isValid())
    return r;
  r.row = qMin(a.row(), b.isValid() ? b.row() : a.row());
  r.col = qMin(a.column(), b.isValid() ? b.column() : a.column());
  // Ends are exclusive and include spans; e.g. a at row 1 span 1 and b at row 3 span 2 give
  // lastRow max(2, 5) = 5, so rows = 5 - 1 = 4.
  const int lastRow = b.isValid() ? qMax(a.row() + a.rowSpan(), b.row() + b.rowSpan()) : a.row() + a.rowSpan();
  const int lastCol =
      b.isValid() ? qMax(a.column() + a.columnSpan(), b.column() + b.columnSpan()) : a.column() + a.columnSpan();
  r.rows = lastRow - r.row;
  r.cols = lastCol - r.col;
  return r;
}

} // namespace qv::editor
