// quorvale-cli settings: the preferences as the program reads them, with the program's default folders made
// under a private home (HOME, XDG_* and TMPDIR point into a temporary folder).
#include "preferences_fixture.h"

#include "settings/preferences.h"
#include "settings/system_info.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace qv;
using qv::test::isDir;
using qv::test::storeValue;

namespace {

// PrivateHome is a temporary folder with home, data, config and tmp subfolders, which the CLI
// child process is given as HOME, XDG_DATA_HOME, XDG_CONFIG_HOME and TMPDIR, so the program's
// default folders land inside it; QTemporaryDir removes the folder when the object goes away.
class PrivateHome {
public:
  PrivateHome()
  {
    for (const char* sub : {"home", "data", "config", "tmp"})
      QDir(m_dir.path()).mkpath(sub);
  }
  // The returned path has no trailing separator, so the tests append "/" wherever the program
  // reports a folder with one.
  QString path(const QString& sub) const { return m_dir.path() + '/' + sub; }

  // Runs the CLI with the settings store of the calling test and this home.
  QJsonObject runSettings(QStringList args = {"settings"}, int* exitCode = nullptr) const
  {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", path("home"));
    env.insert("XDG_DATA_HOME", path("data"));
    env.insert("XDG_CONFIG_HOME", path("config"));
    env.insert("TMPDIR", path("tmp"));
    // Passes on the store folder that the test's ScopedConfigHome put into this process's
    // environment, so the child reads the values the test wrote with storeValue; the
    // ScopedConfigHome must be created before this call.
    env.insert("QUORVALE_CONFIG_HOME", qEnvironmentVariable("QUORVALE_CONFIG_HOME"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("QV_BIN_DIR") + "/quorvale-cli", args);
    // On a timeout the expectation fails but the run goes on, and whatever was printed is still
    // parsed.
    EXPECT_TRUE(p.waitForFinished(60000));
    // With exitCode given, the caller judges the exit code itself; otherwise any non-zero code
    // fails the test with the child's stderr as the message.
    if (exitCode)
      *exitCode = p.exitCode();
    else
      EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    // Empty or non-object output gives an empty QJsonObject, so the key checks fail instead of
    // crashing.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  }

private:
  QTemporaryDir m_dir;
};

TEST(SettingsCli, FirstRunPrintsAndCreatesTheDefaults)
{
  qv::test::ScopedConfigHome store;
  PrivateHome home;
  const QJsonObject o = home.runSettings();
  // QJsonObject::keys() comes back sorted, which is why the expected list is alphabetical.
  EXPECT_EQ(o.keys(), (QStringList{"ChmExtractFolder", "CommonFolder", "Language", "LiveSpelling", "PdfExtractFolder",
                                   "PdfOutputFolder", "PersonalFolder", "TempFolder", "Units"}));
  // The personal default is Documents under HOME, and PdfOutputFolder follows it.
  const QString documents = home.path("home") + "/Documents/";
  EXPECT_EQ(o.value("PersonalFolder").toString(), documents);
  EXPECT_EQ(o.value("PdfOutputFolder").toString(), documents);
  EXPECT_EQ(o.value("TempFolder").toString(), home.path("tmp") + "/");
  // The common folder is Quorvale under XDG_DATA_HOME, and both extraction folders sit below it.
  EXPECT_EQ(o.value("CommonFolder").toString(), home.path("data") + "/Quorvale/");
  EXPECT_EQ(o.value("PdfExtractFolder").toString(), home.path("data") + "/Quorvale/Pdf Extraction/");
  EXPECT_EQ(o.value("ChmExtractFolder").toString(), home.path("data") + "/Quorvale/Chm Extraction/");
  EXPECT_EQ(o.value("Units").toString(), "Inches");
  EXPECT_EQ(o.value("LiveSpelling"), QJsonValue(false));
  EXPECT_EQ(o.value("Language").toString(), "English (US)");
  EXPECT_TRUE(isDir(home.path("data") + "/Quorvale/Pdf Extraction"));
  EXPECT_TRUE(isDir(home.path("data") + "/Quorvale/Chm Extraction"));
}

TEST(SettingsCli, PrintsStoredValues)
{
  qv::test::ScopedConfigHome store;
  PrivateHome home;
  const QString options = QString::fromLatin1(kOptionsKey);
  storeValue(options, "PersonalPath", "/srv/letters");
  storeValue(options, "Units", "Millimeters");
  storeValue(options, "CommonPath", home.path("data") + "/mine/");
  // Live spelling is stored under the key of the user running the process, and "+" means on.
  storeValue(liveSpellingKey(systemUserName()), kLiveSpellingValue, "+");
  storeValue(QString::fromLatin1(kProgramKey), "Language", "Francais");
  const QJsonObject o = home.runSettings();
  EXPECT_EQ(o.value("PersonalFolder").toString(), "/srv/letters/");
  EXPECT_EQ(o.value("PdfOutputFolder").toString(), "/srv/letters/");
  EXPECT_EQ(o.value("CommonFolder").toString(), home.path("data") + "/mine/");
  EXPECT_EQ(o.value("PdfExtractFolder").toString(), home.path("data") + "/mine/Pdf Extraction/");
  EXPECT_EQ(o.value("Units").toString(), "Millimeters");
  EXPECT_EQ(o.value("LiveSpelling"), QJsonValue(true));
  EXPECT_EQ(o.value("Language").toString(), "Francais");
  // Because a CommonPath is stored, the program's default Quorvale folder is never made.
  EXPECT_FALSE(isDir(home.path("data") + "/Quorvale"));
}

TEST(SettingsCli, RejectsArguments)
{
  qv::test::ScopedConfigHome store;
  PrivateHome home;
  int code = 0;
  home.runSettings({"settings", "--bogus"}, &code);
  // A usage error exits with 2; the check below shows it stops before any folder is made.
  EXPECT_EQ(code, 2);
  EXPECT_FALSE(isDir(home.path("data") + "/Quorvale")) << "nothing is read or made on a usage error";
}

} // namespace
