// The spell-check window: shows each problem a SpellCheckSession finds and sends the user's choice back to it.
// Widgets only here; the steps themselves are the session's.
#pragma once

#include "platform/spell/spell_check_session.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qv {

// Borrows the session and the checker. Call start() before showing: it finds the first problem, and finishes at
// once (with the closing message) when there is none. Closes itself when the session ends; rejected when the
// user cancels (no closing message then).
class SpellCheckDialog : public QDialog {
  Q_OBJECT
public:
  SpellCheckDialog(SpellCheckSession& session, SpellChecker& checker, QWidget* parent = nullptr);

  // Returns false when the text had no problem at all (the dialog then needs no showing).
  bool start();
  bool wasCancelled() const { return m_cancelled; }

  // How messages are shown; a message box by default (tests capture them).
  void setMessageHandler(std::function<void(const QString&)> handler) { m_showMessage = std::move(handler); }
  // Options…: the spell checker's options dialog by default.
  void setOptionsHandler(std::function<void()> handler) { m_showOptions = std::move(handler); }

  QString notFoundText() const;
  QString changeToText() const;
  void setChangeToText(const QString& text);
  QStringList suggestionTexts() const;

public Q_SLOTS:
  void ignoreClick();
  void ignoreAllClick();
  void addClick();
  void changeClick();
  void changeAllClick();
  void optionsClick();
  void cancelClick();
  void suggestionClick();

private:
  void showCurrent();
  void proceed(bool found);
  void finish();

  SpellCheckSession& m_session;
  SpellChecker& m_checker;
  QLabel* m_caption;
  QLineEdit* m_notFound;
  QLineEdit* m_changeTo;
  QListWidget* m_suggestions;
  QPushButton* m_change;
  bool m_cancelled = false;
  std::function<void(const QString&)> m_showMessage;
  std::function<void()> m_showOptions;
};

} // namespace qv
