// Page ranges as the PDF wizard and its toolkit read them: "1,3,5-12". QtCore only.
#pragma once

#include <QList>
#include <QString>

namespace qv::pdfkit {

// The 1-based pages of `text` in the order written, repeats kept. Entries are separated by commas; an entry is
// a page number or "a-b" (a ≤ b); blanks around numbers are ignored; every page lies in 1..pageCount. An empty
// (or blank) text means every page. False with `error` saying which entry is wrong.
bool parsePageRange(const QString& text, int pageCount, QList<int>* pages, QString* error);

// "1" for a one-page document, otherwise "1-" followed by the page count: the range the wizard writes.
QString wholeDocumentRange(int pageCount);

} // namespace qv::pdfkit
