// Writes the association files atomically and only when their content changes, so a start-up costs nothing
// once they are in place; the MIME cache refresh runs with an argument list, only after a change.
#include "platform/shell/file_association.h"

#include "platform/registry/registry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace qv::shell {

QString userDataFolder()
{
  // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require; the home-based
  // fallback is the default those rules give.
  const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
  if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
    return xdg;
  return QDir::homePath() + QStringLiteral("/.local/share");
}

AssociationFiles associationFiles(const QString& dataFolder)
{
  // These are the user-level places that the shared MIME database, the desktop menu and the
  // hicolor icon theme read.
  return {dataFolder + QStringLiteral("/mime/packages/quorvale.xml"),
          dataFolder + QStringLiteral("/applications/quorvale.desktop"),
          dataFolder + QStringLiteral("/icons/hicolor/scalable/apps/quorvale.svg")};
}

QString mimePackageText()
{
  return QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "  <mime-type type=\"application/x-quorvale\">\n"
      "    <comment>Quorvale Document</comment>\n"
      "    <icon name=\"quorvale\"/>\n"
      "    <glob pattern=\"*.qvd\"/>\n"
      "  </mime-type>\n"
      "</mime-info>\n");
}

// Builds the Exec key's program argument; percent signs are doubled first so that no part of the
// path is read as a field code.
QString quoteExecArgument(const QString& argument)
{
  static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  QString escaped = argument;
  escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
  // A path with none of the reserved characters is written as it is, so /usr/bin/app stays
  // unquoted.
  const bool needsQuotes = std::any_of(escaped.begin(), escaped.end(),
                                       [](QChar c) { return reserved.contains(c); });
  if (!needsQuotes)
    return escaped;
  QString quoted;
  for (QChar c : escaped) {
    // Inside the double quotes only these four characters need a backslash; "/opt/my app" just
    // gets quotes.
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
      quoted += QLatin1Char('\\');
    quoted += c;
  }
  // The desktop file's own string escaping doubles every backslash once more.
  quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString desktopEntryText(const QString& programPath)
{
  // Only %1 is replaced by arg(); %f stays for the launcher, which puts the opened file there.
  return QStringLiteral("[Desktop Entry]\n"
                        "Type=Application\n"
                        "Name=Quorvale Ember\n"
                        "Comment=Quorvale Document\n"
                        "Exec=%1 %f\n"
                        "Icon=quorvale\n"
                        "MimeType=application/x-quorvale;\n"
                        "Terminal=false\n"
                        "Categories=Office;WordProcessor;\n")
      .arg(quoteExecArgument(programPath));
}

namespace {

// True when the file now holds exactly data; *changed tells whether it had to be written.
bool writeIfDifferent(const QString& path, const QByteArray& data, bool* changed)
{
  QFile current(path);
  // Comparing with the current content first leaves an unchanged file untouched, with no write and
  // no new timestamp.
  if (current.open(QIODevice::ReadOnly) && current.readAll() == data)
    return true;
  current.close();
  // mkpath creates any missing parent folders and also succeeds when they already exist.
  if (!QDir().mkpath(QFileInfo(path).absolutePath()))
    return false;
  // QSaveFile writes a temporary file and renames it over the target only on commit, so a failed
  // write keeps the old content.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
    return false;
  *changed = true;
  return true;
}

void refreshMimeDatabase(const QString& mimeFolder)
{
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
  // Without the tool the package file stays in place and only the cache is not refreshed.
  if (tool.isEmpty())
    return;
  // Waited for (it runs only after a change), so no stray process writes into the folder afterwards.
  QProcess process;
  // Both output streams go to the null device, so the tool's messages are dropped.
  process.setStandardErrorFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.start(tool, {mimeFolder});
  // Waits at most five seconds; a tool still running then is killed instead of being left behind.
  if (!process.waitForFinished(5000))
    process.kill();
}

#ifdef Q_OS_WIN
bool writeDefault(const QString& key, const QString& value)
{
  // Each default value goes under the classes root, and the key is created when absent.
  qv::Registry reg(qv::RegistryRoot::ClassesRoot);
  if (!reg.openKey(key, /*canCreate=*/true))
    return false;
  reg.writeString(QString(), value);
  // The flush result decides success; the key is closed either way.
  const bool ok = reg.flush();
  reg.closeKey();
  return ok;
}
#endif

} // namespace

bool isInstalledSystemWide(const QString& programPath)
{
  const QFileInfo program(programPath);
  const QDir bin = program.absoluteDir();
  // Counts as system-wide only when the program sits in a folder named bin whose sibling
  // share/applications already holds the desktop entry.
  return bin.dirName() == QLatin1String("bin") &&
         QFileInfo::exists(bin.absoluteFilePath(QStringLiteral("../share/applications/quorvale.desktop")));
}

bool associate(const QString& programPath, const QByteArray& iconSvg)
{
#ifdef Q_OS_WIN
  const QString program = QDir::toNativeSeparators(programPath);
  // Each later write comes before && ok, so every step runs even after a failure, and ok ends
  // false if any step failed.
  bool ok = writeDefault(QStringLiteral("\\Quorvale"), QStringLiteral("Quorvale Document"));
  ok = writeDefault(QStringLiteral("Quorvale\\DefaultIcon"), program + QStringLiteral(",1")) && ok;
  // Here %1 is the Windows shell's placeholder for the opened file, quoted so that paths with
  // spaces stay one argument.
  ok = writeDefault(QStringLiteral("Quorvale\\shell\\open\\command"), program + QStringLiteral(" \"%1\"")) && ok;
  ok = writeDefault(QStringLiteral("\\.qvd"), QStringLiteral("Quorvale")) && ok;
  Q_UNUSED(iconSvg);
  return ok;
#else
  const QString data = userDataFolder();
  const AssociationFiles files = associationFiles(data);
  bool mimeChanged = false;
  bool otherChanged = false;
  // The icon and the desktop entry share one flag, because only a change to the MIME package leads
  // to the cache refresh.
  bool ok = writeIfDifferent(files.icon, iconSvg, &otherChanged);
  ok = writeIfDifferent(files.desktopEntry, desktopEntryText(programPath).toUtf8(), &otherChanged) && ok;
  ok = writeIfDifferent(files.mimePackage, mimePackageText().toUtf8(), &mimeChanged) && ok;
  if (mimeChanged)
    refreshMimeDatabase(data + QStringLiteral("/mime"));
  return ok;
#endif
}

} // namespace qv::shell
