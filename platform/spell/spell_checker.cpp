// The spell checker's rules over Hunspell, with one lock for every member. No widgets.
#include "platform/spell/spell_checker.h"

#include <QMutexLocker>

#include <algorithm>

namespace qv {
namespace {

// Entry count at which the dictionary answer cache is dropped whole rather than trimmed.
constexpr int kCacheLimit = 200000;

// An empty span (from equal to to) counts as blanks only.
bool onlyBlanksBetween(const QString& text, int from, int to)
{
  for (int i = from; i < to; ++i) {
    if (!text.at(i).isSpace())
      return false;
  }
  return true;
}

} // namespace

SpellSetup SpellSetup::fromSystem(const QString& userName)
{
  return {HunspellDictionary::defaultAffixPath(), HunspellDictionary::defaultDictionaryPath(),
          defaultSpellDataFolder(), userName};
}

SpellChecker::SpellChecker()
{
  m_autoCorrect = AutoCorrectList::builtIn();
}

bool SpellChecker::open(const SpellSetup& setup)
{
  QMutexLocker lock(&m_mutex);
  m_setup = setup;
  // Everything tied to the previous setup is dropped: cached answers, the run's Ignore All list
  // and the last error.
  m_cache.clear();
  m_ignored.clear();
  m_error.clear();
  m_options = readSpellOptions(setup.userName);
  // A word list that fails to load does not stop opening; only its message is kept in m_error.
  if (!m_userDictionary.load(UserDictionary::filePathFor(setup.dataFolder, setup.userName)))
    m_error = QStringLiteral("Cannot read the user dictionary %1").arg(m_userDictionary.filePath());
  if (!m_autoCorrect.load(AutoCorrectList::filePathFor(setup.dataFolder, setup.userName)))
    m_error = QStringLiteral("Cannot read the auto-correct list %1").arg(m_autoCorrect.filePath());
  // Without the Hunspell dictionary the user words are not fed to it, and open fails.
  if (!m_dictionary.load(setup.affixPath, setup.dictionaryPath)) {
    m_error = m_dictionary.error();
    return false;
  }
  // User words are added to Hunspell as well, so Hunspell itself accepts them.
  for (const QString& word : m_userDictionary.words())
    m_dictionary.add(word);
  return true;
}

bool SpellChecker::isOpen() const
{
  QMutexLocker lock(&m_mutex);
  return m_dictionary.isLoaded();
}

QString SpellChecker::error() const
{
  QMutexLocker lock(&m_mutex);
  return m_error;
}

SpellSetup SpellChecker::setup() const
{
  QMutexLocker lock(&m_mutex);
  return m_setup;
}

SpellOptions SpellChecker::options() const
{
  QMutexLocker lock(&m_mutex);
  return m_options;
}

void SpellChecker::setOptions(const SpellOptions& options)
{
  QMutexLocker lock(&m_mutex);
  m_options = options;
}

bool SpellChecker::saveOptions() const
{
  // Uses the locking getters instead of locking here, because QMutex is not recursive. The store
  // is then written without holding the lock.
  const SpellOptions options = this->options();
  return writeSpellOptions(setup().userName, options);
}

// The caller holds m_mutex. m_cache is mutable, so this const check can fill it.
bool SpellChecker::dictionaryAcceptsLocked(const QString& word) const
{
  const auto cached = m_cache.constFind(word);
  if (cached != m_cache.cend())
    return cached.value();
  const bool accepted = m_dictionary.spell(word);
  // When full, the whole cache is emptied before the new answer goes in, so it never holds more
  // than kCacheLimit entries.
  if (m_cache.size() >= kCacheLimit)
    m_cache.clear();
  m_cache.insert(word, accepted);
  return accepted;
}

bool SpellChecker::acceptedLocked(const QString& stripped) const
{
  // The cheap shape and list checks run before Hunspell is asked. An empty string, or anything
  // with a digit, is always accepted.
  if (stripped.isEmpty() || hasDigit(stripped))
    return true;
  if (m_ignored.contains(stripped) || m_userDictionary.contains(stripped))
    return true;
  if (m_options.abbreviations && isAbbreviation(stripped))
    return true;
  if (m_options.mixedCapitals && hasMixedCapitals(stripped))
    return true;
  return dictionaryAcceptsLocked(stripped);
}

bool SpellChecker::isWordAccepted(const QString& word) const
{
  const QString stripped = stripWordPunctuation(word);
  QMutexLocker lock(&m_mutex);
  // The dual-capital slip is rejected before acceptedLocked, whose mixed-capitals test would
  // otherwise be reached. A word on Ignore All or in the user dictionary is still accepted.
  if (m_options.mixedCapitals && hasDualCapitals(stripped) && !m_ignored.contains(stripped)
      && !m_userDictionary.contains(stripped))
    return false;
  return acceptedLocked(stripped);
}

QStringList SpellChecker::suggestions(const QString& word) const
{
  // Stripping needs no shared state, so it runs before the lock is taken.
  const QString stripped = stripWordPunctuation(word);
  QMutexLocker lock(&m_mutex);
  QStringList result;
  // For "THe" the first offer is "The": the first letter is kept and the rest is lower-cased.
  // Hunspell's offers follow, with duplicates dropped. This runs whatever the mixedCapitals option
  // says.
  if (hasDualCapitals(stripped))
    result << stripped.left(1) + stripped.mid(1).toLower();
  for (const QString& suggestion : m_dictionary.suggest(stripped)) {
    if (!result.contains(suggestion))
      result << suggestion;
  }
  return result;
}

QList<SpellRange> SpellChecker::checkText(const QString& paragraph) const
{
  QMutexLocker lock(&m_mutex);
  const QList<SpellWord> words = spellWords(paragraph, m_options);
  QList<SpellRange> ranges;
  // Each word yields at most one range. The tests go in this order: repeated word, then dual
  // capitals, then dictionary.
  for (int i = 0; i < words.size(); ++i) {
    const SpellWord& word = words.at(i);
    const bool ignored = m_ignored.contains(word.text) || m_userDictionary.contains(word.text);
    // The word before counts even when it was flagged itself, so in "the the the" both the second
    // and the third word are reported as repeats.
    if (m_options.repeatedWords && i > 0 && !ignored
        && words.at(i - 1).text.compare(word.text, Qt::CaseInsensitive) == 0
        && onlyBlanksBetween(paragraph, words.at(i - 1).start + words.at(i - 1).length, word.start)) {
      ranges.append({word.start, word.length, SpellIssue::RepeatedWord});
      continue;
    }
    if (m_options.mixedCapitals && !ignored && hasDualCapitals(word.text)) {
      ranges.append({word.start, word.length, SpellIssue::DualCapitals});
      continue;
    }
    if (!acceptedLocked(word.text))
      ranges.append({word.start, word.length, SpellIssue::NotInDictionary});
  }
  return ranges;
}

int SpellChecker::countWords(const QString& paragraph) const
{
  QMutexLocker lock(&m_mutex);
  // Uses the same word split and options as checkText, so the count matches the words checkText
  // looks at.
  return int(spellWords(paragraph, m_options).size());
}

void SpellChecker::ignoreAll(const QString& word)
{
  QMutexLocker lock(&m_mutex);
  // Stored stripped, and isIgnored strips too, so "word," and "word" hit the same entry.
  m_ignored.insert(stripWordPunctuation(word));
}

bool SpellChecker::isIgnored(const QString& word) const
{
  QMutexLocker lock(&m_mutex);
  return m_ignored.contains(stripWordPunctuation(word));
}

void SpellChecker::clearIgnoreAll()
{
  QMutexLocker lock(&m_mutex);
  m_ignored.clear();
}

bool SpellChecker::addToUserDictionary(const QString& word)
{
  const QString stripped = stripWordPunctuation(word);
  QMutexLocker lock(&m_mutex);
  if (stripped.isEmpty())
    return false;
  // The word goes into memory and into Hunspell first, and only the save result is returned. A
  // failed save therefore still leaves the word accepted.
  m_userDictionary.add(stripped);
  m_dictionary.add(stripped);
  // Cached answers may still call the word wrong, so they are dropped.
  m_cache.clear();
  return m_userDictionary.save();
}

QStringList SpellChecker::userWords() const
{
  QMutexLocker lock(&m_mutex);
  return m_userDictionary.words();
}

bool SpellChecker::setUserWords(const QStringList& words)
{
  QMutexLocker lock(&m_mutex);
  const QStringList old = m_userDictionary.words();
  m_userDictionary.setWords(words);
  // Hunspell's remove() would forbid the word outright, so a shrunk list reloads the dictionary instead.
  const bool removedSome = std::any_of(old.cbegin(), old.cend(),
                                       [this](const QString& w) { return !m_userDictionary.contains(w); });
  // Reloading drops the removed words from Hunspell. The loop below then re-adds every word still
  // listed.
  if (removedSome)
    m_dictionary.load(m_setup.affixPath, m_setup.dictionaryPath);
  for (const QString& word : m_userDictionary.words())
    m_dictionary.add(word);
  m_cache.clear();
  return m_userDictionary.save();
}

QString SpellChecker::autoCorrect(const QString& word) const
{
  QMutexLocker lock(&m_mutex);
  return m_autoCorrect.replacementFor(word);
}

AutoCorrectList SpellChecker::autoCorrectList() const
{
  QMutexLocker lock(&m_mutex);
  return m_autoCorrect;
}

bool SpellChecker::setAutoCorrectList(const QList<QPair<QString, QString>>& entries)
{
  QMutexLocker lock(&m_mutex);
  m_autoCorrect.setEntries(entries);
  return m_autoCorrect.save();
}

} // namespace qv
