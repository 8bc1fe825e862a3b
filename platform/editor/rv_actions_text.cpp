// Font dialog, sizes, colours, text direction and case of the selection.
#include "platform/editor/rv_actions_text.h"

#include "platform/editor/bridge_format.h"
#include "platform/editor/document_bridge.h"
#include "platform/editor/dialogs/dialog_kit.h"
#include "platform/editor/edit_helpers.h"
#include "platform/editor/editor_prompts.h"
#include "platform/editor/rich_view_edit.h"

#include <QCursor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

namespace qv::editor {

using namespace qv::doc;

// Reads each value from the Qt format where Qt has it set and otherwise from the text style
// identity (textIdentity). For example, a format whose fontPointSize() is 0 reports id.size.
// Character spacing and direction always come from the identity.
FontValues fontValuesOf(const QTextCharFormat& f)
{
  FontValues v;
  const TFontInfo id = textIdentity(f);
  const QStringList families = f.fontFamilies().toStringList();
  v.family = families.isEmpty() ? id.fontName : families.front();
  v.size = f.fontPointSize() > 0 ? qRound(f.fontPointSize()) : id.size;
  // DemiBold and anything heavier counts as bold, so a semibold run shows as bold in the dialog.
  v.bold = f.fontWeight() >= QFont::DemiBold;
  v.italic = f.fontItalic();
  v.underline = f.fontUnderline();
  v.strikeOut = f.fontStrikeOut();
  v.allCaps = f.fontCapitalization() == QFont::AllUppercase;
  v.overline = f.fontOverline();
  // Without an explicit foreground brush the colour reads as black instead of the brush's default
  // colour.
  v.color = f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor(Qt::black);
  // An invalid QColor stands for "no background" in the dialog values.
  v.backColor = f.background().style() == Qt::NoBrush ? QColor() : f.background().color();
  const auto va = f.verticalAlignment();
  v.script = va == QTextCharFormat::AlignSuperScript ? FontValues::Script::Superscript
             : va == QTextCharFormat::AlignSubScript ? FontValues::Script::Subscript
                                                     : FontValues::Script::Normal;
  // A stretch of 0 means unset and is shown as 100 percent.
  v.charScale = f.fontStretch() > 0 ? f.fontStretch() : 100;
  v.charSpacing = id.charSpacing;
  v.direction = id.biDiMode;
  return v;
}

namespace {
// Writes only the attributes whose FontField bit is set in m, so everything else in each run
// survives. For example, m = Bold|Size changes the weight and the point size and nothing more.
void applyFields(QTextCharFormat& f, const FontValues& v, quint32 m)
{
  if (m & FontField::Family)
    f.setFontFamilies(QStringList{v.family});
  if (m & FontField::Size)
    f.setFontPointSize(v.size);
  if (m & FontField::Bold)
    f.setFontWeight(v.bold ? QFont::Bold : QFont::Normal);
  if (m & FontField::Italic)
    f.setFontItalic(v.italic);
  if (m & FontField::Underline)
    f.setFontUnderline(v.underline);
  if (m & FontField::StrikeOut)
    f.setFontStrikeOut(v.strikeOut);
  if (m & FontField::AllCaps)
    f.setFontCapitalization(v.allCaps ? QFont::AllUppercase : QFont::MixedCase);
  if (m & FontField::Overline)
    f.setFontOverline(v.overline);
  // An invalid colour (the dialog's automatic choice) is stored as an explicit black foreground.
  if (m & FontField::Color)
    f.setForeground(v.color.isValid() ? v.color : QColor(Qt::black));
  // With the BackColor bit set, a valid colour sets the brush and an invalid one removes the
  // background entirely.
  if ((m & FontField::BackColor) && v.backColor.isValid())
    f.setBackground(v.backColor);
  else if (m & FontField::BackColor)
    f.clearBackground();
  if (m & FontField::Script)
    f.setVerticalAlignment(v.script == FontValues::Script::Superscript ? QTextCharFormat::AlignSuperScript
                           : v.script == FontValues::Script::Subscript ? QTextCharFormat::AlignSubScript
                                                                       : QTextCharFormat::AlignNormal);
  if (m & FontField::Scale)
    f.setFontStretch(v.charScale);
  if (m & FontField::Spacing) {
    // Spacing is kept twice: as Qt's absolute letter spacing for drawing, and in the style
    // identity below.
    f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    f.setFontLetterSpacing(v.charSpacing);
  }
  // One editTextIdentity call carries both the Spacing and the Direction changes.
  if (m & (FontField::Spacing | FontField::Direction)) {
    editTextIdentity(f, [&](TFontInfo& s) {
      if (m & FontField::Spacing)
        s.charSpacing = v.charSpacing;
      if (m & FontField::Direction)
        s.biDiMode = v.direction;
    });
  }
}
} // namespace

// Does nothing without an editor or with an empty field mask. The EditBlock scope closes before
// the typing format is set, so all run edits form one undo step. Without a selection, the format
// that editRuns hands back becomes the format for the next typed text.
void applyFontValues(RichViewEdit* editor, const FontValues& v, quint32 fields)
{
  if (!editor || fields == 0)
    return;
  QTextCursor c = editor->textCursor();
  QTextCharFormat typing;
  {
    EditBlock step(c);
    editRuns(c, [&](QTextCharFormat& f) { applyFields(f, v, fields); }, &typing);
  }
  if (!c.hasSelection())
    editor->setCurrentCharFormat(typing);
}

void FontAction::execute()
{
  // The dialog starts from the caret's format and only the fields that differ afterwards are
  // applied, so a selection of mixed runs keeps every attribute the user left alone.
  const FontValues before = fontValuesOf(editor()->currentCharFormat());
  FontValues v = before;
  if (!editorPrompts().editFont(v))
    return;
  applyFont(v, changedFontFields(before, v));
}

// ---- sizes -----------------------------------------------------------------------------------------------

FontSizeAction::FontSizeAction(Step step, const QString& className, const QString& category, QObject* parent)
    : RvAction(className, category, parent), m_step(step)
{
}

// Grow moves to the first standard size above size, or adds 10 past the table. Shrink moves to the
// last standard size below, or subtracts 1 below it. For example, 13 grows to 14 and shrinks to
// 12, 72 grows to 82, and 8 shrinks to 7. Results stay within 1..1638.
int FontSizeAction::nextSize(int size, Step step)
{
  static const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
  switch (step) {
  case Step::GrowOnePoint: return qMin(size + 1, 1638);
  case Step::ShrinkOnePoint: return qMax(size - 1, 1);
  case Step::Grow:
    for (int s : kSizes)
      if (s > size)
        return s;
    return qMin(size + 10, 1638);
  case Step::Shrink:
    for (auto it = std::rbegin(kSizes); it != std::rend(kSizes); ++it)
      if (*it < size)
        return *it;
    return qMax(size - 1, 1);
  }
  return size;
}

void FontSizeAction::execute()
{
  QTextCursor c = editor()->textCursor();
  QTextCharFormat typing;
  {
    EditBlock step(c);
    editRuns(c, [this](QTextCharFormat& f) {
      // Each run steps from its own size, falling back to the identity size when Qt has none. With
      // Grow, a selection holding 10 pt and 20 pt runs becomes 11 pt and 22 pt.
      const int size = f.fontPointSize() > 0 ? qRound(f.fontPointSize()) : textIdentity(f).size;
      f.setFontPointSize(nextSize(size, m_step));
    }, &typing);
  }
  if (!c.hasSelection())
    editor()->setCurrentCharFormat(typing);
}

// ---- colours ---------------------------------------------------------------------------------------------

ColorActionBase::ColorActionBase(Target target, const QString& className, const QString& category,
                                       QObject* parent)
    : RvAction(className, category, parent), m_target(target)
{
}

ColorActionBase::~ColorActionBase()
{
  // The picker is created without a parent, so this destructor is its only owner-side delete.
  delete m_picker;
}

QString ColorActionBase::noneCaption() const
{
  switch (m_target) {
  case Target::Text: return tr("Automatic");
  case Target::Document: return tr("Default (window color)");
  default: return tr("No Color");
  }
}

// The menu is created on first use, and later calls return the same menu. Each time it opens it is
// primed with the current colour. A chosen colour is applied only while the action is available.
ColorPickerMenu* ColorActionBase::picker()
{
  if (m_picker)
    return m_picker;
  m_picker = new ColorPickerMenu(noneCaption());
  connect(m_picker, &QMenu::aboutToShow, this, [this] {
    m_picker->setCurrent(currentColor());
    Q_EMIT colorPickerShow();
  });
  connect(m_picker, &QMenu::aboutToHide, this, &ColorActionBase::colorPickerHide);
  connect(m_picker, &ColorPickerMenu::chosen, this, [this](const QColor& c) {
    if (isAvailable())
      applyColor(c);
  });
  return m_picker;
}

QColor ColorActionBase::currentColor() const
{
  const QTextCursor c = cursor();
  switch (m_target) {
  case Target::Text: return c.charFormat().foreground().color();
  case Target::TextBack:
  // TextBack and Fill both read the character background. A NoBrush background reads as an invalid
  // colour, meaning "no colour".
  case Target::Fill: return c.charFormat().background().style() == Qt::NoBrush ? QColor() : c.charFormat().background().color();
  case Target::Paragraph: return c.blockFormat().background().style() == Qt::NoBrush ? QColor() : c.blockFormat().background().color();
  case Target::Document: {
    const QBrush b = editor()->document()->rootFrame()->frameFormat().background();
    return b.style() == Qt::NoBrush ? QColor() : b.color();
  }
  }
  return {};
}

void ColorActionBase::execute()
{
  QColor color = currentColor();
  if (editorPrompts().chooseColor(noneCaption(), color))
    applyColor(color);
}

namespace {
void setBackground(QTextFormat& f, const QColor& color)
{
  if (color.isValid())
    f.setBackground(color);
  else
    f.clearBackground();
}

// Keeps the bridge's document shell in step with the root frame. The shell background gets the
// colour, or clNone when the colour is invalid. Its items are cleared, and the shell is stored
// back on the frame format together with the brush.
void setDocumentColor(QTextDocument* doc, const QColor& color)
{
  Document shell = documentShell(*doc);
  shell.background.color = color.isValid() ? fromQColor(color) : clNone;
  shell.items.clear();
  QTextFrameFormat ff = doc->rootFrame()->frameFormat();
  setBackground(ff, color);
  ff.setProperty(BridgeProperty::DocumentShell, QVariant::fromValue(shell));
  doc->rootFrame()->setFrameFormat(ff);
}
} // namespace

void ColorActionBase::applyColor(const QColor& color)
{
  QTextCursor c = editor()->textCursor();
  Target target = m_target;
  // Fill is resolved by the selection: selected text gets a text background, and a bare caret
  // colours the paragraph background.
  if (target == Target::Fill)
    target = c.hasSelection() ? Target::TextBack : Target::Paragraph;
  QTextCharFormat typing;
  {
    EditBlock step(c);
    switch (target) {
    case Target::Text:
      editRuns(c, [&](QTextCharFormat& f) { f.setForeground(color.isValid() ? color : QColor(Qt::black)); }, &typing);
      break;
    case Target::TextBack:
    case Target::Fill:
      editRuns(c, [&](QTextCharFormat& f) { setBackground(f, color); }, &typing);
      break;
    case Target::Paragraph:
      editBlocks(c, [&](QTextBlockFormat& f) { setBackground(f, color); });
      break;
    case Target::Document:
      setDocumentColor(editor()->document(), color);
      break;
    }
  }
  // Only character targets change the typing format. Paragraph and Document edits leave it as it
  // is.
  if (!c.hasSelection() && (target == Target::Text || target == Target::TextBack))
    editor()->setCurrentCharFormat(typing);
}

// ---- direction and case ----------------------------------------------------------------------------------

TextDirectionAction::TextDirectionAction(BiDiMode mode, const QString& className, const QString& category,
                                               QObject* parent)
    : RvAction(className, category, parent), m_mode(mode)
{
  setCheckable(true);
}

void TextDirectionAction::updateState()
{
  RvAction::updateState();
  // The action is checked when the caret's style direction equals this action's mode.
  if (editor())
    setChecked(textIdentity(editor()->currentCharFormat()).biDiMode == m_mode);
}

void TextDirectionAction::execute()
{
  QTextCursor c = editor()->textCursor();
  QTextCharFormat typing;
  {
    EditBlock step(c);
    editRuns(c, [this](QTextCharFormat& f) { editTextIdentity(f, [this](TFontInfo& s) { s.biDiMode = m_mode; }); },
             &typing);
  }
  if (!c.hasSelection())
    editor()->setCurrentCharFormat(typing);
  // Refreshes the checked state at once, because the typing format has just changed.
  updateState();
}

void CharCaseAction::updateState()
{
  // Enabled only with a selection, because applyCase returns early without one.
  setEnabled(isAvailable() && editor()->textCursor().hasSelection());
}

void CharCaseAction::execute()
{
  // Sentence case is the dialog's initial choice.
  CharCase to = CharCase::Sentence;
  if (editorPrompts().chooseCase(to))
    applyCase(to);
}

void CharCaseAction::applyCase(CharCase to)
{
  QTextCursor c = editor()->textCursor();
  if (!c.hasSelection())
    return;
  const int start = c.selectionStart(), end = c.selectionEnd();
  const QString before = c.selectedText();
  const QString after = changeCase(before, to);
  // An unchanged result returns before the EditBlock, so no empty undo step is made.
  if (after == before)
    return;
  EditBlock step(c);
  if (after.size() != before.size()) {
    c.insertText(after); // a case change that changes the length (ß → SS): the first run's format for all
  } else {
    // Character by character within each run, so every run keeps its format and objects stay in place.
    for (int i = 0; i < after.size(); ++i) {
      // Only changed characters are rewritten, each with its own char format, so runs and embedded
      // objects keep their positions.
      if (after[i] == before[i])
        continue;
      QTextCursor one(c.document());
      one.setPosition(start + i);
      one.setPosition(start + i + 1, QTextCursor::KeepAnchor);
      one.insertText(after.mid(i, 1), one.charFormat());
    }
  }
  QTextCursor sel(c.document());
  sel.setPosition(start);
  // The new end is the new length plus the gap between the selection span and the length of
  // selectedText. When the lengths agree, this is simply the old end. For example, with "ß" at
  // 0..1 becoming "SS": 0 + 2 + (1 - 0 - 1) = 2.
  sel.setPosition(start + int(after.size()) + (end - start - int(before.size())), QTextCursor::KeepAnchor);
  editor()->setTextCursor(sel);
}

} // namespace qv::editor
