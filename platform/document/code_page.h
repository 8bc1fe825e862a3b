// 8-bit text of the native format and other Windows-born files: code pages by character set, decoding and
// encoding through iconv, and the system ANSI code page setting. QtCore and iconv only.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace qv::doc {

// The process-wide "system ANSI code page" (default 1252).
int systemAnsiCodePage();
void setSystemAnsiCodePage(int codePage);

// Code page for a font character set; ANSI/DEFAULT use the system code page, SYMBOL maps bytes 1:1 (0).
int codePageForCharset(int charset);

// Bytes the code page does not define decode to U+0080…U+00FF of the same value, so nothing is dropped.
QString decodeAnsi(QByteArrayView bytes, int codePage);
// Characters the code page cannot hold become '?'; *lossless (when given) says whether that happened.
QByteArray encodeAnsi(QStringView text, int codePage, bool* lossless = nullptr);

} // namespace qv::doc
