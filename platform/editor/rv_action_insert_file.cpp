// Insert File: choose, read through the installed inserter, one undo step.
#include "platform/editor/rv_action_insert_file.h"

#include "platform/editor/document_insertion.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QTextCursor>

namespace qv::editor {

namespace {

// "All Known Formats (…);;Quorvale Files (*.qvd);;…" of the table's Insert File formats.
QString insertFileFilter(const doc::DocumentFormats& formats)
{
  // Every format's patterns go into the first, combined entry: "*.qvd" and "*.rtf" give "All Known
  // Formats (*.qvd *.rtf)"; each format's own filter follows in the table's order.
  QStringList all, filters;
  for (const doc::DocumentFormat* f : formats.withRole(doc::FormatRole::InsertFile)) {
    all << f->patterns();
    filters << f->filter();
  }
  filters.prepend(QStringLiteral("All Known Formats (%1)").arg(all.join(QLatin1Char(' '))));
  return filters.join(QStringLiteral(";;"));
}

} // namespace

bool InsertFileAction::isAvailable() const
{
  return RvAction::isAvailable() && editor()->documentFormats().canMerge();
}

bool InsertFileAction::insertFile(const QString& path)
{
  // Checked again so that calls not made through the action follow the same rule.
  if (!isAvailable())
    return false;
  QTextCursor c = editor()->textCursor();
  QString error;
  const bool ok = insertDocumentFile(c, editor()->documentFormats(), path, &error);
  // The cursor moved by the insertion is handed back to the editor.
  editor()->setTextCursor(c);
  return ok;
}

void InsertFileAction::execute()
{
  // A chooser, when one is set, replaces the file dialog.
  const QString path = m_chooser ? m_chooser(editor())
                                 : QFileDialog::getOpenFileName(editor(), QStringLiteral("Insert File"), QString(),
                                                                insertFileFilter(editor()->documentFormats()));
  // An empty path is a cancelled choice and shows no message.
  if (path.isEmpty() || insertFile(path))
    return;
  QMessageBox::critical(editor(), QStringLiteral("Error"),
                        QStringLiteral("Error loading file.\r\rPossible reasons:\r- format of this file is not supported "
                                       "by this application;\r- the file is corrupted;\r- the file is opened and "
                                       "locked by another application."));
}

} // namespace qv::editor
