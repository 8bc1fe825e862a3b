// The registered picture formats, checked against the image plug-ins Qt actually loaded.
#include "platform/editor/picture_classes.h"

#include <QImageReader>

namespace qv::editor {

namespace {
QStringList& classes()
{
  static QStringList list;
  return list;
}
} // namespace

bool registerPictureClass(const QByteArray& format)
{
  const QByteArray lower = format.toLower();
  if (!QImageReader::supportedImageFormats().contains(lower))
    return false;
  if (!classes().contains(QString::fromLatin1(lower)))
    classes().append(QString::fromLatin1(lower));
  return true;
}

QStringList pictureClasses()
{
  return classes();
}

} // namespace qv::editor
