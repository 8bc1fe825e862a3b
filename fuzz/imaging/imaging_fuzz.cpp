// libFuzzer target for pictures: the input is loaded by its content (GraphicsMagick, LibRaw, libopenjp2 decide
// by the signature), and what loads must be a picture within the pixel limit that survives a quarter turn and
// a small resample. Depends on qv_imaging.
#include "platform/imaging/imaging.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  QString error;
  const std::optional<qv::imaging::Picture> picture =
      qv::imaging::loadFromData(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)), &error);
  if (!picture) {
    if (error.isEmpty())
      std::abort(); // a failure must say why
    return 0;
  }
  const QImage& image = picture->image;
  if (image.isNull() || qint64(image.width()) * image.height() > 100'000'000)
    std::abort();
  if (qint64(image.width()) * image.height() <= 1'000'000) {
    const QImage turned = qv::imaging::rotateCounterClockwise(image);
    if (turned.width() != image.height() || turned.height() != image.width())
      std::abort();
    qv::imaging::OutputOptions options;
    options.width = 8;
    options.height = 6;
    const qv::imaging::PreparedPicture prepared = qv::imaging::prepareOutput(*picture, QStringLiteral("x.png"), options);
    if (prepared.picture.image.size() != QSize(8, 6))
      std::abort();
  }
  return 0;
}
