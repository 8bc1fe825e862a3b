// The Thumbnail Wizard window driven through its handlers: the grid of a folder, marking, the status line, the
// colour warnings, Create Thumbs with its message, import page and browser, and a run that cannot start.
#include "gallery_fixtures.h"
#include "imagetools/directory_list_box.h"
#include "imagetools/thumbnail_grid.h"
#include "imagetools/thumbnail_wizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace qv::imagetools;
using namespace qv::test;

namespace {

// Each test gets its own temporary folder holding three 200 × 100 pictures and one file that is
// not a picture, plus a wizard whose message, error, colour and browser services record into the
// lists below.
class Wizard : public ::testing::Test {
protected:
  void SetUp() override
  {
    for (const char* name : {"a.png", "b.jpg", "c.png"})
      ASSERT_TRUE(makePicture(m_dir.filePath(QLatin1String(name)), 200, 100));
    // broken.png checks that a file which cannot be read as a picture stays out of the grid.
    ASSERT_TRUE(writeFile(m_dir.filePath("broken.png"), "not a picture"));
    ThumbnailWizardServices s;
    s.showMessage = [this](QWidget*, const QString& text) { messages << text; };
    s.showError = [this](QWidget*, const QString& text) { errors << text; };
    s.chooseColor = [this](QWidget*, const QColor& initial) {
      initialColors << initial.name();
      return chosenColor;
    };
    s.openInBrowser = [this](const QString& path) { opened << path; };
    w.setServices(s);
    // Pointing the folder list at the directory starts the loading, so SetUp waits until it is
    // finished.
    w.folderList()->setDirectory(m_dir.path());
    waitIdle();
  }
  // Processes events while polling for up to 20 seconds until the wizard reports it is no longer
  // busy.
  void waitIdle() { ASSERT_TRUE(QTest::qWaitFor([this] { return !w.isBusy(); }, 20000)); }
  template <typename T>
  T* control(const char* name) const
  {
    T* c = w.findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(c) << name;
    return c;
  }
  QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

  // Declared before the wizard, so the wizard is destroyed before the folder is removed.
  QTemporaryDir m_dir;
  ThumbnailWizard w;
  QStringList messages, errors, opened, initialColors;
  std::optional<QColor> chosenColor;
};

TEST_F(Wizard, TheGridShowsTheFoldersReadablePicturesUnmarkedWithTheirNames)
{
  ThumbnailGrid* grid = w.grid();
  ASSERT_EQ(grid->count(), 3); // broken.png left the grid
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(grid->topCaption(i), "-");
    EXPECT_EQ(grid->infoCaption(i), "");
    // A 200 × 100 picture fitted to the 80-pixel size gives 80 × 40.
    EXPECT_EQ(grid->thumbnail(i).size(), QSize(80, 40));
  }
  EXPECT_EQ(grid->bottomCaption(1), "b.jpg");
  EXPECT_EQ(grid->path(1), path("b.jpg"));
  EXPECT_EQ(bottomCaptionColor(), QColor(208, 239, 239));
  EXPECT_EQ(w.statusText(0), "0 of 3 images selected");
  EXPECT_EQ(w.windowTitle(), "Thumbnail Wizard");
  EXPECT_EQ(w.objectName(), "frmThumbs");
  EXPECT_EQ(control<QComboBox>("ThumbSizeBox")->currentText(), "80");
  EXPECT_TRUE(control<QCheckBox>("CreateInSub")->isChecked());
  EXPECT_EQ(control<QLineEdit>("SubFolderName")->text(), "thumbs");
  EXPECT_TRUE(control<QCheckBox>("CheckBox2")->isChecked());
  EXPECT_FALSE(control<QCheckBox>("CheckBox1")->isChecked());
  EXPECT_EQ(control<QSpinBox>("ColumnSet")->value(), 6);
}

TEST_F(Wizard, ClickingAThumbnailTwiceUnmarksItAgain)
{
  w.show();
  waitIdle();
  ThumbnailGrid* grid = w.grid();
  // The clicks land in the viewport at the centre of the second item, the way a mouse click would.
  const QPoint centre = grid->visualItemRect(grid->item(1)).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
  EXPECT_EQ(grid->topCaption(1), "Selected");
  EXPECT_EQ(w.statusText(0), "1 of 3 images selected");
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
  EXPECT_EQ(grid->topCaption(1), "-");
  EXPECT_EQ(w.selectedCount(), 0);
  EXPECT_EQ(w.statusText(0), "0 of 3 images selected");

  grid->setTopCaption(2, QStringLiteral("odd"));
  w.toggleThumbnail(2); // any other text counts as marked and becomes "-"
  EXPECT_EQ(grid->topCaption(2), "-");
  w.selectAll();
  EXPECT_EQ(w.statusText(0), "3 of 3 images selected");
  w.selectNone();
  EXPECT_EQ(w.selectedCount(), 0);
}

TEST_F(Wizard, EqualTextAndBackgroundColoursWarnButTheChoiceStays)
{
  chosenColor = QColor(Qt::white);
  control<QLineEdit>("TextColor")->setText(QStringLiteral("#FFFFFF"));
  // TextColor is already white, so choosing white for the background warns, and the choice is
  // still written to the edit.
  w.chooseBackgroundColor();
  EXPECT_EQ(control<QLineEdit>("BGColor")->text(), "#FFFFFF");
  EXPECT_EQ(messages, QStringList{"Text will not be visible if background color is same as text color!"});

  messages.clear();
  chosenColor = QColor(171, 205, 239);
  w.chooseTableColor();
  // The edit shows the choice as upper-case #RRGGBB.
  EXPECT_EQ(control<QLineEdit>("TblColor")->text(), "#ABCDEF");
  EXPECT_TRUE(messages.isEmpty());
  chosenColor.reset(); // Cancel: the edit keeps its text, the comparison still runs
  control<QLineEdit>("TblColor")->setText(QStringLiteral("#FFFFFF"));
  w.chooseTableColor();
  EXPECT_EQ(messages, QStringList{"Text inside table will not be visible if table background color is same as text color!"});
  // The third chooser call opened at #abcdef, the colour picked before, not at the #FFFFFF typed
  // into the edit.
  EXPECT_EQ(initialColors.value(2), "#abcdef"); // the dialog opens at the swatch's colour
}

TEST_F(Wizard, NothingMarkedStopsWithAMessageAndWritesNothing)
{
  // With nothing marked, no run starts, no subfolder is created and the result stays 0.
  w.createThumbs();
  EXPECT_EQ(messages, QStringList{"No images selected!"});
  EXPECT_FALSE(w.isBusy());
  EXPECT_FALSE(QFileInfo::exists(path("thumbs")));
  EXPECT_EQ(w.result(), 0);
}

TEST_F(Wizard, CreateThumbsWritesTheGalleryReportsItOpensItAndCloses)
{
  // CheckBox1 starts unticked; it is ticked here, and only a.png and c.png are marked.
  control<QCheckBox>("CheckBox1")->setChecked(true);
  w.toggleThumbnail(0);
  w.toggleThumbnail(2);
  w.createThumbs();
  // createThumbs works in the background, so the test waits before it checks the files.
  waitIdle();
  ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  EXPECT_EQ(messages, QStringList{"Done. Created 2 thumbnail(s)."});
  EXPECT_EQ(control<QSpinBox>("ColumnSet")->value(), 2); // lowered to the number marked
  // The import page and the opened gallery page both go into the thumbs subfolder; only marked
  // pictures get a th_ file, so b.jpg has none.
  EXPECT_EQ(w.importPageName(), path("thumbs/impthumbs.html"));
  EXPECT_EQ(opened, QStringList{path("thumbs/thumbs.html")});
  EXPECT_EQ(QImage(path("thumbs/th_c.jpg")).size(), QSize(80, 80));
  EXPECT_FALSE(QFileInfo::exists(path("thumbs/th_b.jpg")));
  // A finished run closes the wizard by accepting it.
  EXPECT_EQ(w.result(), int(QDialog::Accepted));
}

TEST_F(Wizard, ASizeThatIsNotANumberIsAnErrorAndTheWizardStaysOpen)
{
  w.selectAll();
  control<QComboBox>("ThumbSizeBox")->setCurrentText(QStringLiteral("big"));
  w.createThumbs();
  // The size box text must parse as a whole number; when it does not, nothing is written and no
  // import page is recorded.
  EXPECT_EQ(errors, QStringList{"'big' is not a valid integer value"});
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_TRUE(w.importPageName().isEmpty());

  errors.clear();
  control<QComboBox>("ThumbSizeBox")->setCurrentText(QStringLiteral("64"));
  // A new size reloads the grid, so 200 × 100 at 64 gives 64 × 32.
  w.changeThumbSize();
  waitIdle();
  EXPECT_EQ(w.grid()->thumbnail(0).size(), QSize(64, 32));
  EXPECT_EQ(w.statusText(0), "0 of 3 images selected"); // a reload forgets the marks
}

TEST_F(Wizard, ShowingTheWizardForgetsTheLastImportPage)
{
  w.selectAll();
  w.createThumbs();
  waitIdle();
  ASSERT_FALSE(w.importPageName().isEmpty());
  // Showing the wizard reloads the folder and clears the recorded import page.
  w.show();
  waitIdle();
  EXPECT_TRUE(w.importPageName().isEmpty());
  EXPECT_EQ(w.grid()->count(), 3);
}

TEST_F(Wizard, CancelWhileLoadingLeavesOnlyFinishedThumbnails)
{
  // Twelve 3000 × 2000 pictures keep the loading busy long enough for cancelWork to arrive while
  // it is still running.
  for (int i = 0; i < 12; ++i)
    ASSERT_TRUE(makePicture(path(qPrintable(QStringLiteral("big%1.jpg").arg(i))), 3000, 2000));
  w.reloadFolder();
  EXPECT_TRUE(w.isBusy());
  w.cancelWork();
  waitIdle();
  // However many thumbnails were finished before the cancel, each one in the grid has an image,
  // and the status line counts only those.
  for (int i = 0; i < w.grid()->count(); ++i)
    EXPECT_FALSE(w.grid()->thumbnail(i).isNull()) << i;
  EXPECT_EQ(w.statusText(0), QStringLiteral("0 of %1 images selected").arg(w.grid()->count()));
  w.reject(); // idle again: Esc closes
  EXPECT_EQ(w.result(), int(QDialog::Rejected));
}

} // namespace
