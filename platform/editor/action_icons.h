// Small icons of the editing actions: Qt's style pixmaps where one fits, otherwise drawn here at run time
// (no icon files of other packs). QtGui/QtWidgets style only.
#pragma once

#include <QIcon>

namespace qv::editor {

// The icon for an icon id of the action table ("new", "bold", "align-left", "glyph:¶", "table:grid", ...).
QIcon actionIcon(const QString& id);

} // namespace qv::editor
