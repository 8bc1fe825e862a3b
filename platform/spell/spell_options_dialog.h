// The spell checker's options window: live spelling, the word-skipping options, and editors for the user
// dictionary and the auto-correct list. Widgets only here; storing is the SpellChecker's.
#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace qv {

class SpellChecker;

// Borrows the checker. OK (okClick) stores the options under the user's key, the user dictionary and the
// auto-correct list; a store that cannot be written is reported and the dialog stays open.
class SpellOptionsDialog : public QDialog {
  Q_OBJECT
public:
  explicit SpellOptionsDialog(SpellChecker& checker, QWidget* parent = nullptr);

  void setMessageHandler(std::function<void(const QString&)> handler) { m_showMessage = std::move(handler); }

  QCheckBox* liveSpellingBox() const { return m_live; }
  QCheckBox* internetBox() const { return m_internet; }
  QCheckBox* quotedBox() const { return m_quoted; }
  QCheckBox* abbreviationsBox() const { return m_abbreviations; }
  QCheckBox* repeatedBox() const { return m_repeated; }
  QCheckBox* mixedCapitalsBox() const { return m_mixed; }
  QStringList userWords() const;
  int autoCorrectRowCount() const;

  void setNewUserWord(const QString& word);
  void setNewAutoCorrect(const QString& typo, const QString& replacement);

public Q_SLOTS:
  void addWordClick();
  void removeWordClick();
  void addAutoCorrectClick();
  void removeAutoCorrectClick();
  void okClick();

private:
  QWidget* buildOptionsPage();
  QWidget* buildUserDictionaryPage();
  QWidget* buildAutoCorrectPage();
  void loadFromChecker();

  SpellChecker& m_checker;
  QCheckBox* m_live;
  QCheckBox* m_internet;
  QCheckBox* m_quoted;
  QCheckBox* m_abbreviations;
  QCheckBox* m_repeated;
  QCheckBox* m_mixed;
  QListWidget* m_words;
  QLineEdit* m_newWord;
  QTableWidget* m_autoCorrect;
  QLineEdit* m_newTypo;
  QLineEdit* m_newReplacement;
  std::function<void(const QString&)> m_showMessage;
};

} // namespace qv
