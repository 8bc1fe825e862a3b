// The picture formats a document may hold, save and load (the editing pack's list of picture classes).
// QtGui only; no widgets.
#pragma once

#include <QStringList>

namespace qv::editor {

// Adds a format (Qt image-format name, e.g. "gif") to the list when Qt can read it; false when it cannot.
bool registerPictureClass(const QByteArray& format);
QStringList pictureClasses();

} // namespace qv::editor
