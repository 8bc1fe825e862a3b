// Code page conversion: a table for 1252 (the common case, kept fast), iconv for the others. QtCore, iconv.
#include "platform/document/code_page.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <map>

namespace qv::doc {

namespace {

// Read and set through systemAnsiCodePage and setSystemAnsiCodePage from any thread;
// codePageForCharset consults it for charsets 0, 1 and every unlisted value.
std::atomic<int> g_systemCodePage{1252};

// Indexed by byte minus 0x80 for bytes 0x80–0x9F only; decodeCp1252 reads it by index and
// encodeCp1252 searches it. Bytes outside that range decode to the code point of the same value.
constexpr char16_t kCp1252High[32] = {
  0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152,
  0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
  0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Lets decodeAnsi skip both the table and iconv: input with no byte at or above 0x80 decodes byte
// for byte. Empty input counts as ASCII.
bool isAscii(QByteArrayView bytes)
{
  for (char c : bytes) {
    if (uchar(c) >= 0x80)
      return false;
  }
  return true;
}

// Names handed to iconv_open. 1252 is absent because the table handles it, and any other number
// yields nullptr, which makes converter cache an invalid descriptor.
const char* iconvName(int codePage)
{
  switch (codePage) {
  case 874: return "CP874";
  case 932: return "CP932";
  case 936: return "CP936";
  case 949: return "CP949";
  case 950: return "CP950";
  case 1250: return "CP1250";
  case 1251: return "CP1251";
  case 1253: return "CP1253";
  case 1254: return "CP1254";
  case 1255: return "CP1255";
  case 1256: return "CP1256";
  case 1257: return "CP1257";
  case 1258: return "CP1258";
  case 1361: return "JOHAB";
  case 10000: return "MACINTOSH";
  case 437: return "CP437";
  default: return nullptr;
  }
}

// Descriptors are reused per thread: opening one costs more than converting a line.
struct ConverterCache {
  // Keyed by code page and direction. A failed iconv_open is stored as iconv_t(-1), so the lookup
  // is not retried, and the destructor skips those entries.
  std::map<std::pair<int, bool>, iconv_t> open;
  ~ConverterCache()
  {
    for (const auto& entry : open) {
      if (entry.second != iconv_t(-1))
        iconv_close(entry.second);
    }
  }
};

iconv_t converter(int codePage, bool toUnicode)
{
  // thread_local, so every thread opens and closes its own descriptors and their conversion state
  // is never shared between threads.
  thread_local ConverterCache converters;
  auto& cache = converters.open;
  const auto key = std::make_pair(codePage, toUnicode);
  auto it = cache.find(key);
  if (it != cache.end())
    return it->second;
  const char* name = iconvName(codePage);
  // Converts to or from UTF-16LE, the form that decodeWithIconv and encodeWithIconv read and write
  // as 16-bit units.
  iconv_t cd = name ? (toUnicode ? iconv_open("UTF-16LE", name) : iconv_open(name, "UTF-16LE")) : iconv_t(-1);
  cache.emplace(key, cd);
  return cd;
}

QString decodeCp1252(QByteArrayView bytes)
{
  // The output has exactly one character per byte, so it is sized up front and filled in place.
  QString out(bytes.size(), Qt::Uninitialized);
  QChar* d = out.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const uchar c = uchar(bytes[i]);
    // Example: byte 0x85 takes kCp1252High[5], while byte 0xE9 stays U+00E9.
    d[i] = (c >= 0x80 && c < 0xA0) ? QChar(kCp1252High[c - 0x80]) : QChar(c);
  }
  return out;
}

QByteArray encodeCp1252(QStringView text, bool* lossless)
{
  QByteArray out(text.size(), Qt::Uninitialized);
  char* d = out.data();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    // These ranges encode as the byte of the same value. Anything else must be found in
    // kCp1252High: entry k encodes as byte 0x80 + k, and a character that is not found becomes
    // '?'.
    if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
      d[i] = char(u);
      continue;
    }
    char mapped = '?';
    for (int k = 0; k < 32; ++k) {
      if (kCp1252High[k] == u) {
        mapped = char(0x80 + k);
        break;
      }
    }
    // Here '?' means only "not found", because a literal '?' in the text took the direct path
    // above.
    if (mapped == '?' && lossless)
      *lossless = false;
    d[i] = mapped;
  }
  return out;
}

QString decodeWithIconv(QByteArrayView bytes, iconv_t cd)
{
  QString out;
  out.reserve(bytes.size());
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = size_t(bytes.size());
  // Resets the shift state of the cached descriptor, which may still hold state from an earlier
  // call on this thread.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // Converts in chunks of 256 UTF-16 units. E2BIG only means the buffer filled, so the loop
  // appends what was produced and goes round again.
  while (inLeft > 0) {
    char16_t buf[256];
    char* outPtr = reinterpret_cast<char*>(buf);
    size_t outLeft = sizeof(buf);
    const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    // Output is appended before rc is checked, so text converted ahead of a failing byte is kept.
    out.append(reinterpret_cast<const QChar*>(buf), qsizetype((sizeof(buf) - outLeft) / 2));
    // The other failures (EILSEQ, EINVAL) leave `in` pointing at the offending byte, which is then
    // passed over on its own.
    if (rc == size_t(-1) && errno != E2BIG) {
      // An undefined or truncated sequence: keep the byte as its Latin-1 twin and go on.
      out.append(QChar(uchar(*in)));
      ++in;
      --inLeft;
      // Resets again so the bytes after the skipped one start from the initial state.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

QByteArray encodeWithIconv(QStringView text, iconv_t cd, bool* lossless)
{
  QByteArray out;
  out.reserve(text.size());
  char* in = reinterpret_cast<char*>(const_cast<QChar*>(text.data()));
  // Length in bytes: two per UTF-16 unit.
  size_t inLeft = size_t(text.size()) * 2;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  while (inLeft > 0) {
    char buf[512];
    char* outPtr = buf;
    size_t outLeft = sizeof(buf);
    const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buf, qsizetype(sizeof(buf) - outLeft));
    if (rc == size_t(-1) && errno != E2BIG) {
      if (lossless)
        *lossless = false;
      out.append('?');
      // Reads the unit iconv stopped at as little-endian, to match the UTF-16LE converter. A high
      // surrogate with at least one more unit after it is skipped as a pair, so one '?' stands for
      // the whole character. Example: an unconvertible character outside the BMP spans 4 bytes, so
      // step is 4 and a single '?' is written.
      const char16_t u = char16_t(uchar(in[0]) | uchar(in[1]) << 8);
      const size_t step = (QChar::isHighSurrogate(u) && inLeft >= 4) ? 4 : 2;
      in += qMin(step, inLeft);
      inLeft -= qMin(step, inLeft);
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

} // namespace

int systemAnsiCodePage()
{
  return g_systemCodePage.load();
}

void setSystemAnsiCodePage(int codePage)
{
  g_systemCodePage.store(codePage);
}

int codePageForCharset(int charset)
{
  switch (charset) {
  case 0:
  // Charsets 0 and 1, and any value not listed, follow the process-wide setting, so changing that
  // setting changes how such text decodes.
  case 1: return systemAnsiCodePage();
  // Example: charset 2 gives 0. decodeAnsi then finds no iconv name for 0 and returns the bytes as
  // Latin-1, one character per byte.
  case 2: return 0;
  case 77: return 10000;
  case 128: return 932;
  case 129: return 949;
  case 130: return 1361;
  case 134: return 936;
  case 136: return 950;
  case 161: return 1253;
  case 162: return 1254;
  case 163: return 1258;
  case 177: return 1255;
  case 178: return 1256;
  case 186: return 1257;
  case 204: return 1251;
  case 222: return 874;
  case 238: return 1250;
  case 255: return 437;
  default: return systemAnsiCodePage();
  }
}

QString decodeAnsi(QByteArrayView bytes, int codePage)
{
  if (isAscii(bytes))
    return QString::fromLatin1(bytes);
  if (codePage == 1252)
    return decodeCp1252(bytes);
  const iconv_t cd = converter(codePage, /*toUnicode=*/true);
  // There is no converter for this code page, either because the number is unlisted or because
  // iconv_open failed. Bytes then map to U+0000…U+00FF of the same value.
  if (cd == iconv_t(-1))
    return QString::fromLatin1(bytes);
  return decodeWithIconv(bytes, cd);
}

QByteArray encodeAnsi(QStringView text, int codePage, bool* lossless)
{
  // Set to true before any path is taken, so callers get an answer even when nothing is lost; only
  // the encoders clear it.
  if (lossless)
    *lossless = true;
  if (codePage == 1252)
    return encodeCp1252(text, lossless);
  const iconv_t cd = converter(codePage, /*toUnicode=*/false);
  // Without a converter, characters above U+00FF are reported as lossy; toLatin1 turns them into
  // '?'.
  if (cd == iconv_t(-1)) {
    QByteArray out = text.toLatin1();
    for (qsizetype i = 0; i < text.size(); ++i) {
      if (text[i].unicode() > 0xFF && lossless)
        *lossless = false;
    }
    return out;
  }
  return encodeWithIconv(text, cd, lossless);
}

} // namespace qv::doc
