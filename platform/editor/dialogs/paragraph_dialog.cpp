// The Paragraph dialog's two pages and its values.
#include "platform/editor/dialogs/paragraph_dialog.h"

#include "platform/editor/dialogs/dialog_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qv::editor {

using namespace qv::doc;

namespace {
// The indexes match the Leader combo's items, with index 0 as the no-leader entry. setTab maps a
// combo index to a leader string, and the list's row handler maps back with indexOf.
const QStringList kLeaders{QString(), QStringLiteral("."), QStringLiteral("-"), QStringLiteral("_")};
}

// m_unit is set in the initializer list because both pages build their distance boxes from it in
// the body. The constructor loads no values, so m_tabs starts empty.
ParagraphDialog::ParagraphDialog(QWidget* parent, DistanceUnit unit) : QDialog(parent), m_unit(unit)
{
  setWindowTitle(tr("Paragraph"));
  auto* top = new QVBoxLayout(this);
  auto* tabs = new QTabWidget;
  tabs->addTab(spacingPage(), tr("Indents and Spacing"));
  tabs->addTab(tabsPage(), tr("Tabs"));
  top->addWidget(tabs);
  addOkCancel(this, top);
}

QWidget* ParagraphDialog::spacingPage()
{
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  m_align = new QComboBox;
  m_align->addItems({tr("Left"), tr("Right"), tr("Center"), tr("Justify")});
  addRow(form, tr("&Alignment:"), m_align);
  // Indents may be negative, while the space before and after a paragraph may not.
  m_left = distanceBox(m_unit, -2000, 2000);
  m_right = distanceBox(m_unit, -2000, 2000);
  m_first = distanceBox(m_unit, -2000, 2000);
  m_before = distanceBox(m_unit, 0, 2000);
  m_after = distanceBox(m_unit, 0, 2000);
  for (auto [box, name] : {std::pair{m_left, "seLeftIndent"}, std::pair{m_right, "seRightIndent"},
                           std::pair{m_first, "seFirstIndent"}, std::pair{m_before, "seSpaceBefore"},
                           std::pair{m_after, "seSpaceAfter"}})
    box->setObjectName(QLatin1String(name));
  addRow(form, tr("&Left indent:"), m_left);
  addRow(form, tr("&Right indent:"), m_right);
  addRow(form, tr("&First line:"), m_first);
  addRow(form, tr("Spacing &before:"), m_before);
  addRow(form, tr("Spacing af&ter:"), m_after);
  m_lineType = new QComboBox;
  // The index is cast to and from LineSpacingType, so the items must keep that enum's order.
  m_lineType->addItems({tr("Percent of a line"), tr("Space between lines")});
  m_lineValue = spinBox(0, 1000);
  addRow(form, tr("Li&ne spacing:"), m_lineType);
  addRow(form, tr("&Value:"), m_lineValue);
  m_together = new QCheckBox(tr("&Keep lines together"));
  m_withNext = new QCheckBox(tr("Keep with ne&xt"));
  form->addRow(m_together);
  form->addRow(m_withNext);
  return page;
}

QWidget* ParagraphDialog::tabsPage()
{
  auto* page = new QWidget;
  auto* row = new QHBoxLayout(page);
  auto* left = new QFormLayout;
  m_tabPos = distanceBox(m_unit, 0, 5000);
  m_tabPos->setObjectName(QStringLiteral("tabPosition"));
  m_tabAlign = new QComboBox;
  m_tabAlign->addItems({tr("Left"), tr("Right"), tr("Center")});
  m_tabLeader = new QComboBox;
  m_tabLeader->addItems({tr("(none)"), QStringLiteral("........"), QStringLiteral("--------"),
                         QStringLiteral("________")});
  addRow(left, tr("&Position:"), m_tabPos);
  addRow(left, tr("Ali&gnment:"), m_tabAlign);
  addRow(left, tr("Lea&der:"), m_tabLeader);
  m_tabList = new QListWidget;
  addRow(left, tr("&Tab stops:"), m_tabList);
  row->addLayout(left);
  auto* buttons = new QVBoxLayout;
  auto* set = new QPushButton(tr("&Set"));
  auto* clear = new QPushButton(tr("&Clear"));
  auto* clearAll = new QPushButton(tr("Clear A&ll"));
  for (QPushButton* b : {set, clear, clearAll}) {
    // These buttons never become the default button when they take focus, so Enter keeps going to
    // the dialog's default button.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  row->addLayout(buttons);
  connect(set, &QPushButton::clicked, this, &ParagraphDialog::setTab);
  connect(clear, &QPushButton::clicked, this, &ParagraphDialog::clearTab);
  connect(clearAll, &QPushButton::clicked, this, &ParagraphDialog::clearAllTabs);
  // Picking a stop in the list loads it into the editors. A leader not found in kLeaders shows as
  // (none). Pressing Set without moving the position replaces that stop; a new position adds
  // another.
  connect(m_tabList, &QListWidget::currentRowChanged, this, [this](int r) {
    if (r < 0 || r >= m_tabs.size())
      return;
    setDistance(m_tabPos, m_unit, m_tabs[r].position);
    m_tabAlign->setCurrentIndex(int(m_tabs[r].align));
    m_tabLeader->setCurrentIndex(qMax(0, kLeaders.indexOf(m_tabs[r].leader)));
  });
  return page;
}

void ParagraphDialog::setTab()
{
  TabStop t;
  t.position = distancePixels(m_tabPos, m_unit);
  t.align = TabAlign(m_tabAlign->currentIndex());
  // QList::value gives an empty string for an index outside the list.
  t.leader = kLeaders.value(m_tabLeader->currentIndex());
  // One stop per position; the list stays sorted.
  m_tabs.erase(std::remove_if(m_tabs.begin(), m_tabs.end(), [&](const TabStop& s) { return s.position == t.position; }),
               m_tabs.end());
  // Once any stop at that position is removed, lower_bound finds the first stop further right, and
  // inserting there keeps m_tabs ascending. With stops at 50 and 150, a new one at 100 goes
  // between them, and a new one at 150 replaces the old one.
  auto at = std::lower_bound(m_tabs.begin(), m_tabs.end(), t,
                             [](const TabStop& a, const TabStop& b) { return a.position < b.position; });
  m_tabs.insert(at, t);
  showTabs();
}

void ParagraphDialog::clearTab()
{
  const int r = m_tabList->currentRow();
  // List rows match m_tabs indexes because showTabs lists m_tabs in order. With no row selected,
  // nothing is removed.
  if (r >= 0 && r < m_tabs.size())
    m_tabs.removeAt(r);
  showTabs();
}

void ParagraphDialog::clearAllTabs()
{
  m_tabs.clear();
  showTabs();
}

void ParagraphDialog::showTabs()
{
  // Signals are blocked so that clearing and refilling the list does not fire currentRowChanged.
  // That handler would otherwise reload the editors with some other stop while the list is
  // rebuilt.
  const QSignalBlocker block(m_tabList);
  m_tabList->clear();
  for (const TabStop& t : m_tabs)
    m_tabList->addItem(QStringLiteral("%1  %2").arg(distanceText(m_unit, t.position), m_tabAlign->itemText(int(t.align))));
}

void ParagraphDialog::setValues(const ParagraphValues& v)
{
  m_align->setCurrentIndex(int(v.alignment));
  setDistance(m_left, m_unit, v.leftIndent);
  setDistance(m_right, m_unit, v.rightIndent);
  setDistance(m_first, m_unit, v.firstIndent);
  setDistance(m_before, m_unit, v.spaceBefore);
  setDistance(m_after, m_unit, v.spaceAfter);
  m_lineType->setCurrentIndex(int(v.lineSpacingType));
  m_lineValue->setValue(v.lineSpacing);
  m_together->setChecked(v.keepLinesTogether);
  m_withNext->setChecked(v.keepWithNext);
  // The stops are copied as given; only setTab sorts when adding one.
  m_tabs = v.tabs;
  showTabs();
}

ParagraphValues ParagraphDialog::values() const
{
  ParagraphValues v;
  v.alignment = Alignment(m_align->currentIndex());
  v.leftIndent = distancePixels(m_left, m_unit);
  v.rightIndent = distancePixels(m_right, m_unit);
  v.firstIndent = distancePixels(m_first, m_unit);
  v.spaceBefore = distancePixels(m_before, m_unit);
  v.spaceAfter = distancePixels(m_after, m_unit);
  v.lineSpacingType = LineSpacingType(m_lineType->currentIndex());
  v.lineSpacing = m_lineValue->value();
  v.keepLinesTogether = m_together->isChecked();
  v.keepWithNext = m_withNext->isChecked();
  // The edited stop list is returned as it stands in the dialog.
  v.tabs = m_tabs;
  return v;
}

} // namespace qv::editor
