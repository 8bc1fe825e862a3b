// The month calendar's drawing. No widgets.
#include "imagetools/month_view.h"

#include <QPainter>

namespace qv::imagetools {

namespace {

constexpr int kWeeks = 6;

QRectF cell(const QRectF& grid, int column, int row, int rows)
{
  const qreal w = grid.width() / 7;
  const qreal h = grid.height() / rows;
  return QRectF(grid.left() + column * w, grid.top() + row * h, w, h);
}

} // namespace

QFont MonthViewStyle::defaultDayHeadFont()
{
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(13);
  return font;
}

QFont MonthViewStyle::defaultDayFont()
{
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  return font;
}

QDate firstShownDay(QDate month, Qt::DayOfWeek firstDayOfWeek)
{
  const QDate first(month.year(), month.month(), 1);
  const int back = (first.dayOfWeek() - int(firstDayOfWeek) + 7) % 7;
  return first.addDays(-back);
}

QString monthCaption(QDate month, const QLocale& locale)
{
  return locale.toString(month, QStringLiteral("MMMM yyyy"));
}

void drawMonthView(QPainter& painter, const QRect& area, QDate month, const MonthViewStyle& style, QDate selected)
{
  if (!month.isValid() || area.isEmpty())
    return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(area, style.background);

  // Caption, day heads and weeks share the height: the caption and the heads one row each, weeks the rest.
  const QRectF all(area);
  const qreal headHeight = all.height() / (kWeeks + 2);
  const QRectF caption(all.left(), all.top(), all.width(), headHeight);
  const QRectF heads(all.left(), caption.bottom(), all.width(), headHeight);
  const QRectF weeks(all.left(), heads.bottom(), all.width(), all.bottom() + 1 - heads.bottom());

  QFont captionFont = style.dayHeadFont;
  captionFont.setBold(true);
  painter.setFont(captionFont);
  painter.setPen(style.dayHeadFontColor);
  painter.drawText(caption, Qt::AlignCenter, monthCaption(month, style.locale));

  painter.fillRect(heads, style.dayHeadColor);
  painter.setFont(style.dayHeadFont);
  for (int c = 0; c < 7; ++c) {
    const int day = (int(style.firstDayOfWeek) - 1 + c) % 7 + 1;
    painter.drawText(cell(heads, c, 0, 1), Qt::AlignCenter, style.locale.dayName(day, QLocale::ShortFormat));
  }

  const QDate start = firstShownDay(month, style.firstDayOfWeek);
  for (int i = 0; i < kWeeks * 7; ++i) {
    const QDate day = start.addDays(i);
    const QRectF box = cell(weeks, i % 7, i / 7, kWeeks);
    const bool offDay = day.month() != month.month();
    if (offDay)
      painter.fillRect(box, style.offDayColor);
    QFont font = style.dayFont;
    QColor color = style.dayFontColor;
    if (day == selected) {
      font.setBold(true);
      color = style.selectedDayColor;
    }
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box.adjusted(3, 2, -3, -2), Qt::AlignTop | Qt::AlignRight, QString::number(day.day()));
  }

  // Flat drawing: single grid lines, no bevels.
  painter.setPen(QPen(style.lineColor, 1));
  painter.drawRect(all.adjusted(0, 0, -1, -1));
  painter.drawLine(QLineF(heads.topLeft(), heads.topRight()));
  for (int r = 0; r < kWeeks; ++r) {
    const qreal y = cell(weeks, 0, r, kWeeks).top();
    painter.drawLine(QLineF(weeks.left(), y, weeks.right(), y));
  }
  for (int c = 1; c < 7; ++c) {
    const qreal x = cell(weeks, c, 0, kWeeks).left();
    painter.drawLine(QLineF(x, heads.top(), x, weeks.bottom()));
  }
  painter.restore();
}

QImage renderMonthView(QSize size, QDate month, const MonthViewStyle& style)
{
  QImage image(size, QImage::Format_RGB888);
  image.fill(style.background);
  QPainter painter(&image);
  drawMonthView(painter, image.rect(), month, style);
  return image;
}

} // namespace qv::imagetools
