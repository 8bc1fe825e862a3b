// The Extract from PDF dialog. Widgets; the tool runs are PdfContentExtractor's.
#include "pdftools/pdf_extract_dialog.h"

#include "settings/language_entries.h"
#include "settings/language_table.h"
#include "settings/preferences.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

namespace qv::pdftools {

namespace {

// Texts of the state label; kNoneSelected also fills the file label whenever no PDF is chosen.
const QString kNoneSelected = QStringLiteral("<none selected>");
const QString kPaused = QStringLiteral("<Paused>");
const QString kReady = QStringLiteral("<Ready>");
const QString kAnalyzing = QStringLiteral("<Analyzing>");
const QString kWorking = QStringLiteral("<Working>");
const QString kError = QStringLiteral("<Error>");
const QString kFinished = QStringLiteral("<Finished>");

// Sets the object name and returns the same widget, so creating and naming fit in one expression.
template <typename W>
W* named(W* widget, const char* name)
{
  widget->setObjectName(QLatin1String(name));
  return widget;
}

// A word-wrapping label for the long notes that localize() fills in.
QLabel* note(QWidget* parent, const char* name)
{
  auto* label = named(new QLabel(parent), name);
  label->setWordWrap(true);
  return label;
}

} // namespace

PdfExtractDialog::PdfExtractDialog(const QString& pdfExtractFolder, const QString& tempFolder, QWidget* parent)
    : QDialog(parent), m_tempFolder(tempFolder)
{
  setObjectName(QStringLiteral("frmExtract"));
  setWindowTitle(QStringLiteral("Pdf Extractor"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
                 | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  // The work folder starts at the base folder, so countPpmImages() and viewImages() have a folder
  // before any run.
  m_baseFolder = extractionBaseFolder(pdfExtractFolder, SystemFolders::fromSystem().appData);
  m_workFolder = m_baseFolder;

  // Desktop defaults for the file chooser and the image viewer; both are called only through
  // m_services.
  m_services.choosePdfFile = [](QWidget* p) {
    return QFileDialog::getOpenFileName(p, QStringLiteral("Open PDF File"), QString(),
                                        QStringLiteral("PDF Files (*.pdf)"));
  };
  m_services.viewImages = [](QWidget*, const QString& folder) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); // a file manager that does not start is no error
  };

  m_noteLabel = note(this, "Label1");
  m_loadButton = named(new QPushButton(QStringLiteral("PDF File"), this), "LoadBtn");
  m_pdfLabel = named(new QLabel(kNoneSelected, this), "PdfLabel");
  m_userPasswordCaption = named(new QLabel(QStringLiteral("User Password (if any)"), this), "Label2");
  m_ownerPasswordCaption = named(new QLabel(QStringLiteral("Owner Password (if any)"), this), "Label3");
  m_userPassword = named(new QLineEdit(this), "UserPass");
  m_ownerPassword = named(new QLineEdit(this), "OwnerPass");
  m_stateLabel = named(new QLabel(kPaused, this), "LabelInfo");
  m_executeButton = named(new QPushButton(QStringLiteral("Execute"), this), "ExecuteBtn");
  m_cancelButton = named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn");
  m_picturesNote = note(this, "Label4");
  m_viewButton = named(new QPushButton(QStringLiteral("View Images"), this), "ppMViewBtn");
  m_exitButton = named(new QPushButton(QStringLiteral("Exit"), this), "BitBtn3");
  m_statusBar = named(new QStatusBar(this), "StatusBar1");
  m_statusBar->setSizeGripEnabled(false);
  // Execute is shown only once a file is chosen, and Cancel only while setBusy(true) is in effect.
  m_executeButton->hide();
  m_cancelButton->hide();
  // With auto-default off, Enter in a password edit presses neither Load nor Execute.
  m_loadButton->setAutoDefault(false);
  m_executeButton->setAutoDefault(false);

  auto* file = new QHBoxLayout;
  file->addWidget(m_loadButton);
  file->addWidget(m_pdfLabel, 1);
  auto* passwords = new QGridLayout;
  passwords->addWidget(m_userPasswordCaption, 0, 0);
  passwords->addWidget(m_ownerPasswordCaption, 0, 1);
  passwords->addWidget(m_userPassword, 1, 0);
  passwords->addWidget(m_ownerPassword, 1, 1);
  auto* run = new QHBoxLayout;
  run->addWidget(m_stateLabel, 1);
  run->addWidget(m_executeButton);
  run->addWidget(m_cancelButton);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(m_viewButton);
  bottom->addStretch(1);
  bottom->addWidget(m_exitButton);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 0);
  layout->addWidget(m_noteLabel);
  layout->addLayout(file);
  layout->addLayout(passwords);
  layout->addLayout(run);
  layout->addWidget(m_picturesNote);
  layout->addStretch(1);
  layout->addLayout(bottom);
  layout->addWidget(m_statusBar);
  setFixedSize(365, 305);

  connect(m_loadButton, &QPushButton::clicked, this, &PdfExtractDialog::choosePdfFile);
  connect(m_executeButton, &QPushButton::clicked, this, &PdfExtractDialog::execute);
  connect(m_cancelButton, &QPushButton::clicked, this, &PdfExtractDialog::cancelExtraction);
  connect(m_viewButton, &QPushButton::clicked, this, &PdfExtractDialog::viewImages);
  // Exit goes through done(), which cancels a running extraction first.
  connect(m_exitButton, &QPushButton::clicked, this, &QDialog::reject);
  // The progress and the end of a run reach the dialog only through these two signals.
  connect(&m_extractor, &PdfContentExtractor::phaseChanged, this, &PdfExtractDialog::showPhase);
  connect(&m_extractor, &PdfContentExtractor::finished, this, &PdfExtractDialog::showResult);
}

PdfExtractDialog::~PdfExtractDialog()
{
  // Restores the normal cursor if a busy cursor is still set.
  setBusy(false);
}

QString PdfExtractDialog::stateText() const
{
  return m_stateLabel->text();
}

QString PdfExtractDialog::statusText() const
{
  return m_statusBar->currentMessage();
}

void PdfExtractDialog::showEvent(QShowEvent* event)
{
  QDialog::showEvent(event);
  // A spontaneous show, such as restoring from minimized, keeps the chosen file and typed
  // passwords; only a show from code relocalizes and resets.
  if (event->spontaneous())
    return;
  localize();
  resetChoice();
}

void PdfExtractDialog::localize()
{
  const LanguageTable& t = LanguageTable::shared();
  m_userPasswordCaption->setText(t.text(lang::UserPassword));
  m_ownerPasswordCaption->setText(t.text(lang::OwnerPassword));
  m_noteLabel->setText(t.text(lang::PdfExtractorNote));
  m_picturesNote->setText(t.text(lang::NonDctImagesNote));
  m_exitButton->setText(t.text(lang::Exit));
  m_executeButton->setText(t.text(lang::Execute));
  m_viewButton->setText(t.text(lang::ViewImages));
  m_cancelButton->setText(t.text(lang::Cancel));
}

void PdfExtractDialog::resetChoice()
{
  // While an extraction runs, the labels and fields describing it are left as they are.
  if (m_extractor.isRunning())
    return;
  m_pdfLabel->setText(kNoneSelected);
  m_stateLabel->setText(kPaused);
  m_executeButton->hide();
  m_pdfPath.clear();
  m_userPassword->clear();
  m_ownerPassword->clear();
  m_htmlFileName.clear();
}

void PdfExtractDialog::choosePdfFile()
{
  if (m_extractor.isRunning())
    return;
  const QString chosen = m_services.choosePdfFile(this);
  // An empty result means the chooser was cancelled; the earlier choice stays.
  if (chosen.isEmpty())
    return;
  m_pdfPath = chosen;
  // Drops the status message from the previous run.
  m_statusBar->clearMessage();
  m_pdfLabel->setText(QFileInfo(chosen).fileName());
  m_executeButton->show();
  m_stateLabel->setText(kReady);
}

void PdfExtractDialog::execute()
{
  if (m_pdfPath.isEmpty() || m_extractor.isRunning())
    return;
  m_loadButton->setEnabled(false);
  m_executeButton->hide();
  m_stateLabel->setText(kAnalyzing);
  // Draws the label at once instead of waiting for the event loop.
  m_stateLabel->repaint();
  setBusy(true);
  ExtractionRequest request;
  request.pdfPath = m_pdfPath;
  request.baseFolder = m_baseFolder;
  // The owner password goes first, the user password second.
  request.passwords = {m_ownerPassword->text(), m_userPassword->text()};
  request.tempFolder = m_tempFolder;
  m_extractor.start(request);
  // Read after start(): m_workFolder is where countPpmImages() looks, and m_htmlFileName starts as
  // the image root until showPhase() or showResult() replaces it.
  m_workFolder = m_extractor.paths().workFolder;
  m_htmlFileName = m_extractor.paths().imageRoot;
}

void PdfExtractDialog::showPhase(ExtractionPhase phase)
{
  switch (phase) {
  case ExtractionPhase::ImageToolStarting:
    m_stateLabel->setText(kAnalyzing);
    return;
  case ExtractionPhase::ImageToolRunning:
    m_stateLabel->setText(kWorking);
    return;
  case ExtractionPhase::HtmlToolStarting:
  case ExtractionPhase::HtmlToolRunning:
    m_htmlFileName = m_extractor.paths().htmlPath;
    m_stateLabel->setText(kAnalyzing);
    // The busy cursor is set only once per run, in the HTML phases; setBusy(false) clears it.
    if (!m_busyCursor) {
      m_busyCursor = true;
      setCursor(Qt::BusyCursor);
    }
    return;
  }
}

void PdfExtractDialog::showResult(const ExtractionResult& result)
{
  setBusy(false);
  m_loadButton->setEnabled(true);
  m_htmlFileName = result.htmlFile;
  switch (result.outcome) {
  // The file and passwords are kept and Execute is shown again, so the same file can be run again.
  case ExtractionOutcome::Cancelled:
    m_stateLabel->setText(kReady);
    m_executeButton->show();
    break;
  // Execute stays hidden although m_pdfPath is kept; the Load button, enabled again above, must
  // pick a file to show it again.
  case ExtractionOutcome::FailedToStart:
    m_stateLabel->setText(kError);
    m_executeButton->hide();
    m_statusBar->showMessage(result.error);
    break;
  case ExtractionOutcome::Extracted:
  // Both outcomes clear the choice and count the PPM images left in the work folder.
  case ExtractionOutcome::NoPage:
    m_executeButton->hide();
    m_pdfLabel->setText(kNoneSelected);
    m_pdfPath.clear();
    m_userPassword->clear();
    m_ownerPassword->clear();
    countPpmImages();
    // A run that wrote no page failed, whatever the tools' exit codes said.
    if (result.outcome == ExtractionOutcome::NoPage) {
      m_stateLabel->setText(kError);
      m_statusBar->showMessage(result.error);
    } else {
      m_stateLabel->setText(kFinished);
    }
    break;
  }
  // Emitted for every outcome, after the dialog has been updated.
  Q_EMIT extractionFinished(result);
}

void PdfExtractDialog::setBusy(bool busy)
{
  // Passwords and View Images are locked while busy, and Cancel is shown only then.
  m_cancelButton->setVisible(busy);
  m_viewButton->setEnabled(!busy);
  m_userPassword->setEnabled(!busy);
  m_ownerPassword->setEnabled(!busy);
  if (!busy && m_busyCursor) {
    m_busyCursor = false;
    unsetCursor();
  }
}

void PdfExtractDialog::cancelExtraction()
{
  // The dialog's controls change only when the extractor reports through its signals.
  m_extractor.cancel();
}

void PdfExtractDialog::countPpmImages()
{
  // For example, a count of 3 shows "PPM Images: 3"; a count of 0 clears the status bar.
  m_ppmCount = pdftools::countPpmImages(m_workFolder);
  if (m_ppmCount > 0)
    m_statusBar->showMessage(QStringLiteral("PPM Images: ") + QString::number(m_ppmCount));
  else
    m_statusBar->clearMessage();
}

void PdfExtractDialog::viewImages()
{
  if (m_extractor.isRunning())
    return;
  // Opens the work folder when the last count found PPM images there, otherwise the base folder.
  m_services.viewImages(this, m_ppmCount > 0 ? m_workFolder : m_baseFolder);
  // The count is taken again because the folder may have changed while it was open.
  countPpmImages();
  // The dialog becomes the active window again when the picture window is done with.
  resetChoice();
}

void PdfExtractDialog::done(int result)
{
  // A running extraction is cancelled before closing, and its HTML file name is dropped.
  if (m_extractor.isRunning()) {
    m_extractor.cancel();
    m_htmlFileName.clear();
  }
  QDialog::done(result);
}

} // namespace qv::pdftools
