// The Paragraph dialog: alignment, indents, spacing, line spacing, keep options and tab stops, in and out as
// ParagraphValues (pixels, as the document stores them). Widgets only.
#pragma once

#include "platform/document/styles.h"
#include "platform/editor/dialogs/dialog_kit.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QListWidget;
class QSpinBox;

namespace qv::editor {

struct ParagraphValues {
  doc::Alignment alignment = doc::Alignment::Left;
  int leftIndent = 0, rightIndent = 0, firstIndent = 0;
  int spaceBefore = 0, spaceAfter = 0;
  doc::LineSpacingType lineSpacingType = doc::LineSpacingType::Percent;
  int lineSpacing = 100;
  bool keepLinesTogether = false, keepWithNext = false;
  QList<doc::TabStop> tabs;
  bool operator==(const ParagraphValues&) const = default;
};

class ParagraphDialog : public QDialog {
  Q_OBJECT
public:
  // Indents, spacing and tab positions are shown in `unit`.
  explicit ParagraphDialog(QWidget* parent = nullptr, DistanceUnit unit = DistanceUnit::Pixels);
  void setValues(const ParagraphValues& v);
  ParagraphValues values() const;
  // The tab page's commands, also reachable from tests.
  void setTab();
  void clearTab();
  void clearAllTabs();

private:
  void showTabs();
  QWidget* spacingPage();
  QWidget* tabsPage();
  QComboBox* m_align;
  DistanceUnit m_unit;
  QDoubleSpinBox *m_left, *m_right, *m_first, *m_before, *m_after;
  QSpinBox* m_lineValue;
  QComboBox* m_lineType;
  QCheckBox *m_together, *m_withNext;
  QListWidget* m_tabList;
  QDoubleSpinBox* m_tabPos;
  QComboBox *m_tabAlign, *m_tabLeader;
  QList<doc::TabStop> m_tabs;
};

} // namespace qv::editor
