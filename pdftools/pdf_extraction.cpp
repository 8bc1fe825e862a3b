// Extract from PDF's names, argument lists and tool runs; see the header.
#include "pdftools/pdf_extraction.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace qv::pdftools {

namespace {

// Turns native separators into "/", cleans the path and ends it with one "/": "C:\x\Extract" gives
// "C:/x/Extract/", and "/x/Extract/" stays "/x/Extract/" because cleanPath first drops the
// trailing slash.
QString withSlash(const QString& folder)
{
  const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(folder));
  return clean.endsWith(QLatin1Char('/')) ? clean : clean + QLatin1Char('/');
}

// A name the tools cannot take for an option.
QString outputArgument(const QString& name)
{
  // "-scan" becomes "./-scan", which still names the same file in the tool's working folder; any
  // other name is passed unchanged.
  return name.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + name : name;
}

// Owner password before user password, each as a single list element after its flag, so spaces or
// quotes inside a password need no quoting; an empty password leaves its flag out.
QStringList passwordArguments(const ExtractionPasswords& passwords)
{
  QStringList out;
  if (!passwords.owner.isEmpty())
    out << QStringLiteral("-opw") << passwords.owner;
  if (!passwords.user.isEmpty())
    out << QStringLiteral("-upw") << passwords.user;
  return out;
}

QStringList filesIn(const QString& folder)
{
  // Plain files only, hidden and system ones included, sorted by name; sub-folders and the "." and
  // ".." entries are never listed, so callers that delete or move these names leave folders alone.
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

QString extractionName(const QString& pdfPath)
{
  return QFileInfo(pdfPath).completeBaseName();
}

ExtractionPaths extractionPaths(const QString& baseFolder, const QString& pdfPath)
{
  const QString name = extractionName(pdfPath);
  // "..pdf" and "...pdf" would name the base folder or its parent, whose files the extraction deletes.
  const bool ownFolder = !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..");
  ExtractionPaths p;
  // For report.pdf below /x/Extract/ this gives /x/Extract/report/; with a refused name the base
  // folder itself is used and the picture root and page lie directly in it.
  p.workFolder = ownFolder ? withSlash(baseFolder) + name + QLatin1Char('/') : withSlash(baseFolder);
  p.imageRoot = p.workFolder + name;
  p.htmlPath = p.workFolder + name + QStringLiteral(".html");
  return p;
}

QString extractionBaseFolder(const QString& pdfExtractFolder, const QString& appDataFolder)
{
  // A path that exists but is a file, not a folder, also falls back to the application-data
  // folder.
  if (!pdfExtractFolder.isEmpty() && QFileInfo(pdfExtractFolder).isDir())
    return withSlash(pdfExtractFolder);
  return withSlash(appDataFolder);
}

ExtractionPaths prepareWorkFolder(const QString& baseFolder, const QString& pdfPath)
{
  ExtractionPaths p = extractionPaths(baseFolder, pdfPath);
  const QString base = withSlash(baseFolder);
  // The base folder is returned at once, so the delete loop below can never empty it.
  if (p.workFolder == base)
    return p;
  // mkpath also succeeds when the folder already exists; the isDir check then rejects a path that
  // is taken by a file. On either failure the names move into the base folder and the function
  // returns before any file is removed.
  if (!QDir().mkpath(p.workFolder) || !QFileInfo(p.workFolder).isDir()) {
    const QString name = extractionName(pdfPath);
    p.workFolder = base;
    p.imageRoot = base + name;
    p.htmlPath = base + name + QStringLiteral(".html");
    return p;
  }
  // Only the files left by an earlier run of the same PDF go; sub-folders and their contents stay.
  for (const QString& file : filesIn(p.workFolder))
    QFile::remove(p.workFolder + file);
  return p;
}

QStringList imageToolArguments(const QString& pdfPath, const QString& imageRoot, const ExtractionPasswords& passwords)
{
  // The PDF is made absolute because the tool runs with the private run folder as its working
  // folder, where a relative PDF path would no longer resolve.
  return QStringList{QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-q")} + passwordArguments(passwords)
      + QStringList{QFileInfo(pdfPath).absoluteFilePath(), outputArgument(imageRoot)};
}

QStringList htmlToolArguments(const QString& pdfPath, const QString& htmlPath, const ExtractionPasswords& passwords)
{
  return QStringList{QStringLiteral("-f"),       QStringLiteral("1"),     QStringLiteral("-q"),
                     QStringLiteral("-p"),       QStringLiteral("-noframes"), QStringLiteral("-zoom"),
                     QStringLiteral("1")}
      + passwordArguments(passwords) + QStringList{QFileInfo(pdfPath).absoluteFilePath(), outputArgument(htmlPath)};
}

int countPpmImages(const QString& folder)
{
  return int(QDir(folder).entryList({QStringLiteral("*.ppm")}, QDir::Files).size());
}

PdfContentExtractor::PdfContentExtractor(QObject* parent) : QObject(parent)
{
  // The runners are chained: the image tool's end lists the run folder and starts the HTML tool,
  // the HTML tool's end calls collect, and a failed start of either goes to collect with the
  // reason, so the HTML tool never runs after a failed image tool.
  connect(&m_imageRunner, &shell::ProcessRunner::beforeStart, this,
          [this] { Q_EMIT phaseChanged(ExtractionPhase::ImageToolStarting); });
  connect(&m_imageRunner, &shell::ProcessRunner::started, this,
          [this] { Q_EMIT phaseChanged(ExtractionPhase::ImageToolRunning); });
  connect(&m_imageRunner, &shell::ProcessRunner::finished, this, [this] {
    if (m_cancelled)
      return finish(ExtractionOutcome::Cancelled, {});
    // Taken before the HTML tool writes anything, so m_imageFiles holds only the image tool's
    // files and result.images never lists the page or its own pictures.
    m_imageFiles = filesIn(m_runFolder->path());
    startHtmlTool();
  });
  connect(&m_imageRunner, &shell::ProcessRunner::failedToStart, this, [this](const QString& reason) {
    collect(QStringLiteral("%1 could not be started: %2").arg(m_tools.imageTool, reason));
  });
  connect(&m_htmlRunner, &shell::ProcessRunner::beforeStart, this,
          [this] { Q_EMIT phaseChanged(ExtractionPhase::HtmlToolStarting); });
  connect(&m_htmlRunner, &shell::ProcessRunner::started, this,
          [this] { Q_EMIT phaseChanged(ExtractionPhase::HtmlToolRunning); });
  connect(&m_htmlRunner, &shell::ProcessRunner::finished, this, [this] { collect({}); });
  connect(&m_htmlRunner, &shell::ProcessRunner::failedToStart, this, [this](const QString& reason) {
    collect(QStringLiteral("%1 could not be started: %2").arg(m_tools.htmlTool, reason));
  });
}

PdfContentExtractor::~PdfContentExtractor() = default;

// Every run that returns true ends with exactly one finished signal, emitted from the event loop
// rather than from inside start.
bool PdfContentExtractor::start(const ExtractionRequest& request)
{
  if (m_running)
    return false;
  m_running = true;
  m_cancelled = false;
  m_request = request;
  m_imageFiles.clear();
  m_result = ExtractionResult();
  // The work folder is made and emptied before either tool starts, so the files of a previous
  // extraction of this PDF are gone even when this run later fails or is cancelled.
  m_result.paths = prepareWorkFolder(request.baseFolder, request.pdfPath);
  const QString tempRoot = request.tempFolder.isEmpty() ? QDir::tempPath() : request.tempFolder;
  // The XXXXXX part is replaced with random characters, so two runs at once get different folders;
  // the folder and its contents are removed when m_runFolder is reset.
  m_runFolder = std::make_unique<QTemporaryDir>(withSlash(tempRoot) + QStringLiteral("quorvale-extract-XXXXXX"));
  if (!m_runFolder->isValid()) {
    const QString error = QStringLiteral("cannot make a private folder in %1: %2").arg(tempRoot, m_runFolder->errorString());
    // Queued so that finished still comes from the event loop, after start has returned true.
    QMetaObject::invokeMethod(this, [this, error] { finish(ExtractionOutcome::FailedToStart, error); },
                              Qt::QueuedConnection);
    return true;
  }
  const QString name = extractionName(request.pdfPath);
  // Only the bare name is passed as output: the tool writes relative to the run folder, so the
  // HTML page's picture links stay relative when the files move.
  m_imageRunner.start({m_tools.imageTool, imageToolArguments(request.pdfPath, name, request.passwords),
                       m_runFolder->path()});
  return true;
}

void PdfContentExtractor::startHtmlTool()
{
  const QString name = extractionName(m_request.pdfPath);
  m_htmlRunner.start({m_tools.htmlTool,
                      htmlToolArguments(m_request.pdfPath, name + QStringLiteral(".html"), m_request.passwords),
                      m_runFolder->path()});
}

// Repeated calls and calls with no run do nothing; the m_cancelled flag makes the image handler
// and collect end the run as Cancelled instead of going on.
void PdfContentExtractor::cancel()
{
  if (!m_running || m_cancelled)
    return;
  m_cancelled = true;
  m_imageRunner.stop();
  m_htmlRunner.stop();
}

ExtractionResult PdfContentExtractor::waitForResult()
{
  // The connection is made before exec, and finished can only come from the event loop, so it
  // cannot be missed; without a run the last result is returned at once.
  if (m_running) {
    QEventLoop loop;
    connect(this, &PdfContentExtractor::finished, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return m_result;
}

QString PdfContentExtractor::runFile(const QString& name) const
{
  // Valid only while the run folder exists; collect uses it before finish resets m_runFolder.
  return QDir(m_runFolder->path()).filePath(name);
}

// Everything the tools wrote moves into the work folder, also when the page is missing: the pictures are kept.
void PdfContentExtractor::collect(const QString& startError)
{
  // On Cancelled nothing is moved: the run folder and everything the tools wrote are deleted by
  // finish.
  if (m_cancelled)
    return finish(ExtractionOutcome::Cancelled, {});
  const QString work = m_result.paths.workFolder;
  QString moveError;
  for (const QString& file : filesIn(m_runFolder->path())) {
    // QFile::rename does not overwrite an existing file, so a same-named file in the work folder
    // is removed first.
    QFile::remove(work + file);
    // Only the first failed move is reported; the remaining files are still moved.
    if (!QFile::rename(runFile(file), work + file) && moveError.isEmpty())
      moveError = QStringLiteral("cannot move %1 into %2").arg(file, work);
  }
  for (const QString& file : m_imageFiles)
    if (QFileInfo::exists(work + file))
      m_result.images << file;
  m_result.ppmCount = countPpmImages(work);
  // A start failure still reports the pictures moved above, but it takes precedence over any page.
  if (!startError.isEmpty())
    return finish(ExtractionOutcome::FailedToStart, startError);
  if (QFileInfo(m_result.paths.htmlPath).isFile()) {
    m_result.htmlFile = m_result.paths.htmlPath;
    // A page counts as Extracted even when some other file could not be moved; the move error then
    // travels along as a note.
    return finish(ExtractionOutcome::Extracted, moveError);
  }
  const shell::ProcessEnd& end = m_htmlRunner.lastEnd();
  // The reason is chosen in this order: a failed move, then a normal exit without a page (with its
  // exit code), then a tool that crashed or was stopped.
  const QString why = !moveError.isEmpty() ? moveError
      : end.normalExit
      ? QStringLiteral("%1 wrote no page for %2 (exit code %3)")
            .arg(m_tools.htmlTool, QFileInfo(m_request.pdfPath).fileName())
            .arg(end.exitCode)
      : QStringLiteral("%1 stopped before it wrote a page for %2").arg(m_tools.htmlTool, QFileInfo(m_request.pdfPath).fileName());
  finish(ExtractionOutcome::NoPage, why);
}

void PdfContentExtractor::finish(ExtractionOutcome outcome, const QString& error)
{
  m_result.outcome = outcome;
  m_result.error = error;
  // The run folder is deleted and m_running cleared before the signal, so a listener may call
  // start again from its handler.
  m_runFolder.reset();
  m_running = false;
  Q_EMIT finished(m_result);
}

} // namespace qv::pdftools
