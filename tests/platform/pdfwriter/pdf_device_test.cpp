#include "platform/pdfwriter/pdf_paint_device.h"
#include "pdf_inspect.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv::pdfwriter;
using namespace qv::test;

TEST(PdfDevice, Smoke)
{
  for (auto mode : {FontEmbedding::WholeFont, FontEmbedding::WholeCharset, FontEmbedding::UsedGlyphs, FontEmbedding::NotEmbedded}) {
  PdfWriterOptions options;
  options.embedding = mode;
  PdfPaintDevice device(options, QSizeF(595, 842));
  QPainter p(&device);
  QFont f("DejaVu Sans");
  f.setPointSize(14);
  p.setFont(f);
  p.drawText(QPointF(72, 100), QStringLiteral("Hello Привет Καλημέρα 你好 fi ffl"));
  f.setFamily("Liberation Serif");
  f.setBold(true);
  p.setFont(f);
  p.drawText(QPointF(72, 140), QStringLiteral("Bold serif éüß €"));
  p.fillRect(QRectF(72, 200, 100, 50), Qt::red);
  p.setPen(QPen(Qt::blue, 3));
  p.drawEllipse(QRectF(200, 200, 80, 50));
  p.end();
  const QString path = QString("/tmp/proto/smoke%1.pdf").arg(int(mode));
  ASSERT_TRUE(device.save(path)) << device.errorString().toStdString();
  }
}
