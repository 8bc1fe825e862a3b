// The main window MainWindow: menus, docked toolbars, ruler, editor, status bar and the Mail Merge fold panel;
// start-up (startUp, prepareFirstShow) and closing. Logic lives in app/ helpers.
#pragma once

#include "platform/document/document_formats.h"
#include "platform/editor/rv_actions.h"
#include "platform/report/page_settings.h"
#include "platform/report/print_progress.h"
#include "settings/preferences.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPageLayout>
#include <QPageSize>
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
class MostRecentFiles;
} // namespace qv

namespace qv {
class MailMergePanel;
class PdfMergeOutput;
class SpellChecker;
class Thesaurus;
class LiveSpellingTracker;
} // namespace qv

namespace qv::formats {
class OfficeConverter;
} // namespace qv::formats

namespace qv::recovery {
class Autosaver;
} // namespace qv::recovery

namespace qv::editor {
class EditorPrompts;
class RichViewEdit;
class RVRuler;
class ActionSet;
} // namespace qv::editor

namespace qv::pdf {
class PdfExportDialog;
}

namespace qv::imagetools {
class ImageManagerWindow;
}

namespace qv::app {

class OpenWarningsBar;
class AboutBox;
class PasswordDialog;

// The tags of View › Toolbars' items (their QAction data): which bar each one shows and hides.
enum class ViewTag { StatusBar = 20, FileOperations, Table, TableBorders, Font, Formatting, Editor };

// The height the Mail Merge panel opens with.
constexpr int kFoldPanelHeight = 162;

// The shared open dialog m_openDialog: a "description|patterns|…" filter, the 1-based filter index, the folder it starts
// in and the file chosen last.
struct OpenDialogState {
  QString filter;
  int filterIndex = 1;
  QString initialDir;
  QString fileName;
};

// "description|a;b|…" as Qt name filters "description (a b)".
QStringList qtNameFilters(const QString& filter);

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
  // No printer is installed: offers to write a PDF file instead and asks where, starting at `suggestedPath`;
  // empty when declined.
  virtual QString askPdfInsteadOfPrinter(const QString& suggestedPath);
};

class MainWindow : public QMainWindow {
  Q_OBJECT
public:
  // splash is hidden during startUp when visible; parameters are the command line without the program.
  MainWindow(qv::editor::ActionSet* actions, const QStringList& parameters,
         std::shared_ptr<MainWindowPrompts> prompts = {}, QWidget* splash = nullptr, QWidget* parent = nullptr);
  ~MainWindow() override;

  // DocFileName and DocFilePath: the display name and full path of the current document ("Untitled" and no
  // path for a new one).
  QString docFileName() const { return m_docFileName; }
  void setDocFileName(const QString& name) { m_docFileName = name; }
  QString docFilePath() const { return m_docFilePath; }
  // The work folders of the preferences (each ends in the separator), as the last loadPreferences() read them.
  QString programFolder() const { return m_programFolder; }
  // Where lookForCompanions() looks; loadPreferences() sets it from the preferences.
  void setProgramFolder(const QString& folder) { m_programFolder = folder; }
  QString pdfOutputFolder() const { return m_pdfOutputFolder; }
  QString pdfExtractFolder() const { return m_pdfExtractFolder; }
  QString chmExtractFolder() const { return m_chmExtractFolder; }
  QString tempFolder() const { return m_tempFolder; }
  QString personalFolder() const { return m_personalFolder; }
  QString commonFolder() const { return m_commonFolder; }
  // The companion programs lookForCompanions() found beside the program; empty when missing.
  QString spreadsheetProgram() const { return m_spreadsheetProgram; }
  QString organizerProgram() const { return m_organizerProgram; }
  QString contactProgram() const { return m_contactProgram; }
  QString wordDocumentProgram() const { return m_wordDocumentProgram; }
  // The Help menu's about box, set by the start-up; none: Help › About does nothing.
  AboutBox* aboutBox() const { return m_aboutBox; }
  void setAboutBox(AboutBox* box) { m_aboutBox = box; }
  QString helpFile() const { return m_helpFile; }
  qv::MostRecentFiles* recentFiles() const { return m_recentFiles; }
  // The spell checker's and thesaurus's own interface languages, set by localizeMainWindow.
  QString spellCheckerLanguage() const { return m_spellCheckerLanguage; }
  QString thesaurusLanguage() const { return m_thesaurusLanguage; }
  // The shared open dialog OCD; a command that changes it restores it afterwards.
  OpenDialogState& openDialog() { return m_openDialog; }
  // The long-lived password prompt, set by the start-up; without it one is made on demand.
  void setPasswordDialog(PasswordDialog* dialog) { m_passwordDialog = dialog; }
  qv::imagetools::ImageManagerWindow* imageManager() const { return m_imageManager; }
  void setImageManager(qv::imagetools::ImageManagerWindow* window) { m_imageManager = window; }
  // The long-lived Convert to PDF dialog, set by the start-up; File › Convert to PDF runs it (convertToPdf).
  void setPdfExportDialog(qv::pdf::PdfExportDialog* dialog);
  void convertToPdf();
  // Tools › PDF Wizard: a fresh wizard per use, run modally; protected files ask through the window's prompt.
  void runPdfWizard();
  // Tools › Thumbnail Wizard: a fresh wizard per use, run modally; its import page is loaded (when asked for)
  // and deleted afterwards.
  void runThumbnailWizard();
  void showImageManager(); // Tools › Image Manager
  void showImagesOf(const QString& folder); // the manager opened on a folder (Extract from PDF's "View Images")
  // Tools › Extract from PDF: the extraction dialog, then its page imported as a new document.
  void extractFromPdf();
  // After the first show: offers each document a crashed or killed run left a recovery copy of. The first one
  // restored opens here; each further one opens in a program of its own.
  void offerRecoveredDocuments();
  // Copies the document for recovery while it has unsaved changes (interval from the preferences).
  qv::recovery::Autosaver* autosaver() const { return m_autosaver; }
  // File › Email › Rtf and Qvd: the document written into the personal folder and attached in the Quick Mailer.
  void emailDocument(bool nativeFormat);
  // Tools › Extract from Chm: a fresh CHM window per use, run modally, saving under the CHM extraction folder.
  void extractFromChm();
  // Insert › Chart: a fresh Chart Designer per use, run modally; its embedded picture goes in at the caret.
  void insertChart();

  // The window's parts; the window owns them.
  qv::editor::RichViewEdit* editor() const { return m_editor; }
  qv::editor::RVRuler* ruler() const { return m_ruler; }
  QWidget* foldPanel() const { return m_foldPanel; }
  qv::MailMergePanel* mailMergePanel() const { return m_mailMergePanel; }
  QFontComboBox* fontBox() const { return m_fontBox; }
  QComboBox* fontSizeBox() const { return m_fontSizeBox; }
  // The six toolbars; their object names are the given ones (OperationsTB, FontTB, FormattingTB, EditorTB,
  // TableTB, TableBdrTB), which the stored layout uses.
  QToolBar* operationsBar() const { return m_operationsBar; }
  QToolBar* fontBar() const { return m_fontBar; }
  QToolBar* formattingBar() const { return m_formattingBar; }
  QToolBar* editorBar() const { return m_editorBar; }
  QToolBar* tableBar() const { return m_tableBar; }
  QToolBar* tableBordersBar() const { return m_tableBordersBar; }

  // The menu or toolbar item (a window action or an editing action) of that given object name, as the language
  // tables, the stored layout and the tests name them ("TBItem63", "rvActionSave1"); the name must exist.
  QAction* item(const QString& objectName) const;
  QString statusText(int panel) const;
  // What the notice of the opened document's warnings says; empty while it is hidden.
  QString openWarningsText() const;
  qv::editor::ActionSet* actions() const { return m_actions; }
  bool clipPrintMargins() const { return m_clipMargins; }
  // The page setup's margin unit (the ruler shows the same unit).
  qv::Units pageSetupUnits() const { return m_marginUnits; }
  // The dialogs of the editing actions (Font, Paragraph, …) as the window set them up.
  qv::editor::EditorPrompts* editorPrompts() const { return m_editorPrompts.get(); }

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
  void editorKeyDown(int key);
  void editorKeyPress(QChar key);
  bool isWordCorrect(const QString& word) const;
  void addSpellingSuggestions(QMenu& menu, const QPoint& viewportPos);
  QString readHyperlink(const QString& target, bool addressDropped);
  QString writeHyperlink(int linkId) const;
  QString linkUrl(int linkId) const;
  // Page layout and printing (main_window_print.cpp). The page settings in use (margins, header, footer of the
  // document; fonts and first page number of the run) and the current printer, whose paper the pages take.
  const qv::PageSettings& pageSettings() const { return m_pageSettings; }
  QPrinter* printer() const { return m_printer.get(); }
  // The printable width and height in screen pixels; nothing when no printer is installed.
  std::optional<QSize> printableArea() const;
  void showFormattingProgress(int pageCompleted, qv::ProgressStep step);
  void showPrintingProgress(int pageCompleted, qv::ProgressStep step);

Q_SIGNALS:
  // "Auto Spell Check" changed or was re-applied: live spelling starts (true) or its marks are cleared.
  void liveSpellingRequested(bool on);

public Q_SLOTS:
  void showHint(const QString& hint);
  void markModified();
  void showLinkUnderMouse(int linkId);
  void updateCaption();
  void documentFileChange(const QString& fileName, const QString& format, bool isNew);
  void exitProgram();
  void showAboutBox();
  void showHelp();
  void updateToolbarChecks();
  void toggleViewable();
  void toggleMailMergePanel();
  void toggleClipPrintMargins();
  void toggleStretched();
  void toggleLiveSpelling();
  void editPreferences();
  void chooseLanguage();
  void openRecentFile(const QString& fileName);
  void startContactManager();
  void startOrganizer();
  void startSpreadsheet();
  void startWordDocumentEditor();
  void applyFontBox();
  void applyFontSizeBox();
  void updateFontBoxes();
  void updateListButtons();
  void insertDateTime();
  void insertStandardDateTime();
  void refreshDateTimeMenu();
  void countWords();
  void insertDelimitedTable();
  void followLink(int linkId);
  void checkSpelling();
  void lookUpThesaurus();
  void editSpellCheckOptions();
  void recheckIgnoredWord(const QString& word);
  void loadPreferences();
  void updateTextWidth();
  void localizeMainWindow();
  // Step 16 of startUp: companions in m_programFolder; menu items enabled exactly when found.
  void lookForCompanions();
  void openFile();
  void importFile();
  // The PDF object's events: false from the password prompt stops loading. After a wrong password the prompt
  // says so and names the file.
  bool askPdfPassword(QString& password, const QString& fileName = {}, bool wrongBefore = false);
  void pageSetup();
  void selectPrinter();
  void marginsChanged();
  void readPageProperties();
  void writePageProperties();
  void printDocument();
  void quickPrint();
  void printPreview();

protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

private:
  void connectMailMerge();
  void connectMailCommands();
  void connectPrinting();
  bool runPageSetup();
  void printWithPrinter(QPrinter& printer, bool pageRangeFromPrinter);
  // Whether printing has somewhere to go: an installed printer or a file chosen for the printer.
  bool hasPrintTarget() const;
  // Where a PDF written instead of printing is proposed: the PDF output folder and the document's name.
  QString suggestedPdfPath() const;
  // The document's own paper when it states one, else the printer's.
  QPageSize documentPaper() const;
  QPageLayout::Orientation documentOrientation() const;
  void printToPdfInstead(const QString& path);
  void setMaxTextWidth(int width);
  void startUp(const QStringList& parameters);
  void prepareFirstShow();
  bool queryClose();
  void storeLayoutOnDestroy();
  void associateFileType();
  void openCommandLine(const QStringList& parameters);
  void restoreLanguage();
  void restoreClipping();
  void createMostRecentFiles();
  void resetEditor();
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
  // item() for names that may be a sub-menu instead: nothing when no action has the name.
  QAction* findItem(const QString& objectName) const;

  // Document life cycle (main_window_file.cpp, main_window_pdf.cpp)
  void connectFileCommands();
  void createAutosave();
  void openChosenFile(const QString& path);
  void loadIntoEditor(const qv::doc::Document& d);
  // Reads with a format that opens files as new documents; the warnings of the read.
  QStringList openAsNewDocument(const QString& path, const qv::doc::DocumentFormat& format);
  // The notice of what reading `fileName` dropped or repaired; no warnings hide it.
  void showOpenWarnings(const QString& fileName, const QStringList& warnings);
  QStringList openPdfFile(const QString& path, const qv::doc::DocumentFormat& format);
  void runInBackground(const std::function<void()>& work);
  bool importChosenFile(const QString& path, int filterIndex, QString* error);
  void importGalleryPage(const QString& page);

  // Layout (main_window_layout.cpp)
  void createWindowActions();
  void buildCentralArea();
  void buildStatusBar();
  void buildToolbars();
  void buildMenus();
  void buildEditingMenus();
  void buildToolMenus();
  QMenu* addMenu(QWidget* parent, const QString& title, const QString& name);
  QAction* windowAction(const QString& name, const QString& caption, void (MainWindow::*handler)() = nullptr,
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
  void fontBoxKeyPress(QObject* box, int key);
  void returnFocusAfterDialog(QWidget* hidden);
  void insertTypedText(const QString& text);
  void autoCorrectBeforeCaret();
  void detectAddressBeforeCaret();
  void leaveLinkAtCaret();
  // Draws the live-spelling marks over the editor after the editor painted itself.
  bool paintSpellingMarks(QEvent* paint);
  bool dropAddresses(QDropEvent* e);

  qv::editor::ActionSet* m_actions;
  QString m_docFileName;
  QString m_docFilePath;
  QString m_captionName; // the name the caption shows; empty until a document is loaded or created
  bool m_captionIsNew = false;
  qv::MostRecentFiles* m_recentFiles = nullptr; // saves the list when destroyed
  qv::formats::OfficeConverter* m_officeConverter = nullptr;
  qv::editor::RichViewEdit* m_editor = nullptr;
  qv::editor::RVRuler* m_ruler = nullptr;
  QWidget* m_foldPanel = nullptr;
  qv::MailMergePanel* m_mailMergePanel = nullptr;
  QSplitter* m_splitter = nullptr;
  QFontComboBox* m_fontBox = nullptr;
  QComboBox* m_fontSizeBox = nullptr;
  AboutBox* m_aboutBox = nullptr;
  PasswordDialog* m_passwordDialog = nullptr;
  qv::imagetools::ImageManagerWindow* m_imageManager = nullptr; // owned by the start-up
  qv::pdf::PdfExportDialog* m_pdfExportDialog = nullptr;
  QString m_programFolder;
  QString m_pdfOutputFolder, m_pdfExtractFolder, m_chmExtractFolder, m_tempFolder, m_personalFolder, m_commonFolder;
  QString m_spreadsheetProgram, m_organizerProgram, m_contactProgram, m_wordDocumentProgram;
  bool m_updatingStyleControls = false;
  QString m_helpFile;
  QString m_spellCheckerLanguage = QStringLiteral("English");
  QString m_thesaurusLanguage = QStringLiteral("English");
  OpenDialogState m_openDialog;
  QToolBar *m_operationsBar = nullptr, *m_fontBar = nullptr, *m_formattingBar = nullptr, *m_editorBar = nullptr;
  QToolBar *m_tableBar = nullptr, *m_tableBordersBar = nullptr;
  std::shared_ptr<MainWindowPrompts> m_prompts;
  qv::recovery::Autosaver* m_autosaver = nullptr;
  std::shared_ptr<qv::editor::EditorPrompts> m_editorPrompts; // the editing actions' dialogs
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
  std::unique_ptr<qv::PdfMergeOutput> m_mergePdf; // where a merge goes while no printer is installed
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
