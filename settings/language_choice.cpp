// Storing and restoring the chosen interface language; the spell checker's interface language. No widgets.
#include "settings/language_choice.h"

#include "platform/registry/registry.h"

#include <QStringList>

namespace qv {

LanguageSwitchResult applyLanguageChoice(LanguageTable& table, const QString& name)
{
  // The switch is tried first; a failed switch returns at once, so nothing is written for an
  // unknown name.
  LanguageSwitchResult result = table.switchTo(name);
  if (!result.ok)
    return result;
  Registry registry;
  // When the key cannot be opened or created, the language stays switched but is not stored, and
  // the result still reports success.
  if (registry.openKey(QString::fromLatin1(kLanguageKeyPath), /*canCreate=*/true)) {
    registry.writeString(QString::fromLatin1(kLanguageValueName), name);
    registry.flush();
  }
  return result;
}

LanguageSwitchResult restoreStoredLanguage(LanguageTable& table)
{
  Registry registry;
  // When the store is unavailable, start-up continues with the current language and reports
  // success.
  if (!registry.openKey(QString::fromLatin1(kLanguageKeyPath), /*canCreate=*/true))
    return {true, {}};
  const QString valueName = QString::fromLatin1(kLanguageValueName);
  if (!registry.valueExists(valueName))
    return {true, {}};
  // A stored name the table does not know produces switchTo's failure result; the stored value is
  // not removed.
  return table.switchTo(registry.readString(valueName));
}

SpellInterfaceLanguages spellInterfaceFor(const QString& languageName)
{
  static const QStringList spellerLanguages = {
      QStringLiteral("Czech"), QStringLiteral("Deutsch"), QStringLiteral("Dutch (NL)"),
      QStringLiteral("Francais"), QStringLiteral("Italian"), QStringLiteral("Norsk (Bokmål)"),
      QStringLiteral("Polish"), QStringLiteral("Portuguese (Brazilian)"), QStringLiteral("Russian"),
      QStringLiteral("Spanish"), QStringLiteral("Svenska")};
  static const QStringList thesaurusLanguages = {
      QStringLiteral("Czech"), QStringLiteral("Deutsch"), QStringLiteral("Italian"),
      QStringLiteral("Norsk (Bokmål)"), QStringLiteral("Polish"), QStringLiteral("Russian"),
      QStringLiteral("Svenska")};
  const QString english = QStringLiteral("English");
  // The registered "German" is renamed because both lists below spell it "Deutsch".
  const QString name = languageName == QLatin1String("German") ? QStringLiteral("Deutsch") : languageName;
  // Each list is checked separately. For example, "Francais" gives the speller "Francais" but the
  // thesaurus "English", since it appears only in the first list.
  return {spellerLanguages.contains(name) ? name : english, thesaurusLanguages.contains(name) ? name : english};
}

} // namespace qv
