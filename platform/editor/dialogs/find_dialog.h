// Find and Replace: what to look for, what to put instead, match case, whole words and direction
// (FindValues). The dialog only asks; the find actions search and replace. Widgets only.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace qv::editor {

struct FindValues {
  QString text;
  QString replaceWith;
  bool matchCase = false;
  bool wholeWords = false;
  bool down = true;
  bool operator==(const FindValues&) const = default;
};

class FindDialog : public QDialog {
  Q_OBJECT
public:
  FindDialog(bool replace, QWidget* parent = nullptr);
  void setValues(const FindValues& v);
  FindValues values() const;

Q_SIGNALS:
  void findNext();
  void replaceOne();
  void replaceAll();

private:
  QLineEdit *m_text, *m_with;
  QCheckBox *m_case, *m_words;
  QRadioButton *m_up, *m_down;
};

} // namespace qv::editor
