// The quick-mail component end to end: msmtp as the sendmail interface, configured by the test, sending to a
// real SMTP server on 127.0.0.1; the accounts of the settings store and their switch; the result numbers.
#include "platform/mail/mapi_results.h"
#include "platform/mail/quick_mail.h"
#include "support/scoped_config_home.h"
#include "support/smtp_fixture.h"
#include "support/test_files.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <gtest/gtest.h>

#include <optional>
#include <thread>

using namespace qv::mail;
namespace mapi = qv::mail::mapi;

namespace {

// Members are constructed in declaration order, so server already listens when msmtp is built with
// its port for the "local" account.
class QuickMailTest : public ::testing::Test {
protected:
  QuickMailTest() : msmtp({{QStringLiteral("local"), server.port()}}) {}
  // A port of 0 means the recorder could not listen. Asserting in SetUp stops the test before any
  // send is tried.
  void SetUp() override { ASSERT_GT(server.port(), 0) << "the SMTP server did not start"; }

  // Home (the default) and Work, each with the msmtp account that sends for it.
  static void addAccounts(const QString& homeService = QStringLiteral("local"),
                          const QString& workService = QStringLiteral("work"))
  {
    // Home is added as the default account (true) and Work is not. The third value names the msmtp
    // account each one sends through.
    addMailAccount({QStringLiteral("Home"), QStringLiteral("home@example.org"), homeService}, true);
    addMailAccount({QStringLiteral("Work"), QStringLiteral("work@example.org"), workService}, false);
  }

  qv::test::ScopedConfigHome settings;
  qv::test::SmtpRecorder server;
  qv::test::MsmtpHome msmtp;
  // Holds the attachment files the tests write.
  QTemporaryDir files;
};

} // namespace

TEST_F(QuickMailTest, DeliversToEveryRecipientWithBccInTheEnvelopeOnly)
{
  addAccounts();
  QByteArray bytes;
  // 31 is odd, so (i * 31) % 256 covers every byte value; 70000 bytes also make many Base64 lines.
  for (int i = 0; i < 70000; ++i)
    bytes += char((i * 31) % 256);
  const QString attachment = files.filePath(QStringLiteral("Letter.qvd"));
  ASSERT_TRUE(qv::test::writeFile(attachment, bytes));

  QuickMail mail;
  // For the named entry, only the address in angle brackets goes into the envelope.
  mail.toEmail() = {QStringLiteral("ann@example.org"), QStringLiteral("Änne Groß <anne@example.org>")};
  mail.toCcEmail() = {QStringLiteral("cy@example.org")};
  // Both Bcc addresses must reach the envelope recipient list, but not any header.
  mail.toBccEmail() = {QStringLiteral("hidden@example.org"), QStringLiteral("secret@example.org")};
  mail.setSubject(QStringLiteral("Grüße — 日本語"));
  // textToSend holds one string per line. The expected body shows each line ends in CR LF, the
  // empty entry becomes an empty line and the lone dot survives.
  mail.textToSend() = {QStringLiteral("Hello"), QString(), QStringLiteral("."), QStringLiteral("Tschüs")};
  mail.fileNames() = {attachment};
  // On failure, both the short error and the detail are printed.
  ASSERT_TRUE(mail.send()) << mail.lastError().toStdString() << mail.lastDetail().toStdString();
  EXPECT_EQ(mail.lastResult(), mapi::Success);

  const QList<qv::test::ReceivedMail> received = server.messages();
  ASSERT_EQ(received.size(), 1);
  const qv::test::ReceivedMail& m = received[0];
  // No From address was set, so the default account Home supplies the sender.
  EXPECT_EQ(m.envelopeFrom, QStringLiteral("home@example.org"));
  // Envelope recipients come in the order To, Cc, Bcc, each in list order.
  EXPECT_EQ(m.envelopeTo, (QStringList{"ann@example.org", "anne@example.org", "cy@example.org",
                                       "hidden@example.org", "secret@example.org"}));
  EXPECT_FALSE(m.headers().contains("hidden@")) << m.headers().constData();
  // The headers are searched in lower case after a newline, so a Bcc header in any letter case at
  // the start of a line is caught.
  EXPECT_FALSE(m.headers().toLower().contains("\nbcc:"));
  EXPECT_EQ(m.header("From"), QByteArray("home@example.org"));

  const QJsonObject parsed = qv::test::parsedMail(m.data);
  EXPECT_EQ(parsed.value("defects").toInt(), 0);
  EXPECT_EQ(parsed.value("headers").toObject().value("subject").toString(), QStringLiteral("Grüße — 日本語"));
  EXPECT_EQ(parsed.value("headers").toObject().value("to").toString(),
            QStringLiteral("ann@example.org, Änne Groß <anne@example.org>"));
  EXPECT_EQ(parsed.value("body").toString(), QStringLiteral("Hello\r\n\r\n.\r\nTschüs\r\n"));
  const QJsonArray attachments = parsed.value("attachments").toArray();
  ASSERT_EQ(attachments.size(), 1);
  EXPECT_EQ(attachments[0].toObject().value("filename").toString(), QStringLiteral("Letter.qvd"));
  EXPECT_EQ(QByteArray::fromBase64(attachments[0].toObject().value("data").toString().toLatin1()), bytes);
}

TEST_F(QuickMailTest, AnotherAccountsAddressSendsThroughItsServerAndTheDefaultComesBack)
{
  // msmtp's default account points nowhere; only "work" reaches the server.
  qv::test::MsmtpHome twoServers({{QStringLiteral("local"), qv::test::closedPort()}, {QStringLiteral("work"), server.port()}});
  addAccounts();
  QuickMail mail;
  // Accounts are listed in the order they were added, and index 0 is the default.
  EXPECT_EQ(mail.accountAddresses(), (QStringList{"home@example.org", "work@example.org"}));
  EXPECT_EQ(mail.comboIndex(), 0);
  mail.setFromEmail(QStringLiteral("WORK@example.org"));
  mail.toEmail() = {QStringLiteral("ann@example.org")};
  mail.textToSend() = {QStringLiteral("Hi")};

  // prepareSend makes the sender's account the stored default, and completeSend switches it back.
  // The delivery in between therefore goes through Work's msmtp account.
  const QuickMail::Prepared prepared = mail.prepareSend();
  ASSERT_TRUE(prepared.job);
  EXPECT_EQ(defaultMailAccountName(), QStringLiteral("Work")); // switched for the send
  // deliver is static and takes only the prepared job, so it can run away from the component.
  // completeSend then records its result.
  EXPECT_TRUE(mail.completeSend(QuickMail::deliver(*prepared.job))) << mail.lastDetail().toStdString();
  EXPECT_EQ(defaultMailAccountName(), QStringLiteral("Home"));
  ASSERT_EQ(server.messages().size(), 1);
  EXPECT_EQ(server.messages()[0].envelopeFrom, QStringLiteral("work@example.org"));

  // A failed send restores it too, and so does a component that never completes its send.
  mail.fileNames() = {files.filePath(QStringLiteral("missing.pdf"))};
  // The missing attachment fails the send with AttachmentNotFound, and afterwards the default is
  // Home again.
  EXPECT_FALSE(mail.send());
  EXPECT_EQ(mail.lastResult(), mapi::AttachmentNotFound);
  EXPECT_EQ(defaultMailAccountName(), QStringLiteral("Home"));
  {
    // This component is destroyed at the end of the block without completeSend. The check after
    // the block shows that this also restores Home.
    QuickMail abandoned;
    abandoned.setFromEmail(QStringLiteral("work@example.org"));
    abandoned.toEmail() = {QStringLiteral("ann@example.org")};
    abandoned.prepareSend();
    EXPECT_EQ(defaultMailAccountName(), QStringLiteral("Work"));
  }
  EXPECT_EQ(defaultMailAccountName(), QStringLiteral("Home"));
}

TEST_F(QuickMailTest, TheDefaultsOwnAddressInOtherCaseOrAnUnknownAddressSwitchesNothing)
{
  addAccounts();
  // The default's own address in other letter case, and an address no account owns, both leave
  // Home as the default.
  for (const char* from : {"HOME@Example.org", "stranger@example.org"}) {
    QuickMail mail;
    mail.setFromEmail(QLatin1String(from));
    mail.toEmail() = {QStringLiteral("ann@example.org")};
    const QuickMail::Prepared prepared = mail.prepareSend();
    EXPECT_EQ(defaultMailAccountName(), QStringLiteral("Home")) << from;
    ASSERT_TRUE(mail.completeSend(QuickMail::deliver(*prepared.job))) << from << mail.lastDetail().toStdString();
  }
  const QList<qv::test::ReceivedMail> received = server.messages();
  ASSERT_EQ(received.size(), 2);
  for (const qv::test::ReceivedMail& m : received)
    EXPECT_EQ(m.envelopeFrom, QStringLiteral("home@example.org"));
}

// With no accounts the list is empty and comboIndex is still 0. The typed From address becomes the
// envelope sender.
TEST_F(QuickMailTest, WithoutAccountsTheTypedAddressIsTheSender)
{
  QuickMail mail;
  EXPECT_TRUE(mail.accountAddresses().isEmpty());
  EXPECT_EQ(mail.comboIndex(), 0);
  mail.setFromEmail(QStringLiteral("typed@example.org"));
  mail.toEmail() = {QStringLiteral("ann@example.org")};
  ASSERT_TRUE(mail.send()) << mail.lastDetail().toStdString();
  ASSERT_EQ(server.messages().size(), 1);
  EXPECT_EQ(server.messages()[0].envelopeFrom, QStringLiteral("typed@example.org"));
}

TEST_F(QuickMailTest, FailuresGiveTheirResultNumbersAndTheErrorTextBeforeAnythingIsSent)
{
  const QString present = files.filePath(QStringLiteral("present.txt"));
  ASSERT_TRUE(qv::test::writeFile(present, "x"));
  // A blank entry among recipients gives UnknownRecipient. No recipient, or one the server
  // refuses, gives InvalidRecipients. A missing file among present ones gives AttachmentNotFound,
  // an unreachable port gives NetworkFailure, and a sendmail path that does not exist gives
  // LibraryMissing.
  const struct {
    const char* name;
    QStringList to;
    QStringList attachments;
    QString sendmail;
    int msmtpPort; // 0: the server
    int result;
  } rows[] = {
      {"blank-recipient", {"ann@example.org", ""}, {}, {}, 0, mapi::UnknownRecipient},
      {"no-recipient", {}, {}, {}, 0, mapi::InvalidRecipients},
      {"refused-recipient", {"ann@example.org", "refused@example.org"}, {}, {}, 0, mapi::InvalidRecipients},
      {"missing-attachment", {"ann@example.org"}, {present, files.filePath("gone.pdf")}, {}, 0, mapi::AttachmentNotFound},
      {"no-server", {"ann@example.org"}, {}, {}, qv::test::closedPort(), mapi::NetworkFailure},
      {"no-sendmail-program", {"ann@example.org"}, {}, files.filePath("no-such-sendmail"), 0, mapi::LibraryMissing},
  };
  for (const auto& row : rows) {
    // For rows with a port, a second msmtp setup pointing there exists for this pass only and ends
    // with the iteration.
    std::optional<qv::test::MsmtpHome> elsewhere;
    if (row.msmtpPort)
      elsewhere.emplace(QList<QPair<QString, int>>{{QStringLiteral("local"), row.msmtpPort}});
    QuickMail mail;
    QStringList boxes;
    // The error box is replaced by a lambda that records the text, so no dialog opens and the
    // boxes can be counted.
    mail.setErrorBox([&boxes](const QString& text) { boxes << text; });
    if (!row.sendmail.isEmpty())
      mail.setSendmailProgram(row.sendmail);
    mail.toEmail() = row.to;
    mail.fileNames() = row.attachments;
    mail.textToSend() = {QStringLiteral("body")};
    EXPECT_FALSE(mail.send()) << row.name;
    EXPECT_EQ(mail.lastResult(), row.result) << row.name << ": " << mail.lastDetail().toStdString();
    // Exactly one box per failure: the default error text followed by the result number in
    // parentheses.
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Error sending mail (%1).").arg(row.result)}) << row.name;
  }
  EXPECT_TRUE(server.messages().isEmpty()) << "a refused recipient lets nothing through";
}

TEST_F(QuickMailTest, ABoundEventReplacesTheErrorBoxAndTheErrorTextCanChange)
{
  QuickMail mail;
  QStringList boxes;
  mail.setErrorBox([&boxes](const QString& text) { boxes << text; });
  // With attachmentNotFound connected, the signal is emitted once and no error box is shown.
  QSignalSpy notFound(&mail, &QuickMail::attachmentNotFound);
  mail.toEmail() = {QStringLiteral("ann@example.org")};
  mail.fileNames() = {files.filePath(QStringLiteral("gone.pdf"))};
  EXPECT_FALSE(mail.send());
  EXPECT_EQ(notFound.count(), 1);
  EXPECT_TRUE(boxes.isEmpty());

  // The custom text replaces the default in the box, still followed by the result number of the
  // blank-recipient send.
  mail.setErrorMessage(QStringLiteral("Kein Versand"));
  mail.fileNames().clear();
  mail.toEmail() = {QString()};
  EXPECT_FALSE(mail.send());
  EXPECT_EQ(boxes, QStringList{"Kein Versand (14)."});
  // Setting an empty text brings back the default "Error sending mail".
  mail.setErrorMessage(QString());
  EXPECT_EQ(mail.errorMessage(), QStringLiteral("Error sending mail"));
  // clearMessage empties the recipients, the attachments and the subject.
  mail.clearMessage();
  EXPECT_TRUE(mail.toEmail().isEmpty() && mail.fileNames().isEmpty() && mail.subject().isEmpty());
}

TEST_F(QuickMailTest, StoppingASendThatWaitsForTheServerGivesUserAbort)
{
  QTcpServer silent; // accepts connections and never greets
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  qv::test::MsmtpHome hanging({{QStringLiteral("local"), silent.serverPort()}});
  QuickMail mail;
  mail.toEmail() = {QStringLiteral("ann@example.org")};
  const QuickMail::Prepared prepared = mail.prepareSend();
  ASSERT_TRUE(prepared.job);
  // The abort flag is shared with the worker thread. Setting it while deliver waits must end the
  // send with UserAbort.
  std::atomic_bool abort{false};
  TransportResult outcome;
  std::thread worker([&] { outcome = QuickMail::deliver(*prepared.job, &abort); });
  // Half a second gives the worker time to reach the silent server before the flag is set.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  abort = true;
  worker.join();
  EXPECT_EQ(outcome.result, mapi::UserAbort);
}

TEST_F(QuickMailTest, ShowDialogHandsTheMessageToTheComposeWindow)
{
  const QString attachment = files.filePath(QStringLiteral("Letter.rtf"));
  ASSERT_TRUE(qv::test::writeFile(attachment, "{\\rtf1}"));
  const QString argumentsFile = files.filePath(QStringLiteral("arguments"));
  // Writes an executable shell script that prints each argument on its own line into argumentsFile
  // and exits with exitCode.
  const auto composer = [&](int exitCode) {
    const QString path = files.filePath(QStringLiteral("compose%1").arg(exitCode));
    qv::test::writeFile(path, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\nexit %2\n")
                                  .arg(argumentsFile).arg(exitCode).toUtf8());
    // Read, write and execute for the owner only, which is enough for the script to run.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
  };
  QuickMail mail;
  mail.setShowDialog(true);
  // The empty To entry is left out of the arguments here; without the dialog, a blank recipient
  // fails the send.
  mail.toEmail() = {QStringLiteral("ann@example.org"), QString()};
  mail.toBccEmail() = {QStringLiteral("hidden@example.org")};
  mail.setSubject(QStringLiteral("Brief"));
  mail.textToSend() = {QStringLiteral("Hello")};
  mail.fileNames() = {attachment};
  mail.setComposeProgram(composer(0));
  ASSERT_TRUE(mail.send());
  QFile recorded(argumentsFile);
  ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
  // Arguments come in the order --utf8, each --to, each --bcc, --subject, then --body with the
  // text ending in CR LF, then one --attach per file.
  EXPECT_EQ(QString::fromUtf8(recorded.readAll()),
            QStringLiteral("--utf8\n--to\nann@example.org\n--bcc\nhidden@example.org\n--subject\nBrief\n--body\nHello\r\n\n"
                           "--attach\n%1\n").arg(attachment));
  EXPECT_TRUE(server.messages().isEmpty()) << "handed over, not sent";

  mail.setComposeProgram(composer(3)); // no mail client on the desktop
  EXPECT_FALSE(mail.send());
  // An exit code of 3 from the compose program gives LibraryMissing.
  EXPECT_EQ(mail.lastResult(), mapi::LibraryMissing);
}

// Lines split at LF or CR LF, and a final empty piece is dropped: "a\n" gives ["a"], "\n" gives
// [""], and empty text gives no lines.
TEST(QuickMailText, LinesFollowTheTextBoxNotTheSplit)
{
  EXPECT_EQ(textLines(QString()), QStringList());
  EXPECT_EQ(textLines(QStringLiteral("a\n")), QStringList{"a"});
  EXPECT_EQ(textLines(QStringLiteral("a\r\n\r\nb")), (QStringList{"a", "", "b"}));
  EXPECT_EQ(textLines(QStringLiteral("\n")), QStringList{""});
}
