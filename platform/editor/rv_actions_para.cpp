// Paragraph formatting and lists of the selected paragraphs.
#include "platform/editor/rv_actions_para.h"

#include "platform/editor/bridge_format.h"
#include "platform/editor/edit_helpers.h"
#include "platform/editor/editor_prompts.h"
#include "platform/editor/rich_view_edit.h"

#include <QTextBlock>
#include <QTextList>

namespace qv::editor {

using namespace qv::doc;

namespace {
// Left and Right carry Qt::AlignAbsolute so that they keep their sides in right-to-left paragraphs
// instead of being mirrored; Center and Justify need no such flag.
Qt::Alignment qtAlignment(Alignment a)
{
  switch (a) {
  case Alignment::Left: return Qt::AlignLeft | Qt::AlignAbsolute;
  case Alignment::Right: return Qt::AlignRight | Qt::AlignAbsolute;
  case Alignment::Center: return Qt::AlignHCenter;
  case Alignment::Justify: return Qt::AlignJustify;
  }
  return Qt::AlignLeft;
}

// Gives the line spacing as a percent. A paragraph without a line height, or with single height,
// counts as 100. A proportional height is rounded, so 150.4 gives 150. Any other height type gives
// -1, which matches no LineSpacingAction percent, so none of them is checked.
int percentSpacing(const QTextBlockFormat& f)
{
  if (!f.hasProperty(QTextFormat::LineHeight) || f.lineHeightType() == QTextBlockFormat::SingleHeight)
    return 100;
  return f.lineHeightType() == QTextBlockFormat::ProportionalHeight ? qRound(f.lineHeight()) : -1;
}
} // namespace

ParagraphValues paragraphValuesOf(const QTextBlockFormat& f)
{
  ParagraphValues v;
  v.alignment = modelAlignment(f.alignment());
  v.leftIndent = qRound(f.leftMargin());
  v.rightIndent = qRound(f.rightMargin());
  v.firstIndent = qRound(f.textIndent());
  v.spaceBefore = qRound(f.topMargin());
  v.spaceAfter = qRound(f.bottomMargin());
  // Only a LineDistanceHeight is shown as space between lines. Every other type, including no line
  // height at all, is reported as a percent through percentSpacing.
  const bool between = f.hasProperty(QTextFormat::LineHeight) && f.lineHeightType() == QTextBlockFormat::LineDistanceHeight;
  v.lineSpacingType = between ? LineSpacingType::SpaceBetween : LineSpacingType::Percent;
  v.lineSpacing = between ? qRound(f.lineHeight()) : percentSpacing(f);
  const TParaInfo id = paraIdentity(f);
  v.keepLinesTogether = id.options & ParaOption::KeepLinesTogether;
  v.keepWithNext = id.options & ParaOption::KeepWithNext;
  v.tabs = modelTabs(f.tabPositions());
  // Leaders live only in the model's style.
  for (int i = 0; i < v.tabs.size() && i < id.tabs.size(); ++i)
    if (id.tabs[i].position == v.tabs[i].position)
      v.tabs[i].leader = id.tabs[i].leader;
  return v;
}

namespace {
void setOption(quint32& options, quint32 bit, bool on)
{
  // Sets or clears a single flag and leaves the other option bits as they were.
  options = on ? (options | bit) : (options & ~bit);
}

// Writes only the fields in which `v` differs from `a`. With several paragraphs selected, each
// keeps its own values for the fields the dialog left untouched, even though `a` was read from the
// caret's paragraph only.
void applyParagraphFields(QTextBlockFormat& f, const ParagraphValues& a, const ParagraphValues& v)
{
  if (a.alignment != v.alignment)
    f.setAlignment(qtAlignment(v.alignment));
  if (a.leftIndent != v.leftIndent)
    f.setLeftMargin(v.leftIndent);
  if (a.rightIndent != v.rightIndent)
    f.setRightMargin(v.rightIndent);
  if (a.firstIndent != v.firstIndent)
    f.setTextIndent(v.firstIndent);
  if (a.spaceBefore != v.spaceBefore)
    f.setTopMargin(v.spaceBefore);
  if (a.spaceAfter != v.spaceAfter)
    f.setBottomMargin(v.spaceAfter);
  // The spacing type and value are written together, because Qt stores them as one setting.
  // Changing only the type still rewrites the value.
  if (a.lineSpacing != v.lineSpacing || a.lineSpacingType != v.lineSpacingType)
    f.setLineHeight(v.lineSpacing, v.lineSpacingType == LineSpacingType::Percent
                                       ? QTextBlockFormat::ProportionalHeight
                                       : QTextBlockFormat::LineDistanceHeight);
  if (a.tabs != v.tabs) {
    f.setTabPositions(qtTabs(v.tabs));
  }
  const bool keeps = a.keepLinesTogether != v.keepLinesTogether || a.keepWithNext != v.keepWithNext;
  // The paragraph identity is rewritten only when a keep option or the tabs changed, so an
  // alignment or indent edit leaves the model's style alone.
  if (!keeps && a.tabs == v.tabs)
    return;
  editParaIdentity(f, [&](TParaInfo& s) {
    if (a.keepLinesTogether != v.keepLinesTogether)
      setOption(s.options, ParaOption::KeepLinesTogether, v.keepLinesTogether);
    if (a.keepWithNext != v.keepWithNext)
      setOption(s.options, ParaOption::KeepWithNext, v.keepWithNext);
    if (a.tabs != v.tabs)
      s.tabs = v.tabs; // leaders travel in the style; positions are shown by the format as well
  });
}
} // namespace

void applyParagraphValues(RichViewEdit* editor, const ParagraphValues& before, const ParagraphValues& v)
{
  // When nothing changed, no undo step is opened.
  if (before == v)
    return;
  QTextCursor c = editor->textCursor();
  // One EditBlock around editBlocks makes the change to every selected paragraph a single undo
  // step.
  EditBlock step(c);
  editBlocks(c, [&](QTextBlockFormat& f) { applyParagraphFields(f, before, v); });
}

void ParagraphAction::execute()
{
  // The dialog starts from the caret's paragraph. `before` is kept so that applyParagraphValues
  // can work out which fields the user actually changed.
  const ParagraphValues before = paragraphValuesOf(editor()->textCursor().blockFormat());
  ParagraphValues v = before;
  if (editorPrompts().editParagraph(v))
    applyParagraphValues(editor(), before, v);
}

// ---- borders ---------------------------------------------------------------------------------------------

ParaBorderValues ParaBorderAction::valuesOf(const QTextBlockFormat& f)
{
  const TParaInfo id = paraIdentity(f);
  ParaBorderValues v;
  v.style = id.border.style;
  v.width = id.border.width;
  v.color = toQColor(id.border.color);
  v.sides = id.border.visibleBorders;
  // The model keeps an offset for each side, but only the left one is shown as the padding.
  // applyBorder writes the padding back to all four sides.
  v.padding = id.border.borderOffsets.left;
  // A paragraph with no brush gives an invalid QColor, which applyBorder turns back into
  // clearBackground.
  v.background = f.background().style() == Qt::NoBrush ? QColor() : f.background().color();
  return v;
}

void ParaBorderAction::applyBorder(const ParaBorderValues& v)
{
  QTextCursor c = editor()->textCursor();
  EditBlock step(c);
  editBlocks(c, [&](QTextBlockFormat& f) {
    if (v.background.isValid())
      f.setBackground(v.background);
    else
      f.clearBackground();
    editParaIdentity(f, [&](TParaInfo& s) {
      s.border.style = v.style;
      s.border.width = v.width;
      // An invalid colour, meaning none was chosen, is stored as clWindowText rather than as an
      // empty colour.
      s.border.color = v.color.isValid() ? fromQColor(v.color) : clWindowText;
      s.border.visibleBorders = v.sides;
      s.border.borderOffsets = {v.padding, v.padding, v.padding, v.padding};
      // The background offsets follow the border offsets, so the shading covers the same padded
      // box as the border.
      s.background.borderOffsets = s.border.borderOffsets;
    });
  });
}

void ParaBorderAction::execute()
{
  ParaBorderValues v = valuesOf(editor()->textCursor().blockFormat());
  if (editorPrompts().editParaBorder(v))
    applyBorder(v);
}

// ---- indents, spacing, wrapping, direction ---------------------------------------------------------------

IndentAction::IndentAction(int delta, const QString& className, const QString& category, QObject* parent)
    : RvAction(className, category, parent), m_delta(delta)
{
}

void IndentAction::updateState()
{
  // isAvailable is tested first; only then is the caret's paragraph read.
  if (!isAvailable()) {
    setEnabled(false);
    return;
  }
  const int left = qRound(editor()->textCursor().blockFormat().leftMargin());
  // Increase stays enabled while the caret's left margin is below kMaxIndent, and decrease while
  // it is above 0. Only the caret's paragraph is checked, not the whole selection.
  setEnabled(m_delta > 0 ? left < kMaxIndent : left > 0);
}

void IndentAction::execute()
{
  QTextCursor c = editor()->textCursor();
  {
    EditBlock step(c);
    editBlocks(c, [this](QTextBlockFormat& f) {
      const int left = qRound(f.leftMargin());
      // Each paragraph is clamped on its own. Increasing 190 by 24 gives 214, clamped to 200. A
      // margin already above the maximum, such as 250, has 250 as its upper bound, so it stays
      // where it is rather than being pulled back. Decreasing 10 by 24 gives -14, clamped to 0.
      f.setLeftMargin(qBound(0, left + m_delta, m_delta > 0 ? qMax(left, int(kMaxIndent)) : left));
    });
  }
  // Called after the EditBlock closes, so the enabled state reflects the margin just written.
  updateState();
}

LineSpacingAction::LineSpacingAction(int percent, const QString& className, const QString& category,
                                           QObject* parent)
    : RvAction(className, category, parent), m_percent(percent)
{
  setCheckable(true);
}

void LineSpacingAction::updateState()
{
  RvAction::updateState();
  if (editor())
    setChecked(percentSpacing(editor()->textCursor().blockFormat()) == m_percent);
}

void LineSpacingAction::execute()
{
  QTextCursor c = editor()->textCursor();
  {
    EditBlock step(c);
    // Every selected paragraph gets the same proportional height, whatever spacing type it had
    // before.
    editBlocks(c, [this](QTextBlockFormat& f) { f.setLineHeight(m_percent, QTextBlockFormat::ProportionalHeight); });
  }
  updateState();
}

WordWrapAction::WordWrapAction(const QString& className, const QString& category, QObject* parent)
    : RvAction(className, category, parent)
{
  setCheckable(true);
}

void WordWrapAction::updateState()
{
  RvAction::updateState();
  if (editor())
    setChecked(!editor()->textCursor().blockFormat().nonBreakableLines());
}

void WordWrapAction::execute()
{
  QTextCursor c = editor()->textCursor();
  // `wrap` holds the caret paragraph's nonBreakableLines flag. Every selected paragraph is set to
  // the opposite of it, so a mixed selection becomes uniform and follows the caret's paragraph.
  const bool wrap = c.blockFormat().nonBreakableLines();
  {
    EditBlock step(c);
    editBlocks(c, [wrap](QTextBlockFormat& f) { f.setNonBreakableLines(!wrap); });
  }
  updateState();
}

ParaDirectionAction::ParaDirectionAction(Qt::LayoutDirection d, const QString& className,
                                               const QString& category, QObject* parent)
    : RvAction(className, category, parent), m_direction(d)
{
  setCheckable(true);
}

void ParaDirectionAction::updateState()
{
  RvAction::updateState();
  if (editor())
    setChecked(editor()->textCursor().blockFormat().layoutDirection() == m_direction);
}

void ParaDirectionAction::execute()
{
  QTextCursor c = editor()->textCursor();
  {
    EditBlock step(c);
    editBlocks(c, [this](QTextBlockFormat& f) { f.setLayoutDirection(m_direction); });
  }
  updateState();
}

// ---- lists -----------------------------------------------------------------------------------------------

namespace {
using Kind = ListValues::Kind;

QTextListFormat::Style qtStyle(Kind k)
{
  switch (k) {
  // Kind::None never reaches createList, because applyListValues returns early for it; it is
  // mapped to a disc only so that the switch covers every case.
  case Kind::None:
  case Kind::Bullet: return QTextListFormat::ListDisc;
  case Kind::Circle: return QTextListFormat::ListCircle;
  case Kind::Square: return QTextListFormat::ListSquare;
  case Kind::Decimal: return QTextListFormat::ListDecimal;
  case Kind::LowerAlpha: return QTextListFormat::ListLowerAlpha;
  case Kind::UpperAlpha: return QTextListFormat::ListUpperAlpha;
  case Kind::LowerRoman: return QTextListFormat::ListLowerRoman;
  case Kind::UpperRoman: return QTextListFormat::ListUpperRoman;
  }
  return QTextListFormat::ListDisc;
}

Kind kindOf(QTextListFormat::Style s)
{
  switch (s) {
  case QTextListFormat::ListCircle: return Kind::Circle;
  case QTextListFormat::ListSquare: return Kind::Square;
  case QTextListFormat::ListDecimal: return Kind::Decimal;
  case QTextListFormat::ListLowerAlpha: return Kind::LowerAlpha;
  case QTextListFormat::ListUpperAlpha: return Kind::UpperAlpha;
  case QTextListFormat::ListLowerRoman: return Kind::LowerRoman;
  case QTextListFormat::ListUpperRoman: return Kind::UpperRoman;
  // ListDisc and every style without its own case are read back as Bullet.
  default: return Kind::Bullet;
  }
}

bool isNumbered(Kind k)
{
  // Depends on the enum order: Decimal and every kind declared after it count as numbered.
  return k >= Kind::Decimal;
}
} // namespace

ListValues listValuesAt(const QTextCursor& c)
{
  ListValues v;
  const QTextList* list = c.currentList();
  if (!list)
    return v;
  const QTextListFormat lf = list->format();
  v.kind = kindOf(lf.style());
  // Qt list indents start at 1 and model levels at 0, so indent 2 is level 1. A missing or zero
  // indent is clamped to level 0.
  v.level = qMax(0, lf.indent() - 1);
  v.startFrom = lf.hasProperty(BridgeProperty::ListStart) ? lf.intProperty(BridgeProperty::ListStart) : 1;
  // A start value other than 1 is read as a restart. A list that restarts at 1 is therefore
  // reported as not restarting.
  v.restart = v.startFrom != 1;
  return v;
}

void applyListValues(RichViewEdit* editor, const ListValues& v)
{
  QTextCursor c = editor->textCursor();
  EditBlock step(c);
  // The marker a block stood for no longer applies once its list changes.
  editBlocks(c, [](QTextBlockFormat& f) {
    // These bridge properties are cleared in the same undo step as the list change that follows,
    // before any early return.
    f.clearProperty(BridgeProperty::BlockItem);
    f.clearProperty(BridgeProperty::MarkerAlone);
  });
  if (v.kind == Kind::None) {
    editBlocks(c, [](QTextBlockFormat& f) {
      // Object index -1 detaches the block from its list. Clearing BlockIndent removes the indent
      // that the list level implied.
      f.setObjectIndex(-1);
      f.clearProperty(QTextFormat::BlockIndent);
    });
    return;
  }
  QTextListFormat lf;
  lf.setStyle(qtStyle(v.kind));
  lf.setIndent(v.level + 1);
  if (v.restart)
    lf.setProperty(BridgeProperty::ListStart, v.startFrom);
  // A list that continues the one just above keeps its numbering; a restart always starts a new list.
  const QTextBlock above = editor->document()->findBlock(c.selectionStart()).previous();
  QTextList* previous = above.isValid() ? above.textList() : nullptr;
  // A list is joined only when it has the same style and the same indent and no restart was asked
  // for. A bullet list directly above a decimal list therefore does not absorb it.
  if (!v.restart && previous && previous->format().style() == lf.style() && previous->format().indent() == lf.indent()) {
    editBlocks(c, [&](QTextBlockFormat& f) { f.setObjectIndex(previous->objectIndex()); });
    return;
  }
  c.createList(lf);
}

ListAction::ListAction(Mode mode, const QString& className, const QString& category, QObject* parent)
    : RvAction(className, category, parent), m_mode(mode)
{
  // The dialog mode is a plain command; only the two toggles carry a checked state.
  setCheckable(mode != Mode::Dialog);
}

void ListAction::updateState()
{
  RvAction::updateState();
  if (!editor() || m_mode == Mode::Dialog)
    return;
  const ListValues v = listValuesAt(editor()->textCursor());
  const bool numbered = v.kind != Kind::None && isNumbered(v.kind);
  // Numbering is checked inside any numbered kind, such as UpperRoman. Bullets is checked inside
  // any list kind that is not numbered, such as Square.
  setChecked(m_mode == Mode::Numbering ? numbered : v.kind != Kind::None && !numbered);
}

void ListAction::execute()
{
  ListValues v = listValuesAt(editor()->textCursor());
  if (m_mode == Mode::Dialog) {
    if (!editorPrompts().editList(v))
      return;
  } else {
    const Kind wanted = m_mode == Mode::Bullets ? Kind::Bullet : Kind::Decimal;
    // Pressing Numbering inside any numbered list, for example a LowerAlpha one, removes the list.
    // Pressing it inside a bullet list converts that list to Decimal. The level comes from
    // listValuesAt and is kept.
    const bool inSame = v.kind != Kind::None && isNumbered(v.kind) == (m_mode == Mode::Numbering);
    v.kind = inSame ? Kind::None : wanted;
    // A toggle never restarts numbering, so a converted list may join a matching list above it.
    v.restart = false;
  }
  applyListValues(editor(), v);
  // The checked state is refreshed straight away, after the EditBlock in applyListValues has
  // closed.
  updateState();
}

} // namespace qv::editor
