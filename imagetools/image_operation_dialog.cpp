// Pages, sliders and live preview of the effect and colour dialogs.
#include "imagetools/image_operation_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qv::imagetools {

namespace {

constexpr int kPreviewSide = 240;

// Slider positions for a parameter, with a step of zero or less taken as 1 and a reversed range
// giving 0. For example minimum 0, maximum 11, step 3 gives lround(3.67) = 4.
int stepCount(const imaging::Parameter& p)
{
  const double step = p.step > 0 ? p.step : 1;
  return std::max(0, int(std::lround((p.maximum - p.minimum) / step)));
}

// Maps a slider position back to a value, capped at the maximum. With the example above, position
// 4 would give 12, so it is shown as 11.
double stepValue(const imaging::Parameter& p, int position)
{
  const double step = p.step > 0 ? p.step : 1;
  return std::min(p.maximum, p.minimum + position * step);
}

// The inverse of stepValue: rounds to the nearest step and clamps into 0..stepCount, so a default
// or setValue outside the range lands on an end of the slider.
int positionFor(const imaging::Parameter& p, double value)
{
  const double step = p.step > 0 ? p.step : 1;
  return std::clamp(int(std::lround((value - p.minimum) / step)), 0, stepCount(p));
}

} // namespace

ImageOperationDialog::ImageOperationDialog(const QString& title, const QList<imaging::Operation>& operations,
                                           const QImage& picture, QWidget* parent)
    : QDialog(parent), m_operations(operations), m_picture(picture)
{
  setWindowTitle(title);
  // Previews are computed on this copy of at most kPreviewSide on each side, so slider drags stay
  // quick. result() works on the full m_picture.
  m_reduced = picture.width() > kPreviewSide || picture.height() > kPreviewSide
                  ? picture.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                  : picture;
  // Each slider move restarts this single-shot timer, so the preview is recomputed only once moves
  // pause for 120 ms.
  m_previewTimer = new QTimer(this);
  m_previewTimer->setSingleShot(true);
  m_previewTimer->setInterval(120);
  connect(m_previewTimer, &QTimer::timeout, this, &ImageOperationDialog::updatePreview);

  m_pages = new QTabWidget(this);
  for (const imaging::Operation& op : m_operations) {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    QList<QSlider*> sliders;
    // Sliders are stored per page in parameter order, so m_sliders[page][i] pairs with
    // m_operations[page].parameters[i] in value, setValue and values.
    for (const imaging::Parameter& p : op.parameters) {
      auto* slider = new QSlider(Qt::Horizontal);
      slider->setRange(0, stepCount(p));
      slider->setValue(positionFor(p, p.defaultValue));
      auto* shown = new QLabel(QString::number(stepValue(p, slider->value())));
      shown->setMinimumWidth(48);
      // The parameter is captured by value, so the label keeps its step and limits without looking
      // up the page again.
      connect(slider, &QSlider::valueChanged, this, [this, shown, p](int pos) {
        shown->setText(QString::number(stepValue(p, pos)));
        schedulePreview();
      });
      auto* row = new QHBoxLayout;
      row->addWidget(slider, 1);
      row->addWidget(shown);
      form->addRow(p.name, row);
      sliders << slider;
    }
    m_sliders << sliders;
    m_pages->addTab(page, op.caption);
  }
  // Switching tabs previews the newly shown page's operation with its own slider values.
  connect(m_pages, &QTabWidget::currentChanged, this, &ImageOperationDialog::schedulePreview);

  m_before = new QLabel;
  m_after = new QLabel;
  for (QLabel* l : {m_before, m_after}) {
    l->setFixedSize(kPreviewSide, kPreviewSide);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::StyledPanel);
  }
  m_before->setPixmap(QPixmap::fromImage(m_reduced));
  auto* previews = new QHBoxLayout;
  previews->addWidget(m_before);
  previews->addWidget(m_after);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(previews);
  layout->addWidget(m_pages);
  layout->addWidget(buttons);
  // Fills the "after" panel before the dialog is first shown, rather than waiting for a slider
  // move.
  updatePreview();
}

QString ImageOperationDialog::pageCaption(int page) const
{
  return page >= 0 && page < pageCount() ? m_operations[page].caption : QString();
}

int ImageOperationDialog::currentPage() const
{
  return m_pages->currentIndex();
}

void ImageOperationDialog::setCurrentPage(int page)
{
  m_pages->setCurrentIndex(page);
}

double ImageOperationDialog::value(int page, int parameter) const
{
  return stepValue(m_operations[page].parameters[parameter], m_sliders[page][parameter]->value());
}

void ImageOperationDialog::setValue(int page, int parameter, double v)
{
  m_sliders[page][parameter]->setValue(positionFor(m_operations[page].parameters[parameter], v));
}

QList<double> ImageOperationDialog::values(int page) const
{
  QList<double> v;
  for (int i = 0; i < m_sliders[page].size(); ++i)
    v << value(page, i);
  return v;
}

void ImageOperationDialog::schedulePreview()
{
  m_previewTimer->start();
}

void ImageOperationDialog::updatePreview()
{
  // Stopping the timer avoids a second, identical recompute when this is called directly while a
  // preview is pending.
  m_previewTimer->stop();
  const int page = currentPage();
  // With no operations there is no current tab (index -1), and then the "after" panel stays empty.
  if (page < 0 || m_reduced.isNull())
    return;
  m_previewError.clear();
  const std::optional<QImage> shown = imaging::applyOperation(m_reduced, m_operations[page].id, values(page),
                                                              &m_previewError);
  m_preview = shown.value_or(QImage());
  // On failure m_preview is a null image and the panel shows the library's error text in place of
  // a picture.
  if (shown)
    m_after->setPixmap(QPixmap::fromImage(m_preview));
  else
    m_after->setText(m_previewError);
}

std::optional<QImage> ImageOperationDialog::result(QString* error) const
{
  const int page = currentPage();
  // An empty operation list leaves no page to apply, so this reports an error instead of indexing
  // m_operations.
  if (page < 0) {
    if (error)
      *error = QStringLiteral("No operation to apply");
    return std::nullopt;
  }
  return imaging::applyOperation(m_picture, m_operations[page].id, values(page), error);
}

} // namespace qv::imagetools
