// LibreOffice in headless mode with a private profile: a running LibreOffice of the user would otherwise take
// the request over and return before anything is written.
#include "formats/office_converter.h"

#include "platform/document/rtf_reader.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <signal.h>
#include <unistd.h>
#endif

namespace qv::formats {

namespace {
// The position of each entry is the `index` that startImport takes, and importFormats lists the
// entries in this same order. The entries differ only in their dialog text: each one is converted
// to RTF in the same way.
const OfficeImportFormat kFormats[] = {
    {QStringLiteral("Word 97-2003 Document (*.doc)"), QStringLiteral("*.doc;*.dot")},
    {QStringLiteral("Word Document (*.docx)"), QStringLiteral("*.docx;*.docm;*.dotx;*.dotm")},
    {QStringLiteral("OpenDocument Text (*.odt)"), QStringLiteral("*.odt;*.ott;*.fodt")},
    {QStringLiteral("WordPerfect Document (*.wpd)"), QStringLiteral("*.wpd")},
    {QStringLiteral("Microsoft Works Document (*.wps)"), QStringLiteral("*.wps")},
    {QStringLiteral("Lotus Word Pro Document (*.lwp)"), QStringLiteral("*.lwp")},
    {QStringLiteral("AbiWord Document (*.abw)"), QStringLiteral("*.abw;*.zabw")},
    {QStringLiteral("StarOffice Writer Document (*.sxw)"), QStringLiteral("*.sxw")},
};
// The launcher runs the real office as a child of its own; stopping only the launcher would leave that child
// converting (and holding the private profile) after we gave up on it.
void stopConverter(QProcess& process)
{
#ifdef Q_OS_UNIX
  // processId is 0 when no process is running. The negative pid signals the whole group that
  // setpgid made in startImport. process.kill() then stops the launcher itself, and it is the only
  // step on platforms other than Unix.
  if (process.processId() > 0)
    ::kill(-pid_t(process.processId()), SIGKILL);
#endif
  process.kill();
}

} // namespace

OfficeConverter::OfficeConverter(QObject* parent, const QString& program)
    : QObject(parent), m_program(program.isEmpty() ? findOfficeProgram() : program)
{
}

OfficeConverter::~OfficeConverter()
{
  if (m_process) {
    // Disconnecting first keeps collect and finish from running on this half-destroyed object
    // while it waits up to five seconds.
    m_process->disconnect(this);
    stopConverter(*m_process);
    m_process->waitForFinished(5000);
  }
}

QString OfficeConverter::findOfficeProgram()
{
  for (const char* name : {"soffice", "libreoffice"}) {
    const QString found = QStandardPaths::findExecutable(QLatin1String(name));
    if (!found.isEmpty())
      return found;
  }
  return {};
}

QList<OfficeImportFormat> OfficeConverter::importFormats() const
{
  if (!isInstalled())
    return {};
  // The list is empty when no program was found.
  return QList<OfficeImportFormat>(std::begin(kFormats), std::end(kFormats));
}

QString OfficeConverter::importFilter() const
{
  QStringList parts;
  // For example, two entries join to "Word 97-2003 Document (*.doc)|*.doc;*.dot|Word Document
  // (*.docx)|*.docx;…".
  for (const OfficeImportFormat& f : importFormats())
    parts << f.description << f.patterns;
  return parts.join(QLatin1Char('|'));
}

bool OfficeConverter::isRunning() const
{
  return m_process != nullptr;
}

void OfficeConverter::startImport(const QString& path, int index, const QString& tempRoot)
{
  Q_ASSERT(!isRunning() && "one import at a time");
  m_cancelled = false;
  const QFileInfo source(path);
  // A failure is reported through a zero-delay timer, so importFinished arrives after startImport
  // returns, just as it does after a real run. m_process stays null, so finish has no process to
  // release.
  if (!isInstalled() || index < 0 || index >= int(std::size(kFormats)) || !source.isFile()) {
    doc::FormatReadResult r;
    r.error = QStringLiteral("%1: no converter for this file").arg(path);
    QTimer::singleShot(0, this, [this, r] { finish(r); });
    return;
  }
  // An empty or missing tempRoot falls back to the system's temporary folder.
  const QString root = tempRoot.isEmpty() || !QDir(tempRoot).exists() ? QDir::tempPath() : tempRoot;
  m_work = std::make_unique<QTemporaryDir>(QDir(root).filePath(QStringLiteral("quorvale-import-XXXXXX")));
  m_source = source.absoluteFilePath(); // absolute: a name starting with "-" cannot pass for an option
  // The profile is passed as a file URL, which is the form -env:UserInstallation takes.
  const QString profile = QUrl::fromLocalFile(m_work->filePath(QStringLiteral("profile"))).toString();
  const QStringList args = {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                            QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                            QStringLiteral("--convert-to"), QStringLiteral("rtf"), QStringLiteral("--outdir"),
                            m_work->filePath(QStringLiteral("out")), m_source};
  m_process = std::make_unique<QProcess>();
  // Merging the channels lets collect read the converter's error text together with its normal
  // output.
  m_process->setProcessChannelMode(QProcess::MergedChannels);
#ifdef Q_OS_UNIX
  m_process->setChildProcessModifier([] { ::setpgid(0, 0); }); // a group of its own, for stopConverter
#endif
  connect(m_process.get(), &QProcess::finished, this, &OfficeConverter::collect);
  // FailedToStart is not followed by finished, so collect is called directly here. Other errors
  // are followed by finished.
  connect(m_process.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart)
      collect(-1, QProcess::CrashExit);
  });
  // The timer is a child of the process and is deleted with it. On timeout it only stops the
  // converter, and the finished signal that follows ends in collect's "no RTF" error.
  auto* timer = new QTimer(m_process.get());
  timer->setSingleShot(true);
  connect(timer, &QTimer::timeout, m_process.get(), [process = m_process.get()] { stopConverter(*process); });
  timer->start(m_timeoutSeconds * 1000);
  m_process->start(m_program, args);
}

void OfficeConverter::cancelImport()
{
  if (!m_process)
    return;
  // The flag is set before stopping, so collect reports a cancellation instead of a converter
  // failure.
  m_cancelled = true;
  stopConverter(*m_process);
}

void OfficeConverter::collect(int exitCode, QProcess::ExitStatus status)
{
  doc::FormatReadResult r;
  // The output is named after the source's complete base name: "report.v2.docx" becomes
  // out/report.v2.rtf.
  const QString rtf = QDir(m_work->filePath(QStringLiteral("out")))
                          .filePath(QFileInfo(m_source).completeBaseName() + QStringLiteral(".rtf"));
  if (m_cancelled) {
    r.error = QStringLiteral("%1: import cancelled").arg(m_source);
  } else if (status != QProcess::NormalExit || exitCode != 0 || !QFileInfo(rtf).isFile()) {
    // The converter says little; what it printed is the best reason there is.
    const QString said = m_process ? QString::fromLocal8Bit(m_process->readAll()).trimmed() : QString();
    r.error = QStringLiteral("%1: the converter produced no RTF%2")
                  .arg(m_source, said.isEmpty() ? QString() : QStringLiteral(" (") + said + QLatin1Char(')'));
  } else {
    // The RTF is read while m_work still exists. finish removes the folder afterwards.
    const doc::RtfReadResult read = doc::readRtfFile(rtf, r.document);
    r.ok = read.ok;
    r.error = read.error;
    r.warnings = read.warnings;
  }
  finish(std::move(r));
}

void OfficeConverter::finish(doc::FormatReadResult result)
{
  if (m_process) {
    m_process->disconnect(this);
    // collect can run from this process's own finished signal, so deleting the process at once
    // would destroy the sender during its emission.
    m_process.release()->deleteLater();
  }
  // Deleting the work folder removes the private profile and the RTF.
  m_work.reset();
  // The result is emitted after all state is cleared, so isRunning() is false inside the slot and
  // the slot may start the next import.
  Q_EMIT importFinished(result);
}

} // namespace qv::formats
