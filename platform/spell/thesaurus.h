// The thesaurus over MyThes (/usr/share/mythes/th_en_US_v2.idx/.dat): meanings with their synonyms.
// Not thread-safe. No widgets.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class MyThes;

namespace qv {

struct ThesaurusMeaning {
  QString description;  // as the thesaurus gives it, e.g. "(adj)|felicitous"
  QStringList synonyms; // without the part of speech
};

class Thesaurus {
public:
  Thesaurus();
  ~Thesaurus();
  Thesaurus(const Thesaurus&) = delete;
  Thesaurus& operator=(const Thesaurus&) = delete;

  static QString defaultIndexPath(); // /usr/share/mythes/th_en_US_v2.idx
  static QString defaultDataPath();

  // False with error() when a file is missing or unreadable.
  bool load(const QString& indexPath, const QString& dataPath);
  bool isLoaded() const { return m_thes != nullptr; }
  QString error() const { return m_error; }

  // The word stripped of surrounding punctuation and looked up in lower case first, then as given; empty when
  // the thesaurus has no entry.
  QList<ThesaurusMeaning> lookup(const QString& word) const;

private:
  QList<ThesaurusMeaning> lookupExact(const QString& word) const;

  std::unique_ptr<MyThes> m_thes;
  QString m_encoding;
  QString m_error;
};

} // namespace qv
