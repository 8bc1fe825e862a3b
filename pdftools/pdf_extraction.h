// Extract from PDF without the window: the names of one extraction, the argument lists of poppler's pdfimages
// and pdftohtml, and the run of both tools one after the other. Shared by the extraction dialog and
// quorvale-cli pdf extract-content. No widgets.
//
// The tools run from the system, each password one argument, in a private folder made for the run below the
// temporary folder; the page is written there under a relative name, so its picture links stay relative, and
// everything the tools wrote then moves into the work folder. Both tools exit 0 even when they wrote nothing:
// what counts is the files they left.
#pragma once

#include "platform/shell/process_runner.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

namespace qv::pdftools {

// The files of one extraction. For report.pdf in the base folder /x/Extract/: /x/Extract/report/,
// /x/Extract/report/report and /x/Extract/report/report.html.
struct ExtractionPaths {
  QString workFolder; // ends with "/"
  QString imageRoot;  // what the picture names start with
  QString htmlPath;   // the page
};

// The PDF's name without its last extension ("my.report.pdf" gives "my.report").
QString extractionName(const QString& pdfPath);
ExtractionPaths extractionPaths(const QString& baseFolder, const QString& pdfPath);
// The extraction folder in use: `pdfExtractFolder` when that folder exists, otherwise `appDataFolder`; with a
// trailing "/".
QString extractionBaseFolder(const QString& pdfExtractFolder, const QString& appDataFolder);
// The work folder as Execute makes it: created with its parents, or the base folder itself when that fails. The
// files in it (not its sub-folders) are deleted, unless it is the base folder.
ExtractionPaths prepareWorkFolder(const QString& baseFolder, const QString& pdfPath);

struct ExtractionPasswords {
  QString owner; // empty: not given
  QString user;
};

// "-f 1 -q [-opw O] [-upw U] PDF ROOT" and "-f 1 -q -p -noframes -zoom 1 [-opw O] [-upw U] PDF PAGE". The PDF
// is made absolute and an output name that starts with "-" gets "./", so no file name reads as an option.
QStringList imageToolArguments(const QString& pdfPath, const QString& imageRoot, const ExtractionPasswords& passwords);
QStringList htmlToolArguments(const QString& pdfPath, const QString& htmlPath, const ExtractionPasswords& passwords);

// The number of "*.ppm" files in the folder.
int countPpmImages(const QString& folder);

// The programs run; names are looked up on PATH.
struct ExtractionTools {
  QString imageTool = QStringLiteral("pdfimages");
  QString htmlTool = QStringLiteral("pdftohtml");
};

struct ExtractionRequest {
  QString pdfPath;
  QString baseFolder;
  ExtractionPasswords passwords;
  QString tempFolder; // the run's private folder is made below it; the system's when empty
};

enum class ExtractionPhase { ImageToolStarting, ImageToolRunning, HtmlToolStarting, HtmlToolRunning };

enum class ExtractionOutcome {
  Extracted,     // the page is in the work folder
  NoPage,        // the tools ran but wrote no page (a wrong password, a damaged file)
  FailedToStart, // a tool could not be started
  Cancelled,     // stopped by cancel(); nothing of the run was kept
};

struct ExtractionResult {
  ExtractionOutcome outcome = ExtractionOutcome::NoPage;
  ExtractionPaths paths;
  QString htmlFile;   // the page, when it was written
  int ppmCount = 0;   // "*.ppm" files in the work folder afterwards
  QStringList images; // the names of the pictures the image tool wrote, now in the work folder
  QString error;      // why, when no page came out
};

// Runs one extraction at a time; the signals come from the event loop.
class PdfContentExtractor : public QObject {
  Q_OBJECT
public:
  explicit PdfContentExtractor(QObject* parent = nullptr);
  ~PdfContentExtractor() override;
  void setTools(const ExtractionTools& tools) { m_tools = tools; }

  // Prepares the work folder and starts the image tool; false when a run is still going. finished follows.
  bool start(const ExtractionRequest& request);
  // Stops the tool that runs; finished follows with Cancelled.
  void cancel();
  bool isRunning() const { return m_running; }
  // The names of the run that started last.
  const ExtractionPaths& paths() const { return m_result.paths; }
  // Processes events until the run has finished; its result.
  ExtractionResult waitForResult();

Q_SIGNALS:
  void phaseChanged(qv::pdftools::ExtractionPhase phase);
  void finished(const qv::pdftools::ExtractionResult& result);

private:
  void startHtmlTool();
  void collect(const QString& startError);
  void finish(ExtractionOutcome outcome, const QString& error);
  QString runFile(const QString& name) const;

  ExtractionTools m_tools;
  ExtractionRequest m_request;
  ExtractionResult m_result;
  std::unique_ptr<QTemporaryDir> m_runFolder; // before the runners: they stop their tools before it goes
  shell::ProcessRunner m_imageRunner;
  shell::ProcessRunner m_htmlRunner;
  QStringList m_imageFiles; // what the image tool left in the run folder
  bool m_running = false;
  bool m_cancelled = false;
};

} // namespace qv::pdftools
