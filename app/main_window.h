// The main window TForm3: menus, docked toolbars, ruler, editor, status bar and the Mail Merge fold panel;
// start-up (FormCreate/FormShow) and closing. Handlers keep their given names; logic lives in app/ helpers.
#pragma once

#include "platform/document/rtf_writer.h"
#include "platform/editor/document_formats.h"
#include "platform/editor/rv_actions.h"
#include "platform/report/page_settings.h"
#include "platform/report/print_progress.h"
#include "settings/preferences.h"

#include <QMainWindow>
#include <memory>
#include <optional>

class QComboBox;
class QFontComboBox;
class QLabel;
class QMenu;
class QPrinter;
class QSplitter;
class QToolBar;

class QDialog;

namespace qv {
class LanguageTable;
class TMostRecentFiles;
} // namespace qv

namespace qv {
class MailMergePanel;
} // namespace qv

namespace qv::editor {
class RichViewEdit;
class RVRuler;
class TrvActionsResource;
} // namespace qv::editor

namespace qv::app {

class TAboutBox;

// The window's own messages on top of the file actions' questions; tests substitute all of them.
class MainWindowPrompts : public qv::editor::DocumentPrompts {
public:
  // A plain message with the application title as caption.
  virtual void showMessage(const QString& text);
  // Runs a dialog modally and returns its result (QDialog::exec()).
  virtual int runDialog(QDialog& dialog);
};

class TForm3 : public QMainWindow {
  Q_OBJECT
public:
  // splash is hidden during FormCreate when visible; parameters are the command line without the program.
  TForm3(qv::editor::TrvActionsResource* actions, const QStringList& parameters,
         std::shared_ptr<MainWindowPrompts> prompts = {}, QWidget* splash = nullptr, QWidget* parent = nullptr);
  ~TForm3() override;

  QString DocFileName;
  QString DocFilePath;
  QString ProgramFolder;
  QString PdfOutputFolder, PdfExtractFolder, ChmExtractFolder, TempFolder, PersonalFolder, CommonFolder;
  QString SpreadsheetProgram, OrganizerProgram, ContactProgram, WordDocumentProgram;
  bool MergeAborted = false;
  bool UpdatingStyleControls = false;
  TAboutBox* AboutBox = nullptr; // the Help menu's about box, set by the start-up
  QString HelpFile;
  qv::TMostRecentFiles* MostRecentFiles1 = nullptr; // owned by the window; saves the list when destroyed
  // The spell checker's and thesaurus's own interface languages, set by LocalizeMainWindow.
  QString SpellCheckerInterfaceLanguage = QStringLiteral("English");
  QString ThesaurusInterfaceLanguage = QStringLiteral("English");

  qv::editor::RichViewEdit* RichViewEdit1 = nullptr;
  qv::editor::RVRuler* RVRuler1 = nullptr;
  QToolBar *OperationsTB = nullptr, *FontTB = nullptr, *FormattingTB = nullptr, *EditorTB = nullptr;
  QToolBar *TableTB = nullptr, *TableBdrTB = nullptr;
  QWidget* FoldPanel1 = nullptr;
  qv::MailMergePanel* MailMergePanel1 = nullptr;
  QSplitter* Splitter2 = nullptr;
  QFontComboBox* cmbFont = nullptr;
  QComboBox* cmbFontSize = nullptr;

  QAction* item(const QString& objectName) const;
  QString statusText(int panel) const;
  qv::editor::TrvActionsResource* actions() const { return m_actions; }
  bool clipPrintMargins() const { return m_clipMargins; }
  // The page setup's margin unit (the ruler shows the same unit).
  qv::Units pageSetupUnits() const { return m_marginUnits; }

  // The folder the open dialog starts in next time.
  QString openDialogFolder() const { return m_openDialogFolder; }

  // Page layout and printing (main_window_print.cpp). The page settings in use (margins, header, footer of the
  // document; fonts and first page number of the run) and the current printer, whose paper the pages take.
  const qv::PageSettings& pageSettings() const { return m_pageSettings; }
  QPrinter* printer() const { return m_printer.get(); }
  // The printable width and height in screen pixels; nothing when no printer is installed.
  std::optional<QSize> GetPrintableArea() const;
  QByteArray RichViewEdit1SaveRTFExtra(qv::doc::RtfArea area) const;
  void RVPrint1Formatting(int pageCompleted, qv::ProgressStep step);
  void RVPrint1SendingToPrinter(int pageCompleted, qv::ProgressStep step);

Q_SIGNALS:
  // "Auto Spell Check" changed or was re-applied: live spelling starts (true) or its marks are cleared.
  void liveSpellingRequested(bool on);

public Q_SLOTS:
  void ApplicationHint(const QString& hint);
  void RvChange();
  void RVMouseMove(int linkId);
  void DocumentFileChange(const QString& fileName, qv::editor::FileFormat format, bool isNew);
  void mitExitClick();
  void AboutQuorvale1Click();
  void QuorvaleHelp1Click();
  void ToolBarCheck();
  void ToggleViewable();
  void MailMerge1Click();
  void ClipPrintMarginsClick();
  void TBItem54Click();
  void TBItem63Click();
  void Preferences1Click();
  void LocalizeClick();
  void MostRecentFiles1MenuClick(const QString& fileName);
  void ContactManager1Click();
  void PIM1Click();
  void Spreadsheet1Click();
  void WordDocument1Click();
  void cmbFontClick();
  void cmbFontSizeClick();
  void RichViewEdit1CurTextStyleChanged();
  void LoadPreferences();
  void UpdateTextWidth();
  void LocalizeMainWindow();
  // Step 16 of FormCreate: companions in ProgramFolder; menu items enabled exactly when found.
  void LookForCompanions();
  void PageSetup1Click();
  void TBItem15Click();
  void RVAControlPanel1MarginsChanged();
  void ReadPageProperties();
  void WritePageProperties();
  void rvActionPrint1Execute();
  void rvActionQuickPrint1Execute();
  void rvActionPrintPreview1Execute();

protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

private:
  void connectMailMerge();
  void connectPrinting();
  bool rvActionPageSetup1Execute();
  void printWithPrinter(QPrinter& printer, bool pageRangeFromPrinter);
  void setMaxTextWidth(int width);
  void FormCreate(const QStringList& parameters);
  void FormShow();
  bool FormCloseQuery();
  void FormDestroy();
  void Associate();
  void OpenCommandLine(const QStringList& parameters);
  void RestoreLanguage();
  void ReadClipping();
  void createMostRecentFiles();
  void ResetEditor();
  // Live spelling follows "Auto Spell Check": started when checked, its results cleared otherwise.
  void applyLiveSpelling();

  // Interface language (main_window_localize.cpp)
  void applyLanguageFonts(int charset);
  void localizeActions(const qv::LanguageTable& t);
  void localizeMenus(const qv::LanguageTable& t);
  void localizeToolsAndViews(const qv::LanguageTable& t);
  void localizeOwnItems(const qv::LanguageTable& t);
  void localizeBarsAndPanels(const qv::LanguageTable& t);
  void setCaption(const QString& name, const QString& caption);
  void setHint(const QString& name, const QString& hint);
  QMenu* menu(const QString& objectName) const;

  // Layout (main_window_layout.cpp)
  void createWindowActions();
  void buildCentralArea();
  void buildStatusBar();
  void buildToolbars();
  void buildMenus();
  void buildEditingMenus();
  void buildToolMenus();
  QMenu* addMenu(QWidget* parent, const QString& title, const QString& name);
  QAction* windowAction(const QString& name, const QString& caption, void (TForm3::*handler)() = nullptr,
                        const QString& shortcut = {});
  QAction* rv(const QString& actionName) const;
  QToolBar* makeToolbar(const QString& name, const QString& caption);
  void addItems(QWidget* target, const QStringList& names);

  // Stored state (main_window_state.cpp)
  void loadToolbarLayout();
  void saveToolbarLayout();
  void restorePlacement();
  void savePlacement();
  QToolBar* toolbarForTag(int tag) const;
  QList<QToolBar*> toolbars() const;
  void startCompanion(const QString& path);

  qv::editor::TrvActionsResource* m_actions;
  std::shared_ptr<MainWindowPrompts> m_prompts;
  QWidget* m_splash;
  QLabel* m_panels[3] = {};
  QMenu* m_recent = nullptr;
  QString m_openDialogFolder;
  QFont m_designFont, m_designMenuFont, m_designHintFont;
  bool m_designFontsKept = false;
  qv::Units m_marginUnits = qv::Units::Inches;
  bool m_clipMargins = false;
  qv::PageSettings m_pageSettings;
  std::shared_ptr<QPrinter> m_printer;
  bool m_shownOnce = false;
};

} // namespace qv::app
