// Insert › Chart from the main window: the Chart Designer's embedded picture goes in at the caret as an inline
// JPEG of exactly the chart's pixel size, as one undo step, and its file is deleted; closing the designer any
// other way inserts nothing. Each use gets a fresh window.
#include "app/main_window.h"
#include "charts/chart_designer_window.h"
#include "formats/standard_formats.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions_resource.h"
#include "recording_prompts.h"
#include "support/scoped_config_home.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <gtest/gtest.h>

namespace {

// One picture in the document: its resource name, the pixel size of the image stored under that
// name, and its vertical alignment as an int, -1 until filled in.
struct InlineImage {
  QString name;
  QSize size;
  int verticalAlignment = -1;
};

// Walks every fragment of every block and keeps only image fragments, in document order; an image
// whose resource cannot be found comes back with an empty QSize.
QList<InlineImage> inlineImages(QTextDocument* doc)
{
  QList<InlineImage> out;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      if (!f.isImageFormat())
        continue;
      const QTextImageFormat image = f.toImageFormat();
      const QImage picture = doc->resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
      out.append({image.name(), picture.size(), int(image.verticalAlignment())});
    }
  }
  return out;
}

// The config home is declared first, so it exists before the window is built and outlives it;
// actions comes before form because form takes its address.
class ChartCommand : public ::testing::Test {
protected:
  qv::test::ScopedConfigHome home;
  std::shared_ptr<qv::test::RecordingPrompts> prompts = std::make_shared<qv::test::RecordingPrompts>();
  qv::editor::ActionSet actions{qv::formats::standardDocumentFormats()};
  qv::app::MainWindow form{&actions, QStringList{}, prompts};
};

} // namespace

TEST_F(ChartCommand, TheEmbeddedChartGoesInAtTheCaretAtItsPixelSizeAndItsFileIsDeleted)
{
  // "Before  after" holds two blanks; position 7 puts the caret between them, which is where both
  // pictures must land.
  form.editor()->insertPlainText(QStringLiteral("Before  after"));
  QTextCursor caret = form.editor()->textCursor();
  caret.setPosition(7);
  form.editor()->setTextCursor(caret);

  QStringList files;
  QList<QSize> sizes;
  // Runs inside each designer use: no picture file yet, then a width of 400 for the first run and
  // 440 for the second so the two charts differ, events processed so the resize takes effect, and
  // the file must exist when embedding returns.
  prompts->onDialog = [&](QDialog& d) {
    auto* window = qobject_cast<qv::charts::ChartDesignerWindow*>(&d);
    if (!window)
      return int(QDialog::Rejected);
    EXPECT_TRUE(window->chartPictureFile().isEmpty());
    window->show();
    window->resize(400 + 40 * int(files.size()), 330);
    QApplication::processEvents();
    sizes << window->chartSize();
    window->embedInQuorvale();
    files << window->chartPictureFile();
    EXPECT_TRUE(QFileInfo::exists(files.last()));
    // The main window sees the dialog's own result as embedding left it.
    return window->result();
  };
  // The menu item and the toolbar button must each open their own designer run.
  for (QAction* command : {form.item(QStringLiteral("InsertChart")), form.item(QStringLiteral("TBItemChart"))}) {
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
  }
  EXPECT_EQ(prompts->dialogs, (QStringList{"qv::charts::ChartDesignerWindow", "qv::charts::ChartDesignerWindow"}));
  ASSERT_EQ(files.size(), 2);
  // Once inserted, each picture's file has been removed.
  for (const QString& f : files)
    EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();

  const QList<InlineImage> images = inlineImages(form.editor()->document());
  ASSERT_EQ(images.size(), 2);
  // The second went in at the caret the first left: right after the first picture.
  EXPECT_EQ(images[0].size, sizes[0]);
  EXPECT_EQ(images[1].size, sizes[1]);
  // Different sizes mean a swapped or reused picture would be caught by the two checks above.
  EXPECT_NE(sizes[0], sizes[1]);
  for (const InlineImage& image : images)
    EXPECT_EQ(image.verticalAlignment, int(QTextCharFormat::AlignBaseline));
  const QString text = form.editor()->toPlainText();
  // Each inline picture reads as one object replacement character in the plain text, so both sit
  // between the two blanks.
  EXPECT_EQ(text, QStringLiteral("Before %1%1 after").arg(QChar(QChar::ObjectReplacementCharacter)));

  // Only when QV_CHART_DUMP is set: a screenshot saved under that value with "-embedded.png"
  // appended.
  if (qEnvironmentVariableIsSet("QV_CHART_DUMP")) {
    form.resize(1000, 760);
    form.show();
    QApplication::processEvents();
    form.grab().save(qEnvironmentVariable("QV_CHART_DUMP") + QStringLiteral("-embedded.png"));
  }

  // Each insertion is one undo step.
  form.editor()->document()->undo();
  // One undo removes only the second picture.
  EXPECT_EQ(inlineImages(form.editor()->document()).size(), 1);
}

TEST_F(ChartCommand, ClosingTheDesignerOtherwiseInsertsNothing)
{
  form.editor()->insertPlainText(QStringLiteral("text"));
  // Marked unmodified so the last check shows closing the designer left the document untouched.
  form.editor()->document()->setModified(false);
  prompts->onDialog = [](QDialog& d) {
    if (auto* window = qobject_cast<qv::charts::ChartDesignerWindow*>(&d))
      window->findChild<QAction*>(QStringLiteral("Exit1"))->trigger();
    return d.result();
  };
  form.item(QStringLiteral("InsertChart"))->trigger();
  EXPECT_EQ(prompts->dialogs, QStringList{"qv::charts::ChartDesignerWindow"});
  EXPECT_TRUE(inlineImages(form.editor()->document()).isEmpty());
  EXPECT_EQ(form.editor()->toPlainText(), QStringLiteral("text"));
  EXPECT_FALSE(form.editor()->document()->isModified());
}
