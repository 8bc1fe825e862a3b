// The gallery page in a real browser: headless Chromium loads thumbs.html with a probe script added before
// </BODY>, which writes into the page whether each thumbnail decoded and where each link points; --dump-dom
// hands that back. Names with spaces, HTML specials, "%", "#" and letters beyond ASCII must all still work.
#include "gallery_fixtures.h"
#include "imagetools/gallery_builder.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace qv::imagetools;
using namespace qv::test;

namespace {

const char* const kChromium = "/usr/bin/chromium";

// Waits for every picture (thumbnails and linked full pictures, loaded as images) and lists them as
// "img|src|naturalWidth" and "link|resolved href|naturalWidth" lines inside <pre id="probe">.
const char* const kProbe = R"(<pre id="probe"></pre>
<script>
window.addEventListener('load', function () {
  var lines = [], pending = 0;
  function finish() { if (pending === 0) document.getElementById('probe').textContent = lines.join('\n') + '\nend'; }
  for (const img of document.images) lines.push('img|' + img.src + '|' + img.naturalWidth);
  for (const a of document.querySelectorAll('td a')) {
    pending++;
    const probe = new Image();
    probe.onload = probe.onerror = function () { lines.push('link|' + a.href + '|' + probe.naturalWidth); pending--; finish(); };
    probe.src = a.href;
  }
  finish();
});
</script>
)";

TEST(GalleryInABrowser, EveryThumbnailLoadsAndEveryLinkReachesItsPicture)
{
  if (!QFileInfo::exists(QLatin1String(kChromium)))
    GTEST_SKIP() << "no " << kChromium;
  QTemporaryDir dir;
  const QStringList names = {QStringLiteral("plain.png"), QStringLiteral("with space.jpg"), QStringLiteral("Tom & \"Jerry\".png"),
                             QStringLiteral("a<b>.png"), QStringLiteral("50%.png"), QStringLiteral("no#1?.png"),
                             QString::fromUtf8("caf\xc3\xa9.png")};
  QList<GalleryPicture> pictures;
  for (const QString& name : names) {
    ASSERT_TRUE(makePicture(dir.filePath(name), 120, 90, Qt::darkGreen)) << name.toStdString();
    pictures.append({dir.filePath(name), QImage()});
  }
  GalleryOptions options;
  options.columns = 3;
  const GalleryResult r = createGallery(pictures, options);
  ASSERT_TRUE(r.ok) << r.error.toStdString();

  QByteArray page = fileBytes(r.galleryPage);
  page.replace("</BODY>", QByteArray(kProbe) + "</BODY>");
  const QString probePage = QFileInfo(r.galleryPage).absolutePath() + QStringLiteral("/probe.html");
  ASSERT_TRUE(writeFile(probePage, page));

  QProcess chromium;
  chromium.start(QLatin1String(kChromium),
                 {"--headless", "--no-sandbox", "--disable-gpu", "--user-data-dir=" + dir.filePath("profile"),
                  "--virtual-time-budget=10000", "--dump-dom", QUrl::fromLocalFile(probePage).toString()});
  ASSERT_TRUE(chromium.waitForFinished(120000)) << "chromium did not finish";
  const QString dom = QString::fromUtf8(chromium.readAllStandardOutput());
  const QRegularExpressionMatch probe = QRegularExpression(QStringLiteral("<pre id=\"probe\">([^<]*)</pre>")).match(dom);
  ASSERT_TRUE(probe.hasMatch()) << dom.toStdString();
  const QStringList lines = probe.captured(1).split(QLatin1Char('\n'));
  ASSERT_EQ(lines.last(), QStringLiteral("end")) << "not every link was tried";

  int images = 0, links = 0;
  for (const QString& line : lines.mid(0, lines.size() - 1)) {
    const QStringList parts = line.split(QLatin1Char('|'));
    ASSERT_EQ(parts.size(), 3) << line.toStdString();
    const QString local = QUrl(parts[1]).toLocalFile();
    EXPECT_GT(parts[2].toInt(), 0) << "did not load: " << line.toStdString();
    EXPECT_TRUE(QFileInfo::exists(local)) << "points nowhere: " << line.toStdString();
    if (parts[0] == QLatin1String("img")) {
      ++images;
      EXPECT_TRUE(QFileInfo(local).fileName().startsWith(QLatin1String("th_"))) << line.toStdString();
    } else {
      ++links;
      EXPECT_TRUE(names.contains(QFileInfo(local).fileName())) << line.toStdString();
    }
  }
  EXPECT_EQ(images, names.size());
  EXPECT_EQ(links, names.size());
}

} // namespace
