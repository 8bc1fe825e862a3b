// Bounds how deeply an HTML page's elements nest before Qt's parser and layout see it: both cost more than
// linear time in the depth (blocks per level of ancestors, tables twice per level). Tags beyond the bound are
// left out, their text stays. QtCore only.
#pragma once

#include "platform/document/document.h"

#include <QString>

namespace qv::editor {

struct HtmlNestingLimits {
  int elements = 100; // open elements of any kind
  int tables = doc::kLaidOutTableNesting; // tables inside tables
};

// The page with every start tag that would open an element beyond the limits left out, with its end tag.
// A page within the limits comes back unchanged. Optional end tags (li, p, td, …) close as HTML closes them.
QString limitHtmlNesting(const QString& html, const HtmlNestingLimits& limits = {});

} // namespace qv::editor
