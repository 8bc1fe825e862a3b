// The text of the gallery's two pages, thumbs.html and impthumbs.html, line by line with CR LF endings, and the
// names and colour texts that go into them. Pure functions over strings; no files, no widgets.
//
// The pages are plain ASCII, so no reader has to guess their code page: a file name's characters beyond ASCII are
// written as character references in text and as percent-encoded UTF-8 in href/src; the four HTML specials of a
// file name are escaped, and the characters a URL would misread are percent-encoded. Ordinary ASCII names come out
// exactly as typed. The look's texts (title, caption, colours) are written as typed, apart from the ASCII rule.
#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

class QColor;

namespace qv::imagetools {

// What the page looks like: the wizard's title, colour, caption and table settings.
struct GalleryLook {
  QString title = QStringLiteral("Thumbnails");
  QString textColor = QStringLiteral("#000000");
  QString background = QStringLiteral("#FFFFFF");
  QString caption = QStringLiteral("Images");
  QString tableColor = QStringLiteral("#FFFFFF");
  double tableWidth = 100; // percent of the page width
  double borderWidth = 1;
};

// One cell of the table: the picture's file name, where its link goes ("../" or nothing before the name), the
// thumbnail's file name and its size in pixels as read back from the written file.
struct GalleryCell {
  QString name;
  QString prefix;
  QString thumbName;
  QSize size;
};

struct GalleryPages {
  QByteArray gallery; // thumbs.html
  QByteArray import;  // impthumbs.html
};

// Both pages for the cells in order, `columns` (at least 1) to a row; only the last row may hold fewer.
GalleryPages galleryPages(const GalleryLook& look, const QList<GalleryCell>& cells, int columns);

// "th_" + the name with its extension replaced by ".jpg" (".jpg" appended when it has none).
QString thumbnailName(const QString& fileName);

// Six upper-case hexadecimal digits, red then green then blue (pure red: "FF0000").
QString colorToHtmlHex(const QColor& color);

// A file name as element text or attribute value: <, >, & and " escaped.
QString htmlText(const QString& name);
// A file name as a relative URL: characters a browser would misread (%, ", <, >, &, #, ?, :, \, controls, and
// everything beyond ASCII as UTF-8) percent-encoded; spaces and other ASCII stay as they are.
QString urlPath(const QString& name);

} // namespace qv::imagetools
