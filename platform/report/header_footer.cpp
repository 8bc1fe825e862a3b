// Header and footer placement and drawing. No widgets.
#include "platform/report/header_footer.h"

#include <QPainter>
#include <QTextLayout>

#include <memory>

namespace qv {

namespace {

std::unique_ptr<QTextLayout> singleLine(const QString& text, const HeaderFooterSettings& band, QPaintDevice* device)
{
  // Building the font against the device makes its point size resolve at the device's resolution,
  // so height and width come out in the device's units.
  auto layout = std::make_unique<QTextLayout>(text, QFont(band.font, device), device);
  QTextOption option;
  // NoWrap keeps the whole text on one line however wide it is.
  option.setWrapMode(QTextOption::NoWrap);
  layout->setTextOption(option);
  // One format range over the whole text gives all of it the band's colour.
  QTextLayout::FormatRange colour;
  colour.start = 0;
  colour.length = int(text.size());
  colour.format.setForeground(band.color);
  layout->setFormats({colour});
  layout->beginLayout();
  QTextLine line = layout->createLine();
  if (line.isValid())
    line.setPosition(QPointF(0, 0));
  layout->endLayout();
  return layout;
}

} // namespace

bool isBandPrinted(const HeaderFooterSettings& band, int pageNo)
{
  if (band.text.isEmpty())
    return false;
  // Page 1 prints the band only when printOnFirstPage is set; every other page prints it whenever
  // the text is not empty.
  return pageNo != 1 || band.printOnFirstPage;
}

BandText::BandText(const QString& text, const HeaderFooterSettings& band, QPaintDevice* device)
    : m_layout(singleLine(text, band, device)), m_alignment(band.alignment)
{
  // With no line laid out, height and width stay 0.
  if (m_layout->lineCount() == 0)
    return;
  m_height = m_layout->lineAt(0).height();
  m_width = m_layout->lineAt(0).naturalTextWidth();
}

BandText::~BandText() = default;

void BandText::draw(QPainter* painter, const QRectF& rect) const
{
  qreal x = rect.left();
  // Centring text 200 wide in a rect from x 100 and 500 wide starts it at 250; text wider than the
  // rect starts left of it.
  if (m_alignment == int(BandAlignment::Right))
    x = rect.right() - m_width;
  else if (m_alignment == int(BandAlignment::Center))
    x = rect.left() + (rect.width() - m_width) / 2;
  m_layout->draw(painter, QPointF(x, rect.top()));
}

QRectF headerRect(const QRectF& textRect, qreal h, int resolution)
{
  // Integer division: 600 dpi gives a gap of 30, 72 dpi a gap of 3.
  const int gap = resolution / 20;
  return QRectF(QPointF(textRect.left(), textRect.top() - h - gap), QPointF(textRect.right(), textRect.top() - gap));
}

QRectF footerRect(const QRectF& textRect, qreal h, int resolution)
{
  const int gap = resolution / 20;
  return QRectF(QPointF(textRect.left(), textRect.bottom() + gap),
                QPointF(textRect.right(), textRect.bottom() + gap + h));
}

} // namespace qv
