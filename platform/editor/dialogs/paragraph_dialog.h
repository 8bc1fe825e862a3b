// The Paragraph dialog: alignment, indents, spacing, line spacing, keep options and tab stops, in and out as
// ParagraphValues (pixels, as the document stores them). Widgets only.
#pragma once

#include "platform/document/styles.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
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
  explicit ParagraphDialog(QWidget* parent = nullptr);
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
  QSpinBox *m_left, *m_right, *m_first, *m_before, *m_after, *m_lineValue;
  QComboBox* m_lineType;
  QCheckBox *m_together, *m_withNext;
  QListWidget* m_tabList;
  QSpinBox* m_tabPos;
  QComboBox *m_tabAlign, *m_tabLeader;
  QList<doc::TabStop> m_tabs;
};

} // namespace qv::editor
