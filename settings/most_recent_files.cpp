// File › Recent menu maintenance and click handling over RecentFileList.
#include "settings/most_recent_files.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

namespace qv {

MostRecentFiles::MostRecentFiles(QObject* owner) : QObject(owner) {}

MostRecentFiles::~MostRecentFiles()
{
  // The save target is chosen by RegPath at destruction time.
  if (m_regPath.isEmpty())
    SaveToIni();
  else
    SaveToRegistry();
}

void MostRecentFiles::setMaxFiles(unsigned maxFiles)
{
  const unsigned before = m_list.maxFiles();
  m_list.setMaxFiles(maxFiles);
  // The comparison uses the clamped limit, so repeating an out-of-range value does not rebuild the
  // menu again.
  if (m_list.maxFiles() != before)
    RebuildMenu();
}

void MostRecentFiles::setShowFullPath(bool showFullPath)
{
  if (showFullPath == m_showFullPath)
    return;
  m_showFullPath = showFullPath;
  RebuildMenu();
}

QMenu* MostRecentFiles::OwnerMenuItem() const
{
  return m_owner;
}

void MostRecentFiles::setOwnerMenuItem(QMenu* menu)
{
  m_owner = menu;
  RebuildMenu();
}

void MostRecentFiles::setIniFile(const QString& iniFile)
{
  m_iniFile = iniFile;
  // While RegPath is set, the registry stays the source of the list, so the INI file is not
  // loaded.
  if (m_regPath.isEmpty())
    LoadFromIni();
}

void MostRecentFiles::setRegPath(const QString& regPath)
{
  m_regPath = regPath;
  if (m_regPath.isEmpty())
    LoadFromIni();
  else
    LoadFromRegistry();
}

void MostRecentFiles::AddFile(const QString& fileName)
{
  // Without an owner menu the file is not recorded at all.
  if (!m_owner)
    return;
  if (m_list.addFile(fileName))
    RebuildMenu();
}

bool MostRecentFiles::isMarked(const QAction* action)
{
  // Non-integer data converts to 0, so only items carrying the tag count as marked.
  return action->data().toInt() == kMarkerTag;
}

QAction* MostRecentFiles::newMarkedAction(bool separator)
{
  // Items are parented to the menu, so destroying the menu deletes them.
  auto* action = new QAction(m_owner);
  action->setSeparator(separator);
  action->setData(kMarkerTag);
  return action;
}

void MostRecentFiles::insertAt(int position, QAction* action)
{
  const QList<QAction*> items = m_owner->actions();
  // A position past the end yields nullptr, and insertAction then appends the item.
  m_owner->insertAction(items.value(position, nullptr), action);
}

void MostRecentFiles::RebuildMenu()
{
  if (!m_owner)
    return;
  const QList<QAction*> items = m_owner->actions();
  for (auto it = items.crbegin(); it != items.crend(); ++it) {
    if (!isMarked(*it))
      continue;
    m_owner->removeAction(*it);
    // Deferred: the item being clicked may be among them.
    (*it)->deleteLater();
  }
  if (m_list.files().isEmpty())
    return;
  // For example, menu [Open, Save, Exit] with position 2 and two files becomes [Open, Save,
  // separator, 1, 2, separator, Exit]. No separator is added after a separator or at the top.
  int p = std::clamp(m_menuPosition, 0, int(m_owner->actions().size()));
  if (p > 0 && !m_owner->actions().at(p - 1)->isSeparator())
    insertAt(p++, newMarkedAction(/*separator=*/true));
  const QStringList& files = m_list.files();
  for (int i = 0; i < files.size(); ++i) {
    QAction* item = newMarkedAction(/*separator=*/false);
    item->setText(RecentFileList::menuCaption(i + 1, files.at(i), m_showFullPath));
    // The item is captured so that the click can be mapped back to its entry.
    connect(item, &QAction::triggered, this, [this, item] { MenuItemClick(item); });
    insertAt(p++, item);
  }
  const QList<QAction*> after = m_owner->actions();
  if (p < after.size() && !after.at(p)->isSeparator())
    insertAt(p, newMarkedAction(/*separator=*/true));
}

// The clicked item's entry index (0-based) counted from the first marked item, or -1.
int MostRecentFiles::entryNumberOf(QAction* sender) const
{
  const QList<QAction*> items = m_owner->actions();
  const int a = int(items.indexOf(sender));
  int f = -1;
  for (int i = 0; i < items.size() && f < 0; ++i) {
    if (isMarked(items.at(i)))
      f = i;
  }
  if (a < 0 || f < 0)
    return -1;
  // When the first marked item is the leading separator, it is not counted. For example, with the
  // separator at 2 and the sender at 4, the entry is 1. The trailing separator falls past the list
  // and gives -1.
  const int entry = items.at(f)->isSeparator() ? a - f - 1 : a - f;
  return entry < m_list.files().size() ? entry : -1;
}

void MostRecentFiles::MenuItemClick(QAction* sender)
{
  // Without a click handler, clicks are ignored, including clicks on files that no longer exist.
  if (!sender || !m_owner || !m_onMenuClick)
    return;
  const int entry = entryNumberOf(sender);
  if (entry < 0)
    return;
  const QString fileName = m_list.files().at(entry);
  if (QFileInfo::exists(fileName)) {
    // The list is reordered and the menu rebuilt before the handler runs. The deferred deletion in
    // RebuildMenu keeps the sender alive meanwhile.
    if (m_list.moveToTop(entry))
      RebuildMenu();
    m_onMenuClick(this, fileName);
    return;
  }
  reportMissing(fileName);
  m_list.removeAt(entry);
  RebuildMenu();
}

void MostRecentFiles::reportMissing(const QString& fileName)
{
  // The first choice is the not-exist handler, then the message-box hook, then a QMessageBox over
  // the parent's window.
  if (m_onFileNotExist) {
    m_onFileNotExist(this, fileName);
    return;
  }
  const QString caption = QApplication::applicationDisplayName();
  const QString text = QStringLiteral("The file ...\n\"%1\"\nno longer exists.").arg(fileName);
  if (m_messageBox) {
    m_messageBox(caption, text);
    return;
  }
  auto* form = qobject_cast<QWidget*>(parent());
  QMessageBox::information(form ? form->window() : nullptr, caption, text);
}

void MostRecentFiles::LoadFromRegistry()
{
  m_list.loadFromRegistry(m_regPath);
  RebuildMenu();
}

void MostRecentFiles::SaveToRegistry()
{
  m_list.saveToRegistry(m_regPath);
}

void MostRecentFiles::LoadFromIni()
{
  m_list.loadFromIni(RecentFileList::resolveIniPath(m_iniFile));
  RebuildMenu();
}

void MostRecentFiles::SaveToIni()
{
  m_list.saveToIni(RecentFileList::resolveIniPath(m_iniFile));
}

} // namespace qv
