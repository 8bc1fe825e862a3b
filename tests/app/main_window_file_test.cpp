// The document's way in and out of the main window, driven through its handlers: Open by extension (upper-case
// names, ".shtml", ".ini", PDF), the caption and the document's name afterwards, the PDF progress as painted in the
// status bar, passwords, "Conversion failed", HTML pictures, Import through built-in readers and a converter
// program found on PATH, Save As / Export starting in the personal folder.
#include "app/main_window.h"
#include "app/password_dlg.h"
#include "platform/document/document.h"
#include "platform/editor/document_bridge.h"
#include "formats/standard_formats.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions_resource.h"
#include "recording_prompts.h"
#include "settings/most_recent_files.h"
#include "support/scoped_config_home.h"
#include "../platform/pdfread/pdf_fixtures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>

using qv::app::MainWindow;
using qv::test::DrawnPage;

namespace {

// These prompts script the answers for the open dialog and the password dialog, and record the
// folders that Save As and Export start in.
class FilePrompts : public qv::test::RecordingPrompts {
public:
  QString chosenFile; // empty: the open dialog is cancelled
  // This is handed back as the chosen filter entry. Import tests set 2, 3 or 4 to pick a reader or
  // converter.
  int chosenIndex = 1;
  QStringList filters;
  QStringList passwords; // answers in turn; "<cancel>" (or running out) presses Cancel
  // The count carries over between opens, so a test resets it before it counts again.
  int passwordAsked = 0;
  QStringList passwordPrompts; // what the prompt said each time
  QStringList saveFolders;
  ExportTarget exportTarget;

  bool runOpenDialog(qv::app::OpenDialogState& ocd) override
  {
    // The filter is recorded even when the dialog is cancelled, so an empty `filters` list means
    // the dialog never ran.
    filters << ocd.filter;
    if (chosenFile.isEmpty())
      return false;
    ocd.fileName = chosenFile;
    ocd.filterIndex = chosenIndex;
    return true;
  }
  int runDialog(QDialog& dialog) override
  {
    auto* prompt = qobject_cast<qv::app::PasswordDialog*>(&dialog);
    if (!prompt)
      return QDialog::Rejected;
    passwordPrompts << prompt->promptText();
    // value() falls back to "<cancel>" past the end of the list. With {"guess"}, the first call
    // answers "guess" and the second cancels, which leaves passwordAsked at 2.
    const QString answer = passwords.value(passwordAsked++, QStringLiteral("<cancel>"));
    if (answer == QLatin1String("<cancel>"))
      return QDialog::Rejected;
    // The text goes into the dialog's Password field before Accepted, so the window reads it as
    // the user's entry.
    prompt->Password->setText(answer);
    return QDialog::Accepted;
  }
  SaveTarget askSaveAs(const QString& name, const QString& folder, const FormatList& formats) override
  {
    saveFolders << folder;
    // Only the folder is recorded; the answer comes from the base prompts.
    return RecordingPrompts::askSaveAs(name, folder, formats);
  }
  ExportTarget askExport(const QString&, const QString& folder, const FormatList&) override
  {
    saveFolders << folder;
    // Export is not passed to the base prompts: it returns whatever target the test set.
    return exportTarget;
  }
};

// Records what a label shows each time it is painted.
class PaintedTexts : public QObject {
public:
  explicit PaintedTexts(QLabel* label) : m_label(label) { label->installEventFilter(this); }
  QStringList texts;

protected:
  bool eventFilter(QObject*, QEvent* e) override
  {
    // Only paints whose text differs from the last recorded one are kept, so repeated paints of
    // the same progress line count once. Returning false lets the label still paint.
    if (e->type() == QEvent::Paint && (texts.isEmpty() || texts.back() != m_label->text()))
      texts << m_label->text();
    return false;
  }

private:
  QLabel* m_label;
};

class FileCommands : public ::testing::Test {
protected:
  void SetUp() override
  {
    prompts = std::make_shared<FilePrompts>();
    actions = std::make_unique<qv::editor::ActionSet>(qv::formats::standardDocumentFormats());
    form = std::make_unique<MainWindow>(actions.get(), QStringList{}, prompts);
    form->show();
  }
  // A fresh window, e.g. after PATH changed (the converter is looked up when the window is made).
  void recreate()
  {
    // The window holds a raw pointer to `actions`, so it is destroyed first. SetUp then also makes
    // fresh prompts, so anything scripted before this call is lost.
    form.reset();
    actions.reset();
    SetUp();
  }
  QString write(const QString& name, const QByteArray& bytes)
  {
    const QString path = dir.filePath(name);
    // The parent folders are made first, because names such as "site/page.htm" point into folders
    // that do not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
  }
  void open(const QString& path)
  {
    // Only the file choice is scripted; the answer to any close question is whatever
    // prompts->answer already holds.
    prompts->chosenFile = path;
    form->openFile();
  }
  QString editorText() const { return form->editor()->toPlainText(); }
  // The status panels are found by object name, "StatusPanel0" and so on. The result is null if
  // there is no such panel.
  QLabel* panel(int i) const { return form->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i)); }

  qv::test::ScopedConfigHome home;
  QTemporaryDir dir;
  std::shared_ptr<FilePrompts> prompts;
  std::unique_ptr<qv::editor::ActionSet> actions;
  std::unique_ptr<MainWindow> form;
};

TEST_F(FileCommands, OpenChoosesTheReaderByExtension)
{
  ASSERT_TRUE(qv::test::writePdf(dir.filePath("report.PDF"), {DrawnPage{{"From the PDF", 72, 100}}}));
  struct Case {
    const char* name;
    QByteArray bytes;
    QString text;
    QString caption;
    bool recent;
  };
  // The .ini and .rtf files keep their own name in the caption and go into the recent files. The
  // .shtml page and the PDF come in as an unsaved Untitled.qvd and are not added to the recent
  // files.
  const Case cases[] = {
      {"readme.ini", "[a]\nkey=value\n", "[a]\nkey=value", "Quorvale Ember : readme.ini", true},
      {"LETTER.RTF", "{\\rtf1\\ansi Hello RTF}", "Hello RTF", "Quorvale Ember : LETTER.RTF", true},
      {"page.shtml", "<html><body><p>Hello <b>HTML</b></p></body></html>", "Hello HTML",
       "Quorvale Ember : Untitled.qvd (*)", false},
      {"report.PDF", {}, "From the PDF", "Quorvale Ember : Untitled.qvd (*)", false},
  };
  for (const Case& c : cases) {
    const QString path = c.bytes.isEmpty() ? dir.filePath(c.name) : write(c.name, c.bytes);
    open(path);
    EXPECT_EQ(editorText(), c.text) << c.name;
    EXPECT_EQ(form->windowTitle(), c.caption) << c.name;
    // docFileName and docFilePath keep the opened file's name in every case, even where the
    // caption shows Untitled.qvd.
    EXPECT_EQ(form->docFileName(), c.name);
    EXPECT_EQ(form->docFilePath(), path);
    EXPECT_EQ(form->recentFiles()->files().contains(path), c.recent) << c.name;
    EXPECT_FALSE(form->editor()->isModified()) << c.name;
  }
  EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->messages.join('|').toStdString();
  // The first open's filter starts with the combined entry for every known format.
  EXPECT_TRUE(prompts->filters.front().startsWith("All Known Formats|*.qvd;*.rtf;*.txt;"));
}

TEST_F(FileCommands, APdfIsANewDocumentThatSaveAsksANameFor)
{
  ASSERT_TRUE(qv::test::writePdf(dir.filePath("in.pdf"), {DrawnPage{{"words", 72, 100}}}));
  form->loadPreferences();
  open(dir.filePath("in.pdf"));
  EXPECT_EQ(form->windowTitle(), "Quorvale Ember : Untitled.qvd (*)");
  // Save on a document that came from a PDF asks for a name, just as Save As does. Both dialogs
  // start in the personal folder.
  actions->saveAction()->trigger();
  EXPECT_EQ(prompts->saveAsAsked, 1);
  actions->action("rvActionSaveAs1")->trigger();
  EXPECT_EQ(prompts->saveAsAsked, 2);
  EXPECT_EQ(prompts->saveFolders, QStringList({form->personalFolder(), form->personalFolder()}));
}

TEST_F(FileCommands, OpenAndImportAskTheCloseQuestionFirst)
{
  const QString other = write("other.txt", "other");
  // The same checks run through a member-function pointer for both Open and Import.
  for (void (MainWindow::*command)() : {&MainWindow::openFile, &MainWindow::importFile}) {
    form->editor()->setPlainText("unsaved");
    form->editor()->setModified(true);
    prompts->askedNames.clear();
    prompts->filters.clear();
    prompts->chosenFile = other;
    prompts->answer = qv::editor::DocumentPrompts::Answer::Cancel;
    (form.get()->*command)();
    EXPECT_EQ(prompts->askedNames, QStringList{"Untitled.qvd"});
    // After Cancel at the close question no file dialog ran, so no filter was recorded and the
    // editor keeps its text.
    EXPECT_TRUE(prompts->filters.isEmpty()); // Cancel: no dialog, nothing replaced
    EXPECT_EQ(editorText(), "unsaved");
  }
}

TEST_F(FileCommands, PdfProgressIsPaintedPageByPageThenCleared)
{
  ASSERT_TRUE(qv::test::writePdf(dir.filePath("three.pdf"),
                                 {DrawnPage{{"one", 72, 100}}, DrawnPage{{"two", 72, 100}}, DrawnPage{{"three", 72, 100}}}));
  PaintedTexts painted(panel(0));
  open(dir.filePath("three.pdf"));
  // Processing events flushes the pending paints so the filter sees them. Blank texts are dropped
  // afterwards, because the panel is also painted empty before and after the progress lines.
  QApplication::processEvents();
  QStringList progress = painted.texts;
  progress.removeAll(QString());
  EXPECT_EQ(progress, QStringList({"Examining Page 1 of 3", "Examining Page 2 of 3", "Examining Page 3 of 3"}));
  EXPECT_EQ(panel(0)->text(), QString());
  EXPECT_EQ(editorText(), "one\ntwo\nthree");
}

TEST_F(FileCommands, ConversionFailedWhenNothingUsableCameOut)
{
  ASSERT_TRUE(qv::test::writePdf(dir.filePath("blank.pdf"), {DrawnPage{}}));
  const QString junk = write("junk.pdf", "not a pdf");
  // A PDF with an empty page and a file that is not a PDF both end in one "Conversion failed" box
  // and a caption without "(*)".
  for (const QString& path : {dir.filePath("blank.pdf"), junk}) {
    prompts->messages.clear();
    open(path);
    EXPECT_EQ(prompts->messages, QStringList{"Conversion failed"}) << path.toStdString();
    EXPECT_EQ(form->windowTitle(), "Quorvale Ember : Untitled.qvd") << "nothing came in to be saved";
  }
}

TEST_F(FileCommands, RecoveredDamageIsShownAsAWarningAndTheTextStillOpens)
{
  open(write("damaged.pdf", qv::test::pdfWithoutXref()));
  // One notice above the text, no message box.
  EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->messages.join('|').toStdString();
  // The repaired damage is reported as a notice on the window, not as a message box, and the
  // file's text still loads.
  const QString notice = form->openWarningsText();
  EXPECT_TRUE(notice.startsWith("damaged.pdf was opened with")) << notice.toStdString();
  EXPECT_TRUE(notice.contains("XRef", Qt::CaseInsensitive)) << notice.toStdString();
  EXPECT_EQ(editorText(), "still readable");
  EXPECT_EQ(panel(0)->text(), QString());
}

TEST_F(FileCommands, PasswordPromptAsksAgainWhenWrongAndCancelStops)
{
  ASSERT_TRUE(qv::test::writePdf(dir.filePath("plain.pdf"), {DrawnPage{{"confidential", 72, 100}}}));
  ASSERT_TRUE(qv::test::encryptPdf(dir.filePath("plain.pdf"), dir.filePath("locked.pdf"), "open sesame"));
  // The first answer is wrong and the second is right, so the prompt is shown twice before the
  // text loads.
  prompts->passwords = {"guess", "open sesame"};
  open(dir.filePath("locked.pdf"));
  EXPECT_EQ(prompts->passwordAsked, 2);
  // The second prompt says why it asks again, and for which file.
  EXPECT_EQ(prompts->passwordPrompts,
            (QStringList{"Enter password:", "The password was wrong. Enter the password of locked.pdf:"}));
  EXPECT_EQ(editorText(), "confidential");
  EXPECT_TRUE(prompts->messages.isEmpty());

  // The counter persists, so it is reset here. With the one wrong answer, the second prompt falls
  // back to Cancel.
  prompts->passwordAsked = 0;
  prompts->passwords = {"guess"};
  open(dir.filePath("locked.pdf"));
  EXPECT_EQ(prompts->passwordAsked, 2); // the wrong one, then Cancel
  EXPECT_EQ(prompts->messages, QStringList{"Conversion failed"});
  EXPECT_EQ(editorText(), QString());
}

TEST_F(FileCommands, HtmlPicturesAreLookedUpUnderTheHtmlFilesFolder)
{
  QImage gif(8, 8, QImage::Format_RGB32);
  gif.fill(Qt::blue);
  QDir().mkpath(dir.filePath("site/img"));
  // The picture is saved as PNG bytes under a .gif name.
  ASSERT_TRUE(gif.save(dir.filePath("site/img/logo.gif"), "PNG")); // Qt writes no GIF; the bytes need only decode
  struct Case {
    const char* src;
    const char* pictureClass;
  };
  // Sources are resolved against the page's own folder, so "../site/img/logo.gif" finds the same
  // file as "img/logo.gif". The missing file comes in as a TBitmap placeholder instead.
  const Case cases[] = {{"img/logo.gif", "TGIFImage"}, {"img/missing.gif", "TBitmap"}, {"../site/img/logo.gif", "TGIFImage"}};
  for (const Case& c : cases) {
    const QString page = write("site/page.htm", QByteArray("<p>x<img src=\"") + c.src + "\" width=8 height=8></p>");
    open(page);
    const qv::doc::Document d = qv::editor::fromQTextDocument(*form->editor()->document());
    QString found;
    // Each page holds one picture, so keeping the last Picture item's class is enough.
    for (const qv::doc::Item& it : d.items)
      if (it.kind == qv::doc::ItemKind::Picture)
        found = it.picture.className;
    EXPECT_EQ(found, c.pictureClass) << c.src;
  }
}

TEST_F(FileCommands, ImportOffersOnlyTheBuiltInReadersWithoutAConverter)
{
  const QByteArray path = qgetenv("PATH");
  // The converter is looked up when the window is made, so PATH points at an empty folder only
  // while recreating, and is restored right after.
  qputenv("PATH", dir.path().toUtf8()); // an empty folder: no LibreOffice
  recreate();
  qputenv("PATH", path);
  prompts->chosenFile = write("in.rtf", "{\\rtf1\\ansi Imported}");
  form->importFile();
  // With no converter only the two built-in readers are offered.
  EXPECT_EQ(prompts->filters.back(), "RTF (Built-In)|*.rtf|HTML (Built-In)|*.htm;*.html;*.shtml");
  EXPECT_EQ(editorText(), "Imported");
  EXPECT_EQ(form->windowTitle(), "Quorvale Ember : Untitled.qvd (*)");

  // Any other file under the second entry has no converter: the error box over an empty document.
  prompts->chosenFile = write("old.doc", "binary");
  // An old binary .doc under the HTML entry gives one load error and leaves an empty document.
  prompts->chosenIndex = 2;
  form->importFile();
  EXPECT_EQ(prompts->loadErrors.size(), 1);
  EXPECT_EQ(editorText(), QString());
}

// A stand-in for LibreOffice on PATH: writes "<name>.rtf" into --outdir, or fails when told to.
QString fakeOffice(const QString& folder, bool succeed)
{
  // The script walks its arguments until one is left, takes the value after --outdir, and treats
  // the last argument as the input file. On success it writes "<base>.rtf"; for example,
  // letter.docx becomes out/letter.rtf containing "converted letter.docx". On failure it prints
  // the error and exits with 1.
  const QString script = QDir(folder).filePath("soffice");
  QFile f(script);
  f.open(QIODevice::WriteOnly);
  f.write("#!/bin/sh\n"
          "out=''\n"
          "while [ $# -gt 1 ]; do\n"
          "  if [ \"$1\" = --outdir ]; then out=\"$2\"; shift; fi\n"
          "  shift\n"
          "done\n");
  if (succeed)
    f.write("mkdir -p \"$out\"\nname=$(basename \"$1\")\nprintf '{\\\\rtf1 converted %s}' \"$name\" > \"$out/${name%.*}.rtf\"\n");
  else
    f.write("echo 'source file could not be loaded'\nexit 1\n");
  f.close();
  // The owner-execute bit is needed so that PATH lookup can run the script.
  f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
  return script;
}

TEST_F(FileCommands, ImportThroughAConverterOnPath)
{
  QTemporaryDir bin;
  const QByteArray path = qgetenv("PATH");
  // The same import runs against a converter that succeeds and one that fails. The script is
  // rewritten in place each time and the window remade while the bin folder leads PATH.
  for (bool succeed : {true, false}) {
    fakeOffice(bin.path(), succeed);
    qputenv("PATH", bin.path().toUtf8() + ":" + path);
    recreate();
    qputenv("PATH", path);
    prompts->chosenFile = write("letter.docx", "PK fake");
    prompts->chosenIndex = 3; // the second converter: Word Document
    // A name set beforehand is not kept: both captions below show Untitled.qvd.
    form->setDocFileName(QStringLiteral("kept.qvd"));
    form->importFile();
    EXPECT_TRUE(prompts->filters.back().startsWith("RTF (Built-In)|*.rtf|Word 97-2003 Document (*.doc)|*.doc;*.dot|"
                                                   "Word Document (*.docx)|*.docx"));
    EXPECT_TRUE(prompts->filters.back().endsWith("|HTML (Built-In)|*.htm;*.html;*.shtml"));
    if (succeed) {
      EXPECT_EQ(editorText(), "converted letter.docx");
      EXPECT_TRUE(prompts->loadErrors.isEmpty());
    } else {
      EXPECT_EQ(editorText(), QString());
      ASSERT_EQ(prompts->loadErrors.size(), 1);
      // The converter's own output reaches the load error, so the message contains "could not be
      // loaded".
      EXPECT_TRUE(prompts->loadErrors[0].contains("could not be loaded"));
    }
    // Imported contents are unsaved work; an empty document after a failed import is not.
    EXPECT_EQ(form->windowTitle(), editorText().isEmpty() ? QStringLiteral("Quorvale Ember : Untitled.qvd")
                                                          : QStringLiteral("Quorvale Ember : Untitled.qvd (*)"));
  }
}

TEST_F(FileCommands, ImportThroughLibreOfficeWhenInstalled)
{
  // Only a real LibreOffice converts here; without one the test is skipped, not failed.
  if (QStandardPaths::findExecutable("soffice").isEmpty())
    GTEST_SKIP() << "LibreOffice is not installed";
  // A flat OpenDocument text file is written inline, holding one paragraph.
  const QString fodt = write(
      "note.fodt",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\" "
      "office:mimetype=\"application/vnd.oasis.opendocument.text\">"
      "<office:body><office:text><text:p>Written elsewhere</text:p></office:text></office:body></office:document>\n");
  prompts->chosenFile = fodt;
  prompts->chosenIndex = 4; // OpenDocument Text
  form->importFile();
  EXPECT_TRUE(prompts->loadErrors.isEmpty()) << prompts->loadErrors.join('|').toStdString();
  EXPECT_EQ(editorText(), "Written elsewhere");
}

TEST_F(FileCommands, ExportWritesACopyAndLeavesTheDocumentAsItWas)
{
  form->loadPreferences();
  form->editor()->insertPlainText("exported words");
  // The target has no extension, so filter entry 1 (HTML) supplies ".html" and the file is written
  // as "copy.html".
  prompts->exportTarget = {dir.filePath("copy"), 1}; // HTML, no extension typed
  ASSERT_TRUE(actions->action("rvActionExport1")->isEnabled());
  actions->action("rvActionExport1")->trigger();
  QFile html(dir.filePath("copy.html"));
  ASSERT_TRUE(html.open(QIODevice::ReadOnly));
  EXPECT_TRUE(html.readAll().contains("exported words"));
  EXPECT_EQ(prompts->saveFolders, QStringList{form->personalFolder()});
  // Export writes a copy only: the editor stays modified and the save record keeps Untitled.qvd.
  EXPECT_TRUE(form->editor()->isModified());
  EXPECT_EQ(actions->saveAction()->record().fileName, "Untitled.qvd");
  EXPECT_EQ(form->windowTitle(), "Quorvale Ember : Untitled.qvd (*)");
}

// What a reader repaired is said once, above the editor, and Save asks once before writing over that file.
TEST_F(FileCommands, WarningsAreShownAfterOpeningAndSaveAsksOnceBeforeOverwriting)
{
  // In RTF, \' must be followed by two hex digits, so "zz" makes one warning while "Kept" still
  // loads.
  const QString path = write("tail.rtf", "{\\rtf1\\ansi Kept\\'zz}");
  open(path);
  EXPECT_EQ(editorText(), "Kept");
  EXPECT_TRUE(prompts->messages.isEmpty()); // no box
  const QString notice = form->openWarningsText();
  EXPECT_TRUE(notice.startsWith("tail.rtf was opened with 1 warning(s)")) << notice.toStdString();
  EXPECT_TRUE(notice.contains("a malformed \\' escape was ignored")) << notice.toStdString();

  form->editor()->insertPlainText("more ");
  // Answering No to the overwrite question writes nothing and leaves the document modified.
  prompts->answer = qv::editor::DocumentPrompts::Answer::No;
  actions->saveAction()->trigger();
  EXPECT_EQ(prompts->overwriteQuestions, QStringList{"tail.rtf: a malformed \\' escape was ignored"});
  QFile original(path);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  EXPECT_EQ(original.readAll(), QByteArray("{\\rtf1\\ansi Kept\\'zz}")) << "No: nothing written";
  EXPECT_TRUE(form->editor()->isModified());

  // Answering Yes writes the file and clears the notice, so the next save asks nothing; the count
  // stays at 2.
  prompts->answer = qv::editor::DocumentPrompts::Answer::Yes;
  actions->saveAction()->trigger();
  EXPECT_FALSE(form->editor()->isModified());
  EXPECT_EQ(form->openWarningsText(), QString()) << "the notice went with the save";
  form->editor()->insertPlainText("again ");
  actions->saveAction()->trigger();
  EXPECT_EQ(prompts->overwriteQuestions.size(), 2) << "asked once more after No, then never again";

  // A file read without warnings shows nothing.
  open(write("clean.rtf", "{\\rtf1\\ansi Clean}"));
  EXPECT_EQ(form->openWarningsText(), QString());
}

} // namespace
