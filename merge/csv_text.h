// Reads a delimited text file into decoded lines: UTF-8 when the bytes are valid UTF-8 (a byte-order mark is
// dropped), otherwise the ANSI code page given. QtCore and iconv only; no widgets.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qv {

enum class TextEncoding { Utf8, AnsiCodePage };

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool isValidUtf8(const QByteArray& bytes);

// Decodes 8-bit text in a Windows code page (1252, 1250, …, 874, 932, 936, 949, 950). Bytes the code page
// does not define become U+FFFD. An unknown code page decodes as 1252.
QString decodeAnsi(const QByteArray& bytes, int codePage);

// UTF-8 (without its byte-order mark) when the bytes are valid UTF-8, else the ANSI code page.
QString decodeDelimitedText(QByteArray bytes, int ansiCodePage, TextEncoding* used = nullptr);

// Splits text into lines the way a text reader does: CR LF, a lone LF and a lone CR each end a line; a final
// line end does not start another line. Empty text is one empty line, so there is always a line 1.
QStringList splitTextLines(const QString& text);

struct TextFileLines {
  bool ok = false;
  QString error; // why the file could not be read; empty when ok
  TextEncoding encoding = TextEncoding::Utf8;
  QStringList lines;
};

// Files above this size are refused rather than read into memory.
constexpr qint64 kMaxDelimitedFileSize = qint64(1) << 30;

// Reads the whole file and splits it into lines. Never throws; a missing, unreadable or oversized file gives
// ok == false and a one-line reason naming the file.
TextFileLines readTextFileLines(const QString& path, int ansiCodePage);

} // namespace qv
