// Writes N photo-like JPEGs (gradients, shapes and grain, quality 90) of a given size into a folder, so the
// gallery comparison decodes files as heavy as a camera's. Usage: make_photos DIR [N] [WIDTH] [HEIGHT]
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

#include <cstdio>

int main(int argc, char** argv)
{
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: make_photos DIR [N] [WIDTH] [HEIGHT]\n");
    return 2;
  }
  const QDir dir(args[1]);
  QDir().mkpath(dir.path());
  const int count = args.value(2, QStringLiteral("40")).toInt();
  const int width = args.value(3, QStringLiteral("3000")).toInt();
  const int height = args.value(4, QStringLiteral("2000")).toInt();
  QRandomGenerator random(2026);
  for (int n = 0; n < count; ++n) {
    QImage photo(width, height, QImage::Format_RGB32);
    QPainter p(&photo);
    QLinearGradient sky(0, 0, width, height);
    sky.setColorAt(0, QColor::fromHsv((n * 37) % 360, 120, 230));
    sky.setColorAt(1, QColor::fromHsv((n * 37 + 150) % 360, 200, 90));
    p.fillRect(photo.rect(), sky);
    for (int s = 0; s < 60; ++s) {
      p.setBrush(QColor::fromHsv(int(random.bounded(360)), 160, 200, 160));
      p.setPen(Qt::NoPen);
      p.drawEllipse(QPointF(random.bounded(width), random.bounded(height)), random.bounded(width / 6) + 10,
                    random.bounded(height / 6) + 10);
    }
    p.end();
    // Grain, so the JPEG carries detail as a photo does.
    for (int y = 0; y < height; ++y) {
      auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
      for (int x = 0; x < width; ++x) {
        const int d = int(random.bounded(25)) - 12;
        const QRgb c = line[x];
        line[x] = qRgb(qBound(0, qRed(c) + d, 255), qBound(0, qGreen(c) + d, 255), qBound(0, qBlue(c) + d, 255));
      }
    }
    if (!photo.save(dir.filePath(QStringLiteral("photo%1.jpg").arg(n, 2, 10, QLatin1Char('0'))), "JPEG", 90))
      return 1;
  }
  return 0;
}
