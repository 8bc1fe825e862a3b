// The main window's stored state without a window: toolbar layout (blob and per-toolbar values), placement
// with a position left of the first screen, Clipping present or absent, and hand-edited values read safely.
#include "settings/window_state.h"

#include "platform/registry/registry.h"
#include "support/scoped_config_home.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(WindowState, ToolbarLayoutComesBackAsWritten)
{
  test::ScopedConfigHome home;
  EXPECT_TRUE(readToolbarLayout({"FontTB"}).state.isEmpty()) << "nothing stored yet";
  ToolbarLayout layout;
  // Nine bytes including a zero and 0xff; the explicit length keeps the bytes after the zero and
  // proves the blob is stored as binary.
  layout.state = QByteArray("\x00\x01layout\xff", 9);
  // The second field is the toolbar's visibility: FontTB hidden on the left, TableTB shown at the
  // bottom.
  layout.toolbars = {{"FontTB", false, ToolbarDock::Left, false}, {"TableTB", true, ToolbarDock::Bottom, true}};
  writeToolbarLayout(layout);
  // Toolbars come back in the order asked for, and EditorTB, never written, is left out.
  const ToolbarLayout read = readToolbarLayout({"TableTB", "EditorTB", "FontTB"});
  EXPECT_EQ(read.state, layout.state);
  ASSERT_EQ(read.toolbars.size(), 2) << "EditorTB has no sub-key";
  EXPECT_EQ(read.toolbars[0].name, "TableTB"); // in the order asked for
  EXPECT_EQ(read.toolbars[0].dock, ToolbarDock::Bottom);
  EXPECT_TRUE(read.toolbars[0].visible);
  EXPECT_EQ(read.toolbars[1].dock, ToolbarDock::Left);
  EXPECT_FALSE(read.toolbars[1].visible);
}

TEST(WindowState, HandEditedToolbarValuesReadSafely)
{
  test::ScopedConfigHome home;
  Registry reg;
  ASSERT_TRUE(reg.openKey(QStringLiteral("Software\\Brightfold\\Quorvale\\Toolbars\\FontTB"), true));
  // An unrecognised Dock text, and no Visible value, under FontTB.
  reg.writeString(QStringLiteral("Dock"), QStringLiteral("Sideways"));
  reg.flush();
  Registry bare;
  ASSERT_TRUE(bare.openKey(QStringLiteral("Software\\Brightfold\\Quorvale\\Toolbars\\TableTB"), true));
  // TableTB gets only Visible, so its dock is absent and the toolbar stays where it is.
  bare.writeBool(QStringLiteral("Visible"), false);
  bare.flush();
  const ToolbarLayout read = readToolbarLayout({"FontTB", "TableTB"});
  ASSERT_EQ(read.toolbars.size(), 2);
  EXPECT_EQ(read.toolbars[0].dock, ToolbarDock::Top) << "an unknown dock is the top";
  EXPECT_TRUE(read.toolbars[0].visible) << "no Visible value: shown";
  EXPECT_EQ(read.toolbars[1].dock, std::nullopt) << "no Dock value: left where it is";
  EXPECT_FALSE(read.toolbars[1].visible);
}

TEST(WindowState, PlacementAndClippingRoundTrip)
{
  test::ScopedConfigHome home;
  EXPECT_EQ(readWindowPlacement(), std::nullopt);
  EXPECT_EQ(readClipping(), std::nullopt);
  // A negative x, left of the first screen, must come back unchanged rather than clamped.
  writeWindowPlacement({QRect(-1200, 40, 800, 600), true});
  const std::optional<WindowPlacement> placement = readWindowPlacement();
  ASSERT_TRUE(placement);
  EXPECT_EQ(placement->geometry, QRect(-1200, 40, 800, 600));
  EXPECT_TRUE(placement->maximized);
  // Both values are written and read back, so a stored false is told apart from nothing stored.
  for (bool clip : {true, false}) {
    writeClipping(clip);
    EXPECT_EQ(readClipping(), clip);
  }
}
