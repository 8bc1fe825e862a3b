// Preference defaults: system folders from QStandardPaths, the program's own data folder under the user's
// application-data folder, created on demand with a fall-back to that folder.
#include "app/preferences_reader.h"

#include "platform/registry/registry.h"

#include <QDir>
#include <QStandardPaths>

namespace qv::app {

namespace {

// Converts to native separators and appends one when missing, e.g. "/tmp" becomes "/tmp/" on Unix
// and "C:/x" becomes "C:\x\" on Windows; an empty string becomes the separator alone.
QString withSeparator(QString folder)
{
  const QChar sep = QDir::separator();
  folder = QDir::toNativeSeparators(folder);
  if (!folder.endsWith(sep))
    folder += sep;
  return folder;
}

QString appDataFolder()
{
  return withSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

// The default folder, created when missing; the application-data folder when it cannot be made.
QString createdOrFallback(const QString& folder)
{
  // mkpath also creates any missing parent folders; only when that fails does the caller get the
  // bare application-data folder.
  if (QDir(folder).exists() || QDir().mkpath(folder))
    return withSeparator(folder);
  return appDataFolder();
}

// A stored value wins even when it is empty; the fallback runs only when the name is absent, so
// the default folders are created only in that case.
QString folderValue(const qv::Registry& reg, const QString& name, const std::function<QString()>& fallback)
{
  if (reg.valueExists(name))
    return withSeparator(reg.readString(name));
  return fallback();
}

} // namespace

// USER is tried first and USERNAME second; the result is empty when neither is set.
QString userName()
{
  QString name = qEnvironmentVariable("USER");
  if (name.isEmpty())
    name = qEnvironmentVariable("USERNAME");
  return name;
}

Preferences readPreferences()
{
  Preferences p;
  qv::Registry reg;
  const bool open = reg.openKey(QStringLiteral("Software\\Brightfold\\Quorvale\\Options"), /*canCreate=*/true);
  const QString documents = withSeparator(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  // When the key cannot be opened, every folder gets a default without any folder being created,
  // the three shared folders all become the application-data folder itself, and millimeters and
  // liveSpelling keep false.
  if (!open) {
    p.personalFolder = p.pdfOutputFolder = documents;
    p.tempFolder = withSeparator(QDir::tempPath());
    p.commonFolder = p.pdfExtractFolder = p.chmExtractFolder = appDataFolder();
  } else {
    p.personalFolder = folderValue(reg, QStringLiteral("PersonalPath"), [&] { return documents; });
    // Only the exact stored text "Millimeters" selects millimetres; a missing or different value
    // leaves it false.
    p.millimeters = reg.readString(QStringLiteral("Units")) == QLatin1String("Millimeters");
    p.tempFolder = folderValue(reg, QStringLiteral("TempPath"), [] { return withSeparator(QDir::tempPath()); });
    p.commonFolder = folderValue(reg, QStringLiteral("CommonPath"),
                                 [] { return createdOrFallback(appDataFolder() + QStringLiteral("Quorvale")); });
    // Order matters: the PDF output default reads personalFolder and the two extract defaults read
    // commonFolder, so those must be assigned first.
    p.pdfOutputFolder = folderValue(reg, QStringLiteral("PDFOutputPath"), [&] { return p.personalFolder; });
    p.pdfExtractFolder = folderValue(reg, QStringLiteral("PDFExtractPath"), [&] {
      return createdOrFallback(p.commonFolder + QStringLiteral("Pdf Extraction"));
    });
    p.chmExtractFolder = folderValue(reg, QStringLiteral("ChmExtractPath"), [&] {
      return createdOrFallback(p.commonFolder + QStringLiteral("Chm Extraction"));
    });
  }
  // Live spelling is read from a separate key per user name, and is on only when the stored value
  // is exactly "+".
  qv::Registry spell;
  if (spell.openKey(QStringLiteral("Software\\Brightfold\\Quorvale\\") + userName(), /*canCreate=*/true))
    p.liveSpelling = spell.readString(QStringLiteral("_soLiveSpelling")) == QLatin1String("+");
  return p;
}

} // namespace qv::app
