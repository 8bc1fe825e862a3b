// The two hand-overs of a message to the system: the sendmail interface and the compose window.
#include "platform/mail/mail_transport.h"

#include "platform/mail/mapi_results.h"

#include <QProcess>

namespace qv::mail {

namespace {

// Waits for the program in short steps so that an abort is seen; kills it when one comes.
bool waitOrAbort(QProcess& process, const std::atomic_bool* abort)
{
  // waitForFinished also returns false at once when the process is not running, which the state
  // check tells apart from a timeout; the 100 ms steps bound how long an abort goes unseen.
  while (!process.waitForFinished(100)) {
    if (process.state() == QProcess::NotRunning)
      return true;
    if (abort && abort->load()) {
      process.kill();
      // Waiting without a limit after kill lets the process end before the QProcess is destroyed.
      process.waitForFinished(-1);
      return false;
    }
  }
  return true;
}

// Error output is read only after the program has ended; map turns a normal exit code into a MAPI
// result, while a crash becomes Failure with exitCode left at -1.
TransportResult finish(QProcess& process, const std::atomic_bool* abort, int (*map)(int))
{
  TransportResult r;
  if (!waitOrAbort(process, abort)) {
    r.result = mapi::UserAbort;
    r.detail = QStringLiteral("stopped before the mail service finished");
    return r;
  }
  r.detail = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
  if (process.exitStatus() != QProcess::NormalExit) {
    r.result = mapi::Failure;
    // A crash with nothing on stderr still gets a reason: QProcess's own error text.
    if (r.detail.isEmpty())
      r.detail = process.errorString();
    return r;
  }
  r.exitCode = process.exitCode();
  r.result = map(r.exitCode);
  return r;
}

TransportResult notStarted(const QProcess& process)
{
  // exitCode stays -1 because the program never ran.
  return {mapi::LibraryMissing, -1, process.program() + QStringLiteral(": ") + process.errorString()};
}

int mapiResultForComposeExit(int exitCode)
{
  switch (exitCode) {
  case 0:
    return mapi::Success;
  case 2:
    return mapi::AttachmentNotFound;
  case 3:
    return mapi::LibraryMissing;
  case 5:
    return mapi::AccessDenied;
  default:
    return mapi::Failure;
  }
}

} // namespace

QString defaultSendmailProgram()
{
  const QString configured = qEnvironmentVariable("QUORVALE_SENDMAIL");
  return configured.isEmpty() ? QStringLiteral("/usr/sbin/sendmail") : configured;
}

int mapiResultForSendmailExit(int exitCode)
{
  switch (exitCode) {
  case 0:
    return mapi::Success;
  case 64: // EX_USAGE: no recipients
  case 65: // EX_DATAERR: a recipient refused
    return mapi::InvalidRecipients;
  case 68: // EX_NOHOST
  case 69: // EX_UNAVAILABLE
  case 74: // EX_IOERR
  case 75: // EX_TEMPFAIL: no server
  case 76: // EX_PROTOCOL
    return mapi::NetworkFailure;
  case 77: // EX_NOPERM: login refused
  case 78: // EX_CONFIG: no configuration
    return mapi::LogonFailure;
  default:
    return mapi::Failure;
  }
}

TransportResult runSendmail(const SendmailCommand& command, const QByteArray& message, const std::atomic_bool* abort)
{
  QStringList arguments;
  // The -a account comes first, then the envelope sender; -t takes recipients from the message
  // headers and -i keeps a line holding a single dot from ending the input.
  if (!command.serviceAccount.isEmpty())
    arguments << QStringLiteral("-a") << command.serviceAccount;
  if (!command.fromAddress.isEmpty())
    arguments << QStringLiteral("-f") << command.fromAddress;
  arguments << QStringLiteral("-t") << QStringLiteral("-i");
  QProcess process;
  process.start(command.program, arguments);
  if (!process.waitForStarted(-1))
    return notStarted(process);
  // The message is queued whole and the write channel closed so the program sees end of input;
  // QProcess sends the queued bytes while finish waits.
  process.write(message);
  process.closeWriteChannel();
  return finish(process, abort, mapiResultForSendmailExit);
}

TransportResult runComposeWindow(const ComposeRequest& request, const std::atomic_bool* abort)
{
  // xdg-email refuses empty option values and knows no "--": every recipient goes with its option.
  QStringList arguments{QStringLiteral("--utf8")};
  // Empty values add no option at all, so blank recipients or an empty subject are left out.
  const auto add = [&arguments](const char* option, const QString& value) {
    if (!value.isEmpty())
      arguments << QLatin1String(option) << value;
  };
  for (const QString& to : request.to)
    add("--to", to);
  for (const QString& cc : request.cc)
    add("--cc", cc);
  for (const QString& bcc : request.bcc)
    add("--bcc", bcc);
  add("--subject", request.subject);
  add("--body", request.body);
  for (const QString& path : request.attachments)
    add("--attach", path);
  QProcess process;
  process.start(request.program, arguments);
  if (!process.waitForStarted(-1))
    return notStarted(process);
  // Nothing is written to the compose program; closing its input at once means it never waits for
  // any.
  process.closeWriteChannel();
  return finish(process, abort, mapiResultForComposeExit);
}

} // namespace qv::mail
