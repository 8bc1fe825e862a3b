// Preferences rules: defaults and created folders, stored values, fallbacks, the OK rules and writing.
#include "preferences_fixture.h"

#include "settings/preferences.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace qv;
using qv::test::isDir;
using qv::test::PreferencesFixture;
using qv::test::storedValue;
using qv::test::storeValue;

namespace {

// The options key as a QString, for storeValue and storedValue.
const QString kOptions = QString::fromLatin1(kOptionsKey);

TEST(Preferences, FirstStartCreatesTheWorkFoldersUnderApplicationData)
{
  PreferencesFixture fx;
  const Preferences p = readPreferences(fx.context());
  // fixture.folder() appends the separator, so every expected folder ends in "/".
  const QString common = fx.folder("data/Quorvale");
  EXPECT_EQ(p.commonFolder, common);
  EXPECT_EQ(p.pdfExtractFolder, fx.folder("data/Quorvale/Pdf Extraction"));
  EXPECT_EQ(p.chmExtractFolder, fx.folder("data/Quorvale/Chm Extraction"));
  EXPECT_TRUE(isDir(p.commonFolder));
  EXPECT_TRUE(isDir(p.pdfExtractFolder));
  EXPECT_TRUE(isDir(p.chmExtractFolder));
  EXPECT_EQ(p.personalFolder, fx.folders().personalDocuments);
  EXPECT_EQ(p.pdfOutputFolder, fx.folders().personalDocuments);
  EXPECT_EQ(p.tempFolder, fx.folders().temp);
  EXPECT_EQ(p.programFolder, fx.folders().program);
  EXPECT_EQ(p.units, Units::Inches);
  EXPECT_FALSE(p.liveSpelling);
  // Reading computes defaults; it stores none of them.
  EXPECT_EQ(storedValue(kOptions, "CommonPath"), "<missing>");
  EXPECT_EQ(storedValue(kOptions, "PersonalPath"), "<missing>");
}

TEST(Preferences, FirstStartCreatesMissingApplicationDataParents)
{
  PreferencesFixture fx;
  // None of these parents exist, so reading has to make the whole chain down to Chm Extraction.
  fx.context().folders.appData = fx.folder("fresh/home/.local/share");
  const Preferences p = readPreferences(fx.context());
  EXPECT_EQ(p.chmExtractFolder, fx.folder("fresh/home/.local/share/Quorvale/Chm Extraction"));
  EXPECT_TRUE(isDir(p.chmExtractFolder));
}

TEST(Preferences, StoredFoldersAreReadWithOneTrailingSeparator)
{
  // Each case names a stored value, a pointer to the Preferences field it lands in, the stored
  // text and the expected result.
  struct Case {
    const char* value;
    QString Preferences::*field;
    const char* stored;
    const char* expected;
  };
  // Every folder is read with exactly one trailing separator: "/srv/docs" gains one, "/srv/docs/"
  // keeps its own, and the root "/" stays "/" rather than becoming "//".
  const Case cases[] = {
      {"PersonalPath", &Preferences::personalFolder, "/srv/docs", "/srv/docs/"},
      {"PersonalPath", &Preferences::personalFolder, "/srv/docs/", "/srv/docs/"},
      {"TempPath", &Preferences::tempFolder, "/var/tmp", "/var/tmp/"},
      {"CommonPath", &Preferences::commonFolder, "/opt/q", "/opt/q/"},
      {"PDFOutputPath", &Preferences::pdfOutputFolder, "/srv/pdf", "/srv/pdf/"},
      {"PDFExtractPath", &Preferences::pdfExtractFolder, "/srv/x", "/srv/x/"},
      {"ChmExtractPath", &Preferences::chmExtractFolder, "/srv/chm", "/srv/chm/"},
      {"ChmExtractPath", &Preferences::chmExtractFolder, "/", "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " = " + c.stored);
    // A new fixture per case gives each case an empty store, so earlier values cannot leak in.
    PreferencesFixture fx;
    storeValue(kOptions, c.value, c.stored);
    const Preferences p = readPreferences(fx.context());
    // p.*(c.field) reads whichever member the case selected.
    EXPECT_EQ(p.*(c.field), c.expected);
  }
}

TEST(Preferences, DefaultsFollowTheFoldersReadBeforeThem)
{
  PreferencesFixture fx;
  const QString personal = fx.folder("mine");
  const QString common = fx.folder("common-here");
  // PersonalPath is stored without its separator, yet the derived PDF output default comes back
  // with one and equals personal.
  storeValue(kOptions, "PersonalPath", QDir::cleanPath(personal));
  storeValue(kOptions, "CommonPath", common);
  const Preferences p = readPreferences(fx.context());
  EXPECT_EQ(p.pdfOutputFolder, personal);
  // With no extraction values stored, the extraction folders are built from the stored common
  // folder and created on disk.
  EXPECT_EQ(p.pdfExtractFolder, common + "Pdf Extraction/");
  EXPECT_EQ(p.chmExtractFolder, common + "Chm Extraction/");
  EXPECT_TRUE(isDir(p.pdfExtractFolder));
  EXPECT_TRUE(isDir(p.chmExtractFolder));
  // A stored common folder is taken as it is: the program's default one is not made.
  EXPECT_FALSE(isDir(fx.folder("data/Quorvale")));
}

TEST(Preferences, UncreatableDefaultFoldersFallBackToApplicationData)
{
  {
    SCOPED_TRACE("Quorvale is a plain file");
    PreferencesFixture fx;
    // A plain file named Quorvale blocks the default common folder, so the common folder falls
    // back to application data itself.
    fx.plainFile("data/Quorvale");
    const Preferences p = readPreferences(fx.context());
    EXPECT_EQ(p.commonFolder, fx.folders().appData);
    // The extraction defaults hang off the common folder actually in use.
    EXPECT_EQ(p.pdfExtractFolder, fx.folder("data/Pdf Extraction"));
    EXPECT_EQ(p.chmExtractFolder, fx.folder("data/Chm Extraction"));
  }
  {
    SCOPED_TRACE("application data below a plain file");
    PreferencesFixture fx;
    fx.plainFile("blocked");
    // Application data lies below a plain file, so nothing can be created there; all three folders
    // fall back to the appData string even though it does not exist.
    fx.context().folders.appData = fx.folder("blocked/share");
    const Preferences p = readPreferences(fx.context());
    EXPECT_EQ(p.commonFolder, fx.folders().appData);
    EXPECT_EQ(p.pdfExtractFolder, fx.folders().appData);
    EXPECT_EQ(p.chmExtractFolder, fx.folders().appData);
  }
  {
    SCOPED_TRACE("stored common folder cannot hold the extraction folders");
    PreferencesFixture fx;
    const QString file = fx.plainFile("plain");
    storeValue(kOptions, "CommonPath", file);
    const Preferences p = readPreferences(fx.context());
    // A stored common folder is kept as it is, gaining only a separator, even when it is a file;
    // only the extraction folders that cannot be made below it fall back.
    EXPECT_EQ(p.commonFolder, file + "/");
    EXPECT_EQ(p.pdfExtractFolder, fx.folders().appData);
    EXPECT_EQ(p.chmExtractFolder, fx.folders().appData);
  }
}

TEST(Preferences, UnreadableStoreFallsBackToSystemFolders)
{
  PreferencesFixture fx;
  // A folder where the store's file should be: QSettings cannot read it.
  QDir().mkpath(fx.storeFile());
  // Guards the precondition: if the store were still readable, the fallbacks below would prove
  // nothing, so the test stops here.
  ASSERT_FALSE(isSettingsStoreReadable());
  const Preferences p = readPreferences(fx.context());
  EXPECT_EQ(p.personalFolder, fx.folders().personalDocuments);
  EXPECT_EQ(p.pdfOutputFolder, fx.folders().personalDocuments);
  EXPECT_EQ(p.tempFolder, fx.folders().temp);
  EXPECT_EQ(p.commonFolder, fx.folders().appData);
  EXPECT_EQ(p.pdfExtractFolder, fx.folders().appData);
  EXPECT_EQ(p.chmExtractFolder, fx.folders().appData);
  EXPECT_EQ(p.units, Units::Inches);
  EXPECT_FALSE(p.liveSpelling);
  // With the store unreadable, no default folder is created.
  EXPECT_FALSE(isDir(fx.folder("data/Quorvale")));
  // Writing reports failure, and the language name falls back to "English (US)".
  EXPECT_FALSE(writePreferences(p, fx.context().userName));
  EXPECT_EQ(readLanguageName(), "English (US)");
}

TEST(Preferences, UnitsValue)
{
  // Only the exact text "Millimeters" selects millimeters; other letter cases, abbreviations,
  // empty text and a missing value all give Inches.
  const struct {
    const char* stored; // nullptr: missing
    Units expected;
  } cases[] = {
      {"Millimeters", Units::Millimeters}, {"Inches", Units::Inches}, {"millimeters", Units::Inches},
      {"mm", Units::Inches},               {"", Units::Inches},       {nullptr, Units::Inches},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "<missing>");
    PreferencesFixture fx;
    if (c.stored)
      storeValue(kOptions, "Units", c.stored);
    EXPECT_EQ(readPreferences(fx.context()).units, c.expected);
    // readUnits gives the same answer as the full read.
    EXPECT_EQ(readUnits(), c.expected);
  }
}

TEST(Preferences, AutosaveMinutesValue)
{
  // Surrounding spaces are trimmed (" 3 " gives 3), negatives become 0, 99999 is capped at
  // kMaxAutosaveMinutes, and missing, empty or non-numeric text gives 5; 0 is kept and means off.
  const struct {
    const char* stored; // nullptr: missing
    int expected;
  } cases[] = {
      {nullptr, 5}, {"0", 0}, {"12", 12}, {" 3 ", 3}, {"-4", 0}, {"99999", kMaxAutosaveMinutes}, {"soon", 5}, {"", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "<missing>");
    PreferencesFixture fx;
    if (c.stored)
      storeValue(kOptions, "AutosaveMinutes", c.stored);
    EXPECT_EQ(readPreferences(fx.context()).autosaveMinutes, c.expected);
  }
}

TEST(Preferences, AutosaveMinutesWrittenAndClampedOnOk)
{
  PreferencesFixture fx;
  PreferenceEdits edits;
  // resolveEdits caps the typed 100000 at kMaxAutosaveMinutes.
  edits.autosaveMinutes = 100000;
  Preferences p = resolveEdits(edits, readPreferences(fx.context()), fx.folders());
  EXPECT_EQ(p.autosaveMinutes, kMaxAutosaveMinutes);
  edits.autosaveMinutes = 0;
  p = resolveEdits(edits, readPreferences(fx.context()), fx.folders());
  // 0 is stored as "0" and read back as 0 rather than replaced by the default 5.
  ASSERT_TRUE(writePreferences(p, fx.context().userName));
  EXPECT_EQ(storedValue(kOptions, "AutosaveMinutes"), "0");
  EXPECT_EQ(readPreferences(fx.context()).autosaveMinutes, 0) << "0 (off) must survive a round trip";
}

TEST(Preferences, LiveSpellingValueUnderTheUsersKey)
{
  // Only a single "+" turns live spelling on; "-", empty text, "1", "true", "++" and a missing
  // value all mean off.
  const struct {
    const char* stored; // nullptr: missing
    bool expected;
  } cases[] = {
      {"+", true}, {"-", false}, {"", false}, {"1", false}, {"true", false}, {"++", false}, {nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "<missing>");
    PreferencesFixture fx;
    if (c.stored)
      storeValue("Software\\Brightfold\\Quorvale\\alice", kLiveSpellingValue, c.stored);
    EXPECT_EQ(readPreferences(fx.context()).liveSpelling, c.expected);
    EXPECT_EQ(readLiveSpelling("alice"), c.expected);
  }
  PreferencesFixture fx;
  // A "+" under another user's key or under the program key is ignored; only the context user's
  // own key counts.
  storeValue("Software\\Brightfold\\Quorvale\\bob", kLiveSpellingValue, "+");
  storeValue("Software\\Brightfold\\Quorvale", kLiveSpellingValue, "+");
  EXPECT_FALSE(readPreferences(fx.context()).liveSpelling) << "another user's or the program key's value";
}

TEST(Preferences, LanguageName)
{
  PreferencesFixture fx;
  // With no Language value stored, the name is "English (US)".
  EXPECT_EQ(readLanguageName(), "English (US)");
  storeValue("Software\\Brightfold\\Quorvale", "Language", "German");
  EXPECT_EQ(readLanguageName(), "German");
}

TEST(Preferences, OkRulesForTypedFolders)
{
  PreferencesFixture fx;
  fx.plainFile("plain");
  const QString docs = fx.folders().personalDocuments;
  const QString appData = fx.folders().appData;
  QDir().mkpath(fx.folder("existing"));
  // Each case is one typed text, with the result the output rule and the extraction rule each give
  // for it, and whether the extraction rule creates new/deep.
  const struct {
    const char* name;
    QString typed;
    QString outputExpected;      // PDF output and personal rule
    QString extractionExpected;  // CHM and PDF extraction rule
    bool extractionCreated;
  } cases[] = {
      {"existing", fx.folder("existing"), fx.folder("existing"), fx.folder("existing"), false},
      {"existing-without-separator", QDir::cleanPath(fx.folder("existing")), fx.folder("existing"),
       fx.folder("existing"), false},
      {"missing-but-creatable", fx.folder("new/deep"), docs, fx.folder("new/deep"), true},
      {"uncreatable", fx.folder("plain/sub"), docs, appData, false},
      {"a-file", QDir::cleanPath(fx.folder("plain")), docs, appData, false},
      {"empty", QString(), docs, appData, false},
      {"relative", QStringLiteral("relative/folder"), docs, appData, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Deleting "new" each round makes the creatable case start out missing, so extractionCreated
    // measures only this round.
    QDir(fx.folder("new")).removeRecursively();
    // The first two fields carry the output and personal text; the extraction fields stay empty.
    PreferenceEdits edits{c.typed, c.typed, QString(), QString(), Units::Millimeters, true};
    Preferences r = resolveEdits(edits, readPreferences(fx.context()), fx.folders());
    // The output rule accepts only a folder that already exists, adding the separator; missing,
    // uncreatable, file, empty and relative text all fall back to personal documents.
    EXPECT_EQ(r.pdfOutputFolder, c.outputExpected);
    EXPECT_EQ(r.personalFolder, c.outputExpected);
    EXPECT_FALSE(isDir(fx.folder("new/deep"))) << "the output rule never creates a folder";
    // The extraction rule creates a missing absolute folder it can make; anything it cannot make,
    // a file, empty text or a relative path falls back to application data.
    edits = {QString(), QString(), c.typed, c.typed, Units::Inches, false};
    r = resolveEdits(edits, readPreferences(fx.context()), fx.folders());
    EXPECT_EQ(r.chmExtractFolder, c.extractionExpected);
    EXPECT_EQ(r.pdfExtractFolder, c.extractionExpected);
    EXPECT_EQ(isDir(fx.folder("new/deep")), c.extractionCreated);
  }
  // Checked against the test process's working folder, where a relative path would otherwise have
  // been created.
  EXPECT_FALSE(isDir("relative")) << "a relative folder is never created in the working folder";
}

TEST(Preferences, OkKeepsTemporaryAndCommonFolders)
{
  PreferencesFixture fx;
  Preferences loaded = readPreferences(fx.context());
  // resolveEdits keeps the temporary and common folders of the loaded preferences, even though the
  // edits and system folders do not mention them.
  loaded.tempFolder = "/somewhere/tmp/";
  loaded.commonFolder = "/somewhere/common/";
  const PreferenceEdits edits{fx.folders().personalDocuments, fx.folders().personalDocuments,
                              fx.folders().appData, fx.folders().appData, Units::Millimeters, true};
  const Preferences r = resolveEdits(edits, loaded, fx.folders());
  EXPECT_EQ(r.tempFolder, "/somewhere/tmp/");
  EXPECT_EQ(r.commonFolder, "/somewhere/common/");
  EXPECT_EQ(r.units, Units::Millimeters);
  EXPECT_TRUE(r.liveSpelling);
}

TEST(Preferences, WritingStoresEveryValueAndReadsBack)
{
  PreferencesFixture fx;
  Preferences p;
  p.personalFolder = fx.folder("p");
  p.tempFolder = fx.folder("t");
  p.commonFolder = fx.folder("c");
  p.pdfOutputFolder = fx.folder("o");
  p.pdfExtractFolder = fx.folder("x");
  // fixture.folder("h") without its separator; the store and the read-back value both end up with
  // one.
  p.chmExtractFolder = QDir::cleanPath(fx.folder("h")); // written with its separator
  p.units = Units::Millimeters;
  p.liveSpelling = true;
  ASSERT_TRUE(writePreferences(p, "alice"));
  EXPECT_EQ(storedValue(kOptions, "PersonalPath"), fx.folder("p"));
  EXPECT_EQ(storedValue(kOptions, "Units"), "Millimeters");
  EXPECT_EQ(storedValue(kOptions, "TempPath"), fx.folder("t"));
  EXPECT_EQ(storedValue(kOptions, "CommonPath"), fx.folder("c"));
  EXPECT_EQ(storedValue(kOptions, "PDFOutputPath"), fx.folder("o"));
  EXPECT_EQ(storedValue(kOptions, "PDFExtractPath"), fx.folder("x"));
  EXPECT_EQ(storedValue(kOptions, "ChmExtractPath"), fx.folder("h"));
  // Live spelling is written under the given user's key, "+" for on.
  EXPECT_EQ(storedValue("Software\\Brightfold\\Quorvale\\alice", kLiveSpellingValue), "+");

  const Preferences back = readPreferences(fx.context());
  EXPECT_EQ(back.personalFolder, fx.folder("p"));
  EXPECT_EQ(back.chmExtractFolder, fx.folder("h"));
  EXPECT_EQ(back.units, Units::Millimeters);
  EXPECT_TRUE(back.liveSpelling);

  // A second write overwrites the values: "Inches", and "-" for off.
  p.units = Units::Inches;
  p.liveSpelling = false;
  ASSERT_TRUE(writePreferences(p, "alice"));
  EXPECT_EQ(storedValue(kOptions, "Units"), "Inches");
  EXPECT_EQ(storedValue("Software\\Brightfold\\Quorvale\\alice", kLiveSpellingValue), "-");
}

TEST(Preferences, UnwritableStoreReportsFailure)
{
  PreferencesFixture fx;
  // A plain file where the store's folder should be: nothing can be saved below it.
  QFile blocker(QFileInfo(fx.storeFile()).absolutePath());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.write("not a folder");
  blocker.close();
  // The store's folder cannot be made, so writePreferences returns false.
  EXPECT_FALSE(writePreferences(readPreferences(fx.context()), "alice"));
}

TEST(Preferences, TrailingSeparatorHelper)
{
  // Empty text stays empty rather than becoming a separator, the root stays the root, and "/a"
  // gains QDir::separator().
  EXPECT_EQ(withTrailingSeparator(""), "");
  EXPECT_EQ(withTrailingSeparator("/"), "/");
  EXPECT_EQ(withTrailingSeparator("/a"), QString("/a") + QDir::separator());
  EXPECT_EQ(withTrailingSeparator("/a/"), "/a/");
  EXPECT_EQ(unitsText(Units::Millimeters), "Millimeters");
  EXPECT_EQ(unitsText(Units::Inches), "Inches");
}

} // namespace
