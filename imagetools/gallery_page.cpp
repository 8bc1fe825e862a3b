// The gallery's pages as the wizard's template gives them, with file names made safe for HTML and URLs.
#include "imagetools/gallery_page.h"

#include <QColor>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

namespace qv::imagetools {

namespace {

// Written into a comment in the head and into the link at the end of the gallery page.
const char* const kMakerSite = "https://brightfold.example/quorvale/";

// Characters beyond ASCII as character references; everything else unchanged.
QString asciiText(const QString& text)
{
  // toUcs4 joins surrogate pairs, so a character beyond the BMP becomes one reference: "é" becomes
  // "&#233;", U+1F600 "&#128512;". "&" and "<" pass unchanged, which is why file names go through
  // htmlText first.
  QString out;
  out.reserve(text.size());
  for (const char32_t c : text.toUcs4()) {
    if (c < 0x80)
      out += QChar(char16_t(c));
    else
      out += QStringLiteral("&#%1;").arg(uint(c));
  }
  return out;
}

QString number(double value)
{
  // QString::number ignores the locale, so the decimal point is always '.'; 100 gives "100", 12.5
  // gives "12.5".
  return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QStringList headLines(const GalleryLook& look)
{
  // Both pages share these lines up to the opening of the table.
  return {
      QStringLiteral(R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0 Transitional//EN">)"),
      QStringLiteral("<!-- Made by the Quorvale Ember Thumbnail Wizard, Brightfold, 2026 -->"),
      QStringLiteral("<!-- %1 -->").arg(QLatin1String(kMakerSite)),
      QStringLiteral("<HTML>"),
      QStringLiteral("<HEAD>"),
      QStringLiteral("<TITLE>%1</TITLE>").arg(asciiText(look.title)),
      QStringLiteral("</HEAD>"),
      QStringLiteral(R"(<BODY BGCOLOR="%1" TEXT="%2">)").arg(asciiText(look.background), asciiText(look.textColor)),
      QStringLiteral("<CENTER>"),
      QStringLiteral("<H2>%1</H2>").arg(asciiText(look.caption)),
      QStringLiteral("<BR>"),
      QStringLiteral(R"(<TABLE WIDTH="%1%" BORDER="%2" CELLSPACING="0" CELLPADDING="3" BGCOLOR="%3">)")
          .arg(number(look.tableWidth), number(look.borderWidth), asciiText(look.tableColor)),
  };
}

const QString kRowStart = QStringLiteral(" <tr>");
const QString kRowEnd = QStringLiteral(" </tr>");

QString imageTag(const GalleryCell& cell)
{
  // One arg() call: a chained one would read the "%3C" of an encoded name as a place marker.
  return QStringLiteral(R"(<img src="%1" width="%2" height="%3" alt="%4" border="0"><BR>%4</BR></a></td>)")
      .arg(urlPath(cell.thumbName), QString::number(cell.size.width()), QString::number(cell.size.height()),
           htmlText(cell.name));
}

QString galleryCell(const GalleryCell& cell)
{
  // The prefix goes through urlPath unchanged, since '.' and '/' are not encoded: "../a b.png"
  // stays "../a b.png".
  return QStringLiteral(R"(       <td align="center" valign="top"><a href="%1">)").arg(urlPath(cell.prefix + cell.name))
      + imageTag(cell);
}

QString importCell(const GalleryCell& cell)
{
  // The closing </a> without an opening one is the template's.
  return QStringLiteral(R"(       <td align="center" valign="top">)") + imageTag(cell);
}

QByteArray joined(const QStringList& lines)
{
  QByteArray out;
  for (const QString& line : lines)
    out += line.toLatin1() + "\r\n";
  return out;
}

} // namespace

GalleryPages galleryPages(const GalleryLook& look, const QList<GalleryCell>& cells, int columns)
{
  Q_ASSERT(columns >= 1 && "a row holds at least one cell");
  QStringList g = headLines(look);
  // The two pages are built in step from the same head, differing only in their cells and endings.
  QStringList i = g;
  g << kRowStart;
  i << kRowStart;
  // With 7 cells and 3 columns, rows close after cells 3 and 6, cell 7 opens a third row, and the
  // check after the loop closes it.
  bool rowOpen = true;
  for (qsizetype n = 0; n < cells.size(); ++n) {
    if (!rowOpen) {
      g << kRowStart;
      i << kRowStart;
      rowOpen = true;
    }
    g << galleryCell(cells[n]);
    i << importCell(cells[n]);
    if ((n + 1) % columns == 0) {
      g << kRowEnd;
      i << kRowEnd;
      rowOpen = false;
    }
  }
  // A partial last row is closed here; no cells at all leave one empty row.
  if (rowOpen) {
    g << kRowEnd;
    i << kRowEnd;
  }
  // Only the gallery page gets the last-updated script and the closing link; the import page ends
  // right after the table.
  g << QStringLiteral("</TABLE></CENTER><BR><BR><BR><BR>") << QStringLiteral("This page was last updated on: ")
    << QStringLiteral(R"(<script language="JavaScript"type="text/javascript">)")
    << QStringLiteral("document.write(document.lastModified)") << QStringLiteral("</script>")
    << QStringLiteral(R"(<BR><BR><A HREF="%1" TARGET="_blank">Made with the Quorvale Ember Thumbnail Wizard</A>)")
           .arg(QLatin1String(kMakerSite))
    << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
  i << QStringLiteral("</TABLE></CENTER><BR><BR><BR><BR>") << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
  return {joined(g), joined(i)};
}

QString thumbnailName(const QString& fileName)
{
  // Only the last extension is replaced: "a.b.png" gives "th_a.b.jpg", "readme" gives
  // "th_readme.jpg", ".png" gives "th_.jpg".
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  const QString base = dot < 0 ? fileName : fileName.left(dot);
  return QStringLiteral("th_") + base + QStringLiteral(".jpg");
}

QString colorToHtmlHex(const QColor& color)
{
  // Each channel is padded to two hexadecimal digits before the upper-casing, so (255, 0, 16)
  // becomes "ff0010", then "FF0010"; there is no leading '#'.
  return QStringLiteral("%1%2%3")
      .arg(color.red(), 2, 16, QLatin1Char('0'))
      .arg(color.green(), 2, 16, QLatin1Char('0'))
      .arg(color.blue(), 2, 16, QLatin1Char('0'))
      .toUpper();
}

QString htmlText(const QString& name)
{
  // The escaping comes before asciiText, which leaves '&' alone, so "Tom & Jé" becomes "Tom &amp;
  // J&#233;" with nothing escaped twice.
  QString out;
  for (const QChar c : name) {
    switch (c.unicode()) {
    case '<': out += QLatin1String("&lt;"); break;
    case '>': out += QLatin1String("&gt;"); break;
    case '&': out += QLatin1String("&amp;"); break;
    case '"': out += QLatin1String("&quot;"); break;
    default: out += c;
    }
  }
  return asciiText(out);
}

QString urlPath(const QString& name)
{
  // '%' is included, so a name that already holds "%20" keeps it literally as "%2520".
  static const QByteArray misread = "%\"<>&#?:\\";
  QString out;
  // The loop runs over UTF-8 bytes: "é" gives "%C3%A9", controls and 0x7F are encoded, and a space
  // (0x20) stays.
  for (const char c : name.toUtf8()) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || misread.contains(c))
      out += QStringLiteral("%%1").arg(uint(byte), 2, 16, QLatin1Char('0')).toUpper();
    else
      out += QLatin1Char(c);
  }
  return out;
}

} // namespace qv::imagetools
