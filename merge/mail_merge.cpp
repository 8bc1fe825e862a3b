// The merge run over the model; printing and event delivery come from the caller.
#include "merge/mail_merge.h"

#include "merge/replace_fields.h"
#include "nativeformat/native_format.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace qv {

QList<int> chosenRecordRows(const MergeRecords& records, MergeScope scope)
{
  QList<int> rows;
  for (int r = 1; r < records.rows.size(); ++r) {
    if (scope == MergeScope::All || (r < records.selected.size() && records.selected.at(r)))
      rows.append(r);
  }
  return rows;
}

namespace {

// Reloads the template into `document`; false when the file cannot be read back.
bool reloadTemplate(doc::Document& document, const QString& path, QString* error)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("cannot read the merge template: %1").arg(file.errorString());
    return false;
  }
  doc::Document loaded;
  const rvf::ReadResult read = rvf::LoadDocumentStream(loaded, file);
  if (!read.ok) {
    *error = QStringLiteral("cannot read the merge template: %1").arg(read.error);
    return false;
  }
  document = std::move(loaded);
  return true;
}

} // namespace

MergeResult MailMerge::run(doc::Document& document, const MergeRecords& records, MergeScope scope,
                           const RecordPrinter& print)
{
  MergeResult result;
  m_aborted = false;
  m_running = true;
  // A unique private folder: two running copies of the program must not share one template file.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("template.qvd"));
  {
    QFile file(path);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || !rvf::SaveDocumentStream(document, file)
        || !file.flush()) {
      m_running = false;
      result.error = QStringLiteral("cannot write the merge template");
      return result;
    }
  }
  const doc::Document original = document; // the fallback should the template not read back
  const QStringList headings = records.rows.isEmpty() ? QStringList() : records.rows.first();
  for (int r : chosenRecordRows(records, scope)) {
    QString error;
    if (!reloadTemplate(document, path, &error)) {
      result.error = error;
      break;
    }
    ReplaceFields(document, headings, records.rows.at(r));
    if (!print(document, &error)) {
      result.error = error.isEmpty() ? QStringLiteral("printing failed") : error;
      break;
    }
    ++result.printed;
    if (m_pump)
      m_pump();
    else
      QCoreApplication::processEvents();
    if (m_aborted) {
      result.aborted = true;
      break;
    }
  }
  QString error;
  if (!reloadTemplate(document, path, &error))
    document = original;
  m_running = false;
  result.ok = result.error.isEmpty();
  return result;
}

} // namespace qv
