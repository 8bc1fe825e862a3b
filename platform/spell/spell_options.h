// The spell checker's options, stored per user under the spell checker's key (shared with the live-spelling
// preference). QtCore and the settings store only.
#pragma once

#include <QString>

namespace qv {

// What each option does to the words of a text (true = the option is on):
struct SpellOptions {
  bool liveSpelling = true;      // mark misspellings while typing
  bool internetAddresses = true; // skip web and e-mail addresses (whole blank-separated chunks)
  bool quotedText = true;        // skip lines whose first non-blank character is the quote character ">"
  bool abbreviations = true;     // skip words of two or more letters, all capitals ("NATO")
  bool repeatedWords = true;     // flag a word equal (ignoring case) to the word before it with only blanks between
  bool mixedCapitals = true;     // skip words with inner capitals ("iPhone", "McKay"), but flag two leading
                                 // capitals followed by small letters ("THe") as a typing slip
  bool operator==(const SpellOptions&) const = default;
};

inline constexpr char kQuoteCharacter = '>';

// "Software\Brightfold\Quorvale\" + user name: the per-user key of the spell checker and of "_soLiveSpelling".
QString spellConfigKey(const QString& userName);

// Values under that key, "+" on and "-" off. A missing "_soLiveSpelling" (or any other text) counts as off, the
// rule the preferences use for the same value; the other options are on when missing.
SpellOptions readSpellOptions(const QString& userName);
// False when the store cannot be written.
bool writeSpellOptions(const QString& userName, const SpellOptions& options);

// The user name as a file-name part: characters other than letters, digits, "-", "_" and "." become "_", a
// leading "." too; "" gives "default". Keeps a user name from reaching outside the data folder.
QString safeUserFileName(const QString& userName);

// Where the user dictionary and the auto-correct list live: the application-data folder + "Brightfold/Quorvale".
QString defaultSpellDataFolder();

} // namespace qv
