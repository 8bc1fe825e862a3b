// Small QTextDocuments for the report tests: numbered one-line paragraphs, page breaks, links, tables.
#pragma once

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <memory>

namespace qv::test {

inline QFont bodyFont()
{
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(12);
  return font;
}

// Paragraphs "P0 text", "P1 text", … each short enough for one line.
inline std::unique_ptr<QTextDocument> numberedParagraphs(int count)
{
  auto doc = std::make_unique<QTextDocument>();
  doc->setDefaultFont(bodyFont());
  QTextCursor c(doc.get());
  for (int i = 0; i < count; ++i) {
    if (i > 0)
      c.insertBlock();
    c.insertText(QStringLiteral("P%1 text").arg(i));
  }
  return doc;
}

inline QTextBlock paragraph(QTextDocument& doc, int index)
{
  return doc.findBlockByNumber(index);
}

inline void breakBefore(QTextDocument& doc, int index)
{
  QTextCursor c(paragraph(doc, index));
  QTextBlockFormat f = c.blockFormat();
  f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  c.setBlockFormat(f);
}

inline QTextCharFormat linkFormat(const QString& href)
{
  QTextCharFormat f;
  f.setAnchor(true);
  f.setAnchorHref(href);
  f.setForeground(Qt::blue);
  f.setFontUnderline(true);
  return f;
}

// Appends " " + text as a link at the end of paragraph `index`.
inline void appendLink(QTextDocument& doc, int index, const QString& text, const QString& href)
{
  QTextCursor c(paragraph(doc, index));
  c.movePosition(QTextCursor::EndOfBlock);
  c.insertText(QStringLiteral(" "), QTextCharFormat());
  c.insertText(text, linkFormat(href));
}

} // namespace qv::test
