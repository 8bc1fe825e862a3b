// Change Case: which case the selected text gets. Widgets only; the conversion is changeCase().
#pragma once

#include <QDialog>

class QRadioButton;

namespace qv::editor {

enum class CharCase { Sentence, Lower, Upper, Title, Toggle };

// `text` in the chosen case; sentences start after ".", "!" or "?" and at the start of the text.
QString changeCase(const QString& text, CharCase to);

class CharCaseDialog : public QDialog {
  Q_OBJECT
public:
  explicit CharCaseDialog(QWidget* parent = nullptr);
  void setValue(CharCase c);
  CharCase value() const;

private:
  QList<QRadioButton*> m_buttons;
};

} // namespace qv::editor
