// The main window TForm3: menus, docked toolbars, ruler, editor, status bar and the Mail Merge fold panel;
// start-up (FormCreate/FormShow) and closing. Handlers keep their given names; logic lives in app/ helpers.
#pragma once

#include "platform/document/document_formats.h"
#include "platform/editor/rv_actions.h"
#include "platform/report/page_settings.h"
#include "platform/report/print_progress.h"
#include "settings/preferences.h"

#include <QDateTime>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QDropEvent;
class QFontComboBox;
class QLabel;
class QMenu;
class QPrinter;
class QSplitter;
class QToolBar;

class QDialog;

namespace qv::doc {
struct Document;
} // namespace qv::doc

namespace qv {
class LanguageTable;
class TMostRecentFiles;
} // namespace qv

namespace qv {
class MailMergePanel;
class SpellChecker;
class Thesaurus;
class LiveSpellingTracker;
} // namespace qv

namespace qv::formats {
class TRVOfficeConverter;
} // namespace qv::formats

namespace qv::editor {
class RichViewEdit;
class RVRuler;
class TrvActionsResource;
} // namespace qv::editor

namespace qv::app {

class OpenWarningsBar;
class TAboutBox;
class TPasswordDlg;

// The tags of View › Toolbars' items (their QAction data): which bar each one shows and hides.
enum class ViewTag { StatusBar = 20, FileOperations, Table, TableBorders, Font, Formatting, Editor };

// The height the Mail Merge panel opens with.
constexpr int kFoldPanelHeight = 162;

// The shared open dialog OCD: a "description|patterns|…" filter, the 1-based filter index, the folder it starts
// in and the file chosen last.
struct OpenDialogState {
  QString filter;
  int filterIndex = 1;
  QString initialDir;
  QString fileName;
};

// The window's own messages on top of the file actions' questions; tests substitute all of them.
class MainWindowPrompts : public qv::editor::DocumentPrompts {
public:
  // A plain message with the application title as caption.
  virtual void showMessage(const QString& text);
  // Runs a dialog modally and returns its result (QDialog::exec()).
  virtual int runDialog(QDialog& dialog);
  // A warning box with its own caption.
  virtual void showWarning(const QString& caption, const QString& text);
  // A Yes/No question; true for Yes.
  virtual bool askQuestion(const QString& text);
  virtual void beep();
  // Runs the open dialog on `ocd`; true with ocd.fileName and ocd.filterIndex set when a file was chosen.
  virtual bool runOpenDialog(OpenDialogState& ocd);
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
  // Document life cycle (main_window_file.cpp, main_window_pdf.cpp).
  OpenDialogState OCD;
  TPasswordDlg* PasswordDlg = nullptr; // the long-lived prompt, set by the start-up; made on demand otherwise
  qv::formats::TRVOfficeConverter* rvc = nullptr; // owned by the window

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
  // What the notice of the opened document's warnings says; empty while it is hidden.
  QString openWarningsText() const;
  qv::editor::TrvActionsResource* actions() const { return m_actions; }
  bool clipPrintMargins() const { return m_clipMargins; }
  // The page setup's margin unit (the ruler shows the same unit).
  qv::Units pageSetupUnits() const { return m_marginUnits; }

  // The folder the open dialog starts in next time.
  QString openDialogFolder() const { return m_openDialogFolder; }

  // Editing commands and views (main_window_editing.cpp, main_window_spelling.cpp).
  // The moment date and time insertion formats; the system clock unless a test sets another.
  void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
  // How a link target is opened (the desktop's opener unless a test sets another); false on failure.
  void setUrlOpener(std::function<bool(const QString&)> opener) { m_openUrl = std::move(opener); }
  qv::SpellChecker* spellChecker() const { return m_spellChecker.get(); }
  qv::LiveSpellingTracker* liveSpelling() const { return m_liveSpelling; }
  bool isCountingWords() const { return m_countingWords; }
  // Keys in the editor before they take effect (an event filter calls them); public for tests.
  void RichViewEdit1KeyDown(int key);
  void RichViewEdit1KeyPress(QChar key);
  bool RichViewEdit1SpellingCheck(const QString& word) const;
  QString RichViewEdit1ReadHyperlink(const QString& target, bool addressDropped);
  QString RichViewEdit1WriteHyperlink(int linkId) const;
  QString RichViewEdit1URLNeeded(int linkId) const;
  // Page layout and printing (main_window_print.cpp). The page settings in use (margins, header, footer of the
  // document; fonts and first page number of the run) and the current printer, whose paper the pages take.
  const qv::PageSettings& pageSettings() const { return m_pageSettings; }
  QPrinter* printer() const { return m_printer.get(); }
  // The printable width and height in screen pixels; nothing when no printer is installed.
  std::optional<QSize> GetPrintableArea() const;
  void RVPrint1Formatting(int pageCompleted, qv::ProgressStep step);
  void RVPrint1SendingToPrinter(int pageCompleted, qv::ProgressStep step);

Q_SIGNALS:
  // "Auto Spell Check" changed or was re-applied: live spelling starts (true) or its marks are cleared.
  void liveSpellingRequested(bool on);

public Q_SLOTS:
  void ApplicationHint(const QString& hint);
  void RvChange();
  void RVMouseMove(int linkId);
  void DocumentFileChange(const QString& fileName, const QString& format, bool isNew);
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
  void RichViewEdit1CurParaStyleChanged();
  void InsertDateTimeClick();
  void InsertStandardDateTime();
  void DTSelect();
  void WordCount1Click();
  void DelimitedTable1Click();
  void RichViewEdit1Jump(int linkId);
  void RvSpellCheck();
  void RvThesarus();
  void SpellCheckOptions1Click();
  void RVAddictSpell31ParserIgnoreWord(const QString& word);
  void LoadPreferences();
  void UpdateTextWidth();
  void LocalizeMainWindow();
  // Step 16 of FormCreate: companions in ProgramFolder; menu items enabled exactly when found.
  void LookForCompanions();
  void Load1Click();
  void Import1Click();
  // The PDF object's events: false from the password prompt stops loading.
  bool gtPDFDocument1Password(QString& password);
  void gtPDFDocument1Warning(const QString& message);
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
  bool eventFilter(QObject* watched, QEvent* e) override;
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

  // Document life cycle (main_window_file.cpp, main_window_pdf.cpp)
  void connectFileCommands();
  void openChosenFile(const QString& path);
  void loadIntoEditor(const qv::doc::Document& d);
  // Reads with a format that opens files as new documents; the warnings of the read.
  QStringList openAsNewDocument(const QString& path, const qv::doc::DocumentFormat& format);
  // The notice of what reading `fileName` dropped or repaired; no warnings hide it.
  void showOpenWarnings(const QString& fileName, const QStringList& warnings);
  void openPdfFile(const QString& path, const qv::doc::DocumentFormat& format);
  void runInBackground(const std::function<void()>& work);
  bool importChosenFile(const QString& path, int filterIndex, QString* error);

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
  // The status bar or toolbar a View › Toolbars item shows and hides.
  QWidget* barForTag(ViewTag tag) const;
  QList<QToolBar*> toolbars() const;
  void startCompanion(const QString& path);

  // Editing commands and views (main_window_editing.cpp, main_window_spelling.cpp)
  void connectEditingCommands();
  void createSpelling();
  void cmbKeyPress(QObject* box, int key);
  void insertTypedText(const QString& text);
  void autoCorrectBeforeCaret();
  void detectAddressBeforeCaret();
  void leaveLinkAtCaret();
  // Draws the live-spelling marks over the editor after the editor painted itself.
  bool paintSpellingMarks(QEvent* paint);
  bool dropAddresses(QDropEvent* e);

  qv::editor::TrvActionsResource* m_actions;
  std::shared_ptr<MainWindowPrompts> m_prompts;
  QWidget* m_splash;
  QLabel* m_panels[3] = {};
  OpenWarningsBar* m_openWarnings = nullptr;
  QMenu* m_recent = nullptr;
  QString m_openDialogFolder;
  QFont m_designFont, m_designMenuFont, m_designHintFont;
  bool m_designFontsKept = false;
  qv::Units m_marginUnits = qv::Units::Inches;
  bool m_clipMargins = false;
  qv::PageSettings m_pageSettings;
  std::shared_ptr<QPrinter> m_printer;
  bool m_shownOnce = false;
  std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };
  std::shared_ptr<qv::SpellChecker> m_spellChecker;
  std::unique_ptr<qv::Thesaurus> m_thesaurus;
  qv::LiveSpellingTracker* m_liveSpelling = nullptr;
  std::function<bool(const QString&)> m_openUrl;
  bool m_paintingMarks = false;
  bool m_countingWords = false;
};

} // namespace qv::app
