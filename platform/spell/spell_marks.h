// Where the live-spelling marks of a text editor go: wavy red lines under the misspelled words of the blocks
// in view, drawn over the editor's viewport. Reads the tracker's answers; never touches the document's
// formats or its undo stack.
#pragma once

#include <QLineF>
#include <QList>

class QPainter;
class QTextEdit;

namespace qv {

class LiveSpellingTracker;

// The underline segments of the marks in view, in viewport coordinates (one per line a word sits on).
// Only blocks that intersect the viewport are looked at, so the cost does not grow with the document.
QList<QLineF> visibleSpellMarks(const QTextEdit& editor, const LiveSpellingTracker& tracker);

// Draws each segment as a red wave.
void paintSpellMarks(QPainter& painter, const QList<QLineF>& marks);

} // namespace qv
