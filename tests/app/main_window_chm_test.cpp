// Tools › Extract from Chm from the main window: a fresh CHM window per use, run modally through the window's
// prompts, saving under the window's CHM extraction folder.
#include "app/main_window.h"
#include "chm/chm_window.h"
#include "formats/standard_formats.h"
#include "platform/editor/rv_actions_resource.h"
#include "recording_prompts.h"
#include "support/scoped_config_home.h"

#include <QAction>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

TEST(MainWindowChm, EachUseRunsAFreshChmWindowOverTheExtractionFolder)
{
  qv::test::ScopedConfigHome home;
  auto prompts = std::make_shared<qv::test::RecordingPrompts>();
  qv::editor::ActionSet actions(qv::formats::standardDocumentFormats());
  qv::app::MainWindow form(&actions, QStringList{}, prompts);

  QStringList folders;
  QList<int> rows;
  prompts->onDialog = [&](QDialog& d) {
    auto* window = qobject_cast<qv::chm::ChmWindow*>(&d);
    if (!window)
      return int(QDialog::Rejected);
    folders << window->baseFolder();
    rows << window->findChild<QTreeWidget*>("lvItems")->topLevelItemCount();
    window->findChild<QTreeWidget*>("lvItems")->addTopLevelItem(new QTreeWidgetItem({"left over"}));
    return int(QDialog::Rejected);
  };
  QAction* command = form.item(QStringLiteral("ExtractfromChm1"));
  ASSERT_TRUE(command->isEnabled());
  command->trigger();
  command->trigger();

  EXPECT_EQ(prompts->dialogs, (QStringList{"qv::chm::ChmWindow", "qv::chm::ChmWindow"}));
  EXPECT_EQ(rows, (QList<int>{0, 0})); // nothing carried over from the first use
  ASSERT_FALSE(form.chmExtractFolder().isEmpty());
  EXPECT_EQ(folders, (QStringList{form.chmExtractFolder(), form.chmExtractFolder()}));
}

} // namespace
