// Follows a QTextDocument's edits for live spelling and keeps each block's answer. QtGui only.
#include "platform/spell/live_spelling_tracker.h"

#include <QTextBlockUserData>
#include <QTextDocument>

namespace qv {
namespace {

class BlockId : public QTextBlockUserData {
public:
  explicit BlockId(quint64 id) : id(id) {}
  const quint64 id;
};

quint64 storedId(const QTextBlock& block)
{
  const auto* data = dynamic_cast<const BlockId*>(block.userData());
  return data ? data->id : 0;
}

} // namespace

LiveSpellingTracker::LiveSpellingTracker(QTextDocument* document, std::shared_ptr<const SpellChecker> checker,
                                         QObject* parent)
    : QObject(parent), m_document(document), m_speller(std::move(checker))
{
  connect(&m_speller, &LiveSpeller::paragraphChecked, this, &LiveSpellingTracker::answered);
}

quint64 LiveSpellingTracker::idOf(const QTextBlock& block)
{
  quint64 id = storedId(block);
  if (id == 0 || m_blocks.value(id) != block) { // a split block carries its origin's data: give it its own id
    id = m_nextId++;
    QTextBlock(block).setUserData(new BlockId(id));
  }
  m_blocks.insert(id, block);
  // Deleted and split paragraphs leave entries behind; sweeping when they outnumber the live ones keeps a
  // long session's memory flat at a constant cost per edit.
  if (m_document && m_blocks.size() > 2 * qsizetype(m_document->blockCount()) + 64)
    forgetDeletedBlocks();
  return id;
}

void LiveSpellingTracker::forgetDeletedBlocks()
{
  for (auto it = m_blocks.begin(); it != m_blocks.end();) {
    if (it->isValid() && storedId(*it) == it.key()) {
      ++it;
      continue;
    }
    m_results.remove(it.key());
    it = m_blocks.erase(it);
  }
}

void LiveSpellingTracker::start()
{
  if (m_running || !m_document)
    return;
  m_running = true;
  connect(m_document, &QTextDocument::contentsChange, this, &LiveSpellingTracker::contentsChanged);
  recheckAll();
}

void LiveSpellingTracker::clear()
{
  if (m_document)
    disconnect(m_document, &QTextDocument::contentsChange, this, &LiveSpellingTracker::contentsChanged);
  m_running = false;
  m_speller.clearPending();
  const QList<quint64> ids = m_results.keys();
  m_results.clear();
  for (quint64 id : ids) {
    const QTextBlock block = m_blocks.value(id);
    if (block.isValid() && storedId(block) == id)
      Q_EMIT blockMarksChanged(block);
  }
  m_blocks.clear(); // ids left in blocks are renewed by the next start()
}

void LiveSpellingTracker::recheck(const QTextBlock& block)
{
  if (block.isValid())
    m_speller.schedule(idOf(block), block.revision(), block.text());
}

void LiveSpellingTracker::recheckAll()
{
  if (!m_document)
    return;
  for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next())
    recheck(block);
}

QList<SpellRange> LiveSpellingTracker::misspellings(const QTextBlock& block) const
{
  const quint64 id = storedId(block);
  return id == 0 ? QList<SpellRange>() : m_results.value(id);
}

void LiveSpellingTracker::contentsChanged(int position, int removed, int added)
{
  if (!m_document)
    return;
  const int end = position + qMax(added, 0);
  for (QTextBlock block = m_document->findBlock(position); block.isValid() && block.position() <= end;
       block = block.next())
    recheck(block);
}

void LiveSpellingTracker::answered(quint64 id, int revision, const QList<qv::SpellRange>& ranges)
{
  const QTextBlock block = m_blocks.value(id);
  if (!m_running || !block.isValid() || storedId(block) != id || block.revision() != revision)
    return; // the text changed meanwhile (a newer answer follows) or live spelling was cleared
  if (m_results.value(id) == ranges && m_results.contains(id))
    return;
  m_results.insert(id, ranges);
  Q_EMIT blockMarksChanged(block);
}

} // namespace qv
