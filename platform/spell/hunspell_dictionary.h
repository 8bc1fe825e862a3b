// One Hunspell dictionary (.aff/.dic) with its character set handled: words in and suggestions out as
// QString. Not thread-safe (Hunspell is not): guard an instance or keep one per thread. No widgets.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class Hunspell;

namespace qv {

class HunspellDictionary {
public:
  HunspellDictionary();
  ~HunspellDictionary();
  HunspellDictionary(const HunspellDictionary&) = delete;
  HunspellDictionary& operator=(const HunspellDictionary&) = delete;

  static QString defaultAffixPath(); // /usr/share/hunspell/en_US.aff
  static QString defaultDictionaryPath();

  // False with a reason in error() when either file is missing or unreadable; the old dictionary is dropped.
  bool load(const QString& affixPath, const QString& dictionaryPath);
  bool isLoaded() const { return m_hunspell != nullptr; }
  QString error() const { return m_error; }
  QString encoding() const { return m_encoding; }

  // The word as given (no stripping). A word the dictionary's character set cannot hold is not accepted.
  bool spell(const QString& word) const;
  QStringList suggest(const QString& word) const;
  // Adds a word to the run-time dictionary (the user dictionary's words).
  void add(const QString& word);
  // Hunspell marks the word forbidden (even a dictionary word): not the undo of add().
  void remove(const QString& word);

private:
  bool encode(const QString& word, std::string& out) const;
  QString decode(const std::string& bytes) const;

  std::unique_ptr<Hunspell> m_hunspell;
  QString m_encoding;
  QString m_error;
};

} // namespace qv
