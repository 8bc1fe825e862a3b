// The spell checker: the Hunspell dictionary, the user dictionary, the Ignore All list of the run, the
// auto-correct list and the options, behind one lock so the live-spelling thread and the GUI thread can share
// it. No widgets.
#pragma once

#include "platform/spell/hunspell_dictionary.h"
#include "platform/spell/spell_options.h"
#include "platform/spell/spell_words.h"
#include "platform/spell/user_word_lists.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QSet>
#include <QString>

namespace qv {

enum class SpellIssue {
  NotInDictionary,
  RepeatedWord, // the second of two equal words
  DualCapitals, // "THe"
};

struct SpellRange {
  int start = 0;
  int length = 0;
  SpellIssue issue = SpellIssue::NotInDictionary;
  bool operator==(const SpellRange&) const = default;
};

// Where the spell checker finds its files. fromSystem(): the system dictionaries, defaultSpellDataFolder(),
// the system user name.
struct SpellSetup {
  QString affixPath;
  QString dictionaryPath;
  QString dataFolder; // the user dictionary and auto-correct files live here
  QString userName;
  static SpellSetup fromSystem(const QString& userName);
};

class SpellChecker {
public:
  SpellChecker();
  SpellChecker(const SpellChecker&) = delete;
  SpellChecker& operator=(const SpellChecker&) = delete;

  // Loads the dictionary, the user's word lists and options. False with error() when the dictionary cannot be
  // loaded (a word list that cannot be read is left empty and also reported in error()).
  bool open(const SpellSetup& setup);
  bool isOpen() const;
  QString error() const;
  SpellSetup setup() const;

  SpellOptions options() const;
  void setOptions(const SpellOptions& options); // in memory; saveOptions() stores them
  bool saveOptions() const;

  // One word as typed, surrounding punctuation stripped first; honours the user dictionary, Ignore All and the
  // word-shape options (abbreviations, mixed capitals, words with digits are always accepted).
  bool isWordAccepted(const QString& word) const;
  QStringList suggestions(const QString& word) const;

  // The problems of one paragraph, in order: words not accepted, repeated words, dual-capital slips.
  QList<SpellRange> checkText(const QString& paragraph) const;
  // How many words checkText looks at in a paragraph.
  int countWords(const QString& paragraph) const;

  // The run's Ignore All list (not stored).
  void ignoreAll(const QString& word);
  bool isIgnored(const QString& word) const;
  void clearIgnoreAll();

  // Adds to the user dictionary, saves it, and makes Hunspell accept the word. False when it cannot be saved
  // (the word is still accepted for this run).
  bool addToUserDictionary(const QString& word);
  QStringList userWords() const;
  // Replaces the user dictionary (the options dialog's editor) and saves it.
  bool setUserWords(const QStringList& words);

  QString autoCorrect(const QString& word) const;
  AutoCorrectList autoCorrectList() const;
  bool setAutoCorrectList(const QList<QPair<QString, QString>>& entries); // saves

private:
  bool acceptedLocked(const QString& stripped) const;
  bool dictionaryAcceptsLocked(const QString& word) const;

  mutable QMutex m_mutex;
  HunspellDictionary m_dictionary;
  SpellSetup m_setup;
  SpellOptions m_options;
  UserDictionary m_userDictionary;
  AutoCorrectList m_autoCorrect;
  QSet<QString> m_ignored;
  mutable QHash<QString, bool> m_cache; // dictionary answers; cleared when the accepted words change
  QString m_error;
};

} // namespace qv

Q_DECLARE_METATYPE(qv::SpellRange)
