// The program's start-up in its fixed order: picture classes, splash, application title, the action set,
// the main window and the four long-lived windows, then the message loop. Owns everything it creates;
// holds no logic of the windows themselves.
#pragma once

#include "platform/document/document_formats.h"

#include <QStringList>
#include <memory>

class QApplication;

namespace qv::editor {
class ActionSet;
}
namespace qv::pdf {
class PdfExportDialog;
}
namespace qv::imagetools {
class ImageManagerWindow;
}

namespace qv::app {

class MainWindowPrompts;
class AboutBox;
class MainWindow;
class PasswordDialog;

class Startup {
public:
  // parameters: the command line without the program name; formats: the table every window reads and writes
  // documents with (handed to the action set, which gives it to the editor).
  Startup(QStringList parameters, doc::DocumentFormats formats, std::shared_ptr<MainWindowPrompts> prompts = {});
  ~Startup();

  // Steps 0–3. The splash waits 500 ms unless QV_SKIP_SPLASH_DELAY is set (tests only).
  void createWindows();
  // Step 4: shows the main window (prepareFirstShow) and runs the message loop until it closes.
  int run();
  // Step 4 without the loop, for callers that run their own.
  void showMainWindow();

  MainWindow* mainWindow() const { return m_mainWindow.get(); }
  AboutBox* splash() const { return m_splash.get(); }
  AboutBox* aboutBox() const { return m_aboutBox.get(); }
  qv::pdf::PdfExportDialog* pdfExportDialog() const { return m_pdfExportDialog.get(); }
  qv::imagetools::ImageManagerWindow* imageManager() const { return m_imageManager.get(); }
  PasswordDialog* passwordDialog() const { return m_passwordDlg.get(); }
  qv::editor::ActionSet* actionSet() const { return m_actions.get(); }

private:
  QStringList m_parameters;
  doc::DocumentFormats m_formats;
  std::shared_ptr<MainWindowPrompts> m_prompts;
  std::unique_ptr<AboutBox> m_splash;
  std::unique_ptr<qv::editor::ActionSet> m_actions;
  std::unique_ptr<MainWindow> m_mainWindow;
  std::unique_ptr<qv::pdf::PdfExportDialog> m_pdfExportDialog;
  std::unique_ptr<AboutBox> m_aboutBox;
  std::unique_ptr<qv::imagetools::ImageManagerWindow> m_imageManager;
  std::unique_ptr<PasswordDialog> m_passwordDlg;
};

// Registers GIF and PNG as the document's picture classes; false when Qt lacks either reader.
bool registerPictureClasses();

} // namespace qv::app
