// Writes an e-mail as an Internet message (RFC 5322 with MIME): UTF-8 headers as encoded words, the text as
// quoted-printable UTF-8, attachments base64 with their MIME types. Also the address rules the sender checks
// recipients with. QtCore only; reads the attachment files, nothing else.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace qv::mail {

struct MailAttachment {
  QString path;     // the file to read
  QString fileName; // the name the recipient sees
};

struct MailMessage {
  QString from;          // an address; empty: no From header (the mail service adds its own)
  QStringList to, cc, bcc; // recipient entries: "addr" or "Name <addr>"
  QString subject;
  QString body;          // as sent: each line already ends in CR LF
  QList<MailAttachment> attachments;
};

// A recipient entry split into its display name and address; ok is false when the entry names no usable
// address (blank, spaces or control characters in the address, non-ASCII address, unbalanced brackets).
struct ParsedAddress {
  bool ok = false;
  QString name;
  QString address;
};
ParsedAddress parseAddress(const QString& entry);

// "=?UTF-8?B?…?=" words, folded with CR LF and a blank, for a header value that is not plain short ASCII;
// plain ASCII comes back as it is.
QByteArray encodeHeaderText(const QString& text);

// Lines of at most 76 characters, CR LF line ends kept as line ends.
QByteArray quotedPrintable(const QByteArray& text);

// The message bytes, lines ending in CR LF. BCC recipients are written as a Bcc header for the sendmail
// interface ("-t" reads them into the envelope and removes the header); pass withBcc false to leave them out.
// An attachment that cannot be read fails the build: *unreadable names it.
struct MimeBuildResult {
  bool ok = false;
  QByteArray bytes;
  QString unreadable;
};
MimeBuildResult buildMimeMessage(const MailMessage& message, const QDateTime& date, bool withBcc = true);

// The RFC 5322 date of `date` in its own offset: "Mon, 14 Dec 2026 16:41:12 +0000".
QByteArray rfc5322Date(const QDateTime& date);

} // namespace qv::mail
