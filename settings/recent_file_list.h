// The recent-files list itself: order, limits, look-up and its storage in the registry or an INI file.
// QtCore and the settings store only; the menu lives in most_recent_files.
#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// Most recent first. Storage failures never throw: a missing key or file loads as an empty list, a failed
// save returns false and leaves the stored list as it was.
class RecentFileList {
public:
  static constexpr unsigned kDefaultMaxFiles = 4;
  static constexpr unsigned kMaxFilesLimit = 8;

  unsigned maxFiles() const { return m_maxFiles; }
  // 0 stores 1, more than 8 stores 8.
  void setMaxFiles(unsigned maxFiles);
  // How two paths are matched; case-insensitive where the file system is.
  Qt::CaseSensitivity caseSensitivity() const { return m_case; }
  void setCaseSensitivity(Qt::CaseSensitivity cs) { m_case = cs; }

  const QStringList& files() const { return m_files; }
  int indexOf(const QString& path) const;
  // Puts the file first (moved when listed, added otherwise) and drops the oldest beyond maxFiles.
  // False when it already was first.
  bool addFile(const QString& path);
  // Moves entry `index` to the top; false when it is first or out of range.
  bool moveToTop(int index);
  void removeAt(int index);
  void clear() { m_files.clear(); }
  void append(const QString& path) { m_files.append(path); }

  // Values "MRU1" … "MRU<maxFiles>" of the key; loading stops at the first missing value and skips values
  // of 2 characters or fewer.
  void loadFromRegistry(const QString& regPath);
  bool saveToRegistry(const QString& regPath) const;
  // Keys "1" … "<maxFiles>" of section "MRU List"; loading stops at the first empty value.
  void loadFromIni(const QString& iniPath);
  bool saveToIni(const QString& iniPath) const;

  // The INI file for an IniFile setting: as given when it names a folder, in the program's folder when it is
  // a bare name, the program file's name with ".ini" when empty.
  static QString resolveIniPath(const QString& iniFile);
  // "&1  letter.qvd": the accelerator number, two blanks, the name (or full path).
  static QString menuCaption(int number, const QString& path, bool fullPath);

private:
  QStringList m_files;
  unsigned m_maxFiles = kDefaultMaxFiles;
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
  Qt::CaseSensitivity m_case = Qt::CaseInsensitive;
#else
  Qt::CaseSensitivity m_case = Qt::CaseSensitive;
#endif
};

} // namespace qv
