// EMF → WMF conversion judged by libwmf's wmf2svg: what the converted picture shows (shapes, positions,
// colours, text), its physical size, malformed input, and the RTF writer's use of it.
#include "emf_test_support.h"

#include "platform/document/emf_to_wmf.h"
#include "platform/document/rtf_reader.h"
#include "platform/document/rtf_writer.h"

#include "support/scoped_config_home.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QStringDecoder>
#include <QtEndian>

#include <functional>

using namespace qv::doc;
using namespace qv::test;

namespace {

// Record type numbers of the EMF records that the cases write.
enum : quint32 {
  POLYBEZIER = 2, POLYGON = 3, POLYLINE = 4, POLYPOLYGON = 8, SETWINDOWEXTEX = 9, SETVIEWPORTEXTEX = 11,
  SETMAPMODE = 17, SETBKMODE = 18, SETTEXTALIGN = 22, SETTEXTCOLOR = 24, MOVETOEX = 27, EXCLUDECLIPRECT = 29,
  INTERSECTCLIPRECT = 30, SAVEDC = 33, RESTOREDC = 34, SETWORLDTRANSFORM = 35, MODIFYWORLDTRANSFORM = 36,
  SELECTOBJECT = 37, CREATEPEN = 38, CREATEBRUSHINDIRECT = 39, DELETEOBJECT = 40, ELLIPSE = 42, RECTANGLE = 43,
  CHORD = 46, PIE = 47, REALIZEPALETTE = 52, LINETO = 54, SETARCDIRECTION = 57, BEGINPATH = 59, ENDPATH = 60,
  CLOSEFIGURE = 61, FILLPATH = 62, COMMENT = 70, EXTSELECTCLIPRGN = 75, SETDIBITSTODEVICE = 80,
  STRETCHDIBITS = 81, EXTCREATEFONTINDIRECTW = 82, EXTTEXTOUTW = 84, POLYLINE16 = 87, SETICMMODE = 98,
  ALPHABLEND = 114
};

// COLORREF values hold red in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
constexpr qint32 kRed = 0x0000FF, kBlue = 0xFF0000, kLime = 0x00FF00, kYellow = 0x00FFFF;
// The high bit marks a stock object rather than a handle from the EMF's own table.
constexpr qint32 kStockNullPen = qint32(0x80000008), kStockBlackPen = qint32(0x80000007);

// Output units: the builder's frame is 0.1 mm per pixel and the converter writes 0.01 mm, so 10 per pixel.
constexpr double kUnitsPerPixel = 10;

// Scales a rectangle given in EMF pixels to output units. For example, px(10, 10, 110, 60) spans
// (100, 100)–(1100, 600).
QRectF px(double l, double t, double r, double b)
{
  return QRectF(QPointF(l, t) * kUnitsPerPixel, QPointF(r, b) * kUnitsPerPixel);
}

// Boxes agree within half a pixel of the EMF (libwmf works in floats).
::testing::AssertionResult near(const QRectF& got, const QRectF& want)
{
  // 6 units, which is half a pixel plus one unit for rounding.
  const double tol = kUnitsPerPixel / 2 + 1;
  if (std::abs(got.left() - want.left()) <= tol && std::abs(got.top() - want.top()) <= tol
      && std::abs(got.right() - want.right()) <= tol && std::abs(got.bottom() - want.bottom()) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "box " << got.left() << "," << got.top() << " – " << got.right() << ","
                                       << got.bottom() << " wanted " << want.left() << "," << want.top() << " – "
                                       << want.right() << "," << want.bottom();
}

// libwmf scales the drawing's own extent to the SVG: a white background over the whole 200 × 100 pixel frame
// makes that extent the frame.
EmfBuilder& framed(EmfBuilder& b)
{
  // The null pen keeps the background rectangle without an outline. Reselecting the black pen is
  // why later filled shapes are expected with a black stroke.
  b.record(SELECTOBJECT, {kStockNullPen}).record(RECTANGLE, {0, 0, 200, 100});
  return b.record(SELECTOBJECT, {kStockBlackPen});
}

EmfBuilder& solidBrush(EmfBuilder& b, qint32 handle, qint32 color)
{
  // LOGBRUSH: style 0, the colour, and hatch 0.
  return b.record(CREATEBRUSHINDIRECT, {handle, 0, color, 0}).record(SELECTOBJECT, {handle});
}

EmfBuilder& pen(EmfBuilder& b, qint32 handle, qint32 color, qint32 width = 1)
{
  // LOGPEN: style 0, width, an unused y width, then the colour.
  return b.record(CREATEPEN, {handle, 0, width, 0, color}).record(SELECTOBJECT, {handle});
}

// A 2 × 2 bottom-up 24-bit DIB: bottom row red, green; top row blue, white.
QByteArray dib2x2()
{
  // The header is 40 bytes: 2 × 2 pixels with a positive height (bottom-up), one plane, 24 bits,
  // no compression, and 16 bytes of bits. The 16 bytes are two rows of 6 bytes, each padded to 8.
  QByteArray info = le32({40, 2, 2}) + le16({1, 24}) + le32({0, 16, 2835, 2835, 0, 0});
  // Pixels are stored blue, green, red. The first row in memory is the bottom row: red then green,
  // then two pad bytes. Then comes blue and white.
  const char bits[] = {0, 0, '\xff', 0, '\xff', 0, 0, 0, '\xff', 0, 0, '\xff', '\xff', '\xff', 0, 0};
  return info + QByteArray(bits, sizeof bits);
}

QByteArray stretchDibits(QRect dest)
{
  const QByteArray dib = dib2x2();
  // The bitmap info offset is 80: the 8-byte record prefix plus these 18 fields (72 bytes). The
  // bits start at 120, right after the 40-byte header. The source is the whole 2 × 2 bitmap, and
  // the destination size comes last.
  QByteArray payload = le32({0, 0, -1, -1, dest.x(), dest.y(), 0, 0, 2, 2, 80, 40, 120, 16, 0, 0x00CC0020,
                             dest.width(), dest.height()});
  return payload + dib;
}

// The image wmf2svg embeds shows the 2 × 2 DIB the right way up.
void expectDib2x2(const SvgShape& s)
{
  // The href is a data URL, so the base64 image starts after the first comma. Sampling at quarter
  // points hits each source pixel whatever size the embedded image is. Blue and white belong on
  // top because the DIB is bottom-up.
  const int comma = s.href.indexOf(QLatin1Char(','));
  const QImage image = QImage::fromData(QByteArray::fromBase64(s.href.mid(comma + 1).toLatin1()));
  ASSERT_FALSE(image.isNull()) << s.href.left(60).toStdString();
  const int w = image.width(), h = image.height();
  EXPECT_EQ(QColor(image.pixel(w / 4, h / 4)), QColor(Qt::blue));
  EXPECT_EQ(QColor(image.pixel(3 * w / 4, h / 4)), QColor(Qt::white));
  EXPECT_EQ(QColor(image.pixel(w / 4, 3 * h / 4)), QColor(Qt::red));
  EXPECT_EQ(QColor(image.pixel(3 * w / 4, 3 * h / 4)), QColor(Qt::green));
}

struct DrawCase {
  const char* name;
  std::function<void(EmfBuilder&)> records;
  std::function<void(const SvgPicture&)> check;
};

// Records a failure and returns null unless exactly one element has the tag. Callers therefore
// ASSERT_TRUE on the result before using it.
const SvgShape* only(const SvgPicture& svg, const QString& tag)
{
  const auto shapes = svg.withTag(tag);
  EXPECT_EQ(shapes.size(), 1) << "number of " << tag.toStdString() << " elements in\n" << svg.raw.toStdString();
  return shapes.size() == 1 ? shapes.first() : nullptr;
}

// Where wmf2svg draws the rectangle-like fills: a rect element or a polygon's bounding box.
const SvgShape* filled(const SvgPicture& svg, const QString& color)
{
  // Returns the first shape with that fill in document order. The frame's white background never
  // matches the colours the cases look for.
  for (const SvgShape& s : svg.shapes) {
    if (s.fill == color)
      return &s;
  }
  ADD_FAILURE() << "nothing filled " << color.toStdString() << " in\n" << svg.raw.toStdString();
  return nullptr;
}

const std::vector<DrawCase>& drawCases()
{
  // Built once. Each case is run by DrawingsRenderWhereAndHowTheEmfSaid on a fresh framed builder.
  static const std::vector<DrawCase> cases = {
    {"line",
     [](EmfBuilder& b) {
       pen(b, 1, kRed).record(MOVETOEX, {20, 30}).record(LINETO, {180, 30});
     },
     [](const SvgPicture& svg) {
       const SvgShape* s = only(svg, QStringLiteral("line"));
       ASSERT_TRUE(s);
       EXPECT_TRUE(near(s->box, px(20, 30, 180, 30)));
       EXPECT_EQ(s->stroke, QStringLiteral("red"));
     }},
    {"filled rectangle",
     [](EmfBuilder& b) {
       solidBrush(b, 1, kBlue).record(RECTANGLE, {10, 10, 110, 60});
     },
     [](const SvgPicture& svg) {
       const SvgShape* s = filled(svg, QStringLiteral("blue"));
       ASSERT_TRUE(s);
       EXPECT_TRUE(near(s->box, px(10, 10, 110, 60)));
       EXPECT_EQ(s->stroke, QStringLiteral("black"));
     }},
    {"ellipse",
     [](EmfBuilder& b) {
       solidBrush(b, 1, kLime).record(ELLIPSE, {50, 20, 150, 80});
     },
     [](const SvgPicture& svg) {
       const SvgShape* s = only(svg, QStringLiteral("ellipse"));
       ASSERT_TRUE(s);
       EXPECT_TRUE(near(s->box, px(50, 20, 150, 80)));
       EXPECT_EQ(s->fill, QStringLiteral("lime"));
     }},
    {"polygon",
     [](EmfBuilder& b) {
       solidBrush(b, 1, kYellow);
       // Bounds (ignored here), the count 3, then the x,y pairs. The middle point is (100, 10).
       b.recordBytes(POLYGON, le32({0, 0, 0, 0, 3, 10, 90, 100, 10, 190, 90}));
     },
     [](const SvgPicture& svg) {
       const SvgShape* s = only(svg, QStringLiteral("polygon"));
       ASSERT_TRUE(s);
       EXPECT_EQ(s->fill, QStringLiteral("yellow"));
       EXPECT_TRUE(near(s->box, px(10, 10, 190, 90)));
       ASSERT_EQ(s->points.size(), 3);
       EXPECT_TRUE(near(QRectF(s->points[1], s->points[1]), px(100, 10, 100, 10)));
     }},
    {"polyline16",
     [](EmfBuilder& b) {
       pen(b, 1, kBlue);
       // 32-bit bounds and count, then the points as 16-bit pairs.
       b.recordBytes(POLYLINE16, le32({0, 0, 0, 0, 4}) + le16({10, 10, 60, 90, 110, 10, 160, 90}));
     },
     [](const SvgPicture& svg) {
       const SvgShape* s = only(svg, QStringLiteral("polyline"));
       ASSERT_TRUE(s);
       ASSERT_EQ(s->points.size(), 4);
       EXPECT_TRUE(near(QRectF(s->points[1], s->points[2]), px(60, 90, 110, 10)));
       EXPECT_EQ(s->stroke, QStringLiteral("blue"));
     }},
    {"bezier flattened",
     [](EmfBuilder& b) {
       pen(b, 1, kRed);
       // A start point and one cubic segment: two control points and an end point.
       b.recordBytes(POLYBEZIER, le32({0, 0, 0, 0, 4, 10, 90, 10, 10, 190, 10, 190, 90}));
     },
     [](const SvgPicture& svg) {
       const SvgShape* s = only(svg, QStringLiteral("polyline"));
       ASSERT_TRUE(s);
       EXPECT_GT(s->points.size(), 8);
       // The curve's highest point is at t = ½: y = 90/8 + 3·10/8 + 3·10/8 + 90/8 = 30.
       EXPECT_TRUE(near(s->box, px(10, 30, 190, 90)));
     }},
    {"text",
     [](EmfBuilder& b) {
       // A negative height asks for the character height, here 20 pixels.
       b.recordBytes(EXTCREATEFONTINDIRECTW, logFont(1, -20, QStringLiteral("Arial"), 0))
         .record(SELECTOBJECT, {1})
         .record(SETTEXTCOLOR, {kRed})
         .record(SETBKMODE, {1})
         .recordBytes(EXTTEXTOUTW, extTextOutW({20, 50}, QStringLiteral("Hello")));
     },
     [](const SvgPicture& svg) {
       EXPECT_EQ(svg.allText(), QStringLiteral("Hello"));
       const auto texts = svg.withTag(QStringLiteral("text"));
       ASSERT_FALSE(texts.isEmpty());
       EXPECT_EQ(texts.first()->fill, QStringLiteral("red"));
       // A reference x of 20 pixels is 200 output units.
       EXPECT_NEAR(texts.first()->points.value(0).x(), 200, 10);
       // Top-aligned text: the baseline lies below the reference point, less than one font height.
       EXPECT_GT(texts.first()->points.value(0).y(), 500);
       // The reference y of 50 pixels is 500 units, and the font height of 20 pixels adds at most
       // 200.
       EXPECT_LT(texts.first()->points.value(0).y(), 700);
       EXPECT_TRUE(svg.raw.contains(QStringLiteral("font-size:")));
     }},
    {"stretched DIB",
     [](EmfBuilder& b) { b.recordBytes(STRETCHDIBITS, stretchDibits(QRect(20, 20, 80, 40))); },
     [](const SvgPicture& svg) {
       const SvgShape* s = only(svg, QStringLiteral("image"));
       ASSERT_TRUE(s);
       // QRect(20, 20, 80, 40) ends at (100, 60).
       EXPECT_TRUE(near(s->box, px(20, 20, 100, 60)));
       expectDib2x2(*s);
     }},
    {"DIB copied to the device",
     [](EmfBuilder& b) {
       const QByteArray dib = dib2x2();
       // There are 17 fields, so the bitmap info sits at 8 + 68 = 76 and the bits at 116. Copied
       // unscaled, the 2 × 2 DIB at (150, 20) covers (150, 20)–(152, 22).
       b.recordBytes(SETDIBITSTODEVICE, le32({0, 0, -1, -1, 150, 20, 0, 0, 2, 2, 76, 40, 116, 16, 0, 0, 2}) + dib);
     },
     [](const SvgPicture& svg) {
       const SvgShape* s = only(svg, QStringLiteral("image"));
       ASSERT_TRUE(s);
       EXPECT_TRUE(near(s->box, px(150, 20, 152, 22)));
       expectDib2x2(*s);
     }},
    {"world transform scales and moves",
     [](EmfBuilder& b) {
       // A scale of 2 followed by a move of (10, 5) takes (0, 0)–(40, 20) to (10, 5)–(90, 45).
       solidBrush(b, 1, kBlue)
         .record(SETWORLDTRANSFORM, {floatBits(2), 0, 0, floatBits(2), floatBits(10), floatBits(5)})
         .record(RECTANGLE, {0, 0, 40, 20});
     },
     [](const SvgPicture& svg) {
       const SvgShape* s = filled(svg, QStringLiteral("blue"));
       ASSERT_TRUE(s);
       EXPECT_TRUE(near(s->box, px(10, 5, 90, 45)));
     }},
    {"rotated world transform",
     [](EmfBuilder& b) {
       // 90° clockwise on screen about the origin, then moved right by 100 pixels.
       solidBrush(b, 1, kBlue)
         .record(SETWORLDTRANSFORM, {0, floatBits(1), floatBits(-1), 0, floatBits(100), 0})
         .record(RECTANGLE, {10, 0, 50, 20});
     },
     [](const SvgPicture& svg) {
       const SvgShape* s = filled(svg, QStringLiteral("blue"));
       ASSERT_TRUE(s);
       EXPECT_EQ(s->tag, QStringLiteral("polygon"));
       // x' = −y + 100 and y' = x, so (10, 0)–(50, 20) maps to x 80…100 and y 10…50. A rotated
       // rectangle can only come out as a polygon.
       EXPECT_TRUE(near(s->box, px(80, 10, 100, 50)));
     }},
    {"anisotropic mapping",
     [](EmfBuilder& b) {
       // Mode 8 with a window of 1000 and a viewport of 100 divides by 10. The rectangle (100,
       // 100)–(500, 300) becomes (10, 10)–(50, 30).
       solidBrush(b, 1, kLime)
         .record(SETMAPMODE, {8})
         .record(SETWINDOWEXTEX, {1000, 1000})
         .record(SETVIEWPORTEXTEX, {100, 100})
         .record(RECTANGLE, {100, 100, 500, 300});
     },
     [](const SvgPicture& svg) {
       const SvgShape* s = filled(svg, QStringLiteral("lime"));
       ASSERT_TRUE(s);
       EXPECT_TRUE(near(s->box, px(10, 10, 50, 30)));
     }},
    {"SAVEDC and RESTOREDC",
     [](EmfBuilder& b) {
       // SAVEDC stores the red brush and the identity transform. RESTOREDC −1 returns to them.
       solidBrush(b, 1, kRed).record(SAVEDC, {});
       solidBrush(b, 2, kBlue)
         .record(SETWORLDTRANSFORM, {floatBits(1), 0, 0, floatBits(1), floatBits(100), 0})
         .record(RECTANGLE, {10, 10, 50, 50})
         .record(RESTOREDC, {-1})
         .record(RECTANGLE, {10, 60, 50, 90});
     },
     [](const SvgPicture& svg) {
       const SvgShape* moved = filled(svg, QStringLiteral("blue"));
       const SvgShape* back = filled(svg, QStringLiteral("red"));
       ASSERT_TRUE(moved && back);
       EXPECT_TRUE(near(moved->box, px(110, 10, 150, 50)));
       EXPECT_TRUE(near(back->box, px(10, 60, 50, 90))) << "the transform is restored with the brush";
     }},
    {"deleted slot is reused by the next object",
     [](EmfBuilder& b) {
       // After the frame's stock pens (slots 0, 1): pen → 2, red brush → 3; deleting the pen frees slot 2,
       // which the blue brush must take, and the lime one takes 4. Numbering them otherwise selects the
       // wrong brush in the player.
       pen(b, 1, kRed).record(CREATEBRUSHINDIRECT, {2, 0, kRed, 0}).record(SELECTOBJECT, {kStockBlackPen});
       // Deletes the red pen, which is EMF handle 1.
       b.record(DELETEOBJECT, {1});
       b.record(CREATEBRUSHINDIRECT, {3, 0, kBlue, 0}).record(CREATEBRUSHINDIRECT, {4, 0, kLime, 0});
       b.record(SELECTOBJECT, {3}).record(RECTANGLE, {10, 10, 60, 60});
       b.record(SELECTOBJECT, {2}).record(RECTANGLE, {70, 10, 120, 60});
       b.record(SELECTOBJECT, {4}).record(RECTANGLE, {130, 10, 180, 60});
     },
     [](const SvgPicture& svg) {
       const SvgShape* blue = filled(svg, QStringLiteral("blue"));
       const SvgShape* red = filled(svg, QStringLiteral("red"));
       const SvgShape* lime = filled(svg, QStringLiteral("lime"));
       ASSERT_TRUE(blue && red && lime);
       EXPECT_TRUE(near(blue->box, px(10, 10, 60, 60)));
       EXPECT_TRUE(near(red->box, px(70, 10, 120, 60)));
       EXPECT_TRUE(near(lime->box, px(130, 10, 180, 60)));
     }},
    {"filled path",
     [](EmfBuilder& b) {
       // The triangle (20, 20), (120, 20), (70, 80) spans (20, 20)–(120, 80).
       solidBrush(b, 1, kYellow).record(BEGINPATH, {}).record(MOVETOEX, {20, 20}).record(LINETO, {120, 20});
       b.record(LINETO, {70, 80}).record(CLOSEFIGURE, {}).record(ENDPATH, {}).record(FILLPATH, {0, 0, -1, -1});
     },
     [](const SvgPicture& svg) {
       const SvgShape* s = filled(svg, QStringLiteral("yellow"));
       ASSERT_TRUE(s);
       EXPECT_TRUE(near(s->box, px(20, 20, 120, 80)));
       EXPECT_EQ(s->stroke, QStringLiteral("none")) << "a filled path has no outline";
       // No line elements: the path is filled but not also stroked.
       EXPECT_TRUE(svg.withTag(QStringLiteral("line")).isEmpty());
     }},
    {"clip rectangle",
     [](EmfBuilder& b) {
       solidBrush(b, 1, kBlue).record(SELECTOBJECT, {kStockNullPen});
       b.record(INTERSECTCLIPRECT, {0, 0, 50, 100}).record(RECTANGLE, {10, 10, 190, 90});
     },
     [](const SvgPicture& svg) {
       // libwmf's SVG output ignores clipping; the clip must at least not disturb the rectangle.
       const SvgShape* s = filled(svg, QStringLiteral("blue"));
       ASSERT_TRUE(s);
       EXPECT_TRUE(near(s->box, px(10, 10, 190, 90)));
     }},
  };
  return cases;
}

TEST(EmfToWmf, DrawingsRenderWhereAndHowTheEmfSaid)
{
  // Each case starts from its own framed builder, and the conversion must drop no record.
  for (const DrawCase& c : drawCases()) {
    SCOPED_TRACE(c.name);
    EmfBuilder b;
    framed(b);
    c.records(b);
    const EmfConversion conv = convertEmfToWmf(b.build());
    ASSERT_TRUE(conv.ok) << conv.error.toStdString();
    EXPECT_TRUE(conv.dropped.isEmpty()) << conv.dropped.join(QLatin1Char(',')).toStdString();
    const SvgPicture svg = renderWmf(conv.wmf);
    ASSERT_TRUE(svg.ok) << svg.error.toStdString();
    SCOPED_TRACE(svg.raw.toStdString());
    c.check(svg);
  }
}

TEST(EmfToWmf, ClippingNarrowsAndWidensAgain)
{
  // A blue rectangle across the frame, drawn after clip operations; wmf2gd shows which half got paint.
  const QByteArray clipLeftHalf = le32({0, 0, 100, 100});
  struct Case {
    const char* name;
    std::function<void(EmfBuilder&)> clip;
    bool leftBlue, rightBlue;
  } cases[] = {
    {"no clip", [](EmfBuilder&) {}, true, true},
    {"intersect", [&](EmfBuilder& b) { b.recordBytes(INTERSECTCLIPRECT, clipLeftHalf); }, true, false},
    {"intersect, then reset by an empty region copy",
     [&](EmfBuilder& b) { b.recordBytes(INTERSECTCLIPRECT, clipLeftHalf).record(EXTSELECTCLIPRGN, {0, 5}); },
     true, true},
    {"intersect inside SAVEDC, then RESTOREDC",
     [&](EmfBuilder& b) { b.record(SAVEDC, {}).recordBytes(INTERSECTCLIPRECT, clipLeftHalf).record(RESTOREDC, {-1}); },
     true, true},
    {"intersect before SAVEDC stays after RESTOREDC",
     [&](EmfBuilder& b) { b.recordBytes(INTERSECTCLIPRECT, clipLeftHalf).record(SAVEDC, {}).record(RESTOREDC, {-1}); },
     true, false},
    {"reset inside SAVEDC, clip again after RESTOREDC",
     [&](EmfBuilder& b) {
       b.recordBytes(INTERSECTCLIPRECT, clipLeftHalf).record(SAVEDC, {}).record(EXTSELECTCLIPRGN, {0, 5});
       b.record(RESTOREDC, {-1});
     },
     true, false},
    {"region copy of the right half",
     [&](EmfBuilder& b) {
       // Device units: 100…200 pixels across.
       b.recordBytes(EXTSELECTCLIPRGN, le32({48, 5, 32, 1, 1, 16, 100, 0, 200, 100, 100, 0, 200, 100}));
     },
     false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmfBuilder b;
    framed(b);
    solidBrush(b, 1, kBlue).record(SELECTOBJECT, {kStockNullPen});
    c.clip(b);
    b.record(RECTANGLE, {10, 10, 190, 90});
    const EmfConversion conv = convertEmfToWmf(b.build());
    ASSERT_TRUE(conv.ok) << conv.error.toStdString();
    EXPECT_TRUE(conv.dropped.isEmpty()) << conv.dropped.join(QLatin1Char(',')).toStdString();
    const QImage image = rasterizeWmf(conv.wmf, QSize(400, 200));
    ASSERT_EQ(image.size(), QSize(400, 200));
    EXPECT_EQ(QColor(image.pixel(60, 100)) == QColor(Qt::blue), c.leftBlue);
    EXPECT_EQ(QColor(image.pixel(340, 100)) == QColor(Qt::blue), c.rightBlue);
    // Image pixel (10, 10) is EMF (5, 5), outside the rectangle (10, 10)–(190, 90).
    EXPECT_EQ(QColor(image.pixel(10, 10)), QColor(Qt::white)) << "outside the rectangle";
  }
  // libwmf does not apply exclusions, so that one is checked in the records: bottom, right, top, left.
  EmfBuilder b;
  // An unframed builder with the default 200 × 100 frame. At 10 units per pixel, (20, 10)–(60, 40)
  // becomes left 200, top 100, right 600, bottom 400.
  b.record(EXCLUDECLIPRECT, {20, 10, 60, 40});
  int excluded = 0;
  for (const WmfRecord& r : wmfRecords(convertEmfToWmf(b.build()).wmf)) {
    if (r.function == 0x0415) {
      ++excluded;
      EXPECT_EQ(r.params, le16({400, 600, 100, 200}));
    }
  }
  // Exactly one such record is expected: not dropped and not duplicated.
  EXPECT_EQ(excluded, 1);
}

TEST(EmfToWmf, ArcsAndMetricMappingRasterizeInPlace)
{
  // wmf2svg's arcs are unusable, so these are rasterized (2 image pixels per EMF pixel) and probed.
  struct Case {
    const char* name;
    std::function<void(EmfBuilder&)> records;
    // Probes are in EMF pixels and doubled when sampling, because the 200 × 100 frame is
    // rasterized at 400 × 200.
    QList<QPoint> red, white; // EMF pixels
  } cases[] = {
    {"pie counter-clockwise from the right to the top",
     [](EmfBuilder& b) { b.record(PIE, {20, 10, 100, 90, 100, 50, 60, 10}); },
     {{75, 35}}, {{45, 65}, {45, 35}, {75, 65}}},
    {"pie clockwise from the right to the top",
     [](EmfBuilder& b) { b.record(SETARCDIRECTION, {2}).record(PIE, {20, 10, 100, 90, 100, 50, 60, 10}); },
     {{45, 65}, {45, 35}, {75, 65}}, {{75, 35}}},
    {"chord through a rotated transform",
     [](EmfBuilder& b) {
       // 180° turn about (100, 50), sheared a hair so nothing is axis-aligned: the segment between the
       // top-right quarter arc and its chord lands near the bottom-left.
       b.record(SETWORLDTRANSFORM, {floatBits(-1), 0, 0, floatBits(-1), floatBits(200), floatBits(100)});
       // Mode 2 composes the small shear with the 180° turn already set.
       b.record(MODIFYWORLDTRANSFORM, {floatBits(1), floatBits(0.0001f), 0, floatBits(1), 0, 0, 2});
       // The circle is centred at (140, 50) with radius 40. The top-right segment near (164, 26)
       // turns to (200 − x, 100 − y), which is about (36, 74).
       b.record(CHORD, {100, 10, 180, 90, 180, 50, 140, 10});
     },
     {{36, 74}}, {{60, 50}, {45, 65}, {164, 26}}},
    {"0.01 mm units with y up",
     [](EmfBuilder& b) { b.record(SETMAPMODE, {3}).record(RECTANGLE, {100, -100, 1100, -600}); },
     {{15, 15}, {105, 55}}, {{15, 65}, {115, 15}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmfBuilder b;
    framed(b);
    solidBrush(b, 1, kRed).record(SELECTOBJECT, {kStockNullPen});
    c.records(b);
    const EmfConversion conv = convertEmfToWmf(b.build());
    ASSERT_TRUE(conv.ok) << conv.error.toStdString();
    const QImage image = rasterizeWmf(conv.wmf, QSize(400, 200));
    ASSERT_EQ(image.size(), QSize(400, 200));
    for (const QPoint& p : c.red)
      EXPECT_EQ(QColor(image.pixel(p * 2)), QColor(Qt::red)) << p.x() << "," << p.y();
    for (const QPoint& p : c.white)
      EXPECT_EQ(QColor(image.pixel(p * 2)), QColor(Qt::white)) << p.x() << "," << p.y();
  }
}

TEST(EmfToWmf, PlaceableHeaderGivesTheFramesPhysicalSize)
{
  struct Case {
    int widthPx, heightPx;
  } cases[] = {{200, 100}, {3000, 500}, {7, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.widthPx);
    const EmfConversion conv = convertEmfToWmf(EmfBuilder().build(c.widthPx, c.heightPx));
    ASSERT_TRUE(conv.ok) << conv.error.toStdString();
    const QByteArray& w = conv.wmf;
    ASSERT_GT(w.size(), 22 + 18);
    // The placeable header's key, which the format fixes.
    EXPECT_EQ(qFromLittleEndian<quint32>(w.constData()), 0x9AC6CDD7u);
    quint16 sum = 0;
    // The checksum at byte 20 is the XOR of the header's first ten 16-bit words.
    for (int i = 0; i < 10; ++i)
      sum ^= qFromLittleEndian<quint16>(w.constData() + 2 * i);
    EXPECT_EQ(sum, qFromLittleEndian<quint16>(w.constData() + 20)) << "checksum";
    const int inch = qFromLittleEndian<quint16>(w.constData() + 14);
    const int width = qFromLittleEndian<qint16>(w.constData() + 10) - qFromLittleEndian<qint16>(w.constData() + 6);
    const int height = qFromLittleEndian<qint16>(w.constData() + 12) - qFromLittleEndian<qint16>(w.constData() + 8);
    // Frame in 0.01 mm: 10 per pixel of the builder's device.
    EXPECT_NEAR(width * 2540.0 / inch, c.widthPx * 10, 2540.0 / inch);
    EXPECT_NEAR(height * 2540.0 / inch, c.heightPx * 10, 2540.0 / inch);
    // A 3000-pixel frame is 30000 hundredths of a millimetre. Staying at or below 16000 forces
    // units coarser than 0.01 mm there.
    EXPECT_LE(qMax(width, height), 16000) << "coordinates keep room inside 16 bits";
    // The standard header's file size field, in 16-bit words, covers everything after the 22-byte
    // placeable header.
    EXPECT_EQ(qFromLittleEndian<quint32>(w.constData() + 22 + 6) * 2, quint32(w.size() - 22)) << "size in words";
  }
}

TEST(EmfToWmf, CyrillicTextIsWrittenInACyrillicCodePage)
{
  // Explicit Russian character set, and a Unicode font (ANSI character set) that cannot hold the text.
  for (int charset : {204, 0}) {
    SCOPED_TRACE(charset);
    EmfBuilder b;
    framed(b);
    b.recordBytes(EXTCREATEFONTINDIRECTW, logFont(1, -20, QStringLiteral("Arial"), quint8(charset)))
      .record(SELECTOBJECT, {1})
      .recordBytes(EXTTEXTOUTW, extTextOutW({20, 50}, QStringLiteral("Привет"), 12));
    const EmfConversion conv = convertEmfToWmf(b.build());
    ASSERT_TRUE(conv.ok) << conv.error.toStdString();
    // The text record holds the string in the code page of the font selected when it is drawn.
    int fontCharset = -1;
    QByteArray text;
    for (const WmfRecord& r : wmfRecords(conv.wmf)) {
      // The font record's first 18 parameter bytes are the LOGFONT fields ahead of the face name.
      // The charset is the byte after italic, underline and strikeout, at 13.
      if (r.function == 0x02FB && r.params.size() >= 18 && r.params.mid(18).startsWith("Arial"))
        fontCharset = quint8(r.params[13]);
      if (r.function == 0x0A32 && text.isEmpty())
        text = r.params.mid(8, qFromLittleEndian<qint16>(r.params.constData() + 4));
    }
    EXPECT_EQ(fontCharset, 204);
    QStringDecoder cp1251("windows-1251");
    ASSERT_TRUE(cp1251.isValid());
    EXPECT_EQ(QString(cp1251.decode(text)), QStringLiteral("Привет"));
    // libwmf shows bytes above 127 as '?', so the rendering checks the glyphs' count and advances.
    const SvgPicture svg = renderWmf(conv.wmf);
    ASSERT_TRUE(svg.ok) << svg.error.toStdString();
    const auto texts = svg.withTag(QStringLiteral("text"));
    ASSERT_EQ(texts.size(), 6) << "one glyph per advance";
    EXPECT_NEAR(texts[0]->points.value(0).x(), 200, 5);
    for (int i = 1; i < texts.size(); ++i)
      EXPECT_NEAR(texts[i]->points.value(0).x() - texts[i - 1]->points.value(0).x(), 120, 2) << i;
  }
}

TEST(EmfToWmf, WhatCannotBeDrawnIsListedOnce)
{
  // An EMF+ header comment: "EMF+", record type 0x4001, flags (bit 0: the EMF records are a full fallback).
  const auto emfPlusHeader = [](qint16 flags) {
    // A 32-byte comment: the "EMF+" identifier, the record type and flags, then the EMF+ header's
    // size, data size, a version field, its own flags and two 96 dpi values.
    return le32({32, 0x2B464D45}) + le16({0x4001, flags}) + le32({28, 16, qint32(0xDBC01002), 0, 96, 96});
  };
  QByteArray glyphText = extTextOutW({20, 20}, QStringLiteral("ab"));
  // Options are the twelfth payload field, at payload byte 44, which is byte 52 of the record
  // minus its 8-byte prefix.
  qToLittleEndian<qint32>(0x10, glyphText.data() + 52 - 8); // ETO_GLYPH_INDEX
  struct Case {
    const char* name;
    std::function<void(EmfBuilder&)> records;
    QStringList dropped;
  } cases[] = {
    {"alpha blend twice",
     [](EmfBuilder& b) {
       // Two alpha blends are expected to be reported as a single entry.
       b.recordBytes(ALPHABLEND, QByteArray(100, '\0')).recordBytes(ALPHABLEND, QByteArray(100, '\0'));
     },
     {QStringLiteral("EMR_ALPHABLEND")}},
    {"EMF+ only", [&](EmfBuilder& b) { b.recordBytes(COMMENT, emfPlusHeader(0)); }, {QStringLiteral("EMF+ drawing")}},
    {"dual EMF+ and EMF", [&](EmfBuilder& b) { b.recordBytes(COMMENT, emfPlusHeader(1)); }, {}},
    {"glyph indices", [&](EmfBuilder& b) { b.recordBytes(EXTTEXTOUTW, glyphText); },
     {QStringLiteral("EMR_EXTTEXTOUTW (glyph indices)")}},
    {"unknown record", [](EmfBuilder& b) { b.record(200, {1, 2}); }, {QStringLiteral("EMF record 200")}},
    {"colour management, palette, comment",
     [](EmfBuilder& b) { b.record(SETICMMODE, {1}).record(REALIZEPALETTE, {}).record(COMMENT, {4, 0}); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmfBuilder b;
    framed(b);
    // Each case adds its records after a blue rectangle. The rectangle must still be drawn
    // whatever gets dropped.
    solidBrush(b, 1, kBlue).record(RECTANGLE, {10, 10, 50, 50});
    c.records(b);
    const EmfConversion conv = convertEmfToWmf(b.build());
    ASSERT_TRUE(conv.ok) << conv.error.toStdString();
    EXPECT_EQ(conv.dropped, c.dropped);
    const SvgPicture svg = renderWmf(conv.wmf);
    ASSERT_TRUE(svg.ok);
    const SvgShape* s = filled(svg, QStringLiteral("blue"));
    ASSERT_TRUE(s);
    EXPECT_TRUE(near(s->box, px(10, 10, 50, 50))) << "what could be drawn still is";
  }
}

TEST(EmfToWmf, LibreOfficeDrawingKeepsItsShapesAndWord)
{
  QFile f(dataPath(QStringLiteral("emf/libreoffice_drawing.emf")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const EmfConversion conv = convertEmfToWmf(f.readAll());
  ASSERT_TRUE(conv.ok) << conv.error.toStdString();
  EXPECT_TRUE(conv.dropped.isEmpty()) << conv.dropped.join(QLatin1Char(',')).toStdString();
  const SvgPicture svg = renderWmf(conv.wmf);
  ASSERT_TRUE(svg.ok) << svg.error.toStdString();
  EXPECT_EQ(svg.allText(), QStringLiteral("Quorvale"));
  // In the source SVG the rectangle is 220 × 140 and the circle 160 across; wmf2svg scales the drawing's extent,
  // so the checks compare the shapes with each other along each axis.
  const SvgShape* rect = filled(svg, QStringLiteral("royalblue"));
  const SvgShape* circle = filled(svg, QStringLiteral("crimson"));
  ASSERT_TRUE(rect && circle);
  EXPECT_NEAR(rect->box.width() / circle->box.width(), 220.0 / 160.0, 0.05);
  EXPECT_NEAR(circle->box.height() / rect->box.height(), 160.0 / 140.0, 0.05) << "the circle stays round";
  EXPECT_LT(rect->box.right(), circle->box.left());
  const auto texts = svg.withTag(QStringLiteral("text"));
  ASSERT_FALSE(texts.isEmpty());
  EXPECT_EQ(texts.first()->fill, QStringLiteral("green"));
  EXPECT_GT(texts.first()->points.value(0).y(), rect->box.bottom());
  int outlined = 0;
  for (const SvgShape& s : svg.shapes)
    outlined += s.fill == QLatin1String("black") && s.box.intersects(rect->box.adjusted(-50, -50, 50, 50));
  EXPECT_GE(outlined, 4) << "the rectangle's black outline";
}

TEST(EmfToWmf, MalformedInputIsRefused)
{
  const QByteArray good = [] {
    EmfBuilder b;
    solidBrush(b, 1, kBlue).record(RECTANGLE, {10, 10, 50, 50});
    return b.build();
  }();
  auto patched = [&](int offset, qint32 value) {
    QByteArray d = good;
    qToLittleEndian<qint32>(value, d.data() + offset);
    return d;
  };
  // The first record after the header starts at 88: CREATEBRUSHINDIRECT, 24 bytes.
  auto withRecord = [](quint32 type, const QByteArray& payload) {
    return EmfBuilder().recordBytes(type, payload).build();
  };
  struct Case {
    const char* name;
    QByteArray data;
  } cases[] = {
    {"empty", QByteArray()},
    {"not an EMF", QByteArray(200, 'x')},
    {"truncated in a record", good.left(100)},
    {"record size 0", patched(92, 0)},
    {"record size not a multiple of 4", patched(92, 22)},
    {"record size past the end", patched(92, 4000)},
    {"header size past the end", patched(4, 0x7FFFFFF0)},
    {"header size too small", patched(4, 40)},
    {"header gives more bytes than there are", patched(48, good.size() + 64)},
    {"absurd frame", patched(32, 0x7FFFFFFF)},
    {"polygon count larger than the record", withRecord(POLYGON, le32({0, 0, 0, 0, 1000, 1, 2, 3, 4}))},
    {"polygon count overflowing 32 bits", withRecord(POLYGON, le32({0, 0, 0, 0, 0x20000000, 1, 2}))},
    {"polypolygon counts past the points",
     withRecord(POLYPOLYGON, le32({0, 0, 0, 0, 2, 3, 2, 9, 1, 1, 2, 2, 3, 3}))},
    {"text longer than the record", withRecord(EXTTEXTOUTW, extTextOutW({0, 0}, QStringLiteral("ab")).left(68)
                                                              + le32({0, 76, 0}) + QByteArray(20, '\0'))},
    {"bitmap bits outside the record", withRecord(STRETCHDIBITS, stretchDibits(QRect(0, 0, 4, 4)).left(72))},
    {"font record cut short", withRecord(EXTCREATEFONTINDIRECTW, le32({1, -20, 0}))},
  };
  // The text case: 500 characters claimed where there are 20 bytes.
  QByteArray& text = cases[13].data;
  // cases[13] is the text case. Its character count sits 44 bytes into the first record at 88: the
  // 8-byte prefix plus 36 payload bytes.
  qToLittleEndian<qint32>(500, text.data() + 88 + 44);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EmfConversion conv = convertEmfToWmf(c.data);
    // Every refusal must come with a message and no WMF bytes.
    EXPECT_FALSE(conv.ok);
    EXPECT_FALSE(conv.error.isEmpty());
    EXPECT_TRUE(conv.wmf.isEmpty());
  }
  // Shows that the refusals come from the patches, not from the base file.
  EXPECT_TRUE(convertEmfToWmf(good).ok) << "the unpatched file converts";
}

TEST(EmfToWmf, RtfWritesEmfAsWmfAndReadsBackTheSameSize)
{
  struct Case {
    int widthPx, heightPx; // 0.1 mm each
    QByteArray codes;
  } cases[] = {
    {300, 120, "\\wmetafile8\\picw3000\\pich1200\\picwgoal1695\\pichgoal675"},
    // 50 × 42 cm: more 0.01 mm than 16 bits hold.
    {5000, 4200, "\\wmetafile8\\picw50000\\pich42000\\picwgoal1695\\pichgoal675"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.widthPx);
    EmfBuilder b;
    // The null-pen background spans the whole frame, so the drawing's extent is the frame.
    b.record(SELECTOBJECT, {kStockNullPen}).record(RECTANGLE, {0, 0, c.widthPx, c.heightPx});
    b.record(SELECTOBJECT, {kStockBlackPen});
    solidBrush(b, 1, kBlue).record(RECTANGLE, {0, 0, c.widthPx / 2, c.heightPx / 2});
    Document doc;
    Item pic;
    pic.kind = ItemKind::Picture;
    pic.picture = {QStringLiteral("TMetafile"), b.build(c.widthPx, c.heightPx)};
    pic.extras.width = 113;
    pic.extras.height = 45;
    doc.items.push_back(pic);
    QStringList warnings;
    const QByteArray rtf = rtfBytes(doc, {}, &warnings);
    EXPECT_TRUE(rtf.contains(c.codes)) << rtf.left(300).toStdString();
    EXPECT_FALSE(rtf.contains("\\emfblip"));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('|')).toStdString();

    Document back;
    ASSERT_TRUE(readRtf(rtf, back).ok);
    ASSERT_EQ(back.items.size(), 1u);
    const QByteArray& wmf = back.items[0].picture.data;
    EXPECT_EQ(back.items[0].picture.className, QStringLiteral("TMetafile"));
    ASSERT_GT(wmf.size(), 22);
    const double inch = qFromLittleEndian<quint16>(wmf.constData() + 14);
    const auto at = [&](int offset) { return qFromLittleEndian<qint16>(wmf.constData() + offset); };
    // Units per inch times 254 gives 0.1 mm, the size of one EMF pixel here. The tolerance is 0.2
    // %.
    EXPECT_NEAR((at(10) - at(6)) / inch * 254, c.widthPx, c.widthPx / 500.0) << "0.1 mm";
    EXPECT_NEAR((at(12) - at(8)) / inch * 254, c.heightPx, c.heightPx / 500.0) << "0.1 mm";
    // What was read back still draws the rectangle over the top-left quarter.
    const SvgPicture svg = renderWmf(wmf);
    ASSERT_TRUE(svg.ok) << svg.error.toStdString();
    const SvgShape* s = filled(svg, QStringLiteral("blue"));
    ASSERT_TRUE(s);
    const double scale = (at(10) - at(6)) / double(c.widthPx); // read-back units per EMF pixel
    const QRectF want(0, 0, c.widthPx / 2 * scale, c.heightPx / 2 * scale);
    EXPECT_NEAR(s->box.right(), want.right(), want.width() / 100);
    EXPECT_NEAR(s->box.bottom(), want.bottom(), want.height() / 100);
  }
}

TEST(EmfToWmf, RtfWarnsOnceForDroppedRecordsAndKeepsEmfWhenConversionFails)
{
  EmfBuilder b;
  // Two alpha blends: the conversion succeeds but drops them, and the warning names them once.
  b.recordBytes(ALPHABLEND, QByteArray(100, '\0')).recordBytes(ALPHABLEND, QByteArray(100, '\0'));
  const QByteArray dropping = b.build();
  struct Case {
    const char* name;
    QByteArray emf;
    const char* blip;
    QString warning;
  } cases[] = {
    {"a record WMF cannot express", dropping, "\\wmetafile8", QStringLiteral("EMR_ALPHABLEND")},
    {"a truncated EMF", dropping.left(120), "\\emfblip", QStringLiteral("EMF pictures were written as EMF")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Document doc;
    Item item;
    item.kind = ItemKind::Picture;
    item.picture = {QStringLiteral("TMetafile"), c.emf};
    doc.items.push_back(item);
    QStringList warnings;
    const QByteArray rtf = rtfBytes(doc, {}, &warnings);
    EXPECT_TRUE(rtf.contains(c.blip)) << rtf.left(200).toStdString();
    ASSERT_EQ(warnings.size(), 1) << warnings.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(warnings[0].contains(c.warning)) << warnings[0].toStdString();
  }
}

} // namespace
