// Header and footer codes: page numbers shifted by the first page number, page count, date, time, and the
// ampersand rules.
#include "platform/report/page_codes.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// A fixed moment and the German locale make the &d and &t results fixed strings.
PageCodeContext context(int pageNo, int pageCount, int firstPageNumber = 1)
{
  PageCodeContext c;
  c.pageNo = pageNo;
  c.pageCount = pageCount;
  c.firstPageNumber = firstPageNumber;
  c.now = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
  c.locale = QLocale(QLocale::German, QLocale::Germany);
  return c;
}

struct CodeCase {
  const char* name;
  const char* text;
  int pageNo;
  int pageCount;
  int firstPageNumber;
  const char* expected;
};

// &p prints pageNo + firstPageNumber − 1, so page 3 with first number 5 gives 7. &P stays the
// plain page count. "&&" becomes one literal ampersand and uses up both characters, so in "&&p"
// the p is not read as a code. Unknown codes, uppercase D and T, and an ampersand at the end or
// before a blank are kept as written.
const CodeCase kCases[] = {
    {"dash-page-1", "- &p -", 1, 4, 1, "- 1 -"},
    {"dash-page-2", "- &p -", 2, 4, 1, "- 2 -"},
    {"first-number-5-page-1", "- &p -", 1, 4, 5, "- 5 -"},
    {"first-number-5-page-3", "- &p -", 3, 4, 5, "- 7 -"},
    {"count-not-shifted", "&p/&P", 1, 4, 5, "5/4"},
    {"page-of-count-full-stop", "Page &p of &P.", 2, 3, 1, "Page 2 of 3."},
    {"double-ampersand", "&&x", 1, 1, 1, "&x"},
    {"double-then-code", "&&&p", 2, 3, 1, "&2"},
    {"double-ampersand-before-p", "&&p", 2, 3, 1, "&p"},
    {"unknown-code-kept", "&q", 1, 1, 1, "&q"},
    {"unknown-then-code", "&q&p", 4, 9, 1, "&q4"},
    {"single-character", "X", 1, 1, 1, "X"},
    {"lone-ampersand-at-end", "Tom &", 1, 1, 1, "Tom &"},
    {"ampersand-blank", "A & B", 1, 1, 1, "A & B"},
    {"empty", "", 1, 1, 1, ""},
    {"codes-adjacent", "&p&P", 3, 12, 1, "312"},
    {"date", "&d", 1, 1, 1, "05.03.24"},
    {"time", "at &t", 1, 1, 1, "at 14:07"},
    {"upper-d-is-not-a-code", "&D&T", 1, 1, 1, "&D&T"},
};

} // namespace

TEST(PageCodes, ExpandsEveryCase)
{
  for (const CodeCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExpandPageCodes(QString::fromUtf8(c.text), context(c.pageNo, c.pageCount, c.firstPageNumber)),
              QString::fromUtf8(c.expected));
  }
}

TEST(PageCodes, DateAndTimeFollowTheLocalesShortFormats)
{
  PageCodeContext c = context(1, 1);
  c.locale = QLocale(QLocale::English, QLocale::UnitedStates);
  EXPECT_EQ(ExpandPageCodes("&d", c), c.locale.toString(QDate(2024, 3, 5), QLocale::ShortFormat));
  // The US result must differ from the German one, which shows the locale in the context is what
  // formats the date.
  EXPECT_NE(ExpandPageCodes("&d", c), ExpandPageCodes("&d", context(1, 1)));
}

TEST(PageCodes, DefaultsReadTheClockAndSystemLocale)
{
  // A default context reads the current date and the system locale.
  PageCodeContext c;
  const QString today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
  EXPECT_EQ(ExpandPageCodes("&d", c), today);
}
