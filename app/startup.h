// The program's start-up in its fixed order: picture classes, splash, application title, the action set,
// the main window and the four long-lived windows, then the message loop. Owns everything it creates;
// holds no logic of the windows themselves.
#pragma once

#include "platform/document/document_formats.h"

#include <QStringList>
#include <memory>

class QApplication;

namespace qv::editor {
class TrvActionsResource;
}

namespace qv::app {

class MainWindowPrompts;
class TAboutBox;
class TForm3;
class TfrmPDF;
class TppmForm;
class TPasswordDlg;

class Startup {
public:
  // parameters: the command line without the program name; formats: the table every window reads and writes
  // documents with (handed to the action set, which gives it to the editor).
  Startup(QStringList parameters, doc::DocumentFormats formats, std::shared_ptr<MainWindowPrompts> prompts = {});
  ~Startup();

  // Steps 0–3. The splash waits 500 ms unless QV_SKIP_SPLASH_DELAY is set (tests only).
  void createWindows();
  // Step 4: shows the main window (FormShow) and runs the message loop until it closes.
  int run();
  // Step 4 without the loop, for callers that run their own.
  void showMainWindow();

  TForm3* Form3() const { return m_form3.get(); }
  TAboutBox* splash() const { return m_splash.get(); }
  TAboutBox* AboutBox() const { return m_aboutBox.get(); }
  TfrmPDF* frmPDF() const { return m_frmPDF.get(); }
  TppmForm* ppmForm() const { return m_ppmForm.get(); }
  TPasswordDlg* PasswordDlg() const { return m_passwordDlg.get(); }
  qv::editor::TrvActionsResource* rvActionsResource() const { return m_actions.get(); }

private:
  QStringList m_parameters;
  doc::DocumentFormats m_formats;
  std::shared_ptr<MainWindowPrompts> m_prompts;
  std::unique_ptr<TAboutBox> m_splash;
  std::unique_ptr<qv::editor::TrvActionsResource> m_actions;
  std::unique_ptr<TForm3> m_form3;
  std::unique_ptr<TfrmPDF> m_frmPDF;
  std::unique_ptr<TAboutBox> m_aboutBox;
  std::unique_ptr<TppmForm> m_ppmForm;
  std::unique_ptr<TPasswordDlg> m_passwordDlg;
};

// Registers GIF and PNG as the document's picture classes; false when Qt lacks either reader.
bool registerPictureClasses();

} // namespace qv::app
