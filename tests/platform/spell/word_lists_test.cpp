// The user dictionary and the auto-correct list: persistence per user, look-up, and the built-in list.
#include "spell_fixture.h"

#include "platform/spell/hunspell_dictionary.h"

#include <QDir>
#include <QFile>

namespace {

using qv::test::SpellFixture;

TEST_F(SpellFixture, AddedWordsPersistInTheUsersFile)
{
  EXPECT_FALSE(m_checker->isWordAccepted(QStringLiteral("Quorvale")));
  // The trailing comma is stripped before the word is stored.
  ASSERT_TRUE(m_checker->addToUserDictionary(QStringLiteral("Quorvale,")));
  EXPECT_TRUE(m_checker->isWordAccepted(QStringLiteral("Quorvale")));
  // The file is named after the user with ".adu" and sits in the data folder.
  const QString file = QDir(m_data.path()).filePath(QStringLiteral("tester.adu"));
  ASSERT_TRUE(QFile::exists(file));

  qv::SpellChecker next; // a later run
  ASSERT_TRUE(next.open(setup()));
  EXPECT_TRUE(next.isWordAccepted(QStringLiteral("Quorvale")));
  EXPECT_TRUE(next.checkText(QStringLiteral("the Quorvale editor")).isEmpty());
  // Only the stripped word is stored in the list.
  EXPECT_EQ(next.userWords(), QStringList{QStringLiteral("Quorvale")});
}

TEST_F(SpellFixture, EditedUserDictionaryDropsRemovedWordsOnly)
{
  ASSERT_TRUE(m_checker->addToUserDictionary(QStringLiteral("zorbly")));
  ASSERT_TRUE(m_checker->addToUserDictionary(QStringLiteral("flimzy")));
  // setUserWords replaces the whole list: "zorbly" is dropped, while dictionary words such as
  // "hello" stay accepted.
  ASSERT_TRUE(m_checker->setUserWords({QStringLiteral("flimzy")}));
  EXPECT_FALSE(m_checker->isWordAccepted(QStringLiteral("zorbly")));
  EXPECT_TRUE(m_checker->isWordAccepted(QStringLiteral("flimzy")));
  EXPECT_TRUE(m_checker->isWordAccepted(QStringLiteral("hello")));
}

TEST(UserDictionary, RejectsEmptyDuplicateAndMultiLineWords)
{
  qv::UserDictionary dictionary;
  EXPECT_TRUE(dictionary.add(QStringLiteral("word")));
  // Duplicates, blank-only words and words spanning lines are refused, and the list keeps only
  // "word".
  EXPECT_FALSE(dictionary.add(QStringLiteral("word")));
  EXPECT_FALSE(dictionary.add(QStringLiteral("  ")));
  EXPECT_FALSE(dictionary.add(QStringLiteral("two\nlines")));
  EXPECT_EQ(dictionary.words(), QStringList{QStringLiteral("word")});
}

TEST(UserDictionary, SaveFailsWhenTheFolderCannotBeMade)
{
  QTemporaryDir dir;
  // A regular file named "file" stands where a folder is needed, so the folder "file/sub" can
  // never be made.
  QFile blocker(dir.filePath(QStringLiteral("file")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  qv::UserDictionary dictionary;
  ASSERT_TRUE(dictionary.load(dir.filePath(QStringLiteral("file/sub/u.adu")))); // missing file: empty list
  dictionary.add(QStringLiteral("word"));
  EXPECT_FALSE(dictionary.save());
}

TEST_F(SpellFixture, AutoCorrectBuiltInList)
{
  // The replacement follows the typo's case: all small, first letter capital, or all capitals.
  EXPECT_EQ(m_checker->autoCorrect(QStringLiteral("teh")), QStringLiteral("the"));
  EXPECT_EQ(m_checker->autoCorrect(QStringLiteral("Teh")), QStringLiteral("The"));
  EXPECT_EQ(m_checker->autoCorrect(QStringLiteral("TEH")), QStringLiteral("THE"));
  EXPECT_EQ(m_checker->autoCorrect(QStringLiteral("recieve")), QStringLiteral("receive"));
  EXPECT_EQ(m_checker->autoCorrect(QStringLiteral("adn")), QStringLiteral("and"));
  // A correct word has no entry and gives an empty string.
  EXPECT_EQ(m_checker->autoCorrect(QStringLiteral("the")), QString());
  EXPECT_GE(m_checker->autoCorrectList().size(), 300);
}

TEST(AutoCorrectBuiltIn, NoTypoIsACorrectWordAndEveryReplacementIs)
{
  qv::HunspellDictionary dictionary;
  ASSERT_TRUE(dictionary.load(qv::HunspellDictionary::defaultAffixPath(),
                              qv::HunspellDictionary::defaultDictionaryPath()));
  for (const auto& [typo, replacement] : qv::AutoCorrectList::builtIn().entries()) {
    // A typo that is a real word would be changed wrongly while typing, so none may pass the
    // dictionary.
    EXPECT_FALSE(dictionary.spell(typo)) << typo.toStdString() << " is a word: it would be changed wrongly";
    // Replacements may hold several words; each part, split on blanks, must be in the dictionary.
    for (const QString& word : replacement.split(QLatin1Char(' ')))
      EXPECT_TRUE(dictionary.spell(word)) << replacement.toStdString();
  }
}

TEST_F(SpellFixture, EditedAutoCorrectListPersistsAndReplacesTheBuiltIn)
{
  // Setting the list replaces it as a whole, built-in entries included, and saves it to the user's
  // auto-correct file.
  ASSERT_TRUE(m_checker->setAutoCorrectList({{QStringLiteral("qv"), QStringLiteral("Quorvale")}}));
  EXPECT_EQ(m_checker->autoCorrect(QStringLiteral("qv")), QStringLiteral("Quorvale"));
  qv::SpellChecker next;
  ASSERT_TRUE(next.open(setup()));
  EXPECT_EQ(next.autoCorrect(QStringLiteral("qv")), QStringLiteral("Quorvale"));
  EXPECT_EQ(next.autoCorrect(QStringLiteral("teh")), QString()); // the user removed it with the rest
  EXPECT_TRUE(QFile::exists(QDir(m_data.path()).filePath(QStringLiteral("tester_autocorrect.txt"))));
}

TEST(AutoCorrectList, ParseSkipsCommentsAndMalformedLines)
{
  const QMap<QString, QString> entries =
      qv::AutoCorrectList::parse(QStringLiteral("# note\nteh\tthe\nbroken line\n\tx\ny\t\n  adn \t and \r\n"));
  EXPECT_EQ(entries, (QMap<QString, QString>{{"teh", "the"}, {"adn", "and"}}));
  qv::AutoCorrectList list;
  // setEntry refuses a key containing a tab and an empty replacement.
  EXPECT_FALSE(list.setEntry(QStringLiteral("a\tb"), QStringLiteral("c")));
  EXPECT_FALSE(list.setEntry(QStringLiteral("a"), QString()));
}

} // namespace
