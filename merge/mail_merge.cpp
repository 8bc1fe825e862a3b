// The merge run over copies of the model; printing and event delivery come from the caller.
#include "merge/mail_merge.h"

#include "merge/replace_fields.h"

#include <QCoreApplication>

namespace qv {

// Row 0 holds the headings, so the scan starts at 1. With Selected, a row beyond the end of
// `selected` counts as unselected. For example, selected {false,true,false,true} gives {1,3}.
QList<int> chosenRecordRows(const MergeRecords& records, MergeScope scope)
{
  QList<int> rows;
  for (int r = 1; r < records.rows.size(); ++r) {
    if (scope == MergeScope::All || (r < records.selected.size() && records.selected.at(r)))
      rows.append(r);
  }
  return rows;
}

MergeResult MailMerge::run(const doc::Document& document, const MergeRecords& records, MergeScope scope,
                           const RecordPrinter& print)
{
  MergeResult result;
  m_aborted = false;
  m_running = true;
  const QStringList headings = records.rows.isEmpty() ? QStringList() : records.rows.first();
  for (int r : chosenRecordRows(records, scope)) {
    // Each record fills a fresh copy of the template, so values placed for one record never carry
    // into the next.
    doc::Document copy = document;
    ReplaceFields(copy, headings, records.rows.at(r));
    QString error;
    if (!print(copy, &error)) {
      result.error = error.isEmpty() ? QStringLiteral("printing failed") : error;
      break;
    }
    ++result.printed;
    // The pump runs only after a successful print, so an Abort press is seen between records. The
    // record just printed still counts in `printed`.
    if (m_pump)
      m_pump();
    else
      QCoreApplication::processEvents();
    if (m_aborted) {
      result.aborted = true;
      break;
    }
  }
  m_running = false;
  // ok depends on error alone, so an abort without an error still reports ok.
  result.ok = result.error.isEmpty();
  return result;
}

} // namespace qv
