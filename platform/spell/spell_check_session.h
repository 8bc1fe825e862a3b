// The interactive spell check without its window: finds the next problem in a text source and carries out
// Ignore, Ignore All, Add, Change and Change All. The dialog is a thin view over it. No widgets.
#pragma once

#include "platform/spell/spell_checker.h"
#include "platform/spell/spell_text_source.h"

#include <QHash>
#include <functional>

namespace qv {

// Borrows the checker and the source; both must outlive the session.
class SpellCheckSession {
public:
  SpellCheckSession(SpellChecker& checker, SpellTextSource& source);

  // Moves to the next problem (Change All words are replaced on the way, silently). False at the end.
  bool findNext();
  bool isFinished() const { return m_finished; }

  QString currentWord() const;
  SpellIssue currentIssue() const { return m_current.issue; }
  QString currentParagraph() const { return m_segment.text; }
  QStringList suggestions() const;
  int wordsChecked() const { return m_wordsChecked; }

  // Each moves on to the next problem and returns what findNext() returned.
  bool ignore();
  bool ignoreAll();
  bool add(); // false from the save is reported through addFailed()
  // Replaces the current word; "" on a repeated word deletes it with the blanks before it.
  bool change(const QString& replacement);
  bool changeAll(const QString& replacement);

  bool addFailed() const { return m_addFailed; }
  // Called after Ignore and Ignore All with the word (live spelling re-validates it then).
  void setIgnoredHandler(std::function<void(const QString&)> handler) { m_onIgnored = std::move(handler); }

private:
  bool nextInSegment();
  void recheckFrom(int offset);
  void replaceCurrent(const QString& replacement);

  SpellChecker& m_checker;
  SpellTextSource& m_source;
  SpellSegment m_segment;
  QList<SpellRange> m_ranges; // problems of the segment still ahead
  SpellRange m_current;
  bool m_hasCurrent = false;
  bool m_finished = false;
  bool m_addFailed = false;
  int m_wordsChecked = 0;
  QHash<QString, QString> m_changeAll;
  std::function<void(const QString&)> m_onIgnored;
};

// The closing message: "The spelling check is complete." and the number of words checked.
QString spellCheckCompleteMessage(int wordsChecked);

} // namespace qv
