// The "CHM Decompiler" window: open a help file, list its streams with their sizes, save the selected one or
// every viewable one. A thin window over ChmChildExtractor, which runs chmlib in a child process; failures of
// any kind are lines in the window's Error Report, never message boxes.
//
// Its file dialogs and the final message go through ChmWindowServices, so tests drive it without modal windows.
// Controls keep their given names as objectName (ToolButton1, tbExportThis, SaveAllViewable, ToolButton4,
// lvItems, lbError, sbStatus).
#pragma once

#include "chm/chm_child.h"

#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QToolButton;
class QTreeWidget;

namespace qv::chm {

struct ChmWindowServices {
  std::function<QString(QWidget* parent)> chooseHelpFile;                            // empty when cancelled
  std::function<QString(QWidget* parent, const QString& proposed)> chooseSaveFile; // empty when cancelled
  std::function<void(QWidget* parent, const QString& text)> showMessage;
};

class ChmWindow : public QDialog {
  Q_OBJECT
public:
  // `extractFolder`: the preferred folder of extractions (ChmExtractFolder); `appData`: the user's
  // application-data folder, the fallback. The folder is created when missing.
  ChmWindow(const QString& extractFolder, const QString& appData, QWidget* parent = nullptr);

  const ChmWindowServices& services() const { return m_services; }
  void setServices(const ChmWindowServices& services) { m_services = services; }
  ChmChildExtractor& extractor() { return m_extractor; }
  QString baseFolder() const { return m_baseFolder; }
  QString saveFolder() const { return m_saveFolder; }
  // The status bar's panels: 0 the item count, 1 what is being done.
  QString statusText(int panel) const;

  // The handlers, named for what they do.
  void openHelpFile();
  void saveSelectedItem();
  void saveAllViewable();
  // The window's exception report: the message as a line of the Error Report.
  void reportError(const QString& message);

private:
  QWidget* buildToolBar();
  void fillList();
  void updateButtons();
  // Runs a handler; an exception escaping it is reported in the Error Report instead of the program's error box.
  void guarded(const std::function<void()>& handler);

  ChmWindowServices m_services;
  ChmChildExtractor m_extractor;
  QString m_baseFolder;
  QString m_saveFolder;

  QToolButton* m_openButton;
  QToolButton* m_exportButton;
  QToolButton* m_saveAllButton;
  QTreeWidget* m_items;
  QListWidget* m_errors;
  QLabel* m_statusItems;
  QLabel* m_statusAction;
};

} // namespace qv::chm
