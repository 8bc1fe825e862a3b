// Recent-files list: limits, ordering, case rules, registry and INI layouts.
#include "settings/recent_file_list.h"

#include "platform/registry/registry.h"
#include "support/scoped_config_home.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qv::RecentFileList;
using qv::Registry;

namespace {

// The MRU key path, written with a leading backslash.
const QString kKey = QStringLiteral("\\Software\\Brightfold\\Quorvale\\MRU");

// Inclusive range, from 1 to 3 for example, gives /docs/file1.qvd to /docs/file3.qvd.
QStringList paths(int from, int to)
{
  QStringList out;
  for (int i = from; i <= to; ++i)
    out << QStringLiteral("/docs/file%1.qvd").arg(i);
  return out;
}

// A missing file opens nothing and yields an empty array.
QByteArray readAll(const QString& path)
{
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

} // namespace

TEST(RecentFileList, MaxFilesIsClampedToOneToEight)
{
  RecentFileList list;
  // The default is 4; setMaxFiles clamps 0 up to 1 and 9 down to 8.
  EXPECT_EQ(list.maxFiles(), 4u);
  list.setMaxFiles(0);
  EXPECT_EQ(list.maxFiles(), 1u);
  list.setMaxFiles(9);
  EXPECT_EQ(list.maxFiles(), 8u);
  list.setMaxFiles(5);
  EXPECT_EQ(list.maxFiles(), 5u);
}

TEST(RecentFileList, NinthFileDropsTheOldest)
{
  RecentFileList list;
  list.setMaxFiles(8);
  // New files go to the front; with a limit of 8, the ninth pushes file1 off the end.
  for (const QString& p : paths(1, 9))
    list.addFile(p);
  ASSERT_EQ(list.files().size(), 8);
  EXPECT_EQ(list.files().first(), "/docs/file9.qvd");
  EXPECT_EQ(list.files().last(), "/docs/file2.qvd");
}

TEST(RecentFileList, ReAddingMovesToTopWithoutDuplicate)
{
  RecentFileList list;
  list.setMaxFiles(8);
  for (const QString& p : paths(1, 4))
    list.addFile(p); // 4 3 2 1
  // addFile returns false when the path is already first and true when the list changed.
  EXPECT_FALSE(list.addFile("/docs/file4.qvd")) << "already first: nothing changes";
  EXPECT_TRUE(list.addFile("/docs/file2.qvd"));
  EXPECT_EQ(list.files(), (QStringList{"/docs/file2.qvd", "/docs/file4.qvd", "/docs/file3.qvd", "/docs/file1.qvd"}));

  list.setCaseSensitivity(Qt::CaseInsensitive);
  // The case-insensitive match replaces file3 without growing the list, and the newly typed casing
  // is kept at the top.
  EXPECT_TRUE(list.addFile("/DOCS/FILE3.QVD"));
  EXPECT_EQ(list.files().size(), 4) << "whatever its letter case, on a case-insensitive file system";
  EXPECT_EQ(list.files().first(), "/DOCS/FILE3.QVD");
}

TEST(RecentFileList, CaseSensitiveFileSystemKeepsDifferentlyCasedFilesApart)
{
  RecentFileList list;
  list.setCaseSensitivity(Qt::CaseSensitive);
  list.addFile("/docs/Report.qvd");
  list.addFile("/docs/report.qvd");
  // Case-sensitive, the two names are separate entries, newest first.
  EXPECT_EQ(list.files(), (QStringList{"/docs/report.qvd", "/docs/Report.qvd"}));
}

TEST(RecentFileList, RegistryLoadStopsAtFirstMissingValueAndSkipsShortOnes)
{
  qv::test::ScopedConfigHome home;
  {
    Registry reg;
    ASSERT_TRUE(reg.openKey(kKey, true));
    reg.writeString("MRU1", "/a/one.qvd");
    reg.writeString("MRU2", "ab");
    reg.writeString("MRU3", "/a/three.qvd");
    // MRU4 is missing, so loading stops before MRU5; "ab" is skipped as too short, but reading
    // continues past it to MRU3.
    reg.writeString("MRU5", "/a/five.qvd");
    reg.closeKey();
  }
  RecentFileList list;
  list.setMaxFiles(8);
  list.loadFromRegistry(kKey);
  EXPECT_EQ(list.files(), (QStringList{"/a/one.qvd", "/a/three.qvd"}));
}

TEST(RecentFileList, RegistryLoadOfMissingKeyIsEmptyAndDoesNotCreateIt)
{
  qv::test::ScopedConfigHome home;
  RecentFileList list;
  // A stale entry shows that loading clears the list even when the key is missing.
  list.append("/stale.qvd");
  list.loadFromRegistry(kKey);
  EXPECT_TRUE(list.files().isEmpty());
  // Loading only reads and never creates the key.
  EXPECT_FALSE(Registry().keyExists(kKey));
}

TEST(RecentFileList, RegistrySaveWritesEmptyStringsUpToMaxFiles)
{
  qv::test::ScopedConfigHome home;
  RecentFileList list;
  list.setMaxFiles(8);
  for (const QString& p : paths(1, 3))
    list.addFile(p);
  ASSERT_TRUE(list.saveToRegistry(kKey));
  Registry reg;
  ASSERT_TRUE(reg.openKey(kKey, false));
  EXPECT_EQ(reg.readString("MRU1"), "/docs/file3.qvd");
  EXPECT_EQ(reg.readString("MRU3"), "/docs/file1.qvd");
  // Unused slots 4 to 8 are written as empty strings; the "x" default shows the value exists and
  // is empty.
  for (int k = 4; k <= 8; ++k) {
    EXPECT_TRUE(reg.valueExists(QStringLiteral("MRU%1").arg(k)));
    EXPECT_EQ(reg.readString(QStringLiteral("MRU%1").arg(k), "x"), "");
  }
  // Nothing is written beyond maxFiles.
  EXPECT_FALSE(reg.valueExists("MRU9"));

  RecentFileList again;
  again.setMaxFiles(8);
  again.loadFromRegistry(kKey);
  EXPECT_EQ(again.files(), list.files()) << "empty values are skipped on the way back";
}

TEST(RecentFileList, IniLayoutRoundTripsAndKeepsOtherSections)
{
  QTemporaryDir dir;
  const QString ini = dir.filePath("app.ini");
  {
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // An unrelated section before the list must survive the save untouched.
    f.write("[Other]\nkey=value\n\n[MRU List]\n1=/old.qvd\n");
  }
  RecentFileList list;
  list.loadFromIni(ini);
  EXPECT_EQ(list.files(), QStringList{"/old.qvd"});
  list.addFile("/new one.qvd");
  ASSERT_TRUE(list.saveToIni(ini));
  // Slots are written 1 to maxFiles (the default 4), with empty values for the unused ones, and
  // the other section keeps its text.
  EXPECT_EQ(readAll(ini), QByteArray("[Other]\nkey=value\n\n[MRU List]\n1=/new one.qvd\n2=/old.qvd\n3=\n4=\n"));
}

TEST(RecentFileList, IniLoadStopsAtFirstEmptyValueAndIgnoresCase)
{
  QTemporaryDir dir;
  const QString ini = dir.filePath("app.ini");
  {
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The section name matches regardless of case, and CRLF line ends and spaces around "=" are
    // accepted; loading stops at the empty 3, so /d.qvd is never read.
    f.write("[mru list]\r\n1 = /a.qvd\r\n2=x\r\n3=\r\n4=/d.qvd\r\n");
  }
  RecentFileList list;
  list.loadFromIni(ini);
  EXPECT_EQ(list.files(), (QStringList{"/a.qvd", "x"})) << "no length rule for INI entries";
  // A missing file leaves the list empty, clearing the earlier entries.
  list.loadFromIni(dir.filePath("missing.ini"));
  EXPECT_TRUE(list.files().isEmpty());
}

TEST(RecentFileList, IniPathResolution)
{
  const QString programDir = QCoreApplication::applicationDirPath();
  // Absolute paths are kept, relative names are placed in the program's folder, and an empty name
  // gives an .ini named like this test program, in its folder.
  EXPECT_EQ(RecentFileList::resolveIniPath("/etc/x/mru.ini"), "/etc/x/mru.ini");
  EXPECT_EQ(RecentFileList::resolveIniPath("mru.ini"), programDir + "/mru.ini");
  EXPECT_EQ(RecentFileList::resolveIniPath(""), programDir + "/recent_file_list_test.ini");
}

TEST(RecentFileList, MenuCaptions)
{
  // A caption is "&", the number, two spaces, then the file name, or the full path when asked; an
  // "&" in a name is doubled so it is shown rather than taken as an accelerator.
  EXPECT_EQ(RecentFileList::menuCaption(1, "/home/u/letter.qvd", false), "&1  letter.qvd");
  EXPECT_EQ(RecentFileList::menuCaption(3, "/home/u/letter.qvd", true), "&3  /home/u/letter.qvd");
  EXPECT_EQ(RecentFileList::menuCaption(2, "/home/u/R&D.qvd", false), "&2  R&&D.qvd");
}
