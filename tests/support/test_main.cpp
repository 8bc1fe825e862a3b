// Test entry point: a fresh private settings folder for the whole binary, then GoogleTest.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>

#if defined(QV_TEST_GUI)
#include <QApplication>
using TestApplication = QApplication;
#elif defined(QV_TEST_GUIAPP)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
  ::testing::InitGoogleTest(&argc, argv);
  // An explicit platform choice wins; otherwise the offscreen plugin lets GUI tests run without a
  // display, and it must be set before the application object is built.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // Lives until main returns, so the folder outlasts every test and is then deleted.
  QTemporaryDir home;
  qputenv("QUORVALE_CONFIG_HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/xdg-config").toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + "/xdg-data").toUtf8());
  qputenv("XDG_STATE_HOME", (home.path() + "/xdg-state").toUtf8());
  // InitGoogleTest has already removed its own flags from argc and argv.
  TestApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
