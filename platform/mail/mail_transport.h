// Hands a message to the system mail service: the sendmail interface ("sendmail -t -i", msmtp-mta provides it)
// or the desktop's compose window (xdg-email). Each returns a Simple MAPI result number. Runs the program with
// an argument list, never through a shell; safe to call from any thread (nothing shared but the abort flag).
#pragma once

#include "platform/mail/mime_message.h"

#include <QByteArray>
#include <QString>

#include <atomic>

namespace qv::mail {

struct SendmailCommand {
  QString program = QStringLiteral("/usr/sbin/sendmail");
  QString fromAddress;   // "-f": the envelope sender; empty: the service's own
  QString serviceAccount; // msmtp's "-a": the account of its configuration; empty: its default
};

// What one run of a mail program did; detail is its error output (or why it did not start).
struct TransportResult {
  int result = 0; // a Simple MAPI number
  int exitCode = -1;
  QString detail;
};

// The program named by QUORVALE_SENDMAIL when set (tests, other installations), else /usr/sbin/sendmail.
QString defaultSendmailProgram();

// Pipes `message` (CR LF lines) into the program. Setting *abort stops the program: the result is UserAbort.
// Exit codes (sysexits, measured with msmtp): 0 sent; 64 no recipients and 65 a recipient refused →
// InvalidRecipients; 68, 69, 74, 75, 76 (no host, service unavailable, I/O, no server, protocol) →
// NetworkFailure; 77, 78 (refused login, no configuration) → LogonFailure; anything else → Failure.
// A program that cannot be started → LibraryMissing.
TransportResult runSendmail(const SendmailCommand& command, const QByteArray& message, const std::atomic_bool* abort);

// The compose window: xdg-email with the recipients, subject, body and attachments. It cannot say whether the
// message was sent later; 0 means handed over. Exit 2 (a file missing) → AttachmentNotFound; 3 (no mail client)
// and a missing program → LibraryMissing; 5 → AccessDenied; anything else → Failure.
struct ComposeRequest {
  QString program = QStringLiteral("xdg-email");
  QStringList to, cc, bcc;
  QString subject;
  QString body;
  QStringList attachments; // paths
};
TransportResult runComposeWindow(const ComposeRequest& request, const std::atomic_bool* abort);

int mapiResultForSendmailExit(int exitCode);

} // namespace qv::mail
