// The "Chart Designer" window: the chart with its toolbar, the File and Edit menus, the size read-out, and the
// hand-over of the finished chart to the main window as a JPEG file (chartPictureFile()).
//
// Dialogs and messages go through ChartDesignerServices, so tests drive the window without modal windows.
// Failures to open, save or export are shown as messages; the window and its chart stay as they were.
// The picture of "Embed in Quorvale" lives in a private temporary folder owned by the window: the caller
// reads (and may delete) it after the window closes and before destroying the window.
#pragma once

#include "charts/chart_model.h"

#include <QDialog>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QLabel;
class QPrinter;
class QToolBar;

namespace qv::charts {

class ChartPresenter;
class ChartView;

struct ChartDesignerServices {
  // Each returns the chosen path, empty when cancelled. `filter` is in "Name|*.ext|…" form.
  std::function<QString(QWidget* parent, const QString& filter)> chooseOpenFile;
  std::function<QString(QWidget* parent, const QString& filter, const QString& proposed)> chooseSaveFile;
  // Also gives the chosen filter's index from 1.
  std::function<QString(QWidget* parent, const QString& filter, const QString& proposed, int* filterIndex)>
      chooseExportFile;
  std::function<void(QWidget* parent, const QString& text)> showError;
  // Runs the editor dialog (QDialog::exec()).
  std::function<int(QDialog& dialog)> runDialog;
};

class ChartDesignerWindow : public QDialog {
  Q_OBJECT
public:
  static inline const QString kOpenFilter = QStringLiteral("TeeChart Pro  Files (*.tee)|*.tee");
  static inline const QString kSaveFilter = QStringLiteral("TeeChart Pro Files (*.tee)|*.tee");
  static inline const QString kExportFilter =
      QStringLiteral("Bitmap|*.bmp|Windows Metafile|*.wmf|Windows Enhanced Metafile|*.emf");

  explicit ChartDesignerWindow(QWidget* parent = nullptr);
  ~ChartDesignerWindow() override;

  const ChartDesignerServices& services() const { return m_services; }
  void setServices(const ChartDesignerServices& services) { m_services = services; }

  // Full path of the JPEG written by "Embed in Quorvale"; empty otherwise.
  QString chartPictureFile() const { return m_chartPictureFile; }
  void setChartPictureFile(const QString& path) { m_chartPictureFile = path; }

  const Chart& chart() const;
  void setChart(const Chart& chart);
  // The chart's current size in pixels, as the status bar reads it out.
  QSize chartSize() const;
  QString statusText() const;

  // The handlers, named for what they do.
  void newChart();
  void openChart();
  void saveChart();
  void exportChart();
  void embedInQuorvale();
  void editChart();
  void printPreview();
  void printChart();
  void copyChart();
  void setLegendVisible(bool visible);
  void updateSizeReadout();

  // The export dialog's result as a file name: the chosen name with the chosen filter's extension.
  static QString exportFileName(const QString& chosen, int filterIndex);

protected:
  bool event(QEvent* e) override;

private:
  QToolBar* buildToolBar();
  void buildMenus();
  void paintOnPrinter(QPrinter* printer);
  void showError(const QString& text);

  ChartDesignerServices m_services;
  ChartView* m_view;
  std::unique_ptr<ChartPresenter> m_presenter;
  QLabel* m_status;
  QAction* m_legendAction = nullptr;
  QString m_chartPictureFile;
  QString m_lastExportName;
  std::unique_ptr<QTemporaryDir> m_pictureFolder;
};

} // namespace qv::charts
