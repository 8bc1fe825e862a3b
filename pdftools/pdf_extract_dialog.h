// The Extract from PDF dialog ("Pdf Extractor"): choose a PDF, give its passwords, run poppler's image and HTML
// tools (PdfContentExtractor) and show the state; the main window imports the page named by htmlFileName()
// after the dialog closed. The tools run while the dialog keeps painting; Cancel stops them.
//
// The file choice and View Images go through PdfExtractServices, so tests drive the dialog without other windows.
// Its controls keep their given names as objectName (PdfLabel, LabelInfo, UserPass, OwnerPass, LoadBtn,
// ExecuteBtn, ppMViewBtn, BitBtn3, StatusBar1), and Cancel is CancelBtn.
#pragma once

#include "pdftools/pdf_extraction.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace qv::pdftools {

struct PdfExtractServices {
  std::function<QString(QWidget* parent)> choosePdfFile;                 // empty when cancelled
  std::function<void(QWidget* parent, const QString& folder)> viewImages; // shows the pictures of a folder
};

class PdfExtractDialog : public QDialog {
  Q_OBJECT
public:
  // The base folder is `pdfExtractFolder` when it exists, else the user's application-data folder; each run's
  // private folder is made below `tempFolder`.
  PdfExtractDialog(const QString& pdfExtractFolder, const QString& tempFolder, QWidget* parent = nullptr);
  ~PdfExtractDialog() override;

  const PdfExtractServices& services() const { return m_services; }
  void setServices(const PdfExtractServices& services) { m_services = services; }
  void setTools(const ExtractionTools& tools) { m_extractor.setTools(tools); }

  QString baseFolder() const { return m_baseFolder; }
  QString workFolder() const { return m_workFolder; }
  // The page the main window imports: the image root while the image tool runs, the page from the start of the
  // HTML tool on, empty when nothing was extracted.
  QString htmlFileName() const { return m_htmlFileName; }
  void setHtmlFileName(const QString& path) { m_htmlFileName = path; }
  int ppmCount() const { return m_ppmCount; }
  QString stateText() const;
  QString statusText() const;
  bool isExtracting() const { return m_extractor.isRunning(); }

  // The handlers, named for what they do.
  // Back to the start: nothing chosen, no passwords, no page (each time the dialog is shown or a window opened
  // from it has closed).
  void resetChoice();
  void choosePdfFile();
  void execute();
  void cancelExtraction();
  void viewImages();
  void countPpmImages();

Q_SIGNALS:
  void extractionFinished(const qv::pdftools::ExtractionResult& result);

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

private:
  void localize();
  void showPhase(ExtractionPhase phase);
  void showResult(const ExtractionResult& result);
  void setBusy(bool busy);

  PdfExtractServices m_services;
  PdfContentExtractor m_extractor;
  QString m_baseFolder;
  QString m_workFolder;
  QString m_tempFolder;
  QString m_htmlFileName;
  QString m_pdfPath; // the open dialog's file name
  int m_ppmCount = 0;
  bool m_busyCursor = false;

  QLabel* m_pdfLabel = nullptr;
  QLabel* m_stateLabel = nullptr;
  QLabel* m_noteLabel = nullptr;
  QLabel* m_picturesNote = nullptr;
  QLabel* m_userPasswordCaption = nullptr;
  QLabel* m_ownerPasswordCaption = nullptr;
  QLineEdit* m_userPassword = nullptr;
  QLineEdit* m_ownerPassword = nullptr;
  QPushButton* m_loadButton = nullptr;
  QPushButton* m_executeButton = nullptr;
  QPushButton* m_cancelButton = nullptr;
  QPushButton* m_viewButton = nullptr;
  QPushButton* m_exitButton = nullptr;
  QStatusBar* m_statusBar = nullptr;
};

} // namespace qv::pdftools
