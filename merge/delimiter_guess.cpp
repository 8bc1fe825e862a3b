// Delimiter guessing for delimited files. QtCore only.
#include "merge/delimiter_guess.h"

#include <QChar>

#include <algorithm>
#include <array>

namespace qv {

namespace {

// Codes 0–255 mapped through the system's upper-casing; a code whose capital lies outside the table
// (ÿ, µ) stays itself.
const std::array<char16_t, 256>& upperTable()
{
  static const std::array<char16_t, 256> table = [] {
    std::array<char16_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
      const char16_t up = QChar(char16_t(c)).toUpper().unicode();
      t[c] = up < 256 ? up : char16_t(c);
    }
    return t;
  }();
  return table;
}

inline char16_t upperOf(QChar c, const std::array<char16_t, 256>& table)
{
  const char16_t u = c.unicode();
  return u < 256 ? table[u] : c.toUpper().unicode();
}

} // namespace

int CountOccurrences(const QString& text, const QString& pattern)
{
  const qsizetype m = pattern.size();
  const qsizetype n = text.size();
  if (m == 0 || m > n)
    return 0;
  const auto& table = upperTable();
  QString upperPattern(m, Qt::Uninitialized);
  for (qsizetype j = 0; j < m; ++j)
    upperPattern[j] = QChar(upperOf(pattern.at(j), table));
  // Shifts are kept per low byte of the capital; sharing a slot only makes a shift shorter, never wrong.
  std::array<qsizetype, 256> shift;
  shift.fill(m);
  for (qsizetype j = 0; j + 1 < m; ++j)
    shift[upperPattern.at(j).unicode() & 0xFF] = m - 1 - j;

  const QChar* t = text.constData();
  int count = 0;
  qsizetype i = 0;
  while (i <= n - m) {
    qsizetype k = m - 1;
    while (k >= 0 && upperOf(t[i + k], table) == upperPattern.at(k).unicode())
      --k;
    if (k < 0) {
      ++count;
      i += m;
      continue;
    }
    i += shift[upperOf(t[i + m - 1], table) & 0xFF];
  }
  return count;
}

QString GuessDelimiter(const QString& firstLine, const QString& secondLine)
{
  const QString candidates[] = {QStringLiteral("\t"), QStringLiteral(","), QStringLiteral(";"),
                                QStringLiteral("|")};
  auto score = [&](const QString& c) {
    return std::min(CountOccurrences(firstLine, c), CountOccurrences(secondLine, c));
  };
  QString best = candidates[0];
  int bestCount = score(best);
  for (int i = 1; i < 4; ++i) {
    const int count = score(candidates[i]);
    if (count > bestCount) {
      best = candidates[i];
      bestCount = count;
    }
  }
  return best;
}

} // namespace qv
