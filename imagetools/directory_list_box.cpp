// The folder list of the gallery window.
#include "imagetools/directory_list_box.h"

#include <QDir>
#include <QFileInfo>

namespace qv::imagetools {

DirectoryListBox::DirectoryListBox(QWidget* parent)
    : QListWidget(parent)
{
  // Each item holds its full path under Qt::UserRole, so activating any entry, ancestor or
  // subfolder, goes through setDirectory and rebuilds the list around it.
  connect(this, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { setDirectory(item->data(Qt::UserRole).toString()); });
}

void DirectoryListBox::setDirectory(const QString& path)
{
  // A relative path resolves against the working directory, and cleaning turns "a/../b" into "b",
  // so the same folder compares equal and neither rebuilds the list nor emits.
  const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  if (clean == m_directory)
    return;
  m_directory = clean;
  rebuild();
  Q_EMIT directoryChanged(m_directory);
}

void DirectoryListBox::rebuild()
{
  clear();
  QStringList chain;
  // cdUp fails at the root, so prepending gives the chain from the root down: "/a/b" gives "/",
  // "/a", "/a/b".
  for (QDir d(m_directory);; ) {
    chain.prepend(d.absolutePath());
    if (!d.cdUp())
      break;
  }
  const auto add = [this](const QString& path, int depth) {
    // A root has no file name, so it shows its native path, such as "C:\"; each level is indented
    // two spaces.
    const QString name = QFileInfo(path).fileName().isEmpty() ? QDir::toNativeSeparators(path) : QFileInfo(path).fileName();
    auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, this);
    item->setData(Qt::UserRole, path);
    return item;
  };
  for (int depth = 0; depth < chain.size(); ++depth) {
    QListWidgetItem* item = add(chain[depth], depth);
    if (depth + 1 == chain.size()) {
      QFont bold = font();
      bold.setBold(true);
      item->setFont(bold);
      setCurrentItem(item);
    }
  }
  const QDir current(m_directory);
  // Subfolders go one level deeper than the current folder, sorted by name with case ignored.
  for (const QFileInfo& sub : current.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
    add(sub.absoluteFilePath(), int(chain.size()));
}

} // namespace qv::imagetools
