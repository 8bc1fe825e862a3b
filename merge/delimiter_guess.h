// Chooses the delimiter of a delimited file from its first two lines ("Best Guess"). QtCore only.
#pragma once

#include <QString>

namespace qv {

// Non-overlapping occurrences of pattern in text, ignoring letter case (Boyer–Moore–Horspool over an
// upper-case table of the 256 character codes, built once). An empty pattern counts 0.
int CountOccurrences(const QString& text, const QString& pattern);

// For Tab, comma, semicolon and "|" in this order takes the smaller of the counts in the two lines and keeps
// the first candidate with the strictly highest count; Tab when nothing occurs in both lines. Pass an empty
// second line for a file of one line.
QString GuessDelimiter(const QString& firstLine, const QString& secondLine);

} // namespace qv
