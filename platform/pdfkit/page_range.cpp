// Page range parsing. QtCore only.
#include "platform/pdfkit/page_range.h"

#include <QStringList>

namespace qv::pdfkit {

namespace {

// Only ASCII digits pass: the unicode check rejects other characters isDigit accepts. Signs such
// as "+3" are rejected, and a number too large for int fails toInt.
bool parsePageNumber(const QString& text, int* page)
{
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty())
    return false;
  for (const QChar c : trimmed) {
    if (!c.isDigit() || c.unicode() > '9')
      return false;
  }
  bool ok = false;
  *page = trimmed.toInt(&ok);
  return ok;
}

} // namespace

bool parsePageRange(const QString& text, int pageCount, QList<int>* pages, QString* error)
{
  pages->clear();
  // A blank text means every page 1..pageCount, which needs at least one page.
  if (text.trimmed().isEmpty()) {
    if (pageCount < 1) {
      *error = QStringLiteral("The document has no pages");
      return false;
    }
    for (int p = 1; p <= pageCount; ++p)
      pages->append(p);
    return true;
  }
  const QStringList entries = text.split(QLatin1Char(','));
  for (const QString& entry : entries) {
    // "5-12" splits into "5" and "12"; "7" gives one piece that is read as both first and last.
    // "1-2-3" has three pieces and "3-" an empty last piece, and both are rejected.
    const QStringList ends = entry.split(QLatin1Char('-'));
    int first = 0;
    int last = 0;
    const bool numbers = ends.size() <= 2 && parsePageNumber(ends.first(), &first)
                         && parsePageNumber(ends.last(), &last);
    if (!numbers) {
      *error = QStringLiteral("Invalid page range \"%1\": \"%2\" is neither a page number nor a range a-b")
                   .arg(text, entry.trimmed());
      return false;
    }
    if (first > last) {
      *error = QStringLiteral("Invalid page range \"%1\": %2 is greater than %3").arg(text).arg(first).arg(last);
      return false;
    }
    // Bounds are checked after order, so "0-3" in a 10-page document reports the 1..10 rule.
    if (first < 1 || last > pageCount) {
      *error = QStringLiteral("Invalid page range \"%1\": pages must lie between 1 and %2")
                   .arg(text)
                   .arg(pageCount);
      return false;
    }
    for (int p = first; p <= last; ++p)
      pages->append(p);
  }
  return true;
}

QString wholeDocumentRange(int pageCount)
{
  // A five-page document gives "1-5".
  return pageCount == 1 ? QStringLiteral("1") : QStringLiteral("1-") + QString::number(pageCount);
}

} // namespace qv::pdfkit
