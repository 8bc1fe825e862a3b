// Content stream operators. QtGui only.
#include "platform/pdfwriter/pdf_content.h"

#include <charconv>
#include <cmath>

namespace qv::pdfwriter {

// Writes v as a PDF number followed by one space, so operands can be appended back to back.
// Non-finite input becomes 0 and the value is rounded to four places: 2.5 comes out as "2.5000"
// and is cut to "2.5", 3 to "3", and 1.23456 to "1.2346".
void PdfContentStream::number(qreal v)
{
  if (!std::isfinite(v))
    v = 0;
  // Four decimals are a 1/10,000 of a unit: far below what a viewer or printer can show.
  const double rounded = std::round(v * 10000.0) / 10000.0;
  char buffer[48];
  // rounded == 0 turns -0.0 (from -0.00001, say) into 0.0, so "-0" is never written. A value too
  // long for 48 characters in fixed notation makes to_chars fail, and "0 " is written instead.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0 ? 0.0 : rounded, std::chars_format::fixed, 4);
  if (ec != std::errc()) {
    m_data += "0 ";
    return;
  }
  // Fixed notation with precision 4 always has a decimal point, so stripping zeros stops there and
  // never eats integer digits: "10.0000" becomes "10." and then "10".
  char* last = end;
  while (last > buffer && last[-1] == '0')
    --last;
  if (last > buffer && last[-1] == '.')
    --last;
  m_data.append(buffer, last - buffer);
  m_data += ' ';
}

void PdfContentStream::operatorName(const char* op)
{
  m_data += op;
  m_data += '\n';
}

// Six operands in PDF matrix order a b c d e f; the callers add cm or Tm after them.
void PdfContentStream::matrix(const QTransform& m)
{
  number(m.m11());
  number(m.m12());
  number(m.m21());
  number(m.m22());
  number(m.dx());
  number(m.dy());
}

void PdfContentStream::concat(const QTransform& m)
{
  matrix(m);
  operatorName("cm");
}

// QPainterPath stores a curve as one CurveToElement holding the first control point, followed by
// two CurveToDataElement entries holding the second control point and the end point. They are read
// together and skipped with i += 2. A data element on its own is ignored.
void PdfContentStream::appendPath(const QPainterPath& path)
{
  const int count = path.elementCount();
  for (int i = 0; i < count; ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    switch (e.type) {
    case QPainterPath::MoveToElement:
      number(e.x);
      number(e.y);
      m_data += "m\n";
      break;
    case QPainterPath::LineToElement:
      number(e.x);
      number(e.y);
      m_data += "l\n";
      break;
    case QPainterPath::CurveToElement:
      if (i + 2 >= count)
        return; // a malformed curve without its two data points
      number(e.x);
      number(e.y);
      number(path.elementAt(i + 1).x);
      number(path.elementAt(i + 1).y);
      number(path.elementAt(i + 2).x);
      number(path.elementAt(i + 2).y);
      m_data += "c\n";
      i += 2;
      break;
    case QPainterPath::CurveToDataElement:
      break;
    }
  }
}

void PdfContentStream::rectangle(const QRectF& r)
{
  number(r.x());
  number(r.y());
  number(r.width());
  number(r.height());
  m_data += "re\n";
}

void PdfContentStream::moveTo(const QPointF& p)
{
  number(p.x());
  number(p.y());
  m_data += "m\n";
}

void PdfContentStream::lineTo(const QPointF& p)
{
  number(p.x());
  number(p.y());
  m_data += "l\n";
}

void PdfContentStream::fill(Qt::FillRule rule)
{
  m_data += rule == Qt::OddEvenFill ? "f*\n" : "f\n";
}

void PdfContentStream::clip(Qt::FillRule rule)
{
  m_data += rule == Qt::OddEvenFill ? "W* n\n" : "W n\n";
}

// The 8-bit components are compared. Equal components give the one-operand grey operator, so
// QColor(128, 128, 128) becomes "0.502 g"; other colours take three operands. Converting to RGB
// first means any colour spec ends as grey or RGB.
void PdfContentStream::colorOperands(const QColor& c, const char* grey, const char* rgb)
{
  const QColor color = c.toRgb();
  if (color.red() == color.green() && color.green() == color.blue()) {
    number(color.redF());
    operatorName(grey);
    return;
  }
  number(color.redF());
  number(color.greenF());
  number(color.blueF());
  operatorName(rgb);
}

void PdfContentStream::setFillColor(const QColor& c)
{
  colorOperands(c, "g", "rg");
}

void PdfContentStream::setStrokeColor(const QColor& c)
{
  colorOperands(c, "G", "RG");
}

void PdfContentStream::setLineWidth(qreal w)
{
  number(w);
  operatorName("w");
}

void PdfContentStream::setLineCap(Qt::PenCapStyle cap)
{
  // PDF cap codes: 0 butt, 1 round, 2 projecting square; flat and any other style give 0.
  number(cap == Qt::RoundCap ? 1 : cap == Qt::SquareCap ? 2 : 0);
  operatorName("J");
}

void PdfContentStream::setLineJoin(Qt::PenJoinStyle join)
{
  number(join == Qt::RoundJoin ? 1 : join == Qt::BevelJoin ? 2 : 0);
  operatorName("j");
}

void PdfContentStream::setMiterLimit(qreal limit)
{
  number(std::max<qreal>(1, limit));
  operatorName("M");
}

// number() puts a space after each length, so {3, 2} with phase 0 becomes "[3 2 ] 0 d". An empty
// list gives "[] 0 d", a solid line.
void PdfContentStream::setDash(const QList<qreal>& lengths, qreal phase)
{
  m_data += '[';
  for (qreal l : lengths)
    number(l);
  m_data += "] ";
  number(phase);
  operatorName("d");
}

void PdfContentStream::setGraphicsState(const QByteArray& name)
{
  m_data += '/';
  m_data += name;
  m_data += " gs\n";
}

void PdfContentStream::drawXObject(const QByteArray& name)
{
  m_data += '/';
  m_data += name;
  m_data += " Do\n";
}

void PdfContentStream::setFont(const QByteArray& name, qreal size)
{
  m_data += '/';
  m_data += name;
  m_data += ' ';
  number(size);
  operatorName("Tf");
}

void PdfContentStream::setHorizontalScaling(qreal percent)
{
  number(percent);
  operatorName("Tz");
}

void PdfContentStream::setTextMatrix(const QTransform& m)
{
  matrix(m);
  operatorName("Tm");
}

void PdfContentStream::setTextRenderMode(int mode)
{
  number(mode);
  operatorName("Tr");
}

void PdfContentStream::setTextRise(qreal rise)
{
  number(rise);
  operatorName("Ts");
}

// Each byte becomes two upper-case hex digits, so bytes 0x01 0xAF give <01AF> and no string
// escaping is needed.
void PdfContentStream::showCode(const QByteArray& code)
{
  static const char hex[] = "0123456789ABCDEF";
  m_data += '<';
  for (const char byte : code) {
    m_data += hex[(uchar(byte) >> 4) & 0xF];
    m_data += hex[uchar(byte) & 0xF];
  }
  m_data += '>';
}

// The leading space separates the number from the hex string before it, and number() adds the
// space after it. A run therefore reads "[<0041> -120 <0042>] TJ".
void PdfContentStream::showAdjustment(qreal thousandths)
{
  m_data += ' ';
  number(thousandths);
}

} // namespace qv::pdfwriter
