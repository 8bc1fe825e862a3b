// User properties of QTextDocument formats that the report honours when it lays a document out; whoever builds
// the document (the editor's bridge) sets them. QtGui only.
#pragma once

#include <QTextFormat>

namespace qv::TextProperty {
enum : int {
  // int on a QTextListFormat: the number the list's first item gets (Qt 6.4 lists always count from 1).
  ListStart = QTextFormat::UserProperty + 0x510D,
};
} // namespace qv::TextProperty
