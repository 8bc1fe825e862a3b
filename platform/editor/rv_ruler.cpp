// Ruler painting and dragging over QTextBlockFormat indents and tab positions.
#include "platform/editor/rv_ruler.h"

#include "platform/editor/rich_view_edit.h"

#include <QContextMenuEvent>
#include <QLocale>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolTip>

namespace qv::editor {

namespace {
// The ruler's fixed height in pixels.
constexpr int kHeight = 24;
// Pixel tolerance for hitting a marker: a marker drawn at x = 100 can be grabbed anywhere from 95
// to 105.
constexpr int kGrab = 5;

// Positions in hintTexts().
enum TextIndex {
  // These are indexes into hintTexts(), so that list's order must stay aligned with these values.
  FirstIndentText = 1, LeftIndentText = 2, HangingIndentText = 3, RightIndentText = 4,
  CenterTabText = 7, DecimalTabText = 8, LeftTabText = 9, RightTabText = 10,
  CenterAlignText = 12, DecimalAlignText = 13, LeftAlignText = 14, RightAlignText = 15, BarAlignText = 16
};
} // namespace

QString RVRuler::tabHint(QTextOption::TabType type) const
{
  // DelimiterTab gets the decimal tab hint. Any other type yields an empty hint, and the tooltip
  // is then hidden.
  switch (type) {
  case QTextOption::LeftTab:
    return text(LeftTabText);
  case QTextOption::RightTab:
    return text(RightTabText);
  case QTextOption::CenterTab:
    return text(CenterTabText);
  case QTextOption::DelimiterTab:
    return text(DecimalTabText);
  }
  return {};
}

void RVRuler::setTexts(const QStringList& texts)
{
  // A list of a different length is ignored, so the TextIndex positions always stay in range.
  if (texts.size() == hintTexts().size())
    m_texts = texts;
}

RVRuler::RVRuler(QWidget* parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("RVRuler1"));
  setMouseTracking(true);
  setFixedHeight(kHeight);
}

QStringList RVRuler::hintTexts()
{
  return {QStringLiteral("Move Table Column"),  QStringLiteral("First Indent"),
          QStringLiteral("Left Indent"),        QStringLiteral("Hanging Indent"),
          QStringLiteral("Right Indent"),       QStringLiteral("Decrease level"),
          QStringLiteral("Increase level"),     QStringLiteral("Center aligned tab"),
          QStringLiteral("Decimal aligned tab"), QStringLiteral("Left aligned tab"),
          QStringLiteral("Right aligned tab"),  QStringLiteral("Word Bar aligned tab"),
          QStringLiteral("Center align"),       QStringLiteral("Decimal align"),
          QStringLiteral("Left align"),         QStringLiteral("Right align"),
          QStringLiteral("Word Bar align")};
}

void RVRuler::setEditor(RichViewEdit* editor)
{
  m_editor = editor;
  // Repaints when the caret moves, since another paragraph may have other indents, and when the
  // view scrolls sideways, which shifts the origin.
  connect(editor, &QTextEdit::cursorPositionChanged, this, &RVRuler::refresh);
  connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, this, &RVRuler::refresh);
  refresh();
}

void RVRuler::setUnits(Units units)
{
  m_units = units;
  update();
}

QSize RVRuler::sizeHint() const
{
  return {400, kHeight};
}

void RVRuler::refresh()
{
  update();
}

qreal RVRuler::pixelsPerUnit() const
{
  const qreal dpi = logicalDpiX();
  // Returns pixels per inch or per millimetre. At 96 dpi this is 96, or about 3.78.
  return m_units == Units::Inches ? dpi : dpi / 25.4;
}

RVRuler::Geometry RVRuler::geometry() const
{
  // Recomputed from the editor on every call. The origin is the x, in ruler coordinates, of the
  // text's left edge: the viewport offset plus the document margin minus the horizontal scroll.
  // The width is the text width without margins, or the viewport width when no text width is set.
  // Indents come from the caret's paragraph, with first = left + textIndent. Without an editor
  // everything is zero.
  Geometry g;
  if (!m_editor)
    return g;
  const QTextDocument* doc = m_editor->document();
  const QPoint viewportOrigin = m_editor->viewport()->mapTo(parentWidget(), QPoint(0, 0)) - pos();
  g.origin = viewportOrigin.x() + doc->documentMargin() - m_editor->horizontalScrollBar()->value();
  g.textWidth = doc->textWidth() > 0 ? doc->textWidth() - 2 * doc->documentMargin()
                                     : m_editor->viewport()->width() - 2 * doc->documentMargin();
  const QTextBlockFormat f = m_editor->textCursor().blockFormat();
  g.left = f.leftMargin();
  g.right = f.rightMargin();
  g.first = f.leftMargin() + f.textIndent();
  g.tabs = f.tabPositions();
  return g;
}

void RVRuler::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  const Geometry g = geometry();
  paintScale(p, g);
  paintMarkers(p, g);
}

void RVRuler::paintScale(QPainter& p, const Geometry& g)
{
  const QRectF text(g.origin, 3, g.textWidth, height() - 9);
  p.fillRect(QRectF(0, text.top(), width(), text.height()), palette().mid());
  p.fillRect(text, palette().base());
  p.setPen(palette().text().color());
  QFont f = font();
  f.setPixelSize(9);
  p.setFont(f);
  const qreal unit = pixelsPerUnit();
  const int steps = m_units == Units::Inches ? 8 : 1; // eighths of an inch, whole millimetres
  const qreal step = unit / steps;
  // Ticks stop at the widget's right edge or at the end of the text width, whichever comes first.
  for (int i = 1; g.origin + i * step < width() && i * step <= g.textWidth; ++i) {
    const qreal x = g.origin + i * step;
    // In inches, a number marks every 8th tick (a whole inch), a 5 px tick every 4th (a half
    // inch), and a 2 px tick the rest. In millimetres, a number marks every 10th (a centimetre), a
    // 5 px tick every 5th, and other millimetres get nothing.
    const bool major = m_units == Units::Inches ? i % 8 == 0 : i % 10 == 0;
    const bool half = m_units == Units::Inches ? i % 4 == 0 : i % 5 == 0;
    if (major) {
      const int label = m_units == Units::Inches ? i / 8 : i / 10;
      p.drawText(QRectF(x - 10, text.top(), 20, text.height()), Qt::AlignCenter, QString::number(label));
    } else if (half || m_units == Units::Inches) {
      const qreal len = half ? 5 : 2;
      p.drawLine(QPointF(x, text.center().y() - len / 2), QPointF(x, text.center().y() + len / 2));
    }
  }
}

void RVRuler::paintMarkers(QPainter& p, const Geometry& g)
{
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(palette().text().color());
  p.setBrush(palette().button());
  const qreal top = 3, bottom = height() - 6;
  auto down = [&](qreal x) { // first indent: points down from the top edge
    QPainterPath path;
    path.moveTo(x - 4, top);
    path.lineTo(x + 4, top);
    path.lineTo(x, top + 5);
    path.closeSubpath();
    p.drawPath(path);
  };
  auto up = [&](qreal x) { // hanging and right indents: point up from the bottom edge
    QPainterPath path;
    path.moveTo(x - 4, bottom);
    path.lineTo(x + 4, bottom);
    path.lineTo(x, bottom - 5);
    path.closeSubpath();
    p.drawPath(path);
  };
  down(g.origin + g.first);
  up(g.origin + g.left);
  p.drawRect(QRectF(g.origin + g.left - 4, bottom, 8, 4)); // left indent: moves both
  up(g.origin + g.textWidth - g.right);
  for (const QTextOption::Tab& tab : g.tabs) {
    const qreal x = g.origin + tab.position;
    p.drawLine(QPointF(x, bottom - 6), QPointF(x, bottom));
    // The foot of a tab marker runs 4 px right for a left tab, 4 px left for a right tab, and 3 px
    // each way for other types.
    const qreal dir = tab.type == QTextOption::RightTab ? -4 : tab.type == QTextOption::LeftTab ? 4 : 0;
    p.drawLine(QPointF(x - (dir == 0 ? 3 : 0), bottom), QPointF(x + (dir == 0 ? 3 : dir), bottom));
  }
}

RVRuler::Marker RVRuler::markerAt(int x, int y, int* tabIndex) const
{
  // The checks run in order and the first match wins: first indent in the upper half, the
  // left-indent box in the bottom strip, the hanging indent in the lower half, the right indent,
  // then tabs in list order. The left and hanging markers share an x, so y >= bottom picks
  // LeftIndent. An indent marker also shadows any tab beneath it.
  const Geometry g = geometry();
  const int bottom = height() - 6;
  auto near = [&](qreal mx) { return qAbs(x - mx) <= kGrab; };
  if (y < height() / 2 && near(g.origin + g.first))
    return Marker::FirstIndent;
  if (y >= bottom && near(g.origin + g.left))
    return Marker::LeftIndent;
  if (near(g.origin + g.left) && y >= height() / 2)
    return Marker::HangingIndent;
  if (near(g.origin + g.textWidth - g.right) && y >= height() / 2)
    return Marker::RightIndent;
  for (int i = 0; i < g.tabs.size(); ++i) {
    if (near(g.origin + g.tabs[i].position)) {
      if (tabIndex)
        *tabIndex = i;
      return Marker::Tab;
    }
  }
  return Marker::None;
}

bool RVRuler::event(QEvent* e)
{
  if (e->type() != QEvent::ToolTip)
    return QWidget::event(e);
  auto* help = static_cast<QHelpEvent*>(e);
  int tab = -1;
  QString text;
  switch (markerAt(help->pos().x(), help->pos().y(), &tab)) {
  case Marker::FirstIndent:
    text = this->text(FirstIndentText);
    break;
  case Marker::HangingIndent:
    text = this->text(HangingIndentText);
    break;
  case Marker::LeftIndent:
    text = this->text(LeftIndentText);
    break;
  case Marker::RightIndent:
    text = this->text(RightIndentText);
    break;
  case Marker::Tab:
    // QList::value returns a default Tab when the index is out of range.
    text = tabHint(geometry().tabs.value(tab).type);
    break;
  case Marker::None:
    break;
  }
  if (text.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(help->globalPos(), text, this);
  // ToolTip events are always consumed here. When no marker is hit, any shown tip is hidden.
  return true;
}

void RVRuler::mousePressEvent(QMouseEvent* e)
{
  if (!m_editor || e->button() != Qt::LeftButton)
    return;
  const QPoint pt = e->position().toPoint();
  // A hit starts a drag that mouseMoveEvent carries on until release.
  m_drag = markerAt(pt.x(), pt.y(), &m_dragTab);
  if (m_drag != Marker::None)
    return;
  // A click on free ruler space sets a left tab there.
  const Geometry g = geometry();
  const qreal pos = pt.x() - g.origin;
  // Clicks left of the text edge or past its width add no tab.
  if (pos <= 0 || pos >= g.textWidth)
    return;
  QList<QTextOption::Tab> tabs = g.tabs;
  tabs.append(QTextOption::Tab(pos, QTextOption::LeftTab));
  // The tab list is kept sorted by position after the new tab is added.
  std::sort(tabs.begin(), tabs.end(), [](auto& a, auto& b) { return a.position < b.position; });
  setTabs(tabs);
}

void RVRuler::mouseMoveEvent(QMouseEvent* e)
{
  if (m_drag != Marker::None)
    applyDrag(e->position().x());
}

void RVRuler::mouseReleaseEvent(QMouseEvent* e)
{
  // A tab dragged off the ruler is removed.
  if (m_drag == Marker::Tab && (e->position().y() < 0 || e->position().y() > height())) {
    QList<QTextOption::Tab> tabs = geometry().tabs;
    if (m_dragTab >= 0 && m_dragTab < tabs.size())
      tabs.removeAt(m_dragTab);
    setTabs(tabs);
  }
  m_drag = Marker::None;
  m_dragTab = -1;
}

void RVRuler::applyDrag(qreal x)
{
  const Geometry g = geometry();
  // The position is measured from the text's left edge and clamped to 0..textWidth.
  const qreal pos = qBound<qreal>(0, x - g.origin, g.textWidth);
  QTextBlockFormat f;
  switch (m_drag) {
  case Marker::FirstIndent:
    // The first indent is stored relative to the left margin: dragging to 30 with left = 10 gives
    // textIndent 20.
    f.setTextIndent(pos - g.left);
    break;
  case Marker::HangingIndent: // the first line stays where it is
    f.setLeftMargin(pos);
    // Example: with left = 10 and first = 30, dragging to 20 gives left 20 and indent 10, so the
    // first line stays at 30.
    f.setTextIndent(g.first - pos);
    break;
  case Marker::LeftIndent:
    f.setLeftMargin(pos);
    // The text indent is kept, so the first-line marker moves together with the left margin.
    f.setTextIndent(g.first - g.left);
    break;
  case Marker::RightIndent:
    // The right margin is the distance from the drag point to the text's right end.
    f.setRightMargin(qMax<qreal>(0, g.textWidth - pos));
    break;
  case Marker::Tab: {
    QList<QTextOption::Tab> tabs = g.tabs;
    if (m_dragTab >= 0 && m_dragTab < tabs.size())
      tabs[m_dragTab].position = pos;
    setTabs(tabs);
    return;
  }
  case Marker::None:
    return;
  }
  QTextCursor c = m_editor->textCursor();
  // Merges only the property set above into the caret's paragraph, or into every paragraph of a
  // selection.
  c.mergeBlockFormat(f);
  update();
}

void RVRuler::setTabs(const QList<QTextOption::Tab>& tabs)
{
  QTextBlockFormat f;
  // The given list replaces the whole tab list of the caret's paragraph or paragraphs.
  f.setTabPositions(tabs);
  QTextCursor c = m_editor->textCursor();
  c.mergeBlockFormat(f);
  update();
}

void RVRuler::contextMenuEvent(QContextMenuEvent* e)
{
  int tab = -1;
  if (markerAt(e->pos().x(), e->pos().y(), &tab) != Marker::Tab)
    return;
  QMenu menu(this);
  const QList<QPair<QString, QTextOption::TabType>> types = {
      {text(CenterAlignText), QTextOption::CenterTab},
      {text(DecimalAlignText), QTextOption::DelimiterTab},
      {text(LeftAlignText), QTextOption::LeftTab},
      {text(RightAlignText), QTextOption::RightTab}};
  QList<QTextOption::Tab> tabs = geometry().tabs;
  for (const auto& [text, type] : types) {
    QAction* a = menu.addAction(text);
    a->setCheckable(true);
    a->setChecked(tabs.value(tab).type == type);
    // Each entry's lambda holds its own copy of the tab list as it was when the menu opened, and
    // is mutable so it can change that copy.
    connect(a, &QAction::triggered, this, [this, tabs, tab, type = type]() mutable {
      tabs[tab].type = type;
      if (type == QTextOption::DelimiterTab)
        tabs[tab].delimiter = QLocale().decimalPoint().at(0);
      setTabs(tabs);
    });
  }
  // Qt's layout has no bar tab; the entry is listed for completeness and stays off.
  menu.addAction(text(BarAlignText))->setEnabled(false);
  // exec blocks until an entry is chosen or the menu is dismissed.
  menu.exec(e->globalPos());
}

} // namespace qv::editor
