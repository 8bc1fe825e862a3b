// Expansion of the header and footer codes "&&", "&p", "&P", "&d", "&t", shared by printing and
// Convert to PDF. QtCore only.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace qv {

struct PageCodeContext {
  int pageNo = 1;          // 1-based page being drawn
  int pageCount = 1;
  int firstPageNumber = 1; // "&p" prints pageNo + firstPageNumber − 1
  QDateTime now = QDateTime::currentDateTime();
  QLocale locale = QLocale::system(); // short date and time formats
};

// Scans left to right: an "&" that is not itself the second character of a code arms the next character;
// an armed code character is replaced together with its "&", any other armed character stays as typed with
// its "&". A trailing lone "&" stays.
QString ExpandPageCodes(const QString& text, const PageCodeContext& context);

} // namespace qv
