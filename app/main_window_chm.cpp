// Tools › Extract from Chm: the CHM window, created for each use and run modally through the window's prompts.
#include "app/main_window.h"
#include "chm/chm_window.h"
#include "platform/editor/rich_view_edit.h"
#include "settings/preferences.h"

namespace qv::app {

void MainWindow::extractFromChm()
{
  qv::chm::ChmWindow window(m_chmExtractFolder, qv::SystemFolders::fromSystem().appData, this);
  m_prompts->runDialog(window);
  m_editor->setFocus();
}

} // namespace qv::app
