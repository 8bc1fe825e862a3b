// Insert Hyperlink: the link's text and target, in and out as HyperlinkValues. Blanks typed into the target
// stay blanks (no %20). Widgets only.
#pragma once

#include <QDialog>

class QLineEdit;

namespace qv::editor {

struct HyperlinkValues {
  QString text;
  QString target;
  bool operator==(const HyperlinkValues&) const = default;
};

class HyperlinkDialog : public QDialog {
  Q_OBJECT
public:
  explicit HyperlinkDialog(QWidget* parent = nullptr);
  void setValues(const HyperlinkValues& v);
  HyperlinkValues values() const;

private:
  QLineEdit *m_text, *m_target;
};

} // namespace qv::editor
