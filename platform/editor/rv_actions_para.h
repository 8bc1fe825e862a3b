// Paragraph actions: the Paragraph and Borders dialogs, indents, line spacing, word wrap, direction and lists.
// Each command is one undo step; checked states follow the caret's paragraph.
#pragma once

#include "platform/editor/dialogs/list_dialog.h"
#include "platform/editor/dialogs/para_border_dialog.h"
#include "platform/editor/dialogs/paragraph_dialog.h"
#include "platform/editor/rv_actions.h"

class QTextBlockFormat;

namespace qv::editor {

ParagraphValues paragraphValuesOf(const QTextBlockFormat& f);
// Applies the fields in which `v` differs from `before` to every selected paragraph.
void applyParagraphValues(RichViewEdit* editor, const ParagraphValues& before, const ParagraphValues& v);

class ParagraphAction : public RvAction {
  Q_OBJECT
public:
  using RvAction::RvAction;

protected:
  void execute() override;
};

class ParaBorderAction : public RvAction {
  Q_OBJECT
public:
  using RvAction::RvAction;
  static ParaBorderValues valuesOf(const QTextBlockFormat& f);
  void applyBorder(const ParaBorderValues& v);

protected:
  void execute() override;
};

// Increase / decrease the left indent by one step; increases stop at 200.
class IndentAction : public RvAction {
  Q_OBJECT
public:
  IndentAction(int delta, const QString& className, const QString& category, QObject* parent);
  static constexpr int kStep = 24;
  static constexpr int kMaxIndent = 200;
  void updateState() override;

protected:
  void execute() override;

private:
  int m_delta;
};

class LineSpacingAction : public RvAction {
  Q_OBJECT
public:
  LineSpacingAction(int percent, const QString& className, const QString& category, QObject* parent);
  void updateState() override;

protected:
  void execute() override;

private:
  int m_percent;
};

// Wrap Text: checked while the caret's paragraph wraps; toggles wrapping of the selected paragraphs.
class WordWrapAction : public RvAction {
  Q_OBJECT
public:
  WordWrapAction(const QString& className, const QString& category, QObject* parent);
  void updateState() override;

protected:
  void execute() override;
};

class ParaDirectionAction : public RvAction {
  Q_OBJECT
public:
  ParaDirectionAction(Qt::LayoutDirection d, const QString& className, const QString& category, QObject* parent);
  void updateState() override;

protected:
  void execute() override;

private:
  Qt::LayoutDirection m_direction;
};

ListValues listValuesAt(const QTextCursor& c);
// Puts the selected paragraphs into a list of that kind and level (Kind::None takes them out).
void applyListValues(RichViewEdit* editor, const ListValues& v);

// Bullets and Numbering (dialog), Bullets and Numbering toggles (checked while the caret is in such a list).
class ListAction : public RvAction {
  Q_OBJECT
public:
  enum class Mode { Dialog, Bullets, Numbering };
  ListAction(Mode mode, const QString& className, const QString& category, QObject* parent);
  void updateState() override;

protected:
  void execute() override;

private:
  Mode m_mode;
};

} // namespace qv::editor
