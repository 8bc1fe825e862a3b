// The image manager's picture view: one picture over a chessboard, zoomed 1…1000 % or fitted to the view,
// with a rectangular selection drawn by the mouse. Holds a copy of the picture; knows nothing of files.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QRect>

class QMenu;

namespace qv::imagetools {

class PictureView : public QAbstractScrollArea {
  Q_OBJECT
public:
  explicit PictureView(QWidget* parent = nullptr);

  const QImage& image() const { return m_image; }
  // Replaces the picture; the selection goes, the zoom stays (or is fitted again under auto-fit).
  void setImage(const QImage& image);
  void clear(); // blank: no picture, no selection
  bool isBlank() const { return m_image.isNull(); }

  // Zoom in percent; 1…1000 when set by hand, any positive value when fitted.
  double zoom() const { return m_zoom; }
  void setZoom(double percent);
  bool autoFit() const { return m_autoFit; }
  void setAutoFit(bool on); // on: fits now and on every resize
  void fit();

  // The selection in picture pixels; empty when there is none.
  QRect selection() const { return m_selection; }
  bool hasSelection() const { return !m_selection.isEmpty(); }
  void setSelection(const QRect& rect); // clipped to the picture
  void selectNone();

  // Shown on right click (the window's "Select None" and "Crop").
  void setPopupMenu(QMenu* menu) { m_popup = menu; }
  // The hint: on the view and its viewport, so it shows wherever the mouse rests.
  void setHint(const QString& text);

Q_SIGNALS:
  void selectionChanged();

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

private:
  QRectF pictureRect() const; // where the picture lies in viewport coordinates
  QPoint toPicture(const QPoint& viewportPos) const;
  void updateScrollBars();

  QImage m_image;
  double m_zoom = 100;
  bool m_autoFit = true;
  QRect m_selection;
  bool m_selecting = false;
  QPoint m_anchor;
  QMenu* m_popup = nullptr;
};

} // namespace qv::imagetools
