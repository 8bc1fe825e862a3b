// Insert File: choose, read through the installed inserter, one undo step.
#include "platform/editor/rv_action_insert_file.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QTextCursor>

namespace qv::editor {

namespace {
TrvActionInsertFile::Inserter& inserter()
{
  static TrvActionInsertFile::Inserter f;
  return f;
}
} // namespace

void TrvActionInsertFile::setInserter(Inserter f)
{
  inserter() = std::move(f);
}

bool TrvActionInsertFile::isAvailable() const
{
  return bool(inserter()) && RvAction::isAvailable();
}

bool TrvActionInsertFile::insertFile(const QString& path)
{
  if (!editor() || !inserter())
    return false;
  QTextCursor c = editor()->textCursor();
  QString error;
  c.beginEditBlock();
  const bool ok = inserter()(c, path, &error);
  c.endEditBlock();
  editor()->setTextCursor(c);
  return ok;
}

void TrvActionInsertFile::execute()
{
  const QString path = m_chooser ? m_chooser(editor())
                                 : QFileDialog::getOpenFileName(editor(), QStringLiteral("Insert File"), QString(),
                                                                QStringLiteral("All Known Formats (*.qvd *.rtf *.htm *.html *.txt);;"
                                                                               "Quorvale Files (*.qvd);;Richtext (*.rtf);;"
                                                                               "Html Files (*.htm *.html);;Text (*.txt)"));
  if (path.isEmpty() || insertFile(path))
    return;
  QMessageBox::critical(editor(), QStringLiteral("Error"),
                        QStringLiteral("Error loading file.\r\rPossible reasons:\r- format of this file is not supported "
                                       "by this application;\r- the file is corrupted;\r- the file is opened and "
                                       "locked by another application."));
}

} // namespace qv::editor
