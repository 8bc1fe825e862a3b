// The main window's settings commands end to end: interface language (switch, restart, Cancel, invalid
// stored name), File › Recent (open/save add, restart, vanished file), Preferences (OK and Cancel both
// re-read) and the companion programs. Driven through the handlers with the dialogs run by the test.
#include "app/main_window.h"
#include "formats/standard_formats.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions_resource.h"
#include "platform/editor/rv_ruler.h"
#include "platform/registry/registry.h"
#include "recording_prompts.h"
#include "settings/choose_language_dialog.h"
#include "settings/language_table.h"
#include "settings/most_recent_files.h"
#include "settings/preferences.h"
#include "settings/system_info.h"
#include "support/scoped_config_home.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>

#include <functional>
#include <memory>

using qv::app::MainWindow;
using qv::editor::ActionSet;

namespace {

// Prompts whose dialogs are run by the test; the Save As target carries a format of the test's choice.
class DialogPrompts : public qv::test::RecordingPrompts {
public:
  // Save As answers default to the Text format. Tests that need a target set savePath.
  DialogPrompts() { saveFormat = qv::doc::FormatIds::Text; }
  QStringList saveFolders;
  SaveTarget askSaveAs(const QString&, const QString& folder, const FormatList&) override
  {
    // Records the folder each Save As starts in, then answers with the preset path and format. An
    // empty savePath is taken as a cancelled dialog, as the Preferences test shows.
    saveFolders << folder;
    return {savePath, saveFormat};
  }
};

struct Window {
  // The default is an empty format table. Tests that open or save files pass plainTextFormats.
  explicit Window(qv::doc::DocumentFormats formats = {})
      : prompts(std::make_shared<DialogPrompts>()), actions(std::make_unique<ActionSet>(std::move(formats))),
        form(std::make_unique<MainWindow>(actions.get(), QStringList(), prompts))
  {
  }
  ~Window()
  {
    // The window is destroyed before the ActionSet its constructor was given.
    form.reset(); // the window goes before the actions it uses
  }
  std::shared_ptr<DialogPrompts> prompts;
  std::unique_ptr<ActionSet> actions;
  std::unique_ptr<MainWindow> form;
};

// Plain text in and out through the program's own text format; RTF is listed but can neither be read nor
// written here.
qv::doc::DocumentFormats plainTextFormats()
{
  // RTF is copied from the standard table with its read and write functions cleared, so it is
  // still listed but opening a .RTF file ends in the load error the recent-files test expects.
  const qv::doc::DocumentFormats standard = qv::formats::standardDocumentFormats();
  qv::doc::DocumentFormat rtf = *standard.format(qv::doc::FormatIds::Rtf);
  rtf.read = nullptr;
  rtf.write = nullptr;
  qv::doc::DocumentFormats formats;
  formats.add(rtf);
  formats.add(*standard.format(qv::doc::FormatIds::Text));
  return formats;
}


QString storedString(const QString& key, const QString& name)
{
  qv::Registry reg;
  // "<missing>" tells an absent key or value apart from a stored empty string. The Cancel test
  // relies on the sentinel, and the recent-files test relies on getting an empty string instead.
  if (!reg.keyExists(key) || !reg.openKey(key, false) || !reg.valueExists(name))
    return QStringLiteral("<missing>");
  return reg.readString(name);
}

void storeString(const QString& key, const QString& name, const QString& value)
{
  qv::Registry reg;
  ASSERT_TRUE(reg.openKey(key, true));
  reg.writeString(name, value);
  ASSERT_TRUE(reg.flush());
}

QString menuTitle(MainWindow& form, const char* name)
{
  auto* m = form.findChild<QMenu*>(QLatin1String(name));
  // A menu that is not found gives a placeholder title, so the failure message names it instead of
  // crashing.
  return m ? m->title() : QStringLiteral("<no menu %1>").arg(QLatin1String(name));
}

// Chooses `language` in the Choose Language dialog and presses OK.
std::function<int(QDialog&)> chooseLanguage(const QString& language)
{
  // Returns Rejected when the dialog is not the Choose Language dialog or the language cannot be
  // selected. Otherwise it accepts and returns the dialog's own result.
  return [language](QDialog& dialog) {
    auto* choose = dynamic_cast<qv::ChooseLanguageDialog*>(&dialog);
    EXPECT_NE(choose, nullptr);
    if (!choose || !choose->selectLanguage(language))
      return int(QDialog::Rejected);
    choose->accept();
    return dialog.result();
  };
}

const QString kProgramKey = QStringLiteral("Software\\Brightfold\\Quorvale");

TEST(InterfaceLanguage, SwitchReCaptionsTheWindowAndSurvivesARestart)
{
  qv::test::ScopedConfigHome home;
  {
    Window w;
    ASSERT_TRUE(w.form->item("Language1")->isEnabled());
    EXPECT_EQ(menuTitle(*w.form, "mitFile"), QStringLiteral("&File"));
    // One typed character marks the document modified, so the second status panel shows the word
    // that must change with the language.
    w.form->editor()->insertPlainText("x"); // "Modified" shows, and follows the language
    EXPECT_EQ(w.form->statusText(1), QStringLiteral("Modified"));
    w.prompts->onDialog = chooseLanguage(QStringLiteral("Russian"));
    w.form->item("Language1")->trigger();
    EXPECT_EQ(menuTitle(*w.form, "mitFile"), QStringLiteral("&Файл"));
    EXPECT_EQ(menuTitle(*w.form, "Tools1"), QStringLiteral("С&ервис"));
    EXPECT_EQ(w.actions->action("rvActionNew1")->text(), QStringLiteral("&Создать"));
    EXPECT_EQ(w.actions->action("rvActionNew1")->statusTip(), QStringLiteral("Создаёт новый документ"));
    EXPECT_EQ(w.form->operationsBar()->windowTitle(), QStringLiteral("Файловые операции"));
    EXPECT_EQ(w.form->ruler()->texts().value(1), QStringLiteral("Отступ первой строки"));
    EXPECT_EQ(w.form->statusText(1), QStringLiteral("Изменён"));
    EXPECT_EQ(w.form->spellCheckerLanguage(), QStringLiteral("Russian"));
    EXPECT_EQ(storedString(kProgramKey, "Language"), QStringLiteral("Russian"));
    // Cleared so the window is destroyed with an unmodified document before the restart.
    w.form->editor()->setModified(false);
  }
  // A second window after the first is destroyed stands for a restart. It must read Russian back
  // with no message.
  Window again;
  EXPECT_TRUE(again.prompts->messages.isEmpty());
  EXPECT_EQ(menuTitle(*again.form, "mitFile"), QStringLiteral("&Файл"));
  EXPECT_EQ(again.form->item("Preferences1")->text(), QStringLiteral("Настройки"));
  EXPECT_EQ(again.form->ruler()->texts().value(1), QStringLiteral("Отступ первой строки"));

  // And back: nothing keeps a Russian text.
  again.prompts->onDialog = chooseLanguage(QStringLiteral("English (US)"));
  again.form->chooseLanguage();
  EXPECT_EQ(menuTitle(*again.form, "mitFile"), QStringLiteral("&File"));
  EXPECT_EQ(again.form->operationsBar()->windowTitle(), QStringLiteral("File Operations"));
  // Back in English, the ruler's texts must equal the built-in hint texts, and the spell checker
  // takes "English", not "English (US)".
  EXPECT_EQ(again.form->ruler()->texts(), qv::editor::RVRuler::hintTexts());
  EXPECT_EQ(again.form->spellCheckerLanguage(), QStringLiteral("English"));
}

// The captions and hints the fixed list names, in English, with its "=" and "+" rules.
TEST(InterfaceLanguage, EnglishCaptionsAndHintRules)
{
  // Captions and hints are compared exactly. The leading space in the tooltip and the trailing
  // spaces in the status tips are part of the expected texts.
  qv::test::ScopedConfigHome home;
  Window w;
  MainWindow& f = *w.form;
  EXPECT_EQ(f.item("Load1")->text(), QStringLiteral("&Open..."));
  EXPECT_EQ(f.item("Load1")->toolTip(), QStringLiteral(" Open"));
  EXPECT_EQ(f.item("Load1")->statusTip(), QStringLiteral("Opens a document from disk "));
  EXPECT_EQ(f.item("Import1")->text(), QStringLiteral("Import"));
  EXPECT_EQ(f.item("Import1")->statusTip(), QStringLiteral("Import"));
  EXPECT_EQ(f.item("TBItem54")->text(), QStringLiteral("Stretched"));
  EXPECT_EQ(f.item("AboutQuorvale1")->text(), QStringLiteral("About Quorvale"));
  EXPECT_EQ(f.item("QuorvaleHelp1")->text(), QStringLiteral("Quorvale &Help"));
  // The accelerator "&" of the caption does not appear in the status tip. In a caption, "&&" shows
  // a single "&".
  EXPECT_EQ(f.item("QuorvaleHelp1")->statusTip(), QStringLiteral("Quorvale Help")); // "&" not shown
  EXPECT_EQ(f.item("DelimitedTable1")->text(), QStringLiteral("Delimited &Table"));
  EXPECT_EQ(f.item("TBSubmenuItem2")->text(), QStringLiteral("Date && Time"));
  EXPECT_EQ(f.item("Font2")->text(), QStringLiteral("Fo&nt"));
  EXPECT_EQ(f.item("StatusBar2")->text(), QStringLiteral("Status"));
  EXPECT_EQ(f.item("SpellCheck1")->statusTip(), QStringLiteral("Checks the spelling "));
  EXPECT_EQ(f.item("TBItem18")->statusTip(), QStringLiteral("Provides synonyms for the selected word "));
  EXPECT_EQ(f.item("ConvertoPDF1")->text(), QStringLiteral("Convert to Pdf"));
  EXPECT_EQ(f.item("Language1")->text(), QStringLiteral("Language"));
  EXPECT_EQ(w.actions->action("rvActionFontEx1")->text(), QStringLiteral("&Font... (Advanced)"));
  EXPECT_EQ(w.actions->action("rvActionFonts1")->text(), QStringLiteral("&Font... (Standard)"));
  EXPECT_EQ(menuTitle(f, "Recent1"), QStringLiteral("Recent"));
  EXPECT_EQ(menuTitle(f, "Toolbars1"), QStringLiteral("Toolbar"));
  EXPECT_EQ(menuTitle(f, "ime1"), QStringLiteral("Time"));
  EXPECT_EQ(f.tableBordersBar()->windowTitle(), QStringLiteral("Table Borders"));
  EXPECT_TRUE(f.helpFile().endsWith(QStringLiteral("/Quorvale.hlp")));
}

TEST(InterfaceLanguage, CancelChangesAndWritesNothing)
{
  qv::test::ScopedConfigHome home;
  Window w;
  bool shown = false;
  w.prompts->onDialog = [&](QDialog& dialog) {
    shown = true;
    auto* choose = dynamic_cast<qv::ChooseLanguageDialog*>(&dialog);
    EXPECT_NE(choose, nullptr);
    if (choose)
      choose->selectLanguage(QStringLiteral("German"));
    // Rejected after German was selected. Nothing must be stored, and the current language stays
    // English (US).
    dialog.reject();
    return dialog.result();
  };
  w.form->chooseLanguage();
  EXPECT_TRUE(shown);
  EXPECT_EQ(storedString(kProgramKey, "Language"), QStringLiteral("<missing>"));
  EXPECT_EQ(qv::LanguageTable::shared().current(), QStringLiteral("English (US)"));
  EXPECT_EQ(menuTitle(*w.form, "mitEdit"), QStringLiteral("&Edit"));
}

TEST(InterfaceLanguage, UnknownStoredLanguageIsSaidThenEnglish)
{
  qv::test::ScopedConfigHome home;
  // The unknown name is stored before the window exists, so it is met at start-up.
  storeString(kProgramKey, "Language", "Klingon");
  Window w;
  ASSERT_EQ(w.prompts->messages.size(), 1);
  EXPECT_EQ(w.prompts->messages.first(), QStringLiteral("Invalid language: Klingon"));
  EXPECT_EQ(qv::LanguageTable::shared().current(), QStringLiteral("English (US)"));
  EXPECT_EQ(menuTitle(*w.form, "mitFile"), QStringLiteral("&File"));
  // The bad stored value is not overwritten. Only the current language falls back to English (US).
  EXPECT_EQ(storedString(kProgramKey, "Language"), QStringLiteral("Klingon")); // left as it was
}

TEST(InterfaceLanguage, NonLatinTablesGetAFontWithTheirGlyphs)
{
  qv::test::ScopedConfigHome home;
  storeString(kProgramKey, "Language", "Chinese (Simplified)");
  Window w;
  EXPECT_EQ(menuTitle(*w.form, "mitFile"), QStringLiteral("文件(&F)"));
  // Each of the menu bar, the status bar and the operations bar is checked for a font family that
  // can draw Simplified Chinese.
  for (QWidget* part : QList<QWidget*>{static_cast<QWidget*>(w.form->menuBar()), w.form->statusBar(), w.form->operationsBar()}) {
    const QString family = QFontInfo(part->font()).family();
    EXPECT_TRUE(QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese))
        << family.toStdString();
  }
  // The document keeps its own font: Arial 10 of the style Normal.
  const QFont doc = w.form->editor()->document()->defaultFont();
  EXPECT_EQ(doc.family(), QStringLiteral("Arial"));
  EXPECT_EQ(doc.pointSize(), 10);
  // The font size box shows the document's 10, not the size of the interface font.
  EXPECT_EQ(w.form->fontSizeBox()->currentText(), QStringLiteral("10"));
}

// A stored right-to-left language mirrors the window from the start: File stands first on the right.
TEST(InterfaceLanguage, FarsiMirrorsTheWindowFromTheStart)
{
  // Farsi is stored before the first window, so mirroring must happen at start-up, not only after
  // a switch.
  qv::test::ScopedConfigHome home;
  storeString(kProgramKey, "Language", "Farsi");
  {
    Window w;
    w.form->show();
    // The test waits until the window is exposed, so the menu bar has laid out its actions before
    // their geometry is read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.form.get()));
    EXPECT_EQ(menuTitle(*w.form, "mitFile"), QStringLiteral("&پرونده"));
    QMenuBar* bar = w.form->menuBar();
    const QRect file = bar->actionGeometry(w.form->findChild<QMenu*>("mitFile")->menuAction());
    const QRect help = bar->actionGeometry(w.form->findChild<QMenu*>("Help1")->menuAction());
    // In a right-to-left layout File stands to the right of Help, so its x is the larger.
    EXPECT_GT(file.x(), help.x());
    EXPECT_EQ(w.form->layoutDirection(), Qt::RightToLeft);
    // Only the window is mirrored. The editor stays left to right.
    EXPECT_EQ(w.form->editor()->layoutDirection(), Qt::LeftToRight);
  }
  // Stored after the Farsi window is destroyed, so the next window starts in English and must not
  // stay mirrored.
  storeString(kProgramKey, "Language", "English (US)");
  Window english;
  EXPECT_EQ(english.form->layoutDirection(), Qt::LeftToRight);
}

class RecentFiles : public ::testing::Test {
protected:
  // Each test gets its own config home and temporary folder, so recent lists from other tests
  // never show.
  qv::test::ScopedConfigHome home;
  QTemporaryDir dir;
};

QStringList recentCaptions(MainWindow& form)
{
  QStringList captions;
  // Separators are shown as "-" so they appear in the compared caption lists. A missing Recent1
  // menu is dereferenced here.
  for (QAction* a : form.findChild<QMenu*>(QStringLiteral("Recent1"))->actions())
    captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return captions;
}

TEST_F(RecentFiles, OpenAndSaveAddThenARestartShowsThem)
{
  const QString notes = dir.filePath("notes.txt");
  const QString saved = dir.filePath("saved.txt");
  const QString page = dir.filePath("page.htm");
  ASSERT_TRUE(qv::test::writeFile(notes, "some notes"));
  ASSERT_TRUE(qv::test::writeFile(page, "<p>x</p>"));
  {
    Window w(plainTextFormats());
    EXPECT_TRUE(recentCaptions(*w.form).isEmpty());
    ASSERT_TRUE(w.actions->openAction()->openDocument(notes, qv::doc::FormatIds::Text));
    EXPECT_EQ(w.form->windowTitle(), QStringLiteral("Quorvale Ember : notes.txt"));
    w.prompts->savePath = saved;
    ASSERT_TRUE(w.actions->saveAction()->saveAs());
    // page.htm opens but is not a listed type, so it is not added. The newest added file stands
    // first: saved.txt, then notes.txt.
    w.actions->openAction()->openDocument(page, qv::doc::FormatIds::Text); // not a listed type
    EXPECT_EQ(recentCaptions(*w.form), QStringList({"&1  saved.txt", "&2  notes.txt"}));
    w.form->editor()->setModified(false);
  }
  Window again(plainTextFormats());
  EXPECT_EQ(recentCaptions(*again.form), QStringList({"&1  saved.txt", "&2  notes.txt"}));
  // A stored empty value, not the "<missing>" sentinel, is expected for the third slot while only
  // two files are listed.
  EXPECT_EQ(storedString(QStringLiteral("Software\\Brightfold\\Quorvale\\MRU"), "MRU3"), QString());
}

TEST_F(RecentFiles, ClickingOpensByTheLastThreeLetters)
{
  const QString notes = dir.filePath("notes.txt");
  const QString letter = dir.filePath("letter.RTF");
  ASSERT_TRUE(qv::test::writeFile(notes, "hello from the list"));
  ASSERT_TRUE(qv::test::writeFile(letter, "{\\rtf1 not readable yet}"));
  Window w(plainTextFormats());
  // notes.txt is added last and so stands first, which puts letter.RTF at index 1.
  w.form->recentFiles()->AddFile(letter);
  w.form->recentFiles()->AddFile(notes);
  QMenu* recent = w.form->findChild<QMenu*>(QStringLiteral("Recent1"));
  recent->actions().at(1)->trigger(); // "&2  letter.RTF": RTF has no reader here: the error box
  EXPECT_EQ(w.prompts->loadErrors.size(), 1);
  // Even though the RTF load fails, the window takes letter.RTF as its document and moves it to
  // the top of the list.
  EXPECT_EQ(w.form->docFilePath(), letter);
  EXPECT_EQ(recentCaptions(*w.form).first(), QStringLiteral("&1  letter.RTF"));
  w.form->editor()->setModified(false);

  // After that reordering notes.txt is at index 1. Its .txt extension selects the plain text
  // reader.
  recent->actions().at(1)->trigger(); // notes.txt as plain text
  QApplication::processEvents();      // the menu's old items go later
  EXPECT_EQ(w.form->editor()->toPlainText(), QStringLiteral("hello from the list"));
  EXPECT_EQ(w.form->docFileName(), QStringLiteral("notes.txt"));
  EXPECT_EQ(w.form->windowTitle(), QStringLiteral("Quorvale Ember : notes.txt"));
  EXPECT_EQ(w.form->openDialogFolder(), dir.path());
  EXPECT_EQ(w.form->statusText(2), QStringLiteral("Brightfold"));
}

TEST_F(RecentFiles, ModifiedDocumentAsksFirstAndCancelKeepsIt)
{
  const QString notes = dir.filePath("notes.txt");
  ASSERT_TRUE(qv::test::writeFile(notes, "listed"));
  Window w(plainTextFormats());
  w.form->recentFiles()->AddFile(notes);
  w.form->editor()->insertPlainText("unsaved work");
  w.prompts->answer = qv::editor::DocumentPrompts::Answer::Cancel;
  // The modified document makes the window ask before opening. Cancel keeps the unsaved text in
  // the editor.
  w.form->findChild<QMenu*>(QStringLiteral("Recent1"))->actions().at(0)->trigger();
  EXPECT_EQ(w.prompts->askedNames.size(), 1);
  EXPECT_EQ(w.form->editor()->toPlainText(), QStringLiteral("unsaved work"));
  w.form->editor()->setModified(false);
}

TEST_F(RecentFiles, VanishedFileIsSaidAndDropped)
{
  const QString gone = dir.filePath("gone.qvd");
  const QString kept = dir.filePath("kept.txt");
  ASSERT_TRUE(qv::test::writeFile(gone, "x"));
  ASSERT_TRUE(qv::test::writeFile(kept, "y"));
  {
    // This window adds both files and is destroyed, so the list is stored before gone.qvd is
    // removed.
    Window w(plainTextFormats());
    w.form->recentFiles()->AddFile(kept);
    w.form->recentFiles()->AddFile(gone);
  }
  QFile::remove(gone);
  Window w(plainTextFormats());
  ASSERT_EQ(recentCaptions(*w.form), QStringList({"&1  gone.qvd", "&2  kept.txt"}));
  w.form->findChild<QMenu*>(QStringLiteral("Recent1"))->actions().at(0)->trigger();
  ASSERT_EQ(w.prompts->messages.size(), 1);
  EXPECT_EQ(w.prompts->messages.first(), QStringLiteral("The file ...\n\"%1\"\nno longer exists.").arg(gone));
  QApplication::processEvents();
  // The vanished file is dropped after the message, and its missing file reports no load error.
  EXPECT_EQ(recentCaptions(*w.form), QStringList({"&1  kept.txt"}));
  EXPECT_TRUE(w.prompts->loadErrors.isEmpty());
}

TEST(Preferences, MillimetersAndOkSwitchTheRulerAtOnce)
{
  qv::test::ScopedConfigHome home;
  Window w;
  ASSERT_TRUE(w.form->item("Preferences1")->isEnabled());
  EXPECT_EQ(w.form->ruler()->units(), qv::editor::RVRuler::Units::Inches);
  QString caption;
  w.prompts->onDialog = [&](QDialog& dialog) {
    // The dialog is shown so the button clicks act as a user's would. The caption must end with
    // the system user's name.
    dialog.show();
    caption = dialog.windowTitle();
    auto* mm = dialog.findChild<QRadioButton*>(QStringLiteral("RadioGroup1Item1"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("OkBtn"));
    EXPECT_TRUE(mm && ok);
    if (!mm || !ok)
      return int(QDialog::Rejected);
    mm->click();
    ok->click();
    return dialog.result();
  };
  w.form->item("Preferences1")->trigger();
  EXPECT_EQ(caption, QStringLiteral("Preferences - ") + qv::systemUserName());
  EXPECT_EQ(w.form->ruler()->units(), qv::editor::RVRuler::Units::Millimeters);
  // The ruler switches at once, and so do the Page Setup units and the stored Units value.
  EXPECT_EQ(w.form->pageSetupUnits(), qv::Units::Millimeters);
  EXPECT_EQ(storedString(QString::fromLatin1(qv::kOptionsKey), "Units"), QStringLiteral("Millimeters"));
}

TEST(Preferences, DialogTextsComeFromTheInterfaceLanguage)
{
  qv::test::ScopedConfigHome home;
  storeString(kProgramKey, "Language", "Russian");
  Window w;
  QString caption, cancel;
  w.prompts->onDialog = [&](QDialog& dialog) {
    // The caption and the Cancel text are read while the dialog is shown, then it is rejected.
    dialog.show();
    caption = dialog.windowTitle();
    if (auto* button = dialog.findChild<QPushButton*>(QStringLiteral("CancelBtn")))
      cancel = button->text();
    dialog.reject();
    return dialog.result();
  };
  w.form->editPreferences();
  EXPECT_EQ(caption, QStringLiteral("Настройки - ") + qv::systemUserName());
  EXPECT_EQ(cancel, QStringLiteral("Отмена"));
}

TEST(Preferences, CancelStillReReadsWhatIsStored)
{
  qv::test::ScopedConfigHome home;
  QTemporaryDir personal;
  Window w;
  QSignalSpy spelling(w.form.get(), &MainWindow::liveSpellingRequested);
  w.prompts->onDialog = [&](QDialog& dialog) {
    // Changed elsewhere while the dialog is open; Cancel itself writes nothing.
    storeString(QString::fromLatin1(qv::kOptionsKey), "Units", "Millimeters");
    storeString(QString::fromLatin1(qv::kOptionsKey), "PersonalPath", personal.path());
    storeString(qv::liveSpellingKey(qv::systemUserName()), QString::fromLatin1(qv::kLiveSpellingValue), "+");
    dialog.reject();
    return dialog.result();
  };
  w.form->editPreferences();
  EXPECT_EQ(w.form->ruler()->units(), qv::editor::RVRuler::Units::Millimeters);
  // The personal folder comes back with a trailing separator added to the stored path.
  EXPECT_EQ(w.form->personalFolder(), personal.path() + "/");
  // The stored "+" turns live spelling on, which ticks TBItem63 and emits the request with true.
  EXPECT_TRUE(w.form->item("TBItem63")->isChecked());
  ASSERT_FALSE(spelling.isEmpty());
  EXPECT_TRUE(spelling.last().at(0).toBool());

  // A new document's Save As starts in the personal folder.
  w.form->editor()->insertPlainText("x");
  // savePath is empty, so Save As is cancelled. Only the folder it started in is checked.
  w.actions->saveAction()->saveAs(); // cancelled: no path given
  ASSERT_EQ(w.prompts->saveFolders.size(), 1);
  EXPECT_EQ(w.prompts->saveFolders.first(), personal.path() + "/");
  w.form->editor()->setModified(false);
}

TEST(Companions, StartedDirectlyAndNothingWhenGone)
{
  qv::test::ScopedConfigHome home;
  QTemporaryDir program;
  const QString script = program.filePath("Calcyra");
  const QString marker = program.filePath("started");
  // The script writes its argument count ($#) into a "started" file beside itself.
  ASSERT_TRUE(qv::test::writeFile(script, "#!/bin/sh\necho \"$#\" > \"$(dirname \"$0\")/started\"\n"));
  QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
  Window w;
  // The trailing separator matches the form the program folder is given in. lookForCompanions then
  // finds Calcyra there and enables Spreadsheet1.
  w.form->setProgramFolder(program.path() + "/");
  w.form->lookForCompanions();
  ASSERT_TRUE(w.form->item("Spreadsheet1")->isEnabled());
  w.form->item("Spreadsheet1")->trigger();
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 5000));
  QFile started(marker);
  // The file may exist before echo has written into it, so the test also waits for it to have
  // content.
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(marker).size() > 0; }, 2000));
  ASSERT_TRUE(started.open(QIODevice::ReadOnly));
  // "0" shows the companion was started with no arguments.
  EXPECT_EQ(started.readAll().trimmed(), QByteArray("0")); // no arguments

  QFile::remove(marker);
  QFile::remove(script);
  // The script is gone since the search at start-up. Starting it must do nothing and show no
  // message.
  w.form->startSpreadsheet(); // gone since start-up: nothing, not even a message
  // 300 ms gives a start that should not happen the time to leave a marker.
  QTest::qWait(300);
  EXPECT_FALSE(QFile::exists(marker));
  EXPECT_TRUE(w.prompts->messages.isEmpty());
  // No PIM program is in the folder, so its command stays disabled.
  EXPECT_FALSE(w.form->item("PIM1")->isEnabled());
}

} // namespace
