// quorvale-cli mail: sends a message with attachments through the system mail service, as the Quick Mailer
// does, and prints the Simple MAPI result: {"result": n, "message": …}.
#include "cli/cli_command.h"
#include "platform/mail/quick_mail.h"

#include <QFile>
#include <QJsonObject>

namespace {

const QString kUsage = QStringLiteral("mail --to A [--cc B] [--bcc C] --subject S (--body-file F|--body T) "
                                      "[--attach FILE]... [--from ADDR] [--account NAME]");

// values keeps every value of each option in the order given; a non-empty error means the parse
// failed.
struct MailArguments {
  QHash<QString, QStringList> values;
  QString error;
  // Gives the first value, which is the only one for the options this is used on, since parse
  // refuses them twice.
  QString last(const char* option) const { return values.value(QLatin1String(option)).value(0); }
  bool has(const char* option) const { return values.contains(QLatin1String(option)); }
};

MailArguments parse(const QStringList& args)
{
  static const QStringList options{"--to", "--cc", "--bcc", "--subject", "--body-file", "--body",
                                   "--attach", "--from", "--account"};
  static const QStringList repeatable{"--to", "--cc", "--bcc", "--attach"};
  MailArguments out;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args.at(i);
    // Every option takes a value, so an unknown word, a bare argument or an option with nothing
    // after it ends the parse here.
    if (!options.contains(a) || i + 1 >= args.size()) {
      out.error = QStringLiteral("unexpected argument \"%1\"; usage: %2").arg(a, kUsage);
      return out;
    }
    // Only --to, --cc, --bcc and --attach may repeat; each repeat adds another address or file.
    if (out.values.contains(a) && !repeatable.contains(a)) {
      out.error = QStringLiteral("%1 given twice").arg(a);
      return out;
    }
    out.values[a] << args.at(++i);
  }
  // The equality refuses both --body and --body-file together as well as neither.
  if (!out.has("--to") || !out.has("--subject") || out.has("--body") == out.has("--body-file"))
    out.error = QStringLiteral("usage: ") + kUsage;
  return out;
}

int run(const QStringList& args, const qv::cli::Context&)
{
  const MailArguments a = parse(args);
  if (!a.error.isEmpty())
    return qv::cli::fail(a.error, qv::cli::ExitUsage);
  QString body = a.last("--body");
  if (a.has("--body-file")) {
    QFile file(a.last("--body-file"));
    if (!file.open(QIODevice::ReadOnly))
      return qv::cli::fail(QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
    // The file's bytes are read as UTF-8 and replace any --body text.
    body = QString::fromUtf8(file.readAll());
  }

  qv::mail::QuickMail mail;
  QString from = a.last("--from");
  // --account overrides --from with that account's address; an unknown account name fails before
  // anything is sent.
  if (a.has("--account")) {
    const std::optional<qv::mail::MailAccount> account = qv::mail::mailAccountNamed(a.last("--account"));
    if (!account)
      return qv::cli::fail(QStringLiteral("no mail account named \"%1\"").arg(a.last("--account")));
    from = account->address;
  }
  mail.setFromEmail(from);
  mail.toEmail() = a.values.value(QStringLiteral("--to"));
  mail.toCcEmail() = a.values.value(QStringLiteral("--cc"));
  mail.toBccEmail() = a.values.value(QStringLiteral("--bcc"));
  mail.setSubject(a.last("--subject"));
  mail.textToSend() = qv::mail::textLines(body);
  mail.fileNames() = a.values.value(QStringLiteral("--attach"));

  const bool sent = mail.send();
  // The JSON is printed whether or not the message went; on failure the same error, with its
  // detail flattened onto one line by simplified, also goes to fail.
  QJsonObject out;
  out.insert(QStringLiteral("result"), mail.lastResult());
  out.insert(QStringLiteral("message"), sent ? QStringLiteral("Sent.") : mail.lastError());
  if (!mail.lastDetail().isEmpty())
    out.insert(QStringLiteral("detail"), mail.lastDetail());
  qv::cli::printJson(out);
  if (sent)
    return qv::cli::ExitOk;
  QString reason = mail.lastError();
  if (!mail.lastDetail().isEmpty())
    reason += QLatin1Char(' ') + mail.lastDetail().simplified();
  return qv::cli::fail(reason);
}

const qv::cli::CommandRegistration registration({
    QStringLiteral("mail"),
    kUsage,
    QStringLiteral("sends a message with attachments through the system mail service; prints the result (JSON)"),
    run,
});

} // namespace
