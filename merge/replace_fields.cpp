// Placeholder substitution on the document model; no widgets.
#include "merge/replace_fields.h"

namespace qv {

// Matching ignores case, and the last matching heading wins. For example, headings {Name, NAME}
// pick column 1. An unknown name or a record too short gives empty text.
QString FieldValue(const QString& name, const QStringList& headings, const QStringList& record)
{
  qsizetype column = -1;
  for (qsizetype c = 0; c < headings.size(); ++c) {
    if (headings.at(c).compare(name, Qt::CaseInsensitive) == 0)
      column = c;
  }
  if (column < 0 || column >= record.size())
    return {};
  return record.at(column);
}

QString replaceFieldsInText(const QString& text, const QStringList& headings, const QStringList& record,
                            int* replaced)
{
  QString s = text;
  int count = 0;
  qsizetype closing = -1; // the most recently seen "}" on the way back
  // Scans backwards, so each replacement changes only text right of i that is already scanned.
  // Each "{" pairs with the nearest "}" to its right. With "{a{b}}", the inner {b} is replaced and
  // the outer braces remain, because closing was reset.
  for (qsizetype i = s.size() - 1; i >= 0; --i) {
    const QChar ch = s.at(i);
    if (ch == u'}') {
      closing = i;
    } else if (ch == u'{' && closing >= 0) {
      const QString name = s.mid(i + 1, closing - i - 1);
      s.replace(i, closing - i + 1, FieldValue(name, headings, record));
      closing = -1;
      ++count;
    }
  }
  if (replaced)
    *replaced = count;
  return s;
}

// Recurses into existing table cells. A text item is reassigned only when something was replaced.
int ReplaceFields(doc::ItemList& items, const QStringList& headings, const QStringList& record)
{
  int total = 0;
  for (doc::Item& item : items) {
    if (item.kind == doc::ItemKind::Table && item.table) {
      for (doc::TableCell& cell : item.table->cells) {
        if (cell.exists)
          total += ReplaceFields(cell.items, headings, record);
      }
    } else if (item.kind == doc::ItemKind::Text) {
      int count = 0;
      QString s = replaceFieldsInText(item.text, headings, record, &count);
      if (count > 0) {
        item.text = std::move(s);
        total += count;
      }
    }
  }
  return total;
}

} // namespace qv
