// The File › Recent component: keeps the recent-files list, shows it as numbered items in a menu, reports
// clicks, and stores the list between runs. Uses QMenu; the list and its storage are in recent_file_list.
#pragma once

#include "settings/recent_file_list.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;

namespace qv {

// Owned by its parent (the main window). Set MaxFiles before RegPath/IniFile: setting either loads the list
// with the current limit. The list is saved when the component is destroyed (registry when RegPath is set,
// else the INI file); save errors are ignored. The owner menu may be destroyed first: it is then forgotten.
// Menu items it adds carry kMarkerTag in QAction::data(); it never removes any other item.
class MostRecentFiles : public QObject {
  Q_OBJECT
public:
  static constexpr int kMarkerTag = 0x0BAD1DEA;
  using FileEvent = std::function<void(MostRecentFiles* sender, const QString& fileName)>;
  // Shows the "no longer exists" information box; the default builds a QMessageBox.
  using MessageBox = std::function<void(const QString& caption, const QString& text)>;

  explicit MostRecentFiles(QObject* owner = nullptr);
  ~MostRecentFiles() override;

  unsigned MaxFiles() const { return m_list.maxFiles(); }
  void setMaxFiles(unsigned maxFiles); // clamped to 1 … 8
  bool ShowFullPath() const { return m_showFullPath; }
  void setShowFullPath(bool showFullPath);
  QMenu* OwnerMenuItem() const;
  void setOwnerMenuItem(QMenu* menu);
  int MenuPosition() const { return m_menuPosition; }
  void setMenuPosition(int position) { m_menuPosition = position; }
  QString IniFile() const { return m_iniFile; }
  void setIniFile(const QString& iniFile);
  QString RegPath() const { return m_regPath; }
  void setRegPath(const QString& regPath);
  void setOnMenuClick(FileEvent handler) { m_onMenuClick = std::move(handler); }
  void setOnFileNotExist(FileEvent handler) { m_onFileNotExist = std::move(handler); }
  void setMessageBox(MessageBox show) { m_messageBox = std::move(show); }
  // Case-insensitive look-ups match "A.qvd" and "a.qvd"; the default follows the platform's file system.
  void setPathCaseSensitivity(Qt::CaseSensitivity cs) { m_list.setCaseSensitivity(cs); }

  QStringList files() const { return m_list.files(); }

  void AddFile(const QString& fileName);
  void RebuildMenu();
  void MenuItemClick(QAction* sender);

  void LoadFromRegistry();
  void SaveToRegistry();
  void LoadFromIni();
  void SaveToIni();

private:
  static bool isMarked(const QAction* action);
  QAction* newMarkedAction(bool separator);
  void insertAt(int position, QAction* action);
  int entryNumberOf(QAction* sender) const;
  void reportMissing(const QString& fileName);

  RecentFileList m_list;
  QPointer<QMenu> m_owner;
  bool m_showFullPath = false;
  int m_menuPosition = 0;
  QString m_iniFile;
  QString m_regPath;
  FileEvent m_onMenuClick;
  FileEvent m_onFileNotExist;
  MessageBox m_messageBox;
};

} // namespace qv
