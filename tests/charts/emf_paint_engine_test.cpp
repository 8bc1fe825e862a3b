// The EMF recorder on its own: what each kind of drawing becomes (text with its angle, gradient bands, pictures
// for what records cannot hold, clipping), checked record by record and by playing the file into a WMF.
#include "charts/emf_paint_engine.h"
#include "platform/document/emf_to_wmf.h"
#include "emf_records.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <gtest/gtest.h>

#include <functional>

using qv::charts::EmfPaintDevice;

namespace {

enum : quint32 {
  kIntersectClipRect = 30,
  kCreateBrush = 39,
  kStretchDiBits = 81,
  kFont = 82,
  kTextW = 84,
  kPolyline16 = 87,
  kPolyPolygon16 = 91,
};

// Draws with `draw` on a fresh EmfPaintDevice of `size` (200×100 by default) and returns the walk
// of the bytes it wrote, which each test then inspects. It also plays the same bytes into a WMF,
// so every test requires the conversion to succeed and to drop no record. These checks are EXPECTs
// because gtest ASSERTs cannot be used in a function that returns a value.
qv::test::EmfWalk record(const std::function<void(QPainter&)>& draw, QSize size = QSize(200, 100))
{
  EmfPaintDevice device(size);
  QPainter painter(&device);
  draw(painter);
  // QPainter::end calls the engine's end, so the bytes are read only after the recording is
  // closed.
  painter.end();
  const QByteArray emf = device.data();
  qv::test::EmfWalk walk = qv::test::walkEmf(emf);
  const qv::doc::EmfConversion played = qv::doc::convertEmfToWmf(emf);
  EXPECT_TRUE(played.ok) << played.error.toStdString();
  EXPECT_TRUE(played.dropped.isEmpty()) << played.dropped.join(QLatin1Char(',')).toStdString();
  return walk;
}

QRgb brushColor(const qv::test::EmfRecord& r)
{
  // COLORREF keeps red in the low byte, green next and blue in the third byte, so 0x00FF8040
  // becomes qRgb(0x40, 0x80, 0xFF).
  const quint32 ref = r.u32(16); // ihBrush at 8, style at 12, COLORREF at 16
  return qRgb(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

} // namespace

TEST(EmfPaintEngine, TextKeepsItsWordsPositionAndAngle)
{
  const qv::test::EmfWalk walk = record([](QPainter& p) {
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    p.drawText(QPointF(10, 40), QStringLiteral("Flat"));
    // Translating and then turning by -90 degrees makes "Up" read upward from (100, 90). The
    // recorder must carry the angle in a second font and keep the reference point in device
    // coordinates rather than at 0,0.
    p.translate(100, 90);
    p.rotate(-90);
    p.drawText(QPointF(0, 0), QStringLiteral("Up"));
  });
  ASSERT_TRUE(walk.ok) << walk.fault.toStdString();
  const QList<qv::test::EmfRecord> fonts = walk.ofType(kFont), texts = walk.ofType(kTextW);
  // Each text at a new angle needs its own font record, so two texts give two fonts.
  ASSERT_EQ(fonts.size(), 2);
  ASSERT_EQ(texts.size(), 2);
  // 12 × 96 / 72 = 16 pixels, stored negative as a character height; escapement is in tenths of a
  // degree, so 900 is 90 degrees.
  EXPECT_EQ(fonts[0].i32(12), -16); // 12 pt at 96 dpi
  EXPECT_EQ(fonts[0].i32(20), 0);   // escapement
  EXPECT_EQ(fonts[1].i32(20), 900); // a quarter turn counter-clockwise
  // Offsets 36 and 40 hold the reference point of the text part of the record, 44 holds the
  // character count and 48 holds the string's offset.
  EXPECT_EQ(texts[0].i32(36), 10);  // reference point
  EXPECT_EQ(texts[0].i32(40), 40);
  EXPECT_EQ(texts[1].i32(36), 100);
  EXPECT_EQ(texts[1].i32(40), 90);
  EXPECT_EQ(texts[0].u32(44), 4u); // characters
  // The string offset counts from the start of the record, so eight bytes from there are the four
  // UTF-16 units of "Flat".
  const QByteArray flat = texts[0].data.mid(int(texts[0].u32(48)), 8);
  EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(flat.constData()), 4), QStringLiteral("Flat"));
}

TEST(EmfPaintEngine, ALinearGradientBecomesBandsFromStartToEndColour)
{
  const qv::test::EmfWalk walk = record([](QPainter& p) {
    // Black at the top and white at the bottom, so the bands run down the 100-pixel height.
    QLinearGradient g(0, 0, 0, 100);
    g.setColorAt(0, Qt::black);
    g.setColorAt(1, Qt::white);
    p.setPen(Qt::NoPen);
    p.fillRect(QRect(0, 0, 200, 100), g);
  });
  ASSERT_TRUE(walk.ok) << walk.fault.toStdString();
  const QList<qv::test::EmfRecord> brushes = walk.ofType(kCreateBrush);
  ASSERT_GE(brushes.size(), 16);
  // The first band is near black (gray below 16) and the last near white (above 239). The loop
  // requires gray never to fall from one band to the next, which is the order from the start
  // colour to the end colour.
  EXPECT_LT(qGray(brushColor(brushes.first())), 16);
  EXPECT_GT(qGray(brushColor(brushes.last())), 239);
  for (qsizetype i = 1; i < brushes.size(); ++i)
    EXPECT_GE(qGray(brushColor(brushes[i])), qGray(brushColor(brushes[i - 1])));
  // Each band is one brush and one polypolygon fill, and no picture is needed for a linear
  // gradient.
  EXPECT_EQ(walk.ofType(kPolyPolygon16).size(), brushes.size());
  EXPECT_TRUE(walk.ofType(kStretchDiBits).isEmpty());
}

TEST(EmfPaintEngine, WhatRecordsCannotHoldBecomesAPicture)
{
  const qv::test::EmfWalk walk = record([](QPainter& p) {
    // The radial-gradient ellipse and the image each become a picture, in drawing order, so index
    // 1 is the image.
    QRadialGradient g(QPointF(50, 50), 40);
    g.setColorAt(0, Qt::red);
    g.setColorAt(1, Qt::blue);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(10, 10, 80, 80));
    QImage image(30, 20, QImage::Format_ARGB32);
    image.fill(Qt::green);
    p.drawImage(QRectF(120, 40, 60, 40), image);
  });
  ASSERT_TRUE(walk.ok) << walk.fault.toStdString();
  const QList<qv::test::EmfRecord> pictures = walk.ofType(kStretchDiBits);
  ASSERT_EQ(pictures.size(), 2);
  // The stretched image: destination 120,40 60×40 from a 30×20 source.
  const qv::test::EmfRecord& image = pictures[1];
  // The source stays the image's own 30×20 at offsets 40 and 44, while the destination size 60×40
  // sits at 72 and 76. The player therefore does the 2× stretch.
  EXPECT_EQ(image.i32(24), 120);
  EXPECT_EQ(image.i32(28), 40);
  EXPECT_EQ(image.i32(40), 30);
  EXPECT_EQ(image.i32(44), 20);
  EXPECT_EQ(image.i32(72), 60);
  EXPECT_EQ(image.i32(76), 40);
}

TEST(EmfPaintEngine, ClippingAndStrokesAreRecorded)
{
  const qv::test::EmfWalk walk = record([](QPainter& p) {
    // The clip rectangle is stored as left, top, right, bottom: 20, 10, 20+100 = 120, 10+50 = 60.
    p.setClipRect(QRect(20, 10, 100, 50));
    p.setPen(QPen(Qt::red, 3));
    p.drawLine(0, 0, 200, 100);
    p.setClipping(false);
    p.drawRect(QRect(5, 5, 50, 30));
  });
  ASSERT_TRUE(walk.ok) << walk.fault.toStdString();
  const QList<qv::test::EmfRecord> clips = walk.ofType(kIntersectClipRect);
  // Turning clipping off must not add a second intersect record.
  ASSERT_EQ(clips.size(), 1);
  EXPECT_EQ(clips[0].i32(8), 20);
  EXPECT_EQ(clips[0].i32(12), 10);
  EXPECT_EQ(clips[0].i32(16), 120);
  EXPECT_EQ(clips[0].i32(20), 60);
  // The clipped line and the rectangle's outline each become one 16-bit polyline.
  EXPECT_EQ(walk.ofType(kPolyline16).size(), 2);
}
