// The PDF wizard window: choose an operation (merge, insert/append, extract, stamp, delete), its files and
// pages step by step, then save the result. A thin window over pdfkit::PdfDocument and the titles of
// pdf_operations.h; the step rules live here because they are what the window shows.
//
// Dialogs it opens (file choice, password prompt, error boxes) go through PdfWizardServices, so tests drive it
// without modal windows. Its controls keep their given names as objectName (Edit1, btnNext, lstFiles, …).
#pragma once

#include "platform/pdfkit/pdf_document.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;

namespace qv::pdftools {

class PasswordDialog;

struct PdfWizardServices {
  std::function<QString(QWidget* parent)> chooseOpenFile; // empty when cancelled
  std::function<QString(QWidget* parent)> chooseSaveFile; // empty when cancelled
  std::function<bool(QWidget* parent, QString* password)> askPassword;
  std::function<void(QWidget* parent, const QString& text)> showError;
};

class PdfWizard : public QDialog {
  Q_OBJECT
public:
  enum Step { StepStart = 0, StepSelect = 1, StepMerge = 3, StepInsert = 4, StepExtract = 5, StepStamp = 6,
              StepDelete = 7, StepSaveAs = 8, StepFinished = 9 };
  enum Operation { Merge = 1, InsertAppend, Extract, Stamp, Delete };

  // `prompt` is the run's password prompt (it outlives the wizard); null asks through a new one each time.
  explicit PdfWizard(PasswordDialog* prompt, QWidget* parent = nullptr);
  ~PdfWizard() override;
  const PdfWizardServices& services() const { return m_services; }
  void setServices(const PdfWizardServices& services) { m_services = services; }

  int step() const { return m_step; }
  int operation() const { return m_operation; }
  int selectedRow() const { return m_selectedRow; }
  QString sourcePassword() const { return m_sourcePassword; }
  QString insertPassword() const { return m_insertPassword; }
  bool isNextVisible() const;
  bool isBackVisible() const;

  // The handlers, named for what they do.
  void next();
  void back();
  void exitWizard();
  void chooseOperation(int index);
  void selectSource();
  void addFile();
  void removeFile();
  void moveFileUp();
  void moveFileDown();
  void selectFileRow(int row); // 1-based
  void selectInsertFile();
  void selectExtractFile();
  void saveAs();

protected:
  void showEvent(QShowEvent* event) override;

private:
  QWidget* buildStart();
  QWidget* buildSelect();
  QWidget* buildMerge();
  QWidget* buildInsert();
  QWidget* buildExtract();
  QWidget* buildStamp();
  QWidget* buildDelete();
  QWidget* buildSaveAs();
  QWidget* buildFinished();
  void showStep(int step);
  void applyPageRule();
  void setNextVisible(bool visible);
  int fileCount() const;
  void renumberFiles();
  void updateRangeEdits();
  void updateCustomEdits();
  void refillFontSizes();
  bool applyStamp();
  void carryOut();
  void closeDocuments();
  bool answerPassword(pdfkit::PdfDocument* asking, pdfkit::PasswordAsker asker, QString* password);
  void showProgress(int percent);
  void showError(const QString& text);

  PasswordDialog* m_prompt;
  PdfWizardServices m_services;
  pdfkit::PdfDocument m_doc1;
  pdfkit::PdfDocument m_doc2;
  int m_step = StepStart;
  int m_operation = Merge;
  int m_selectedRow = 1;
  QString m_sourcePassword;
  QString m_insertPassword;

  QStackedWidget* m_pages;
  QHash<int, QWidget*> m_pageOfStep;
  QButtonGroup* m_operationGroup;
  QLineEdit* m_sourceEdit;
  QTableWidget* m_files;
  QPushButton* m_removeFiles;
  QToolButton* m_moveUp;
  QToolButton* m_moveDown;
  QRadioButton* m_allPages;
  QRadioButton* m_somePages;
  QLineEdit* m_pagesEdit;
  QLineEdit* m_insertFromEdit;
  QRadioButton* m_append;
  QRadioButton* m_insertAfter;
  QLineEdit* m_insertAfterEdit;
  QLineEdit* m_extractFromEdit;
  QLineEdit* m_extractRangeEdit;
  QLabel* m_totalPages;
  QLineEdit* m_caption;
  QLineEdit* m_angle;
  QFontComboBox* m_font;
  QComboBox* m_fontSize;
  QPushButton* m_fontColor;
  QComboBox* m_renderingMode;
  QPushButton* m_strokeColor;
  QComboBox* m_units;
  QButtonGroup* m_horizontal;
  QButtonGroup* m_vertical;
  QLineEdit* m_x;
  QLineEdit* m_y;
  QLineEdit* m_deleteRange;
  QLineEdit* m_outputEdit;
  QLabel* m_status;
  QProgressBar* m_progress;
  QPushButton* m_backButton;
  QPushButton* m_nextButton;
  QPushButton* m_exitButton;
};

} // namespace qv::pdftools
