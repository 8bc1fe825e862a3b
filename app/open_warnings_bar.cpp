// A framed label with a close button; long lists are cut short on screen and kept whole in the tool tip.
#include "app/open_warnings_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace qv::app {

namespace {
// Warnings listed in the label; any beyond this are counted in one line and kept in full only in
// the tool tip.
constexpr int kWarningsShown = 5;
}

// Built hidden; Close only hides the bar and leaves the label's text in place.
OpenWarningsBar::OpenWarningsBar(QWidget* parent) : QFrame(parent), m_text(new QLabel(this))
{
  setObjectName(QStringLiteral("OpenWarningsBar"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  m_text->setObjectName(QStringLiteral("OpenWarningsText"));
  // Plain text, so file names and warnings containing markup characters show literally.
  m_text->setTextFormat(Qt::PlainText);
  m_text->setWordWrap(true);
  m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* close = new QToolButton(this);
  close->setObjectName(QStringLiteral("OpenWarningsClose"));
  close->setAutoRaise(true);
  close->setText(QStringLiteral("×"));
  close->setToolTip(QStringLiteral("Close"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 3, 3, 3);
  layout->addWidget(m_text, 1);
  layout->addWidget(close, 0, Qt::AlignTop);
  connect(close, &QToolButton::clicked, this, &QWidget::hide);
  hide();
}

void OpenWarningsBar::showWarnings(const QString& fileName, const QStringList& warnings)
{
  if (warnings.isEmpty()) {
    hide();
    return;
  }
  QStringList lines{QStringLiteral("%1 was opened with %2 warning(s); saving it may keep less than the file held:")
                        .arg(fileName)
                        .arg(warnings.size())};
  for (const QString& w : warnings.mid(0, kWarningsShown))
    lines << QStringLiteral("• ") + w;
  // For example, 8 warnings give 5 bullets and "… and 3 more".
  if (warnings.size() > kWarningsShown)
    lines << QStringLiteral("… and %1 more").arg(warnings.size() - kWarningsShown);
  m_text->setText(lines.join(QLatin1Char('\n')));
  setToolTip(warnings.join(QLatin1Char('\n')));
  show();
}

QString OpenWarningsBar::text() const
{
  // A hidden bar reports empty text even though the label still holds the last warnings.
  return isHidden() ? QString() : m_text->text();
}

} // namespace qv::app
