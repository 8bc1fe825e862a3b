// Painting, zooming and the mouse selection of the picture view.
#include "imagetools/picture_view.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace qv::imagetools {

namespace {

constexpr int kSquare = 8;

QPixmap chessboardTile()
{
  QPixmap tile(2 * kSquare, 2 * kSquare);
  tile.fill(Qt::white);
  QPainter p(&tile);
  const QColor grey(0xe0, 0xe0, 0xe0);
  p.fillRect(kSquare, 0, kSquare, kSquare, grey);
  p.fillRect(0, kSquare, kSquare, kSquare, grey);
  return tile;
}

} // namespace

PictureView::PictureView(QWidget* parent) : QAbstractScrollArea(parent)
{
  // Mouse tracking stays off, so mouseMoveEvent only arrives while a button is held, which is all
  // the selection drag needs.
  setObjectName(QStringLiteral("ImageEnView1"));
  viewport()->setMouseTracking(false);
  viewport()->setCursor(Qt::CrossCursor);
  setMinimumSize(80, 80);
}

// Emits selectionChanged every time, because the old selection is dropped whatever it was; fit
// runs before updateScrollBars so the ranges match the fitted zoom.
void PictureView::setImage(const QImage& image)
{
  m_image = image;
  m_selection = QRect();
  m_selecting = false;
  if (m_autoFit)
    fit();
  updateScrollBars();
  viewport()->update();
  emit selectionChanged();
}

void PictureView::clear()
{
  setImage(QImage());
}

void PictureView::setZoom(double percent)
{
  // The negated comparison rejects zero, negatives and NaN alike; any positive value passes, with
  // no upper bound here.
  if (!(percent > 0))
    return;
  m_zoom = percent;
  updateScrollBars();
  viewport()->update();
}

void PictureView::setAutoFit(bool on)
{
  m_autoFit = on;
  if (on)
    fit();
}

// Takes the smaller ratio so the whole picture shows: a 400 by 300 viewport and an 800 by 400
// picture give 50 and 75, hence 50 %. A viewport side of 0 counts as 1.
void PictureView::fit()
{
  if (m_image.isNull())
    return;
  const QSize room = viewport()->size();
  const double sx = 100.0 * std::max(1, room.width()) / m_image.width();
  const double sy = 100.0 * std::max(1, room.height()) / m_image.height();
  setZoom(std::min(sx, sy));
}

void PictureView::setSelection(const QRect& rect)
{
  // Normalizing lets a rectangle with negative width still select; without a picture the
  // intersection is always empty.
  m_selection = rect.normalized().intersected(m_image.rect());
  viewport()->update();
  emit selectionChanged();
}

void PictureView::selectNone()
{
  setSelection(QRect());
}

void PictureView::setHint(const QString& text)
{
  setToolTip(text);
  viewport()->setToolTip(text);
}

// For example, a picture 300 wide on a 500 wide viewport starts at x 100; at 1200 wide it starts
// at minus the scroll value.
QRectF PictureView::pictureRect() const
{
  const double scale = m_zoom / 100.0;
  const QSizeF size(m_image.width() * scale, m_image.height() * scale);
  const QSize room = viewport()->size();
  // Centred while it fits, scrolled otherwise.
  const double x = size.width() <= room.width() ? (room.width() - size.width()) / 2 : -horizontalScrollBar()->value();
  const double y = size.height() <= room.height() ? (room.height() - size.height()) / 2 : -verticalScrollBar()->value();
  return {QPointF(x, y), size};
}

QPoint PictureView::toPicture(const QPoint& viewportPos) const
{
  const QRectF r = pictureRect();
  const double scale = m_zoom / 100.0;
  const int x = int(std::floor((viewportPos.x() - r.x()) / scale));
  const int y = int(std::floor((viewportPos.y() - r.y()) / scale));
  // The clamp goes up to width, not width minus 1, because the result is a pixel corner: at 200 %
  // with the picture at x 10, viewport x 15 gives floor(2.5) = 2.
  return {std::clamp(x, 0, m_image.width()), std::clamp(y, 0, m_image.height())};
}

void PictureView::updateScrollBars()
{
  const double scale = m_zoom / 100.0;
  const QSize room = viewport()->size();
  const int w = int(std::ceil(m_image.width() * scale));
  const int h = int(std::ceil(m_image.height() * scale));
  // The range is the scaled size minus the viewport, never below 0: an 800 wide picture at 150 %
  // is 1200 wide, so a 500 wide viewport scrolls 0…700.
  horizontalScrollBar()->setRange(0, std::max(0, w - room.width()));
  horizontalScrollBar()->setPageStep(room.width());
  verticalScrollBar()->setRange(0, std::max(0, h - room.height()));
  verticalScrollBar()->setPageStep(room.height());
}

void PictureView::paintEvent(QPaintEvent*)
{
  QPainter p(viewport());
  // Built on the first paint and shared by every view.
  static const QPixmap tile = chessboardTile();
  p.drawTiledPixmap(viewport()->rect(), tile);
  if (m_image.isNull())
    return;
  const QRectF target = pictureRect();
  // Smoothing only when shrinking, so enlarged pixels stay sharp squares.
  p.setRenderHint(QPainter::SmoothPixmapTransform, m_zoom < 100);
  p.drawImage(target, m_image);
  if (m_selection.isEmpty())
    return;
  const double scale = m_zoom / 100.0;
  const QRectF sel(target.x() + m_selection.x() * scale, target.y() + m_selection.y() * scale,
                   m_selection.width() * scale, m_selection.height() * scale);
  p.setPen(QPen(Qt::black, 1, Qt::DashLine));
  p.setBrush(QColor(0, 120, 215, 40));
  p.drawRect(sel.adjusted(0, 0, -1, -1));
}

void PictureView::resizeEvent(QResizeEvent* event)
{
  QAbstractScrollArea::resizeEvent(event);
  if (m_autoFit)
    fit();
  updateScrollBars();
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
  // Without a picture there is nothing to select, so the press goes to the base class and
  // m_selecting stays false.
  if (event->button() != Qt::LeftButton || m_image.isNull())
    return QAbstractScrollArea::mousePressEvent(event);
  m_selecting = true;
  m_anchor = toPicture(event->position().toPoint());
  m_selection = QRect();
  viewport()->update();
}

void PictureView::mouseMoveEvent(QMouseEvent* event)
{
  if (!m_selecting)
    return QAbstractScrollArea::mouseMoveEvent(event);
  // When the mouse ends on the anchor, the bottom-right lies left of and above the top-left, so
  // the rectangle is empty and a plain click clears the selection.
  const QPoint to = toPicture(event->position().toPoint());
  // Corners of pixels: from the smaller to the larger edge, so a drag either way covers the same pixels.
  m_selection = QRect(QPoint(std::min(m_anchor.x(), to.x()), std::min(m_anchor.y(), to.y())),
                      QPoint(std::max(m_anchor.x(), to.x()) - 1, std::max(m_anchor.y(), to.y()) - 1));
  viewport()->update();
}

void PictureView::mouseReleaseEvent(QMouseEvent* event)
{
  if (!m_selecting)
    return QAbstractScrollArea::mouseReleaseEvent(event);
  // The release position counts as the last drag point, and selectionChanged is emitted once for
  // the whole drag.
  mouseMoveEvent(event);
  m_selecting = false;
  emit selectionChanged();
}

void PictureView::contextMenuEvent(QContextMenuEvent* event)
{
  if (m_popup)
    m_popup->exec(event->globalPos());
}

void PictureView::scrollContentsBy(int, int)
{
  // pictureRect reads the scroll bars on every paint, so a repaint is all scrolling needs.
  viewport()->update();
}

} // namespace qv::imagetools
