// Reading and atomic writing of the user dictionary and the auto-correct list. QtCore only.
#include "platform/spell/user_word_lists.h"

#include "platform/spell/spell_options.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// Resources of a static library must be registered by name, outside any namespace.
static void initSpellResources()
{
  Q_INIT_RESOURCE(spell);
}

namespace qv {
namespace {

bool isStorableText(const QString& text)
{
  // Tabs and line breaks would break the one-entry-a-line format and the tab separator; text of
  // spaces only counts as empty.
  return !text.trimmed().isEmpty() && !text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n'))
         && !text.contains(QLatin1Char('\r'));
}

// Missing file: true with text empty.
bool readText(const QString& path, QString& text, bool& exists)
{
  QFile file(path);
  // A missing file is not an error; exists tells the caller to keep its defaults.
  exists = file.exists();
  if (!exists)
    return true;
  if (!file.open(QIODevice::ReadOnly))
    return false;
  // The contents are taken as UTF-8 without any check of the encoding.
  text = QString::fromUtf8(file.readAll());
  return true;
}

bool writeTextAtomically(const QString& path, const QString& text)
{
  // The parent folder is created first; an empty path, as before any load, fails here.
  if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
    return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  file.write(text.toUtf8());
  // QSaveFile writes to a temporary file and only commit() replaces the target, so a failed write
  // leaves the old file in place.
  return file.commit();
}

QString withCaseOf(const QString& typed, const QString& replacement)
{
  // All capitals carry over: "TEH" with "the" gives "THE". A single capital letter such as "T"
  // falls through to the next rule, and typed != toLower() excludes text without letters, such as
  // "123".
  if (typed.size() > 1 && typed == typed.toUpper() && typed != typed.toLower())
    return replacement.toUpper();
  // "Teh" with "the" gives "The"; only the first character changes, the rest of the replacement is
  // kept.
  if (!typed.isEmpty() && typed.at(0).isUpper() && !replacement.isEmpty())
    return replacement.at(0).toUpper() + replacement.mid(1);
  return replacement;
}

} // namespace

QString UserDictionary::filePathFor(const QString& dataFolder, const QString& userName)
{
  return QDir(dataFolder).filePath(safeUserFileName(userName) + QStringLiteral(".adu"));
}

bool UserDictionary::load(const QString& filePath)
{
  // The path is recorded before reading, so save() targets it even when the load fails.
  m_filePath = filePath;
  m_words.clear();
  QString text;
  bool exists = false;
  if (!readText(filePath, text, exists))
    return false;
  QStringList words;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    const QString word = line.trimmed();
    if (!word.isEmpty())
      words << word;
  }
  // Passing through setWords and add drops duplicate lines and lines with tabs, as the editor
  // would.
  setWords(words);
  return true;
}

bool UserDictionary::save() const
{
  // An empty list writes an empty file; otherwise every word, the last included, ends with a
  // newline.
  return writeTextAtomically(m_filePath, m_words.isEmpty() ? QString() : m_words.join(QLatin1Char('\n')) + '\n');
}

bool UserDictionary::add(const QString& word)
{
  const QString trimmed = word.trimmed();
  // Duplicates are compared after trimming and case-sensitively, so "Word" and "word" are both
  // kept.
  if (!isStorableText(trimmed) || m_words.contains(trimmed))
    return false;
  m_words << trimmed;
  return true;
}

bool UserDictionary::remove(const QString& word)
{
  // Matches the exact text, without the trimming that add applies.
  return m_words.removeAll(word) > 0;
}

void UserDictionary::setWords(const QStringList& words)
{
  m_words.clear();
  for (const QString& word : words)
    add(word);
}

QString AutoCorrectList::filePathFor(const QString& dataFolder, const QString& userName)
{
  return QDir(dataFolder).filePath(safeUserFileName(userName) + QStringLiteral("_autocorrect.txt"));
}

AutoCorrectList AutoCorrectList::builtIn()
{
  initSpellResources();
  AutoCorrectList list;
  QFile file(QStringLiteral(":/spell/autocorrect_en.txt"));
  if (file.open(QIODevice::ReadOnly))
    list.m_entries = parse(QString::fromUtf8(file.readAll()));
  return list;
}

bool AutoCorrectList::load(const QString& filePath)
{
  QString text;
  bool exists = false;
  const bool read = readText(filePath, text, exists);
  *this = builtIn();
  m_filePath = filePath;
  if (read && exists)
    m_entries = parse(text);
  return read;
}

bool AutoCorrectList::save() const
{
  QString text;
  // QMap iterates in key order, so the saved file is sorted by typo.
  for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
    text += it.key() + QLatin1Char('\t') + it.value() + QLatin1Char('\n');
  return writeTextAtomically(m_filePath, text);
}

QMap<QString, QString> AutoCorrectList::parse(const QString& text)
{
  QMap<QString, QString> entries;
  for (const QString& raw : text.split(QLatin1Char('\n'))) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
      continue;
    const int tab = line.indexOf(QLatin1Char('\t'));
    // Lines with no tab are skipped; a typo that appears twice keeps its last replacement.
    if (tab <= 0)
      continue;
    const QString typo = line.left(tab).trimmed();
    const QString replacement = line.mid(tab + 1).trimmed();
    if (!typo.isEmpty() && !replacement.isEmpty())
      entries.insert(typo, replacement);
  }
  return entries;
}

QString AutoCorrectList::replacementFor(const QString& word) const
{
  if (word.isEmpty())
    return {};
  // The exact entry wins, so a typo stored with capitals keeps its own replacement instead of the
  // case-carried lower-case one.
  const auto exact = m_entries.constFind(word);
  if (exact != m_entries.cend())
    return exact.value();
  const auto lower = m_entries.constFind(word.toLower());
  if (lower != m_entries.cend())
    return withCaseOf(word, lower.value());
  return {};
}

QList<QPair<QString, QString>> AutoCorrectList::entries() const
{
  QList<QPair<QString, QString>> list;
  for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
    list.append({it.key(), it.value()});
  return list;
}

bool AutoCorrectList::setEntry(const QString& typo, const QString& replacement)
{
  if (!isStorableText(typo) || !isStorableText(replacement))
    return false;
  // Keys are stored trimmed; an existing typo's replacement is overwritten.
  m_entries.insert(typo.trimmed(), replacement.trimmed());
  return true;
}

bool AutoCorrectList::removeEntry(const QString& typo)
{
  // Only the exact key is removed; no lower-case match is tried.
  return m_entries.remove(typo) > 0;
}

void AutoCorrectList::setEntries(const QList<QPair<QString, QString>>& entries)
{
  m_entries.clear();
  for (const auto& entry : entries)
    setEntry(entry.first, entry.second);
}

} // namespace qv
