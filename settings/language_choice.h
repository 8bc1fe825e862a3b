// Storing and restoring the chosen interface language, and which interface language the spell checker and
// thesaurus take for it. Logic over the registry store; no widgets.
#pragma once

#include "settings/language_table.h"

#include <QString>

namespace qv {

// Key (under the current user) and value that hold the chosen language's name.
inline constexpr char kLanguageKeyPath[] = "Software\\Brightfold\\Quorvale";
inline constexpr char kLanguageValueName[] = "Language";

// OK of "Choose Language": switch to `name`, and only when that succeeds write it to "Language" (the key is
// created when missing). An unknown name changes and writes nothing.
LanguageSwitchResult applyLanguageChoice(LanguageTable& table, const QString& name);

// Start-up: switch to the stored "Language" when the value exists. A stored name the tables do not know
// leaves the current language (English at start-up) and returns "Invalid language: " + name; the stored
// value is left as it is. No value: ok, nothing changes.
LanguageSwitchResult restoreStoredLanguage(LanguageTable& table);

// The spell checker's and thesaurus's own interface languages, by their names ("Deutsch", "Czech", …,
// "English" for any other).
struct SpellInterfaceLanguages {
  QString spellChecker;
  QString thesaurus;
};

// The registered "German" selects "Deutsch" for both, as the spell checker lists German under that name.
SpellInterfaceLanguages spellInterfaceFor(const QString& languageName);

} // namespace qv
