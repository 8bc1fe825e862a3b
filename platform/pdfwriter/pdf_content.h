// A PDF content stream being written: graphics state, paths, colours, pictures and text operators with
// compact number formatting. QtGui value types only; knows nothing of files or resources beyond their names.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QTransform>

namespace qv::pdfwriter {

class PdfContentStream {
public:
  const QByteArray& data() const { return m_data; }
  bool isEmpty() const { return m_data.isEmpty(); }
  void clear() { m_data.clear(); }

  void save() { m_data += "q\n"; }
  void restore() { m_data += "Q\n"; }
  void concat(const QTransform& m);

  void appendPath(const QPainterPath& path);
  void rectangle(const QRectF& r);
  void moveTo(const QPointF& p);
  void lineTo(const QPointF& p);
  void fill(Qt::FillRule rule);
  void stroke() { m_data += "S\n"; }
  void clip(Qt::FillRule rule); // ends the path without painting

  void setFillColor(const QColor& c);
  void setStrokeColor(const QColor& c);
  void setLineWidth(qreal w);
  void setLineCap(Qt::PenCapStyle cap);
  void setLineJoin(Qt::PenJoinStyle join);
  void setMiterLimit(qreal limit);
  void setDash(const QList<qreal>& lengths, qreal phase);
  void setGraphicsState(const QByteArray& name);
  void drawXObject(const QByteArray& name);

  void beginText() { m_data += "BT\n"; }
  void endText() { m_data += "ET\n"; }
  void setFont(const QByteArray& name, qreal size);
  void setHorizontalScaling(qreal percent);
  void setTextMatrix(const QTransform& m);
  void setTextRenderMode(int mode);
  void setTextRise(qreal rise);
  // [<code> adjustment <code> …] TJ: adjustments in thousandths of the font size, positive moving left.
  void beginShow() { m_data += '['; }
  void showCode(const QByteArray& code);
  void showAdjustment(qreal thousandths);
  void endShow() { m_data += "] TJ\n"; }

  void number(qreal v);
  void operatorName(const char* op);

private:
  void matrix(const QTransform& m);
  void colorOperands(const QColor& c, const char* grey, const char* rgb);

  QByteArray m_data;
};

} // namespace qv::pdfwriter
