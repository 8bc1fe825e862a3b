// Turns the words of PDF pages into a document: lines from words on one baseline, paragraphs from lines that
// flow into each other, runs from words that share a font. Pure logic over the document model; no poppler.
#pragma once

#include "platform/document/document.h"
#include "platform/pdfread/pdf_columns.h"
#include "platform/pdfread/pdf_words.h"

#include <QHash>
#include <QPair>

namespace qv::pdfread {

// The family and the bold/italic bits a PDF font name stands for ("ABCDEF+Arial-BoldItalicMT" → Arial, bold,
// italic). Subset prefixes and PostScript suffixes are dropped; the usual metric twins map to their names.
struct PdfFontFace {
  QString family;
  bool bold = false;
  bool italic = false;
};
PdfFontFace fontFaceFromName(const QString& pdfFontName);

// Appends one page to the document; every page after the first starts on a new page. A page set in columns
// is read column by column (see columnBlocks).
class PdfDocumentBuilder {
public:
  PdfDocumentBuilder();
  void addPage(const PdfPageWords& page);
  // The document so far; an empty one has no items.
  const doc::Document& document() const { return m_doc; }
  doc::Document takeDocument() { return std::move(m_doc); }

private:
  void addBlock(const PdfTextBlock& block, bool& newPage);
  int textStyle(const PdfFontFace& face, int size);
  int styleForWord(const PdfWord& w);
  int paraStyle(const doc::TParaInfo& para);
  doc::Document m_doc;
  int m_pages = 0;
  // Thousands of words share a handful of fonts: their style index by (font name, size).
  QHash<QPair<QString, int>, int> m_styleByFont;
};

} // namespace qv::pdfread
