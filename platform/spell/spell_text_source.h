// What the interactive spell check walks over: paragraphs (or parts of them) one after another, with the power
// to replace and show a span of the current one. No widgets.
#pragma once

#include <QString>

namespace qv {

struct SpellSegment {
  QString text; // the whole paragraph, so rules that need context (quoted lines, repeated words) see it
  int from = 0; // the part to check: [from, to)
  int to = 0;
};

class SpellTextSource {
public:
  virtual ~SpellTextSource() = default;
  // The next part to check; false when everything was walked (a source may ask the user before continuing).
  virtual bool nextSegment(SpellSegment& segment) = 0;
  // Replaces [offset, offset + length) of the current paragraph; offsets in the segment's text.
  virtual void replace(int offset, int length, const QString& text) = 0;
  // Shows the span being asked about (selects it); optional.
  virtual void select(int offset, int length) {}
};

} // namespace qv
