// The ruler over the editor: page margins, the caret paragraph's indents and tabs in inches or millimetres;
// dragging a marker changes the selected paragraphs (one undo step). Bound to one RichViewEdit, not owned.
#pragma once

#include <QTextOption>
#include <QWidget>

namespace qv::editor {

class RichViewEdit;

class RVRuler : public QWidget {
  Q_OBJECT
public:
  enum class Units { Inches, Millimeters };
  enum class Marker { None, FirstIndent, HangingIndent, LeftIndent, RightIndent, Tab };

  explicit RVRuler(QWidget* parent = nullptr);
  void setEditor(RichViewEdit* editor);
  Units units() const { return m_units; }
  void setUnits(Units units);
  QSize sizeHint() const override;

  // The English texts of hints and the tab menu, in the order the component lists them.
  static QStringList hintTexts();
  // The texts in use (same order and count as hintTexts()); a list of another length is ignored.
  QStringList texts() const { return m_texts; }
  void setTexts(const QStringList& texts);
  // Which marker sits at x (widget coordinates), and for a tab its index.
  Marker markerAt(int x, int y, int* tabIndex = nullptr) const;

public Q_SLOTS:
  void refresh();

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  bool event(QEvent* e) override;

private:
  struct Geometry {
    qreal origin = 0;     // x of the text area's left edge
    qreal textWidth = 0;  // width of the text area
    qreal left = 0, right = 0, first = 0; // indents in pixels
    QList<QTextOption::Tab> tabs;
  };
  Geometry geometry() const;
  qreal pixelsPerUnit() const;
  void paintScale(QPainter& p, const Geometry& g);
  void paintMarkers(QPainter& p, const Geometry& g);
  void applyDrag(qreal x);
  void setTabs(const QList<QTextOption::Tab>& tabs);

  QString text(int index) const { return m_texts.value(index); }
  QString tabHint(QTextOption::TabType type) const;

  RichViewEdit* m_editor = nullptr;
  QStringList m_texts = hintTexts();
  Units m_units = Units::Inches;
  Marker m_drag = Marker::None;
  int m_dragTab = -1;
};

} // namespace qv::editor
