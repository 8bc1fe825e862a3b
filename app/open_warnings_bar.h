// The notice above the editor after a file opened with warnings: one line saying so, the warnings listed below
// it (the first few; the rest in the tool tip), and a Close button. Hidden until there is something to say and
// again when the next document comes in. Shows; decides nothing.
#pragma once

#include <QFrame>

class QLabel;

namespace qv::app {

class OpenWarningsBar : public QFrame {
  Q_OBJECT
public:
  explicit OpenWarningsBar(QWidget* parent = nullptr);
  // Shows the warnings of `fileName`; no warnings hides the bar.
  void showWarnings(const QString& fileName, const QStringList& warnings);
  QString text() const;

private:
  QLabel* m_text;
};

} // namespace qv::app
