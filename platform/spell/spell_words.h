// Splits a paragraph into the words the spell checker looks at, applying the options that skip text (quoted
// lines, Internet addresses), and classifies word shapes. QtCore only.
#pragma once

#include "platform/spell/spell_options.h"

#include <QList>
#include <QString>

namespace qv {

struct SpellWord {
  int start = 0;
  int length = 0;
  QString text;
  bool operator==(const SpellWord&) const = default;
};

// Surrounding characters that are neither letters nor digits removed ("hello," → "hello", "(don't)" →
// "don't"); inner apostrophes and hyphens stay.
QString stripWordPunctuation(const QString& word);

// The words of a paragraph (line separators inside it split lines): runs of letters, digits and marks with
// inner apostrophes (' ’) and hyphens. Lines skipped by quotedText and blank-separated chunks that are
// addresses (internetAddresses) give no words.
QList<SpellWord> spellWords(const QString& paragraph, const SpellOptions& options);

bool hasDigit(const QString& word);
// Two or more letters, every letter a capital: "NATO", "USA".
bool isAbbreviation(const QString& word);
// Two leading capitals then only small letters, at least three letters: "THe", "HEllo".
bool hasDualCapitals(const QString& word);
// A capital after the first letter beside small letters, not the dual-capital slip: "iPhone", "McKay".
bool hasMixedCapitals(const QString& word);

} // namespace qv
