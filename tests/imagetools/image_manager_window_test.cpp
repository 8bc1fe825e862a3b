// The image manager window driven through its handlers on folders of generated pictures: enabling, the
// preview and its hint, the edits, Convert Current / Convert Selected / the multi-page PDF, Save as, Delete and
// Print. Written files are checked with GraphicsMagick's `gm identify` and poppler's `pdfinfo`.
#include "gallery_fixtures.h"
#include "imagetools/image_conversion.h"
#include "imagetools/image_manager_window.h"
#include "imagetools/image_operation_dialog.h"
#include "imagetools/picture_view.h"
#include "platform/report/pdf_words.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace qv::imagetools;
using namespace qv::test;

namespace {

// The 10 × 10 blue square in the top-left corner, clipped for smaller pictures, marks the
// orientation. dpi is stored as dots per metre: 300 / 0.0254 = 11811.02 → 11811. A dpi of 0 leaves
// the image's default resolution.
bool savePicture(const QString& path, int width, int height, const char* format, double dpi = 0, QColor color = Qt::red)
{
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(color);
  // A gradient square, so flips, rotation and crops have something to move.
  for (int y = 0; y < std::min(height, 10); ++y)
    for (int x = 0; x < std::min(width, 10); ++x)
      image.setPixel(x, y, qRgb(0, 0, 255));
  if (dpi > 0) {
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
  }
  return image.save(path, format);
}

// Output other than exactly two fields, from a missing file or a failed tool for example, gives an
// invalid QSize, so the comparison fails instead of indexing past the list.
QSize identifySize(const QString& path)
{
  const ToolRun run = runProgram(QStringLiteral("gm"), {QStringLiteral("identify"), QStringLiteral("-format"),
                                                        QStringLiteral("%w %h"), path});
  const QStringList parts = run.out.trimmed().split(QLatin1Char(' '));
  return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
}

// "%m" makes gm print the format name, such as "BMP" or "TIFF".
QString identifyFormat(const QString& path)
{
  return runProgram(QStringLiteral("gm"), {QStringLiteral("identify"), QStringLiteral("-format"), QStringLiteral("%m"), path})
      .out.trimmed();
}

// What printPicture received: the picture's size and the requested print size in inches.
struct PrintCall {
  QSize picture;
  double widthInches = 0;
  double heightInches = 0;
};

// Every outside interaction is replaced by a recorder. Errors are collected rather than shown, the
// save dialog answers with saveChoice and saveFilterChoice, and printing only logs its arguments.
class ImageManager : public ::testing::Test {
protected:
  void SetUp() override
  {
    ImageManagerServices s;
    s.showError = [this](QWidget*, const QString& text) { errors << text; };
    // The filter is written through the pointer on every call. An empty saveChoice acts as a
    // cancelled dialog, as the Save as test shows.
    s.chooseSaveFile = [this](QWidget*, const QString& proposed, const QString& filter, QString* chosenFilter) {
      proposedNames << proposed;
      filters << filter;
      *chosenFilter = saveFilterChoice;
      return saveChoice;
    };
    // Records the page captions each time. Without operationAnswer the dialog counts as refused.
    s.runOperationDialog = [this](ImageOperationDialog& dialog) {
      dialogPages.clear();
      for (int i = 0; i < dialog.pageCount(); ++i)
        dialogPages << dialog.pageCaption(i);
      return operationAnswer ? operationAnswer(dialog) : false;
    };
    s.printPicture = [this](QWidget*, const QImage& picture, double w, double h) {
      prints.push_back({picture.size(), w, h});
    };
    w.setServices(s);
  }

  QString path(const QString& name) const { return m_dir.filePath(name); }

  // The window as shown on `folder`, its list read, the size edits' guard off as after activation.
  void open(const QString& folder)
  {
    w.setCurrentFolder(folder);
    w.prepareShowing();
    w.windowActivated();
    // The list is read in the background, so the test waits up to 10 s for it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return w.isListLoaded(); }, 10000));
    const int expected = QDir(folder).entryList(QDir::Files).size();
    // The result is not asserted. In a folder whose files are not pictures the count never reaches
    // the file count, and this wait simply runs out after 3 s.
    QTest::qWaitFor([&] { return listCount() >= expected; }, 3000);
  }
  // Counts only the rows under the list's root index, that is, the entries of the current folder.
  int listCount() const { return w.fileModel()->rowCount(w.fileList()->rootIndex()); }

  void select(const QStringList& names)
  {
    QItemSelection selection;
    QModelIndex last;
    for (const QString& name : names) {
      last = w.fileModel()->index(path(name));
      ASSERT_TRUE(last.isValid()) << name.toStdString();
      selection.select(last, last);
    }
    QItemSelectionModel* model = w.fileList()->selectionModel();
    // The current index is set first with NoUpdate, so the last name becomes current and the
    // selection is then replaced in one step.
    model->setCurrentIndex(last, QItemSelectionModel::NoUpdate);
    model->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    waitIdle();
  }
  // Allows up to 30 s for loading or a batch to finish.
  void waitIdle() { ASSERT_TRUE(QTest::qWaitFor([this] { return !w.isBusy(); }, 30000)); }

  template <typename T>
  T* control(const char* name) const
  {
    T* c = w.findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(c) << name;
    return c;
  }
  bool enabled(const char* name) const { return control<QWidget>(name)->isEnabled(); }
  // Index 0 to 7 choose .bmp, .jpg, .png, .tif, .gif, .pcx, .tga and .pdf, as the conversion table
  // below spells out.
  void setOutputType(int index) { control<QComboBox>("ComboBox1")->setCurrentIndex(index); }
  void setEdits(const QString& width, const QString& height)
  {
    control<QLineEdit>("edtWidth")->setText(width);
    control<QLineEdit>("edtHeight")->setText(height);
  }

  QTemporaryDir m_dir;
  ImageManagerWindow w;
  QStringList errors, proposedNames, filters, dialogPages;
  QString saveChoice;
  QString saveFilterChoice;
  std::function<bool(ImageOperationDialog&)> operationAnswer;
  std::vector<PrintCall> prints;
};

TEST_F(ImageManager, StartsWithTheGivenControlsCaptionsAndDefaults)
{
  open(m_dir.path());
  EXPECT_EQ(w.objectName(), "ppmForm");
  EXPECT_EQ(w.windowTitle(), "Image Manager");
  EXPECT_EQ(control<QPushButton>("btnSave")->text(), "Save &As...");
  EXPECT_EQ(control<QPushButton>("btnSave")->toolTip(), "Save Changes");
  EXPECT_EQ(control<QGroupBox>("GroupBox2")->title(), " Operations ");
  const struct {
    const char* name;
    const char* text;
    int count;
  } lists[] = {{"ComboBox1", "JPEG files (.jpg)", 8},     {"cmbOutputColor", "True Color", 6},
               {"cmbTIFF_Compression", "TIFF_LZW", 7},   {"cmbJPEG_Quality", "90", 25},
               {"cmbPNG_Compression", "5", 10},          {"ComboBox2", "Letter (8.5\"x11\")", 12},
               {"ComboBox3", "Jpeg", 4},                 {"cmbFilter", "None", 12}};
  for (const auto& l : lists) {
    EXPECT_EQ(control<QComboBox>(l.name)->currentText(), QString::fromUtf8(l.text)) << l.name;
    EXPECT_EQ(control<QComboBox>(l.name)->count(), l.count) << l.name;
  }
  EXPECT_EQ(control<QLineEdit>("edtWidth")->text(), "320");
  EXPECT_EQ(control<QLineEdit>("edtHeight")->text(), "240");
  EXPECT_EQ(control<QSpinBox>("UpDown1")->maximum(), 8000);
  EXPECT_EQ(control<QSlider>("TrackBar5")->value(), 100);
  EXPECT_FALSE(control<QCheckBox>("CheckBox4")->isChecked());
  EXPECT_TRUE(control<QCheckBox>("cbResizeOutput")->isChecked());
  EXPECT_TRUE(control<QCheckBox>("cbAspectRatio")->isChecked());
  EXPECT_FALSE(control<QCheckBox>("cbDither")->isChecked());
  const struct {
    const char* name;
    const char* hint;
  } buttons[] = {{"btnVert", "Flip Vertical"}, {"btnHorz", "Flip Horizontal"}, {"btnRotate", "Rotate 90 degrees"},
                 {"btnInvert", "Invert"},      {"btnEffects", "Special Effects"}, {"btnColor", "Adjust Color"}};
  for (const auto& b : buttons)
    EXPECT_EQ(control<QToolButton>(b.name)->toolTip(), QLatin1String(b.hint));
}

// Files without a picture extension are not listed, so nothing can be selected and the preview
// stays hidden and blank.
TEST_F(ImageManager, AFolderWithoutPicturesLeavesOperationsDisabledAndTheViewBlank)
{
  ASSERT_TRUE(writeFile(path("notes.txt"), "not listed"));
  ASSERT_TRUE(writeFile(path("readme.doc"), "not listed"));
  open(m_dir.path());
  EXPECT_EQ(listCount(), 0);
  EXPECT_FALSE(enabled("GroupBox2"));
  EXPECT_FALSE(w.view()->isVisibleTo(&w));
  EXPECT_TRUE(w.view()->isBlank());
}

// Listing a picture is not enough. The operations wait for a selection, and selecting loads the
// picture and writes its size into the edits.
TEST_F(ImageManager, OnePictureEnablesOperationsOnlyOnceSelected)
{
  ASSERT_TRUE(savePicture(path("a.png"), 200, 100, "PNG"));
  open(m_dir.path());
  ASSERT_EQ(listCount(), 1);
  EXPECT_FALSE(enabled("GroupBox2"));
  select({"a.png"});
  EXPECT_TRUE(enabled("GroupBox2"));
  EXPECT_TRUE(w.view()->isVisibleTo(&w));
  EXPECT_EQ(w.view()->image().size(), QSize(200, 100));
  for (const char* name : {"btnOne", "btnVert", "btnHorz", "btnRotate", "btnInvert", "btnEffects", "btnColor",
                           "btnSave", "DeleteBtn", "btnPrint", "btnAll"})
    EXPECT_TRUE(enabled(name)) << name;
  EXPECT_EQ(w.currentFolder(), QDir::cleanPath(m_dir.path()));
  EXPECT_EQ(w.currentFileName(), "a.png");
  EXPECT_EQ(control<QLineEdit>("edtWidth")->text(), "200");
  EXPECT_EQ(control<QLineEdit>("edtHeight")->text(), "100");
}

// With several files selected, the single-file buttons switch off and only Convert Selected stays.
// With resizing off, each output keeps its source's size, and the last output becomes the current
// file.
TEST_F(ImageManager, SeveralSelectedShowNoPreviewAndConvertSelectedConvertsAll)
{
  ASSERT_TRUE(savePicture(path("a.png"), 40, 30, "PNG"));
  ASSERT_TRUE(savePicture(path("b.jpg"), 50, 20, "JPEG"));
  ASSERT_TRUE(savePicture(path("c.png"), 60, 10, "PNG"));
  open(m_dir.path());
  select({"a.png"});
  ASSERT_FALSE(w.view()->isBlank());
  select({"a.png", "b.jpg", "c.png"});
  EXPECT_TRUE(w.view()->isBlank());
  for (const char* name : {"btnOne", "btnSave", "btnRotate", "DeleteBtn", "btnPrint"})
    EXPECT_FALSE(enabled(name)) << name;
  EXPECT_TRUE(enabled("btnAll"));

  setOutputType(0); // ".bmp"
  control<QCheckBox>("cbResizeOutput")->setChecked(false);
  w.convertSelected();
  waitIdle();
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  const struct {
    const char* name;
    QSize size;
  } outputs[] = {{"a.bmp", {40, 30}}, {"b.bmp", {50, 20}}, {"c.bmp", {60, 10}}};
  for (const auto& o : outputs) {
    EXPECT_EQ(identifyFormat(path(o.name)), "BMP") << o.name;
    EXPECT_EQ(identifySize(path(o.name)), o.size) << o.name;
  }
  EXPECT_EQ(w.currentFileName(), "c.bmp");
}

// 100 × 50 with the aspect ratio kept: a width of 50 gives a height of 25. Writing JPEG over a
// .jpg replaces the file rather than adding a second one.
TEST_F(ImageManager, ConvertCurrentToJpegReplacesTheJpegItself)
{
  ASSERT_TRUE(savePicture(path("x.jpg"), 100, 50, "JPEG"));
  const QByteArray before = fileBytes(path("x.jpg"));
  open(m_dir.path());
  select({"x.jpg"});
  control<QLineEdit>("edtWidth")->setText("50"); // the aspect ratio makes the height 25
  EXPECT_EQ(control<QLineEdit>("edtHeight")->text(), "25");
  w.convertCurrent();
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  EXPECT_NE(fileBytes(path("x.jpg")), before);
  EXPECT_EQ(identifySize(path("x.jpg")), QSize(50, 25));
  EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"x.jpg"});
  EXPECT_EQ(w.currentFileName(), "x.jpg");
  EXPECT_TRUE(enabled("btnSave"));
}

TEST_F(ImageManager, ConvertCurrentWritesTheChosenOutputTypeBesideTheSource)
{
  ASSERT_TRUE(savePicture(path("p.png"), 64, 32, "PNG"));
  ASSERT_TRUE(savePicture(path("q.png"), 20, 20, "PNG"));
  open(m_dir.path());
  const struct {
    int index;
    const char* output;
    const char* format; // as `gm identify` names it; empty: checked with pdfinfo
  } rows[] = {{0, "p.bmp", "BMP"}, {1, "p.jpg", "JPEG"}, {2, "p.png", "PNG"}, {3, "p.tif", "TIFF"},
              {4, "p.gif", "GIF"}, {5, "p.pcx", "PCX"},  {6, "p.tga", "TGA"}, {7, "p.pdf", ""}};
  for (const auto& r : rows) {
    // Selecting q.png and then p.png reloads p.png, so each row starts from the source rather than
    // from the previous row's output.
    select({"q.png"});
    select({"p.png"});
    setOutputType(r.index);
    w.convertCurrent();
    EXPECT_EQ(w.currentFileName(), QLatin1String(r.output));
    const QString out = path(QLatin1String(r.output));
    if (*r.format) {
      EXPECT_EQ(identifyFormat(out), QLatin1String(r.format)) << r.output;
      EXPECT_EQ(identifySize(out), QSize(64, 32)) << r.output;
    } else {
      EXPECT_TRUE(runTool(QStringLiteral("pdfinfo"), {out}).contains(QRegularExpression("Pages:\\s+1\\n"))) << r.output;
    }
  }
  // Typed text that names no entry writes a bitmap.
  select({"q.png"});
  control<QComboBox>("ComboBox1")->setEditText(QStringLiteral("something else"));
  w.convertCurrent();
  EXPECT_EQ(identifyFormat(path("q.bmp")), "BMP");
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The edits still hold the defaults 320 and 240. Each picture's longer side gets 320 and the
// shorter side follows its shape: 1000 × 500 gives 320 × 160, and 500 × 1000 gives 160 × 320.
TEST_F(ImageManager, ConvertSelectedGivesTheLongerSideTheLargerSpinnerPosition)
{
  ASSERT_TRUE(savePicture(path("a.png"), 1000, 500, "PNG"));
  ASSERT_TRUE(savePicture(path("b.png"), 500, 1000, "PNG"));
  open(m_dir.path());
  select({"a.png", "b.png"});
  ASSERT_EQ(control<QLineEdit>("edtWidth")->text(), "320");
  ASSERT_EQ(control<QLineEdit>("edtHeight")->text(), "240");
  setOutputType(0);
  w.convertSelected();
  waitIdle();
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  EXPECT_EQ(identifySize(path("a.bmp")), QSize(320, 160));
  EXPECT_EQ(identifySize(path("b.bmp")), QSize(160, 320));
  // The edits show the last file's size afterwards.
  EXPECT_EQ(control<QLineEdit>("edtWidth")->text(), "160");
  EXPECT_EQ(control<QLineEdit>("edtHeight")->text(), "320");
}

// a.png is 2:1. A width of 321 gives 160.5 → 160, and 323 gives 161.5 → 162. A height of 100 gives
// a width of 200. Text that is not a number gives 0.
TEST_F(ImageManager, TheSizeEditsKeepTheAspectRatioAndStepByTheIncrement)
{
  ASSERT_TRUE(savePicture(path("a.png"), 1000, 500, "PNG"));
  ASSERT_TRUE(savePicture(path("b.png"), 20, 20, "PNG"));
  open(m_dir.path());
  select({"a.png"});
  auto* width = control<QLineEdit>("edtWidth");
  auto* height = control<QLineEdit>("edtHeight");
  const struct {
    const char* edit;
    const char* typed;
    const char* other;
  } rows[] = {{"edtWidth", "321", "160"},  // 160.5: half to even
              {"edtWidth", "323", "162"},  // 161.5: half to even
              {"edtHeight", "100", "200"},
              {"edtWidth", "x", "0"}};     // not a number counts as 0
  for (const auto& r : rows) {
    control<QLineEdit>(r.edit)->setText(QLatin1String(r.typed));
    QLineEdit* other = control<QLineEdit>(r.edit) == width ? height : width;
    EXPECT_EQ(other->text(), QLatin1String(r.other)) << r.edit << " " << r.typed;
  }

  // The slider sets the step of both spinners to 25 and shows its value as the tooltip.
  control<QSlider>("TrackBar2")->setValue(25);
  EXPECT_EQ(control<QSlider>("TrackBar2")->toolTip(), "25");
  auto* upDown = control<QSpinBox>("UpDown1");
  EXPECT_EQ(upDown->singleStep(), 25);
  EXPECT_EQ(control<QSpinBox>("UpDown2")->singleStep(), 25);
  width->setText("400");
  EXPECT_EQ(upDown->value(), 400);
  // Stepping from 400 gives 425, and the height follows at 425 / 2 = 212.5 → 212.
  upDown->stepUp();
  EXPECT_EQ(width->text(), "425");
  EXPECT_EQ(height->text(), "212"); // 212.5: half to even

  // With the aspect ratio unticked, the edits no longer drive each other.
  control<QCheckBox>("cbAspectRatio")->setChecked(false);
  width->setText("50");
  EXPECT_EQ(height->text(), "212");
}

TEST_F(ImageManager, AZeroOrNonNumericSizeDoesNotResample)
{
  // Each row has a zero, non-numeric or empty side. None of them may resize, so a.png keeps the
  // source's 90 × 70.
  const struct {
    const char* width;
    const char* height;
  } rows[] = {{"0", "30"}, {"abc", "30"}, {"40", "0"}, {"40", ""}};
  ASSERT_TRUE(savePicture(path("a.jpg"), 90, 70, "JPEG"));
  open(m_dir.path());
  select({"a.jpg"});
  control<QCheckBox>("cbAspectRatio")->setChecked(false);
  setOutputType(2); // ".png"
  for (const auto& r : rows) {
    select({"a.jpg"});
    setEdits(QLatin1String(r.width), QLatin1String(r.height));
    w.convertCurrent();
    EXPECT_EQ(identifySize(path("a.png")), QSize(90, 70)) << r.width << " x " << r.height;
  }
  setEdits("40", "30");
  select({"a.jpg"});
  // Selecting writes the picture's size into the edits, so the wanted size is typed again after
  // the selection.
  setEdits("40", "30");
  w.convertCurrent();
  EXPECT_EQ(identifySize(path("a.png")), QSize(40, 30));
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The three pages go into one file named after the first selected picture. 612 × 792 pt is 8.5 ×
// 11 in at 72 pt per inch, the Letter size that ComboBox2 shows by default.
TEST_F(ImageManager, ThreeFilesToPdfGiveOneThreePageFileNamedAfterTheFirst)
{
  ASSERT_TRUE(savePicture(path("a.jpg"), 300, 200, "JPEG"));
  ASSERT_TRUE(savePicture(path("b.png"), 200, 300, "PNG"));
  ASSERT_TRUE(savePicture(path("c.tif"), 100, 100, "TIFF"));
  open(m_dir.path());
  select({"a.jpg", "b.png", "c.tif"});
  setOutputType(7);
  w.convertSelected();
  waitIdle();
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  const QString info = runTool(QStringLiteral("pdfinfo"), {path("a.pdf")});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+612 x 792 pts")))) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("Brightfold Quorvale Editor"))) << info.toStdString();
  EXPECT_FALSE(QFileInfo::exists(path("b.pdf")));
  EXPECT_FALSE(QFileInfo::exists(path("c.pdf")));
  EXPECT_EQ(w.currentFileName(), "c.pdf"); // the remembered name with the new extension
}

TEST_F(ImageManager, ABatchStopsAtAnUnreadableFileKeepingEarlierOutputs)
{
  ASSERT_TRUE(savePicture(path("a.png"), 20, 20, "PNG"));
  ASSERT_TRUE(writeFile(path("b.png"), "not a picture at all"));
  ASSERT_TRUE(savePicture(path("c.png"), 20, 20, "PNG"));
  open(m_dir.path());
  select({"a.png", "b.png", "c.png"});
  setOutputType(0);
  w.convertSelected();
  // The cancel button is already showing when convertSelected returns, so the batch runs on after
  // the call.
  EXPECT_TRUE(control<QPushButton>("btnCancel")->isVisibleTo(&w)); // offered while the batch runs
  waitIdle();
  EXPECT_FALSE(control<QPushButton>("btnCancel")->isVisibleTo(&w));
  // The batch stops at b.png with a single error. a.bmp, written before it, stays, and c.bmp is
  // never written.
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains("b.png")) << errors[0].toStdString();
  EXPECT_TRUE(QFileInfo::exists(path("a.bmp")));
  EXPECT_FALSE(QFileInfo::exists(path("c.bmp")));
}

// The failed load blanks the view and disables conversion, while Delete stays available for the
// unreadable file.
TEST_F(ImageManager, SelectingAnUnreadablePictureSaysWhyAndShowsNothing)
{
  ASSERT_TRUE(writeFile(path("bad.jpg"), "garbage"));
  ASSERT_TRUE(savePicture(path("good.png"), 20, 20, "PNG"));
  open(m_dir.path());
  select({"bad.jpg"});
  ASSERT_EQ(errors.size(), 1);
  EXPECT_FALSE(errors[0].isEmpty());
  EXPECT_TRUE(w.view()->isBlank());
  EXPECT_FALSE(enabled("btnOne"));
  EXPECT_TRUE(enabled("DeleteBtn"));
}

// Cropping with no selection rectangle, or after selectNone, leaves the picture unchanged.
TEST_F(ImageManager, CropNeedsASelectionRectangle)
{
  ASSERT_TRUE(savePicture(path("a.png"), 200, 100, "PNG"));
  ASSERT_TRUE(savePicture(path("b.png"), 20, 20, "PNG"));
  open(m_dir.path());
  select({"a.png"});
  const QImage before = w.view()->image();
  w.cropToSelection();
  EXPECT_EQ(w.view()->image(), before);

  w.view()->setSelection(QRect(0, 0, 10, 5));
  w.selectNone();
  w.cropToSelection();
  EXPECT_EQ(w.view()->image(), before);

  w.view()->setSelection(QRect(0, 0, 10, 5));
  w.cropToSelection();
  EXPECT_EQ(w.view()->image().size(), QSize(10, 5));
  // The 10 × 5 crop lies inside the blue corner square, so its last pixel is blue. The edits and
  // the hint follow the new size.
  EXPECT_EQ(w.view()->image().pixel(9, 4), qRgb(0, 0, 255));
  EXPECT_EQ(control<QLineEdit>("edtWidth")->text(), "10");
  EXPECT_EQ(control<QLineEdit>("edtHeight")->text(), "5");
  EXPECT_TRUE(w.view()->toolTip().contains("Dimensions: 10 x 5 pixels"));
}

TEST_F(ImageManager, EditsChangeTheShownPictureAndEnableSave)
{
  ASSERT_TRUE(savePicture(path("a.png"), 200, 100, "PNG"));
  ASSERT_TRUE(savePicture(path("b.png"), 20, 20, "PNG"));
  open(m_dir.path());
  select({"a.png"});
  // The blue corner moves from (0, 0) to (199, 0), then to (199, 99). Inverting turns it from (0,
  // 0, 255) to (255, 255, 0), and rotating 200 × 100 gives 100 × 200.
  w.flipHorizontal();
  EXPECT_EQ(w.view()->image().pixel(199, 0), qRgb(0, 0, 255));
  w.flipVertical();
  EXPECT_EQ(w.view()->image().pixel(199, 99), qRgb(0, 0, 255));
  w.invert();
  EXPECT_EQ(w.view()->image().pixel(199, 99), qRgb(255, 255, 0));
  w.rotate();
  EXPECT_EQ(w.view()->image().size(), QSize(100, 200));
  EXPECT_EQ(control<QLineEdit>("edtWidth")->text(), "100");
  EXPECT_TRUE(w.view()->toolTip().contains("Dimensions: 100 x 200 pixels"));
  EXPECT_TRUE(enabled("btnSave"));
}

TEST_F(ImageManager, TheColourAndEffectDialogsOfferTheLibrarysOperationsAndApplyTheChosenPage)
{
  ASSERT_TRUE(savePicture(path("a.png"), 320, 240, "PNG", 0, QColor(100, 120, 140)));
  ASSERT_TRUE(savePicture(path("b.png"), 20, 20, "PNG"));
  open(m_dir.path());
  select({"a.png"});
  ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  ASSERT_FALSE(w.view()->isBlank());
  const QImage before = w.view()->image();

  // Refusing the dialog leaves the picture untouched. The page captions match the library's colour
  // and effect operations in order.
  operationAnswer = [](ImageOperationDialog&) { return false; };
  w.adjustColor();
  QStringList colorPages;
  for (const qv::imaging::Operation& op : qv::imaging::colorOperations())
    colorPages << op.caption;
  EXPECT_EQ(dialogPages, colorPages);
  EXPECT_EQ(w.view()->image(), before); // cancelled
  w.showEffects();
  QStringList effectPages;
  for (const qv::imaging::Operation& op : qv::imaging::effectOperations())
    effectPages << op.caption;
  EXPECT_EQ(dialogPages, effectPages);

  // Each colour page with its parameters half-way gives a preview and, accepted, a picture of the same size.
  for (int page = 0; page < colorPages.size(); ++page) {
    select({"b.png"});
    select({"a.png"});
    operationAnswer = [page](ImageOperationDialog& dialog) {
      dialog.setCurrentPage(page);
      for (int i = 0; i < qv::imaging::colorOperations()[page].parameters.size(); ++i)
        dialog.setValue(page, i, (qv::imaging::colorOperations()[page].parameters[i].minimum +
                                  qv::imaging::colorOperations()[page].parameters[i].maximum) / 2);
      dialog.updatePreview();
      EXPECT_FALSE(dialog.preview().isNull()) << dialog.previewError().toStdString();
      return true;
    };
    w.adjustColor();
    EXPECT_TRUE(errors.isEmpty()) << colorPages[page].toStdString() << ": " << errors.join('\n').toStdString();
    EXPECT_EQ(w.view()->image().size(), QSize(320, 240)) << colorPages[page].toStdString();
    EXPECT_TRUE(enabled("btnSave"));
  }
}

// Effects may change the picture's size, so the hint's second line is checked against the shown
// picture, not against 120 × 90. The hint's lines are separated by "\n\r".
TEST_F(ImageManager, EveryEffectPageAppliesAtItsDefaults)
{
  ASSERT_TRUE(savePicture(path("a.png"), 120, 90, "PNG", 0, QColor(100, 120, 140)));
  ASSERT_TRUE(savePicture(path("b.png"), 20, 20, "PNG"));
  open(m_dir.path());
  const QList<qv::imaging::Operation> effects = qv::imaging::effectOperations();
  ASSERT_FALSE(effects.isEmpty());
  for (int page = 0; page < effects.size(); ++page) {
    select({"b.png"});
    select({"a.png"});
    operationAnswer = [page](ImageOperationDialog& dialog) {
      dialog.setCurrentPage(page);
      dialog.updatePreview();
      EXPECT_FALSE(dialog.preview().isNull()) << dialog.previewError().toStdString();
      return true;
    };
    w.showEffects();
    EXPECT_TRUE(errors.isEmpty()) << effects[page].caption.toStdString() << ": " << errors.join('\n').toStdString();
    EXPECT_FALSE(w.view()->isBlank()) << effects[page].caption.toStdString();
    EXPECT_EQ(w.view()->toolTip().split("\n\r").value(1),
              QStringLiteral("Dimensions: %1 x %2 pixels").arg(w.view()->image().width()).arg(w.view()->image().height()))
        << effects[page].caption.toStdString();
    errors.clear();
  }
}

TEST_F(ImageManager, OneHundredPercentAfterFitUnticksFit)
{
  ASSERT_TRUE(savePicture(path("a.png"), 400, 300, "PNG"));
  ASSERT_TRUE(savePicture(path("b.png"), 20, 20, "PNG"));
  open(m_dir.path());
  select({"a.png"});
  w.resize(900, 600);
  auto* fit = control<QCheckBox>("CheckBox4");
  auto* zoom = control<QSlider>("TrackBar5");
  // The zoom is a percentage: 250 on the slider reads back as 250 from the view.
  zoom->setValue(250);
  EXPECT_DOUBLE_EQ(w.view()->zoom(), 250);
  // While fit is on, the zoom slider is disabled.
  fit->setChecked(true);
  w.fitChanged();
  EXPECT_TRUE(w.view()->autoFit());
  EXPECT_FALSE(zoom->isEnabled());

  auto* label = control<QLabel>("Label3");
  EXPECT_EQ(label->text(), "100%");
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  // Releasing the mouse on the "100%" label turns fit off, re-enables the slider and sets the zoom
  // to 100.
  QCoreApplication::sendEvent(label, &release);
  EXPECT_FALSE(fit->isChecked());
  EXPECT_FALSE(w.view()->autoFit());
  EXPECT_TRUE(zoom->isEnabled());
  EXPECT_EQ(zoom->value(), 100);
  EXPECT_DOUBLE_EQ(w.view()->zoom(), 100);
}

// 1200 × 900 pixels at 300 dpi is 4 × 3 inches, shown with two decimals in the current locale. The
// printer is given the same inches.
TEST_F(ImageManager, TheHintOfA300DpiPictureReadsLineByLine)
{
  ASSERT_TRUE(savePicture(path("p.jpg"), 1200, 900, "JPEG", 300));
  ASSERT_TRUE(savePicture(path("q.ppm"), 192, 96, "PPM"));
  open(m_dir.path());
  select({"p.jpg"});
  const QStringList lines = w.view()->toolTip().split(QStringLiteral("\n\r"));
  ASSERT_EQ(lines.size(), 4) << w.view()->toolTip().toStdString();
  EXPECT_EQ(lines[0], "FileType: " + w.pictureInfo().description);
  EXPECT_FALSE(w.pictureInfo().description.isEmpty());
  EXPECT_EQ(lines[1], "Dimensions: 1200 x 900 pixels");
  EXPECT_EQ(lines[2], "Resolution: 300 dpi");
  EXPECT_EQ(lines[3], QStringLiteral("Size: %1 x %2 (inches)").arg(QLocale().toString(4.0, 'f', 2), QLocale().toString(3.0, 'f', 2)));

  w.printCurrent();
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_EQ(prints[0].picture, QSize(1200, 900));
  EXPECT_NEAR(prints[0].widthInches, 4.0, 1e-3);
  EXPECT_NEAR(prints[0].heightInches, 3.0, 1e-3);

  // A file that records no resolution: 96 dpi is assumed, and the hint says so.
  select({"q.ppm"});
  // A PPM records no resolution, so 96 dpi is assumed: 192 × 96 pixels prints as 2 × 1 inches.
  EXPECT_TRUE(w.view()->toolTip().contains("Resolution: 96 dpi (assumed; the file records none)"))
      << w.view()->toolTip().toStdString();
  w.printCurrent();
  ASSERT_EQ(prints.size(), 2u);
  EXPECT_DOUBLE_EQ(prints[1].widthInches, 2.0);
  EXPECT_DOUBLE_EQ(prints[1].heightInches, 1.0);
}

TEST_F(ImageManager, SaveAsProposesTheNameWithoutExtensionAndWritesByTheChosenExtension)
{
  ASSERT_TRUE(savePicture(path("a.png"), 80, 60, "PNG"));
  ASSERT_TRUE(savePicture(path("b.png"), 20, 20, "PNG"));
  open(m_dir.path());
  select({"a.png"});
  // saveChoice is still empty, so the dialog counts as cancelled and nothing is written. The
  // proposed name is the picture's path without its extension.
  w.saveAs(); // cancelled
  ASSERT_EQ(proposedNames.size(), 1);
  EXPECT_EQ(proposedNames[0], path("a"));
  EXPECT_TRUE(filters[0].startsWith("JPEG Bitmap (JPG) (*.jpg);;CompuServe Bitmap (GIF) (*.gif)"));
  EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 2);

  // The format follows the chosen extension, and the saved copy becomes the current file.
  saveChoice = path("copy.gif");
  w.saveAs();
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  EXPECT_EQ(identifyFormat(path("copy.gif")), "GIF");
  EXPECT_EQ(identifySize(path("copy.gif")), QSize(80, 60));
  EXPECT_EQ(w.currentFileName(), "copy.gif");

  // The two bitmap entries share "*.bmp"; the entry chosen decides the header.
  const struct {
    const char* filter;
    const char* name;
    int headerSize; // the DIB header's first field
  } bitmaps[] = {{"Windows Bitmap (BMP) (*.bmp)", "win.bmp", 40}, {"OS/2 Bitmap (BMP) (*.bmp)", "os2.bmp", 12}};
  for (const auto& b : bitmaps) {
    SCOPED_TRACE(b.filter);
    saveChoice = path(QLatin1String(b.name));
    saveFilterChoice = QLatin1String(b.filter);
    w.saveAs();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    QFile file(saveChoice);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // 18 bytes cover the 14-byte file header and the first 4 bytes of the DIB header. Byte 14 is
    // the low byte of the DIB header's size: 40 for the Windows header and 12 for the OS/2 one.
    const QByteArray head = file.read(18);
    ASSERT_EQ(head.size(), 18);
    EXPECT_EQ(head.left(2), QByteArray("BM"));
    EXPECT_EQ(uchar(head[14]), b.headerSize);
    EXPECT_EQ(identifySize(saveChoice), QSize(80, 60));
  }
}

TEST_F(ImageManager, DeleteMovesTheFileAwayAndDisablesDelete)
{
  QTemporaryDir dataHome;
  qputenv("XDG_DATA_HOME", dataHome.path().toUtf8()); // the trash of this test, not the user's
  ASSERT_TRUE(savePicture(path("a.png"), 20, 20, "PNG"));
  ASSERT_TRUE(savePicture(path("b.png"), 20, 20, "PNG"));
  open(m_dir.path());
  select({"a.png"});
  ASSERT_TRUE(enabled("DeleteBtn"));
  w.deleteCurrent();
  qunsetenv("XDG_DATA_HOME");
  EXPECT_FALSE(QFileInfo::exists(path("a.png")));
  EXPECT_TRUE(QFileInfo::exists(path("b.png")));
  EXPECT_FALSE(enabled("DeleteBtn"));
  EXPECT_EQ(w.currentFileName(), "");
  // Either message is accepted, moving to the trash or deleting outright, since the test allows
  // both.
  EXPECT_TRUE(w.statusText() == "a.png moved to the trash" || w.statusText() == "a.png deleted")
      << w.statusText().toStdString();
  // After the delete no file is current, so Convert Current writes nothing.
  w.convertCurrent(); // no current file: nothing is written
  EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"b.png"});
}

TEST_F(ImageManager, TheFolderFileAndOptionsSurviveAnotherShowing)
{
  ASSERT_TRUE(savePicture(path("a.png"), 30, 20, "PNG"));
  ASSERT_TRUE(savePicture(path("b.png"), 20, 20, "PNG"));
  open(m_dir.path());
  select({"a.png"});
  setOutputType(3);
  control<QComboBox>("cmbOutputColor")->setCurrentIndex(1);
  // Showing the window again without a new folder keeps the folder, the current file, the output
  // options and the loaded picture.
  w.prepareShowing();
  ASSERT_TRUE(QTest::qWaitFor([this] { return w.isListLoaded(); }, 10000));
  EXPECT_EQ(w.currentFolder(), QDir::cleanPath(m_dir.path()));
  EXPECT_EQ(w.currentFileName(), "a.png");
  EXPECT_EQ(control<QComboBox>("ComboBox1")->currentIndex(), 3);
  EXPECT_EQ(control<QComboBox>("cmbOutputColor")->currentIndex(), 1);
  EXPECT_EQ(w.view()->image().size(), QSize(30, 20));
  EXPECT_TRUE(enabled("GroupBox2"));
}

TEST_F(ImageManager, TheWindowLooksRightWhenGrabbed)
{
  ASSERT_TRUE(savePicture(path("a.png"), 400, 300, "PNG"));
  ASSERT_TRUE(savePicture(path("b.jpg"), 200, 100, "JPEG"));
  // The window is shown before grabbing so that it is laid out at its real size.
  w.show();
  open(m_dir.path());
  select({"a.png"});
  QTest::qWait(300); // the folder tree reads its way down in the background
  const QImage shot = w.grab().toImage();
  EXPECT_GE(shot.width(), 699);
  const QString out = qEnvironmentVariable("QV_SCREENSHOT_DIR");
  // Screenshots are saved only when QV_SCREENSHOT_DIR is set.
  if (!out.isEmpty())
    shot.save(QDir(out).filePath(QStringLiteral("image_manager.png")));
  // The dialog is built directly from the colour operations and the shown picture, with one page
  // per operation.
  ImageOperationDialog colors(QStringLiteral("Adjust Color"), qv::imaging::colorOperations(), w.view()->image(), &w);
  colors.show();
  EXPECT_EQ(colors.pageCount(), qv::imaging::colorOperations().size());
  if (!out.isEmpty())
    colors.grab().save(QDir(out).filePath(QStringLiteral("adjust_color.png")));
  w.hide();
}

} // namespace
