// The freedesktop association files under a private data folder: content, Exec quoting, and no rewrite
// when nothing changed.
#include "platform/shell/file_association.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

using namespace qv::shell;

namespace {

// Runs the file association code against a temporary XDG data folder and checks the MIME package,
// desktop entry and icon it writes there. The DataHome fixture points XDG_DATA_HOME at its own
// temporary folder before each test and puts the earlier value back afterwards, so associate()
// writes only into that folder. Later tests cover skipping an unchanged rewrite, failing when a
// folder is blocked, and validation by the desktop-file-validate and update-mime-database tools.
// Table-driven tests cover the escaping of Exec arguments and the system-wide install check.
class DataHome : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Saved so TearDown can put it back and later tests see the caller's environment.
    m_previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", m_dir.path().toUtf8());
  }
  void TearDown() override { qputenv("XDG_DATA_HOME", m_previous); }
  QString read(const QString& path)
  {
    QFile f(path);
    // An unreadable or missing file gives an empty string, so the contains() checks fail instead
    // of the test crashing.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  QTemporaryDir m_dir;
  QByteArray m_previous;
};

TEST_F(DataHome, WritesMimeTypeDesktopEntryAndIcon)
{
  // userDataFolder() follows XDG_DATA_HOME, which SetUp has pointed at the temporary folder.
  EXPECT_EQ(userDataFolder(), m_dir.path());
  ASSERT_TRUE(associate("/opt/quorvale/bin/quorvale", "<svg/>"));
  const AssociationFiles files = associationFiles(m_dir.path());
  EXPECT_EQ(files.mimePackage, m_dir.path() + "/mime/packages/quorvale.xml");
  EXPECT_EQ(files.desktopEntry, m_dir.path() + "/applications/quorvale.desktop");

  const QString mime = read(files.mimePackage);
  EXPECT_TRUE(mime.contains("<comment>Quorvale Document</comment>"));
  EXPECT_TRUE(mime.contains("<glob pattern=\"*.qvd\"/>"));
  EXPECT_TRUE(mime.contains("<icon name=\"quorvale\"/>"));
  EXPECT_TRUE(mime.contains("type=\"application/x-quorvale\""));

  // The INI reader parses the entry's key=value lines under the [Desktop Entry] group.
  QSettings desktop(files.desktopEntry, QSettings::IniFormat);
  desktop.beginGroup("Desktop Entry");
  EXPECT_EQ(desktop.value("Exec").toString(), QStringLiteral("/opt/quorvale/bin/quorvale %f"));
  EXPECT_EQ(desktop.value("Icon").toString(), QStringLiteral("quorvale"));
  EXPECT_EQ(desktop.value("Type").toString(), QStringLiteral("Application"));
  // Checked on the raw text so the trailing semicolon of the MimeType list is compared exactly.
  EXPECT_TRUE(read(files.desktopEntry).contains("MimeType=application/x-quorvale;"));
  EXPECT_EQ(read(files.icon), QStringLiteral("<svg/>"));
}

TEST_F(DataHome, UnchangedFilesAreNotRewritten)
{
  ASSERT_TRUE(associate("/usr/bin/quorvale", "<svg/>"));
  const QString entry = associationFiles(m_dir.path()).desktopEntry;
  const QDateTime first = QFileInfo(entry).lastModified();
  // The pause lets a rewrite show a later modification time than the first write.
  QThread::msleep(20);
  ASSERT_TRUE(associate("/usr/bin/quorvale", "<svg/>"));
  // The same program and icon again leave the entry untouched.
  EXPECT_EQ(QFileInfo(entry).lastModified(), first);
  ASSERT_TRUE(associate("/usr/local/bin/quorvale", "<svg/>")); // moved program: entry follows
  EXPECT_TRUE(read(entry).contains("Exec=/usr/local/bin/quorvale %f"));
}

TEST_F(DataHome, UnwritableDataFolderFailsSilently)
{
  // A plain file named mime blocks the mime/packages folder that associate() has to create.
  QFile blocker(m_dir.filePath("mime"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder must go
  blocker.close();
  // The blocked MIME package makes the call report failure, yet the desktop entry is still
  // written.
  EXPECT_FALSE(associate("/usr/bin/quorvale", "<svg/>"));
  EXPECT_TRUE(QFileInfo::exists(associationFiles(m_dir.path()).desktopEntry));
}

// Independent checks with the desktop's own tools: the entry validates, and the MIME database learns *.qvd.
TEST_F(DataHome, DesktopToolsAcceptTheFiles)
{
  const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
  const QString updateMime = QStandardPaths::findExecutable("update-mime-database");
  if (validate.isEmpty() || updateMime.isEmpty())
    GTEST_SKIP() << "desktop-file-utils or shared-mime-info not installed";
  // The blank in the path makes the Exec line need quoting, which desktop-file-validate then
  // checks.
  ASSERT_TRUE(associate("/home/u/My Apps/quorvale", "<svg/>"));
  QProcess p;
  p.start(validate, {associationFiles(m_dir.path()).desktopEntry});
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString() << p.readAllStandardError().toStdString();
  // update-mime-database compiles mime/packages/quorvale.xml into the globs2 file read below.
  p.start(updateMime, {m_dir.filePath("mime")});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_TRUE(read(m_dir.filePath("mime/globs2")).contains("application/x-quorvale:*.qvd"));
}

// Each row gives a test name, a program path and the Exec text expected for that path.
struct QuoteRow {
  const char* name;
  const char* path;
  const char* exec;
};

class ExecQuoting : public ::testing::TestWithParam<QuoteRow> {};

TEST_P(ExecQuoting, Argument)
{
  EXPECT_EQ(quoteExecArgument(QString::fromUtf8(GetParam().path)), QString::fromUtf8(GetParam().exec));
}

// Plain stays bare. A blank needs double quotes. "$" inside quotes gets a backslash, and that
// backslash is doubled again by the entry's string escaping, giving \\$. "%" becomes "%%" so it is
// not read as a field code. A double quote follows the same doubled escape as "$".
INSTANTIATE_TEST_SUITE_P(
    DesktopEntry, ExecQuoting,
    ::testing::Values(QuoteRow{"plain", "/usr/bin/quorvale", "/usr/bin/quorvale"},
                      QuoteRow{"blank", "/home/u/My Apps/quorvale", "\"/home/u/My Apps/quorvale\""},
                      QuoteRow{"dollar", "/opt/$x/quorvale", "\"/opt/\\\\$x/quorvale\""},
                      QuoteRow{"percent", "/opt/100%/quorvale", "/opt/100%%/quorvale"},
                      QuoteRow{"quote", "/opt/a\"b/quorvale", "\"/opt/a\\\\\"b/quorvale\""}),
    [](const ::testing::TestParamInfo<QuoteRow>& info) { return std::string(info.param.name); });

TEST(InstalledSystemWide, OnlyAProgramWithThePackagesEntryBesideItsBinFolder)
{
  QTemporaryDir root;
  QDir(root.path()).mkpath("usr/bin");
  QDir(root.path()).mkpath("usr/share/applications");
  QDir(root.path()).mkpath("build/bin");
  const QString installed = root.filePath("usr/bin/quorvale");
  EXPECT_FALSE(isInstalledSystemWide(installed)) << "no entry yet";
  QFile entry(root.filePath("usr/share/applications/quorvale.desktop"));
  ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
  entry.close();
  EXPECT_TRUE(isInstalledSystemWide(installed));
  EXPECT_FALSE(isInstalledSystemWide(root.filePath("build/bin/quorvale"))) << "a build tree registers per user";
}

} // namespace
