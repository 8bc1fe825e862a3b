// Documents for the PDF writer's tests and benchmark, as RTF the document reader turns into the model: text
// in several fonts and colours, a list, a table, a JPEG picture, Cyrillic and Chinese paragraphs, links.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QString>

namespace qv::test {

// RTF text of any Unicode string: \uN escapes with a "?" fallback.
inline QByteArray rtfText(const QString& text)
{
  QByteArray out;
  for (const QChar c : text) {
    const ushort u = c.unicode();
    if (u == '\\' || u == '{' || u == '}')
      out += '\\' + QByteArray(1, char(u));
    else if (u < 0x80)
      out += char(u);
    else
      out += "\\u" + QByteArray::number(qint16(u)) + '?';
  }
  return out;
}

// A 160 × 100 photo-like JPEG: a colour gradient with a dark diagonal band.
inline QByteArray sampleJpeg()
{
  QImage image(160, 100, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgb(x * 255 / 160, y * 255 / 100, 160));
  QPainter painter(&image);
  painter.setPen(QPen(QColor(30, 30, 30), 12));
  painter.drawLine(0, 0, 160, 100);
  painter.end();
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 85);
  return jpeg;
}

inline QByteArray rtfPicture(const QByteArray& jpeg, int widthTwips, int heightTwips)
{
  return "{\\pict\\jpegblip\\picw160\\pich100\\picwgoal" + QByteArray::number(widthTwips) + "\\pichgoal"
         + QByteArray::number(heightTwips) + "\n" + jpeg.toHex() + "}";
}

inline QByteArray rtfHeader()
{
  return "{\\rtf1\\ansi\\ansicpg1252\\deff0\n"
         "{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}{\\f2\\fmodern Courier New;}"
         "{\\f3\\fnil\\fcharset2 Symbol;}{\\f4\\fnil WenQuanYi Micro Hei;}{\\f5\\fswiss DejaVu Sans;}}\n"
         "{\\colortbl;\\red0\\green0\\blue0;\\red200\\green0\\blue0;\\red0\\green128\\blue0;\\red0\\green0\\blue200;"
         "\\red255\\green240\\blue200;}\n";
}

// One or two pages: every kind of content the writer has to show.
inline QByteArray sampleRtf(const QByteArray& jpeg)
{
  QByteArray rtf = rtfHeader();
  rtf += "\\pard\\sa200\\f1\\fs32\\b\\cf4 Quarterly report\\b0\\cf0\\fs24\\par\n";
  rtf += "\\pard\\qj\\sa120\\f0\\fs24 This paragraph is justified across the whole text width, so the spaces "
         "between its words grow. It has {\\cf2 red words}, {\\cf3\\b bold green words} and {\\i italic ones}, "
         "and it runs over several lines to show how the lines break in the same places everywhere.\\par\n";
  rtf += "\\pard\\sa120\\f2\\fs20 Courier New: fixed pitch 0123456789\\f0\\fs24\\par\n";
  // A bulleted list and a numbered one.
  for (const char* item : {"First bullet point", "Second bullet point", "Third bullet point"})
    rtf += QByteArray("\\pard{\\pntext\\f3\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf3\\pnindent360{\\pntxtb\\'b7}}"
                      "\\fi-360\\li720\\sa60 ") + item + "\\par\n";
  int n = 1;
  for (const char* item : {"Numbered one", "Numbered two"})
    rtf += "\\pard{\\pntext " + QByteArray::number(n++) + ".\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1"
           "\\pnindent360{\\pntxta .}}\\fi-360\\li720\\sa60 " + QByteArray(item) + "\\par\n";
  // A table with borders and a shaded header row.
  const QByteArray borders = "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                             "\\clbrdrr\\brdrs\\brdrw10";
  const char* rows[][3] = {{"Region", "Units", "Revenue"}, {"North", "1 200", "24 000"}, {"South", "950", "19 000"}};
  for (int r = 0; r < 3; ++r) {
    rtf += "\\trowd\\trgaph108";
    for (int c = 0; c < 3; ++c)
      rtf += borders + (r == 0 ? QByteArray("\\clcbpat5") : QByteArray()) + "\\cellx" + QByteArray::number(2400 * (c + 1));
    rtf += "\n";
    for (int c = 0; c < 3; ++c)
      rtf += "\\pard\\intbl " + QByteArray(r == 0 ? "\\b " : "") + rows[r][c] + (r == 0 ? "\\b0" : "") + "\\cell ";
    rtf += "\\row\n";
  }
  rtf += "\\pard\\sa120\\par\n";
  rtf += "\\pard\\sa120 A picture: " + rtfPicture(jpeg, 2400, 1500) + "\\par\n";
  rtf += "\\pard\\sa120\\f5 " + rtfText(QString::fromUtf8("Кириллица: Съешь же ещё этих мягких французских булок, да выпей чаю.")) + "\\par\n";
  rtf += "\\pard\\sa120\\f4 " + rtfText(QString::fromUtf8("中文段落：我们的报告显示，今年的销售额比去年增长了百分之二十。")) + "\\par\n";
  rtf += "\\pard\\sa120\\f1 Links: {\\field{\\*\\fldinst HYPERLINK \"https://example.com/report\"}"
         "{\\fldrslt {\\ul\\cf4 example.com}}} and {\\field{\\*\\fldinst HYPERLINK \"PAGE#2\"}"
         "{\\fldrslt {\\ul\\cf4 page two}}}.\\par\n";
  rtf += "\\pard\\page\\f0 The second page starts here.\\par\n}";
  return rtf;
}

// The same kinds of content as an HTML page (bordered table, bullets drawn as discs); the picture "photo.jpg"
// is the caller's to supply.
inline QString sampleHtml()
{
  return QString::fromUtf8(
      "<html><body>"
      "<h2 style=\"color:#0000c8\">Quarterly report</h2>"
      "<p align=\"justify\">This paragraph is justified across the whole text width, so the spaces between its "
      "words grow. It has <span style=\"color:#c80000\">red words</span>, <b style=\"color:#008000\">bold green "
      "words</b> and <i>italic ones</i>, and it runs over several lines to show how the lines break in the same "
      "places everywhere.</p>"
      "<ul><li>First bullet point</li><li>Second bullet point</li><li>Third bullet point</li></ul>"
      "<ol><li>Numbered one</li><li>Numbered two</li></ol>"
      "<table border=\"1\" cellpadding=\"4\"><tr style=\"background-color:#fff0c8\"><th>Region</th><th>Units</th>"
      "<th>Revenue</th></tr><tr><td>North</td><td>1 200</td><td>24 000</td></tr>"
      "<tr><td>South</td><td>950</td><td>19 000</td></tr></table>"
      "<p>A picture: <img src=\"photo.jpg\" width=\"160\" height=\"100\"></p>"
      "<p style=\"background-color:#e0f0ff\">Кириллица: Съешь же ещё этих мягких французских булок, да выпей чаю.</p>"
      "<p><font face=\"WenQuanYi Micro Hei\">中文段落：我们的报告显示，今年的销售额比去年增长了百分之二十。</font></p>"
      "<p>Links: <a href=\"https://example.com/report\">example.com</a> and <a href=\"PAGE#1\">page one</a>.</p>"
      "<pre>fixed   pitch</pre>"
      "</body></html>");
}

} // namespace qv::test
