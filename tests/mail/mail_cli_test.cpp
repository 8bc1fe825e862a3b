// quorvale-cli mail end to end: msmtp to a real SMTP server on 127.0.0.1, the JSON result, the exit codes.
#include "platform/mail/mail_accounts.h"
#include "support/cli_runner.h"
#include "support/scoped_config_home.h"
#include "support/smtp_fixture.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

namespace {

class MailCli : public ::testing::Test {
protected:
  // The server member is declared before msmtp, so it is already listening when its port is handed
  // to MsmtpHome here; reordering the members would pass the port of an unconstructed recorder.
  MailCli() : msmtp({{QStringLiteral("local"), server.port()}}) {}
  // Writes the bytes into the test's temporary directory under the given name and returns the full
  // path, so each test can build body and attachment files in one expression.
  QString file(const QString& name, const QByteArray& bytes)
  {
    const QString path = files.filePath(name);
    qv::test::writeFile(path, bytes);
    return path;
  }
  qv::test::ScopedConfigHome settings; // the CLI inherits it, and HOME with msmtp's configuration
  qv::test::SmtpRecorder server;
  qv::test::MsmtpHome msmtp;
  QTemporaryDir files;
};

} // namespace

TEST_F(MailCli, SendsBodyFileAndAttachmentsFromTheNamedAccount)
{
  // Home is stored as the default and Work is not, so a send that names Work proves the --account
  // option picks the sender rather than falling back to the default.
  qv::mail::addMailAccount({QStringLiteral("Home"), QStringLiteral("home@example.org"), QStringLiteral("local")}, true);
  qv::mail::addMailAccount({QStringLiteral("Work"), QStringLiteral("work@example.org"), QStringLiteral("local")}, false);
  // Fills 3000 bytes counting down from 255 and wrapping, e.g. i = 0 gives 255, i = 255 gives 0
  // and i = 256 gives 255 again, so every byte value appears and the base64 round trip below
  // checks a truly binary attachment.
  QByteArray binary;
  for (int i = 0; i < 3000; ++i)
    binary += char(255 - i % 256);
  const QString body = file(QStringLiteral("body.txt"), "Erste Zeile\nzweite Zeile\n");
  const QString a = file(QStringLiteral("a.bin"), binary);
  const QString b = file(QStringLiteral("Brief.rtf"), "{\\rtf1 x}");
  const qv::test::CliResult r = qv::test::runCli(
      {"mail", "--to", "ann@example.org", "--cc", "cy@example.org", "--bcc", "hidden@example.org", "--subject",
       "Grüße", "--body-file", body, "--attach", a, "--attach", b, "--account", "Work"});
  // Streaming stderr into the failure message shows why the CLI failed when the exit code is not
  // zero.
  EXPECT_EQ(r.exitCode, 0) << r.err.constData();
  EXPECT_EQ(r.json().object(), (QJsonObject{{"result", 0}, {"message", "Sent."}}));
  // Sending from a named account must leave the stored default untouched.
  EXPECT_EQ(qv::mail::defaultMailAccountName(), QStringLiteral("Home"));

  const QList<qv::test::ReceivedMail> received = server.messages();
  ASSERT_EQ(received.size(), 1);
  // The envelope sender is the Work address, not the default Home one.
  EXPECT_EQ(received[0].envelopeFrom, QStringLiteral("work@example.org"));
  // Every recipient, Bcc included, reaches the envelope, in the order To, Cc, Bcc.
  EXPECT_EQ(received[0].envelopeTo, (QStringList{"ann@example.org", "cy@example.org", "hidden@example.org"}));
  // The Bcc address goes only into the envelope and never into the message headers.
  EXPECT_FALSE(received[0].headers().contains("hidden@"));
  const QJsonObject parsed = qv::test::parsedMail(received[0].data);
  EXPECT_EQ(parsed.value("headers").toObject().value("subject").toString(), QStringLiteral("Grüße"));
  // The body file's LF line ends arrive as CRLF in the sent message.
  EXPECT_EQ(parsed.value("body").toString(), QStringLiteral("Erste Zeile\r\nzweite Zeile\r\n"));
  const QJsonArray attachments = parsed.value("attachments").toArray();
  ASSERT_EQ(attachments.size(), 2);
  // Attachments keep their command-line order, and the first one's decoded data must equal the
  // original bytes exactly.
  EXPECT_EQ(QByteArray::fromBase64(attachments[0].toObject().value("data").toString().toLatin1()), binary);
  EXPECT_EQ(attachments[1].toObject().value("filename").toString(), QStringLiteral("Brief.rtf"));
}

TEST_F(MailCli, FailuresPrintTheResultAndExitNonZero)
{
  // Each row is a bad send with the result code the CLI must print; the missing-attachment path
  // lies in the temporary directory but is never written.
  const struct {
    const char* name;
    QStringList args;
    int result;
  } rows[] = {
      {"blank-recipient", {"--to", "ann@example.org", "--to", " ", "--subject", "s", "--body", "b"}, 14},
      {"refused-recipient", {"--to", "refused@example.org", "--subject", "s", "--body", "b"}, 25},
      {"missing-attachment",
       {"--to", "ann@example.org", "--subject", "s", "--body", "b", "--attach", files.filePath("gone.pdf")}, 11},
  };
  // Every row must exit with 1, print its code in the JSON result and in the message text, and
  // write exactly one line to stderr.
  for (const auto& row : rows) {
    const qv::test::CliResult r = qv::test::runCli(QStringList{"mail"} + row.args);
    EXPECT_EQ(r.exitCode, 1) << row.name;
    EXPECT_EQ(r.json().object().value("result").toInt(), row.result) << row.name << r.out.constData();
    EXPECT_EQ(r.json().object().value("message").toString(),
              QStringLiteral("Error sending mail (%1).").arg(row.result)) << row.name;
    EXPECT_EQ(r.err.count('\n'), 1) << row.name << ": one line on stderr";
  }
  // No failing row may leave a stored message, not even the recipient the server refused.
  EXPECT_TRUE(server.messages().isEmpty());

  // Pointing QUORVALE_SENDMAIL at a file that does not exist makes the send fail before any SMTP
  // talk, which the CLI reports as result -1.
  qputenv("QUORVALE_SENDMAIL", files.filePath(QStringLiteral("no-sendmail")).toUtf8());
  const qv::test::CliResult missing =
      qv::test::runCli({"mail", "--to", "ann@example.org", "--subject", "s", "--body", "b"});
  // The variable is cleared right after the run so the later calls in this test go back to the
  // normal sender.
  qunsetenv("QUORVALE_SENDMAIL");
  EXPECT_EQ(missing.json().object().value("result").toInt(), -1);
  EXPECT_EQ(missing.json().object().value("message").toString(), QStringLiteral("Error sending mail (-1)."));

  // Usage errors exit with 2: a missing body, both --body and --body-file, and an unknown option
  // together with a missing --to.
  for (const QStringList& wrong : {QStringList{"mail", "--to", "a@example.org", "--subject", "s"},
                                   QStringList{"mail", "--to", "a@example.org", "--subject", "s", "--body", "b",
                                               "--body-file", "f"},
                                   QStringList{"mail", "--subject", "s", "--body", "b", "--bogus", "x"}})
    EXPECT_EQ(qv::test::runCli(wrong).exitCode, 2) << wrong.join(' ').toStdString();
  // An account name that is not stored is a runtime failure with exit 1, not a usage error, and
  // stderr names the missing account.
  const qv::test::CliResult unknown =
      qv::test::runCli({"mail", "--to", "a@example.org", "--subject", "s", "--body", "b", "--account", "Nobody"});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_TRUE(unknown.err.contains("Nobody"));
}
