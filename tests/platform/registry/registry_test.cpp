/*
 * Tests a store of keys addressed by backslash paths, each holding named string, integer and
 * boolean values. The store is written to a file that ScopedConfigHome places in a fresh config
 * folder for each test, so tests do not see each other's data. The tests cover creating and
 * opening keys, typed reads with defaults, listing and deleting keys and values, and flushing to
 * disk. They also check that a corrupt, empty or unwritable store file still lets values be
 * written and read back within the run.
 */
#include "platform/registry/registry.h"
#include "support/scoped_config_home.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using qv::Registry;

TEST(Registry, OpenWithoutCreateFailsOnMissingKeyAndCreateMakesIt)
{
  qv::test::ScopedConfigHome home;
  Registry reg;
  // Opening without create fails on a missing key and leaves no key open.
  EXPECT_FALSE(reg.openKey("Software\\Brightfold\\Quorvale\\Options", false));
  EXPECT_FALSE(reg.isOpen());
  EXPECT_FALSE(reg.keyExists("Software\\Brightfold\\Quorvale\\Options"));
  ASSERT_TRUE(reg.openKey("Software\\Brightfold\\Quorvale\\Options", true));
  // A leading backslash names the same key. Creating a nested key also makes its ancestors exist.
  EXPECT_TRUE(reg.keyExists("\\Software\\Brightfold\\Quorvale\\Options"));
  EXPECT_TRUE(reg.keyExists("Software\\Brightfold"));
  EXPECT_TRUE(reg.valueNames().isEmpty());
  reg.closeKey();
  // The key stays in the store after closeKey, so opening without create now succeeds.
  EXPECT_TRUE(reg.openKey("Software\\Brightfold\\Quorvale\\Options", false));
}

TEST(Registry, TypedValuesRoundTripAcrossInstancesAndDefaultsWhenMissing)
{
  qv::test::ScopedConfigHome home;
  {
    Registry reg;
    // Values are written in this inner scope and read back by a second instance, so they must
    // outlive the first Registry.
    ASSERT_TRUE(reg.openKey("Software\\Brightfold\\Quorvale", true));
    EXPECT_FALSE(reg.valueExists("Language"));
    EXPECT_EQ(reg.readString("Language", "English"), "English");
    EXPECT_EQ(reg.readInteger("Units", 7), 7u);
    EXPECT_TRUE(reg.readBool("Clipping", true));
    reg.writeString("Language", "Русский");
    // The largest unsigned 32-bit value checks that integers round-trip without sign loss.
    reg.writeInteger("Units", 0xFFFFFFFFu);
    reg.writeBool("Clipping", false);
    // The empty name is an ordinary value name. valueNames lists it as "".
    reg.writeString("", "default value");
  }
  Registry again;
  // Leading and trailing backslashes still reach the same key.
  ASSERT_TRUE(again.openKey("\\Software\\Brightfold\\Quorvale\\", false));
  EXPECT_TRUE(again.valueExists("Language"));
  EXPECT_EQ(again.readString("Language"), "Русский");
  EXPECT_EQ(again.readInteger("Units"), 0xFFFFFFFFu);
  EXPECT_FALSE(again.readBool("Clipping", true));
  EXPECT_EQ(again.readString(""), "default value");
  // Reading a non-numeric string as an integer returns the given default.
  EXPECT_EQ(again.readInteger("Language", 5), 5u) << "a string that is no number reads as the default";
  QStringList names = again.valueNames();
  names.sort();
  EXPECT_EQ(names, QStringList({"", "Clipping", "Language", "Units"}));
}

TEST(Registry, SubKeysListAndDeleteWithTheirValues)
{
  qv::test::ScopedConfigHome home;
  Registry reg;
  ASSERT_TRUE(reg.openKey("Software\\Brightfold\\Quorvale\\MRU", true));
  reg.writeString("1", "a.qvd");
  ASSERT_TRUE(reg.openKey("Software\\Brightfold\\Quorvale\\PDF", true));
  // Each openKey switches the open key, so keyNames and the value calls below act on the parent
  // key.
  ASSERT_TRUE(reg.openKey("Software\\Brightfold\\Quorvale", true));
  QStringList keys = reg.keyNames();
  keys.sort();
  EXPECT_EQ(keys, QStringList({"MRU", "PDF"}));
  EXPECT_TRUE(reg.deleteKey("Software\\Brightfold\\Quorvale\\MRU"));
  EXPECT_FALSE(reg.keyExists("Software\\Brightfold\\Quorvale\\MRU"));
  // Deleting a key that is already gone returns false, and so does deleting a missing value later.
  EXPECT_FALSE(reg.deleteKey("Software\\Brightfold\\Quorvale\\MRU"));
  reg.writeString("Language", "x");
  EXPECT_TRUE(reg.deleteValue("Language"));
  EXPECT_FALSE(reg.valueExists("Language"));
  EXPECT_FALSE(reg.deleteValue("Language"));
}

TEST(Registry, TestsAreIsolatedByTheConfigFolder)
{
  QString firstFile;
  {
    qv::test::ScopedConfigHome home;
    Registry reg;
    ASSERT_TRUE(reg.openKey("Software\\Brightfold\\Quorvale", true));
    reg.writeString("Language", "Deutsch");
    // flush writes the file at storeFile(), which must lie inside this test's config folder.
    EXPECT_TRUE(reg.flush());
    firstFile = Registry::storeFile();
    EXPECT_TRUE(firstFile.startsWith(home.path()));
    EXPECT_TRUE(QFileInfo::exists(firstFile));
  }
  qv::test::ScopedConfigHome other;
  Registry reg;
  EXPECT_NE(Registry::storeFile(), firstFile);
  // A new config folder means a different file, so the key written earlier is not found.
  EXPECT_FALSE(reg.openKey("Software\\Brightfold\\Quorvale", false));
}

TEST(Registry, CorruptOrUnreadableStoreRunsOnDefaults)
{
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"binary-garbage", QByteArray("\x00\xff\xfe[[[\x01=\x02\n\x00", 12)},
      {"unclosed-group", "[Software/Brightfold\nLanguage=\"unterminated\n[=\n==="},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qv::test::ScopedConfigHome home;
    // The bytes are written before the Registry is built, so it reads them when it starts.
    ASSERT_TRUE(qv::test::writeFile(Registry::storeFile(), c.bytes));
    Registry reg;
    // Whatever the file held, creating a key and writing a value must still work and read back.
    ASSERT_TRUE(reg.openKey("Software\\Brightfold\\Quorvale\\Options", true));
    EXPECT_EQ(reg.readString("Units", "0"), "0");
    reg.writeString("Units", "1");
    EXPECT_EQ(reg.readString("Units"), "1");
  }
}

TEST(Registry, UnwritableStoreKeepsValuesForTheRun)
{
  qv::test::ScopedConfigHome home;
  // A plain file where the folder should be: nothing can be written below it.
  ASSERT_TRUE(qv::test::writeFile(home.path() + "/Brightfold", "not a folder"));
  Registry reg;
  ASSERT_TRUE(reg.openKey("Software\\Brightfold\\Quorvale", true));
  reg.writeString("Language", "Français");
  // flush reports the failure, yet the value written earlier is still read back from memory.
  EXPECT_FALSE(reg.flush());
  EXPECT_EQ(reg.readString("Language"), "Français");
}
