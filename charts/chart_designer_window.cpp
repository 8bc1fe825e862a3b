// The Chart Designer window: thin handlers over the chart presenter, chart files and picture export.
#include "charts/chart_designer_window.h"

#include "charts/chart_editor_dialog.h"
#include "charts/chart_export.h"
#include "charts/chart_file.h"
#include "charts/chart_render.h"

#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace qv::charts {

namespace {

// "Name|*.ext|Name|*.ext" as Qt's "Name (*.ext)" filters.
QStringList qtFilters(const QString& filter)
{
  // Splits the pipe-separated form into alternating name and pattern pieces. A trailing name
  // without a pattern is dropped, because the loop needs both i and i + 1. For
  // "Bitmap|*.bmp|Windows Metafile|*.wmf" it yields "Bitmap (*.bmp)" and "Windows Metafile
  // (*.wmf)".
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    // Semicolon-separated patterns become space-separated, the way Qt's name filters list them:
    // "*.jpg;*.jpeg" turns into "*.jpg *.jpeg".
    const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
    // "TeeChart Pro Files (*.tee)" already names its pattern the way Qt reads it.
    out << (parts[i].endsWith(QStringLiteral("(%1)").arg(patterns)) ? parts[i]
                                                                    : QStringLiteral("%1 (%2)").arg(parts[i], patterns));
  }
  return out;
}

// Strips only the last extension of the file name, so dots in folder names stay: "/tmp/a.b/c.bmp"
// becomes "/tmp/a.b/c".
QString withoutExtension(const QString& path)
{
  const QFileInfo info(path);
  const qsizetype dot = info.fileName().lastIndexOf(QLatin1Char('.'));
  // A name with no dot, or with a dot only at its start as in ".hidden", leaves the path
  // unchanged.
  if (dot <= 0)
    return path;
  // Cuts as many characters from the end as the extension takes, dot included: for "c.bmp" the dot
  // is at 1 and the name is 5 long, so 4 characters go.
  return path.left(path.size() - (info.fileName().size() - dot));
}

// These are the real dialogs and message boxes; tests replace them through setServices so that no
// modal window opens.
ChartDesignerServices defaultServices()
{
  ChartDesignerServices s;
  s.chooseOpenFile = [](QWidget* parent, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(), qtFilters(filter).join(QStringLiteral(";;")));
  };
  s.chooseSaveFile = [](QWidget* parent, const QString& filter, const QString& proposed) {
    QFileDialog dialog(parent, QString(), proposed, qtFilters(filter).join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets ".tee".
    dialog.setDefaultSuffix(QStringLiteral("tee"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
  s.chooseExportFile = [](QWidget* parent, const QString& filter, const QString& proposed, int* filterIndex) {
    const QStringList filters = qtFilters(filter);
    QFileDialog dialog(parent, QString(), proposed, filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    if (dialog.exec() != QDialog::Accepted)
      return QString();
    *filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return dialog.selectedFiles().value(0);
  };
  s.showError = [](QWidget* parent, const QString& text) { QMessageBox::critical(parent, QString(), text); };
  s.runDialog = [](QDialog& dialog) { return dialog.exec(); };
  return s;
}

} // namespace

// The chart view, telling the window when its size (the chart's) changes.
class ChartView : public QChartView {
public:
  using QChartView::QChartView;
  std::function<void()> resized;

protected:
  // Calls the base first so the view already has its new size when the callback reads it.
  void resizeEvent(QResizeEvent* e) override
  {
    QChartView::resizeEvent(e);
    // The callback is set only at the end of the window's constructor, so resizes during
    // construction are skipped here; the readout is then filled once explicitly.
    if (resized)
      resized();
  }
};

ChartDesignerWindow::ChartDesignerWindow(QWidget* parent) : QDialog(parent), m_services(defaultServices())
{
  setObjectName(QStringLiteral("frmChart"));
  setWindowTitle(QStringLiteral("Chart Designer"));
  // The view and its QChart come first because the presenter is built over that chart, and the
  // toolbar and size readout read it.
  m_view = new ChartView(new QChart, this);
  m_view->setObjectName(QStringLiteral("Chart1"));
  m_view->setFrameShape(QFrame::NoFrame);
  m_view->setRenderHint(QPainter::Antialiasing);
  m_presenter = std::make_unique<ChartPresenter>(m_view->chart());
  // Runs before the toolbar exists, which is why setChart checks m_legendAction for null.
  m_presenter->setChart(sampleChart());
  m_status = new QLabel(this);
  auto* statusBar = new QStatusBar(this);
  statusBar->setObjectName(QStringLiteral("StatusBar1"));
  statusBar->setSizeGripEnabled(false);
  statusBar->addWidget(m_status, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  buildMenus();
  // Finds the menu bar that buildMenus just created by its object name, so buildMenus must run
  // before this line.
  layout->setMenuBar(findChild<QMenuBar*>(QStringLiteral("MainMenu1")));
  layout->addWidget(buildToolBar());
  layout->addWidget(m_view, 1);
  layout->addWidget(statusBar);
  // From here on every view resize refreshes the status text; the call below fills it for the
  // starting size.
  m_view->resized = [this] { updateSizeReadout(); };
  resize(456, 374);
  updateSizeReadout();
}

ChartDesignerWindow::~ChartDesignerWindow() = default;

void ChartDesignerWindow::buildMenus()
{
  auto* bar = new QMenuBar(this);
  bar->setObjectName(QStringLiteral("MainMenu1"));
  QMenu* file = bar->addMenu(QStringLiteral("File"));
  const auto add = [this](QMenu* menu, const char* name, const QString& text, void (ChartDesignerWindow::*slot)()) {
    QAction* a = menu->addAction(text, this, slot);
    a->setObjectName(QLatin1String(name));
    return a;
  };
  add(file, "New1", QStringLiteral("New"), &ChartDesignerWindow::newChart);
  add(file, "Open1", QStringLiteral("Open"), &ChartDesignerWindow::openChart);
  add(file, "Save1", QStringLiteral("Save"), &ChartDesignerWindow::saveChart);
  file->addSeparator();
  add(file, "Exportto1", QStringLiteral("Export to ..."), &ChartDesignerWindow::exportChart);
  file->addSeparator();
  add(file, "Embed1", QStringLiteral("Embed in Quorvale"), &ChartDesignerWindow::embedInQuorvale);
  // Exit rejects the dialog, so exec() returns Rejected and chartPictureFile is left as it was.
  QAction* exit = file->addAction(QStringLiteral("Exit"), this, &QDialog::reject);
  exit->setObjectName(QStringLiteral("Exit1"));
  QMenu* edit = bar->addMenu(QStringLiteral("Edit"));
  add(edit, "Chart2", QStringLiteral("Chart"), &ChartDesignerWindow::editChart);
}

QToolBar* ChartDesignerWindow::buildToolBar()
{
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("TeeCommander1"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The slot is taken as auto so that member handlers and the zoom lambdas both fit the same
  // helper.
  const auto add = [this, bar](const char* name, const QString& text, const QString& tip, auto slot) {
    QAction* a = bar->addAction(text, this, slot);
    a->setObjectName(QLatin1String(name));
    a->setToolTip(tip);
    return a;
  };
  add("actEdit", QStringLiteral("Edit..."), QStringLiteral("Edit the chart"), &ChartDesignerWindow::editChart);
  add("actPreview", QStringLiteral("Preview..."), QStringLiteral("Print preview"), &ChartDesignerWindow::printPreview);
  add("actPrint", QStringLiteral("Print"), QStringLiteral("Print the chart"), &ChartDesignerWindow::printChart);
  bar->addSeparator();
  // Because the action is checkable, its triggered(bool) passes the new checked state straight
  // into setLegendVisible.
  m_legendAction = add("actLegend", QStringLiteral("Legend"), QStringLiteral("Show or hide the legend"),
                       &ChartDesignerWindow::setLegendVisible);
  m_legendAction->setCheckable(true);
  // Starts in step with the sample chart set in the constructor.
  m_legendAction->setChecked(chart().legend.visible);
  add("actZoomIn", QStringLiteral("Zoom +"), QStringLiteral("Zoom in"), [this] { m_view->chart()->zoomIn(); });
  add("actZoomOut", QStringLiteral("Zoom −"), QStringLiteral("Zoom out"), [this] { m_view->chart()->zoomOut(); });
  add("actZoomReset", QStringLiteral("1:1"), QStringLiteral("Undo the zoom"), [this] { m_view->chart()->zoomReset(); });
  bar->addSeparator();
  add("actCopy", QStringLiteral("Copy"), QStringLiteral("Copy the chart as a picture"), &ChartDesignerWindow::copyChart);
  add("actSave", QStringLiteral("Save..."), QStringLiteral("Save the chart"), &ChartDesignerWindow::saveChart);
  return bar;
}

const Chart& ChartDesignerWindow::chart() const
{
  return m_presenter->chart();
}

void ChartDesignerWindow::setChart(const Chart& chart)
{
  m_presenter->setChart(chart);
  // Keeps the legend button in step with every incoming chart, whether it comes from opening a
  // file, the editor or the button itself. The action is null only while the constructor runs.
  if (m_legendAction)
    m_legendAction->setChecked(chart.legend.visible);
}

QSize ChartDesignerWindow::chartSize() const
{
  return m_view->size();
}

QString ChartDesignerWindow::statusText() const
{
  return m_status->text();
}

void ChartDesignerWindow::updateSizeReadout()
{
  const QSize size = chartSize();
  // For an 800 by 600 view this reads "Chart Size (pixels): 800 w  x  600 h".
  m_status->setText(QStringLiteral("Chart Size (pixels): ") + QString::number(size.width()) + QStringLiteral(" w  x  ")
                    + QString::number(size.height()) + QStringLiteral(" h"));
}

bool ChartDesignerWindow::event(QEvent* e)
{
  // Lets the dialog handle the event first, then refreshes the readout on activation and on a
  // resize, and returns the base result unchanged.
  const bool handled = QDialog::event(e);
  if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Resize)
    updateSizeReadout();
  return handled;
}

void ChartDesignerWindow::showError(const QString& text)
{
  // Without a showError service the message is dropped.
  if (m_services.showError)
    m_services.showError(this, text);
}

void ChartDesignerWindow::newChart()
{
  // The zoom is reset before a new chart is shown, here and in openChart, so the previous chart's
  // zoom does not carry over.
  m_view->chart()->zoomReset();
  setChart(templateChart());
}

void ChartDesignerWindow::openChart()
{
  const QString path = m_services.chooseOpenFile(this, kOpenFilter);
  // An empty path means the dialog was cancelled, so nothing changes.
  if (path.isEmpty())
    return;
  const ChartReadResult read = loadChartFile(path);
  // A failed read leaves the current chart and its zoom untouched.
  if (!read.ok) {
    showError(read.error);
    return;
  }
  m_view->chart()->zoomReset();
  setChart(read.chart);
}

void ChartDesignerWindow::saveChart()
{
  const QString chosen = m_services.chooseSaveFile(this, kSaveFilter, QString());
  if (chosen.isEmpty())
    return;
  QString error;
  // The chosen name passes through teeFileName before writing; a failed write is only reported.
  if (!saveChartFile(chart(), teeFileName(chosen), &error))
    showError(error);
}

QString ChartDesignerWindow::exportFileName(const QString& chosen, int filterIndex)
{
  static const char* const kExtensions[] = {".bmp", ".wmf", ".emf"};
  // Indexes 1 to 3 pick bmp, wmf or emf; any other index falls back to bmp. For example, "pic.wmf"
  // with index 1 gives "pic.bmp".
  const int index = filterIndex >= 1 && filterIndex <= 3 ? filterIndex - 1 : 0;
  return withoutExtension(chosen) + QLatin1String(kExtensions[index]);
}

void ChartDesignerWindow::exportChart()
{
  int filterIndex = 1;
  // Proposes the last exported name without its extension, so the filter picked this time decides
  // the extension.
  const QString chosen = m_services.chooseExportFile(this, kExportFilter, withoutExtension(m_lastExportName),
                                                     &filterIndex);
  if (chosen.isEmpty())
    return;
  // The name is remembered even if the export below fails.
  m_lastExportName = chosen;
  const QString path = exportFileName(chosen, filterIndex);
  static const PictureKind kKinds[] = {PictureKind::Bmp, PictureKind::Wmf, PictureKind::Emf};
  QString error;
  // The picture kind comes from the same clamped index that gave the extension, so the file's name
  // and its contents agree.
  if (!exportChartPicture(m_view->chart(), chartSize(), path, kKinds[qBound(1, filterIndex, 3) - 1], &error))
    showError(error);
}

void ChartDesignerWindow::embedInQuorvale()
{
  // The temporary folder is created on first use and kept for later embeds, each of which
  // overwrites the same temp.jpg.
  if (!m_pictureFolder)
    m_pictureFolder = std::make_unique<QTemporaryDir>();
  if (!m_pictureFolder->isValid()) {
    showError(QStringLiteral("cannot make a temporary folder: ") + m_pictureFolder->errorString());
    // Dropping a folder that could not be made lets the next attempt try again.
    m_pictureFolder.reset();
    return;
  }
  const QString path = m_pictureFolder->filePath(QStringLiteral("temp.jpg"));
  QString error;
  if (!exportChartPicture(m_view->chart(), chartSize(), path, PictureKind::Jpeg, &error)) {
    showError(error);
    return;
  }
  // The path is recorded, and the window accepted, only after the picture is written.
  m_chartPictureFile = path;
  accept();
}

void ChartDesignerWindow::editChart()
{
  // The editor works on a copy; the window's chart changes only when the dialog is accepted.
  ChartEditorDialog dialog(chart(), this);
  if (m_services.runDialog(dialog) == QDialog::Accepted)
    setChart(dialog.chart());
}

void ChartDesignerWindow::paintOnPrinter(QPrinter* printer)
{
  QPainter painter(printer);
  // This is the printable area in device pixels at the printer's resolution.
  const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution());
  // Print margins 15 %, 12 %, 15 %, 12 % of the page (left, top, right, bottom), the chart's shape kept.
  QRectF area(page.width() * 0.15, page.height() * 0.12, page.width() * 0.70, page.height() * 0.76);
  // Fits the chart's on-screen shape into the margin area. Example: a 1000 by 1400 pixel page
  // gives an area of 700 by 1064 at (150, 168). A 456 by 374 chart then scales to about 700 by
  // 574, spanning the full width.
  const QSizeF size = QSizeF(chartSize()).scaled(area.size(), Qt::KeepAspectRatio);
  // Centres the scaled chart horizontally; vertically it stays at the top margin.
  area = QRectF(area.topLeft() + QPointF((area.width() - size.width()) / 2, 0), size);
  paintChart(m_view->chart(), &painter, area); // the painter's origin is the paint rectangle's corner
}

void ChartDesignerWindow::printPreview()
{
  QPrintPreviewDialog preview(this);
  // Each time the preview needs its pages drawn, the chart is painted again onto the printer it
  // passes.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { paintOnPrinter(p); });
  m_services.runDialog(preview);
}

void ChartDesignerWindow::printChart()
{
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  // Nothing is printed if the print dialog is cancelled.
  if (m_services.runDialog(dialog) == QDialog::Accepted)
    paintOnPrinter(&printer);
}

void ChartDesignerWindow::copyChart()
{
  // The clipboard picture has the chart's current on-screen size.
  QApplication::clipboard()->setImage(chartImage(m_view->chart(), chartSize()));
}

void ChartDesignerWindow::setLegendVisible(bool visible)
{
  // Changes a copy and hands it to setChart, which also keeps the toolbar button's check state in
  // step.
  Chart changed = chart();
  changed.legend.visible = visible;
  setChart(changed);
}

} // namespace qv::charts
