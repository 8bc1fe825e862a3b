// The Background dialog.
#include "platform/editor/dialogs/background_dialog.h"

#include "platform/editor/dialogs/dialog_kit.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::editor {

// The position entries are in the order of the style numbers 0…8 that `values` returns as the
// combo index.
BackgroundDialog::BackgroundDialog(QWidget* parent) : QDialog(parent)
{
  setWindowTitle(tr("Background"));
  auto* top = new QVBoxLayout(this);
  m_color = new ColorButton(tr("&Color"), tr("Default"));
  top->addWidget(m_color);
  auto* form = new QFormLayout;
  m_style = new QComboBox;
  m_style->addItems({tr("No picture"), tr("Stretched"), tr("Tiled"), tr("Tiled and scrolled"), tr("Centered"),
                     tr("Top left"), tr("Top right"), tr("Bottom left"), tr("Bottom right")});
  addRow(form, tr("&Position:"), m_style);
  top->addLayout(form);
  m_preview = new QLabel;
  m_preview->setFixedSize(200, 120);
  m_preview->setAlignment(Qt::AlignCenter);
  m_preview->setFrameShape(QFrame::StyledPanel);
  top->addWidget(m_preview);
  auto* buttons = new QHBoxLayout;
  auto* open = new QPushButton(tr("&Open Picture..."));
  auto* clear = new QPushButton(tr("C&lear Picture"));
  buttons->addWidget(open);
  buttons->addWidget(clear);
  top->addLayout(buttons);
  connect(open, &QPushButton::clicked, this, [this] {
    QStringList patterns;
    for (const QByteArray& f : QImageReader::supportedImageFormats())
      patterns << QStringLiteral("*.") + QString::fromLatin1(f);
    const QString path = QFileDialog::getOpenFileName(this, tr("Open Picture"), QString(),
                                                      tr("Pictures (%1)").arg(patterns.join(QLatin1Char(' '))));
    if (!path.isEmpty())
      loadPicture(path);
  });
  // Clearing also sets the position back to "No picture".
  connect(clear, &QPushButton::clicked, this, [this] {
    m_picture = QImage();
    m_style->setCurrentIndex(0);
    showPicture();
  });
  addOkCancel(this, top);
  setValues(BackgroundValues());
}

// A new picture with no position chosen switches to "Tiled" (index 2) so it shows. A position
// already chosen is kept. An unreadable file changes nothing and returns false.
bool BackgroundDialog::loadPicture(const QString& path)
{
  const QImage image(path);
  if (image.isNull())
    return false;
  m_picture = image;
  if (m_style->currentIndex() == 0)
    m_style->setCurrentIndex(2);
  showPicture();
  return true;
}

// The preview scales the picture to the label's size, keeping its aspect ratio. The placeholder
// text appears only when there is no picture.
void BackgroundDialog::showPicture()
{
  m_preview->setPixmap(m_picture.isNull() ? QPixmap()
                                          : QPixmap::fromImage(m_picture.scaled(m_preview->size(), Qt::KeepAspectRatio)));
  m_preview->setText(m_picture.isNull() ? tr("(no picture)") : QString());
}

void BackgroundDialog::setValues(const BackgroundValues& v)
{
  m_color->setColor(v.color);
  m_picture = v.picture;
  // Out-of-range styles are clamped to the nearest end of the combo, 0 or 8.
  m_style->setCurrentIndex(qBound(0, v.style, 8));
  showPicture();
}

BackgroundValues BackgroundDialog::values() const
{
  BackgroundValues v;
  v.color = m_color->color();
  v.picture = m_picture;
  // Without a picture the style is always 0, whatever the combo shows.
  v.style = m_picture.isNull() ? 0 : m_style->currentIndex();
  return v;
}

} // namespace qv::editor
