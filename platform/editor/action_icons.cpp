// Draws the action icons: style pixmaps, letter glyphs, alignment lines and table grids at 16 and 24 pixels.
#include "platform/editor/action_icons.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace qv::editor {

namespace {

const QColor kInk(40, 40, 48);
const QColor kAccent(32, 96, 176);

QIcon standardIcon(QStyle::StandardPixmap sp)
{
  return QApplication::style()->standardIcon(sp);
}

using Painter = void (*)(QPainter&, int size, const QString& arg);

QIcon drawnIcon(Painter paint, const QString& arg)
{
  QIcon icon;
  // Each icon gets pixmaps at 16, 24 and 32 pixels, cleared to transparent first, so QIcon can
  // pick the closest size.
  for (int size : {16, 24, 32}) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p, size, arg);
    icon.addPixmap(pm);
  }
  return icon;
}

// arg: the glyph, optionally prefixed by style letters "b", "i", "u", "s", "o" and a "|" ("bu|A").
void paintGlyph(QPainter& p, int size, const QString& arg)
{
  QString style;
  QString text = arg;
  // Without a bar, the whole arg is the glyph and no style letter applies.
  const int bar = arg.indexOf(QLatin1Char('|'));
  if (bar >= 0) {
    style = arg.left(bar);
    text = arg.mid(bar + 1);
  }
  QFont f(QStringLiteral("DejaVu Serif"));
  // A glyph of several characters gets half the icon size, a single one 80%; at 24 px that is 12
  // versus 19 pixels.
  f.setPixelSize(text.size() > 1 ? size * 5 / 10 : size * 8 / 10);
  f.setBold(style.contains(QLatin1Char('b')));
  f.setItalic(style.contains(QLatin1Char('i')));
  f.setUnderline(style.contains(QLatin1Char('u')));
  f.setStrikeOut(style.contains(QLatin1Char('s')));
  f.setOverline(style.contains(QLatin1Char('o')));
  p.setFont(f);
  // The letter c draws the glyph in the accent colour instead of ink.
  p.setPen(style.contains(QLatin1Char('c')) ? kAccent : kInk);
  p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, text);
  if (style.contains(QLatin1Char('k'))) // colour bar under the glyph
    p.fillRect(QRectF(size * 0.15, size * 0.82, size * 0.7, size * 0.14), QColor(200, 30, 30));
}

// arg: "left", "center", "right", "justify".
void paintAlign(QPainter& p, int size, const QString& arg)
{
  // Pen width grows with size: 1 px at 16, 2 px at 24 and 32.
  p.setPen(QPen(kInk, qMax(1, size / 12)));
  const qreal m = size * 0.15;
  const qreal full = size - 2 * m;
  // Five lines evenly spaced between the margins. Even-numbered lines are full width and odd ones
  // 60%, unless justify keeps all of them full.
  for (int i = 0; i < 5; ++i) {
    const qreal y = m + i * (size - 2 * m) / 4.0;
    const qreal w = (arg == QLatin1String("justify") || i % 2 == 0) ? full : full * 0.6;
    // Left alignment, and any arg not listed, starts every line at the margin.
    qreal x = m;
    if (arg == QLatin1String("center"))
      x = m + (full - w) / 2;
    else if (arg == QLatin1String("right"))
      x = m + full - w;
    p.drawLine(QPointF(x, y), QPointF(x + w, y));
  }
}

// arg: which part of a small 3×3 grid is drawn in the accent colour ("grid", "row", "col", "left", "all", ...).
void paintTable(QPainter& p, int size, const QString& arg)
{
  const qreal m = size * 0.12;
  const qreal cell = (size - 2 * m) / 3.0;
  p.setPen(QPen(QColor(150, 150, 160), 1));
  // Four lines each way draw the 3×3 grid in grey; the highlight below is painted over it.
  for (int i = 0; i <= 3; ++i) {
    p.drawLine(QPointF(m, m + i * cell), QPointF(size - m, m + i * cell));
    p.drawLine(QPointF(m + i * cell, m), QPointF(m + i * cell, size - m));
  }
  // Edge cases use a pen at least 2 px wide, while fills ignore the pen. An arg matching no case,
  // such as "grid", leaves the plain grid.
  p.setPen(QPen(kAccent, qMax(2, size / 10)));
  const QRectF box(m, m, size - 2 * m, size - 2 * m);
  // Row and column fills cover the middle row or column; "cell" fills the centre cell.
  if (arg == QLatin1String("row"))
    p.fillRect(QRectF(m, m + cell, box.width(), cell), kAccent);
  else if (arg == QLatin1String("col"))
    p.fillRect(QRectF(m + cell, m, cell, box.height()), kAccent);
  else if (arg == QLatin1String("left"))
    p.drawLine(box.topLeft(), box.bottomLeft());
  else if (arg == QLatin1String("right"))
    p.drawLine(box.topRight(), box.bottomRight());
  else if (arg == QLatin1String("top"))
    p.drawLine(box.topLeft(), box.topRight());
  else if (arg == QLatin1String("bottom"))
    p.drawLine(box.bottomLeft(), box.bottomRight());
  else if (arg == QLatin1String("all"))
    p.drawRect(box);
  else if (arg == QLatin1String("cell"))
    p.fillRect(QRectF(m + cell, m + cell, cell, cell), kAccent);
}

// arg: "printer", "preview" (printer with a lens) or "copy" (two sheets).
void paintShape(QPainter& p, int size, const QString& arg)
{
  // Shapes are laid out on a 16-unit grid scaled to the pixmap, so u is 1.5 at 24 px.
  const qreal u = size / 16.0;
  p.setPen(QPen(kInk, qMax(1.0, u)));
  if (arg == QLatin1String("copy")) {
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2 * u, 2 * u, 8 * u, 10 * u));
    p.drawRect(QRectF(6 * u, 5 * u, 8 * u, 10 * u));
    return;
  }
  // Any arg other than "copy" draws the printer, with paper going in and coming out.
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4 * u, 1.5 * u, 8 * u, 5 * u)); // paper in
  p.setBrush(QColor(190, 190, 200));
  p.drawRoundedRect(QRectF(1.5 * u, 6 * u, 13 * u, 6 * u), u, u);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4 * u, 10 * u, 8 * u, 4.5 * u)); // paper out
  if (arg == QLatin1String("preview")) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kAccent, 1.5 * u));
    p.drawEllipse(QPointF(10 * u, 10 * u), 3 * u, 3 * u);
    p.drawLine(QPointF(12.2 * u, 12.2 * u), QPointF(15 * u, 15 * u));
  }
}

const QHash<QString, QStyle::StandardPixmap>& standardIds()
{
  static const QHash<QString, QStyle::StandardPixmap> ids = {
    {QStringLiteral("new"), QStyle::SP_FileIcon},
    {QStringLiteral("open"), QStyle::SP_DialogOpenButton},
    {QStringLiteral("save"), QStyle::SP_DialogSaveButton},
    {QStringLiteral("undo"), QStyle::SP_ArrowBack},
    {QStringLiteral("redo"), QStyle::SP_ArrowForward},
    {QStringLiteral("find"), QStyle::SP_FileDialogContentsView},
    {QStringLiteral("delete"), QStyle::SP_DialogDiscardButton},
    {QStringLiteral("help"), QStyle::SP_DialogHelpButton},
    {QStringLiteral("info"), QStyle::SP_MessageBoxInformation},
    {QStringLiteral("folder"), QStyle::SP_DirIcon},
    {QStringLiteral("computer"), QStyle::SP_ComputerIcon},
  };
  return ids;
}

} // namespace

QIcon actionIcon(const QString& id)
{
  // Each id is built once and cached for the life of the process, including the null icon of an
  // unknown id.
  static QHash<QString, QIcon> cache;
  if (id.isEmpty())
    return {};
  const auto cached = cache.constFind(id);
  if (cached != cache.constEnd())
    return *cached;
  QIcon icon;
  const int colon = id.indexOf(QLatin1Char(':'));
  const QString kind = colon < 0 ? id : id.left(colon);
  const QString arg = colon < 0 ? QString() : id.mid(colon + 1);
  // Exact ids naming a style pixmap are checked before any prefix. Otherwise the text before the
  // first colon picks the painter and the rest becomes its arg; for example "align:center" draws
  // centred lines.
  if (standardIds().contains(id))
    icon = standardIcon(standardIds().value(id));
  else if (kind == QLatin1String("glyph"))
    icon = drawnIcon(paintGlyph, arg);
  else if (kind == QLatin1String("align"))
    icon = drawnIcon(paintAlign, arg);
  else if (kind == QLatin1String("draw"))
    icon = drawnIcon(paintShape, arg);
  else if (kind == QLatin1String("table"))
    icon = drawnIcon(paintTable, arg);
  cache.insert(id, icon);
  return icon;
}

} // namespace qv::editor
