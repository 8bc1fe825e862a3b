// The editing control: a QTextEdit over a QTextDocument with the events the main window relies on
// (change, link under the mouse). Knows no file format and no window around it.
#pragma once

#include <QTextEdit>

namespace qv::editor {

// Links are anchors of the QTextDocument; the target is the anchor's href. A link is identified by the
// document position where its anchor run starts (-1 = no link), so ids stay meaningful while nothing is edited.
class RichViewEdit : public QTextEdit {
  Q_OBJECT
public:
  explicit RichViewEdit(QWidget* parent = nullptr);

  bool isModified() const;
  void setModified(bool modified);
  // Empties the document, its undo and redo lists and its Modified flag.
  void clearDocument();

  int linkIdAt(const QPoint& viewportPos) const;
  QString linkTarget(int linkId) const;

Q_SIGNALS:
  // The user changed the document (text or formatting).
  void change();
  // The link under the mouse changed; -1 when the mouse left every link.
  void mouseMoveOverLink(int linkId);

protected:
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;

private:
  void reportLink(int linkId);
  void highlightLink(int linkId);
  int m_lastLink = -1;
};

} // namespace qv::editor
