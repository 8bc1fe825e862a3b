// Plain text reading (encoding detection, lines to paragraphs) and writing (paragraphs, lists and tables to
// lines). QtCore only.
#include "platform/document/text_io.h"

#include "platform/document/code_page.h"
#include "platform/document/file_write.h"
#include "platform/document/rtf_writer_p.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <map>

namespace qv::doc {

namespace {

bool startsWith(QByteArrayView b, const char* prefix, qsizetype n)
{
  // A view shorter than the prefix never matches, so a one- or two-byte file is never taken for a
  // BOM.
  return b.size() >= n && b.first(n) == QByteArrayView(prefix, n);
}

// UTF-16 text of mostly Latin characters has one zero byte in nearly every pair.
TextEncoding guessUtf16(QByteArrayView b)
{
  // Only the first 4096 bytes are sampled, and halving drops an odd trailing byte. Fewer than two
  // bytes give no pair and fall back to UTF-8.
  const qsizetype pairs = qMin<qsizetype>(b.size(), 4096) / 2;
  if (pairs < 1)
    return TextEncoding::Utf8;
  qsizetype evenZero = 0, oddZero = 0;
  for (qsizetype i = 0; i < pairs; ++i) {
    evenZero += b[2 * i] == 0;
    oddZero += b[2 * i + 1] == 0;
  }
  // In little-endian text the zero high byte comes second. At least 40% of pairs need a zero odd
  // byte and under 10% a zero even byte. Example: 100 pairs with 95 odd zeros and 2 even zeros
  // gives 950 ≥ 400 and 20 < 100, so Utf16LE.
  if (oddZero * 10 >= pairs * 4 && evenZero * 10 < pairs)
    return TextEncoding::Utf16LE;
  // This is the mirror test for big-endian, where the zero byte of each pair comes first.
  if (evenZero * 10 >= pairs * 4 && oddZero * 10 < pairs)
    return TextEncoding::Utf16BE;
  return TextEncoding::Utf8;
}

bool isValidUtf8(QByteArrayView b)
{
  // Stateless decoding of the whole view at once; the decoded string is kept only so that hasError
  // reflects every byte.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString s = decoder(b);
  return !decoder.hasError();
}

// Bytes are UTF-8 with a few bad ones when they hold well-formed multi-byte sequences and at most as many
// bytes that fit none: 8-bit ANSI text almost never forms such a sequence, while one damaged byte in a UTF-8
// page leaves all the others intact.
bool isMostlyUtf8(QByteArrayView b)
{
  qsizetype sequences = 0, bad = 0;
  for (qsizetype i = 0; i < b.size();) {
    const uchar c = uchar(b[i]);
    // The lead byte sets the sequence length. 0xC0, 0xC1, bytes above 0xF4 and continuation bytes
    // met here get 0, since none can start a well-formed sequence.
    const int length = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3
                                    : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
    int k = 1;
    // This counts the continuation bytes (10xxxxxx) that follow the lead, stopping at the first
    // byte that does not fit or at the end of the data.
    while (length > 1 && k < length && i + k < b.size() && (uchar(b[i + k]) & 0xC0) == 0x80)
      ++k;
    if (length == 1) {
      ++i;
    } else if (length > 1 && k == length) {
      ++sequences;
      i += length;
    } else {
      ++bad;
      i += qMax(1, k);
    }
  }
  // Pure ASCII has no sequences and fails this test. Example: 3 sequences with 3 bad bytes pass, 3
  // with 4 do not.
  return sequences > 0 && bad <= sequences;
}

QString decodeText(QByteArrayView b, TextEncoding e, int codePage)
{
  switch (e) {
  // qMin keeps the slice in range for input shorter than the BOM.
  case TextEncoding::Utf8Bom: return QString::fromUtf8(b.sliced(qMin<qsizetype>(3, b.size())));
  case TextEncoding::Utf8: return QString::fromUtf8(b);
  case TextEncoding::Utf16LE:
  case TextEncoding::Utf16BE: {
    // A UTF-16 guess made from zero bytes has no BOM, so only a BOM that is actually present is
    // skipped.
    const bool bom = startsWith(b, e == TextEncoding::Utf16LE ? "\xFF\xFE" : "\xFE\xFF", 2);
    QStringDecoder decoder(e == TextEncoding::Utf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    return decoder(b.sliced(bom ? 2 : 0));
  }
  // A code page of zero or below means the system's ANSI code page.
  case TextEncoding::Ansi: return decodeAnsi(b, codePage > 0 ? codePage : systemAnsiCodePage());
  }
  return {};
}

void appendLine(Document& doc, QStringView line)
{
  // Every text item takes its Unicode flag from text style 0; readPlainText makes sure that style
  // exists.
  const int unicodeFlag = doc.styles.textStyles.value(0).unicode ? ItemFlag::UnicodeText : 0;
  bool first = true;
  // The first item of a line starts the paragraph; every later item (a tab, or text after one)
  // continues it.
  auto add = [&](Item item) {
    if (first)
      item.setStartsParagraph();
    else
      item.setContinuesParagraph();
    first = false;
    doc.items.push_back(std::move(item));
  };
  qsizetype start = 0;
  while (true) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'), start);
    const QStringView part = line.mid(start, (tab < 0 ? line.size() : tab) - start);
    // Empty pieces between tabs are dropped, but a line without tabs always gets a text item, so
    // an empty line still makes a paragraph. Example: "a\t\tb" gives text a, tab, tab, text b.
    if (!part.isEmpty() || (first && tab < 0))
      add(textItem(part.toString(), 0, 0, unicodeFlag));
    if (tab < 0)
      break;
    Item t;
    t.kind = ItemKind::Tab;
    add(std::move(t));
    start = tab + 1;
  }
}

} // namespace

TextEncoding detectTextEncoding(QByteArrayView b)
{
  // BOMs are checked before the zero-byte guess, so a marked file never depends on sampling.
  if (startsWith(b, "\xEF\xBB\xBF", 3))
    return TextEncoding::Utf8Bom;
  if (startsWith(b, "\xFF\xFE", 2))
    return TextEncoding::Utf16LE;
  if (startsWith(b, "\xFE\xFF", 2))
    return TextEncoding::Utf16BE;
  const TextEncoding utf16 = guessUtf16(b);
  if (utf16 != TextEncoding::Utf8)
    return utf16;
  // Bytes that are not strictly valid UTF-8 throughout are taken as ANSI; the lenient isMostlyUtf8
  // is used only for HTML.
  return isValidUtf8(b) ? TextEncoding::Utf8 : TextEncoding::Ansi;
}

QString decodeHtmlBytes(QByteArrayView bytes, int ansiCodePage)
{
  const TextEncoding guess = detectTextEncoding(bytes);
  // A BOM or a UTF-16 guess wins over any charset the page declares.
  if (guess != TextEncoding::Utf8 && guess != TextEncoding::Ansi)
    return decodeText(bytes, guess, ansiCodePage);
  // Without a declaration Qt answers UTF-8. Bytes that are not UTF-8 at all then read as ANSI, which also mends
  // the usual mislabel; UTF-8 with a damaged byte keeps its letters and loses only that byte. Any other
  // declared charset is trusted even past a byte it leaves undefined.
  QStringDecoder declared = QStringDecoder::decoderForHtml(bytes);
  if (!declared.isValid())
    return decodeText(bytes, guess, ansiCodePage);
  QString text = declared.decode(bytes);
  // Only a UTF-8 decode with errors and fewer good sequences than bad bytes falls back. A failed
  // UTF-8 decode means the strict check failed too, so the guess here is Ansi.
  if (declared.hasError() && qstricmp(declared.name(), "UTF-8") == 0 && !isMostlyUtf8(bytes))
    return decodeText(bytes, guess, ansiCodePage);
  return text;
}

TextReadResult readPlainText(QByteArrayView bytes, Document& doc, const TextReadOptions& options)
{
  TextReadResult result;
  // A document with no text or paragraph style gets the default sheet, so the items appended below
  // can refer to style 0.
  if (doc.styles.textStyles.isEmpty() || doc.styles.paraStyles.isEmpty())
    doc.styles = defaultStyleSheet();
  result.encoding = detectTextEncoding(bytes);
  const QString text = decodeText(bytes, result.encoding, options.ansiCodePage);
  qsizetype start = 0;
  const qsizetype n = text.size();
  while (start < n) {
    qsizetype end = start;
    // A line ends at LF or CR, and a CR directly followed by LF is consumed as one end. Example:
    // "a\r\nb\n" yields "a" then "b"; the final LF adds nothing because start then equals n, and
    // empty input adds no paragraph.
    while (end < n && text[end] != QLatin1Char('\n') && text[end] != QLatin1Char('\r'))
      ++end;
    appendLine(doc, QStringView(text).mid(start, end - start));
    if (end < n && text[end] == QLatin1Char('\r') && end + 1 < n && text[end + 1] == QLatin1Char('\n'))
      ++end;
    start = end + 1;
  }
  result.ok = true;
  return result;
}

TextReadResult readPlainTextFile(const QString& path, Document& doc, const TextReadOptions& options)
{
  QFile file(path);
  // Failure leaves ok false and reports the path with the device's message; the document is left
  // unchanged.
  if (!file.open(QIODevice::ReadOnly)) {
    TextReadResult r;
    r.error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
    return r;
  }
  return readPlainText(file.readAll(), doc, options);
}

namespace {

struct TextWriter {
  const Document& doc;
  QString newline;
  QString out;
  // Keyed by (list, level), this holds the number last written, shared by every marker this writer
  // emits.
  std::map<std::pair<int, int>, int> counters;

  QString marker(const Item& m)
  {
    const auto& lists = doc.styles.listStyles;
    if (m.listNo < 0 || m.listNo >= lists.size() || lists[m.listNo].levels.isEmpty())
      return {};
    const TRVListInfo& list = lists[m.listNo];
    // A marker level beyond the list's levels is clamped to the deepest one, and a negative level
    // to 0.
    const int level = qBound(0, m.level, int(list.levels.size()) - 1);
    const auto key = std::make_pair(m.listNo, level);
    const auto it = counters.find(key);
    // The first marker of a (list, level), or one that resets, takes the marker's own startFrom;
    // later markers count up by one. Example: three level-0 markers with startFrom 1 and no reset
    // give 1, 2, 3.
    counters[key] = (it == counters.end() || m.reset) ? m.startFrom : it->second + 1;
    QList<int> numbers;
    // Numbers for every level up to this one are passed so markerText can build multi-level forms.
    // A level with no marker written yet shows its own startFrom.
    for (int l = 0; l <= level; ++l) {
      const auto f = counters.find(std::make_pair(m.listNo, l));
      numbers.append(f == counters.end() ? list.levels[l].startFrom : f->second);
    }
    return rtfw::markerText(list.levels[level], numbers) + QLatin1Char('\t');
  }

  // A cell's paragraphs on lines of their own: a cell may hold a whole page.
  QString cellText(const ItemList& items)
  {
    // A fresh writer with empty counters, so list numbering inside a cell does not continue the
    // outer text's numbering.
    TextWriter inner{doc, newline, {}, {}};
    inner.items(items);
    // trimmed drops the trailing newline, and any leading or trailing whitespace, from the cell's
    // text.
    return inner.out.trimmed();
  }

  void table(const Table& t)
  {
    for (int r = 0; r < t.rows; ++r) {
      QStringList cells;
      for (int c = 0; c < t.cols; ++c)
        cells.append(t.cell(r, c).exists ? cellText(t.cell(r, c).items) : QString());
      // Each row ends with one newline; a cell with several paragraphs spreads the row over
      // several lines.
      out += cells.join(QLatin1Char('\t')) + newline;
    }
  }

  void items(const ItemList& list)
  {
    bool open = false;
    for (const Item& item : list) {
      if (item.kind == ItemKind::Table) {
        // A table closes any open paragraph first and leaves none open after its rows.
        if (open)
          out += newline;
        open = false;
        if (item.table)
          table(*item.table);
        continue;
      }
      // An item that starts a new paragraph ends the previous line; continuing items stay on it.
      if (open && !item.continuesParagraph())
        out += newline;
      open = true;
      switch (item.kind) {
      case ItemKind::Text: out += item.text; break;
      case ItemKind::Tab: out += QLatin1Char('\t'); break;
      case ItemKind::Marker: out += marker(item); break;
      // Other kinds add no text, yet the paragraph still counts as open, so a picture-only
      // paragraph yields an empty line.
      default: break;
      }
    }
    // The last paragraph also ends with the newline.
    if (open)
      out += newline;
  }
};

} // namespace

QString documentPlainText(const Document& doc, const QString& newline)
{
  TextWriter w{doc, newline, {}, {}};
  w.items(doc.items);
  return w.out;
}

QByteArray plainTextBytes(const Document& doc, const TextWriteOptions& options)
{
  // The newline bytes are taken as Latin-1 characters before encoding, so they pass through every
  // encoding unchanged only when ASCII.
  const QString text = documentPlainText(doc, QString::fromLatin1(options.newline));
  switch (options.encoding) {
  case TextEncoding::Utf8: return text.toUtf8();
  case TextEncoding::Utf8Bom: return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
  case TextEncoding::Utf16LE:
  case TextEncoding::Utf16BE: {
    // WriteBom puts a BOM first, in the chosen byte order.
    QStringEncoder encoder(options.encoding == TextEncoding::Utf16LE ? QStringEncoder::Utf16LE
                                                                     : QStringEncoder::Utf16BE,
                           QStringEncoder::Flag::WriteBom);
    return encoder(text);
  }
  case TextEncoding::Ansi:
    // A code page of zero or below means the system's ANSI code page.
    return encodeAnsi(text, options.ansiCodePage > 0 ? options.ansiCodePage : systemAnsiCodePage());
  }
  return {};
}

bool writePlainText(const Document& doc, QIODevice& device, const TextWriteOptions& options, QString* error)
{
  const QByteArray bytes = plainTextBytes(doc, options);
  // A short write counts as a failure.
  if (device.write(bytes) == bytes.size())
    return true;
  if (error)
    *error = QStringLiteral("cannot write the text: %1").arg(device.errorString());
  return false;
}

bool writePlainTextFile(const Document& doc, const QString& path, const TextWriteOptions& options, QString* error)
{
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error)
      *error = QStringLiteral("cannot create %1: %2").arg(path, file.errorString());
    return false;
  }
  // No message is asked for here; on failure writeFailure builds one naming the file.
  if (!writePlainText(doc, file, options, nullptr)) {
    if (error)
      *error = writeFailure(path, file);
    // Cancelling discards the temporary file, so the target keeps its old content.
    file.cancelWriting();
    return false;
  }
  return commitSaveFile(file, path, error);
}

} // namespace qv::doc
