// The page preview and the month view widget.
#include "imagetools/photo_print_widgets.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace qv::imagetools {

namespace {

// Grey space, in pixels, left on each side of the page; the canvas is the paper plus twice this.
constexpr int kBorder = 10; // grey surround of the page
constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 500;
constexpr int kZoomStep = 10;

// A light grey, one-pixel dotted outline with no fill, used for both the fixed page margin and the
// printer's unprintable edges.
void drawDottedRect(QPainter& painter, const QRectF& rect)
{
  QPen pen(QColor(0xC0, 0xC0, 0xC0), 1, Qt::DotLine);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect);
}

} // namespace

class PhotoPreview::Canvas : public QWidget {
public:
  explicit Canvas(PhotoPreview* preview) : QWidget(preview), m_preview(preview) {}
  // The page is drawn once per change, not on every scroll: stretching a large picture is slow.
  void invalidate()
  {
    // Dropping the cached paper makes the next paintEvent rebuild it with drawPaper; scrolling
    // alone reuses the cache.
    m_paper = QImage();
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    if (m_paper.isNull())
      m_paper = drawPaper();
    painter.drawImage(kBorder, kBorder, m_paper);
  }

private:
  QImage drawPaper() const
  {
    const PhotoPage& page = m_preview->page();
    const double ppi = m_preview->pixelsPerInch();
    // Sizes round up so the fractional page fits: an 8.5-inch width at 28.8 pixels per inch is
    // 244.8, so 245 pixels.
    QImage paper(int(std::ceil(page.widthInches() * ppi)), int(std::ceil(page.heightInches() * ppi)),
                 QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    drawPhotoPage(painter, page, ppi);
    const QRectF inPaper(0, 0, page.widthInches() * ppi, page.heightInches() * ppi);
    // The 0.25-inch page margin is drawn whatever the printer is.
    const double m = PhotoPreview::kPageMarginInches * ppi;
    drawDottedRect(painter, inPaper.adjusted(m, m, -m, -m));
    const QMarginsF& p = m_preview->printerMargins();
    // Null margins draw no second outline.
    if (!p.isNull())
      drawDottedRect(painter, inPaper.adjusted(p.left() * ppi, p.top() * ppi, -p.right() * ppi, -p.bottom() * ppi));
    return paper;
  }

  PhotoPreview* m_preview;
  QImage m_paper;
};

PhotoPreview::PhotoPreview(QWidget* parent) : QScrollArea(parent), m_canvas(new Canvas(this))
{
  setWidget(m_canvas);
  setAlignment(Qt::AlignCenter);
  setBackgroundRole(QPalette::Dark);
  resizeCanvas();
}

void PhotoPreview::setPage(const PhotoPage& page)
{
  m_page = page;
  resizeCanvas();
}

double PhotoPreview::pixelsPerInch() const
{
  // Logical DPI scaled by the zoom percent: 96 DPI at the default 30 gives 28.8 pixels per inch.
  return logicalDpiX() * m_zoom / 100.0;
}

void PhotoPreview::resizeCanvas()
{
  const double ppi = pixelsPerInch();
  // The canvas matches drawPaper's size plus the border on both sides, so the scroll area can
  // reach the whole page.
  m_canvas->resize(int(std::ceil(m_page.widthInches() * ppi)) + 2 * kBorder,
                   int(std::ceil(m_page.heightInches() * ppi)) + 2 * kBorder);
  m_canvas->invalidate();
}

void PhotoPreview::setZoom(int percent)
{
  // The fit methods can ask for anything, even a negative zoom when the viewport is smaller than
  // the border, so the value is clamped here.
  m_zoom = qBound(kMinZoom, percent, kMaxZoom);
  resizeCanvas();
}

void PhotoPreview::zoomIn()
{
  setZoom(m_zoom + kZoomStep);
}

void PhotoPreview::zoomOut()
{
  setZoom(m_zoom - kZoomStep);
}

int PhotoPreview::fittingZoom(double availablePixels, double inches) const
{
  // Floor keeps the page inside the viewport: 600 pixels high, an 11-inch page at 96 DPI gives
  // 58000 / 1056 = 54.9, so 54 percent.
  return int(std::floor((availablePixels - 2 * kBorder) * 100 / (inches * logicalDpiX())));
}

void PhotoPreview::fitHeight()
{
  setZoom(fittingZoom(viewport()->height(), m_page.heightInches()));
}

void PhotoPreview::fitWidth()
{
  setZoom(fittingZoom(viewport()->width(), m_page.widthInches()));
}

void PhotoPreview::fitWholePage()
{
  // The smaller zoom makes both the height and the width fit.
  setZoom(qMin(fittingZoom(viewport()->height(), m_page.heightInches()),
               fittingZoom(viewport()->width(), m_page.widthInches())));
}

void PhotoPreview::setPrinterMargins(const QMarginsF& inches)
{
  m_printerMargins = inches;
  // Margins change no size, so only the cached paper is redrawn.
  m_canvas->invalidate();
}

MonthViewWidget::MonthViewWidget(QWidget* parent) : QWidget(parent)
{
  setFocusPolicy(Qt::StrongFocus);
  setSelectedDate(QDate::currentDate());
}

void MonthViewWidget::setSelectedDate(QDate date)
{
  if (!date.isValid())
    return;
  m_selected = date;
  // Comparing the 1st of each month means moving days within one month repaints without emitting
  // monthChanged.
  const QDate month(date.year(), date.month(), 1);
  const bool changed = month != m_month;
  m_month = month;
  update();
  if (changed)
    emit monthChanged(m_month);
}

void MonthViewWidget::setStyle(const MonthViewStyle& style)
{
  m_style = style;
  update();
}

void MonthViewWidget::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  drawMonthView(painter, rect(), m_month, m_style, m_selected);
}

void MonthViewWidget::keyPressEvent(QKeyEvent* event)
{
  switch (event->key()) {
  case Qt::Key_Left:
    // Arrow keys move by a day or a week; stepping past the month's edge shows the next or
    // previous month through setSelectedDate.
    setSelectedDate(m_selected.addDays(-1));
    return;
  case Qt::Key_Right:
    setSelectedDate(m_selected.addDays(1));
    return;
  case Qt::Key_Up:
    setSelectedDate(m_selected.addDays(-7));
    return;
  case Qt::Key_Down:
    setSelectedDate(m_selected.addDays(7));
    return;
  case Qt::Key_PageUp:
    showPreviousMonth();
    return;
  case Qt::Key_PageDown:
    showNextMonth();
    return;
  default:
    QWidget::keyPressEvent(event);
  }
}

} // namespace qv::imagetools
