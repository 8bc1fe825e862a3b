// Decoding of delimited text files. Windows code pages go through iconv, which knows every one of them
// whether or not Qt was built with ICU. QtCore only.
#include "merge/csv_text.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <iconv.h>

namespace qv {

namespace {

// Number of continuation bytes for a lead byte, or -1 when it cannot start a sequence.
int continuationCount(unsigned char lead)
{
  if (lead < 0x80)
    return 0;
  // C0 and C1 are left out because they could only encode overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF)
    return 1;
  if (lead >= 0xE0 && lead <= 0xEF)
    return 2;
  if (lead >= 0xF0 && lead <= 0xF4)
    return 3;
  // Continuation bytes 0x80–0xBF, C0, C1 and 0xF5–0xFF all reach here.
  return -1;
}

// The second byte carries the limits on overlong forms, surrogates and the top of the code space.
bool secondByteAllowed(unsigned char lead, unsigned char second)
{
  switch (lead) {
  // E0 needs A0 or more, else the three bytes would be an overlong form of a value below U+0800.
  case 0xE0: return second >= 0xA0 && second <= 0xBF;
  // ED stops at 9F so that surrogates such as ED A0 80 (U+D800) are refused.
  case 0xED: return second >= 0x80 && second <= 0x9F;
  // F0 below 90 would be overlong; F4 above 8F would exceed U+10FFFF.
  case 0xF0: return second >= 0x90 && second <= 0xBF;
  case 0xF4: return second >= 0x80 && second <= 0x8F;
  default: return second >= 0x80 && second <= 0xBF;
  }
}

QByteArray iconvName(int codePage)
{
  // 1252 maps to WINDOWS-1252; any other page becomes "CP" plus its number, e.g. 1250 gives
  // "CP1250".
  if (codePage == 1252)
    return QByteArrayLiteral("WINDOWS-1252");
  return QByteArrayLiteral("CP") + QByteArray::number(codePage);
}

// An explicit byte order matching the host lets iconv write straight into QChar storage, with no
// byte-order mark.
constexpr const char* kUtf16Host = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-16LE" : "UTF-16BE";

QString convertWith(iconv_t cd, const QByteArray& bytes)
{
  QString out;
  // Capacity is in UTF-16 units while dstLeft counts bytes, hence the factor 2 below.
  out.resize(bytes.size() + 16);
  char* in = const_cast<char*>(bytes.constData());
  size_t inLeft = size_t(bytes.size());
  char* dst = reinterpret_cast<char*>(out.data());
  size_t dstLeft = size_t(out.size()) * 2;
  while (inLeft > 0) {
    // A result other than -1 means all remaining input was converted.
    if (iconv(cd, &in, &inLeft, &dst, &dstLeft) != size_t(-1))
      break;
    const qsizetype written = (reinterpret_cast<QChar*>(dst) - out.constData());
    // Grows on a full buffer, and also when fewer than 4 bytes remain, so the replacement
    // character below always fits.
    if (errno == E2BIG || dstLeft < 4) {
      out.resize(out.size() * 2);
      // resize may move the buffer, so dst is rebuilt from the count already written.
      dst = reinterpret_cast<char*>(out.data() + written);
      dstLeft = size_t(out.size() - written) * 2;
      continue;
    }
    // A byte the code page leaves undefined, or a truncated double-byte sequence at the end.
    *reinterpret_cast<QChar*>(dst) = QChar::ReplacementCharacter;
    dst += 2;
    dstLeft -= 2;
    // Skips one input byte and resumes conversion at the next.
    ++in;
    --inLeft;
  }
  // Drops the unused capacity.
  out.truncate(reinterpret_cast<QChar*>(dst) - out.constData());
  return out;
}

} // namespace

bool isValidUtf8(const QByteArray& bytes)
{
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype n = bytes.size();
  qsizetype i = 0;
  while (i < n) {
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    const int more = continuationCount(p[i]);
    // A sequence that would run past the end is invalid, e.g. a lone C3 as the last byte.
    if (more < 0 || i + more >= n)
      return false;
    if (!secondByteAllowed(p[i], p[i + 1]))
      return false;
    // Every byte after the second must have the form 10xxxxxx.
    for (int k = 2; k <= more; ++k) {
      if ((p[i + k] & 0xC0) != 0x80)
        return false;
    }
    i += more + 1;
  }
  return true;
}

QString decodeAnsi(const QByteArray& bytes, int codePage)
{
  // Empty input returns early without opening a converter.
  if (bytes.isEmpty())
    return {};
  iconv_t cd = iconv_open(kUtf16Host, iconvName(codePage).constData());
  // When iconv lacks the requested page it falls back to 1252; when even that fails, Latin-1 is
  // used.
  if (cd == iconv_t(-1))
    cd = iconv_open(kUtf16Host, "WINDOWS-1252");
  if (cd == iconv_t(-1))
    return QString::fromLatin1(bytes);
  const QString text = convertWith(cd, bytes);
  iconv_close(cd);
  return text;
}

QStringList splitTextLines(const QString& text)
{
  QStringList lines;
  const QChar* s = text.constData();
  const qsizetype n = text.size();
  qsizetype start = 0;
  qsizetype i = 0;
  while (i < n) {
    const QChar c = s[i];
    if (c != QLatin1Char('\n') && c != QLatin1Char('\r')) {
      ++i;
      continue;
    }
    lines.append(QString(s + start, i - start));
    // CR LF counts as one line end; a lone CR or LF counts as one each.
    i += (c == QLatin1Char('\r') && i + 1 < n && s[i + 1] == QLatin1Char('\n')) ? 2 : 1;
    start = i;
  }
  // After a final line end start equals n, so no empty line is added: "a\r\nb\n" gives "a" and
  // "b", "a\n\n" gives "a" and "", and "" gives one empty line.
  if (start < n || lines.isEmpty())
    lines.append(QString(s + start, n - start));
  return lines;
}

QString decodeDelimitedText(QByteArray bytes, int ansiCodePage, TextEncoding* used)
{
  const bool utf8 = isValidUtf8(bytes);
  if (used)
    *used = utf8 ? TextEncoding::Utf8 : TextEncoding::AnsiCodePage;
  if (!utf8)
    return decodeAnsi(bytes, ansiCodePage);
  // The byte-order mark is itself valid UTF-8, so it reaches this path and is stripped only here.
  if (bytes.startsWith("\xEF\xBB\xBF"))
    bytes.remove(0, 3);
  return QString::fromUtf8(bytes);
}

TextFileLines readTextFileLines(const QString& path, int ansiCodePage)
{
  TextFileLines result;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    result.error = QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString());
    return result;
  }
  // The size is checked before readAll so an oversized file is never loaded.
  if (file.size() > kMaxDelimitedFileSize) {
    result.error = QStringLiteral("File \"%1\" is too large to import (%2 bytes).").arg(path).arg(file.size());
    return result;
  }
  QByteArray bytes = file.readAll();
  // A read failure shows in error() rather than in readAll's result, so it is checked afterwards.
  if (file.error() != QFileDevice::NoError) {
    result.error = QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString());
    return result;
  }
  result.lines = splitTextLines(decodeDelimitedText(std::move(bytes), ansiCodePage, &result.encoding));
  result.ok = true;
  return result;
}

} // namespace qv
