// Reading and writing the preferences with their defaults and fallbacks. QtCore and the settings store only.
#include "settings/preferences.h"

#include "platform/registry/registry.h"
#include "settings/system_info.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace qv {

namespace {

// These are subfolder names joined onto the application-data folder.
const QString kCommonSubfolder = QStringLiteral("Quorvale");
const QString kPdfExtractionSubfolder = QStringLiteral("Pdf Extraction");
const QString kChmExtractionSubfolder = QStringLiteral("Chm Extraction");

QString standardFolder(QStandardPaths::StandardLocation location)
{
  // A location that Qt reports as empty stays empty, because withTrailingSeparator leaves empty
  // text alone.
  return withTrailingSeparator(QStandardPaths::writableLocation(location));
}

bool folderExists(const QString& folder)
{
  return !folder.isEmpty() && QFileInfo(folder).isDir();
}

// A folder typed by the user counts only when absolute: a relative one would depend on the working folder.
bool isUsableFolderText(const QString& folder)
{
  return !folder.isEmpty() && QDir::isAbsolutePath(folder);
}

QString subfolder(const QString& parent, const QString& name)
{
  // The parent must already end with a separator, because the names are simply concatenated. An
  // empty parent gives a relative "name\" path.
  return withTrailingSeparator(parent + name);
}

// A stored folder value with its trailing separator, or the default computed when the value is missing.
template <typename MakeDefault>
QString folderValue(const Registry& reg, const char* name, MakeDefault makeDefault)
{
  const QString value = QString::fromLatin1(name);
  // A stored value that is present but empty gives an empty folder, not the default.
  if (reg.valueExists(value))
    return withTrailingSeparator(reg.readString(value));
  return makeDefault();
}

} // namespace

Units unitsFromText(const QString& text)
{
  // Anything other than exactly "Millimeters", including empty text or other casing, reads as
  // Inches.
  return text == QLatin1String("Millimeters") ? Units::Millimeters : Units::Inches;
}

QString unitsText(Units units)
{
  switch (units) {
  case Units::Inches:
    return QStringLiteral("Inches");
  case Units::Millimeters:
    return QStringLiteral("Millimeters");
  }
  // This covers values outside the enumerators.
  return QStringLiteral("Inches");
}

SystemFolders SystemFolders::fromSystem()
{
  SystemFolders f;
  f.personalDocuments = standardFolder(QStandardPaths::DocumentsLocation);
  f.appData = standardFolder(QStandardPaths::GenericDataLocation);
  f.temp = standardFolder(QStandardPaths::TempLocation);
  // Without an application instance, the program folder stays empty.
  if (QCoreApplication::instance())
    f.program = withTrailingSeparator(QCoreApplication::applicationDirPath());
  return f;
}

PreferenceContext PreferenceContext::fromSystem()
{
  return {SystemFolders::fromSystem(), systemUserName()};
}

QString liveSpellingKey(const QString& userName)
{
  // Live spelling is stored under a subkey per user: kProgramKey, a backslash, then the user name.
  return QString::fromLatin1(kProgramKey) + QLatin1Char('\\') + userName;
}

QString withTrailingSeparator(const QString& path)
{
  if (path.isEmpty())
    return path;
  // Separators become native ones. On Windows, "C:/a" becomes "C:\a\". A path that already ends in
  // a separator is only converted.
  QString native = QDir::toNativeSeparators(path);
  if (!native.endsWith(QDir::separator()))
    native += QDir::separator();
  return native;
}

QString ensureFolder(const QString& folder, const QString& fallback)
{
  if (folder.isEmpty())
    return fallback;
  // mkpath also creates missing parents. The fallback is returned as given when the folder is
  // empty, cannot be created, or still is not a directory afterwards, for example when the path
  // names a file.
  if (!folderExists(folder) && !QDir().mkpath(folder))
    return fallback;
  return folderExists(folder) ? withTrailingSeparator(folder) : fallback;
}

QString defaultChmExtractFolder(const SystemFolders& folders)
{
  const QString common = subfolder(folders.appData, kCommonSubfolder);
  // If creation fails, the fallback is the application-data folder itself, not the common
  // subfolder.
  return ensureFolder(subfolder(common, kChmExtractionSubfolder), folders.appData);
}

QString defaultPdfExtractFolder(const SystemFolders& folders)
{
  const QString common = subfolder(folders.appData, kCommonSubfolder);
  return ensureFolder(subfolder(common, kPdfExtractionSubfolder), folders.appData);
}

Preferences fallbackPreferences(const SystemFolders& folders)
{
  // No folders are created here. Units, autosave and live spelling keep the Preferences defaults.
  Preferences p;
  p.programFolder = folders.program;
  p.personalFolder = folders.personalDocuments;
  p.pdfOutputFolder = folders.personalDocuments;
  p.tempFolder = folders.temp;
  p.commonFolder = folders.appData;
  p.pdfExtractFolder = folders.appData;
  p.chmExtractFolder = folders.appData;
  return p;
}

bool isSettingsStoreReadable()
{
  const QString file = Registry::storeFile();
  // A store file that does not exist yet counts as readable, so a first run can still write it.
  if (file.isEmpty()) // the real registry
    return true;
  const QFileInfo info(file);
  return !info.exists() || (info.isFile() && info.isReadable());
}

namespace {

// Missing or unreadable: the default; out of range: the nearest allowed value.
int autosaveMinutesFromText(const QString& text)
{
  bool ok = false;
  const int minutes = text.trimmed().toInt(&ok);
  // For example, " 15 " gives 15, a value above kMaxAutosaveMinutes gives that maximum, and a
  // negative value gives 0. Empty text or "abc" gives kDefaultAutosaveMinutes.
  return ok ? std::clamp(minutes, 0, kMaxAutosaveMinutes) : kDefaultAutosaveMinutes;
}

} // namespace

Preferences readPreferences(const PreferenceContext& context)
{
  const SystemFolders& sys = context.folders;
  if (!isSettingsStoreReadable())
    return fallbackPreferences(sys);
  Registry reg;
  // If the options key cannot be opened, every field falls back together instead of being mixed
  // from two sources.
  if (!reg.openKey(QString::fromLatin1(kOptionsKey), true))
    return fallbackPreferences(sys);
  Preferences p;
  p.programFolder = sys.program;
  p.personalFolder = folderValue(reg, "PersonalPath", [&] { return sys.personalDocuments; });
  p.units = unitsFromText(reg.readString(QStringLiteral("Units")));
  p.tempFolder = folderValue(reg, "TempPath", [&] { return sys.temp; });
  p.commonFolder = folderValue(reg, "CommonPath", [&] {
    return ensureFolder(subfolder(sys.appData, kCommonSubfolder), sys.appData);
  });
  // The order of these reads matters. The PDF output default uses the personal folder read above,
  // and both extract defaults use commonFolder. Defaults that call ensureFolder may create folders
  // on disk.
  p.pdfOutputFolder = folderValue(reg, "PDFOutputPath", [&] { return p.personalFolder; });
  p.pdfExtractFolder = folderValue(reg, "PDFExtractPath", [&] {
    return ensureFolder(subfolder(p.commonFolder, kPdfExtractionSubfolder), sys.appData);
  });
  p.chmExtractFolder = folderValue(reg, "ChmExtractPath", [&] {
    return ensureFolder(subfolder(p.commonFolder, kChmExtractionSubfolder), sys.appData);
  });
  p.autosaveMinutes = autosaveMinutesFromText(reg.readString(QStringLiteral("AutosaveMinutes")));
  // The key is closed before readLiveSpelling, which opens its own key.
  reg.closeKey();
  p.liveSpelling = readLiveSpelling(context.userName);
  return p;
}

bool readLiveSpelling(const QString& userName)
{
  if (!isSettingsStoreReadable())
    return false;
  Registry reg;
  if (!reg.openKey(liveSpellingKey(userName), true))
    return false;
  // Only "+" means on. Any other stored text means off.
  return reg.readString(QString::fromLatin1(kLiveSpellingValue)) == QLatin1String("+");
}

Units readUnits()
{
  if (!isSettingsStoreReadable())
    return Units::Inches;
  Registry reg;
  if (!reg.openKey(QString::fromLatin1(kOptionsKey), true))
    return Units::Inches;
  return unitsFromText(reg.readString(QStringLiteral("Units")));
}

QString readLanguageName()
{
  const QString fallback = QString::fromLatin1(kDefaultLanguageName);
  if (!isSettingsStoreReadable())
    return fallback;
  Registry reg;
  if (!reg.openKey(QString::fromLatin1(kProgramKey), true))
    return fallback;
  return reg.readString(QStringLiteral("Language"), fallback);
}

Preferences resolveEdits(const PreferenceEdits& edits, const Preferences& loaded, const SystemFolders& folders)
{
  auto existingOr = [](const QString& text, const QString& fallback) {
    const QString folder = withTrailingSeparator(text);
    // Output and personal folders must already exist. Empty or relative text falls back to the
    // system documents folder, not to the loaded value.
    return isUsableFolderText(folder) && folderExists(folder) ? folder : fallback;
  };
  auto createdOr = [](const QString& text, const QString& fallback) {
    const QString folder = withTrailingSeparator(text);
    // Extract folders are created when missing. Text that is not usable, or a folder that cannot
    // be created, gives the application-data folder.
    return isUsableFolderText(folder) ? ensureFolder(folder, fallback) : fallback;
  };
  // Fields that are not edited, such as the program, temp and common folders, keep their loaded
  // values.
  Preferences p = loaded;
  p.pdfOutputFolder = existingOr(edits.pdfOutputFolder, folders.personalDocuments);
  p.personalFolder = existingOr(edits.personalFolder, folders.personalDocuments);
  p.chmExtractFolder = createdOr(edits.chmExtractFolder, folders.appData);
  p.pdfExtractFolder = createdOr(edits.pdfExtractFolder, folders.appData);
  p.units = edits.units;
  p.liveSpelling = edits.liveSpelling;
  p.autosaveMinutes = std::clamp(edits.autosaveMinutes, 0, kMaxAutosaveMinutes);
  return p;
}

bool writePreferences(const Preferences& preferences, const QString& userName)
{
  if (!isSettingsStoreReadable())
    return false;
  Registry reg;
  if (!reg.openKey(QString::fromLatin1(kOptionsKey), true))
    return false;
  reg.writeString(QStringLiteral("PersonalPath"), withTrailingSeparator(preferences.personalFolder));
  reg.writeString(QStringLiteral("Units"), unitsText(preferences.units));
  reg.writeString(QStringLiteral("TempPath"), withTrailingSeparator(preferences.tempFolder));
  reg.writeString(QStringLiteral("CommonPath"), withTrailingSeparator(preferences.commonFolder));
  reg.writeString(QStringLiteral("PDFOutputPath"), withTrailingSeparator(preferences.pdfOutputFolder));
  reg.writeString(QStringLiteral("PDFExtractPath"), withTrailingSeparator(preferences.pdfExtractFolder));
  reg.writeString(QStringLiteral("ChmExtractPath"), withTrailingSeparator(preferences.chmExtractFolder));
  reg.writeString(QStringLiteral("AutosaveMinutes"), QString::number(preferences.autosaveMinutes));
  reg.closeKey();
  // The options are flushed before the live-spelling key is opened. If that key cannot be opened,
  // the result is false even though the options were already written.
  const bool optionsWritten = reg.flush();
  if (!reg.openKey(liveSpellingKey(userName), true))
    return false;
  reg.writeString(QString::fromLatin1(kLiveSpellingValue), preferences.liveSpelling ? QStringLiteral("+")
                                                                                     : QStringLiteral("-"));
  reg.closeKey();
  // flush() is evaluated first, so the live-spelling write is flushed even when the options flush
  // failed. The result is true only when both flushes succeeded.
  return reg.flush() && optionsWritten;
}

} // namespace qv
