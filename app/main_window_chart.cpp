// Insert › Chart: the Chart Designer is made for each use; the picture it embeds goes in at the caret as an
// inline JPEG on the text baseline, at the chart's pixel size, as one undo step. A picture that cannot be read
// or inserted is passed over silently, and the file is deleted in every case.
#include "app/main_window.h"

#include "charts/chart_designer_window.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions_insert.h"
#include "platform/editor/rv_actions_resource.h"

#include <QFile>
#include <QFileInfo>

namespace qv::app {

void MainWindow::insertChart()
{
  qv::charts::ChartDesignerWindow window(this);
  window.setChartPictureFile(QString());
  m_prompts->runDialog(window);
  const QString picture = window.chartPictureFile();
  if (!picture.isEmpty() && QFileInfo::exists(picture)) {
    if (auto* insert = qobject_cast<qv::editor::InsertPictureAction*>(
            m_actions->action(QStringLiteral("rvActionInsertPicture1"))))
      insert->insertPicture(picture);
    QFile::remove(picture);
  }
  m_editor->setFocus();
}

} // namespace qv::app
