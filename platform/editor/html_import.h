// HTML pages into the document model: the page's text, fonts, links, lists, tables and pictures. Pictures are
// asked for by source name through a callback; nothing is fetched by the importer itself. QtGui only.
#pragma once

#include "platform/document/document.h"

#include <QString>
#include <functional>

namespace qv::editor {

// A picture an HTML page asks for. A placeholder is drawn white-transparent.
struct HtmlPicture {
  doc::Picture picture; // empty class: none
  bool placeholder = false;
};
// Called once per distinct source name with the size the page gives (0 when absent).
using HtmlImageRequest = std::function<HtmlPicture(const QString& src, int width, int height)>;

// Empties the styles and builds the document from the page: white page, "Times New Roman" 12 pt black text,
// fixed pitch in "Courier New" 10 pt, links blue and underlined. Never fails: bad markup gives what Qt reads.
doc::Document importHtml(const QString& html, const HtmlImageRequest& images = {});

// The main window's picture request: `src` relative to `htmlFolder` ("/" → the platform separator). A file
// that is missing, unreadable or of another kind gives the "?!" placeholder of the requested size.
HtmlPicture ImageRequired2(const QString& htmlFolder, const QString& src, int width, int height);
// The placeholder itself: white, a red one-pixel frame, a red "?!" at (2, 2), as a BMP.
QByteArray placeholderBitmap(int width, int height);

} // namespace qv::editor
