// The thesaurus window: meanings of a word, the synonyms of the chosen meaning, Look Up and Replace.
// Widgets only here; the look-up is the Thesaurus's.
#pragma once

#include "platform/spell/thesaurus.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QLabel;

namespace qv {

// Borrows the thesaurus. Accepted through Replace; replacement() is then the word to put in place of the one
// looked up.
class ThesaurusDialog : public QDialog {
  Q_OBJECT
public:
  ThesaurusDialog(const Thesaurus& thesaurus, const QString& word, QWidget* parent = nullptr);

  QString replacement() const;
  QString lookedUpWord() const { return m_word; }
  QStringList meaningTexts() const;
  QStringList synonymTexts() const;
  QString statusText() const;

public Q_SLOTS:
  void lookUp(const QString& word);
  void lookUpClick();
  void meaningChanged(int row);
  void synonymChanged(int row);
  void synonymDoubleClick(); // looks the synonym up
  void replaceClick();

private:
  const Thesaurus& m_thesaurus;
  QString m_word;
  QList<ThesaurusMeaning> m_meanings;
  QLineEdit* m_lookedUp;
  QListWidget* m_meaningList;
  QListWidget* m_synonymList;
  QLineEdit* m_replaceWith;
  QLabel* m_status;
};

} // namespace qv
