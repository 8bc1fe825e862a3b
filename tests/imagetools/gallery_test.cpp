// The gallery's logic: thumbnail names, colour text, file names made safe, the square fill's geometry, and whole
// runs over generated pictures, their pages compared line by line with expected files.
#include "gallery_fixtures.h"
#include "imagetools/gallery_builder.h"
#include "imagetools/gallery_thumbnails.h"

#include <QColor>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qv::imagetools;
using namespace qv::test;

namespace {

// Pairs each path with a null QImage, so the runs below hand createGallery only file paths.
QList<GalleryPicture> picturesOf(const QStringList& paths)
{
  QList<GalleryPicture> out;
  for (const QString& p : paths)
    out.append({p, QImage()});
  return out;
}

// The text after the last dot becomes "jpg" and "th_" is prefixed. A name without a dot gets
// ".jpg" appended, "x.tar.gz" keeps "x.tar", and an upper-case "JPG" ends up as "jpg". Because
// a.gif and a.png both map to th_a.jpg, the shared-thumbnail run below depends on this.
TEST(GalleryNames, ThumbnailNameReplacesTheExtension)
{
  const struct {
    const char* name;
    const char* thumb;
  } rows[] = {{"photo.jpeg", "th_photo.jpg"}, {"a.png", "th_a.jpg"}, {"a.gif", "th_a.jpg"},
              {"README", "th_README.jpg"},    {"x.tar.gz", "th_x.tar.jpg"}, {"IMG 001.JPG", "th_IMG 001.jpg"}};
  for (const auto& r : rows)
    EXPECT_EQ(thumbnailName(QString::fromUtf8(r.name)), QString::fromUtf8(r.thumb)) << r.name;
}

// Six digits with no '#', each channel zero-padded to two digits: (1, 2, 3) gives "010203".
TEST(GalleryNames, ColorToHtmlHexIsRedGreenBlueInUpperCase)
{
  EXPECT_EQ(colorToHtmlHex(QColor(255, 0, 0)), "FF0000");
  EXPECT_EQ(colorToHtmlHex(QColor(1, 2, 3)), "010203");
  EXPECT_EQ(colorToHtmlHex(QColor(171, 205, 239)), "ABCDEF");
}

// htmlText escapes <, >, & and " and writes each non-ASCII code point as one decimal reference, so
// U+1F4F7 gives &#128247; rather than two surrogate halves. urlPath percent-encodes the UTF-8
// bytes and the characters %, #, ?, :, <, >, " and &, while spaces pass through unchanged.
TEST(GalleryNames, FileNamesAreEscapedInTextAndPercentEncodedInLinks)
{
  const struct {
    const char* row;
    const char* name;
    const char* text;
    const char* url;
  } rows[] = {
      {"ordinary", "IMG 001.jpg", "IMG 001.jpg", "IMG 001.jpg"},
      {"markup", "a<b>.png", "a&lt;b&gt;.png", "a%3Cb%3E.png"},
      {"quote-and-ampersand", "Tom & \"Jerry\".png", "Tom &amp; &quot;Jerry&quot;.png", "Tom %26 %22Jerry%22.png"},
      {"percent", "50%.png", "50%.png", "50%25.png"},
      {"fragment-and-query", "a#1?.png", "a#1?.png", "a%231%3F.png"},
      {"colon-would-be-a-scheme", "th_c:x.jpg", "th_c:x.jpg", "th_c%3Ax.jpg"},
      {"beyond-ascii", "caf\xc3\xa9.png", "caf&#233;.png", "caf%C3%A9.png"},
      {"beyond-the-bmp", "\xf0\x9f\x93\xb7.png", "&#128247;.png", "%F0%9F%93%B7.png"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(htmlText(QString::fromUtf8(r.name)), QString::fromUtf8(r.text)) << r.row;
    EXPECT_EQ(urlPath(QString::fromUtf8(r.name)), QString::fromUtf8(r.url)) << r.row;
  }
}

// A name that closes the attribute and opens a script tag has to appear escaped in the alt text of
// both pages and percent-encoded in the href and src.
TEST(GalleryNames, AHostileNameCannotAddMarkupToThePage)
{
  const GalleryCell cell{QStringLiteral("x\"><script>alert(1)</script>.png"), QString(),
                         thumbnailName(QStringLiteral("x\"><script>alert(1)</script>.png")), QSize(80, 80)};
  const GalleryPages pages = galleryPages(GalleryLook(), {cell}, 1);
  for (const QByteArray& page : {pages.gallery, pages.import}) {
    EXPECT_FALSE(page.contains("<script>alert")) << page.constData();
    EXPECT_TRUE(page.contains("alt=\"x&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;.png\"")) << page.constData();
  }
  // '/' and the parentheses are left as they are in the link; only the quote and the angle
  // brackets are encoded.
  EXPECT_TRUE(pages.gallery.contains("href=\"x%22%3E%3Cscript%3Ealert(1)%3C/script%3E.png\""));
  // On the import page the thumbnail's width comes from the cell's size.
  EXPECT_TRUE(pages.import.contains("<img src=\"th_x%22%3E%3Cscript%3Ealert(1)%3C/script%3E.jpg\" width=\"80\""));
}

// The longer side is scaled to `size`, and the shorter side is scaled by the same factor with
// halves rounded to even. The gap (size − shorter) / 2 is truncated. For 3 × 2 at 80: 80·2/3 =
// 53.3 → 53, and (80 − 53) / 2 = 13.5 → 13. For 64 × 21 at 64: (64 − 21) / 2 = 21.5 → 21. A 50 ×
// 50 picture is enlarged to 80.
TEST(GallerySquareFill, TheLongerSideFillsTheSquareAndTheOtherIsCentred)
{
  const struct {
    const char* row;
    QSize picture;
    int size;
    QRect drawn;
  } rows[] = {
      {"wide", {200, 100}, 80, {0, 20, 80, 40}},
      {"tall", {100, 200}, 80, {20, 0, 40, 80}},
      {"square", {50, 50}, 80, {0, 0, 80, 80}},
      {"three-by-two", {3, 2}, 80, {0, 13, 80, 53}},
      {"half-rounds-down-to-even", {32, 17}, 80, {0, 19, 80, 42}},  // 42.5
      {"half-rounds-up-to-even", {160, 87}, 80, {0, 18, 80, 44}},   // 43.5
      {"odd-gap-truncates", {64, 21}, 64, {0, 21, 64, 21}},
  };
  for (const auto& r : rows)
    EXPECT_EQ(squareFillRect(r.picture, r.size), r.drawn) << r.row;
}

// makeThumbnail fits the picture within the size, keeping its shape, but never enlarges it. 3000 ×
// 2000 gives 80 × 53 (53.3 truncated), 100 × 200 gives 40 × 80, and 30 × 20 stays as it is. A file
// that does not decode gives a null image.
TEST(GalleryThumbnails, PicturesFitTheSizeWithTheirShapeAndSmallOnesStay)
{
  QTemporaryDir dir;
  const struct {
    const char* name;
    QSize picture;
    QSize thumb;
  } rows[] = {{"wide.jpg", {3000, 2000}, {80, 53}}, {"tall.png", {100, 200}, {40, 80}}, {"small.png", {30, 20}, {30, 20}}};
  for (const auto& r : rows) {
    const QString path = dir.filePath(QLatin1String(r.name));
    ASSERT_TRUE(makePicture(path, r.picture.width(), r.picture.height()));
    EXPECT_EQ(makeThumbnail(path, 80).size(), r.thumb) << r.name;
  }
  ASSERT_TRUE(writeFile(dir.filePath("broken.jpg"), "not a picture"));
  EXPECT_TRUE(makeThumbnail(dir.filePath("broken.jpg"), 80).isNull());
}

// Listing goes by name alone, since the files contain only "x". Extensions match regardless of
// case, while dot-files, other extensions and a folder named folder.png are left out. The order a,
// b, C is case-insensitive; byte order would put "C.gif" first.
TEST(GalleryThumbnails, OnlyVisiblePictureFilesAreListedInNameOrder)
{
  QTemporaryDir dir;
  for (const char* name : {"b.PNG", "a.jpg", "C.gif", ".hidden.png", "notes.txt", "noext"})
    ASSERT_TRUE(writeFile(dir.filePath(QLatin1String(name)), "x"));
  QDir(dir.path()).mkdir(QStringLiteral("folder.png"));
  QStringList names;
  for (const QString& p : galleryPictureFiles(dir.path()))
    names << QFileInfo(p).fileName();
  EXPECT_EQ(names, (QStringList{"a.jpg", "b.PNG", "C.gif"}));
}

class GalleryRun : public ::testing::Test {
protected:
  QString path(const QString& name) const { return m_dir.filePath(name); }
  QTemporaryDir m_dir;
};

// A reset fill keeps the thumbnails' shapes. inSubfolder combined with an empty subfolder name
// puts the pages in the pictures' own folder, and six columns hold all five pictures in one row.
TEST_F(GalleryRun, FivePicturesWithSixColumnsMakeOneRowInTheirOwnFolderWhenTheSubfolderNameIsEmpty)
{
  const struct {
    const char* name;
    int w, h;
  } pics[] = {{"p1.png", 200, 100}, {"p2.png", 100, 200}, {"p3.jpg", 60, 30}, {"p4.jpg", 160, 120}, {"p5.png", 80, 80}};
  QStringList paths;
  for (const auto& p : pics) {
    paths << path(QLatin1String(p.name));
    ASSERT_TRUE(makePicture(paths.last(), p.w, p.h));
  }
  GalleryOptions o;
  o.fill.reset();
  o.columns = 6;
  o.inSubfolder = true;
  o.subfolderName.clear();
  o.look.title = QStringLiteral("Holiday");
  o.look.caption = QStringLiteral("Beach");
  const GalleryResult r = createGallery(picturesOf(paths), o);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.galleryPage, path("thumbs.html"));
  EXPECT_EQ(r.importPage, path("impthumbs.html"));
  expectSameLines(r.galleryPage, galleryData("five-in-own-folder.thumbs.html"));
  expectSameLines(r.importPage, galleryData("five-in-own-folder.impthumbs.html"));
  // Although the picture is PNG-sourced elsewhere, the thumbnail's contents are JPEG, matching its
  // .jpg name.
  EXPECT_EQ(QImageReader(path("th_p3.jpg")).format(), "jpeg");
}

// Under the default options the pages go into a "thumbs" subfolder. The widths are 120 plus the
// letter's code, so "a" (97) gives 217 × 90.
TEST_F(GalleryRun, SevenPicturesWithThreeColumnsGoIntoTheSubfolderWithLinksUpOneLevel)
{
  QStringList paths;
  for (const char c : QByteArray("abcdefg")) {
    paths << path(QLatin1Char(c) + QStringLiteral(".png"));
    ASSERT_TRUE(makePicture(paths.last(), 120 + c, 90));
  }
  GalleryOptions o;
  o.columns = 3;
  o.look.background = QStringLiteral("#FFFFE0");
  o.look.textColor = QStringLiteral("#000080");
  o.look.tableColor = QStringLiteral("#C0C0C0");
  o.look.tableWidth = 75;
  o.look.borderWidth = 2.5;
  const GalleryResult r = createGallery(picturesOf(paths), o);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.galleryPage, path("thumbs/thumbs.html"));
  expectSameLines(r.galleryPage, galleryData("seven-in-subfolder.thumbs.html"));
  expectSameLines(r.importPage, galleryData("seven-in-subfolder.impthumbs.html"));
  EXPECT_TRUE(QFileInfo::exists(path("thumbs/th_g.jpg")));
  // Nothing is written beside the pictures when the subfolder is used.
  EXPECT_FALSE(QFileInfo::exists(path("th_a.jpg")));
}

// At 80, a 200 × 100 picture is drawn in rows 20 to 59, with fill above and below. The sampled
// rows keep away from those edges, and `near` allows 40 per channel for JPEG loss.
TEST_F(GalleryRun, TheSquareFillDrawsAWidePictureBetweenRowsOfFill)
{
  ASSERT_TRUE(makePicture(path("wide.png"), 200, 100, Qt::red));
  GalleryOptions o;
  o.fill = QColor(Qt::blue);
  o.inSubfolder = false;
  const GalleryResult r = createGallery(picturesOf({path("wide.png")}), o);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  const QImage thumb(path("th_wide.jpg"));
  ASSERT_EQ(thumb.size(), QSize(80, 80));
  // The cell reports the squared size, not the picture's 80 × 40.
  EXPECT_EQ(r.cells.value(0).size, QSize(80, 80));
  const auto near = [](QColor got, QColor want) {
    return qAbs(got.red() - want.red()) < 40 && qAbs(got.green() - want.green()) < 40 && qAbs(got.blue() - want.blue()) < 40;
  };
  for (int y : {0, 17}) // fill above, clear of the JPEG blocks that mix in the picture's edge
    EXPECT_TRUE(near(thumb.pixelColor(40, y), Qt::blue)) << y;
  for (int y : {22, 40, 57})
    EXPECT_TRUE(near(thumb.pixelColor(40, y), Qt::red)) << y;
  for (int y : {62, 79})
    EXPECT_TRUE(near(thumb.pixelColor(40, y), Qt::blue)) << y;
}

// Both cells name th_a.jpg. The second thumbnail written overwrites the first, so red a.png shows
// rather than blue a.gif.
TEST_F(GalleryRun, PicturesThatDifferOnlyByExtensionShareAThumbnailAndTheLaterOneWins)
{
  ASSERT_TRUE(makePicture(path("a.gif"), 40, 40, Qt::blue));
  ASSERT_TRUE(makePicture(path("a.png"), 40, 40, Qt::red));
  GalleryOptions o;
  o.fill.reset();
  o.inSubfolder = false;
  const GalleryResult r = createGallery(picturesOf({path("a.gif"), path("a.png")}), o);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  ASSERT_EQ(r.cells.size(), 2);
  EXPECT_EQ(r.cells[0].thumbName, "th_a.jpg");
  EXPECT_EQ(r.cells[1].thumbName, "th_a.jpg");
  const QColor c = QImage(path("th_a.jpg")).pixelColor(20, 20);
  EXPECT_GT(c.red(), 200);
  EXPECT_LT(c.blue(), 60);
}

// A plain file called "thumbs" stands where the default subfolder would go. The run fails with an
// error naming it, and no page is written in either place.
TEST_F(GalleryRun, AFolderThatCannotBeMadeStopsTheRunWithoutPages)
{
  ASSERT_TRUE(makePicture(path("a.png"), 40, 40));
  ASSERT_TRUE(writeFile(path("thumbs"), "a file where the folder should go"));
  const GalleryResult r = createGallery(picturesOf({path("a.png")}), GalleryOptions());
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.contains(QStringLiteral("thumbs"))) << r.error.toStdString();
  EXPECT_FALSE(QFileInfo::exists(path("thumbs.html")));
  EXPECT_FALSE(QFileInfo::exists(path("thumbs/thumbs.html")));
}

// The thumbnail made before b.png stays on disk, but no page is written.
TEST_F(GalleryRun, AnUnreadablePictureStopsTheRunAfterTheThumbnailsBeforeIt)
{
  ASSERT_TRUE(makePicture(path("a.png"), 40, 40));
  ASSERT_TRUE(writeFile(path("b.png"), "not a picture"));
  GalleryOptions o;
  o.inSubfolder = false;
  const GalleryResult r = createGallery(picturesOf({path("a.png"), path("b.png")}), o);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.contains(QStringLiteral("b.png"))) << r.error.toStdString();
  EXPECT_TRUE(QFileInfo::exists(path("th_a.jpg")));
  EXPECT_FALSE(QFileInfo::exists(path("thumbs.html")));
}

// The flag is already set when the run starts, so not even the subfolder is created.
TEST_F(GalleryRun, ACancelledRunWritesNothing)
{
  ASSERT_TRUE(makePicture(path("a.png"), 40, 40));
  const std::atomic<bool> cancel = true;
  const GalleryResult r = createGallery(picturesOf({path("a.png")}), GalleryOptions(), {}, &cancel);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.cancelled);
  EXPECT_FALSE(QFileInfo::exists(path("thumbs")));
}

} // namespace
