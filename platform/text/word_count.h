// Word and character count of a QTextDocument (table cells included) and the message that reports them.
// QtCore/QtGui only: no widgets.
#pragma once

#include <QString>
#include <QTextCharFormat>
#include <functional>

class QTextDocument;

namespace qv {

// The editor's delimiter characters: every white space (blank, tab, no-break space, line and paragraph
// separators) and . , ; : ! ? " ( ) [ ] { } < > / \ | plus the typographic double quotes “ ” „ « ».
// The apostrophe (' and ’) and the hyphen are not delimiters, so "don't" and "well-known" are one word each.
bool isWordDelimiter(QChar c);

// Words of a plain string: maximal runs of characters that are not delimiters.
qint64 countWordsInText(const QString& text);

// Whether a run of text is in a symbol character set (Symbol, Wingdings, Webdings, …): its characters are
// pictures, not letters, so the word count skips it.
bool isSymbolCharFormat(const QTextCharFormat& format);

// Called every 500 words with the count so far; returning false stops the count (the result is then partial).
using WordCountProgress = std::function<bool(qint64 wordsSoFar)>;

struct WordCountResult {
  qint64 words = 0;
  qint64 characters = 0;
  bool complete = true; // false when the progress callback stopped the count
};

// Words: runs of non-delimiters within each paragraph (cells included), symbol runs skipped. A word never
// spans two paragraphs or a picture.
qint64 countWords(const QTextDocument& document, const WordCountProgress& progress = {}, bool* complete = nullptr);

// Characters: the lengths of all text runs, cells included; paragraph ends, line breaks, tabs (tab items) and
// pictures count nothing.
qint64 CountCharacters(const QTextDocument& document);

WordCountResult countWordsAndCharacters(const QTextDocument& document, const WordCountProgress& progress = {});

// "N words in current file." CR LF "M characters in current file.", numbers as "#,##0".
QString wordCountMessage(qint64 words, qint64 characters);

// A whole number with thousands separated by "," ("#,##0").
QString formatThousands(qint64 value);

} // namespace qv
