// Tools › Image Manager: the long-lived manager made at start-up is shown modally; it keeps its folder, file
// and options between showings.
#include "app/main_window.h"

#include "imagetools/image_manager_window.h"

namespace qv::app {

void MainWindow::showImageManager()
{
  if (m_imageManager)
    m_prompts->runDialog(*m_imageManager);
}

void MainWindow::showImagesOf(const QString& folder)
{
  if (!m_imageManager) { // a main window made without the start-up (tests, tools): the desktop's file manager
    m_openUrl(folder);
    return;
  }
  m_imageManager->setCurrentFolder(folder);
  m_prompts->runDialog(*m_imageManager);
}

} // namespace qv::app
