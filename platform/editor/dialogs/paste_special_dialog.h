// Paste Special: one of the formats the clipboard offers. Widgets only.
#pragma once

#include <QDialog>

class QListWidget;

namespace qv::editor {

class PasteSpecialDialog : public QDialog {
  Q_OBJECT
public:
  PasteSpecialDialog(const QStringList& formats, QWidget* parent = nullptr);
  int chosen() const;
  void setChosen(int index);

private:
  QListWidget* m_list;
};

} // namespace qv::editor
