// The quick-mail component: accounts, the three steps of a send, and the reporting of failures.
#include "platform/mail/quick_mail.h"

#include "platform/mail/mapi_results.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMetaMethod>

namespace qv::mail {

namespace {

// Trims each entry and drops those that are blank after trimming. Only the compose-window path
// uses it, so blank list items never reach that window, while the sendmail path checks every entry
// in recipientProblem.
QStringList nonBlank(const QStringList& entries)
{
  QStringList out;
  for (const QString& e : entries) {
    if (!e.trimmed().isEmpty())
      out << e.trimmed();
  }
  return out;
}

// Every entry is a recipient, blank ones included; one that names no address cannot be resolved.
int recipientProblem(const MailMessage& m)
{
  // To, cc and bcc are checked as one list, so a message with only bcc recipients passes. An empty
  // total gives InvalidRecipients before any entry is parsed.
  const QStringList all = m.to + m.cc + m.bcc;
  if (all.isEmpty())
    return mapi::InvalidRecipients;
  for (const QString& entry : all) {
    if (!parseAddress(entry).ok)
      return mapi::UnknownRecipient;
  }
  return mapi::Success;
}

int attachmentProblem(const MailMessage& m)
{
  // Stops at the first problem, in attachment order. A directory or missing path fails isFile and
  // counts as not found, and only an existing file can be reported unreadable.
  for (const MailAttachment& a : m.attachments) {
    const QFileInfo file(a.path);
    if (!file.isFile())
      return mapi::AttachmentNotFound;
    if (!file.isReadable())
      return mapi::AttachmentOpenFailure;
  }
  return mapi::Success;
}

} // namespace

// For "a\r\nb\n", splitting on LF gives "a\r", "b" and "". The empty last piece is dropped and the
// CR chopped, leaving "a" and "b". The text "\n" gives a single empty line.
QStringList textLines(const QString& text)
{
  if (text.isEmpty())
    return {};
  QStringList lines = text.split(QLatin1Char('\n'));
  if (lines.last().isEmpty())
    lines.removeLast();
  for (QString& line : lines) {
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
  }
  return lines;
}

QuickMail::QuickMail(QObject* parent)
    : QObject(parent), m_accounts(loadMailAccounts()), m_sendmailProgram(defaultSendmailProgram())
{
}

QuickMail::~QuickMail() = default;

void QuickMail::setErrorMessage(const QString& text)
{
  m_errorMessage = text.isEmpty() ? QStringLiteral("Error sending mail") : text;
}

void QuickMail::clearMessage()
{
  m_toEmail.clear();
  m_toCcEmail.clear();
  m_toBccEmail.clear();
  m_fileNames.clear();
  m_textToSend.clear();
  m_subject.clear();
}

QString QuickMail::failureText(int result) const
{
  // With the default message and result 17 this gives "Error sending mail (17).".
  return m_errorMessage + QStringLiteral(" (") + QString::number(result) + QStringLiteral(").");
}

bool QuickMail::send()
{
  const Prepared prepared = prepareSend();
  // A result decided in preparation still goes through completeSend, so the account switch is
  // released and the failure reported the same way as a delivery failure.
  if (!prepared.job)
    return completeSend(TransportResult{prepared.result, -1, {}});
  return completeSend(deliver(*prepared.job));
}

QuickMail::Prepared QuickMail::prepareSend()
{
  // Releases a switch left by an earlier prepareSend that never reached completeSend before a new
  // one may be made.
  m_switch.reset();
  auto job = std::make_shared<MailJob>();
  job->showDialog = m_showDialog;
  job->composeProgram = m_composeProgram;
  MailMessage& message = job->message;
  // MailMessage.body expects each line to end in CR LF already, so every stored line gets one
  // here.
  for (const QString& line : m_textToSend)
    message.body += line + QStringLiteral("\r\n");

  // A switch is made only when a From address differs from the default address, ignoring case, and
  // belongs to a known account. The switch is given that account's name and the current default
  // account.
  if (!m_fromEmail.isEmpty() && m_fromEmail.compare(m_accounts.defaultAddress, Qt::CaseInsensitive) != 0) {
    if (const std::optional<MailAccount> account = mailAccountWithAddress(m_fromEmail))
      m_switch = std::make_unique<DefaultAccountSwitch>(account->name, m_accounts.defaultAccount);
  }
  // The message goes out through whatever account is the default now; a typed address that matches no account
  // counts only when there is no default account to send from.
  if (const std::optional<MailAccount> sender = mailAccountNamed(defaultMailAccountName())) {
    // This lookup runs after the switch above, so it reads the default as the switch left it.
    message.from = sender->address;
    job->sendmail.serviceAccount = sender->serviceAccount;
  } else if (parseAddress(m_fromEmail).ok) {
    // With no default account, a typed From that parses is used trimmed. Otherwise From stays
    // empty and the message gets no From header.
    message.from = m_fromEmail.trimmed();
  }
  job->sendmail.program = m_sendmailProgram;
  // The envelope sender is the bare address, without any display name.
  job->sendmail.fromAddress = parseAddress(message.from).address;

  message.to = m_toEmail;
  message.cc = m_toCcEmail;
  message.bcc = m_toBccEmail;
  message.subject = m_subject;
  for (const QString& path : m_fileNames)
    message.attachments << MailAttachment{path, QFileInfo(path).fileName()};

  Prepared prepared;
  // Attachments are always checked. Recipients are checked only when the message goes straight to
  // sendmail, because with the compose window they are passed on unchecked.
  prepared.result = attachmentProblem(message);
  if (prepared.result == mapi::Success && !job->showDialog)
    prepared.result = recipientProblem(message);
  // Only a successful check hands out the job. On failure prepared.job stays null and m_switch
  // stays set until completeSend.
  if (prepared.result == mapi::Success)
    prepared.job = std::move(job);
  return prepared;
}

// Uses nothing but the job and the abort flag, so it can run on another thread while the component
// waits.
TransportResult QuickMail::deliver(const MailJob& job, const std::atomic_bool* abort)
{
  const MailMessage& m = job.message;
  if (job.showDialog) {
    ComposeRequest request;
    request.program = job.composeProgram;
    request.to = nonBlank(m.to);
    request.cc = nonBlank(m.cc);
    request.bcc = nonBlank(m.bcc);
    request.subject = m.subject;
    request.body = m.body;
    for (const MailAttachment& a : m.attachments)
      request.attachments << a.path;
    return runComposeWindow(request, abort);
  }
  // withBcc keeps its default of true, so bcc recipients are written as a Bcc header for
  // sendmail's -t to read.
  const MimeBuildResult built = buildMimeMessage(m, QDateTime::currentDateTime());
  if (!built.ok)
    return {mapi::AttachmentOpenFailure, -1, QStringLiteral("cannot read %1").arg(built.unreadable)};
  return runSendmail(job.sendmail, built.bytes, abort);
}

bool QuickMail::completeSend(const TransportResult& outcome)
{
  // The account is restored before anything is reported, whatever the result.
  m_switch.reset();
  m_lastResult = outcome.result;
  m_lastDetail = outcome.detail;
  // Cleared first so that lastError() is empty after a success.
  m_lastError.clear();
  if (outcome.result == mapi::Success)
    return true;
  m_lastError = failureText(outcome.result);
  // The error box is used only when no connected signal took the failure. Results outside the six
  // mapped below always go to the box, if one is set.
  if (!raiseEvent(outcome.result) && m_errorBox)
    m_errorBox(m_lastError);
  return false;
}

bool QuickMail::raiseEvent(int result)
{
  void (QuickMail::*event)() = nullptr;
  switch (result) {
  case mapi::UserAbort:
    event = &QuickMail::userAbort;
    break;
  case mapi::TooManyFiles:
    event = &QuickMail::tooManyFiles;
    break;
  case mapi::TooManyRecipients:
    event = &QuickMail::tooManyRecips;
    break;
  case mapi::AttachmentNotFound:
    event = &QuickMail::attachmentNotFound;
    break;
  case mapi::AttachmentOpenFailure:
    event = &QuickMail::attachmentOpenFailure;
    break;
  case mapi::TextTooLarge:
    event = &QuickMail::textTooLarge;
    break;
  default:
    return false;
  }
  // Emitting a signal nobody listens to would report nothing, so false lets the error box show
  // instead.
  if (!isSignalConnected(QMetaMethod::fromSignal(event)))
    return false;
  Q_EMIT(this->*event)();
  return true;
}

} // namespace qv::mail
