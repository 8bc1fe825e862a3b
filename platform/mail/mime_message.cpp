// The Internet message writer; see the header for the rules.
#include "platform/mail/mime_message.h"

#include <QFile>
#include <algorithm>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRandomGenerator>

namespace qv::mail {

namespace {

const QByteArray kCrLf("\r\n");
// Encoded words stay within 75 characters: "=?UTF-8?B?" + 60 base64 characters + "?=".
constexpr int kWordBytes = 45;

// True for printable ASCII, space included, and for an empty string.
bool isPlainAscii(const QString& text)
{
  for (QChar c : text) {
    if (c.unicode() < 0x20 || c.unicode() > 0x7E)
      return false;
  }
  return true;
}

// Unlike isPlainAscii this lets non-ASCII through and catches only C0 controls and DEL.
bool hasControl(const QString& text)
{
  for (QChar c : text) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
      return true;
  }
  return false;
}

bool isAddressCharacter(QChar c)
{
  static const QString forbidden = QStringLiteral("<>(),;:\"[]\\");
  // Space, controls, non-ASCII and the listed special characters are refused, since each would
  // change how the header is read.
  return c.unicode() > 0x20 && c.unicode() < 0x7F && !forbidden.contains(c);
}

bool isAddress(const QString& address)
{
  // At most one '@', neither first nor last; an address with no '@' at all passes.
  if (address.isEmpty() || address.startsWith(QLatin1Char('@')) || address.endsWith(QLatin1Char('@')) ||
      address.count(QLatin1Char('@')) > 1)
    return false;
  return std::all_of(address.begin(), address.end(), isAddressCharacter);
}

// The UTF-8 bytes of `text` cut into pieces of at most `limit` bytes, never inside a character.
QList<QByteArray> utf8Pieces(const QString& text, int limit)
{
  QList<QByteArray> pieces;
  QByteArray piece;
  for (int i = 0; i < text.size(); ++i) {
    // A surrogate pair is taken as one character so its four UTF-8 bytes stay in one piece.
    const int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QByteArray bytes = text.mid(i, length).toUtf8();
    i += length - 1;
    // Example with limit 45 and two-byte characters such as é: 22 fit in 44 bytes and the 23rd
    // starts the next piece.
    if (piece.size() + bytes.size() > limit) {
      pieces << piece;
      piece.clear();
    }
    piece += bytes;
  }
  // An empty text gives one empty piece, so callers still produce one encoded word.
  if (!piece.isEmpty() || pieces.isEmpty())
    pieces << piece;
  return pieces;
}

QByteArray quotedName(const QString& name)
{
  QByteArray out("\"");
  // Only plain ASCII names reach here, so toLatin1 loses nothing; quotes and backslashes are
  // escaped as a quoted string needs.
  for (char c : name.toLatin1()) {
    if (c == '"' || c == '\\')
      out += '\\';
    out += c;
  }
  return out + '"';
}

QByteArray headerAddress(const QString& entry)
{
  const ParsedAddress parsed = parseAddress(entry);
  if (parsed.name.isEmpty())
    return parsed.address.toLatin1();
  // Non-ASCII names become encoded words, which must stand unquoted.
  const QByteArray name = isPlainAscii(parsed.name) ? quotedName(parsed.name) : encodeHeaderText(parsed.name);
  return name + " <" + parsed.address.toLatin1() + '>';
}

// "To: a,\r\n b" — one address a line keeps every line short however many there are.
QByteArray addressHeader(const char* field, const QStringList& entries)
{
  QByteArray out = QByteArray(field) + ": ";
  for (int i = 0; i < entries.size(); ++i)
    out += (i ? QByteArray(",\r\n ") : QByteArray()) + headerAddress(entries.at(i));
  return out + kCrLf;
}

QByteArray base64Lines(const QByteArray& data)
{
  const QByteArray encoded = data.toBase64();
  QByteArray out;
  // Room for one CR LF per 76 characters plus the last line.
  out.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
  for (qsizetype i = 0; i < encoded.size(); i += 76)
    out += encoded.mid(i, 76) + kCrLf;
  return out;
}

// A file name parameter: quoted ASCII, or RFC 2231 UTF-8 with an encoded-word twin for older readers.
QByteArray nameParameter(const char* parameter, const QString& fileName)
{
  if (isPlainAscii(fileName) && !fileName.contains(QLatin1Char('"')) && !fileName.contains(QLatin1Char('\\')))
    return QByteArray(parameter) + "=\"" + fileName.toLatin1() + '"';
  // Content-Type's name gets encoded words inside quotes; filename gets the RFC 2231 form, where '
  // ( ) * are percent-encoded as well.
  if (qstrcmp(parameter, "name") == 0) {
    QByteArray words;
    for (const QByteArray& piece : utf8Pieces(fileName, kWordBytes))
      words += (words.isEmpty() ? "" : " ") + ("=?UTF-8?B?" + piece.toBase64() + "?=");
    return QByteArray(parameter) + "=\"" + words + '"';
  }
  return QByteArray(parameter) + "*=UTF-8''" +
         fileName.toUtf8().toPercentEncoding(QByteArray(), QByteArray("'()*"));
}

QByteArray textPart(const QString& body)
{
  return "Content-Type: text/plain; charset=UTF-8\r\n"
         "Content-Transfer-Encoding: quoted-printable\r\n\r\n" +
         quotedPrintable(body.toUtf8());
}

QByteArray boundary()
{
  // The "=_" start cannot appear in quoted-printable output, where '=' is followed by hex digits
  // or a line end, nor in base64, so the boundary never occurs inside the encoded bodies.
  return "=_qv_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) +
         QByteArray::number(QRandomGenerator::global()->generate64(), 16);
}

} // namespace

ParsedAddress parseAddress(const QString& entry)
{
  ParsedAddress out;
  const QString text = entry.trimmed();
  // Any control character fails the whole entry: the address stays empty and ok false.
  if (hasControl(text))
    return out;
  // The last '<' is used, so one inside the display name does not split the entry; for "A B" <x@y>
  // the name is A B and the address x@y.
  const qsizetype open = text.lastIndexOf(QLatin1Char('<'));
  if (text.endsWith(QLatin1Char('>')) && open >= 0) {
    out.address = text.mid(open + 1, text.size() - open - 2).trimmed();
    QString name = text.left(open).trimmed();
    // Only the surrounding quotes are removed; backslash escapes inside stay as they are.
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
      name = name.mid(1, name.size() - 2);
    out.name = name;
  } else {
    out.address = text;
  }
  out.ok = isAddress(out.address);
  return out;
}

QByteArray encodeHeaderText(const QString& text)
{
  // Kept as is only when printable ASCII, short enough to keep the header line under the
  // 998-character limit, and not mistakable for an encoded word.
  if (isPlainAscii(text) && text.size() <= 900 && !text.contains(QLatin1String("=?")))
    return text.toLatin1();
  QByteArray out;
  for (const QByteArray& piece : utf8Pieces(text, kWordBytes))
    out += (out.isEmpty() ? "" : "\r\n ") + ("=?UTF-8?B?" + piece.toBase64() + "?=");
  return out;
}

QByteArray quotedPrintable(const QByteArray& text)
{
  QByteArray out;
  QByteArray line;
  // Emits the pending line followed by a hard CR LF or a soft "=" break.
  const auto flushLine = [&](bool hardBreak) {
    // Blanks before a line end would be dropped in transport: encode the last one.
    if (hardBreak && !line.isEmpty() && (line.endsWith(' ') || line.endsWith('\t'))) {
      const char last = line.back();
      line.chop(1);
      line += last == ' ' ? "=20" : "=09";
      // Example: a 75-character line ending in a space becomes 74 characters plus "=20", 77 in
      // all; the first 74 go out with a soft break and "=20" starts the next line.
      if (line.size() > 76) {
        out += line.left(line.size() - 3) + "=\r\n";
        line = line.right(3);
      }
    }
    out += line + (hardBreak ? kCrLf : QByteArray("=\r\n"));
    line.clear();
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text.at(i));
    // Only CR LF pairs are line ends; a lone CR or LF is encoded as =0D or =0A.
    if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n') {
      flushLine(true);
      ++i;
      continue;
    }
    QByteArray piece;
    if ((c >= 33 && c <= 126 && c != '=') || c == ' ' || c == '\t')
      piece = QByteArray(1, char(c));
    else
      piece = '=' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
    // A "." first on a line is written encoded, so no transport can take it for the end of the text.
    if (line.isEmpty() && c == '.')
      piece = "=2E";
    // The line is kept within 75 characters, so the soft break's "=" brings it to at most 76.
    if (line.size() + piece.size() > 75)
      flushLine(false);
    line += piece;
  }
  // Text that does not end in CR LF ends with its last line and no break.
  if (!line.isEmpty())
    out += line;
  return out;
}

QByteArray rfc5322Date(const QDateTime& date)
{
  const QLocale c = QLocale::c();
  // Offset in minutes; 90 gives +0130 and -330 gives -0530.
  const int offset = date.offsetFromUtc() / 60;
  const QString zone = QStringLiteral("%1%2%3")
                           .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                           .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                           .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
  // The C locale gives English day and month abbreviations whatever the user's locale.
  return (c.toString(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zone).toLatin1();
}

MimeBuildResult buildMimeMessage(const MailMessage& message, const QDateTime& date, bool withBcc)
{
  MimeBuildResult result;
  QByteArray head;
  if (!message.from.isEmpty())
    head += "From: " + headerAddress(message.from) + kCrLf;
  if (!message.to.isEmpty())
    head += addressHeader("To", message.to);
  if (!message.cc.isEmpty())
    head += addressHeader("Cc", message.cc);
  // Without withBcc the Bcc recipients do not appear in the message at all.
  if (withBcc && !message.bcc.isEmpty())
    head += addressHeader("Bcc", message.bcc);
  head += "Subject: " + encodeHeaderText(message.subject) + kCrLf;
  head += "Date: " + rfc5322Date(date) + kCrLf;
  head += "MIME-Version: 1.0\r\n";
  // Without attachments the message is a single text/plain part with no boundary.
  if (message.attachments.isEmpty()) {
    result.bytes = head + textPart(message.body);
    result.ok = true;
    return result;
  }

  const QByteArray mark = boundary();
  QByteArray out = head + "Content-Type: multipart/mixed; boundary=\"" + mark + "\"\r\n\r\n" +
                   "This is a message in MIME format.\r\n";
  out += "--" + mark + kCrLf + textPart(message.body) + kCrLf;
  QMimeDatabase types;
  for (const MailAttachment& attachment : message.attachments) {
    QFile file(attachment.path);
    // An unreadable attachment ends the build with ok false and its path in unreadable; no partial
    // bytes are returned.
    if (!file.open(QIODevice::ReadOnly)) {
      result.unreadable = attachment.path;
      return result;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
      result.unreadable = attachment.path;
      return result;
    }
    // The type is chosen from both the name the recipient sees and the file's content.
    const QString type = types.mimeTypeForFileNameAndData(attachment.fileName, data).name();
    out += "--" + mark + kCrLf;
    out += "Content-Type: " + type.toLatin1() + "; " + nameParameter("name", attachment.fileName) + kCrLf;
    out += "Content-Disposition: attachment; " + nameParameter("filename", attachment.fileName) + kCrLf;
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    out += base64Lines(data);
  }
  out += "--" + mark + "--\r\n";
  result.bytes = out;
  result.ok = true;
  return result;
}

} // namespace qv::mail
