// What the report changes in its private copy of a document before it paginates it, where Qt's own layout does
// not do what a printed page should: lists numbered from their start, table rows kept on one page. QtGui only;
// never applied to a document that is being edited.
#pragma once

class QTextDocument;

namespace qv {

// Gives every list whose format carries TextProperty::ListStart above 1 hidden leading items, so that Qt's
// numbering reaches that number at the first visible item.
void countListsFromTheirStart(QTextDocument& doc);

// Moves each row of the document's tables that the page size cuts in two onto the next page, unless the row is
// taller than a page (it then breaks between lines, as Qt lays it out). Rows joined by vertical merges move
// together; a table's header rows are repeated above a moved row. Needs the document's page size set.
void keepTableRowsTogether(QTextDocument& doc);

} // namespace qv
