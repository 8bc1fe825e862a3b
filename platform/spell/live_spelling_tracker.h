// Keeps the live-spelling results of a QTextDocument current: schedules the paragraphs an edit touches on a
// LiveSpeller and keeps each paragraph's problem ranges while its text is unchanged. QtGui only: the editor
// draws the marks (e.g. from a QSyntaxHighlighter reading misspellings()).
#pragma once

#include "platform/spell/live_spelling.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTextBlock>

class QTextDocument;

namespace qv {

// Borrows the document (it must have a layout, as an editor's document does: contentsChange needs one) and
// shares the checker. Stores a small id in each block's user data: the editor must not set its own user data
// on the same blocks.
class LiveSpellingTracker : public QObject {
  Q_OBJECT
public:
  LiveSpellingTracker(QTextDocument* document, std::shared_ptr<const SpellChecker> checker,
                      QObject* parent = nullptr);

  // Checks every paragraph (on the worker thread) and then follows edits; idempotent.
  void start();
  // Stops following edits and drops every result (clearing the live-spelling marks).
  void clear();
  bool isRunning() const { return m_running; }
  // Re-checks one paragraph now, e.g. after Ignore All in the spell-check dialog.
  void recheck(const QTextBlock& block);
  void recheckAll();

  // The problems of a block as last answered; empty when it has none or its answer is pending.
  QList<SpellRange> misspellings(const QTextBlock& block) const;
  LiveSpeller& speller() { return m_speller; }
  // Paragraphs it holds an id or an answer for; deleted paragraphs are forgotten as it goes.
  int trackedBlockCount() const { return int(m_blocks.size()); }

Q_SIGNALS:
  // The marks of this block changed: repaint it.
  void blockMarksChanged(const QTextBlock& block);

private Q_SLOTS:
  void contentsChanged(int position, int removed, int added);
  void answered(quint64 id, int revision, const QList<qv::SpellRange>& ranges);

private:
  quint64 idOf(const QTextBlock& block);
  void forgetDeletedBlocks();

  QPointer<QTextDocument> m_document;
  LiveSpeller m_speller;
  bool m_running = false;
  quint64 m_nextId = 1;
  QHash<quint64, QTextBlock> m_blocks;
  QHash<quint64, QList<SpellRange>> m_results;
};

} // namespace qv
