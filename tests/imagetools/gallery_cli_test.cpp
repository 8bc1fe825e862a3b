// quorvale-cli gallery: the JSON it prints, the pictures it marks, and its refusals.
#include "gallery_fixtures.h"
#include "support/cli_runner.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qv::test;

namespace {

// Each test gets a fresh temporary folder holding three 160 × 120 pictures: a.png, b.jpg and
// c.png. Everything the CLI writes goes into that folder and is removed with m_dir.
class CliGallery : public ::testing::Test {
protected:
  void SetUp() override
  {
    // A failed ASSERT here ends SetUp, and Google Test then skips the test body, so no test runs
    // on a half-made folder.
    for (const char* name : {"a.png", "b.jpg", "c.png"})
      ASSERT_TRUE(makePicture(path(name), 160, 120));
  }
  // Also takes relative paths into the subfolder, such as "small/thumbs.html".
  QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
  QTemporaryDir m_dir;
};

TEST_F(CliGallery, SelectedPicturesGiveTheirThumbnailsAndBothPages)
{
  // Only c.png and a.png are selected. "--fill none" keeps each thumbnail's shape instead of
  // squaring it, and "--subfolder small" puts the pages and thumbnails one level below the
  // pictures.
  const CliResult r = runCli({"gallery", m_dir.path(), "--select", "c.png", "a.png", "--columns", "1", "--fill", "none",
                              "--title", "T", "--subfolder", "small"});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  const QJsonObject out = r.json().object();
  // The JSON gives absolute paths of both pages inside the chosen subfolder.
  EXPECT_EQ(out.value("gallery").toString(), path("small/thumbs.html"));
  EXPECT_EQ(out.value("importPage").toString(), path("small/impthumbs.html"));
  EXPECT_EQ(out.value("thumbnails").toInt(), 2);
  // No --size is given, and 160 × 120 comes out as 80 × 60: the longer side is fitted to 80 and
  // the shape is kept because there is no fill.
  EXPECT_EQ(QImage(path("small/th_a.jpg")).size(), QSize(80, 60));
  // b.jpg was not selected, so it gets no thumbnail.
  EXPECT_FALSE(QFileInfo::exists(path("small/th_b.jpg")));
  const QByteArray page = fileBytes(path("small/thumbs.html"));
  EXPECT_TRUE(page.contains("<TITLE>T</TITLE>\r\n"));
  // The folder's order, not the command line's; one column: a row each.
  EXPECT_LT(page.indexOf("href=\"../a.png\""), page.indexOf("href=\"../c.png\""));
  // Two selected pictures in one column give two table rows.
  EXPECT_EQ(page.count(" <tr>\r\n"), 2);
}

TEST_F(CliGallery, EveryPictureByDefaultAndBrokenOnesAreLeftOutWithAWarning)
{
  ASSERT_TRUE(writeFile(path("d.png"), "not a picture"));
  // "--no-subfolder" writes the pages and thumbnails beside the pictures.
  const CliResult r = runCli({"gallery", m_dir.path(), "--no-subfolder", "--size", "64"});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  // Three thumbnails for a, b and c. The CLI skips the undecodable d.png with a warning, whereas
  // createGallery stops the run at such a file.
  EXPECT_EQ(r.json().object().value("thumbnails").toInt(), 3);
  EXPECT_TRUE(r.err.contains("d.png")) << r.err.constData();
  // The default fill squares the thumbnail, so 160 × 120 becomes 64 × 64.
  EXPECT_EQ(QImage(path("th_b.jpg")).size(), QSize(64, 64));
}

TEST_F(CliGallery, WrongArgumentsAndMissingPicturesAreRefused)
{
  // Argument errors exit with 2. Errors found only while running, an unknown selected name or a
  // missing folder, exit with 1.
  const struct {
    const char* row;
    QStringList args;
    int exitCode;
    const char* message;
  } rows[] = {
      {"no-folder", {"gallery"}, 2, "usage: gallery DIR"},
      {"columns-out-of-range", {"gallery", "DIR", "--columns", "21"}, 2, "--columns needs a whole number from 1 to 20"},
      {"width-below-40", {"gallery", "DIR", "--width", "35"}, 2, "--width needs a number from 40 to 100"},
      {"bad-fill", {"gallery", "DIR", "--fill", "pink-ish"}, 2, "--fill needs #RRGGBB or none"},
      {"size-not-a-number", {"gallery", "DIR", "--size", "big"}, 2, "--size needs a whole number"},
      {"unknown-picture", {"gallery", "DIR", "--select", "zzz.png"}, 1, "zzz.png: no picture of that name"},
      {"missing-folder", {"gallery", "DIR/none"}, 1, "no such folder"},
  };
  for (const auto& row : rows) {
    QStringList args = row.args;
    // replaceInStrings replaces substrings, so "DIR/none" becomes a path below the temporary
    // folder.
    args.replaceInStrings(QStringLiteral("DIR"), m_dir.path());
    const CliResult r = runCli(args);
    EXPECT_EQ(r.exitCode, row.exitCode) << row.row;
    EXPECT_TRUE(r.err.contains(row.message)) << row.row << ": " << r.err.constData();
  }
  // None of the refused runs created the default "thumbs" subfolder.
  EXPECT_FALSE(QFileInfo::exists(path("thumbs")));
}

} // namespace
