// A month calendar drawn with QPainter: the month's caption, a row of short day names, and six weeks of day
// numbers in a grid, days of the neighbouring months as off days. Used for the calendar page and for the
// dialog's month view alike. QtGui only; no widgets.
#pragma once

#include <QColor>
#include <QDate>
#include <QFont>
#include <QImage>
#include <QLocale>

class QPainter;

namespace qv::imagetools {

struct MonthViewStyle {
  QColor background = Qt::white;
  QColor lineColor = Qt::gray;
  QColor dayHeadColor = QColor(0xC0, 0xC0, 0xC0); // silver
  QColor offDayColor = QColor(0xC0, 0xC0, 0xC0);
  QColor selectedDayColor = Qt::black;
  QFont dayHeadFont = defaultDayHeadFont(); // black 13-pixel Tahoma
  QColor dayHeadFontColor = Qt::black;
  QFont dayFont = defaultDayFont(); // black 11-pixel MS Sans Serif
  QColor dayFontColor = Qt::black;
  Qt::DayOfWeek firstDayOfWeek = Qt::Sunday;
  QLocale locale; // month and day names

  static QFont defaultDayHeadFont();
  static QFont defaultDayFont();
};

// The first day shown: the week start on or before the 1st of `month`'s month.
QDate firstShownDay(QDate month, Qt::DayOfWeek firstDayOfWeek);
// "MMMM yyyy" in the style's locale.
QString monthCaption(QDate month, const QLocale& locale);

// Draws `month` (any day of it) into `area`; `selected` is drawn in the selected-day colour when shown.
void drawMonthView(QPainter& painter, const QRect& area, QDate month, const MonthViewStyle& style,
                   QDate selected = {});
// The same into a new 24-bit bitmap of `size`.
QImage renderMonthView(QSize size, QDate month, const MonthViewStyle& style);

} // namespace qv::imagetools
