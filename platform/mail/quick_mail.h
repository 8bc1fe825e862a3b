// The quick-mail component: a message (from, to, cc, bcc, subject, body lines, attachment paths) handed to the
// system mail service, with the accounts of mail_accounts.h and the Simple MAPI result numbers. No widgets:
// the caller supplies the error box. A send is three steps so that a window can run the slow middle one on
// another thread: prepareSend() (switches the account, checks attachments and recipients), deliver() (any
// thread; writes and hands over the message) and completeSend() (restores the account, reports). send() runs
// all three in a row. The account switched by prepareSend() is restored by completeSend(), and by the
// destructor when a send never completes.
#pragma once

#include "platform/mail/mail_accounts.h"
#include "platform/mail/mail_transport.h"
#include "platform/mail/mime_message.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace qv::mail {

// Everything one delivery needs, fixed before it starts; no settings are read while it runs.
struct MailJob {
  bool showDialog = false;
  MailMessage message;
  SendmailCommand sendmail;
  QString composeProgram;
};

// The lines of a text box or file as the component takes them: none for an empty text, no extra line for a
// final line end; LF and CR LF both end a line.
QStringList textLines(const QString& text);

class QuickMail : public QObject {
  Q_OBJECT
public:
  explicit QuickMail(QObject* parent = nullptr); // LoadAccounts
  ~QuickMail() override;

  QString fromEmail() const { return m_fromEmail; }
  void setFromEmail(const QString& address) { m_fromEmail = address; }
  QStringList& textToSend() { return m_textToSend; }
  QStringList& toEmail() { return m_toEmail; }
  QString subject() const { return m_subject; }
  void setSubject(const QString& subject) { m_subject = subject; }
  QStringList& toCcEmail() { return m_toCcEmail; }
  QStringList& toBccEmail() { return m_toBccEmail; }
  QString errorMessage() const { return m_errorMessage; }
  void setErrorMessage(const QString& text); // empty stores "Error sending mail"
  QStringList& fileNames() { return m_fileNames; }
  bool showDialog() const { return m_showDialog; }
  void setShowDialog(bool show) { m_showDialog = show; }

  // What LoadAccounts read: the addresses a From box offers and which of them is the default (0 when none).
  const MailAccountList& accounts() const { return m_accounts; }
  QStringList accountAddresses() const { return m_accounts.addresses(); }
  int comboIndex() const { return qMax(0, m_accounts.defaultIndex); }

  // The programs the message goes to; the sendmail one defaults to defaultSendmailProgram().
  void setSendmailProgram(const QString& program) { m_sendmailProgram = program; }
  QString sendmailProgram() const { return m_sendmailProgram; }
  void setComposeProgram(const QString& program) { m_composeProgram = program; }
  // Shows the failure text ErrorMessage + " (n)."; unset: nothing is shown (the caller reads lastError()).
  void setErrorBox(std::function<void(const QString&)> box) { m_errorBox = std::move(box); }

  bool send();
  void clearMessage();

  // Steps 1–3 of a send: the result when it is decided already (an attachment missing, a recipient that
  // names no address), else a job for deliver() and result 0.
  struct Prepared {
    int result = 0;
    std::shared_ptr<const MailJob> job;
  };
  Prepared prepareSend();
  static TransportResult deliver(const MailJob& job, const std::atomic_bool* abort = nullptr);
  // Restores the account and reports a failure: the bound event, else the error box. True for result 0.
  bool completeSend(const TransportResult& outcome);

  int lastResult() const { return m_lastResult; }
  QString lastError() const { return m_lastError; }   // ErrorMessage + " (n)." after a failure; else empty
  QString lastDetail() const { return m_lastDetail; } // what the mail program said
  // The failure text for a result: ErrorMessage + " (" + n + ").".
  QString failureText(int result) const;

Q_SIGNALS:
  void attachmentNotFound();
  void attachmentOpenFailure();
  void tooManyFiles();
  void tooManyRecips();
  void textTooLarge();
  void userAbort();

private:
  bool raiseEvent(int result);

  QString m_fromEmail;
  QStringList m_textToSend, m_toEmail, m_toCcEmail, m_toBccEmail, m_fileNames;
  QString m_subject;
  QString m_errorMessage = QStringLiteral("Error sending mail");
  bool m_showDialog = false;
  MailAccountList m_accounts;
  QString m_sendmailProgram;
  QString m_composeProgram = QStringLiteral("xdg-email");
  std::function<void(const QString&)> m_errorBox;
  std::unique_ptr<DefaultAccountSwitch> m_switch;
  int m_lastResult = 0;
  QString m_lastError;
  QString m_lastDetail;
};

} // namespace qv::mail
