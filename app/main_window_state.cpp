// MainWindow's stored and derived state: the toolbar layout and window placement kept through settings/window_state,
// clip margins, and the view toggles of the toolbars and the status bar.
#include "app/main_window.h"

#include "platform/editor/rich_view_edit.h"
#include "settings/window_state.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace qv::app {

namespace {

// Version of Qt's layout blob; a blob of another version is not restored.
constexpr int kLayoutVersion = 1;
// The window's size when no placement is stored yet (the menu bar's height comes on top), and the smallest
// stored size it takes.
constexpr QSize kDefaultClientSize(681, 426);
constexpr QSize kMinimumStoredSize(200, 150);

qv::ToolbarDock dockOf(Qt::ToolBarArea area)
{
  switch (area) {
  case Qt::LeftToolBarArea:
    return qv::ToolbarDock::Left;
  case Qt::RightToolBarArea:
    return qv::ToolbarDock::Right;
  case Qt::BottomToolBarArea:
    return qv::ToolbarDock::Bottom;
  default:
    return qv::ToolbarDock::Top;
  }
}

Qt::ToolBarArea areaOf(qv::ToolbarDock dock)
{
  switch (dock) {
  case qv::ToolbarDock::Left:
    return Qt::LeftToolBarArea;
  case qv::ToolbarDock::Right:
    return Qt::RightToolBarArea;
  case qv::ToolbarDock::Bottom:
    return Qt::BottomToolBarArea;
  case qv::ToolbarDock::Top:
    return Qt::TopToolBarArea;
  }
  return Qt::TopToolBarArea;
}

} // namespace

QList<QToolBar*> MainWindow::toolbars() const
{
  return {m_operationsBar, m_fontBar, m_formattingBar, m_editorBar, m_tableBar, m_tableBordersBar};
}

// The whole layout (rows, positions, floating) as Qt's state blob; dock and visibility per toolbar as well,
// readable by hand and the fall-back when the blob does not restore.
void MainWindow::saveToolbarLayout()
{
  qv::ToolbarLayout layout;
  layout.state = saveState(kLayoutVersion);
  for (QToolBar* bar : toolbars())
    layout.toolbars << qv::StoredToolbar{bar->objectName(), !bar->isHidden(), dockOf(toolBarArea(bar)), bar->isFloating()};
  qv::writeToolbarLayout(layout);
}

void MainWindow::loadToolbarLayout()
{
  QStringList names;
  for (QToolBar* bar : toolbars())
    names << bar->objectName();
  const qv::ToolbarLayout layout = qv::readToolbarLayout(names);
  if (!layout.state.isEmpty() && restoreState(layout.state, kLayoutVersion))
    return;
  for (const qv::StoredToolbar& stored : layout.toolbars) {
    QToolBar* bar = nullptr;
    for (QToolBar* candidate : toolbars())
      if (candidate->objectName() == stored.name)
        bar = candidate;
    if (!bar)
      continue;
    if (stored.dock)
      addToolBar(areaOf(*stored.dock), bar);
    bar->setVisible(stored.visible);
  }
}

void MainWindow::restorePlacement()
{
  const std::optional<qv::WindowPlacement> stored = qv::readWindowPlacement();
  if (!stored) {
    // Three quarters of the screen: room for the toolbars in one row each without covering the desktop.
    QSize size = kDefaultClientSize + QSize(0, menuBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect available = screen->availableGeometry();
      size = size.expandedTo(available.size() * 3 / 4).boundedTo(available.size());
      resize(size);
      move(available.center() - rect().center());
    } else {
      resize(size);
    }
    return;
  }
  resize(stored->geometry.size().expandedTo(kMinimumStoredSize));
  move(stored->geometry.topLeft());
  if (stored->maximized)
    setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::savePlacement()
{
  qv::writeWindowPlacement({normalGeometry().isValid() ? normalGeometry() : geometry(), isMaximized()});
}

QWidget* MainWindow::barForTag(ViewTag tag) const
{
  switch (tag) {
  case ViewTag::StatusBar:
    return statusBar();
  case ViewTag::FileOperations:
    return m_operationsBar;
  case ViewTag::Table:
    return m_tableBar;
  case ViewTag::TableBorders:
    return m_tableBordersBar;
  case ViewTag::Font:
    return m_fontBar;
  case ViewTag::Formatting:
    return m_formattingBar;
  case ViewTag::Editor:
    return m_editorBar;
  }
  return nullptr;
}

void MainWindow::updateToolbarChecks()
{
  for (const char* name : {"StatusBar2", "FileOperations1", "Table1", "TableBorders1", "Font2", "Formatting1", "Editor1"}) {
    QAction* a = item(QLatin1String(name));
    a->setChecked(!barForTag(ViewTag(a->data().toInt()))->isHidden());
  }
}

void MainWindow::toggleViewable()
{
  auto* a = qobject_cast<QAction*>(sender());
  if (!a)
    return;
  QWidget* bar = barForTag(ViewTag(a->data().toInt()));
  if (!bar)
    return;
  bar->setVisible(bar->isHidden());
  a->setChecked(!bar->isHidden());
}

void MainWindow::restoreClipping()
{
  const std::optional<bool> clipping = qv::readClipping();
  if (!clipping)
    return;
  m_clipMargins = *clipping;
  item(QStringLiteral("ClipPrintMargins"))->setChecked(m_clipMargins);
}

void MainWindow::toggleClipPrintMargins()
{
  m_clipMargins = item(QStringLiteral("ClipPrintMargins"))->isChecked();
  qv::writeClipping(m_clipMargins);
}

void MainWindow::toggleLiveSpelling()
{
  applyLiveSpelling();
}

} // namespace qv::app
