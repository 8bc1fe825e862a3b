// Geometry and drawing of the live-spelling marks over a QTextEdit's viewport. Widgets: reads the editor's
// layout only.
#include "platform/spell/spell_marks.h"

#include "platform/spell/live_spelling_tracker.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

namespace qv {
namespace {

void addBlockMarks(const QTextBlock& block, const QPointF& offset, const QList<SpellRange>& ranges,
                   QList<QLineF>& out)
{
  const QTextLayout* layout = block.layout();
  if (!layout)
    return;
  // The block's position in document coordinates, moved back by the scroll offset, gives viewport
  // coordinates.
  const QPointF origin = block.document()->documentLayout()->blockBoundingRect(block).topLeft() - offset;
  for (const SpellRange& range : ranges) {
    const int end = range.start + range.length;
    // A word wrapped over several lines gives one segment for each line it overlaps.
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      const int lineEnd = line.textStart() + line.textLength();
      // Range positions and line text positions are both counted from the block start. Lines
      // wholly before or after the range are skipped.
      if (line.textStart() >= end || lineEnd <= range.start)
        continue;
      // Clamped to the line: a range 10..15 on a line covering 0..12 runs from the x of 10 to the
      // x of 12.
      const qreal x1 = line.cursorToX(qMax(range.start, line.textStart()));
      const qreal x2 = line.cursorToX(qMin(end, lineEnd));
      // Two pixels below the baseline.
      const qreal y = line.y() + line.ascent() + 2;
      // qMin and qMax keep p1 left of p2 even where cursorToX falls as the position grows.
      out.append(QLineF(origin + QPointF(qMin(x1, x2), y), origin + QPointF(qMax(x1, x2), y)));
    }
  }
}

} // namespace

QList<QLineF> visibleSpellMarks(const QTextEdit& editor, const LiveSpellingTracker& tracker)
{
  QList<QLineF> marks;
  if (!tracker.isRunning())
    return marks;
  const QRect view = editor.viewport()->rect();
  // The blocks under the top-left and bottom-right corners of the viewport bound the loop.
  const QTextBlock first = editor.cursorForPosition(view.topLeft()).block();
  const QTextBlock last = editor.cursorForPosition(view.bottomRight()).block();
  const QPointF offset(editor.horizontalScrollBar()->value(), editor.verticalScrollBar()->value());
  // isValid stops the loop at the end of the document if last is never met.
  for (QTextBlock b = first; b.isValid(); b = b.next()) {
    const QList<SpellRange> ranges = tracker.misspellings(b);
    if (!ranges.isEmpty())
      addBlockMarks(b, offset, ranges, marks);
    if (b == last)
      break;
  }
  return marks;
}

void paintSpellMarks(QPainter& painter, const QList<QLineF>& marks)
{
  if (marks.isEmpty())
    return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(220, 0, 0), 1));
  for (const QLineF& mark : marks) {
    QPainterPath wave(mark.p1());
    const qreal y = mark.y1();
    bool up = true;
    // A zigzag of 2-pixel steps, alternately 1.5 above and 1.5 below the line. The last step may
    // run up to 2 pixels past x2: a 5-pixel mark ends at x1 + 6.
    for (qreal x = mark.x1(); x < mark.x2(); x += 2) {
      wave.lineTo(x + 2, y + (up ? -1.5 : 1.5));
      up = !up;
    }
    painter.drawPath(wave);
  }
  painter.restore();
}

} // namespace qv
