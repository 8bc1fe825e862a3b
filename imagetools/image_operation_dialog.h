// The "Special Effects" and "Adjust Color" dialogs: one page per operation of the picture library, each with a
// slider per parameter, and a live preview of the current page on a reduced copy of the picture. The caller
// applies the chosen page to the full picture with result() after the dialog was accepted.
#pragma once

#include "platform/imaging/imaging.h"

#include <QDialog>
#include <QImage>
#include <QList>

#include <optional>

class QLabel;
class QSlider;
class QTabWidget;
class QTimer;

namespace qv::imagetools {

class ImageOperationDialog : public QDialog {
  Q_OBJECT
public:
  ImageOperationDialog(const QString& title, const QList<imaging::Operation>& operations, const QImage& picture,
                       QWidget* parent = nullptr);

  int pageCount() const { return int(m_operations.size()); }
  QString pageCaption(int page) const;
  int currentPage() const;
  void setCurrentPage(int page);
  double value(int page, int parameter) const;
  void setValue(int page, int parameter, double value); // snapped to the parameter's range and step

  // The preview of the current page as now shown (the reduced copy with the page applied).
  QImage preview() const { return m_preview; }
  QString previewError() const { return m_previewError; }
  void updatePreview();

  // The current page's operation applied to the whole picture.
  std::optional<QImage> result(QString* error) const;

private:
  QList<double> values(int page) const;
  void schedulePreview();

  QList<imaging::Operation> m_operations;
  QImage m_picture;
  QImage m_reduced;
  QImage m_preview;
  QString m_previewError;
  QTabWidget* m_pages;
  QList<QList<QSlider*>> m_sliders;
  QLabel* m_before;
  QLabel* m_after;
  QTimer* m_previewTimer;
};

} // namespace qv::imagetools
