// The Change Case dialog and the case conversion.
#include "platform/editor/dialogs/char_case_dialog.h"

#include "platform/editor/dialogs/dialog_kit.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace qv::editor {

namespace {
// Lowercases everything, then capitalises the first letter after the start or after each ".", "!",
// "?" or paragraph separator. Spaces do not use up the pending start. For example, "hello. WORLD"
// gives "Hello. World".
QString sentenceCase(const QString& text)
{
  QString out = text.toLower();
  bool start = true;
  for (QChar& ch : out) {
    if (start && ch.isLetter()) {
      ch = ch.toUpper();
      start = false;
    } else if (ch == QLatin1Char('.') || ch == QLatin1Char('!') || ch == QLatin1Char('?')
               || ch == QChar::ParagraphSeparator) {
      start = true;
    }
  }
  return out;
}

// Every letter or digit that follows a non-word character starts a word. An apostrophe does not
// end a word, so "don't STOP" gives "Don't Stop".
QString titleCase(const QString& text)
{
  QString out = text.toLower();
  bool wordStart = true;
  for (QChar& ch : out) {
    if (ch.isLetterOrNumber()) {
      if (wordStart)
        ch = ch.toUpper();
      wordStart = false;
    } else {
      wordStart = ch != QLatin1Char('\'');
    }
  }
  return out;
}
} // namespace

QString changeCase(const QString& text, CharCase to)
{
  switch (to) {
  case CharCase::Sentence: return sentenceCase(text);
  case CharCase::Lower: return text.toLower();
  case CharCase::Upper: return text.toUpper();
  case CharCase::Title: return titleCase(text);
  case CharCase::Toggle: {
    QString out = text;
    // Each character is toggled on its own: uppercase becomes lowercase and everything else goes
    // through `toUpper`, which leaves caseless characters unchanged.
    for (QChar& ch : out)
      ch = ch.isUpper() ? ch.toLower() : ch.toUpper();
    return out;
  }
  }
  // Reached only for values outside the enumerators, which return the text unchanged.
  return text;
}

CharCaseDialog::CharCaseDialog(QWidget* parent) : QDialog(parent)
{
  setWindowTitle(tr("Change Case"));
  auto* top = new QVBoxLayout(this);
  // The captions follow the order of the CharCase enumerators, so button i stands for CharCase(i)
  // in `setValue` and `value`.
  for (const QString& caption : {tr("&Sentence case."), tr("&lower case"), tr("&UPPER CASE"), tr("&Title Case"),
                                 tr("t&OGGLE cASE")}) {
    auto* b = new QRadioButton(caption);
    m_buttons.append(b);
    top->addWidget(b);
  }
  addOkCancel(this, top);
  setValue(CharCase::Sentence);
}

void CharCaseDialog::setValue(CharCase c)
{
  m_buttons[int(c)]->setChecked(true);
}

CharCase CharCaseDialog::value() const
{
  for (int i = 0; i < m_buttons.size(); ++i)
    if (m_buttons[i]->isChecked())
      return CharCase(i);
  // With no button checked, the result is Sentence.
  return CharCase::Sentence;
}

} // namespace qv::editor
