// Tools › Thumbnail Wizard from the main window: the import page replaces the document as a new one when
// "Open in Quorvale" is ticked (its thumbnails found beside it), is deleted in every case, and unsaved work is
// asked about first.
#include "app/main_window.h"
#include "formats/standard_formats.h"
#include "imagetools/directory_list_box.h"
#include "imagetools/thumbnail_wizard.h"
#include "platform/document/document.h"
#include "platform/editor/document_bridge.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions_resource.h"
#include "recording_prompts.h"
#include "../imagetools/gallery_fixtures.h"

#include <QCheckBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Counts JPEG pictures, recursing into each table's cell items so that thumbnails laid out inside
// tables are counted too.
int jpegPictures(const qv::doc::ItemList& items)
{
  int n = 0;
  for (const qv::doc::Item& it : items) {
    if (it.kind == qv::doc::ItemKind::Picture && it.picture.className == QLatin1String("TJPEGImage"))
      ++n;
    if (it.table) {
      for (const qv::doc::TableCell& cell : it.table->cells)
        n += jpegPictures(cell.items);
    }
  }
  return n;
}

class GalleryCommand : public ::testing::Test {
protected:
  void SetUp() override
  {
    for (const char* name : {"one.png", "two & three.png"})
      ASSERT_TRUE(qv::test::makePicture(dir.filePath(QLatin1String(name)), 120, 90));
    form.editor()->insertPlainText(QStringLiteral("my letter"));
    // The wizard as a user runs it: folder, Select All, the "Open in Quorvale" choice, Create Thumbs.
    prompts->onDialog = [this](QDialog& d) {
      // Only the wizard is driven; any other dialog is rejected. A wizard still busy after 20000
      // ms of listing the folder is rejected too.
      auto* wizard = qobject_cast<qv::imagetools::ThumbnailWizard*>(&d);
      if (!wizard)
        return int(QDialog::Rejected);
      qv::imagetools::ThumbnailWizardServices s = wizard->services();
      // Wizard messages are recorded instead of shown; the first test expects exactly one "Done"
      // message.
      s.showMessage = [this](QWidget*, const QString& text) { wizardMessages << text; };
      wizard->setServices(s);
      wizard->folderList()->setDirectory(dir.path());
      if (!QTest::qWaitFor([wizard] { return !wizard->isBusy(); }, 20000))
        return int(QDialog::Rejected);
      wizard->findChild<QCheckBox*>(QStringLiteral("CheckBox2"))->setChecked(openInQuorvale);
      wizard->selectAll();
      wizard->createThumbs();
      // The second wait's result is not checked: the wizard's own result is returned, and the
      // window acts on it.
      QTest::qWaitFor([wizard] { return !wizard->isBusy(); }, 20000);
      return wizard->result();
    };
  }
  QString editorText() const { return form.editor()->toPlainText(); }

  QTemporaryDir dir;
  // Members are initialised in declaration order, so `prompts` and `actions` exist before `form`
  // is built from them.
  std::shared_ptr<qv::test::RecordingPrompts> prompts = std::make_shared<qv::test::RecordingPrompts>();
  qv::editor::ActionSet actions{qv::formats::standardDocumentFormats()};
  qv::app::MainWindow form{&actions, QStringList{}, prompts};
  bool openInQuorvale = true;
  QStringList wizardMessages;
};

TEST_F(GalleryCommand, TheGalleryReplacesTheDocumentAsANewOneWithItsThumbnails)
{
  // Clearing the flag means no close question is asked, so the wizard runs straight away.
  form.editor()->setModified(false);
  form.item(QStringLiteral("ThumbnailWizard1"))->trigger();
  EXPECT_EQ(wizardMessages, QStringList{"Done. Created 2 thumbnail(s)."});
  EXPECT_EQ(prompts->dialogs, QStringList{"qv::imagetools::ThumbnailWizard"});
  EXPECT_FALSE(editorText().contains(QStringLiteral("my letter")));
  EXPECT_TRUE(editorText().contains(QStringLiteral("Images")));
  EXPECT_TRUE(editorText().contains(QStringLiteral("two & three.png")));
  const qv::doc::Document d = qv::editor::fromQTextDocument(*form.editor()->document());
  EXPECT_EQ(jpegPictures(d.items), 2); // found beside the page, none a placeholder
  // The import page is deleted after it is read in, while the gallery's own thumbs.html stays.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("thumbs/impthumbs.html")));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("thumbs/thumbs.html")));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("thumbs/th_one.jpg")));
  EXPECT_EQ(actions.saveAction()->record().fileName, QStringLiteral("Untitled.qvd"));
  EXPECT_TRUE(form.openDialog().fileName.isEmpty()); // put back after the import
}

TEST_F(GalleryCommand, UntickedOpenInQuorvaleLeavesTheDocumentAndStillDeletesTheImportPage)
{
  openInQuorvale = false;
  form.item(QStringLiteral("ThumbnailWizard1"))->trigger();
  EXPECT_EQ(editorText(), QStringLiteral("my letter"));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("thumbs/impthumbs.html")));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("thumbs/thumbs.html")));
}

TEST_F(GalleryCommand, UnsavedWorkIsAskedAboutAndCancelKeepsIt)
{
  form.editor()->setModified(true);
  prompts->answer = qv::editor::DocumentPrompts::Answer::Cancel;
  form.item(QStringLiteral("ThumbnailWizard1"))->trigger();
  EXPECT_EQ(prompts->askedNames.size(), 1);
  EXPECT_EQ(editorText(), QStringLiteral("my letter"));
  // After Cancel the wizard never ran, so no import page was ever written.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("thumbs/impthumbs.html")));
}

} // namespace
