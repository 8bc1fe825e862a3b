// The Preferences dialog (View › Preferences): shows and edits the work folders, the units and live spelling,
// and shows some system information. Thin: the rules live in settings/preferences, the facts in system_info.
#pragma once

#include "settings/preferences.h"
#include "settings/system_info.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class QVBoxLayout;

namespace qv {

// Number → text of the interface language table; an empty result keeps the English text.
using ConfigTextLookup = std::function<QString(int number)>;
// English texts of the entries the dialog uses (204, 205, 643, 666–672); "" for other numbers.
QString englishConfigText(int number);

// Asks for a folder; returns "" when the user cancels. The default opens a QFileDialog in directory mode.
using FolderChooser = std::function<QString(QWidget* parent, const QString& caption, const QString& start)>;
// Called when OK could not store the preferences; the default shows a warning box.
using ConfigMessage = std::function<void(QWidget* parent, const QString& text)>;

// Created per use and freed by its caller. Nothing is written before OK; Cancel writes nothing. The caller
// re-reads the preferences afterwards in both cases.
class ConfigDialog : public QDialog {
  Q_OBJECT
public:
  explicit ConfigDialog(QWidget* parent = nullptr, PreferenceContext context = PreferenceContext::fromSystem());

  void setTextLookup(ConfigTextLookup lookup) { m_text = std::move(lookup); }
  void setFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }
  void setMessage(ConfigMessage message) { m_message = std::move(message); }
  // Replaces the gathered system information (tests; a caller that already has it).
  void setSystemInfo(const SystemInfo& info);

  void prepareToShow();
  void LocalizeConfig();
  void LoadVars();
  void DefaultsClick(QObject* sender);
  void OkBtnClick();

  // What the dialog holds, including the temporary and common folders it writes back unchanged.
  const Preferences& values() const { return m_values; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  struct FolderRowSpec {
    const char* editName;
    const char* labelName;
    const char* caption;
    QLineEdit** edit;
    QLabel** label;
  };
  void addFolderRow(QGridLayout* grid, const FolderRowSpec& spec, int tag);
  void buildPaths(QVBoxLayout* root);
  void buildOptions(QVBoxLayout* root);
  void buildSystemInfo(QVBoxLayout* root);
  void buildButtons(QVBoxLayout* root);
  void showSystemInfo();
  void browse(QLineEdit* edit);
  QString text(int number, const QString& english) const;
  void centreOnScreen();

  PreferenceContext m_context;
  Preferences m_values;
  SystemInfo m_info;
  bool m_infoGathered = false;
  ConfigTextLookup m_text;
  FolderChooser m_chooseFolder;
  ConfigMessage m_message;

  QLabel* m_pathsCaption = nullptr;
  QLabel* m_pdfOutputFolderCaption = nullptr;
  QLabel* m_personalFolderCaption = nullptr;
  QLabel* m_chmExtractFolderCaption = nullptr;
  QLabel* m_pdfExtractFolderCaption = nullptr;
  QLineEdit* m_pdfOutputFolderEdit = nullptr;
  QLineEdit* m_personalFolderEdit = nullptr;
  QLineEdit* m_chmExtractFolderEdit = nullptr;
  QLineEdit* m_pdfExtractFolderEdit = nullptr;
  QCheckBox* m_liveSpellingBox = nullptr;
  QSpinBox* m_autosaveBox = nullptr;
  QGroupBox* m_unitsBox = nullptr;
  QToolButton* m_browseButtons[4] = {};
  QToolButton* m_defaultButtons[4] = {};
  QButtonGroup* m_unitButtons = nullptr;
  QPushButton* m_okButton = nullptr;
  QPushButton* m_cancelButton = nullptr;
  QLabel* m_organisationValue = nullptr;
  QLabel* m_processorTypeValue = nullptr;
  QLabel* m_connectionValue = nullptr;
  QLabel* m_timeZoneValue = nullptr;
  QLabel* m_productIdValue = nullptr;
  QLabel* m_languageValue = nullptr;
  QLabel* m_processorVendorValue = nullptr;
  QLabel* m_registeredOwnerValue = nullptr;
  QLabel* m_productNameValue = nullptr;
  QLabel* m_userNameValue = nullptr;
  QLabel* m_systemInfoCaption = nullptr;
};

} // namespace qv
