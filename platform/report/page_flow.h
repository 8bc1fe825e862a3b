// What the report changes in its private copy of a document before it paginates it, where Qt's own layout does
// not do what a printed page should: lists numbered from their start, table rows kept on one page. QtGui only;
// never applied to a document that is being edited.
#pragma once

class QTextDocument;

namespace qv {

// Gives every list whose format carries TextProperty::ListStart above 1 hidden leading items, so that Qt's
// numbering reaches that number at the first visible item.
void countListsFromTheirStart(QTextDocument& doc);

// Paragraphs longer than this are laid out as several blocks.
inline constexpr int kLongestLaidOutBlock = 32768;

// Splits every block longer than `longest` characters into blocks of at most that many, each cut after a space
// where one is near: Qt lays a block out and draws any of its lines with memory and time for the whole block, so
// a huge one-line file would cost memory many times its size and time for every page. The pieces continue the
// paragraph: no spacing, indent or list marker of their own.
void splitLongBlocks(QTextDocument& doc, int longest = kLongestLaidOutBlock);

// Moves each row of the document's tables that the page size cuts in two onto the next page, unless the row is
// taller than a page (it then breaks between lines, as Qt lays it out). Rows joined by vertical merges move
// together; a table's header rows are repeated above a moved row. Needs the document's page size set.
void keepTableRowsTogether(QTextDocument& doc);

} // namespace qv
