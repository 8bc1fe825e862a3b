// What each spelling option does to the words of a paragraph, and how the options are stored per user.
#include "spell_fixture.h"

#include "platform/registry/registry.h"
#include "platform/spell/spell_words.h"
#include "settings/preferences.h"

namespace {

using qv::test::SpellFixture;

TEST_F(SpellFixture, WordsAreStrippedOfSurroundingPunctuation)
{
  // Surrounding punctuation and quotes are removed before the dictionary look-up, so "hello," and
  // "(\"hello\")" both pass.
  EXPECT_TRUE(m_checker->isWordAccepted(QStringLiteral("hello,")));
  EXPECT_TRUE(m_checker->isWordAccepted(QStringLiteral("(\"hello\")")));
  EXPECT_FALSE(m_checker->isWordAccepted(QStringLiteral("helo!")));
  // Suggestions are also made for the stripped word, so "helo," still suggests "hello".
  EXPECT_TRUE(m_checker->suggestions(QStringLiteral("helo,")).contains(QStringLiteral("hello")));
  // The outer quotes go, but the apostrophe inside the word stays.
  EXPECT_EQ(qv::stripWordPunctuation(QStringLiteral("'don't'")), QStringLiteral("don't"));
}

TEST_F(SpellFixture, ParagraphRangesPointAtTheWords)
{
  // "wnat" starts at index 2 and is 4 characters long; the five words are I, wnat, to, recieve,
  // it.
  const QString text = QStringLiteral("I wnat to recieve it.");
  const QList<qv::SpellRange> ranges = m_checker->checkText(text);
  ASSERT_EQ(ranges.size(), 2);
  EXPECT_EQ(ranges.at(0), (qv::SpellRange{2, 4, qv::SpellIssue::NotInDictionary}));
  EXPECT_EQ(text.mid(ranges.at(1).start, ranges.at(1).length), QStringLiteral("recieve"));
  EXPECT_EQ(m_checker->countWords(text), 5);
}

// option points to one bool member of SpellOptions, so a single table can switch each rule off in
// turn.
struct RuleCase {
  const char* name;
  const char* text;
  bool qv::SpellOptions::*option;
  QStringList flaggedWhenOn;
  QStringList flaggedWhenOff;
};

TEST_F(SpellFixture, EachOptionOnAndOff)
{
  using O = qv::SpellOptions;
  // "On" means the option is set: for addresses, quoted lines, abbreviations and mixed capitals
  // that skips the words, while for repeated words it flags them.
  const RuleCase cases[] = {
    {"internet-addresses", "see www.exampel.com or jo@exampel.com now", &O::internetAddresses, {},
     {"www", "exampel", "exampel"}},
    {"quoted-line", "> teh quoted line", &O::quotedText, {}, {"teh"}},
    {"quoted-line-after-line-break", "fine\u2028  > wrng", &O::quotedText, {}, {"wrng"}},
    {"abbreviations", "the XYZQ report", &O::abbreviations, {}, {"XYZQ"}},
    {"repeated-words", "it was the the end", &O::repeatedWords, {"the"}, {}},
    {"repeated-words-across-case", "The the end", &O::repeatedWords, {"the"}, {}},
    {"mixed-capitals-skipped", "my iFoon broke", &O::mixedCapitals, {}, {"iFoon"}},
    {"dual-capitals-flagged", "THe end", &O::mixedCapitals, {"THe"}, {"THe"}},
  };
  for (const RuleCase& c : cases) {
    // Default options serve as the "on" state; only the option under test is switched off, so each
    // case isolates one rule.
    qv::SpellOptions on;
    setOptions(on);
    EXPECT_EQ(flagged(QString::fromUtf8(c.text)), c.flaggedWhenOn) << c.name << " (on)";
    qv::SpellOptions off;
    // The member pointer sets just the field that the case names.
    off.*c.option = false;
    setOptions(off);
    EXPECT_EQ(flagged(QString::fromUtf8(c.text)), c.flaggedWhenOff) << c.name << " (off)";
  }
}

TEST_F(SpellFixture, RepeatedWordsNeedOnlyBlanksBetween)
{
  // A full stop or a comma between two equal words stops them counting as a repetition.
  EXPECT_TRUE(flagged(QStringLiteral("I said no. No more.")).isEmpty());
  EXPECT_TRUE(flagged(QStringLiteral("that, that is all")).isEmpty());
  const QList<qv::SpellRange> ranges = m_checker->checkText(QStringLiteral("a  a"));
  ASSERT_EQ(ranges.size(), 1);
  EXPECT_EQ(ranges.at(0).issue, qv::SpellIssue::RepeatedWord);
  // With two blanks between the words, the second "a" starts at index 3, and it is the one
  // flagged.
  EXPECT_EQ(ranges.at(0).start, 3);
}

TEST_F(SpellFixture, DualCapitalsSuggestTheWordSmall)
{
  EXPECT_FALSE(m_checker->isWordAccepted(QStringLiteral("THe")));
  // A word with two leading capitals gets the same word with only the first letter capital as its
  // first suggestion.
  EXPECT_EQ(m_checker->suggestions(QStringLiteral("THe")).value(0), QStringLiteral("The"));
}

TEST_F(SpellFixture, WordsWithDigitsAndLoneCapitalsAreNotFlagged)
{
  // Words containing digits (3b, A4x) and single capital letters (A, I) are never flagged.
  EXPECT_TRUE(flagged(QStringLiteral("version 3b of A4x and I")).isEmpty());
}

TEST_F(SpellFixture, IgnoreAllLastsForTheRunOnly)
{
  EXPECT_EQ(flagged(QStringLiteral("zorbly zorbly,")), (QStringList{"zorbly", "zorbly"})); // second also repeated
  // The trailing comma is stripped, so the plain word becomes accepted.
  m_checker->ignoreAll(QStringLiteral("zorbly,"));
  EXPECT_TRUE(m_checker->isWordAccepted(QStringLiteral("zorbly")));
  EXPECT_TRUE(flagged(QStringLiteral("a zorbly b")).isEmpty());
  // A new checker on the same setup does not know the word, so Ignore All is not saved.
  qv::SpellChecker fresh;
  ASSERT_TRUE(fresh.open(setup()));
  EXPECT_FALSE(fresh.isWordAccepted(QStringLiteral("zorbly")));
}

TEST_F(SpellFixture, OptionsStoredUnderTheUsersKey)
{
  qv::SpellOptions options;
  options.liveSpelling = true;
  options.quotedText = false;
  options.mixedCapitals = false;
  setOptions(options);
  ASSERT_TRUE(m_checker->saveOptions());
  EXPECT_EQ(qv::readSpellOptions(QStringLiteral("tester")), options);

  qv::Registry reg;
  // The options live under the user's own registry key, with "+" for on and "-" for off.
  ASSERT_TRUE(reg.openKey(QStringLiteral("Software\\Brightfold\\Quorvale\\tester"), false));
  EXPECT_EQ(reg.readString(QStringLiteral("_soLiveSpelling")), QStringLiteral("+"));
  EXPECT_EQ(reg.readString(QStringLiteral("_soQuoted")), QStringLiteral("-"));
}

TEST(SpellOptionsStore, MissingValuesAndTheSharedLiveSpellingRule)
{
  qv::test::ScopedConfigHome config;
  const qv::SpellOptions fresh = qv::readSpellOptions(QStringLiteral("nobody"));
  EXPECT_FALSE(fresh.liveSpelling); // missing "_soLiveSpelling" is off, as the preferences read it
  EXPECT_TRUE(fresh.internetAddresses && fresh.quotedText && fresh.abbreviations && fresh.repeatedWords
              && fresh.mixedCapitals);
  qv::Registry reg;
  ASSERT_TRUE(reg.openKey(qv::spellConfigKey(QStringLiteral("nobody")), true));
  // Only "+" counts as on, so "yes" reads as off.
  reg.writeString(QStringLiteral("_soLiveSpelling"), QStringLiteral("yes")); // not "+"
  reg.writeString(QStringLiteral("_soRepeated"), QStringLiteral("-"));
  reg.flush();
  const qv::SpellOptions read = qv::readSpellOptions(QStringLiteral("nobody"));
  EXPECT_FALSE(read.liveSpelling);
  EXPECT_FALSE(read.repeatedWords);
}

TEST(SpellOptionsStore, UserNamesCannotLeaveTheDataFolder)
{
  // Each "/" becomes "_" and the leading dot becomes "_", so ". . / . . / etc / x" turns into the
  // single name "_._.._etc_x".
  EXPECT_EQ(qv::safeUserFileName(QStringLiteral("../../etc/x")), QStringLiteral("_._.._etc_x")); // one name
  EXPECT_EQ(qv::safeUserFileName(QStringLiteral("a\\b:c")), QStringLiteral("a_b_c"));
  EXPECT_EQ(qv::safeUserFileName(QStringLiteral(".hidden")), QStringLiteral("_hidden"));
  // An empty user name maps to "default".
  EXPECT_EQ(qv::safeUserFileName(QString()), QStringLiteral("default"));
  // Non-ASCII letters and a dot that is not leading are kept.
  EXPECT_EQ(qv::safeUserFileName(QStringLiteral("Jörg.M")), QStringLiteral("Jörg.M"));
}

} // namespace

namespace {

TEST(SpellOptionsStore, LiveSpellingIsTheSameValueThePreferencesUse)
{
  qv::test::ScopedConfigHome config;
  const QString user = QStringLiteral("shared");
  // Spell options and the preferences share one key, so writing one value is seen by both readers.
  EXPECT_EQ(qv::spellConfigKey(user), qv::liveSpellingKey(user));
  qv::SpellOptions options;
  options.liveSpelling = true;
  ASSERT_TRUE(qv::writeSpellOptions(user, options));
  EXPECT_TRUE(qv::readLiveSpelling(user));
  options.liveSpelling = false;
  ASSERT_TRUE(qv::writeSpellOptions(user, options));
  EXPECT_FALSE(qv::readLiveSpelling(user));
}

} // namespace
