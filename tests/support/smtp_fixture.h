// A real SMTP server on 127.0.0.1 (aiosmtpd, tests/data/mail/smtp_recorder.py) and an msmtp configuration that
// sends to it, for the mail tests. Header-only; QtCore and QtNetwork.
#pragma once

#include "support/scoped_config_home.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

namespace qv::test {

// One message the server accepted.
struct ReceivedMail {
  QString envelopeFrom;
  QStringList envelopeTo;
  QByteArray data;
  // The header block (up to the first empty line), unfolded; and the first value of a header.
  QByteArray headers() const { return data.left(data.indexOf("\r\n\r\n") + 2); }
  QByteArray header(const QByteArray& name) const
  {
    QByteArray unfolded = headers();
    unfolded.replace("\r\n ", " ");
    for (const QByteArray& line : unfolded.split('\n')) {
      if (line.toLower().startsWith(name.toLower() + ':'))
        return line.mid(name.size() + 1).trimmed();
    }
    return {};
  }
};

class SmtpRecorder {
public:
  SmtpRecorder()
  {
    m_server.start(QStringLiteral("/usr/bin/python3"),
                   {dataPath(QStringLiteral("mail/smtp_recorder.py")), m_folder.path()});
    if (m_server.waitForStarted() && m_server.waitForReadyRead(20000))
      m_port = m_server.readLine().trimmed().toInt();
  }
  ~SmtpRecorder()
  {
    m_server.closeWriteChannel();
    if (!m_server.waitForFinished(5000))
      m_server.kill();
    m_server.waitForFinished();
  }
  int port() const { return m_port; }
  QList<ReceivedMail> messages() const
  {
    QList<ReceivedMail> out;
    for (int n = 1;; ++n) {
      QFile f(m_folder.filePath(QStringLiteral("%1.json").arg(n)));
      if (!f.open(QIODevice::ReadOnly))
        return out;
      const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
      ReceivedMail m{o.value("from").toString(), {}, QByteArray::fromBase64(o.value("data").toString().toLatin1())};
      for (const auto& to : o.value("to").toArray())
        m.envelopeTo << to.toString();
      out << m;
    }
  }

private:
  QTemporaryDir m_folder;
  QProcess m_server;
  int m_port = 0;
};

// A home folder whose ~/.msmtprc holds the given accounts (name → port), the first one msmtp's default;
// HOME points at it while the object lives.
class MsmtpHome {
public:
  explicit MsmtpHome(const QList<QPair<QString, int>>& accounts) : m_previous(qgetenv("HOME"))
  {
    QByteArray config = "defaults\nauth off\ntls off\nfrom msmtp-default@example.org\n";
    for (const auto& [name, port] : accounts)
      config += "account " + name.toUtf8() + "\nhost 127.0.0.1\nport " + QByteArray::number(port) + "\n";
    if (!accounts.isEmpty())
      config += "account default : " + accounts.first().first.toUtf8() + "\n";
    QFile f(m_home.filePath(QStringLiteral(".msmtprc")));
    if (f.open(QIODevice::WriteOnly))
      f.write(config);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    qputenv("HOME", m_home.path().toUtf8());
  }
  ~MsmtpHome() { qputenv("HOME", m_previous); }
  QString path() const { return m_home.path(); }

private:
  QTemporaryDir m_home;
  QByteArray m_previous;
};

// What Python's e-mail parser reads from a message: {"headers": {name: decoded value}, "defects": n,
// "body": text, "attachments": [{"filename", "type", "data" (base64)}]}.
inline QJsonObject parsedMail(const QByteArray& message)
{
  QProcess parser;
  parser.start(QStringLiteral("/usr/bin/python3"), {dataPath(QStringLiteral("mail/parse_mail.py"))});
  parser.waitForStarted();
  parser.write(message);
  parser.closeWriteChannel();
  parser.waitForFinished(20000);
  return QJsonDocument::fromJson(parser.readAllStandardOutput()).object();
}

// A port on 127.0.0.1 where nothing listens (it was free a moment ago).
inline int closedPort()
{
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

} // namespace qv::test
