// Storing and restoring the interface language under "Language", and the spell checker's interface
// language rule. No widgets.
#include "settings/language_choice.h"

#include "platform/registry/registry.h"
#include "support/scoped_config_home.h"

#include "language_test_print.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using qv::LanguageTable;
using qv::Registry;

// Reads the stored interface language directly from the settings store. It returns the marker
// "<absent>" when the key or the "Language" value is missing, so a test can tell "never written"
// apart from any real name, including an empty one. Opening with canCreate false keeps the check
// itself from creating the key.
QString storedLanguage()
{
  Registry registry;
  if (!registry.openKey("Software\\Brightfold\\Quorvale", /*canCreate=*/false) || !registry.valueExists("Language"))
    return QStringLiteral("<absent>");
  return registry.readString("Language");
}

// Writes a name under "Language" as if an earlier run had stored it; flush makes the value
// readable by a fresh Registry opened afterwards. A failed open records a fatal failure and
// returns from the helper before anything is written.
void storeLanguage(const QString& name)
{
  Registry registry;
  ASSERT_TRUE(registry.openKey("Software\\Brightfold\\Quorvale", /*canCreate=*/true));
  registry.writeString("Language", name);
  registry.flush();
}

TEST(LanguageChoiceTest, ChoiceSwitchesAndIsStoredForTheNextRun)
{
  // Each test here that reads or writes the stored value creates a ScopedConfigHome first and
  // keeps it alive for the whole test.
  qv::test::ScopedConfigHome home;
  LanguageTable table;
  // applyLanguageChoice both switches the table and stores the name, and the two effects are
  // checked separately below.
  const auto result = qv::applyLanguageChoice(table, "Russian");
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(table.current(), "Russian");
  EXPECT_EQ(storedLanguage(), "Russian");

  // A fresh table stands for the next start: it can only reach Russian, with charset 204, by
  // reading back the stored name.
  LanguageTable nextRun;
  ASSERT_TRUE(qv::restoreStoredLanguage(nextRun).ok);
  EXPECT_EQ(nextRun.current(), "Russian");
  EXPECT_EQ(nextRun.charset(), 204);
}

// The stored name is the registered one byte for byte, so a non-ASCII name must survive the settings file.
TEST(LanguageChoiceTest, NonAsciiNameSurvivesARestart)
{
  qv::test::ScopedConfigHome home;
  // The name is built from UTF-8 so that it matches the registered QString exactly. The final
  // comparison is exact, so any re-encoding on the way through the store makes it fail.
  const QString name = QString::fromUtf8("Norsk (Bokm\xC3\xA5l)");
  LanguageTable table;
  ASSERT_TRUE(qv::applyLanguageChoice(table, name).ok);
  LanguageTable nextRun;
  ASSERT_TRUE(qv::restoreStoredLanguage(nextRun).ok);
  EXPECT_EQ(nextRun.current(), name);
}

TEST(LanguageChoiceTest, UnknownChoiceChangesAndWritesNothing)
{
  qv::test::ScopedConfigHome home;
  LanguageTable table;
  // "Esperanto" is not a registered name, so the choice fails with a message naming it, the table
  // stays at the default "English (US)", and nothing is stored.
  const auto result = qv::applyLanguageChoice(table, "Esperanto");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, "Invalid language: Esperanto");
  EXPECT_EQ(table.current(), "English (US)");
  EXPECT_EQ(storedLanguage(), "<absent>");
}

TEST(LanguageChoiceTest, StartUpWithUnknownStoredNameStaysEnglishAndSaysWhy)
{
  qv::test::ScopedConfigHome home;
  // German is registered as "German", so the stored "Deutsch" is unknown and restoring it must
  // fail.
  storeLanguage("Deutsch");
  LanguageTable table;
  const auto result = qv::restoreStoredLanguage(table);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, "Invalid language: Deutsch");
  EXPECT_EQ(table.current(), "English (US)");
  EXPECT_EQ(storedLanguage(), "Deutsch"); // the user's value is not rewritten behind their back
}

TEST(LanguageChoiceTest, StartUpWithoutStoredValueKeepsEnglish)
{
  qv::test::ScopedConfigHome home;
  LanguageTable table;
  int changes = 0;
  // The counter proves that restoring with no stored value performs no switch at all, not even to
  // the language already current.
  QObject::connect(&table, &LanguageTable::languageChanged, [&] { ++changes; });
  EXPECT_TRUE(qv::restoreStoredLanguage(table).ok);
  EXPECT_EQ(table.current(), "English (US)");
  EXPECT_EQ(changes, 0);
}

TEST(LanguageChoiceTest, SpellCheckerAndThesaurusInterfaceLanguages)
{
  struct Row {
    const char* language;
    const char* speller;
    const char* thesaurus;
  };
  // The rows cover three outcomes. Both follow the interface (Czech, Russian, Norsk); only the
  // spell checker follows (Dutch, Francais, Portuguese, Spanish); or both stay English (Ukrainian,
  // Farsi, Chinese, Hungarian). German maps to "Deutsch" for both rather than to its interface
  // name.
  const Row rows[] = {
      {"English (US)", "English", "English"},
      {"German", "Deutsch", "Deutsch"},
      {"Czech", "Czech", "Czech"},
      {"Dutch (NL)", "Dutch (NL)", "English"},
      {"Francais", "Francais", "English"},
      {"Norsk (Bokm\xC3\xA5l)", "Norsk (Bokm\xC3\xA5l)", "Norsk (Bokm\xC3\xA5l)"},
      {"Portuguese (Brazilian)", "Portuguese (Brazilian)", "English"},
      {"Spanish", "Spanish", "English"},
      {"Russian", "Russian", "Russian"},
      {"Ukrainian", "English", "English"},
      {"Farsi", "English", "English"},
      {"Chinese (Big5)", "English", "English"},
      {"Hungarian", "English", "English"},
  };
  for (const Row& row : rows) {
    const auto choice = qv::spellInterfaceFor(QString::fromUtf8(row.language));
    // The language name is streamed into each failure so the failing row can be identified.
    EXPECT_EQ(choice.spellChecker, QString::fromUtf8(row.speller)) << row.language;
    EXPECT_EQ(choice.thesaurus, QString::fromUtf8(row.thesaurus)) << row.language;
  }
}

} // namespace
