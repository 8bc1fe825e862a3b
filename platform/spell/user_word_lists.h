// The per-user word lists of the spell checker: the user dictionary (words added with Add) and the auto-correct
// list (typo → replacement), each a UTF-8 file in the user's data folder, saved atomically. QtCore only.
#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

namespace qv {

// "<data folder>/<user>.adu": one word a line.
class UserDictionary {
public:
  static QString filePathFor(const QString& dataFolder, const QString& userName);

  // Missing file: empty list, true. Unreadable: false with the list empty.
  bool load(const QString& filePath);
  // Temp file in the same folder renamed over the target; the folder is created. False on failure.
  bool save() const;
  QString filePath() const { return m_filePath; }

  QStringList words() const { return m_words; }
  bool contains(const QString& word) const { return m_words.contains(word); }
  // False when the word is empty, holds a line break, or is already there.
  bool add(const QString& word);
  bool remove(const QString& word);
  void setWords(const QStringList& words);

private:
  QString m_filePath;
  QStringList m_words;
};

// The typo list. The built-in English list comes from the resource ":/spell/autocorrect_en.txt"; the user's
// edited copy, once saved, lives in "<data folder>/<user>_autocorrect.txt" and replaces it.
// Line format of both: typo TAB replacement; "#" starts a comment line.
class AutoCorrectList {
public:
  static QString filePathFor(const QString& dataFolder, const QString& userName);
  static AutoCorrectList builtIn();

  // The user's file when it exists, else the built-in list. False when the user's file exists but cannot be
  // read (the built-in list is used then).
  bool load(const QString& filePath);
  bool save() const;
  QString filePath() const { return m_filePath; }

  // The replacement for a typed word: the exact entry, else the entry of its lower-case form with the word's
  // capitalisation carried over ("Teh" → "The", "TEH" → "THE"); "" when there is none.
  QString replacementFor(const QString& word) const;

  QList<QPair<QString, QString>> entries() const;
  int size() const { return int(m_entries.size()); }
  // False for an empty typo or replacement, or one holding a tab or line break.
  bool setEntry(const QString& typo, const QString& replacement);
  bool removeEntry(const QString& typo);
  void setEntries(const QList<QPair<QString, QString>>& entries);

  static QMap<QString, QString> parse(const QString& text);

private:
  QString m_filePath;
  QMap<QString, QString> m_entries;
};

} // namespace qv
