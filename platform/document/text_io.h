// Plain text in and out of the document model: Unicode (BOM, UTF-16 without BOM, valid UTF-8) or ANSI in the
// configured code page detected from the content; each line a paragraph. QtCore only; no widgets.
#pragma once

#include "platform/document/document.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

namespace qv::doc {

enum class TextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Ansi };

struct TextReadOptions {
  int ansiCodePage = 0; // code page when the text is not Unicode; 0: the system ANSI code page (default 1252)
};

struct TextReadResult {
  bool ok = false;
  QString error;
  TextEncoding encoding = TextEncoding::Utf8; // what the content was taken to be
};

// Guesses the encoding of bytes: a BOM, then UTF-16 by its zero bytes, then valid UTF-8, else ANSI.
TextEncoding detectTextEncoding(QByteArrayView bytes);

// The text of an HTML page's bytes: a BOM or UTF-16 by its zero bytes first, then the charset the page declares
// in a meta tag, else UTF-8. Bytes declared (or taken) as UTF-8 that are not read as ANSI in `ansiCodePage`
// (0: the system's) when they hold no UTF-8 sequence at all; a few damaged bytes in UTF-8 text become U+FFFD.
QString decodeHtmlBytes(QByteArrayView bytes, int ansiCodePage = 0);

// Appends one paragraph per line (CR LF, LF or a lone CR ends a line; a final line end adds no empty paragraph)
// in text style 0 and paragraph style 0; a tab character becomes a tab item.
TextReadResult readPlainText(QByteArrayView bytes, Document& doc, const TextReadOptions& options = {});
TextReadResult readPlainTextFile(const QString& path, Document& doc, const TextReadOptions& options = {});

struct TextWriteOptions {
  TextEncoding encoding = TextEncoding::Utf8; // Utf8Bom writes the BOM; Ansi uses ansiCodePage
  int ansiCodePage = 0;
  QByteArray newline = "\n"; // after every paragraph, the last included
};

// Paragraphs become lines, tab items tab characters, list markers their text and a tab, table rows lines of
// tab-separated cells (a cell's paragraphs each on a line of its own). Pictures and lines are left out.
QString documentPlainText(const Document& doc, const QString& newline = QStringLiteral("\n"));
QByteArray plainTextBytes(const Document& doc, const TextWriteOptions& options = {});
bool writePlainText(const Document& doc, QIODevice& device, const TextWriteOptions& options = {},
                    QString* error = nullptr);
// Atomic: a temporary file beside the target is renamed over it only when complete.
bool writePlainTextFile(const Document& doc, const QString& path, const TextWriteOptions& options = {},
                        QString* error = nullptr);

} // namespace qv::doc
