// Model → QTextDocument. Paragraphs become blocks, text runs characters with their style and item shell as
// format properties, pictures image resources, markers QTextLists, tables QTextTables.
#include "platform/editor/bridge_format.h"
#include "platform/text/edit_block.h"
#include "platform/editor/document_bridge.h"

#include <QAtomicInt>
#include <QImage>
#include <QMap>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>

namespace qv::editor {

using namespace qv::doc;

namespace {

// Shared by every Writer, including the ones `insertItems` runs on temporary documents, so each
// picture resource name is distinct. `fetchAndAddRelaxed` returns the old value, so the first name
// ends in 1.
QAtomicInt g_pictureSerial;

// An item opens a new paragraph unless it continues the previous one or only starts a new line. A
// StartsLine item stays in the same block and becomes a line separator in `writeParagraph`.
bool isParagraphStart(const Item& it)
{
  return !it.continuesParagraph() && !(it.flags & ItemFlag::StartsLine);
}

// A copy of the item without its text and table. The text lives in the document's characters and
// table content in the QTextTable's cells, so formats carry only the remaining fields.
Item shellOf(const Item& it)
{
  Item s = it;
  s.text.clear();
  s.table = {};
  return s;
}

// ImageListCounter counts in decimals. Every bullet and picture kind falls back to a disc, because
// a QTextList draws only Qt's built-in markers. The return after the switch covers values outside
// the enumerators.
QTextListFormat::Style listStyleFor(ListType t)
{
  switch (t) {
  case ListType::Decimal: return QTextListFormat::ListDecimal;
  case ListType::LowerAlpha: return QTextListFormat::ListLowerAlpha;
  case ListType::UpperAlpha: return QTextListFormat::ListUpperAlpha;
  case ListType::LowerRoman: return QTextListFormat::ListLowerRoman;
  case ListType::UpperRoman: return QTextListFormat::ListUpperRoman;
  case ListType::ImageListCounter: return QTextListFormat::ListDecimal;
  case ListType::Bullet:
  case ListType::Picture:
  case ListType::ImageList:
  case ListType::UnicodeBullet: return QTextListFormat::ListDisc;
  }
  return QTextListFormat::ListDisc;
}

// Writes one item list at a cursor. List state and the block serial belong to one Writer, so each
// table cell, written by its own Writer, starts its lists afresh.
class Writer {
public:
  Writer(const Document& d, QTextDocument& out, int tableDepth = 0) : m_doc(d), m_out(out), m_tableDepth(tableDepth) {}
  void writeItems(QTextCursor& c, const ItemList& items, bool firstBlockIsFresh);

private:
  QTextCharFormat textFormat(const Item& it) const;
  QTextBlockFormat blockFormat(const Item& first) const;
  void writeParagraph(QTextCursor& c, const ItemList& items, size_t from, size_t to);
  void writeInline(QTextCursor& c, const Item& it, bool aloneInBlock);
  void writePicture(QTextCursor& c, const Item& it);
  void writeTable(QTextCursor& c, const Item& it);
  void addToList(QTextCursor& c, const Item& marker);

  const Document& m_doc;
  QTextDocument& m_out;
  // The format of the previous run in the current paragraph. Every non-run item and every new
  // paragraph resets `m_haveLastInline`, so Parity only alternates between runs that are directly
  // adjacent.
  QTextCharFormat m_lastInline;
  bool m_haveLastInline = false;
  // Keyed by list number, level and that pair's reset count. A reset marker therefore gets a new
  // QTextList instead of joining the earlier one.
  QMap<std::tuple<int, int, int>, QTextList*> m_lists;
  QMap<std::pair<int, int>, int> m_resets;
  // Incremented for each marker paragraph, so no two marker blocks carry equal block formats.
  int m_blockSerial = 0;
  int m_tableDepth = 0; // tables around the items written
};

// The first block of a table cell shares its separator character with the cell, so its block character format
// is the cell's format: merge into it instead of replacing spans and cell properties.
void setBlockCharFormat(QTextCursor& c, const QTextCharFormat& f)
{
  // The block char format is only replaced when the block is not a cell's first block. Vertical
  // alignment and background are dropped from the merge so that the cell keeps the values
  // `writeTable` gave it.
  if (!c.block().charFormat().isTableCellFormat()) {
    c.setBlockCharFormat(f);
    return;
  }
  QTextCharFormat merged = f;
  merged.clearProperty(QTextFormat::TextVerticalAlignment);
  merged.clearBackground();
  c.mergeBlockCharFormat(merged);
}

// Styling and FontIdentity come from the text style only when styleNo is in range. StyleNo and the
// shell are always stored, so an out-of-range number survives when read back. A jump style turns
// the run into an anchor whose href is the item's tag.
QTextCharFormat Writer::textFormat(const Item& it) const
{
  QTextCharFormat f;
  const auto& ts = m_doc.styles.textStyles;
  if (it.styleNo >= 0 && it.styleNo < ts.size()) {
    renderTextStyle(ts[it.styleNo], f);
    f.setProperty(BridgeProperty::FontIdentity, QVariant::fromValue(ts[it.styleNo]));
    if (ts[it.styleNo].jump) {
      f.setAnchor(true);
      f.setAnchorHref(it.tag);
    }
  }
  f.setProperty(BridgeProperty::StyleNo, it.styleNo);
  f.setProperty(BridgeProperty::ItemShell, QVariant::fromValue(shellOf(it)));
  if (!it.hint.isEmpty())
    f.setToolTip(it.hint);
  if (it.kind == ItemKind::Text && it.text.contains(QLatin1Char('\t')))
    f.setProperty(BridgeProperty::TextTab, true);
  return f;
}

// As with `textFormat`: the paragraph style is rendered only for an in-range paraNo, while ParaNo
// itself is always recorded.
QTextBlockFormat Writer::blockFormat(const Item& first) const
{
  QTextBlockFormat f;
  const auto& ps = m_doc.styles.paraStyles;
  if (first.paraNo >= 0 && first.paraNo < ps.size()) {
    renderParaStyle(ps[first.paraNo], f);
    f.setProperty(BridgeProperty::ParaIdentity, QVariant::fromValue(ps[first.paraNo]));
  }
  f.setProperty(BridgeProperty::ParaNo, first.paraNo);
  if (first.flags & ItemFlag::StartsNewPage)
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  return f;
}

// Groups the items into paragraphs: j runs past every item that does not start a paragraph. For
// example, with [A, B(continues), C(StartsLine), D], the first group is 0..3 and D starts the
// next. `fresh` says whether the cursor's block is still unused, so that the next paragraph writes
// into it instead of inserting a block.
void Writer::writeItems(QTextCursor& c, const ItemList& items, bool firstBlockIsFresh)
{
  bool fresh = firstBlockIsFresh;
  bool first = true;
  bool lastWasTable = false;
  size_t i = 0;
  while (i < items.size()) {
    size_t j = i + 1;
    while (j < items.size() && !isParagraphStart(items[j]))
      ++j;
    // A table is laid out as a table only when it is alone in its group and actually holds a
    // table.
    const bool isTable = items[i].kind == ItemKind::Table && j == i + 1 && items[i].table;
    if (isTable && m_tableDepth >= kLaidOutTableNesting) {
      // Qt lays a table's cells out more than once per level of tables around them: deeper tables give their
      // cells' paragraphs instead, so the time stays proportional to the document.
      for (const TableCell& cell : items[i].table->cells) {
        // Missing and empty cells add nothing. The others are written in row-major order straight
        // into the surrounding flow, the first one reusing the current block when it is still
        // fresh.
        if (!cell.exists || cell.items.empty())
          continue;
        writeItems(c, cell.items, fresh);
        fresh = false;
      }
      lastWasTable = false;
    } else if (isTable && items[i].table->rows > 0 && items[i].table->cols > 0) {
      // A table that comes first leaves the cursor's current block holding no paragraph of these
      // items, so that block is marked as Filler.
      if (first) {
        QTextBlockFormat filler = c.blockFormat();
        filler.setProperty(BridgeProperty::Filler, true);
        c.setBlockFormat(filler);
      }
      writeTable(c, items[i]);
      // `writeTable` leaves the cursor in the block after the table, which is still empty, so the
      // next paragraph goes into it.
      fresh = true;
      lastWasTable = true;
    } else {
      if (!fresh)
        c.insertBlock();
      writeParagraph(c, items, i, j);
      fresh = false;
      lastWasTable = false;
    }
    first = false;
    i = j;
  }
  // After a trailing table the cursor's block holds no item; it is marked as Filler, just like the
  // block ahead of a leading table.
  if (lastWasTable) {
    QTextBlockFormat filler = c.blockFormat();
    filler.setProperty(BridgeProperty::Filler, true);
    c.setBlockFormat(filler);
  }
}

void Writer::writeParagraph(QTextCursor& c, const ItemList& items, size_t from, size_t to)
{
  // The block format comes from the first item of the group. A marker also becomes the block's
  // item, gets a serial and joins its list. The paragraph's content then starts after the marker.
  const Item& first = items[from];
  QTextBlockFormat bf = blockFormat(first);
  m_haveLastInline = false;
  size_t k = from;
  if (first.kind == ItemKind::Marker) {
    bf.setProperty(BridgeProperty::BlockItem, QVariant::fromValue(shellOf(first)));
    bf.setProperty(BridgeProperty::BlockSerial, ++m_blockSerial);
    if (to == from + 1)
      bf.setProperty(BridgeProperty::MarkerAlone, true);
    c.setBlockFormat(bf);
    addToList(c, first);
    ++k;
  } else if (first.kind == ItemKind::Line && to == from + 1) {
    bf.setProperty(BridgeProperty::BlockItem, QVariant::fromValue(shellOf(first)));
    bf.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                   QTextLength(QTextLength::PercentageLength, 100));
    c.setBlockFormat(bf);
    return;
  } else {
    c.setBlockFormat(bf);
  }
  // An empty text alone in the paragraph inserts no characters. Its style is kept only as the
  // block char format, so an empty paragraph still reads back with its style.
  const bool aloneText = to == k + 1 && items[k].kind == ItemKind::Text && items[k].text.isEmpty();
  if (aloneText) {
    setBlockCharFormat(c, textFormat(items[k]));
    return;
  }
  // The paragraph mark takes the format of the paragraph's first text run.
  if (k < to && items[k].kind == ItemKind::Text)
    setBlockCharFormat(c, textFormat(items[k]));
  for (; k < to; ++k) {
    const Item& it = items[k];
    // Each StartsLine item after the first inserts a line separator inside the same block. The
    // separator takes the item's format only for text and tabs and is plain otherwise. It also
    // resets the run history, so the next run starts a new parity sequence.
    if (k != from && (it.flags & ItemFlag::StartsLine)) {
      QTextCharFormat sep = it.kind == ItemKind::Text || it.kind == ItemKind::Tab ? textFormat(it) : QTextCharFormat();
      c.insertText(QString(QChar::LineSeparator), sep);
      m_haveLastInline = false;
    }
    writeInline(c, it, false);
  }
}

// Handles three cases: pictures, then text and tabs as characters, then everything else, including
// empty text, as one object replacement character. That character carries the whole item, not its
// shell, so it can be read back unchanged.
void Writer::writeInline(QTextCursor& c, const Item& it, bool)
{
  if (it.kind == ItemKind::Picture) {
    writePicture(c, it);
    m_haveLastInline = false;
    return;
  }
  if ((it.kind == ItemKind::Text && !it.text.isEmpty()) || it.kind == ItemKind::Tab) {
    QTextCharFormat f = textFormat(it);
    // Adjacent runs with equal formats would join into one fragment. Flipping Parity keeps them
    // apart so each item can be told apart when read back.
    if (m_haveLastInline && f == m_lastInline)
      f.setProperty(BridgeProperty::Parity, !m_lastInline.boolProperty(BridgeProperty::Parity));
    c.insertText(it.kind == ItemKind::Tab ? QStringLiteral("\t") : it.text, f);
    m_lastInline = f;
    m_haveLastInline = true;
    return;
  }
  QTextCharFormat f = it.kind == ItemKind::Text ? textFormat(it) : QTextCharFormat();
  f.setObjectType(OpaqueItemObject);
  f.setProperty(BridgeProperty::ItemShell, QVariant::fromValue(it));
  c.insertText(QString(QChar::ObjectReplacementCharacter), f);
  m_haveLastInline = false;
}

void Writer::writePicture(QTextCursor& c, const Item& it)
{
  const QString name = QStringLiteral("qvpicture:%1").arg(g_pictureSerial.fetchAndAddRelaxed(1) + 1);
  QImage image = QImage::fromData(it.picture.data);
  if (image.isNull()) {
    image = QImage(16, 16, QImage::Format_RGB32);
    image.fill(Qt::lightGray);
  }
  m_out.addResource(QTextDocument::ImageResource, QUrl(name), image);
  QTextImageFormat f;
  f.setName(name);
  if (it.extras.width > 0)
    f.setWidth(it.extras.width);
  if (it.extras.height > 0)
    f.setHeight(it.extras.height);
  if (!it.hint.isEmpty())
    f.setToolTip(it.hint);
  if (it.isLink) {
    f.setAnchor(true);
    f.setAnchorHref(it.tag);
  }
  if (it.vAlign == 1)
    f.setVerticalAlignment(QTextCharFormat::AlignMiddle);
  Item shell = shellOf(it);
  f.setProperty(BridgeProperty::ItemShell, QVariant::fromValue(shell));
  c.insertImage(f);
}

// For example, two markers of list 0, level 1 without reset share key (0,1,0). A later marker with
// reset raises the reset count for (0,1) to 1 and creates list (0,1,1), starting at the marker's
// startFrom. Following markers without reset join (0,1,1).
void Writer::addToList(QTextCursor& c, const Item& marker)
{
  const auto key = std::make_pair(marker.listNo, marker.level);
  if (marker.reset)
    m_resets[key] += 1;
  const auto listKey = std::make_tuple(marker.listNo, marker.level, m_resets.value(key));
  if (QTextList* list = m_lists.value(listKey)) {
    list->add(c.block());
    return;
  }
  QTextListFormat lf;
  const auto& ls = m_doc.styles.listStyles;
  ListType type = ListType::Bullet;
  // A reset marker uses its own start. Otherwise the start comes from the level's style, or is 1
  // when the list or level is out of range, in which case the type also stays Bullet.
  int start = marker.reset ? marker.startFrom : 1;
  if (marker.listNo >= 0 && marker.listNo < ls.size() && marker.level >= 0
      && marker.level < ls[marker.listNo].levels.size()) {
    type = ls[marker.listNo].levels[marker.level].listType;
    if (!marker.reset)
      start = ls[marker.listNo].levels[marker.level].startFrom;
  }
  lf.setStyle(listStyleFor(type));
  // Levels count from 0 while the indent counts from 1, so level 0 gets indent 1.
  lf.setIndent(marker.level + 1);
  lf.setProperty(BridgeProperty::ListStart, start); // Qt 6.4 lists always count from 1
  m_lists.insert(listKey, c.createList(lf));
}

// Columns as wide as their single cells ask (an RTF row's \cellx edges); none when no cell asks.
QList<QTextLength> columnWidths(const Table& t)
{
  QList<QTextLength> widths(t.cols, QTextLength(QTextLength::VariableLength, 0));
  bool any = false;
  for (int col = 0; col < t.cols; ++col) {
    for (int r = 0; r < t.rows; ++r) {
      const TableCell& cell = t.cell(r, col);
      if (cell.exists && cell.colSpan == 1 && cell.bestWidth > 0) {
        widths[col] = QTextLength(QTextLength::FixedLength, cell.bestWidth);
        any = true;
        break;
      }
    }
  }
  return any ? widths : QList<QTextLength>();
}

// Borders, paddings and spacings from outside can be any number; a table's rules wider than a page would have
// Qt lay out page after empty page. The model keeps its numbers (the table's shell), Qt gets at most this.
constexpr int kWidestTableRule = 100;

// Negative values become 0 and anything above the limit becomes 100; for example, 250 gives 100.
int tableRule(int pixels)
{
  return std::clamp(pixels, 0, kWidestTableRule);
}

void Writer::writeTable(QTextCursor& c, const Item& it)
{
  // The table's own border is set first. For a table of cell lines it is replaced by the cell
  // border width, drawn solid and collapsed.
  const Table& t = *it.table;
  QTextTableFormat tf;
  tf.setBorder(tableRule(t.borderWidth));
  // A table of flat cell lines (RTF's only kind) has no border of its own: its cells' lines are drawn.
  const bool cellLines = t.borderWidth == 0 && t.cellBorderWidth > 0 && t.cellBorderStyle == 2;
  if (cellLines) {
    tf.setBorder(tableRule(t.cellBorderWidth));
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setBorderBrush(toQColor(t.cellBorderColor));
    tf.setBorderCollapse(true);
  }
  if (const QList<QTextLength> widths = columnWidths(t); !widths.isEmpty())
    tf.setColumnWidthConstraints(widths);
  tf.setCellPadding(tableRule(t.cellPadding));
  tf.setCellSpacing(tableRule(t.cellHSpacing));
  // A positive bestWidth is in pixels and a negative one is a percentage: -50 gives 50%. Zero
  // leaves Qt's default width.
  if (t.bestWidth > 0)
    tf.setWidth(QTextLength(QTextLength::FixedLength, t.bestWidth));
  else if (t.bestWidth < 0)
    tf.setWidth(QTextLength(QTextLength::PercentageLength, -t.bestWidth));
  if (t.color != clWindow && t.color != clNone)
    tf.setBackground(toQColor(t.color));
  tf.setHeaderRowCount(t.headingRowCount);
  Item shell = shellOf(it);
  // The table shell keeps every cell's properties but none of their items; those go into the
  // QTextTable's cells below.
  Table tableShell = t;
  for (TableCell& cell : tableShell.cells)
    cell.items.clear();
  shell.table = Boxed<Table>(tableShell);
  tf.setProperty(BridgeProperty::ItemShell, QVariant::fromValue(shell));
  tf.setProperty(BridgeProperty::ParaNo, it.paraNo);
  if (it.flags & ItemFlag::StartsNewPage)
    tf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  QTextTable* table = c.insertTable(t.rows, t.cols, tf);
  for (int r = 0; r < t.rows; ++r) {
    for (int col = 0; col < t.cols; ++col) {
      const TableCell& cell = t.cell(r, col);
      if (!cell.exists)
        continue;
      QTextTableCell qc = table->cellAt(r, col);
      QTextTableCellFormat cf = qc.format().toTableCellFormat();
      if (cell.color != clNone)
        cf.setBackground(toQColor(cell.color));
      // A cell vAlign of 3 takes its row's vAlign when the row has one. After that, 1 is middle, 2
      // is bottom and anything else is top.
      const int va = cell.vAlign == 3 && r < int(t.rowVAlign.size()) ? t.rowVAlign[size_t(r)] : cell.vAlign;
      cf.setVerticalAlignment(va == 1 ? QTextCharFormat::AlignMiddle
                              : va == 2 ? QTextCharFormat::AlignBottom : QTextCharFormat::AlignTop);
      // In cell-line mode each cell draws only the sides it marks as visible, at the clamped
      // width.
      if (cellLines) {
        const Sides& sides = cell.visibleBorders;
        const int rule = tableRule(t.cellBorderWidth);
        cf.setLeftBorder(sides.left ? rule : 0);
        cf.setRightBorder(sides.right ? rule : 0);
        cf.setTopBorder(sides.top ? rule : 0);
        cf.setBottomBorder(sides.bottom ? rule : 0);
      }
      TableCell cellShell = cell;
      cellShell.items.clear();
      cf.setProperty(BridgeProperty::CellShell, QVariant::fromValue(cellShell));
      // Records whether the model cell had no items, since the Qt cell always has a block either
      // way.
      cf.setProperty(BridgeProperty::CellEmpty, cell.items.empty());
      qc.setFormat(cf);
    }
  }
  // Formats first: a cell's format carries its spans, so setting it after a merge would undo the merge.
  for (int r = 0; r < t.rows; ++r) {
    for (int col = 0; col < t.cols; ++col) {
      const TableCell& cell = t.cell(r, col);
      if (cell.exists && (cell.colSpan > 1 || cell.rowSpan > 1))
        table->mergeCells(r, col, cell.rowSpan, cell.colSpan);
    }
  }
  // Content goes in after the merges. Each cell gets a Writer one table level deeper, with its own
  // list state, and its first block is treated as fresh.
  for (int r = 0; r < t.rows; ++r) {
    for (int col = 0; col < t.cols; ++col) {
      const TableCell& cell = t.cell(r, col);
      if (!cell.exists)
        continue;
      QTextCursor cc = table->cellAt(r, col).firstCursorPosition();
      Writer inner(m_doc, m_out, m_tableDepth + 1);
      inner.writeItems(cc, cell.items, true);
    }
  }
  // Moves the cursor into the block after the table, so the caller continues below it.
  c = table->lastCursorPosition();
  c.movePosition(QTextCursor::NextBlock);
}

} // namespace

void setDocumentShell(QTextDocument& out, const Document& shell)
{
  // Stores a copy of the document without its items on the root frame's format, so `documentShell`
  // can recover the document-wide data from the QTextDocument alone.
  Document s = shell;
  s.items.clear();
  QTextFrameFormat ff = out.rootFrame()->frameFormat();
  ff.setProperty(BridgeProperty::DocumentShell, QVariant::fromValue(s));
  out.rootFrame()->setFrameFormat(ff);
}

Document documentShell(const QTextDocument& in)
{
  // A document without this property, or one whose value does not convert, gives a default
  // Document.
  const QVariant v = in.rootFrame()->frameFormat().property(BridgeProperty::DocumentShell);
  if (v.canConvert<Document>())
    return v.value<Document>();
  return Document();
}

void toQTextDocument(const Document& d, QTextDocument& out)
{
  // The shell is set after `clear()`, and all the writing happens inside one EditBlock. That block
  // is scoped to close before the undo stacks are cleared, so loading leaves no undo step and the
  // document unmodified.
  out.clear();
  setDocumentShell(out, d);
  QTextCursor c(&out);
  {
    const EditBlock step(c);
    Writer w(d, out);
    w.writeItems(c, d.items, true);
  }
  out.clearUndoRedoStacks();
  out.setModified(false);
}

void insertItems(QTextCursor& cursor, const Document& d)
{
  // Writes into a temporary document first. Its image resources are then copied to the target,
  // because the fragment carries image formats that only name their resources. The global serial
  // keeps those names from clashing with resources already in the target.
  QTextDocument tmp;
  Writer w(d, tmp);
  QTextCursor c(&tmp);
  w.writeItems(c, d.items, true);
  for (auto it = tmp.allFormats().cbegin(); it != tmp.allFormats().cend(); ++it) {
    if (it->isImageFormat()) {
      const QString name = it->toImageFormat().name();
      cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name),
                                     tmp.resource(QTextDocument::ImageResource, QUrl(name)));
    }
  }
  cursor.insertFragment(QTextDocumentFragment(&tmp));
}

} // namespace qv::editor
