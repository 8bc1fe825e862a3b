// The interface-language tables: completeness of every compiled-in table, hint structure, the switch,
// fallback to English, and the file reader. No widgets.
#include "settings/language_table.h"

#include "settings/language_entries.h"

#include "language_test_print.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

namespace {

using qv::LanguageTable;

// Joins numbers with spaces for failure messages; {3, 17} gives "3 17".
QString names(const QList<int>& numbers)
{
  QStringList parts;
  for (int n : numbers)
    parts.append(QString::number(n));
  return parts.join(QLatin1Char(' '));
}

// Counts accelerator markers. A single "&" counts, and "&&" is skipped as a literal ampersand, so
// "Date && &Time" gives 1. A trailing "&" also counts because it has no following character to
// pair with.
int ampersandMarkers(const QString& text)
{
  int count = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'&')
      continue;
    if (i + 1 < text.size() && text[i + 1] == u'&') {
      ++i; // "&&" is a literal ampersand
      continue;
    }
    ++count;
  }
  return count;
}

TEST(LanguageTableTest, RegisteredLanguagesHaveTheirNamesAndCharacterSets)
{
  // The comparison is index by index, so order matters: English comes first and the remaining
  // names follow alphabetically. Charset values are checked as given.
  const QList<QPair<QString, int>> expected = {
      {"English (US)", 0}, {"Byelorussian", 204}, {"Chinese (Big5)", 136}, {"Chinese (Simplified)", 134},
      {"Czech", 238}, {"Dutch (NL)", 0}, {"Farsi", 178}, {"Francais", 0}, {"German", 0}, {"Hungarian", 0},
      {"Italian", 0}, {"Lithuanian", 186}, {QString::fromUtf8("Norsk (Bokmål)"), 0}, {"Polish", 238},
      {"Portuguese (Brazilian)", 0}, {"Russian", 204}, {"Slovak", 238}, {"Spanish", 0}, {"Svenska", 0},
      {"Turkish", 162}, {"Ukrainian", 204}};
  const auto& languages = LanguageTable::registeredLanguages();
  ASSERT_EQ(languages.size(), expected.size());
  for (int i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(languages[i].name, expected[i].first);
    EXPECT_EQ(languages[i].charset, expected[i].second) << expected[i].first.toStdString();
  }
  EXPECT_EQ(LanguageTable::defaultLanguageName(), QStringLiteral("English (US)"));
}

// Every table must be readable, free of malformed lines, say which language it is, and hold exactly the
// numbers of the English table: a missing number would show English in the middle of a translated menu.
TEST(LanguageTableTest, EveryTableIsCompleteAndWellFormed)
{
  LanguageTable table;
  // Requiring more than 300 English numbers keeps an empty or half-loaded English table from
  // making every comparison below pass trivially.
  const QList<int> english = table.numbers(QStringLiteral("English (US)"));
  ASSERT_GT(english.size(), 300);
  const QSet<int> englishSet(english.begin(), english.end());
  for (const auto& language : LanguageTable::registeredLanguages()) {
    SCOPED_TRACE(language.name.toStdString());
    // Load errors are joined one per line into the failure message.
    EXPECT_TRUE(table.loadErrors(language.name).isEmpty())
        << table.loadErrors(language.name).join(QLatin1Char('\n')).toStdString();
    const QList<int> own = table.numbers(language.name);
    const QSet<int> ownSet(own.begin(), own.end());
    // English minus own gives numbers the language lacks, and own minus English gives numbers with
    // no English text. For English {1,2,631} and own {1,631,700}, missing is {2} and extra is
    // {700}.
    QList<int> missing = (englishSet - ownSet).values();
    // Dialog texts (from kFirstDialogText on) may stay English in a language; every other entry is required.
    missing.removeIf([](int number) { return number >= qv::lang::kFirstDialogText; });
    QList<int> extra = (ownSet - englishSet).values();
    // Sorting keeps the printed lists stable, since QSet values come in no fixed order.
    std::sort(missing.begin(), missing.end());
    std::sort(extra.begin(), extra.end());
    EXPECT_TRUE(missing.isEmpty()) << "missing: " << names(missing).toStdString();
    EXPECT_TRUE(extra.isEmpty()) << "not in English: " << names(extra).toStdString();
    // The file's metadata must repeat the registered name, the charset as a decimal string, and
    // the direction as "rtl" or "ltr".
    const auto meta = table.metadata(language.name);
    EXPECT_EQ(meta.value("name"), language.name);
    EXPECT_EQ(meta.value("charset"), QString::number(language.charset));
    EXPECT_EQ(meta.value("direction"), language.rightToLeft ? "rtl" : "ltr");
  }
}

// Where English splits a hint into short hint and status text, every language must too; a caption has an
// accelerator exactly when the English one has; "..." (opens a dialog) is kept; no entry is empty.
TEST(LanguageTableTest, TranslationsKeepHintSplitAndAccelerators)
{
  // The loop runs over English numbers, so a number found only in a translation is not checked
  // here; the completeness test reports those.
  LanguageTable table;
  const QList<int> english = table.numbers(QStringLiteral("English (US)"));
  for (const auto& language : LanguageTable::registeredLanguages()) {
    SCOPED_TRACE(language.name.toStdString());
    ASSERT_TRUE(table.switchTo(language.name).ok);
    for (int number : english) {
      // englishText still returns the English entry while another language is current, so both
      // texts compare directly.
      const QString en = table.englishText(number);
      const QString own = table.text(number);
      EXPECT_FALSE(own.trimmed().isEmpty()) << number;
      // Equal bar counts keep the split between short hint and status text; a translation of
      // "Open|Opens..." without a bar fails here.
      EXPECT_EQ(own.count(u'|'), en.count(u'|')) << number << " " << own.toStdString();
      if (en.contains(u'|')) {
        // Where there is a split, both halves must be non-empty, so "|Opens" and "Open|" both
        // fail.
        EXPECT_FALSE(qv::shortHint(own).trimmed().isEmpty()) << number;
        EXPECT_FALSE(qv::statusHint(own).trimmed().isEmpty()) << number;
      }
      EXPECT_LE(ampersandMarkers(own), 1) << number << " " << own.toStdString();
      // With the line above, a caption holds at most one marker and exactly as many as English, so
      // no caption gains or loses an accelerator.
      EXPECT_EQ(ampersandMarkers(own), ampersandMarkers(en)) << number << " " << own.toStdString();
      EXPECT_EQ(own.endsWith(QStringLiteral("...")), en.endsWith(QStringLiteral("..."))) << number;
      // A "%s" placeholder must appear in both texts or in neither.
      EXPECT_EQ(own.contains(QStringLiteral("%s")), en.contains(QStringLiteral("%s"))) << number;
    }
  }
}

// Removes "&&" pairs first, then returns the lower-cased character after the first "&", or a null
// QChar if there is none. "Date && &Time" gives 't'; a trailing "&" gives null.
QChar acceleratorOf(const QString& caption)
{
  QString text = caption;
  text.remove(QStringLiteral("&&"));
  const qsizetype at = text.indexOf(u'&');
  return at >= 0 && at + 1 < text.size() ? text[at + 1].toLower() : QChar();
}

// The main menu's own captions (File, Edit, Font, Paragraph, Format, Insert, View, Tools, Table, Help): two
// of them with the same accelerator would make Alt+letter ambiguous.
TEST(LanguageTableTest, MainMenuAcceleratorsAreDistinctInEveryLanguage)
{
  LanguageTable table;
  // The order decides only which number of a clashing pair is reported first.
  const int menus[] = {1, 2, 4, 5, 3, 6, 11, 12, 7, 9};
  for (const auto& language : LanguageTable::registeredLanguages()) {
    ASSERT_TRUE(table.switchTo(language.name).ok);
    // Maps each accelerator to the first menu number that used it, so a clash names both numbers.
    // Because acceleratorOf lower-cases, 'F' and 'f' count as the same key.
    QHash<QChar, int> seen;
    for (int number : menus) {
      const QChar accelerator = acceleratorOf(table.text(number));
      EXPECT_FALSE(accelerator.isNull()) << language.name.toStdString() << " " << number;
      EXPECT_FALSE(seen.contains(accelerator))
          << language.name.toStdString() << ": " << number << " and " << seen.value(accelerator);
      seen.insert(accelerator, number);
    }
  }
}

TEST(LanguageTableTest, ProgramEntriesAreThereInEnglishAsGiven)
{
  LanguageTable table;
  // Every number from 631 to 672 needs English text; the rows below pin exact texts for a sample.
  for (int n = 631; n <= 672; ++n)
    EXPECT_FALSE(table.text(n).isEmpty()) << n;
  const QList<QPair<int, QString>> rows = {
      {631, "Recent"}, {633, "Convert to Pdf"}, {646, "Language"}, {651, "Ready"}, {666, "Preferences"},
      {672, "Change Path..."}, {1, "&File"}, {10, "E&xit"}, {17, "C&ell Borders"}, {20, "&Open..."},
      {21, "Open|Opens a document from disk"},
      {35, "Page Setup|Sets margins, paper size, orientation, source, headers and footers"},
      {130, "Select &Table"}, {189, "Spell Check|Checks the spelling"},
      {191, "Thesaurus|Provides synonyms for the selected word"}, {204, "OK"}, {205, "Cancel"},
      {293, "St&retched"}, {588, "Margins (millimeters)"}, {593, "&Bottom:"}};
  for (const auto& [number, text] : rows)
    EXPECT_EQ(table.text(number), text) << number;
  // Entry 660 is checked only by its opening words.
  EXPECT_TRUE(table.text(660).startsWith("PDF Extractor will attempt"));
}

// The named numbers must point at the texts their names promise.
TEST(LanguageTableTest, NamedEntriesPointAtTheirEnglishTexts)
{
  namespace L = qv::lang;
  LanguageTable table;
  // A constant off by one number would show the neighbouring text and fail here. "Date && Time"
  // shows that a literal ampersand is stored doubled.
  const QList<QPair<int, QString>> rows = {
      {L::MenuFont, "Fo&nt"}, {L::MenuTools, "Too&ls"}, {L::CellBorders, "C&ell Borders"},
      {L::SaveAs, "Save &As..."}, {L::Stretched, "St&retched"}, {L::MarginLeft, "&Left:"},
      {L::Ready, "Ready"}, {L::ChangePath, "Change Path..."}, {L::ToolbarFileOperations, "File Operations"},
      {L::ToolbarEditorArea, "Editor Area"}, {L::ToolbarEditor, "Editor"}, {L::MailMerge, "Mail Merge"},
      {L::StatusBar, "Status Bar"}, {L::ConvertButton, "Con&vert"},
      {L::ConvertHint, "Convert|Converts current file to Acrobat PDF Format"}, {L::ChartHint, "Insert Chart Image"},
      {L::DateAndTime, "Date && Time"}, {L::DelimitedTable, "Delimited Table..."}, {L::ChartMenu, "&Chart..."},
      {L::WordCount, "Word Count"}, {L::Pim, "PIM"}, {L::WordDocument, "Word Document"},
      {L::QuorvaleHelp, "Quorvale Help"}, {L::LinkFormat, "Link: \"%s\""},
      {L::ChooseLanguageCaption, "Choose Language"}, {L::ChooseLanguageLabel, "&Language:"},
      {L::RulerFirst, "Move Table Column"}, {L::RulerLast, "Word Bar align"}};
  for (const auto& [number, text] : rows)
    EXPECT_EQ(table.text(number), text) << number;
}

TEST(LanguageTableTest, ActionsHaveCaptionsAndHints)
{
  LanguageTable table;
  const QStringList actions = LanguageTable::actionNames();
  // Each of the 92 actions has a caption number and a hint number, and the used set rejects a
  // number already taken by an earlier action.
  EXPECT_EQ(actions.size(), 92);
  QSet<int> used;
  for (const QString& action : actions) {
    SCOPED_TRACE(action.toStdString());
    const auto numbers = LanguageTable::actionTextNumbers(action);
    ASSERT_TRUE(numbers.has_value());
    EXPECT_FALSE(used.contains(numbers->caption));
    EXPECT_FALSE(used.contains(numbers->hint));
    used.insert(numbers->caption);
    used.insert(numbers->hint);
    EXPECT_FALSE(table.caption(action).isEmpty());
    EXPECT_TRUE(table.hint(action).contains(u'|'));
  }
  EXPECT_EQ(table.caption("rvActionNew1"), "&New");
  EXPECT_EQ(table.hint("rvActionColor1"), "Background|Changes a background color of the document");
  EXPECT_EQ(table.hint("rvActionParaList1"), "Bullets and Numbering|Applies bullets or numbering to the paragraphs");
  // An unknown action name yields an empty caption rather than an error.
  EXPECT_TRUE(table.caption("rvActionNoSuchThing1").isEmpty());
}

TEST(LanguageTableTest, SwitchingChangesTextsAndSignals)
{
  LanguageTable table;
  QStringList signalled;
  // Collecting the names checks for exactly one emission, carrying the new name.
  QObject::connect(&table, &LanguageTable::languageChanged, [&](const QString& n) { signalled.append(n); });
  EXPECT_EQ(table.current(), "English (US)");
  ASSERT_TRUE(table.switchTo("Russian").ok);
  EXPECT_EQ(table.current(), "Russian");
  EXPECT_EQ(table.charset(), 204);
  EXPECT_EQ(signalled, QStringList{"Russian"});
  EXPECT_EQ(table.text(1), QString::fromUtf8("&Файл"));
  EXPECT_NE(table.caption("rvActionNew1"), "&New");
  // Entry 631 must contain one of two Cyrillic letters, which shows it is translated without
  // pinning the wording.
  EXPECT_TRUE(table.text(631).contains(QChar(0x0430)) || table.text(631).contains(QChar(0x043E)));
  ASSERT_TRUE(table.switchTo("Chinese (Big5)").ok);
  EXPECT_EQ(table.charset(), 136);
  EXPECT_EQ(qv::writingSystemForCharset(table.charset()), QFontDatabase::TraditionalChinese);
  ASSERT_TRUE(table.switchTo("Farsi").ok);
  EXPECT_TRUE(table.currentLanguage().rightToLeft);
}

TEST(LanguageTableTest, UnknownNameFailsAndKeepsTheLanguage)
{
  LanguageTable table;
  ASSERT_TRUE(table.switchTo("German").ok);
  int signalled = 0;
  QObject::connect(&table, &LanguageTable::languageChanged, [&] { ++signalled; });
  // Lookup is exact: the spell checker's name "Deutsch", a lower-case "russian" and the empty name
  // all fail. Each failure names the input, and none changes the language or emits the signal.
  for (const QString name : {"Klingon", "Deutsch", "russian", ""}) {
    const auto result = table.switchTo(name);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Invalid language: " + name);
  }
  EXPECT_EQ(table.current(), "German");
  EXPECT_EQ(signalled, 0);
}

// Fixture for a LanguageTable built from a folder path. write puts raw bytes into a named file
// inside a temporary folder that is removed with the fixture.
class TableFolder : public ::testing::Test {
protected:
  void write(const QString& name, const QByteArray& bytes)
  {
    QFile file(m_dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QTemporaryDir m_dir;
};

TEST_F(TableFolder, MissingEntryFallsBackToEnglish)
{
  write("en-US.lang", "1\t&File\n2\t&Edit\n631\tRecent\n");
  // The Russian file names itself through "@name" and defines only entry 1.
  write("ru-RU.lang", "@name\tRussian\n1\t&\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB\n");
  LanguageTable table(m_dir.path());
  ASSERT_TRUE(table.switchTo("Russian").ok);
  EXPECT_EQ(table.text(1), QString::fromUtf8("&Файл"));
  // Entry 2 falls back to English while hasOwnText reports that Russian lacks it; a number known
  // to neither file, such as 999, gives an empty string.
  EXPECT_EQ(table.text(2), "&Edit");
  EXPECT_FALSE(table.hasOwnText(2));
  EXPECT_EQ(table.text(631), "Recent");
  EXPECT_EQ(table.text(999), QString());
}

TEST_F(TableFolder, UnreadableTableFailsTheSwitch)
{
  write("en-US.lang", "1\t&File\n");
  LanguageTable table(m_dir.path());
  // Only the English file exists, so the switch to Polish fails with a message naming it and the
  // default stays current.
  const auto result = table.switchTo("Polish");
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.message.contains("Polish"));
  EXPECT_EQ(table.current(), "English (US)");
}

TEST(LanguageFileTest, ReadsEntriesEscapesAndReportsBadLines)
{
  // The input packs one case per line: a BOM, CRLF endings, a comment, metadata, escapes, a blank
  // line, an empty text, a non-number, a missing tab, a duplicate, a negative number and extra
  // tabs.
  const QByteArray bytes = "\xEF\xBB\xBF# comment\r\n@name\tX\r\n"
                           "1\tA\\tB\\nC\\\\D\\x\n"
                           "\n"
                           "2\t\n"
                           "abc\tnot a number\n"
                           "3 no tab\n"
                           "1\tagain\n"
                           "-4\tnegative\n"
                           "5\tkeeps\ttabs after the first\n";
  const qv::LanguageFile file = qv::parseLanguageFile(bytes);
  EXPECT_EQ(file.metadata.value("name"), "X");
  EXPECT_EQ(file.entries.value(1), "A\tB\nC\\D\\x");
  EXPECT_TRUE(file.entries.contains(2));
  // "2\t" is a valid entry with empty text, distinct from an absent number.
  EXPECT_EQ(file.entries.value(2), QString());
  EXPECT_EQ(file.entries.value(5), "keeps\ttabs after the first");
  // Three entries survive (1, 2 and 5), and the duplicate "1\tagain" does not replace the first
  // text.
  EXPECT_EQ(file.entries.size(), 3);
  ASSERT_EQ(file.errors.size(), 4);
  EXPECT_TRUE(file.errors[0].startsWith("line 6:"));
  EXPECT_TRUE(file.errors[1].startsWith("line 7:"));
  EXPECT_TRUE(file.errors[2].contains("twice"));
  // Escaping and then unescaping returns the input, including a literal backslash-t next to a real
  // tab.
  EXPECT_EQ(qv::unescapeLanguageText(qv::escapeLanguageText("a\\t\tb\n")), "a\\t\tb\n");
}

TEST(LanguageFileTest, ActionMapRejectsMalformedRows)
{
  // Rows hold a name, a caption number and a hint number. "rvB" lacks the hint, "rvC" has a
  // non-number, and the second "rvA" repeats a name, which gives three errors. Only rvA is kept,
  // with its first numbers.
  const qv::ActionMap map = qv::parseActionMap("# c\nrvA\t1000\t1001\nrvB\t1002\nrvC\tx\t3\nrvA\t5\t6\n");
  EXPECT_EQ(map.order, QStringList{"rvA"});
  EXPECT_EQ(map.actions.value("rvA").hint, 1001);
  EXPECT_EQ(map.errors.size(), 3);
}

TEST(LanguageHintTest, SplitsAtTheBar)
{
  EXPECT_EQ(qv::shortHint("Open|Opens a document from disk"), "Open");
  EXPECT_EQ(qv::statusHint("Open|Opens a document from disk"), "Opens a document from disk");
  // Text without a bar serves as both the short hint and the status text.
  EXPECT_EQ(qv::shortHint("Ready"), "Ready");
  EXPECT_EQ(qv::statusHint("Ready"), "Ready");
}

} // namespace
