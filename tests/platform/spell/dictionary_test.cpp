// Hunspell and MyThes over the system's English dictionaries.
#include "platform/spell/hunspell_dictionary.h"
#include "platform/spell/thesaurus.h"

#include <gtest/gtest.h>

namespace {

// Checks HunspellDictionary and Thesaurus against the system's installed English dictionary and
// thesaurus files. One dictionary is loaded in SetUpTestSuite and shared by every test in the
// suite, so a word added in one test stays for the later ones. Separate tests show that a failed
// load leaves the objects usable: spelling rejects, and suggestions and lookups come back empty.
// The thesaurus tests show how lookup() handles case, punctuation, notes and an over-long word.
class DictionaryTest : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    s_dictionary = new qv::HunspellDictionary;
    ASSERT_TRUE(s_dictionary->load(qv::HunspellDictionary::defaultAffixPath(),
                                   qv::HunspellDictionary::defaultDictionaryPath()));
  }
  static void TearDownTestSuite() { delete s_dictionary; }
  static qv::HunspellDictionary* s_dictionary;
};
qv::HunspellDictionary* DictionaryTest::s_dictionary = nullptr;

TEST_F(DictionaryTest, AcceptsAndRejectsWordsAsGiven)
{
  // The loaded affix file declares its character set, which the wrapper reports.
  EXPECT_EQ(s_dictionary->encoding(), QStringLiteral("UTF-8"));
  EXPECT_TRUE(s_dictionary->spell(QStringLiteral("hello")));
  EXPECT_TRUE(s_dictionary->spell(QStringLiteral("Hello")));
  EXPECT_TRUE(s_dictionary->spell(QStringLiteral("don\u2019t"))); // typographic apostrophe via ICONV
  EXPECT_FALSE(s_dictionary->spell(QStringLiteral("hello,")));   // punctuation is the caller's to strip
  EXPECT_FALSE(s_dictionary->spell(QStringLiteral("helo")));
  // An empty word is rejected instead of counting as correct.
  EXPECT_FALSE(s_dictionary->spell(QString()));
}

TEST_F(DictionaryTest, SuggestionsAndRuntimeWords)
{
  EXPECT_TRUE(s_dictionary->suggest(QStringLiteral("helo")).contains(QStringLiteral("hello")));
  // Non-ASCII in and out through the dictionary's SET (this list holds only ASCII spellings).
  EXPECT_FALSE(s_dictionary->spell(QStringLiteral("naïve")));
  EXPECT_TRUE(s_dictionary->suggest(QStringLiteral("naïve")).contains(QStringLiteral("naive")));
  EXPECT_FALSE(s_dictionary->spell(QStringLiteral("Quorvale")));
  // The word is added only for this loaded dictionary, without touching its files.
  s_dictionary->add(QStringLiteral("Quorvale"));
  EXPECT_TRUE(s_dictionary->spell(QStringLiteral("Quorvale")));
}

TEST(DictionaryLoad, MissingFilesAreReported)
{
  qv::HunspellDictionary dictionary;
  EXPECT_FALSE(dictionary.load(QStringLiteral("/nonexistent/x.aff"), QStringLiteral("/nonexistent/x.dic")));
  EXPECT_FALSE(dictionary.isLoaded());
  // The error message names the path that failed to load.
  EXPECT_TRUE(dictionary.error().contains(QStringLiteral("/nonexistent/x.aff")));
  EXPECT_FALSE(dictionary.spell(QStringLiteral("hello")));
  EXPECT_TRUE(dictionary.suggest(QStringLiteral("helo")).isEmpty());

  qv::Thesaurus thesaurus;
  EXPECT_FALSE(thesaurus.load(QStringLiteral("/nonexistent/th.idx"), QStringLiteral("/nonexistent/th.dat")));
  EXPECT_TRUE(thesaurus.lookup(QStringLiteral("happy")).isEmpty());
}

TEST(Thesaurus, LowerCasesFirstAndGivesMeaningsWithSynonyms)
{
  qv::Thesaurus thesaurus;
  ASSERT_TRUE(thesaurus.load(qv::Thesaurus::defaultIndexPath(), qv::Thesaurus::defaultDataPath()));
  const QList<qv::ThesaurusMeaning> happy = thesaurus.lookup(QStringLiteral("happy"));
  // Four is the number of meanings in the installed English thesaurus.
  ASSERT_EQ(happy.size(), 4);
  QStringList all;
  for (const qv::ThesaurusMeaning& meaning : happy) {
    EXPECT_FALSE(meaning.synonyms.isEmpty());
    all += meaning.synonyms;
  }
  EXPECT_TRUE(all.contains(QStringLiteral("glad")));
  EXPECT_TRUE(all.contains(QStringLiteral("blissful"))); // "(similar term)" note removed
  EXPECT_FALSE(all.contains(QStringLiteral("unhappy"))); // an antonym is no synonym
  for (const QString& synonym : all)
    EXPECT_FALSE(synonym.contains(QLatin1Char('('))) << synonym.toStdString();

  EXPECT_EQ(thesaurus.lookup(QStringLiteral("Happy")).size(), happy.size());
  // Surrounding quotes and the trailing comma are stripped before lookup, giving the same meanings
  // as plain "happy".
  EXPECT_EQ(thesaurus.lookup(QStringLiteral("\"happy,\"")).size(), happy.size());
  EXPECT_TRUE(thesaurus.lookup(QStringLiteral("qwzxv")).isEmpty());
  EXPECT_TRUE(thesaurus.lookup(QString(500, QLatin1Char('a'))).isEmpty()); // longer than the library's buffer
}

} // namespace
