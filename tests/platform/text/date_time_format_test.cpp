// The 25 insertion formats and the notation's rules (month vs minute, 12-hour clock, quoted text).
#include "platform/text/date_time_format.h"

#include <gtest/gtest.h>

namespace {

// A fixed afternoon moment whose hour differs between the 24-hour and 12-hour clocks (14 against
// 2). Its minute and second are single digits, so the padding rules show in every expected string.
const QDateTime kAfternoon(QDate(2024, 3, 5), QTime(14, 7, 9));

struct KindCase {
  int kind;
  const char* expected;
};

TEST(DateTimeFormat, EveryKindAtTheAfternoonMoment)
{
  // Row order follows the kind number. Kind 20 is the shortest 12-hour form: the hour 2 with a
  // one-letter lower-case marker.
  const KindCase cases[] = {
    {0, "05-03-24"},
    {1, "05-03-2024"},
    {2, "Tuesday, 05 March 2024"},
    {3, "05 March 2024 (Tuesday)"},
    {4, "05 March 2024"},
    {5, "24/03/05"},
    {6, "2024/03/05"},
    {7, "March, 05"},
    {8, "March 05, 2024"},
    {9, "05 March"},
    {10, "05/Mar/24"},
    {11, "05/Mar/2024"},
    {12, "05/03/2024 14:07"},
    {13, "05 Mar 2024 14:07"},
    {14, "05 March 2024 2:07 PM"},
    {15, "Tuesday, 05 March 2024 14:07"},
    {16, "24-03-05"},
    {17, "2024-03-05"},
    {18, "2:07 PM"},
    {19, "2:07:09 PM"},
    {20, "2 p"},
    {21, "14:07"},
    {22, "02:07 PM"},
    {23, "Tuesday, 05 March 2024 at 2:07 PM"},
    {24, "Tuesday, 05 March 2024 2:07 PM"},
  };
  // Fails first if the table and kDateTimeFormatCount disagree, so adding a format kind forces a
  // matching row here.
  ASSERT_EQ(std::size(cases), size_t(qv::kDateTimeFormatCount));
  for (const KindCase& c : cases)
    EXPECT_EQ(qv::FormatDateTimeByKind(c.kind, kAfternoon), QString::fromUtf8(c.expected)) << "kind " << c.kind;
}

TEST(DateTimeFormat, UnknownKindsGiveNothing)
{
  // Both neighbours of the valid range 0 to 24 yield an empty QString rather than some fallback
  // format.
  EXPECT_EQ(qv::FormatDateTimeByKind(-1, kAfternoon), QString());
  EXPECT_EQ(qv::FormatDateTimeByKind(25, kAfternoon), QString());
}

struct NotationCase {
  const char* name;
  const char* format;
  QDateTime moment;
  const char* expected;
};

TEST(DateTimeFormat, NotationRules)
{
  // Five minutes past midnight: the 12-hour clock must show the hour as 12 and the 24-hour clock
  // as 00.
  const QDateTime midnight(QDate(2001, 12, 31), QTime(0, 5, 0));
  // Half past twelve, the boundary where the marker switches to PM.
  const QDateTime noon(QDate(2001, 1, 2), QTime(12, 30, 0));
  // The letter m means minute when an hour code came before it, even across literal characters
  // such as the colon, and month otherwise, so "mm:hh" at noon gives 01:12. Quoted text in either
  // quote kind is copied verbatim, and an unclosed quote copies the rest.
  const NotationCase cases[] = {
    {"single-digit-day-and-month", "d/m/yy", midnight, "31/12/01"},
    {"minute-after-hour-through-literals", "h:m", noon, "12:30"},
    {"month-when-no-hour-before", "mm:hh", noon, "01:12"},
    {"midnight-on-twelve-hour-clock", "h:mm am/pm", midnight, "12:05 am"},
    {"noon-is-pm", "hh:mm AM/PM", noon, "12:30 PM"},
    {"a/p-keeps-case", "h A/P", midnight, "12 A"},
    {"twenty-four-hour-without-marker", "hh", midnight, "00"},
    {"quoted-letters-are-copied", "\"dd mm\" d", noon, "dd mm 2"},
    {"single-quotes-too", "'at' h", noon, "at 12"},
    {"short-day-name", "ddd", noon, "Tue"},
    {"explicit-minutes-n", "nn:ss", noon, "30:00"},
    {"unknown-letters-copied", "x-Q", noon, "x-Q"},
    {"unclosed-quote-copies-rest", "d \"abc", noon, "2 abc"},
  };
  for (const NotationCase& c : cases)
    EXPECT_EQ(qv::formatDateTimeWith(QString::fromUtf8(c.format), c.moment), QString::fromUtf8(c.expected))
        << c.name;
}

TEST(DateTimeFormat, LocaleNamesAndTimeFormats)
{
  // Day and month names come from the given locale. "t" expands to that locale's short time
  // format, so one format string yields 14:07 in German and 2:07 PM for the United States.
  const qv::DateTimeNames german = qv::DateTimeNames::fromLocale(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(qv::formatDateTimeWith(QStringLiteral("dddd, d. mmmm"), kAfternoon, german),
            QStringLiteral("Dienstag, 5. März"));
  // German short time is 24-hour "HH:mm": no marker, minutes not months.
  EXPECT_EQ(qv::formatDateTimeWith(QStringLiteral("t"), kAfternoon, german), QStringLiteral("14:07"));
  const qv::DateTimeNames us = qv::DateTimeNames::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(qv::formatDateTimeWith(QStringLiteral("t"), kAfternoon, us), QStringLiteral("2:07 PM"));
}

} // namespace
