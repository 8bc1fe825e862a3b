// Formats a moment in the date-time notation of the insertion formats. QtCore only.
#include "platform/text/date_time_format.h"

namespace qv {
namespace {

// Indexed directly by kind in dateTimeFormatOfKind. Lower-case "mm" right after an hour is read as
// minutes, so "hh:mm" gives minutes while "dd/mm/yyyy" gives the month.
const char* const kFormats[kDateTimeFormatCount] = {
  "dd-MM-yy", "dd-MM-yyyy", "dddd, dd mmmm yyyy", "dd mmmm yyyy (dddd)", "dd mmmm yyyy", "yy/mm/dd",
  "yyyy/mm/dd", "mmmm, dd", "mmmm dd, yyyy", "dd mmmm", "dd/mmm/yy", "dd/mmm/yyyy", "dd/mm/yyyy hh:mm",
  "dd mmm yyyy hh:mm", "dd mmmm yyyy h:mm AM/PM", "dddd, dd mmmm yyyy hh:mm", "yy-MM-dd", "yyyy-MM-dd", "t",
  "tt", "h a/p", "hh:mm", "hh:mm AM/PM", "dddd, dd mmmm yyyy \"at\" h:mm AM/PM",
  "dddd, dd mmmm yyyy h:mm AM/PM"};

// The field width passed to arg is a minimum, so padding only ever adds zeros on the left: 5 gives
// "05", and 2024 stays "2024".
QString number(int value, bool padded)
{
  return padded ? QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')) : QString::number(value);
}

// Compares the tail from position at, ignoring case. When at lies at or past the end, the tail is
// empty and the result is false.
bool startsWithCi(const QString& text, int at, const char* what)
{
  return text.mid(at).startsWith(QLatin1String(what), Qt::CaseInsensitive);
}

// Whether the hours of this format count on a 12-hour clock: a marker anywhere outside quoted text.
bool usesTwelveHourClock(const QString& format)
{
  // Holds the quote character that opened the current quoted stretch, and is null outside one. So
  // a marker inside quotes does not count: "\"am/pm\" hh" stays on the 24-hour clock.
  QChar quote;
  for (int i = 0; i < format.size(); ++i) {
    const QChar c = format.at(i);
    if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
      continue;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      quote = c;
      continue;
    }
    // Tried at every unquoted position. So "dd mmmm yyyy h:mm AM/PM" matches at its "AM/PM" and
    // makes every h in that format 12-hour.
    if (startsWithCi(format, i, "am/pm") || startsWithCi(format, i, "a/p") || startsWithCi(format, i, "ampm"))
      return true;
  }
  return false;
}

// A marker in the case the format wrote it: all lower case gives lower case, otherwise upper case.
QString markerInCaseOf(const QString& spec, const QString& upperText)
{
  // "am/pm" gives "pm", while "AM/PM" and the mixed "Am/Pm" both give "PM", because only an
  // all-lower-case spec equals its own toLower().
  return spec == spec.toLower() ? upperText.toLower() : upperText.toUpper();
}

// Keeps references to the moment and the names, so it must not outlive them; formatDateTimeWith
// uses it only as a temporary.
class Formatter {
public:
  Formatter(const QDateTime& moment, const DateTimeNames& names) : m_moment(moment), m_names(names) {}

  QString run(const QString& format, int depth)
  {
    QString out;
    // Decided per call of run, so a nested t or tt expansion picks its own clock from its own
    // format.
    const bool twelve = usesTwelveHourClock(format);
    // Literal and quoted characters leave last untouched, which is how "hh:mm" still reads its
    // "mm" as minutes across the colon. Each nested run starts with its own empty last.
    QChar last; // the last specifier letter, lower case
    for (int i = 0; i < format.size();) {
      const QChar c = format.at(i);
      const QChar lower = c.toLower();
      // An unterminated quote copies the rest of the format; i then becomes size + 1, which ends
      // the loop.
      if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
        const int close = format.indexOf(c, i + 1);
        const int end = close < 0 ? format.size() : close;
        out += format.mid(i + 1, end - i - 1);
        i = end + 1;
        continue;
      }
      // The run of the same letter, ignoring case, is measured for every character: "MMmm" gives
      // 4. The default and 'a' cases consume their own length rather than run.
      int run = 1;
      while (i + run < format.size() && format.at(i + run).toLower() == lower)
        ++run;
      const int consumed = specifier(format, i, run, lower, twelve, depth, last, out);
      i += consumed;
    }
    return out;
  }

private:
  // Appends the expansion of the specifier at i and returns how many characters it used.
  int specifier(const QString& format, int i, int run, QChar lower, bool twelve, int depth, QChar& last,
                QString& out)
  {
    const QDate date = m_moment.date();
    const QTime time = m_moment.time();
    switch (lower.toLatin1()) {
    case 'd':
      // dayOfWeek counts Monday 1 through Sunday 7, and % 7 turns Sunday into 0 to fit the
      // Sunday-first lists. A run of 5 or more still gives the long name.
      out += run == 1 ? number(date.day(), false)
             : run == 2 ? number(date.day(), true)
             : run == 3 ? m_names.shortDayNames.value(date.dayOfWeek() % 7)
                        : m_names.longDayNames.value(date.dayOfWeek() % 7);
      last = lower;
      return run;
    case 'm':
      // Only m or mm becomes minutes after an hour: "h mmm" still gives the short month name.
      if (last == QLatin1Char('h') && run <= 2) {
        out += number(time.minute(), run == 2);
        last = QLatin1Char('n');
        return run;
      }
      out += run == 1 ? number(date.month(), false)
             : run == 2 ? number(date.month(), true)
             : run == 3 ? m_names.shortMonthNames.value(date.month() - 1)
                        : m_names.longMonthNames.value(date.month() - 1);
      last = lower;
      return run;
    case 'n':
      out += number(time.minute(), run >= 2);
      last = lower;
      return run;
    case 's':
      out += number(time.second(), run >= 2);
      last = lower;
      return run;
    case 'y':
      // A run of 1 or 2 gives two digits, so 2005 becomes "05"; a run of 3 or more gives the whole
      // year, so "yyy" also gives "2005".
      out += run <= 2 ? number(date.year() % 100, true) : QString::number(date.year());
      last = lower;
      return run;
    case 'h': {
      int hour = time.hour();
      // 0 becomes 12, 13 becomes 1, and 12 stays 12.
      if (twelve)
        hour = hour % 12 == 0 ? 12 : hour % 12;
      out += number(hour, run >= 2);
      last = lower;
      return run;
    }
    // The marker decides its own length. A lone 'a' that starts no marker is copied as a single
    // character.
    case 'a':
      return marker(format, i, out);
    case 't':
      // This holds nesting to one level: a t inside an expanded time format is copied as text, so
      // expansion cannot recurse without end.
      if (depth > 0) { // a time format that refers to itself: copy the letter
        out += format.mid(i, run);
        return run;
      }
      // A run of 1 gives the short time format, and any longer run gives the long one, so "ttt" is
      // the long time too. Setting last to 'n' keeps a following m as a month.
      out += run == 1 ? runNested(m_names.shortTimeFormat, depth) : runNested(m_names.longTimeFormat, depth);
      last = QLatin1Char('n');
      return run;
    // Any other character is copied one at a time. This includes an unquoted letter, so a bare
    // "at" would turn its t into the short time; format 23 quotes "at" for this reason.
    default:
      out += format.at(i);
      return 1;
    }
  }

  QString runNested(const QString& format, int depth) { return run(format, depth + 1); }

  int marker(const QString& format, int i, QString& out)
  {
    // Hours 12 to 23 are PM: 12:30 gives PM and 0:30 gives AM.
    const bool pm = m_moment.time().hour() >= 12;
    if (startsWithCi(format, i, "am/pm")) {
      out += markerInCaseOf(format.mid(i, 5), pm ? QStringLiteral("PM") : QStringLiteral("AM"));
      return 5;
    }
    if (startsWithCi(format, i, "a/p")) {
      out += markerInCaseOf(format.mid(i, 3), pm ? QStringLiteral("P") : QStringLiteral("A"));
      return 3;
    }
    if (startsWithCi(format, i, "ampm")) {
      // The locale texts are used exactly as given, with no case taken from the spec.
      out += pm ? m_names.pmText : m_names.amText;
      return 4;
    }
    out += format.at(i);
    return 1;
  }

  const QDateTime& m_moment;
  const DateTimeNames& m_names;
};

// Qt's time notation (H, m, AP, t …) into ours (h, n, AM/PM).
QString fromQtTimeFormat(const QString& qt)
{
  QString out;
  for (int i = 0; i < qt.size(); ++i) {
    const QChar c = qt.at(i);
    // A Qt single-quoted literal is rewritten as a double-quoted one, which run() copies without
    // the quotes.
    if (c == QLatin1Char('\'')) {
      const int close = qt.indexOf(c, i + 1);
      const int end = close < 0 ? qt.size() : close;
      out += QLatin1Char('"') + qt.mid(i + 1, end - i - 1) + QLatin1Char('"');
      i = end;
    } else if (c == QLatin1Char('H') || c == QLatin1Char('h')) {
      out += QLatin1Char('h');
    } else if (c == QLatin1Char('m')) {
      // Qt's m is always minutes, and it becomes n so that it can never be read as a month.
      out += QLatin1Char('n');
    } else if (c == QLatin1Char('A') || c == QLatin1Char('a')) {
      // "AP" becomes "AM/PM" and "ap" becomes "am/pm"; the following p or P is skipped by the
      // check below, so "h:mm AP" gives "h:nn AM/PM".
      out += c == QLatin1Char('A') ? QStringLiteral("AM/PM") : QStringLiteral("am/pm");
      if (i + 1 < qt.size() && qt.at(i + 1).toLower() == QLatin1Char('p'))
        ++i;
    } else if (c == QLatin1Char('t') || c == QLatin1Char('z')) {
      continue; // time zone and milliseconds have no counterpart
    } else {
      out += c;
    }
  }
  // Removes the blank that a dropped zone leaves at the end.
  return out.trimmed();
}

} // namespace

// Only the name lists are filled; amText, pmText and both time formats keep the member defaults.
DateTimeNames DateTimeNames::english()
{
  DateTimeNames names;
  names.shortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  names.longDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  names.shortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  names.longMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                          "July",    "August",   "September", "October", "November", "December"};
  return names;
}

DateTimeNames DateTimeNames::fromLocale(const QLocale& locale)
{
  DateTimeNames names;
  for (int day = 0; day < 7; ++day) {
    // Qt numbers Monday 1 through Sunday 7. Day 0 takes Qt's 7, so each list starts with Sunday,
    // matching dayOfWeek() % 7 in the formatter.
    const int qtDay = day == 0 ? 7 : day; // Qt counts Monday = 1
    names.shortDayNames << locale.dayName(qtDay, QLocale::ShortFormat);
    names.longDayNames << locale.dayName(qtDay, QLocale::LongFormat);
  }
  for (int month = 1; month <= 12; ++month) {
    names.shortMonthNames << locale.monthName(month, QLocale::ShortFormat);
    names.longMonthNames << locale.monthName(month, QLocale::LongFormat);
  }
  names.amText = locale.amText();
  names.pmText = locale.pmText();
  names.shortTimeFormat = fromQtTimeFormat(locale.timeFormat(QLocale::ShortFormat));
  names.longTimeFormat = fromQtTimeFormat(locale.timeFormat(QLocale::LongFormat));
  return names;
}

QString formatDateTimeWith(const QString& format, const QDateTime& moment, const DateTimeNames& names)
{
  // Depth 0 lets the format's t and tt expand once.
  return Formatter(moment, names).run(format, 0);
}

QString dateTimeFormatOfKind(int kind)
{
  // Any kind outside 0..24, negative ones included, gives an empty string rather than an
  // out-of-range read.
  if (kind < 0 || kind >= kDateTimeFormatCount)
    return {};
  return QString::fromLatin1(kFormats[kind]);
}

QString FormatDateTimeByKind(int kind, const QDateTime& moment, const DateTimeNames& names)
{
  const QString format = dateTimeFormatOfKind(kind);
  // Every table entry is non-empty, so an empty format can only mean an unknown kind.
  return format.isEmpty() ? QString() : formatDateTimeWith(format, moment, names);
}

} // namespace qv
