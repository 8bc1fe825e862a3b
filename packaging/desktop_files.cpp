// Writes the system-wide desktop files of the package from the same texts the program registers per user, so
// the two can never drift: the MIME package, the desktop entry and the icon rendered at the usual sizes.
#include "platform/shell/file_association.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>

namespace {

bool writeFile(const QString& path, const QByteArray& data)
{
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

} // namespace

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: qv_desktop_files ICON.svg OUTDIR\n");
    return 2;
  }
  const QString out = args.at(2);
  QSvgRenderer svg(args.at(1));
  if (!svg.isValid()) {
    std::fprintf(stderr, "qv_desktop_files: cannot read %s\n", qPrintable(args.at(1)));
    return 1;
  }
  bool ok = writeFile(out + QStringLiteral("/quorvale.xml"), qv::shell::mimePackageText().toUtf8());
  // The installed entry names the program by name: it is on the PATH wherever the package puts it.
  ok = writeFile(out + QStringLiteral("/quorvale.desktop"),
                 qv::shell::desktopEntryText(QStringLiteral("quorvale")).toUtf8()) && ok;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    const QString path = QStringLiteral("%1/icons/%2x%2/apps/quorvale.png").arg(out).arg(size);
    QDir().mkpath(QFileInfo(path).absolutePath());
    ok = image.save(path, "PNG") && ok;
  }
  if (!ok)
    std::fprintf(stderr, "qv_desktop_files: cannot write into %s\n", qPrintable(out));
  return ok ? 0 : 1;
}
