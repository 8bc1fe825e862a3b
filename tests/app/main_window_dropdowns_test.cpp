// The main window's drop-downs of the action set: the colour buttons open their picker and stay pressed while
// it is open; the Insert Table button drops down the size picker.
#include "app/main_window.h"
#include "platform/editor/dialogs/insert_table_dialog.h"
#include "platform/editor/rv_actions_resource.h"
#include "platform/editor/rv_actions.h"
#include "recording_prompts.h"
#include "support/scoped_config_home.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

TEST(MainWindowDropDowns, ColourButtonsStayPressedWhileTheirPickerIsOpen)
{
  qv::test::ScopedConfigHome home;
  auto prompts = std::make_shared<qv::test::RecordingPrompts>();
  qv::editor::ActionSet actions;
  qv::app::MainWindow form(&actions, {}, prompts);
  auto* bar = form.findChild<QToolBar*>(QStringLiteral("FormattingTB"));
  ASSERT_NE(bar, nullptr);
  // Each of the three colour actions is checked in turn on the formatting bar.
  for (const char* name : {"rvActionFontColor1", "rvActionFontBackColor1", "rvActionParaColor1"}) {
    // widgetForAction gives the button the toolbar made for that action.
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(actions.action(QLatin1String(name))));
    ASSERT_NE(button, nullptr) << name;
    ASSERT_NE(button->menu(), nullptr) << name;
    EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup) << name;
    bool pressedWhileOpen = false;
    // showMenu does not return while the menu is open, so this zero timer fires inside it: it
    // records the pressed state and closes the menu, which lets showMenu return.
    QTimer::singleShot(0, button, [&] {
      pressedWhileOpen = button->isDown();
      button->menu()->close();
    });
    button->showMenu();
    EXPECT_TRUE(pressedWhileOpen) << name;
    // Once the picker is closed the button must be released.
    EXPECT_FALSE(button->isDown()) << name;
  }
  auto* tables = form.findChild<QToolBar*>(QStringLiteral("TableTB"));
  ASSERT_NE(tables, nullptr);
  auto* insert = qobject_cast<QToolButton*>(tables->widgetForAction(actions.action(QStringLiteral("rvActionInsertTable1"))));
  ASSERT_NE(insert, nullptr);
  ASSERT_NE(insert->menu(), nullptr);
  // The size picker may sit anywhere below the Insert Table menu, so findChild searches
  // recursively.
  EXPECT_NE(insert->menu()->findChild<qv::editor::TableSizePicker*>(), nullptr);
}

} // namespace
