// The Chart Designer window driven through its handlers with its dialogs replaced: New, Open, Save, Export,
// Embed, the editor dialog, and the size read-out.
#include "charts/chart_designer_window.h"
#include "charts/chart_editor_dialog.h"
#include "charts/chart_file.h"
#include "platform/report/pdf_words.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace qv::charts;

namespace {

// Replaces the window's file choosers, error box and dialog runner with lambdas. These record what
// they are given and return the fixture's fields, so a test sets openName, saveName, exportName or
// onDialog before calling a handler.
class ChartDesigner : public ::testing::Test {
protected:
  void SetUp() override
  {
    // services() is copied, edited and installed again with setServices(). Members not assigned
    // here keep the window's own values.
    ChartDesignerServices s = window.services();
    s.chooseOpenFile = [this](QWidget*, const QString& filter) {
      filters << filter;
      return openName;
    };
    s.chooseSaveFile = [this](QWidget*, const QString& filter, const QString&) {
      filters << filter;
      return saveName;
    };
    // Besides the name, this chooser reports the chosen filter through index. The export test uses
    // 1 for bitmap, 2 for WMF and 3 for EMF.
    s.chooseExportFile = [this](QWidget*, const QString& filter, const QString& proposed, int* index) {
      filters << filter;
      proposals << proposed;
      *index = exportFilter;
      return exportName;
    };
    s.showError = [this](QWidget*, const QString& text) { errors << text; };
    // With no onDialog set, every dialog counts as cancelled, so a test that never sets it cannot
    // block in a modal loop.
    s.runDialog = [this](QDialog& d) { return onDialog ? onDialog(d) : int(QDialog::Rejected); };
    window.setServices(s);
    // Showing the window and processing events lets the layout settle, so chartSize() and
    // statusText() reflect real geometry from the first check.
    window.show();
    QApplication::processEvents();
  }

  QTemporaryDir dir;
  ChartDesignerWindow window;
  // An empty name stands for a cancelled chooser, as the open test relies on.
  QString openName, saveName, exportName;
  int exportFilter = 1;
  QStringList filters, proposals, errors;
  std::function<int(QDialog&)> onDialog;
};

// sampleChart() with a new title and a second, two-point Line series, so the result differs from
// both sampleChart() and templateChart().
Chart editedChart()
{
  Chart chart = sampleChart();
  chart.title = QStringLiteral("Quarterly");
  chart.series.append({SeriesType::Line, QStringLiteral("Trend"), QColor(0, 0, 255), false, true,
                       {{QStringLiteral("Q1"), 1, 2, QColor()}, {QStringLiteral("Q2"), 2, 5, QColor()}}});
  return chart;
}

} // namespace

TEST_F(ChartDesigner, StartsWithTheDesignedChartItsCaptionMenusAndSize)
{
  EXPECT_EQ(window.objectName(), QStringLiteral("frmChart"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Chart Designer"));
  EXPECT_EQ(window.size(), QSize(456, 374));
  EXPECT_EQ(window.chart(), sampleChart());
  EXPECT_TRUE(window.chartPictureFile().isEmpty());
  // Separators are recorded as "-", so the expected File list shows where they sit among the
  // entries.
  QStringList file, edit;
  const QList<QAction*> menus = window.findChild<QMenuBar*>(QStringLiteral("MainMenu1"))->actions();
  ASSERT_EQ(menus.size(), 2);
  EXPECT_EQ(menus[0]->text(), QStringLiteral("File"));
  EXPECT_EQ(menus[1]->text(), QStringLiteral("Edit"));
  for (QAction* a : menus[0]->menu()->actions())
    file << (a->isSeparator() ? QStringLiteral("-") : a->text());
  for (QAction* a : menus[1]->menu()->actions())
    edit << a->text();
  EXPECT_EQ(file, (QStringList{"New", "Open", "Save", "-", "Export to ...", "-", "Embed in Quorvale", "Exit"}));
  EXPECT_EQ(edit, QStringList{"Chart"});
  EXPECT_NE(window.findChild<QToolBar*>(QStringLiteral("TeeCommander1")), nullptr);
  // QV_CHART_DUMP=prefix keeps pictures of the window and its editor dialog for a look.
  if (qEnvironmentVariableIsSet("QV_CHART_DUMP")) {
    window.grab().save(qEnvironmentVariable("QV_CHART_DUMP") + QStringLiteral("-window.png"));
    ChartEditorDialog editor(window.chart(), &window);
    editor.show();
    QApplication::processEvents();
    editor.grab().save(qEnvironmentVariable("QV_CHART_DUMP") + QStringLiteral("-editor.png"));
  }
}

TEST_F(ChartDesigner, TheStatusBarReadsOutTheChartSizeAtOnce)
{
  const QSize before = window.chartSize();
  EXPECT_EQ(window.statusText(), QStringLiteral("Chart Size (pixels): %1 w  x  %2 h").arg(before.width()).arg(before.height()));
  // The previous test fixes the start size at 456×374. Resizing to 600×500 adds 144 and 126, and
  // the chart must grow by exactly those amounts, so it takes all the extra space.
  window.resize(600, 500);
  QApplication::processEvents();
  const QSize after = window.chartSize();
  EXPECT_EQ(after.width(), before.width() + 144);
  EXPECT_EQ(after.height(), before.height() + 126);
  // The read-out is current after the resize without any further call.
  EXPECT_EQ(window.statusText(), QStringLiteral("Chart Size (pixels): %1 w  x  %2 h").arg(after.width()).arg(after.height()));
}

// New yields templateChart(): the example title and no series, rather than the sample with its bar
// series.
TEST_F(ChartDesigner, NewAfterEditsGivesTheExampleChartWithoutSeries)
{
  window.setChart(editedChart());
  window.findChild<QAction*>(QStringLiteral("New1"))->trigger();
  EXPECT_EQ(window.chart().title, QStringLiteral("Example Chart"));
  EXPECT_TRUE(window.chart().series.isEmpty());
  EXPECT_EQ(window.chart(), templateChart());
}

// saveName ends in .dat. The chart is written as sales.tee, and nothing appears under the name the
// chooser returned.
TEST_F(ChartDesigner, SaveReplacesTheExtensionAndOpenReadsItBack)
{
  window.setChart(editedChart());
  saveName = dir.filePath(QStringLiteral("sales.dat"));
  window.saveChart();
  EXPECT_FALSE(QFile::exists(saveName));
  ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("sales.tee"))));
  // Resetting first means the equality after openChart() can only hold if the chart came from the
  // file.
  window.newChart();
  openName = dir.filePath(QStringLiteral("sales.tee"));
  window.openChart();
  EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(window.chart(), editedChart());
  // saveChart() ran first, so filters[0] is the save chooser's string and filters[1] the open
  // chooser's. Both are compared character for character.
  EXPECT_EQ(filters, (QStringList{"TeeChart Pro Files (*.tee)|*.tee", "TeeChart Pro  Files (*.tee)|*.tee"}));
}

// Rows cover cut-off JSON, a non-JSON binary header and a version too new. Each must give one
// error naming the file and leave editedChart() in place.
TEST_F(ChartDesigner, ADamagedOrForeignFileKeepsTheCurrentChart)
{
  window.setChart(editedChart());
  const struct {
    const char* name;
    QByteArray data;
  } rows[] = {{"damaged.tee", R"({"format":"quorvale-chart","version":1,"series":[{"type":)"},
              {"foreign.tee", "TPF0\x06TChart"},
              {"newer.tee", R"({"format":"quorvale-chart","version":9})"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    openName = dir.filePath(QLatin1String(row.name));
    QFile f(openName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(row.data);
    f.close();
    errors.clear();
    window.openChart();
    // Errors are cleared before each open, so exactly one message means one report per failed
    // open.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(openName)) << errors.first().toStdString();
    EXPECT_EQ(window.chart(), editedChart());
  }
  openName.clear(); // cancelled: nothing happens
  errors.clear();
  window.openChart();
  EXPECT_TRUE(errors.isEmpty());
  EXPECT_EQ(window.chart(), editedChart());
}

// The chooser always returns chart.bmp. The filter index alone decides the extension of the file
// written: 1 → .bmp, 2 → .wmf, 3 → .emf.
TEST_F(ChartDesigner, ExportTakesTheChosenFiltersExtension)
{
  const struct {
    int filter;
    const char* written;
    const char* magic;
  } rows[] = {{1, "chart.bmp", "BM"}, {2, "chart.wmf", "\xD7\xCD\xC6\x9A"}, {3, "chart.emf", "\x01\x00\x00\x00"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.written);
    exportName = dir.filePath(QStringLiteral("chart.bmp"));
    exportFilter = row.filter;
    window.exportChart();
    QFile f(dir.filePath(QLatin1String(row.written)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith(row.magic));
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
  // The first export's filter string lists all three picture kinds in index order.
  EXPECT_EQ(filters.first(), QStringLiteral("Bitmap|*.bmp|Windows Metafile|*.wmf|Windows Enhanced Metafile|*.emf"));
  // The dialog offers the last name without its extension.
  EXPECT_EQ(proposals.value(1), dir.filePath(QStringLiteral("chart")));
  // The bitmap written by the last matching row has the window's current chart size.
  EXPECT_EQ(QImage(dir.filePath(QStringLiteral("chart.bmp"))).size(), window.chartSize());
  // exportFileName swaps the extension for the filter's. The second call shows a dot in a folder
  // name is not taken as an extension.
  EXPECT_EQ(ChartDesignerWindow::exportFileName(QStringLiteral("/x/chart.bmp"), 2), QStringLiteral("/x/chart.wmf"));
  EXPECT_EQ(ChartDesignerWindow::exportFileName(QStringLiteral("/x.y/chart"), 3), QStringLiteral("/x.y/chart.emf"));
}

TEST_F(ChartDesigner, EmbedWritesAJpegOfExactlyTheChartSizeAndCloses)
{
  // A size other than the start size, so matching the JPEG to chartSize() cannot pass by chance on
  // default dimensions.
  window.resize(520, 410);
  QApplication::processEvents();
  const QSize size = window.chartSize();
  window.findChild<QAction*>(QStringLiteral("Embed1"))->trigger();
  // Embed accepts the window as a dialog and hides it. The picture path stays readable afterwards
  // through chartPictureFile().
  EXPECT_EQ(window.result(), int(QDialog::Accepted));
  EXPECT_FALSE(window.isVisible());
  const QString file = window.chartPictureFile();
  ASSERT_FALSE(file.isEmpty());
  EXPECT_TRUE(file.endsWith(QStringLiteral("/temp.jpg")));
  EXPECT_FALSE(file.startsWith(QDir::tempPath() + QStringLiteral("/temp.jpg"))); // a private folder
  QImageReader reader(file);
  EXPECT_EQ(reader.format(), QByteArray("jpeg"));
  const QImage picture = reader.read();
  EXPECT_EQ(picture.size(), size);
  // Samples the middle column six pixels above the bottom edge, which must be near white. JPEG is
  // lossy, so a lightness threshold replaces an exact colour.
  EXPECT_EQ(QColor(picture.pixel(size.width() / 2, size.height() - 6)).lightness() > 230, true);
}

TEST_F(ChartDesigner, TheEditorDialogChangesTitlesLegendSeriesAndData)
{
  // Drives the editor through its widgets, found by object name as a user would find them, then
  // accepts. Any other dialog is rejected.
  onDialog = [](QDialog& d) {
    auto* editor = qobject_cast<ChartEditorDialog*>(&d);
    if (!editor)
      return int(QDialog::Rejected);
    editor->findChild<QLineEdit*>(QStringLiteral("edtTitle"))->setText(QStringLiteral("Revenue"));
    editor->findChild<QLineEdit*>(QStringLiteral("edtLegendTitle"))->setText(QStringLiteral("Regions"));
    editor->findChild<QCheckBox*>(QStringLiteral("chkLegend"))->setChecked(false);
    // The bar series: rename, change a value, remove the last point.
    auto* data = editor->findChild<QTableWidget*>(QStringLiteral("tblData"));
    editor->findChild<QLineEdit*>(QStringLiteral("edtSeriesName"))->setText(QStringLiteral("Units"));
    data->item(0, 2)->setText(QStringLiteral("999"));
    // With the last row current, removePoint() drops the last point, so series 0 ends with
    // samplePoints − 1 points.
    data->setCurrentCell(data->rowCount() - 1, 0);
    editor->removePoint();
    // A pie series with one point of its own.
    auto* type = editor->findChild<QComboBox*>(QStringLiteral("cmbNewType"));
    type->setCurrentIndex(type->findText(QStringLiteral("Pie")));
    // The assertions show the added series becomes the one being edited, so the name and row edits
    // that follow apply to the new pie series.
    editor->findChild<QPushButton*>(QStringLiteral("btnAddSeries"))->click();
    editor->findChild<QLineEdit*>(QStringLiteral("edtSeriesName"))->setText(QStringLiteral("Share"));
    // Whatever points the new series starts with are removed one by one from row 0, so after
    // addPoint() it holds exactly one.
    while (data->rowCount() > 0) {
      data->setCurrentCell(0, 0);
      editor->removePoint();
    }
    editor->addPoint();
    // Column 0 holds the label and column 2 the y value, matching the checks on points[0].label
    // and points[0].y below.
    data->item(0, 0)->setText(QStringLiteral("North"));
    data->item(0, 2)->setText(QStringLiteral("42.5"));
    return int(QDialog::Accepted);
  };
  // Read from sampleChart() before editing, because the window's chart changes once the dialog is
  // accepted.
  const qsizetype samplePoints = sampleChart().series.first().points.size();
  window.editChart();
  const Chart& c = window.chart();
  EXPECT_EQ(c.title, QStringLiteral("Revenue"));
  EXPECT_EQ(c.legend.title, QStringLiteral("Regions"));
  EXPECT_FALSE(c.legend.visible);
  ASSERT_EQ(c.series.size(), 2);
  EXPECT_EQ(c.series[0].name, QStringLiteral("Units"));
  EXPECT_EQ(c.series[0].points.size(), samplePoints - 1);
  EXPECT_EQ(c.series[0].points[0].y, 999);
  EXPECT_EQ(c.series[1].type, SeriesType::Pie);
  EXPECT_EQ(c.series[1].name, QStringLiteral("Share"));
  ASSERT_EQ(c.series[1].points.size(), 1);
  EXPECT_EQ(c.series[1].points[0].label, QStringLiteral("North"));
  EXPECT_EQ(c.series[1].points[0].y, 42.5);

  // Cancelled: nothing changes.
  onDialog = [](QDialog& d) {
    if (auto* e = qobject_cast<ChartEditorDialog*>(&d))
      e->removeSeries();
    return int(QDialog::Rejected);
  };
  const Chart before = window.chart();
  window.editChart();
  EXPECT_EQ(window.chart(), before);
}

// The print dialog is intercepted through runDialog and its printer sent to a PDF file. The page
// text is then pulled out with pdftotext and searched for the title and legend.
TEST_F(ChartDesigner, PrintDrawsTheChartOnThePage)
{
  const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
  onDialog = [&pdf](QDialog& d) {
    auto* print = qobject_cast<QPrintDialog*>(&d);
    if (!print)
      return int(QDialog::Rejected);
    print->printer()->setOutputFormat(QPrinter::PdfFormat);
    print->printer()->setOutputFileName(pdf);
    return int(QDialog::Accepted);
  };
  window.printChart();
  const qv::test::ToolRun text = qv::test::runProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
  EXPECT_TRUE(text.out.contains(QStringLiteral("Example Chart"))) << text.out.toStdString();
  EXPECT_TRUE(text.out.contains(QStringLiteral("Legend")));
}
