// The editing control's event plumbing; formats and files live elsewhere.
#include "platform/editor/rich_view_edit.h"

#include "platform/editor/document_insertion.h"
#include "platform/text/edit_block.h"

#include <QImage>
#include <memory>
#include <QMimeData>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTextTable>
#include <QUrl>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace qv::editor {

namespace {
// The one picture a selection holds, or a null image.
QImage singlePicture(const QTextCursor& c)
{
  // An inline picture takes exactly one position in a QTextDocument, so only a one-character
  // selection can be a single picture; an empty or longer selection gives a null image.
  if (c.selectionEnd() - c.selectionStart() != 1)
    return {};
  QTextCursor one(c.document());
  // A cursor's charFormat is that of the character before its position, so a cursor at the
  // selection's end reads the selected character itself: for a selection 7..8 the cursor sits at 8
  // and reads character 7.
  one.setPosition(c.selectionEnd());
  const QTextCharFormat f = one.charFormat();
  if (!f.isImageFormat())
    return {};
  // The picture is looked up in the document's resources under the image format's name.
  return c.document()->resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name())).value<QImage>();
}
} // namespace

QMimeData* RichViewEdit::createMimeDataFromSelection() const
{
  // Qt's own selection data lists a fixed set of formats, so copy them into plain data that can hold ours.
  const std::unique_ptr<QMimeData> qtData(QTextEdit::createMimeDataFromSelection());
  // The caller takes ownership of this object.
  auto* data = new QMimeData;
  for (const QString& format : qtData->formats())
    data->setData(format, qtData->data(format));
  // The selection is turned into a document only when the table has clipboard formats, and every
  // one of them encodes that same document under its MIME type.
  const QList<const doc::DocumentFormat*> clipboard = m_formats.onClipboard();
  if (!clipboard.isEmpty()) {
    const doc::Document selection = selectionDocument(textCursor());
    for (const doc::DocumentFormat* f : clipboard)
      data->setData(f->mimeType, f->encode(selection));
  }
  // A selection that is one picture also travels as image data, so it can be pasted where only
  // images are accepted.
  const QImage picture = singlePicture(textCursor());
  if (!picture.isNull())
    data->setImageData(picture);
  return data;
}

bool RichViewEdit::canInsertFromMimeData(const QMimeData* source) const
{
  // Any one of the table's formats on the clipboard is enough; otherwise an image or what Qt's own
  // handler accepts.
  for (const doc::DocumentFormat* f : m_formats.onClipboard())
    if (source->hasFormat(f->mimeType))
      return true;
  return source->hasImage() || QTextEdit::canInsertFromMimeData(source);
}

// The table's clipboard formats in its order (native, then RTF), then HTML, a picture, text.
void RichViewEdit::insertFromMimeData(const QMimeData* source)
{
  QTextCursor c = textCursor();
  // Formats are tried in the table's order, and the first paste that succeeds ends the search.
  for (const doc::DocumentFormat* f : m_formats.onClipboard()) {
    if (!source->hasFormat(f->mimeType))
      continue;
    bool ok = false;
    {
      // The scope makes the paste one undo step and closes that step before the result is looked
      // at.
      const EditBlock step(c);
      ok = pasteAt(c, *f, source->data(f->mimeType));
    }
    // A paste that fails falls through to the next format, then to the picture and Qt's own
    // handling.
    if (ok) {
      setTextCursor(c);
      return;
    }
  }
  // When HTML is also offered, Qt's handler takes it rather than the bare image.
  if (!source->hasHtml() && source->hasImage()) {
    // The counter is shared by every editor, so each pasted image gets its own resource name
    // ("qvpasted:1", "qvpasted:2", …) and a later paste does not replace an earlier picture.
    static int serial = 0;
    const QString name = QStringLiteral("qvpasted:%1").arg(++serial);
    // The image is registered before the picture is inserted, so the layout finds it by name.
    document()->addResource(QTextDocument::ImageResource, QUrl(name), qvariant_cast<QImage>(source->imageData()));
    QTextImageFormat f;
    f.setName(name);
    c.insertImage(f);
    setTextCursor(c);
    return;
  }
  QTextEdit::insertFromMimeData(source);
}

RichViewEdit::RichViewEdit(QWidget* parent) : QTextEdit(parent)
{
  setAcceptRichText(true);
  setTabChangesFocus(false);
  // Without tracking the viewport gets no mouse moves while no button is pressed, and hovering
  // over links would not be reported.
  viewport()->setMouseTracking(true);
  // The first edit sets the Modified flag and also changes the text, so it can raise change from
  // both connections; the flag turning off raises nothing.
  connect(document(), &QTextDocument::modificationChanged, this, [this](bool modified) {
    if (modified)
      Q_EMIT change();
  });
  connect(this, &QTextEdit::textChanged, this, [this] {
    if (document()->isModified())
      Q_EMIT change();
  });
}

bool RichViewEdit::isModified() const
{
  return document()->isModified();
}

void RichViewEdit::setModified(bool modified)
{
  document()->setModified(modified);
}

void RichViewEdit::clearDocument()
{
  // Blocks this widget's own signals, so the textChanged of the clear raises no change.
  const QSignalBlocker block(this);
  document()->clear();
  document()->clearUndoRedoStacks();
  document()->setModified(false);
  // Forgetting the last link makes the next hover be reported even if it lands on the same id.
  m_lastLink = -1;
}

int RichViewEdit::linkIdAt(const QPoint& viewportPos) const
{
  // anchorAt rules out positions without a link before the block's fragments are searched.
  if (anchorAt(viewportPos).isEmpty())
    return -1;
  const QTextCursor c = cursorForPosition(viewportPos);
  const QTextBlock block = c.block();
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment f = it.fragment();
    // The fragment's end is included, so a position just after the link's last character still
    // counts; the id is the fragment's start.
    if (c.position() >= f.position() && c.position() <= f.position() + f.length() && f.charFormat().isAnchor())
      return f.position();
  }
  return -1;
}

QString RichViewEdit::linkTarget(int linkId) const
{
  if (linkId < 0)
    return {};
  const QTextBlock block = document()->findBlock(linkId);
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment f = it.fragment();
    // Half-open range: a fragment at 10 with length 5 holds ids 10 to 14.
    if (f.position() <= linkId && linkId < f.position() + f.length())
      return f.charFormat().anchorHref();
  }
  return {};
}

void RichViewEdit::mouseMoveEvent(QMouseEvent* e)
{
  QTextEdit::mouseMoveEvent(e);
  // The position is in viewport coordinates, as linkIdAt expects.
  reportLink(linkIdAt(e->position().toPoint()));
}

void RichViewEdit::leaveEvent(QEvent* e)
{
  QTextEdit::leaveEvent(e);
  // Leaving the widget clears the highlight and restores the text cursor.
  reportLink(-1);
}

void RichViewEdit::reportLink(int linkId)
{
  // Reporting only changes makes the signal fire once per link entered or left, not on every move.
  if (linkId == m_lastLink)
    return;
  m_lastLink = linkId;
  viewport()->setCursor(linkId < 0 ? Qt::IBeamCursor : Qt::PointingHandCursor);
  highlightLink(linkId);
  Q_EMIT mouseMoveOverLink(linkId);
}

// The link under the mouse turns red (an extra selection, so the document itself is not changed).
void RichViewEdit::highlightLink(int linkId)
{
  QList<ExtraSelection> selections;
  // For -1 the block is invalid, the loop never runs, and the empty list clears the previous
  // highlight.
  const QTextBlock block = linkId < 0 ? QTextBlock() : document()->findBlock(linkId);
  for (auto it = block.begin(); block.isValid() && !it.atEnd(); ++it) {
    const QTextFragment f = it.fragment();
    // Only the fragment that starts exactly at the id is highlighted.
    if (f.position() != linkId)
      continue;
    ExtraSelection hover;
    hover.cursor = QTextCursor(document());
    hover.cursor.setPosition(f.position());
    hover.cursor.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
    hover.format.setForeground(Qt::red);
    selections.append(hover);
  }
  setExtraSelections(selections);
}

void RichViewEdit::setShowGridLines(bool on)
{
  m_showGridLines = on;
  // Grid lines are painted, not part of the document, so only a repaint is needed.
  viewport()->update();
}

void RichViewEdit::pasteMimeData(const QMimeData* source)
{
  // Read-only editors, null data and data with no usable format are ignored.
  if (!isReadOnly() && source && canInsertFromMimeData(source))
    insertFromMimeData(source);
}

void RichViewEdit::paintEvent(QPaintEvent* e)
{
  QTextEdit::paintEvent(e);
  // Grid lines are drawn over what Qt painted.
  if (m_showGridLines)
    paintGridLines();
}

namespace {
void collectTables(QTextFrame* frame, QList<QTextTable*>& out)
{
  // Depth-first, so tables nested in cells are collected too.
  for (QTextFrame* child : frame->childFrames()) {
    if (auto* t = qobject_cast<QTextTable*>(child))
      out.append(t);
    collectTables(child, out);
  }
}
} // namespace

// Cell edges come from the layout of each cell's blocks: columns start where their cells' text starts, rows
// where the first cell of the row starts.
void RichViewEdit::paintGridLines()
{
  QList<QTextTable*> tables;
  collectTables(document()->rootFrame(), tables);
  QPainter p(viewport());
  // The layout works in document coordinates; shifting by the scroll offsets maps them onto the
  // viewport.
  p.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
  p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1, Qt::DotLine));
  QAbstractTextDocumentLayout* layout = document()->documentLayout();
  for (QTextTable* t : tables) {
    const QTextTableFormat tf = t->format();
    // Tables with a border draw their own lines.
    if (tf.border() > 0)
      continue;
    const QRectF box = layout->frameBoundingRect(t);
    // Text starts this far inside a cell's edge: padding 2 and spacing 2 give a pad of 3.
    const qreal pad = tf.cellPadding() + tf.cellSpacing() / 2;
    for (int r = 0; r < t->rows(); ++r) {
      for (int c = 0; c < t->columns(); ++c) {
        const QTextTableCell cell = t->cellAt(r, c);
        // Positions covered by a merged cell are skipped, so each cell is drawn once, from its
        // top-left corner.
        if (cell.row() != r || cell.column() != c)
          continue;
        const QRectF first = layout->blockBoundingRect(cell.firstCursorPosition().block());
        const QTextTableCell below = t->cellAt(r + cell.rowSpan(), c);
        // The bottom edge is the top of the cell below the row span, less the pad; cells in the
        // last row use the table's own box.
        const qreal bottom = below.isValid() ? layout->blockBoundingRect(below.firstCursorPosition().block()).top() - pad
                                             : box.bottom();
        const QTextTableCell right = t->cellAt(r, c + cell.columnSpan());
        const qreal rightX = right.isValid() ? layout->blockBoundingRect(right.firstCursorPosition().block()).left() - pad
                                             : box.right();
        p.drawRect(QRectF(QPointF(first.left() - pad, first.top() - pad), QPointF(rightX, bottom)));
      }
    }
  }
}

} // namespace qv::editor

namespace qv::editor {

// In a table Tab goes to the next cell, past the last one into a new row, and Shift+Tab back; Ctrl+Tab is how
// a tab character gets typed there (and anywhere else).
void RichViewEdit::keyPressEvent(QKeyEvent* e)
{
  // Qt delivers Shift+Tab as Key_Backtab.
  const bool tab = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
  if (tab && !isReadOnly()) {
    // Ctrl+Tab types a tab whether or not the caret is in a table.
    if (e->modifiers() & Qt::ControlModifier) {
      textCursor().insertText(QStringLiteral("\t"));
      ensureCursorVisible();
      return;
    }
    const bool back = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
    // Outside a table the key goes to QTextEdit, which types a tab because tab focus changes are
    // off.
    if (moveBetweenCells(!back))
      return;
  }
  QTextEdit::keyPressEvent(e);
}

bool RichViewEdit::moveBetweenCells(bool forward)
{
  QTextCursor cursor = textCursor();
  QTextTable* table = cursor.currentTable();
  if (!table)
    return false;
  const QTextTableCell current = table->cellAt(cursor);
  // Cells in reading order; a merged cell counts once, at its top-left corner.
  auto isCellStart = [table](int row, int column) {
    const QTextTableCell c = table->cellAt(row, column);
    return c.isValid() && c.row() == row && c.column() == column;
  };
  // A merged cell reports its top-left corner, so the walk starts from there.
  int row = current.row();
  int column = current.column();
  const int columns = table->columns();
  for (;;) {
    if (forward) {
      if (++column >= columns) {
        column = 0;
        ++row;
      }
      // Past the last row a row is appended as its own undo step: in a 2-row, 3-column table Tab
      // at (1, 2) wraps to column 0, row 2, which appends a row.
      if (row >= table->rows()) {
        QTextCursor edit(cursor);
        const EditBlock step(edit);
        table->appendRows(1);
        row = table->rows() - 1;
        column = 0;
      }
    } else {
      if (--column < 0) {
        column = columns - 1;
        // Shift+Tab in the first cell is still consumed, so focus does not move.
        if (--row < 0)
          return true; // the first cell: nowhere to go back to
      }
    }
    // Positions inside merged cells, including the current cell's own span, are passed over.
    if (isCellStart(row, column) && table->cellAt(row, column) != current)
      break;
  }
  // The caret goes to the start of the cell, dropping any selection.
  QTextCursor target = table->cellAt(row, column).firstCursorPosition();
  setTextCursor(target);
  ensureCursorVisible();
  return true;
}

} // namespace qv::editor
