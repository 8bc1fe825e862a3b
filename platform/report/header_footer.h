// The one-line header and footer of a printed page: whether a page gets them, where they sit and how they
// are drawn. QtGui only; no widgets.
#pragma once

#include "platform/report/page_settings.h"

#include <QRectF>
#include <QString>

#include <memory>

class QPainter;
class QPaintDevice;
class QTextLayout;

namespace qv {

enum class PageBand { Header, Footer };

// Skipped when empty, and on page 1 when not printed on the first page.
bool isBandPrinted(const HeaderFooterSettings& band, int pageNo);

// The one-line text as it would be drawn with the band's font on `device` (whose resolution the font's point
// size is taken at). Never wraps and never clips.
class BandText {
public:
  BandText(const QString& text, const HeaderFooterSettings& band, QPaintDevice* device);
  ~BandText();
  qreal height() const { return m_height; }
  qreal width() const { return m_width; }
  // Aligned left, right or centred across `rect`, its top at rect.top().
  void draw(QPainter* painter, const QRectF& rect) const;

private:
  std::unique_ptr<QTextLayout> m_layout;
  int m_alignment = 0;
  qreal m_height = 0;
  qreal m_width = 0;
};

// The band rectangles of a page whose text rectangle is textRect, for a text of height h, at `resolution`
// pixels per inch: the text sits resolution div 20 (1/20 inch) outside the text rectangle.
QRectF headerRect(const QRectF& textRect, qreal h, int resolution);
QRectF footerRect(const QRectF& textRect, qreal h, int resolution);

} // namespace qv
