// A folder list in the manner of a drive-and-folder picker: the folders from the root down to the current one,
// then the current folder's subfolders. Activating an entry (double click, Enter) opens it.
#pragma once

#include <QListWidget>

namespace qv::imagetools {

class DirectoryListBox : public QListWidget {
  Q_OBJECT
public:
  explicit DirectoryListBox(QWidget* parent = nullptr);
  QString directory() const { return m_directory; }
  // Shows `path` (made absolute and clean); emits directoryChanged when it differs from the one shown.
  void setDirectory(const QString& path);

Q_SIGNALS:
  void directoryChanged(const QString& path);

private:
  void rebuild();
  QString m_directory;
};

} // namespace qv::imagetools
