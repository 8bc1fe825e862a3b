// Insert Table: rows, columns, width and borders of a new table (InsertTableValues), and the toolbar's
// drop-down size picker that chooses rows × columns with the mouse or the arrow keys. Widgets only.
#pragma once

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QLabel;
class QSpinBox;

namespace qv::editor {

struct InsertTableValues {
  int rows = 2, cols = 5;
  int widthPercent = 100; // 0: as wide as the contents
  int borderWidth = 1;
  int cellPadding = 2;
  bool operator==(const InsertTableValues&) const = default;
};

class InsertTableDialog : public QDialog {
  Q_OBJECT
public:
  explicit InsertTableDialog(QWidget* parent = nullptr);
  void setValues(const InsertTableValues& v);
  InsertTableValues values() const;

private:
  QSpinBox *m_rows, *m_cols, *m_width, *m_border, *m_padding;
  QCheckBox* m_autoWidth;
};

// A grid of cells; hovering or the arrow keys mark rows × columns, a click or Enter chooses them.
class TableSizePicker : public QWidget {
  Q_OBJECT
public:
  explicit TableSizePicker(QWidget* parent = nullptr);
  int rows() const { return m_rows; }
  int cols() const { return m_cols; }
  void setSize(int rows, int cols);
  QSize sizeHint() const override;

Q_SIGNALS:
  void chosen(int rows, int cols);

protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

private:
  QPoint cellAt(const QPoint& pos) const;
  int m_rows = 1, m_cols = 1;
  int m_shownRows = 5, m_shownCols = 6;
};

} // namespace qv::editor
