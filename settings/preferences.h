// The user's preferences: work folders, margin/ruler units and the live-spelling choice, read from and written
// to the settings store with their defaults and fallbacks. Shared by the main window and the Preferences
// dialog. QtCore only: no widgets.
#pragma once

#include <QString>

namespace qv {

// Measuring unit of the page setup margins and of the ruler.
enum class Units { Inches, Millimeters };

// "Millimeters" gives millimetres; any other text (missing included) counts as inches.
Units unitsFromText(const QString& text);
QString unitsText(Units units);

// The system folders the defaults are made of. Each ends with the platform's separator.
struct SystemFolders {
  QString personalDocuments; // the user's documents folder
  QString appData;           // the user's application-data folder
  QString temp;              // the temporary folder
  QString program;           // the folder of the program file
  // From QStandardPaths (Documents, GenericData, Temp) and the running executable.
  static SystemFolders fromSystem();
};

// What reading and writing depend on besides the store: injectable so tests can use private folders.
struct PreferenceContext {
  SystemFolders folders;
  QString userName; // names the per-user key of the live-spelling value
  static PreferenceContext fromSystem();
};

// How often a document with unsaved changes is copied for recovery after a crash.
inline constexpr int kDefaultAutosaveMinutes = 5;
inline constexpr int kMaxAutosaveMinutes = 120;

// Every folder ends with the platform's separator ("/" on Linux, "\" on Windows).
struct Preferences {
  QString programFolder;
  QString personalFolder;
  QString tempFolder;
  QString commonFolder;
  QString pdfOutputFolder;
  QString pdfExtractFolder;
  QString chmExtractFolder;
  Units units = Units::Inches;
  bool liveSpelling = false;
  int autosaveMinutes = kDefaultAutosaveMinutes; // 0: off
};

// Store layout.
inline constexpr char kOptionsKey[] = "Software\\Brightfold\\Quorvale\\Options";
inline constexpr char kProgramKey[] = "Software\\Brightfold\\Quorvale";
inline constexpr char kLiveSpellingValue[] = "_soLiveSpelling";
inline constexpr char kDefaultLanguageName[] = "English (US)";
// The spell checker's per-user configuration key; it holds the live-spelling value.
QString liveSpellingKey(const QString& userName);

// The path in native separators with one trailing separator added when missing; "" stays "".
QString withTrailingSeparator(const QString& path);

// Makes sure a folder exists, creating missing parents. Returns the folder (with a trailing separator) when it
// exists afterwards, else the fallback.
QString ensureFolder(const QString& folder, const QString& fallback);

// Default folders of the Default buttons: created when missing, falling back to the application-data folder.
QString defaultChmExtractFolder(const SystemFolders& folders);
QString defaultPdfExtractFolder(const SystemFolders& folders);

// Every folder a system folder, inches, live spelling off: what the program runs on when the store cannot be
// read. Nothing is created.
Preferences fallbackPreferences(const SystemFolders& folders);

// Whether the settings store can be read at all (on Linux: its file is absent or a readable regular file).
bool isSettingsStoreReadable();

// Reads everything with the defaults of missing values; creates the default common and extraction folders
// when missing. Falls back to fallbackPreferences() when the store cannot be read.
Preferences readPreferences(const PreferenceContext& context);

// The live-spelling value: "+" is on; missing or any other text is off.
bool readLiveSpelling(const QString& userName);
// The units value alone, for the ruler and the page setup.
Units readUnits();

// The stored interface language name, or "English (US)" when none is stored.
QString readLanguageName();

// What the Preferences dialog's controls hold when OK is pressed.
struct PreferenceEdits {
  QString pdfOutputFolder;
  QString personalFolder;
  QString chmExtractFolder;
  QString pdfExtractFolder;
  Units units = Units::Inches;
  bool liveSpelling = false;
  int autosaveMinutes = kDefaultAutosaveMinutes;
};

// Applies the OK rules: a PDF output or personal folder that does not exist becomes the documents folder; an
// extraction folder that does not exist is created, else it becomes the application-data folder. Folders that
// are empty or not absolute count as not existing. Temporary and common folders are kept from `loaded`.
Preferences resolveEdits(const PreferenceEdits& edits, const Preferences& loaded, const SystemFolders& folders);

// Writes every value under the options key, then the live-spelling value. False when the store could not be
// written (nothing is then stored; when the store cannot be read at all, nothing is attempted).
bool writePreferences(const Preferences& preferences, const QString& userName);

} // namespace qv
