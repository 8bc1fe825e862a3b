// About box layout: a 309 × 380 picture panel with the labels, and the OK button under it.
#include "app/about_box.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace qv::app {

namespace {

// The panel's fixed size; showAsSplash sizes the whole dialog to the same 309 × 380, so the splash
// shows only the panel, with the OK button hidden and no margins.
constexpr int kPanelWidth = 309;
constexpr int kPanelHeight = 380;

// The picture panel: an ember gradient with the program icon drawn large.
class PicturePanel : public QWidget {
public:
  // The fixed size also sets where the labels go: the inner layout's 180-pixel top margin keeps
  // them under the icon, which is drawn from y 40 to 168.
  explicit PicturePanel(QWidget* parent) : QWidget(parent) { setFixedSize(kPanelWidth, kPanelHeight); }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(58, 36, 28));
    g.setColorAt(1, QColor(150, 60, 20));
    p.fillRect(rect(), g);
    QSvgRenderer icon(QStringLiteral(":/icons/quorvale.svg"));
    // The 128 × 128 icon is centred across the panel. For the width of 309 its left edge is 154.5
    // − 64 = 90.5, and it ends at y 168.
    icon.render(&p, QRectF(width() / 2.0 - 64, 40, 128, 128));
    p.setPen(QColor(70, 40, 30));
    // The rectangle is shrunk by one pixel so that the outline's right and bottom lines stay
    // inside the 309 × 380 area.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

// Every panel label shares this setup: light, horizontally centred text on a transparent
// background, so the gradient shows through behind it.
QLabel* panelLabel(QWidget* parent, const QString& text, int pixelSize, bool bold)
{
  auto* label = new QLabel(text, parent);
  QFont f = label->font();
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  label->setFont(f);
  label->setAlignment(Qt::AlignHCenter);
  label->setStyleSheet(QStringLiteral("color: #fff4e0; background: transparent;"));
  return label;
}

} // namespace

QString productName()
{
  return QStringLiteral("Quorvale Ember");
}

QString fileVersion()
{
  return QStringLiteral(QV_VERSION_STRING);
}

QString programFileDate(const QString& programPath)
{
  const QFileInfo info(programPath);
  // An unreadable or missing program file gives an empty string, so the date label stays blank.
  if (!info.exists())
    return {};
  return info.lastModified().toString(QStringLiteral("yyyy.MM.dd"));
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(productName());
  m_panel = new PicturePanel(this);
  auto* inner = new QVBoxLayout(m_panel);
  inner->setContentsMargins(8, 180, 8, 16);
  inner->addWidget(panelLabel(m_panel, productName(), 24, true));
  m_version = panelLabel(m_panel, QStringLiteral("Summit v") + fileVersion(), 14, false);
  inner->addWidget(m_version);
  // The date shown is the running executable's last-modified time in local time, not the build
  // time.
  m_date = panelLabel(m_panel, programFileDate(QCoreApplication::applicationFilePath()), 12, false);
  inner->addWidget(m_date);
  // The stretch pushes the last label to the panel's bottom edge, above the 16-pixel bottom
  // margin.
  inner->addStretch();
  inner->addWidget(panelLabel(m_panel, QStringLiteral("Brightfold"), 12, false));
  m_ok = new QPushButton(QStringLiteral("OK"), this);
  m_ok->setDefault(true);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 8);
  layout->addWidget(m_panel);
  layout->addWidget(m_ok, 0, Qt::AlignHCenter);
  // SetFixedSize makes the dialog take its layout's size hint, so it cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void AboutBox::showAsSplash()
{
  m_ok->hide();
  // Removes the 8-pixel bottom margin that made room for the OK button.
  layout()->setContentsMargins(0, 0, 0, 0);
  // Changing the window flags hides the widget, which is why show() must follow.
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setFixedSize(kPanelWidth, kPanelHeight);
  show();
  repaint();
  // Because the next step runs before the event loop starts, the splash is painted at once here.
  // User input is excluded so that no click acts on a window that is still being built.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString AboutBox::versionText() const
{
  return m_version->text();
}

QString AboutBox::dateText() const
{
  return m_date->text();
}

} // namespace qv::app
