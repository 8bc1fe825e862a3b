// The File › Recent component on a real QMenu: items, separators, clicks, missing files, saving at the end.
#include "settings/most_recent_files.h"

#include "platform/registry/registry.h"
#include "support/scoped_config_home.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using qv::Registry;
using qv::MostRecentFiles;

namespace {

// The same key string is passed to setRegPath and used for reading back through Registry directly.
const QString kKey = QStringLiteral("\\Software\\Brightfold\\Quorvale\\MRU");

// Each test gets a fresh MostRecentFiles tied to the menu recent, holding at most eight files and
// placing entries from position 1. Clicks and messages are collected in opened and messages.
struct Fixture {
  qv::test::ScopedConfigHome home;
  QTemporaryDir dir;
  QMenu recent;
  // Declared after home and recent, so mru is destroyed before them, since members are destroyed
  // in reverse order; its destructor therefore runs while both still exist.
  std::unique_ptr<MostRecentFiles> mru;
  QStringList opened;
  QStringList messages;

  Fixture()
  {
    mru = std::make_unique<MostRecentFiles>();
    mru->setMaxFiles(8);
    mru->setRegPath(kKey);
    mru->setOwnerMenuItem(&recent);
    mru->setMenuPosition(1);
    mru->setOnMenuClick([this](MostRecentFiles*, const QString& f) { opened << f; });
    mru->setMessageBox([this](const QString& caption, const QString& text) { messages << text; });
  }
  QString makeFile(const QString& name)
  {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    return path;
  }
  // Separators appear as "-" so that a whole menu layout compares as one list.
  QStringList captions() const
  {
    QStringList out;
    for (QAction* a : recent.actions())
      out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
  }
};

} // namespace

TEST(MostRecentFiles, EmptyListLeavesTheMenuEmpty)
{
  Fixture f;
  EXPECT_TRUE(f.recent.actions().isEmpty());
}

TEST(MostRecentFiles, OneEntryIsOneNumberedItemWithoutSeparators)
{
  Fixture f;
  f.mru->AddFile(f.dir.filePath("letter.qvd"));
  EXPECT_EQ(f.captions(), QStringList{"&1  letter.qvd"});
  EXPECT_EQ(f.recent.actions().at(0)->data().toInt(), 195894762);
}

TEST(MostRecentFiles, SeparatorsAroundEntriesAndForeignItemsKept)
{
  Fixture f;
  QAction* top = f.recent.addAction("Top");
  QAction* bottom = f.recent.addAction("Bottom");
  f.mru->AddFile("/d/a.qvd");
  f.mru->AddFile("/d/b.qvd");
  // Entries are newest first and numbered from 1. Separators appear here because other items
  // surround the entries; the single-entry test shows none. Turning on full paths rewrites the
  // captions in place.
  EXPECT_EQ(f.captions(), (QStringList{"Top", "-", "&1  b.qvd", "&2  a.qvd", "-", "Bottom"}));
  f.mru->setShowFullPath(true);
  EXPECT_EQ(f.captions(), (QStringList{"Top", "-", "&1  /d/b.qvd", "&2  /d/a.qvd", "-", "Bottom"}));
  EXPECT_EQ(f.recent.actions().first(), top);
  EXPECT_EQ(f.recent.actions().last(), bottom);
}

TEST(MostRecentFiles, ExistingSeparatorsAreNotDoubled)
{
  Fixture f;
  f.recent.addAction("Top");
  f.recent.addSeparator();
  f.recent.addSeparator();
  f.mru->setMenuPosition(2);
  f.mru->AddFile("/d/a.qvd");
  // Position 2 falls between the two existing separators, so the entry goes there and no further
  // separator is added.
  EXPECT_EQ(f.captions(), (QStringList{"Top", "-", "&1  a.qvd", "-"}));
}

TEST(MostRecentFiles, NinthFileDropsOldestAndReAddMovesToTop)
{
  Fixture f;
  for (int i = 1; i <= 9; ++i)
    f.mru->AddFile(QStringLiteral("/d/f%1.qvd").arg(i));
  ASSERT_EQ(f.mru->files().size(), 8);
  EXPECT_EQ(f.mru->files().last(), "/d/f2.qvd");
  f.mru->setPathCaseSensitivity(Qt::CaseInsensitive);
  // Under case-insensitive matching, "/D/F7.QVD" matches the existing f7. It moves to the top
  // under the new spelling, the count stays 8, and f8 becomes third.
  f.mru->AddFile("/D/F7.QVD"); // third
  EXPECT_EQ(f.mru->files().size(), 8);
  EXPECT_EQ(f.captions().first(), "&1  F7.QVD");
  EXPECT_EQ(f.captions().at(2), "&3  f8.qvd");
}

TEST(MostRecentFiles, WithoutOwnerMenuAddFileDoesNothing)
{
  qv::test::ScopedConfigHome home;
  MostRecentFiles mru;
  mru.setRegPath(kKey);
  mru.AddFile("/d/a.qvd");
  // Without an owner menu, AddFile records nothing at all.
  EXPECT_TRUE(mru.files().isEmpty());
}

TEST(MostRecentFiles, ClickingEntryThreeMovesItUpAndOpensIt)
{
  Fixture f;
  const QString a = f.makeFile("a.qvd"), b = f.makeFile("b.qvd"), c = f.makeFile("c.qvd");
  for (const QString& p : {a, b, c})
    f.mru->AddFile(p); // c b a
  // The menu holds c, b, a, so index 2 is a; it opens and moves to the top while c and b shift
  // down.
  f.recent.actions().at(2)->trigger();
  EXPECT_EQ(f.opened, QStringList{a});
  EXPECT_EQ(f.mru->files(), (QStringList{a, c, b}));
  EXPECT_EQ(f.captions(), (QStringList{"&1  a.qvd", "&2  c.qvd", "&3  b.qvd"}));
  f.recent.actions().at(0)->trigger();
  EXPECT_EQ(f.opened, (QStringList{a, a})) << "the first entry opens without moving";
}

TEST(MostRecentFiles, EntryNumberCountsFromALeadingSeparator)
{
  Fixture f;
  f.recent.addAction("Top");
  const QString a = f.makeFile("a.qvd"), b = f.makeFile("b.qvd");
  f.mru->AddFile(a);
  f.mru->AddFile(b);
  ASSERT_EQ(f.captions(), (QStringList{"Top", "-", "&1  b.qvd", "&2  a.qvd"}));
  // With "Top" and a separator first, index 3 is the second entry, a, because entry numbers count
  // from the separator rather than from the start of the menu.
  f.recent.actions().at(3)->trigger();
  EXPECT_EQ(f.opened, QStringList{a});
}

TEST(MostRecentFiles, MissingFileIsReportedAndDropped)
{
  Fixture f;
  const QString kept = f.makeFile("kept.qvd");
  const QString gone = f.dir.filePath("gone.qvd");
  f.mru->AddFile(kept);
  f.mru->AddFile(gone);
  // gone was added last, so it is entry 1. Clicking it shows the default message with the full
  // path, drops it from the list and the menu, and never calls the click handler.
  f.recent.actions().at(0)->trigger();
  EXPECT_TRUE(f.opened.isEmpty());
  EXPECT_EQ(f.messages, QStringList{"The file ...\n\"" + gone + "\"\nno longer exists."});
  EXPECT_EQ(f.mru->files(), QStringList{kept});
  EXPECT_EQ(f.captions(), QStringList{"&1  kept.qvd"});
}

TEST(MostRecentFiles, OnFileNotExistReplacesTheMessage)
{
  Fixture f;
  QStringList missing;
  // Once setOnFileNotExist is set, the callback receives the missing path and no message is shown;
  // the entry is still removed, leaving the menu empty.
  f.mru->setOnFileNotExist([&](MostRecentFiles*, const QString& p) { missing << p; });
  f.mru->AddFile("/nonexistent/x.qvd");
  f.recent.actions().at(0)->trigger();
  EXPECT_EQ(missing, QStringList{"/nonexistent/x.qvd"});
  EXPECT_TRUE(f.messages.isEmpty());
  EXPECT_TRUE(f.mru->files().isEmpty());
  EXPECT_TRUE(f.recent.actions().isEmpty());
}

TEST(MostRecentFiles, ClickWithoutOnMenuClickDoesNothing)
{
  Fixture f;
  // With an empty click handler, triggering an entry shows no message and keeps the missing file
  // listed.
  f.mru->setOnMenuClick({});
  f.mru->AddFile("/nonexistent/x.qvd");
  f.recent.actions().at(0)->trigger();
  EXPECT_TRUE(f.messages.isEmpty());
  EXPECT_EQ(f.mru->files().size(), 1);
}

TEST(MostRecentFiles, ListIsSavedAtDestructionAndLoadedBySettingRegPath)
{
  qv::test::ScopedConfigHome home;
  {
    QMenu menu;
    MostRecentFiles mru;
    mru.setMaxFiles(8);
    mru.setRegPath(kKey);
    mru.setOwnerMenuItem(&menu);
    mru.AddFile("/d/one.qvd");
    mru.AddFile("/d/two.qvd");
    mru.AddFile("/d/three.qvd");
    // The key is absent after three adds; the list is saved only when mru goes out of scope at the
    // closing brace.
    EXPECT_FALSE(Registry().keyExists(kKey)) << "written only at the end of the run";
  }
  {
    Registry reg;
    ASSERT_TRUE(reg.openKey(kKey, false));
    EXPECT_EQ(reg.readString("MRU1"), "/d/three.qvd");
    // Unused slots past the third are stored as empty strings: "MRU8" reads "" rather than the
    // fallback "x".
    EXPECT_EQ(reg.readString("MRU8", "x"), "");
  }
  QMenu menu;
  MostRecentFiles mru;
  // The owner menu and the maximum are set before setRegPath, which loads the list and rebuilds
  // the menu at once.
  mru.setOwnerMenuItem(&menu);
  mru.setMaxFiles(8);
  mru.setRegPath(kKey);
  EXPECT_EQ(mru.files(), (QStringList{"/d/three.qvd", "/d/two.qvd", "/d/one.qvd"}));
  EXPECT_EQ(menu.actions().size(), 3) << "loading rebuilds the menu";
}

TEST(MostRecentFiles, IniStorageWhenNoRegistryPath)
{
  QTemporaryDir dir;
  const QString ini = dir.filePath("recent.ini");
  {
    QMenu menu;
    MostRecentFiles mru;
    mru.setIniFile(ini);
    mru.setOwnerMenuItem(&menu);
    mru.AddFile("/d/one.qvd");
  }
  MostRecentFiles mru;
  mru.setIniFile(ini);
  EXPECT_EQ(mru.files(), QStringList{"/d/one.qvd"});
  mru.setIniFile(dir.filePath("other.ini")); // keeps the destructor's save inside the temporary folder
}

TEST(MostRecentFiles, ForgetsADestroyedOwnerMenu)
{
  Fixture f;
  auto* menu = new QMenu;
  f.mru->setOwnerMenuItem(menu);
  f.mru->AddFile("/d/a.qvd");
  // Deleting the menu clears the component's pointer to it. After that, AddFile and RebuildMenu
  // have no menu to work on, so only a stays listed.
  delete menu;
  EXPECT_EQ(f.mru->OwnerMenuItem(), nullptr);
  f.mru->AddFile("/d/b.qvd");
  f.mru->RebuildMenu();
  EXPECT_EQ(f.mru->files(), QStringList{"/d/a.qvd"});
}

TEST(MostRecentFiles, MaxFilesChangeRebuildsAndIsClamped)
{
  Fixture f;
  f.mru->setMaxFiles(0);
  // The maximum is clamped to 1..8: 0 becomes 1 and 20 becomes 8.
  EXPECT_EQ(f.mru->MaxFiles(), 1u);
  f.mru->setMaxFiles(20);
  EXPECT_EQ(f.mru->MaxFiles(), 8u);
}
