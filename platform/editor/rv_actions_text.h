// Text actions beyond the style toggles: the Font dialog, growing and shrinking, the colour actions with their
// drop-down pickers, text direction and Change Case. Each command is one undo step.
#pragma once

#include "platform/editor/dialogs/char_case_dialog.h"
#include "platform/editor/dialogs/font_dialog.h"
#include "platform/editor/rv_actions.h"

namespace qv::editor {

class ColorPickerMenu;

// The font of the text at the caret as dialog values.
FontValues fontValuesOf(const QTextCharFormat& f);
// Applies the `fields` of `v` to every run of the selection (the typing format without one), one undo step.
void applyFontValues(RichViewEdit* editor, const FontValues& v, quint32 fields);

// Font... (FontsAction, FontExAction): the dialog, then the changed fields. The window's font boxes use
// applyFont without the dialog.
class FontAction : public RvAction {
  Q_OBJECT
public:
  using RvAction::RvAction;
  void applyFont(const FontValues& v, quint32 fields) { applyFontValues(editor(), v, fields); }

protected:
  void execute() override;
};

// Grow / shrink through the standard sizes, or by one point; each run from its own size.
class FontSizeAction : public RvAction {
  Q_OBJECT
public:
  enum class Step { Grow, Shrink, GrowOnePoint, ShrinkOnePoint };
  FontSizeAction(Step step, const QString& className, const QString& category, QObject* parent);
  static int nextSize(int size, Step step);

protected:
  void execute() override;

private:
  Step m_step;
};

// Text colour, text background, paragraph background, document background (and fill colour): a picker that
// drops down from the toolbar button (shown pressed while open) or pops up at the mouse from a menu.
class ColorActionBase : public RvAction {
  Q_OBJECT
public:
  enum class Target { Text, TextBack, Paragraph, Document, Fill };
  ColorActionBase(Target target, const QString& className, const QString& category, QObject* parent);
  ~ColorActionBase() override;
  // The drop-down for a toolbar button (QToolButton::setMenu with InstantPopup).
  ColorPickerMenu* picker();
  void applyColor(const QColor& color);
  QColor currentColor() const;

Q_SIGNALS:
  void colorPickerShow();
  void colorPickerHide();

protected:
  void execute() override;

private:
  QString noneCaption() const;
  Target m_target;
  ColorPickerMenu* m_picker = nullptr;
};

// Text direction of the selected runs (kept in the text style; Qt draws by the paragraph's direction).
class TextDirectionAction : public RvAction {
  Q_OBJECT
public:
  TextDirectionAction(doc::BiDiMode mode, const QString& className, const QString& category, QObject* parent);
  void updateState() override;

protected:
  void execute() override;

private:
  doc::BiDiMode m_mode;
};

// Change Case: the dialog, then the selection's text in that case with every run's formatting kept.
class CharCaseAction : public RvAction {
  Q_OBJECT
public:
  using RvAction::RvAction;
  void applyCase(CharCase to);
  void updateState() override;

protected:
  void execute() override;
};

} // namespace qv::editor
