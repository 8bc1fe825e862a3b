// The editing control: a QTextEdit over a QTextDocument with the events the main window relies on
// (change, link under the mouse) and the clipboard in the formats of the table it is given. Knows no window
// around it.
#pragma once

#include "platform/document/document_formats.h"

#include <QTextEdit>

#include <functional>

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

  // The formats the clipboard carries beyond Qt's own (native first, then RTF), and the merge a paste uses.
  // A copy of the program's table; without one only Qt's formats travel.
  void setDocumentFormats(const doc::DocumentFormats& formats) { m_formats = formats; }
  const doc::DocumentFormats& documentFormats() const { return m_formats; }

  // Grid lines: dotted lines around the cells of tables drawn without borders (a view setting, not the
  // document's).
  bool showGridLines() const { return m_showGridLines; }
  void setShowGridLines(bool on);
  // Pastes `source` the way Paste does (Paste Special hands it a single chosen format).
  void pasteMimeData(const QMimeData* source);

  int linkIdAt(const QPoint& viewportPos) const;
  QString linkTarget(int linkId) const;

Q_SIGNALS:
  // The user changed the document (text or formatting).
  void change();
  // The link under the mouse changed; -1 when the mouse left every link.
  void mouseMoveOverLink(int linkId);

protected:
  QMimeData* createMimeDataFromSelection() const override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

private:
  // Tab and Shift+Tab in a table cell; false when the caret is not in a table.
  bool moveBetweenCells(bool forward);
  void reportLink(int linkId);
  void highlightLink(int linkId);
  void paintGridLines();
  doc::DocumentFormats m_formats;
  int m_lastLink = -1;
  bool m_showGridLines = true;
};

} // namespace qv::editor
