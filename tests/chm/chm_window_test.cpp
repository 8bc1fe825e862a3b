// The CHM Decompiler window driven through its handlers, with the real quorvale-cli as its child.
#include "chm/chm_window.h"
#include "chm_fixture.h"

#include <QListWidget>
#include <QRegularExpression>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using qv::chm::ChmWindow;

// Records what the window's injected dialogs were asked: each file name offered to the save dialog
// and each message text shown, in call order. An empty list proves that dialog was never reached.
struct Driven {
  QStringList saveProposals;
  QStringList messages;
};

// A window whose dialogs answer `open` and `save` (empty: cancelled) and record what they were asked.
void drive(ChmWindow& window, Driven& seen, const QString& open, const QString& save = QString())
{
  // Points the window at the built quorvale-cli in QV_BIN_DIR, so listing and extraction run
  // through a real child process. A test can assign extractor() again after drive, as the crash
  // case does.
  window.extractor() = qv::chm::ChmChildExtractor(qEnvironmentVariable("QV_BIN_DIR") + "/quorvale-cli");
  qv::chm::ChmWindowServices services;
  // `open` is captured by value, so each drive installs a fresh answer. Calling drive again before
  // openHelpFile is how a test changes the file that the next open receives.
  services.chooseHelpFile = [open](QWidget*) { return open; };
  // `seen` is captured by reference, so the Driven must outlive any handler call. Every test
  // declares it beside the window.
  services.chooseSaveFile = [&seen, save](QWidget*, const QString& proposed) {
    seen.saveProposals << proposed;
    return save;
  };
  services.showMessage = [&seen](QWidget*, const QString& text) { seen.messages << text; };
  window.setServices(services);
}

// Reads the lbError list from top to bottom. An empty result means no error line was reported.
QStringList errorLines(ChmWindow& window)
{
  QStringList lines;
  auto* list = window.findChild<QListWidget*>("lbError");
  for (int i = 0; i < list->count(); ++i)
    lines << list->item(i)->text();
  return lines;
}

// Renders each top-level row of lvItems as column 0 and column 1 joined by a bar, e.g.
// "big.htm|8192". Tests then match a stream with contains or a regular expression.
QStringList rows(ChmWindow& window)
{
  QStringList out;
  auto* list = window.findChild<QTreeWidget*>("lvItems");
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    out << list->topLevelItem(i)->text(0) + '|' + list->topLevelItem(i)->text(1);
  return out;
}

// True only when both save buttons are enabled. A false result does not say which one is off.
bool exportEnabled(ChmWindow& window)
{
  return window.findChild<QToolButton*>("tbExportThis")->isEnabled()
         && window.findChild<QToolButton*>("SaveAllViewable")->isEnabled();
}

// Each test gets a fresh temporary folder holding guide.chm, built by chmcmd from guideFiles, and
// an empty "base/" extraction folder.
class ChmWindowTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    guide = qv::test::buildChm(dir, "guide.chm", qv::test::guideFiles());
    ASSERT_FALSE(guide.isEmpty()) << "chmcmd could not build the fixture";
    // base ends with a slash because the window reports its folders with one. Tests then build
    // expected paths by plain concatenation, such as base + "guide/".
    base = dir.filePath("base") + '/';
    ASSERT_TRUE(QDir().mkpath(base));
  }
  QTemporaryDir dir;
  QString guide;
  QString base;
};

TEST_F(ChmWindowTest, StartsEmptyWithItsControlsAndFolders)
{
  ChmWindow window(base, dir.filePath("appdata"));
  EXPECT_EQ(window.windowTitle(), "CHM Decompiler");
  EXPECT_EQ(window.size(), QSize(696, 480));
  EXPECT_EQ(window.baseFolder(), base);
  EXPECT_EQ(window.saveFolder(), base);
  // Pairs each tool button's object name with the tool tip it must carry. The ASSERT stops at the
  // first missing button and names it.
  const struct {
    const char* name;
    const char* hint;
  } buttons[] = {{"ToolButton1", "Open CHM File"},
                 {"tbExportThis", "Save Selected item to disk"},
                 {"SaveAllViewable", "Save All Viewable"},
                 {"ToolButton4", "Exit"}};
  for (const auto& b : buttons) {
    auto* button = window.findChild<QToolButton*>(b.name);
    ASSERT_NE(button, nullptr) << b.name;
    EXPECT_EQ(button->toolTip(), b.hint);
  }
  EXPECT_EQ(window.findChild<QToolButton*>("SaveAllViewable")->text(), "Save All Viewable");
  EXPECT_FALSE(window.findChild<QToolButton*>("tbExportThis")->isEnabled());
  EXPECT_FALSE(window.findChild<QToolButton*>("SaveAllViewable")->isEnabled());
  auto* list = window.findChild<QTreeWidget*>("lvItems");
  EXPECT_EQ(list->headerItem()->text(0), "File");
  EXPECT_EQ(list->headerItem()->text(1), "Size");
  EXPECT_EQ(list->columnWidth(0), 250);
  EXPECT_EQ(list->columnWidth(1), 125);

  // A missing extraction folder falls back to one under the application-data folder, made on the spot.
  ChmWindow fallback(dir.filePath("gone") + '/', dir.filePath("appdata"));
  // The fallback is the application-data folder given to the constructor plus "Quorvale/Chm
  // Extraction/".
  EXPECT_EQ(fallback.baseFolder(), dir.filePath("appdata/Quorvale/Chm Extraction") + '/');
  EXPECT_TRUE(QFileInfo(fallback.baseFolder()).isDir());
}

TEST_F(ChmWindowTest, OpenListsTheStreamsOnceAndEnablesSaving)
{
  ChmWindow window(base, dir.filePath("appdata"));
  Driven seen;
  drive(window, seen, guide);
  window.openHelpFile();
  const QStringList listed = rows(window);
  EXPECT_TRUE(listed.contains("images\\logo.gif|11"));
  EXPECT_TRUE(listed.contains("big.htm|8192"));
  // Exactly one #SYSTEM row with a positive size. The regex needs a non-zero first digit, so
  // "#SYSTEM|0" fails, and a listing that repeated the stream would count 2.
  EXPECT_EQ(listed.filter(QRegularExpression("^#SYSTEM\\|[1-9][0-9]*$")).size(), 1);
  // Status panel 0 counts the rows shown, followed by the help file's bare name rather than its
  // path.
  EXPECT_EQ(window.statusText(0), QString("%1 Items in guide.chm").arg(listed.size()));
  EXPECT_TRUE(exportEnabled(window));
  EXPECT_TRUE(errorLines(window).isEmpty());

  window.openHelpFile(); // the same file: the list is refilled from what was read
  EXPECT_EQ(rows(window), listed);
  // One walk after two opens of the same path shows the child was not run again.
  EXPECT_EQ(window.extractor().walks(), 1);
}

TEST_F(ChmWindowTest, AFileThatIsNoHelpFileIsAnErrorReportLineAndAnEmptyList)
{
  const QString text = dir.filePath("text.chm");
  ASSERT_TRUE(qv::test::writeFile(text, "plain text"));
  ChmWindow window(base, dir.filePath("appdata"));
  Driven seen;
  drive(window, seen, guide);
  window.openHelpFile();
  drive(window, seen, text);
  window.openHelpFile();
  // Opening plain text after guide.chm drops the earlier listing and turns saving off. It leaves a
  // single error line naming the full path.
  EXPECT_EQ(errorLines(window), QStringList{text + " is not a compiled HTML Help file"});
  EXPECT_TRUE(rows(window).isEmpty());
  EXPECT_FALSE(exportEnabled(window));

  drive(window, seen, QString()); // cancelled: nothing changes
  window.openHelpFile();
  // Still the one line from before: a cancelled open neither adds an error nor clears the report.
  EXPECT_EQ(errorLines(window).size(), 1);
}

TEST_F(ChmWindowTest, SavesTheSelectedStreamUnderTheChosenName)
{
  const QString target = dir.filePath("chosen.gif");
  ChmWindow window(base, dir.filePath("appdata"));
  Driven seen;
  drive(window, seen, guide, target);
  // Neither call reaches the save dialog, which the empty saveProposals proves.
  window.saveSelectedItem(); // nothing open, nothing selected
  window.openHelpFile();
  window.saveSelectedItem(); // nothing selected
  EXPECT_TRUE(seen.saveProposals.isEmpty());

  auto* list = window.findChild<QTreeWidget*>("lvItems");
  const QList<QTreeWidgetItem*> logo = list->findItems("images\\logo.gif", Qt::MatchExactly, 0);
  ASSERT_EQ(logo.size(), 1);
  list->setCurrentItem(logo.first());
  window.saveSelectedItem();
  // The dialog is offered only the part of "images\logo.gif" after the backslash.
  EXPECT_EQ(seen.saveProposals, QStringList{"logo.gif"});
  QFile saved(target);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // The fixture's logo stream is these 11 bytes, the same size the listing shows for it.
  EXPECT_EQ(saved.readAll(), "GIF89a-logo");
  EXPECT_EQ(window.statusText(1), "Done.");
  EXPECT_TRUE(errorLines(window).isEmpty());
  EXPECT_NE(window.result(), QDialog::Accepted); // the window stays open
}

TEST_F(ChmWindowTest, SaveAllViewableWritesUnderTheHelpFilesFolderThenCloses)
{
  ChmWindow window(base, dir.filePath("appdata"));
  Driven seen;
  drive(window, seen, guide);
  window.saveAllViewable(); // nothing open
  EXPECT_TRUE(seen.messages.isEmpty());
  window.openHelpFile();
  window.saveAllViewable();
  // The save folder becomes base plus the help file's name without ".chm", plus a slash.
  EXPECT_EQ(window.saveFolder(), base + "guide/");
  EXPECT_EQ(seen.messages, QStringList{"Files saved to:\r\n" + base + "guide/"});
  EXPECT_TRUE(QFile::exists(base + "guide/index.html"));
  // The backslash in the stream name becomes a subfolder on disk.
  EXPECT_TRUE(QFile::exists(base + "guide/images/logo.gif"));
  // No file appears at guide/sub/PAGE.HTM in exactly that spelling.
  EXPECT_FALSE(QFile::exists(base + "guide/sub/PAGE.HTM"));
  EXPECT_EQ(window.statusText(1), "Done.");
  // A completed save-all closes the window with Accepted, unlike a single-item save.
  EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(ChmWindowTest, AFolderThatCannotBeMadeKeepsTheWindowOpenWithTheMessage)
{
  // A plain file sits where the images folder must go, so creating that folder fails partway
  // through the save.
  ASSERT_TRUE(qv::test::writeFile(base + "guide/images", "a file where a folder must go"));
  ChmWindow window(base, dir.filePath("appdata"));
  Driven seen;
  drive(window, seen, guide);
  window.openHelpFile();
  window.saveAllViewable();
  EXPECT_EQ(errorLines(window), QStringList{"Error creating folder"});
  EXPECT_TRUE(seen.messages.isEmpty());
  EXPECT_NE(window.result(), QDialog::Accepted);
  EXPECT_TRUE(QFile::exists(base + "guide/big.htm")); // saved before the failure
}

TEST_F(ChmWindowTest, RefusedStreamsAndACrashedChildAreErrorReportLines)
{
  // Copies the guide with the stream "/index.html" renamed "/../ex.html", a path that resolves one
  // level above the save folder.
  const QString hostile = qv::test::renamedCopy(guide, dir.filePath("hostile.chm"), "/index.html", "/../ex.html");
  ASSERT_FALSE(hostile.isEmpty());
  ChmWindow window(base, dir.filePath("appdata"));
  Driven seen;
  drive(window, seen, hostile);
  window.openHelpFile();
  window.saveAllViewable();
  EXPECT_EQ(errorLines(window), QStringList{"Refused to save \"/../ex.html\": its path climbs out of the folder"});
  EXPECT_FALSE(QFile::exists(base + "ex.html"));
  // Refusing one stream is reported but does not stop save-all from closing the window.
  EXPECT_EQ(window.result(), QDialog::Accepted);

  // The shell line sends SIGSEGV to the shell running it, so the child ends by a signal instead of
  // exiting.
  const QString crashing = qv::test::fakeCli(dir, "kill -SEGV $$");
  ChmWindow second(base, dir.filePath("appdata"));
  drive(second, seen, guide);
  // Assigned after drive, because drive installs the real CLI; in the reverse order the crashing
  // one would be overwritten.
  second.extractor() = qv::chm::ChmChildExtractor(crashing);
  second.openHelpFile();
  // The crash report names the subcommand "chm list" and the help file's full path.
  EXPECT_EQ(errorLines(second),
            QStringList{"quorvale-cli chm list crashed reading " + guide + " (the help file is damaged)"});
  EXPECT_TRUE(rows(second).isEmpty());
}

} // namespace
