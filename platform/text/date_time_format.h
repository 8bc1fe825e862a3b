// Date and time insertion: the 25 numbered formats and a formatter for their notation (d/m/y/h/n/s, t/tt,
// AM/PM, a/p, quoted text). QtCore only; the clock and the names are injected.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace qv {

// Names and sub-formats the notation refers to. english() is the default: fixed English names, short time
// "h:mm AM/PM", long time "h:mm:ss AM/PM" (the US system settings).
struct DateTimeNames {
  QStringList shortDayNames;  // Sunday first, 7 entries ("Sun")
  QStringList longDayNames;   // Sunday first ("Sunday")
  QStringList shortMonthNames; // January first, 12 entries ("Mar")
  QStringList longMonthNames;  // "March"
  QString amText = QStringLiteral("AM");
  QString pmText = QStringLiteral("PM");
  QString shortTimeFormat = QStringLiteral("h:mm AM/PM"); // what "t" expands to, in this notation
  QString longTimeFormat = QStringLiteral("h:mm:ss AM/PM"); // what "tt" expands to

  static DateTimeNames english();
  // Names and time formats of a locale; its Qt time formats are translated into this notation.
  static DateTimeNames fromLocale(const QLocale& locale);
};

// The notation (letters case-insensitive unless noted):
//   d dd ddd dddd   day 5, 05, short day name, long day name
//   m mm mmm mmmm   month 3, 03, short name, long name ("MM" is month too) — but m/mm right after an hour
//                   specifier (h/hh, literal characters between allowed) is minutes
//   n nn            minutes; s ss seconds; yy yyyy year
//   h hh            hour; 12-hour when the format holds AM/PM, am/pm, A/P, a/p or ampm
//   AM/PM a/p       marker in the specifier's own case; ampm gives amText/pmText
//   t tt            short and long time format of the names
//   "text" 'text'   copied without the quotes; any other character is copied
QString formatDateTimeWith(const QString& format, const QDateTime& moment,
                           const DateTimeNames& names = DateTimeNames::english());

inline constexpr int kDateTimeFormatCount = 25;
inline constexpr int kStandardDateTimeKind = 24;

// The format text of number kind (0..24); "" outside the table.
QString dateTimeFormatOfKind(int kind);

// The moment formatted with the format of that number ("" for an unknown number).
QString FormatDateTimeByKind(int kind, const QDateTime& moment,
                             const DateTimeNames& names = DateTimeNames::english());

} // namespace qv
