// The message writer: addresses, encoded headers, quoted-printable text, and whole messages read back by
// Python's own e-mail parser.
#include "platform/mail/mime_message.h"
#include "support/smtp_fixture.h"
#include "support/test_files.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace qv::mail;

// Names and addresses are compared only when parsing succeeds, so the name and address fields of
// refused rows are not checked.
TEST(MailAddress, EntriesSplitIntoNameAndAddressOrAreRefused)
{
  // Accepted: surrounding blanks (trimmed), a quoted display name (returned without quotes),
  // non-ASCII text in the name only, and a bare local name. Refused: blank input, embedded CR LF,
  // a blank, a non-ASCII letter, a second @ or a comma in the address, and empty angle brackets.
  const struct {
    const char* entry;
    bool ok;
    const char* name;
    const char* address;
  } rows[] = {
      {"ann@example.org", true, "", "ann@example.org"},
      {"  ann@example.org  ", true, "", "ann@example.org"},
      {"Ann Lee <ann@example.org>", true, "Ann Lee", "ann@example.org"},
      {"\"Lee, Ann\" <ann@example.org>", true, "Lee, Ann", "ann@example.org"},
      {"Änne <anne@example.org>", true, "Änne", "anne@example.org"},
      {"root", true, "", "root"},
      {"", false, "", ""},
      {"   ", false, "", ""},
      {"ann @example.org", false, "", "ann @example.org"},
      {"ann@example.org\r\nBcc: eve@example.org", false, "", ""},
      {"änne@example.org", false, "", "änne@example.org"},
      {"a@b@c", false, "", "a@b@c"},
      {"Ann <>", false, "Ann", ""},
      {"a,b@example.org", false, "", "a,b@example.org"},
  };
  for (const auto& row : rows) {
    const ParsedAddress p = parseAddress(QString::fromUtf8(row.entry));
    EXPECT_EQ(p.ok, row.ok) << row.entry;
    // A refused entry's name and address are left unchecked.
    if (p.ok) {
      EXPECT_EQ(p.name, QString::fromUtf8(row.name)) << row.entry;
      EXPECT_EQ(p.address, QString::fromUtf8(row.address)) << row.entry;
    }
  }
}

TEST(MailHeaders, NonAsciiTextBecomesShortEncodedWordsThatNeverSplitACharacter)
{
  // Plain ASCII passes through unchanged. The next line shows that ASCII which merely looks like
  // an encoded word is still encoded, so a reader cannot misread it.
  EXPECT_EQ(encodeHeaderText(QStringLiteral("Plain subject")), QByteArray("Plain subject"));
  EXPECT_TRUE(encodeHeaderText(QStringLiteral("looks =?encoded?=")).startsWith("=?UTF-8?B?"));
  // 3-byte and 4-byte characters, long enough for several words.
  const QString text = QStringLiteral("Grüße — 日本語のテキスト 🙂 ").repeated(6);
  const QByteArray encoded = encodeHeaderText(text);
  QString decoded;
  // Encoded words are separated by line breaks. Trimming removes the CR and the folding blank,
  // leaving one word to check.
  for (const QByteArray& line : encoded.split('\n')) {
    const QByteArray word = line.trimmed();
    ASSERT_TRUE(word.startsWith("=?UTF-8?B?") && word.endsWith("?=")) << word.constData();
    // Each word, including its =?UTF-8?B? and ?= delimiters, stays within 75 characters.
    EXPECT_LE(word.size(), 75);
    // mid(10, size − 12) drops the 10-character "=?UTF-8?B?" prefix and the 2-character "?="
    // suffix, leaving only the Base64 text.
    const QByteArray bytes = QByteArray::fromBase64(word.mid(10, word.size() - 12));
    // Each word decodes on its own: no character is cut between two words.
    EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes);
    decoded += QString::fromUtf8(bytes);
  }
  // Joining the decoded words rebuilds the repeated text exactly, so nothing is lost or duplicated
  // at word boundaries.
  EXPECT_EQ(decoded, text);
}

TEST(MailText, QuotedPrintableKeepsLineEndsAndProtectsWhatTransportWouldChange)
{
  // An equals sign becomes =3D, and a blank or tab before a line end becomes =20 or =09. A dot
  // starting a line becomes =2E, and UTF-8 bytes become hex pairs. A lone LF, not part of CR LF,
  // becomes =0A, so only CR LF counts as a line end.
  const struct {
    const char* name;
    QByteArray in;
    QByteArray out;
  } rows[] = {
      {"plain", "Hello\r\n", "Hello\r\n"},
      {"equals", "a=b\r\n", "a=3Db\r\n"},
      {"trailing-blank", "end \r\nnext\t\r\n", "end=20\r\nnext=09\r\n"},
      {"leading-dot", ".\r\n.x\r\n", "=2E\r\n=2Ex\r\n"},
      {"utf8", "é\r\n", "=C3=A9\r\n"},
      {"lone-line-feed", "a\nb", "a=0Ab"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(quotedPrintable(row.in), row.out) << row.name;

  // A 200-character line is too long for one encoded line and must be split with soft breaks ("="
  // then CR LF).
  const QByteArray longLine = QByteArray(200, 'x') + "\r\n";
  const QByteArray encoded = quotedPrintable(longLine);
  for (const QByteArray& line : encoded.split('\n'))
    EXPECT_LE(line.size(), 77); // 76 characters and the CR
  QByteArray joined = encoded;
  // Removing the soft breaks must restore the input, so the x's themselves are never re-encoded.
  joined.replace("=\r\n", "");
  EXPECT_EQ(joined, longLine);
}

// Builds one message with non-ASCII names and subject, a body with a lone dot line and a trailing
// blank, and two attachments. It checks the raw bytes, then the values a parser reads back.
TEST(MailMessageBuild, PythonReadsHeadersBodyAndAttachmentsBackExactly)
{
  QTemporaryDir dir;
  QByteArray binary;
  // 7 and 256 share no factor, so i * 7 % 256 runs through all 256 byte values, including NUL, CR
  // and LF.
  for (int i = 0; i < 5000; ++i)
    binary += char(i * 7 % 256);
  const QString pdf = dir.filePath(QStringLiteral("Report.pdf"));
  // The name holds a non-ASCII letter, a blank and double quotes, and must come back intact as the
  // attachment's filename.
  const QString odd = dir.filePath(QStringLiteral("Übersicht \"final\".bin"));
  ASSERT_TRUE(qv::test::writeFile(pdf, "%PDF-1.4\n" + binary));
  ASSERT_TRUE(qv::test::writeFile(odd, binary));

  MailMessage m;
  m.from = QStringLiteral("me@example.org");
  m.to = QStringList{QStringLiteral("Änne Groß <anne@example.org>"), QStringLiteral("bob@example.org")};
  m.cc = QStringList{QStringLiteral("\"Lee, Cy\" <cy@example.org>")};
  m.bcc = QStringList{QStringLiteral("hidden@example.org")};
  m.subject = QStringLiteral("Grüße aus Köln — 日本");
  m.body = QStringLiteral("Hello\r\n.\r\nZeile mit Ümlaut \r\n");
  m.attachments = {{pdf, QStringLiteral("Report.pdf")}, {odd, QStringLiteral("Übersicht \"final\".bin")}};
  // A fixed time with a +1 hour offset (3600 seconds) makes the Date header predictable.
  const QDateTime date(QDate(2026, 12, 14), QTime(16, 41, 12), QTimeZone(3600));
  // With withBcc false, the Bcc address must appear nowhere in the bytes, headers or body.
  const MimeBuildResult built = buildMimeMessage(m, date, /*withBcc=*/false);
  ASSERT_TRUE(built.ok);
  for (const QByteArray& line : built.bytes.split('\n')) {
    // Each line holds at most 998 characters plus its CR, within the mail line limit.
    EXPECT_LE(line.size(), 999);
    // A CR may appear only as the last byte before an LF.
    EXPECT_FALSE(line.contains('\r') && !line.endsWith('\r')) << "bare CR";
  }
  EXPECT_FALSE(built.bytes.contains("\n\n")) << "every line ends in CR LF";
  EXPECT_FALSE(built.bytes.contains("hidden@example.org"));

  const QJsonObject parsed = qv::test::parsedMail(built.bytes);
  const QJsonObject headers = parsed.value("headers").toObject();
  // The parser must report no defects in the structure it read.
  EXPECT_EQ(parsed.value("defects").toInt(), 0);
  EXPECT_EQ(headers.value("subject").toString(), m.subject);
  EXPECT_EQ(headers.value("to").toString(), QStringLiteral("Änne Groß <anne@example.org>, bob@example.org"));
  EXPECT_EQ(headers.value("cc").toString(), QStringLiteral("\"Lee, Cy\" <cy@example.org>"));
  EXPECT_EQ(headers.value("from").toString(), QStringLiteral("me@example.org"));
  // The time is written with its own +0100 offset, not converted to UTC.
  EXPECT_EQ(headers.value("date").toString(), QStringLiteral("Mon, 14 Dec 2026 16:41:12 +0100"));
  // The body decodes to the exact text, including the lone dot line and the blank before the line
  // end.
  EXPECT_EQ(parsed.value("body").toString(), m.body);
  const QJsonArray attachments = parsed.value("attachments").toArray();
  ASSERT_EQ(attachments.size(), 2);
  EXPECT_EQ(attachments[0].toObject().value("filename").toString(), QStringLiteral("Report.pdf"));
  // The PDF gets application/pdf, while the .bin file gets the generic application/octet-stream.
  EXPECT_EQ(attachments[0].toObject().value("type").toString(), QStringLiteral("application/pdf"));
  // Attachment data comes back as Base64 and must decode to exactly the bytes written, PDF prefix
  // included.
  EXPECT_EQ(QByteArray::fromBase64(attachments[0].toObject().value("data").toString().toLatin1()), "%PDF-1.4\n" + binary);
  EXPECT_EQ(attachments[1].toObject().value("filename").toString(), m.attachments[1].fileName);
  EXPECT_EQ(attachments[1].toObject().value("type").toString(), QStringLiteral("application/octet-stream"));
  EXPECT_EQ(QByteArray::fromBase64(attachments[1].toObject().value("data").toString().toLatin1()), binary);

  // For the sendmail interface the Bcc header is there ("-t" takes it into the envelope and drops it).
  EXPECT_TRUE(buildMimeMessage(m, date).bytes.contains("\r\nBcc: hidden@example.org\r\n"));
}

// An attachment that cannot be read makes ok false. unreadable then holds the file's path, not its
// display name.
TEST(MailMessageBuild, AnUnreadableAttachmentFailsTheBuildAndNamesTheFile)
{
  MailMessage m;
  m.to = QStringList{QStringLiteral("a@example.org")};
  m.attachments = {{QStringLiteral("/nonexistent/file.txt"), QStringLiteral("file.txt")}};
  const MimeBuildResult built = buildMimeMessage(m, QDateTime::currentDateTime());
  EXPECT_FALSE(built.ok);
  EXPECT_EQ(built.unreadable, QStringLiteral("/nonexistent/file.txt"));
}
