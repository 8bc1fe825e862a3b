// The generated ~300-page RTF document shared by the reader benchmark and rtf_load. QtCore only.
#pragma once

#include <QByteArray>

namespace qv::bench {

// About 300 pages: 3000 paragraphs of ~60 words with bold/italic runs, a bulleted list and a small table
// every 50 paragraphs.
inline QByteArray bigRtf()
{
  QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
                   "{\\f1\\fswiss\\fcharset0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;\\red200\\green0\\blue0;}"
                   "{\\*\\listtable{\\list\\listid7{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\u8226 ?;}"
                   "{\\levelnumbers;}\\fi-360\\li720}}}{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}\n";
  for (int p = 0; p < 3000; ++p) {
    rtf += "\\pard\\plain\\sa120\\qj\\f0\\fs24 Paragraph ";
    rtf += QByteArray::number(p);
    for (int w = 0; w < 12; ++w)
      rtf += " lorem ipsum {\\b dolor} sit {\\i\\cf2 amet} caf\\'e9 \\u8364?";
    rtf += "\\par\n";
    if (p % 50 == 0) {
      for (int i = 0; i < 3; ++i)
        rtf += "\\pard\\ls1\\ilvl0\\fi-360\\li720 list item text\\par\n";
      rtf += "\\trowd\\cellx3000\\cellx6000\\pard\\intbl one\\cell two\\cell\\row\n\\pard\n";
    }
  }
  rtf += "}";
  return rtf;
}

} // namespace qv::bench
