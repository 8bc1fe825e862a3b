// The "Choose Language" dialog: lists the registered interface languages with the current one selected;
// OK switches and stores the choice, Cancel changes and writes nothing. Widgets over the language logic.
#pragma once

#include "settings/language_table.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QListWidget;

namespace qv {

// The dialog does not own the table; the table must outlive it. Its texts come from the table's current
// language when it is created.
class ChooseLanguageDialog : public QDialog {
  Q_OBJECT

public:
  explicit ChooseLanguageDialog(LanguageTable& table, QWidget* parent = nullptr);

  QString selectedLanguage() const;
  bool selectLanguage(const QString& name);
  // The outcome of the last OK (ok with an empty message before any).
  LanguageSwitchResult lastResult() const { return m_lastResult; }

  QListWidget* languageList() const { return m_list; }
  QLabel* languageLabel() const { return m_label; }
  QDialogButtonBox* buttons() const { return m_buttons; }

public Q_SLOTS:
  void accept() override;

private:
  LanguageTable& m_table;
  QLabel* m_label;
  QListWidget* m_list;
  QDialogButtonBox* m_buttons;
  LanguageSwitchResult m_lastResult{true, {}};
};

// Tools › Language… without the main window: shows the dialog modally; true when the user confirmed and the
// language was switched (the caller then re-captions its windows).
bool chooseInterfaceLanguage(LanguageTable& table, QWidget* parent);

} // namespace qv
