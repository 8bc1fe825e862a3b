// The two drawing widgets of the Photo Package Printer: the page preview (the page model drawn at a zoom, with
// dotted margins) and the month view the user moves to the month to print. Drawing comes from photo_layout.h
// and month_view.h, so the preview shows what the printer gets.
#pragma once

#include "imagetools/month_view.h"
#include "imagetools/photo_layout.h"

#include <QMarginsF>
#include <QScrollArea>

namespace qv::imagetools {

class PhotoPreview : public QScrollArea {
  Q_OBJECT
public:
  explicit PhotoPreview(QWidget* parent = nullptr);

  void setPage(const PhotoPage& page);
  const PhotoPage& page() const { return m_page; }
  // Percent of the page's real size on the screen.
  int zoom() const { return m_zoom; }
  void setZoom(int percent); // limited to 10 … 500
  void zoomIn();
  void zoomOut();
  void fitHeight();
  void fitWidth();
  void fitWholePage();
  // The printer's unprintable edges, in inches, drawn dotted like the page margins.
  void setPrinterMargins(const QMarginsF& inches);
  QMarginsF printerMargins() const { return m_printerMargins; }

  static constexpr double kPageMarginInches = 0.25;

private:
  class Canvas;
  double pixelsPerInch() const; // at the current zoom
  void resizeCanvas();
  int fittingZoom(double availablePixels, double inches) const;

  PhotoPage m_page;
  int m_zoom = 30;
  QMarginsF m_printerMargins;
  Canvas* m_canvas = nullptr;
};

class MonthViewWidget : public QWidget {
  Q_OBJECT
public:
  explicit MonthViewWidget(QWidget* parent = nullptr);

  QDate month() const { return m_month; } // the 1st of the month shown
  QDate selectedDate() const { return m_selected; }
  void setSelectedDate(QDate date); // also shows its month
  void showNextMonth() { setSelectedDate(m_selected.addMonths(1)); }
  void showPreviousMonth() { setSelectedDate(m_selected.addMonths(-1)); }
  const MonthViewStyle& style() const { return m_style; }
  void setStyle(const MonthViewStyle& style);
  QSize sizeHint() const override { return {280, 200}; }

signals:
  void monthChanged(QDate month);

protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  QDate m_month;
  QDate m_selected;
  MonthViewStyle m_style;
};

} // namespace qv::imagetools
