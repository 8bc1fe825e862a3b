// One undo step for everything done through a cursor while the guard lives (KTextEditor's editing
// transaction). QtGui only.
#pragma once

#include <QTextCursor>

namespace qv {

class EditBlock {
public:
  explicit EditBlock(QTextCursor& cursor) : m_cursor(cursor) { m_cursor.beginEditBlock(); }
  ~EditBlock() { m_cursor.endEditBlock(); }
  EditBlock(const EditBlock&) = delete;
  EditBlock& operator=(const EditBlock&) = delete;

private:
  QTextCursor& m_cursor;
};

} // namespace qv
