// Picture classes of the native stream: which names are known, whether data decodes as its class, and the
// placeholder that stands in for data that does not. QtCore only; checks are structural, nothing is rendered.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace qv::rvf {

bool isKnownPictureClass(QByteArrayView className);
bool pictureDecodes(QByteArrayView className, QByteArrayView data);
// A small BMP file (class "TBitmap").
QByteArray placeholderBitmap();

} // namespace qv::rvf
