// Find, Find Next and Replace: the search itself (case, whole words, direction, wrapping once around the
// document) and replacing one or all matches, the latter as one undo step with a count.
#pragma once

#include "platform/editor/dialogs/find_dialog.h"
#include "platform/editor/rv_actions.h"

namespace qv::editor {

class FindAction : public RvAction {
  Q_OBJECT
public:
  FindAction(bool replace, const QString& className, const QString& category, QObject* parent);
  // The search the dialog set up last; Find Next repeats it.
  const FindValues& lastSearch() const { return m_last; }
  void setLastSearch(const FindValues& v) { m_last = v; }
  // Selects the next match from the caret in the search's direction, wrapping round once; false (and the
  // "not found" message) when there is none.
  bool findNext(const FindValues& v);
  // Replaces the selection when it is a match, then finds the next one.
  bool replaceOne(const FindValues& v);
  // Replaces every match in the document as one undo step and reports how many.
  int replaceAll(const FindValues& v);
  void setSearchAction(FindAction* owner) { m_owner = owner; }

protected:
  void execute() override;

private:
  FindAction* state() { return m_owner ? m_owner : this; }
  bool m_replace;
  bool m_repeat = false;
  FindValues m_last;
  FindAction* m_owner = nullptr;
};

} // namespace qv::editor
