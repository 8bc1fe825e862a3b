// The container reader: units, headers, record dispatch, style tables, layout, properties, background.
#include "nativeformat/record_reader.h"

#include "nativeformat/pictures.h"
#include "nativeformat/property_stream.h"
#include "nativeformat/style_tables.h"
#include "platform/document/code_page.h"
#include "platform/document/hex_digit.h"

#include <QtEndian>

namespace qv::rvf {

using namespace qv::doc;

namespace {

// Fields of a header line: exactly one space between them, numbers as an optional "-" and digits.
class HeaderFields {
public:
  explicit HeaderFields(QByteArrayView s) : m_s(s) {}
  bool atEnd() const { return m_i >= m_s.size(); }
  bool startsQuoted() const { return m_i < m_s.size() && m_s[m_i] == '"'; }
  // Consumes exactly one space. A second space makes the next number or word fail, since no field
  // can start with a space.
  bool separator()
  {
    if (m_i >= m_s.size() || m_s[m_i] != ' ')
      return false;
    ++m_i;
    return true;
  }
  bool number(int* v)
  {
    // Works on a copy of the index, so a failed parse leaves the position unchanged.
    qsizetype i = m_i;
    const bool negative = i < m_s.size() && m_s[i] == '-';
    if (negative)
      ++i;
    qint64 value = 0;
    const qsizetype digitsStart = i;
    while (i < m_s.size() && m_s[i] >= '0' && m_s[i] <= '9') {
      value = value * 10 + (m_s[i] - '0');
      // Digits may run up to INT32_MAX + 1 so that "-2147483648" parses; the same digits without a
      // sign fail at the later check.
      if (value > qint64(INT32_MAX) + 1)
        return false;
      ++i;
    }
    // Needs at least one digit and a field boundary after it: "-", an empty field and "12a" all
    // fail.
    if (i == digitsStart || !endsField(i))
      return false;
    value = negative ? -value : value;
    if (value > INT32_MAX)
      return false;
    *v = int(value);
    m_i = i;
    return true;
  }
  // Inside the quotes a doubled quote stands for one, so "a""b" yields a"b. A missing closing
  // quote, or text right after it, fails.
  bool quoted(QByteArray* out)
  {
    if (!startsQuoted())
      return false;
    qsizetype i = m_i + 1;
    out->clear();
    for (;;) {
      if (i >= m_s.size())
        return false;
      if (m_s[i] == '"') {
        if (i + 1 < m_s.size() && m_s[i + 1] == '"') {
          out->append('"');
          i += 2;
          continue;
        }
        ++i;
        break;
      }
      out->append(m_s[i++]);
    }
    if (!endsField(i))
      return false;
    m_i = i;
    return true;
  }
  bool word(QByteArrayView* out)
  {
    qsizetype i = m_i;
    // A word is everything up to the next space; an empty field fails.
    while (i < m_s.size() && m_s[i] != ' ')
      ++i;
    if (i == m_i)
      return false;
    *out = m_s.sliced(m_i, i - m_i);
    m_i = i;
    return true;
  }
  // qMin keeps the slice in range once the index has reached the end.
  QByteArrayView rest() const { return m_s.sliced(qMin(m_i, m_s.size())); }

private:
  bool endsField(qsizetype i) const { return i >= m_s.size() || m_s[i] == ' '; }
  QByteArrayView m_s;
  qsizetype m_i = 0;
};

template <class T>
int findStyleByName(const QList<T>& styles, const QString& name)
{
  // Uses an exact, case-sensitive comparison. A name with no match gives style 0 rather than a
  // failure.
  for (int i = 0; i < styles.size(); ++i) {
    if (styles[i].styleName == name)
      return i;
  }
  return 0;
}

// A header's style field: a style number, or a quoted style name looked up in `styles`.
template <class T>
bool styleField(HeaderFields& f, const QList<T>& styles, int* styleNo, bool* byName)
{
  // byName is set only when the field was a quoted name, and is never cleared here.
  if (!f.startsQuoted())
    return f.number(styleNo);
  QByteArray name;
  if (!f.quoted(&name))
    return false;
  *styleNo = findStyleByName(styles, decodeAnsi(name, systemAnsiCodePage()));
  *byName = true;
  return true;
}

// Merge: same index first, then any style of equal formatting, else append. Map: the most similar.
template <class T>
std::vector<int> mergeStyles(QList<T>& existing, const QList<T>& incoming, StyleReadMode mode,
                             int (*similarity)(const T&, const T&))
{
  std::vector<int> map;
  map.reserve(size_t(incoming.size()));
  for (int i = 0; i < incoming.size(); ++i) {
    const T& s = incoming[i];
    // InsertMap never changes existing. It maps each incoming style to the existing one with the
    // highest similarity, taking the earlier index on ties. With an empty existing list, best
    // stays -1 and qMax turns it into 0.
    if (mode == StyleReadMode::InsertMap) {
      int best = existing.isEmpty() ? -1 : 0, bestScore = -1;
      for (int j = 0; j < existing.size(); ++j) {
        const int score = similarity(existing[j], s);
        if (score > bestScore) {
          best = j;
          bestScore = score;
        }
      }
      map.push_back(qMax(best, 0));
      continue;
    }
    // Otherwise the same index is preferred, then the first equal style anywhere, and only then is
    // the incoming style appended. existing grows during the loop, so a later duplicate reuses an
    // earlier append. With existing [B] and incoming [A, B], A is appended at 1 and B maps to 0,
    // giving [1, 0].
    int found = -1;
    if (i < existing.size() && existing[i].hasSameFormatting(s))
      found = i;
    for (int j = 0; found < 0 && j < existing.size(); ++j) {
      if (existing[j].hasSameFormatting(s))
        found = j;
    }
    if (found < 0) {
      existing.append(s);
      found = int(existing.size() - 1);
    }
    map.push_back(found);
  }
  return map;
}

// Unicode-ness counts 64 and charset 32, more than name (case-insensitive, 16), size (8) or style
// (4); a full match scores 131.
int fontSimilarity(const TFontInfo& a, const TFontInfo& b)
{
  int score = 0;
  score += (a.unicode == b.unicode) * 64 + (a.charset == b.charset) * 32;
  score += (a.fontName.compare(b.fontName, Qt::CaseInsensitive) == 0) * 16 + (a.size == b.size) * 8;
  score += (a.style == b.style) * 4 + (a.color == b.color) * 2 + (a.jump == b.jump) * 2;
  score += (a.backColor == b.backColor) + (a.vShift == b.vShift) + (a.styleEx == b.styleEx);
  return score;
}

// Alignment weighs most (8), then the left and first indents (4 each) and the right indent (2).
// The six remaining fields add 1 each.
int paraSimilarity(const TParaInfo& a, const TParaInfo& b)
{
  int score = (a.alignment == b.alignment) * 8 + (a.leftIndent == b.leftIndent) * 4;
  score += (a.firstIndent == b.firstIndent) * 4 + (a.rightIndent == b.rightIndent) * 2;
  score += (a.spaceBefore == b.spaceBefore) + (a.spaceAfter == b.spaceAfter) + (a.lineSpacing == b.lineSpacing);
  score += (a.border == b.border) + (a.background == b.background) + (a.tabs == b.tabs);
  return score;
}

// Equal level counts add 4. Each level present in both adds 2 for the same list type, and 1 more
// when the levels are wholly equal.
int listSimilarity(const TRVListInfo& a, const TRVListInfo& b)
{
  int score = (a.levels.size() == b.levels.size()) * 4;
  for (int i = 0; i < qMin(a.levels.size(), b.levels.size()); ++i)
    score += (a.levels[i].listType == b.levels[i].listType) * 2 + (a.levels[i] == b.levels[i]);
  return score;
}

} // namespace

bool decodeHex(QByteArrayView hex, QByteArray* out)
{
  // Two characters make one byte, high digit first: digit values 4 and 10 give 0x4A. An odd
  // length, or any character hexDigitValue rejects, fails the decode, and out may then hold partly
  // written bytes.
  if (hex.size() % 2 != 0)
    return false;
  out->resize(hex.size() / 2);
  char* d = out->data();
  for (qsizetype i = 0; i < hex.size(); i += 2) {
    const int hi = hexDigitValue(hex[i]), lo = hexDigitValue(hex[i + 1]);
    if (hi < 0 || lo < 0)
      return false;
    d[i / 2] = char(hi << 4 | lo);
  }
  return true;
}

StreamReader::StreamReader(SharedReadState& state, ItemList& target, size_t insertAt, int depth, bool inCell)
    : m_state(state), m_target(target), m_insertAt(insertAt), m_depth(depth), m_inCell(inCell)
{
}

bool StreamReader::fail(const QString& why)
{
  // Only the first error of the whole read is kept in the shared state; later reports do not
  // overwrite it. Depth above 0 adds a note that the offset is within a table cell's stream.
  if (m_state.error.isEmpty())
    m_state.error = QStringLiteral("%1 (byte %2%3)")
                        .arg(why)
                        .arg(m_pos)
                        .arg(m_depth > 0 ? QStringLiteral(" of a table cell's stream") : QString());
  return false;
}

bool StreamReader::textLine(QByteArrayView* out)
{
  if (m_pos >= m_data.size())
    return fail(QStringLiteral("stream ends inside a record"));
  const char* base = m_data.data();
  const qsizetype size = m_data.size();
  qsizetype j = m_pos;
  while (j < size) {
    const char c = base[j];
    // A line ends at CR, LF or a zero byte. The last line may instead end at the end of the data.
    if (c == '\r' || c == '\n' || c == '\0')
      break;
    ++j;
  }
  *out = m_data.sliced(m_pos, j - m_pos);
  m_lineEndedCrLf = false;
  if (j >= size) {
    m_pos = size;
    return true;
  }
  if (base[j] == '\0') {
    m_pos = j + 1; // the zero byte ends the line and is consumed, so reading always advances
    return true;
  }
  // CR LF, a lone CR or a lone LF is consumed as one line end. "\r\r" ends only one line and
  // leaves an empty one after it.
  qsizetype k = j;
  if (base[k] == '\r')
    ++k;
  if (k < size && base[k] == '\n')
    ++k;
  // Set only for an exact CR LF pair, which binaryBlock and the first unicodeLine require just
  // before them.
  m_lineEndedCrLf = k == j + 2 && base[j] == '\r';
  m_pos = k;
  return true;
}

bool StreamReader::binaryBlock(QByteArrayView* out)
{
  if (!m_lineEndedCrLf)
    return fail(QStringLiteral("binary data not preceded by CR LF"));
  // Cleared so that two blocks in a row need a CR LF line between them.
  m_lineEndedCrLf = false;
  if (m_data.size() - m_pos < 4)
    return fail(QStringLiteral("stream ends inside a binary block's length"));
  // The length is four bytes, little endian. It must be non-negative and fit in the bytes after
  // it: with 10 bytes left in total, 6 is the largest accepted.
  const qint32 n = qFromLittleEndian<qint32>(m_data.data() + m_pos);
  if (n < 0 || n > m_data.size() - m_pos - 4)
    return fail(QStringLiteral("binary block length %1 does not fit the %2 bytes left")
                    .arg(n)
                    .arg(m_data.size() - m_pos - 4));
  *out = m_data.sliced(m_pos + 4, n);
  m_pos += 4 + n;
  return true;
}

bool StreamReader::unicodeLine(QByteArrayView* out, bool first)
{
  if (first && !m_lineEndedCrLf)
    return fail(QStringLiteral("Unicode text not preceded by CR LF"));
  m_lineEndedCrLf = false;
  if (m_pos >= m_data.size())
    return fail(QStringLiteral("stream ends inside a record"));
  const uchar* base = reinterpret_cast<const uchar*>(m_data.data());
  qsizetype j = m_pos;
  // Units are UTF-16 little endian. U+2029 or U+0000 ends the line and is consumed. A lone last
  // byte that cannot form a unit is consumed but left out of the result.
  while (j + 1 < m_data.size()) {
    const uint u = base[j] | uint(base[j + 1]) << 8;
    if (u == 0x2029 || u == 0)
      break;
    j += 2;
  }
  *out = m_data.sliced(m_pos, j - m_pos);
  m_pos = j + 1 < m_data.size() ? j + 2 : m_data.size();
  return true;
}

bool StreamReader::bodyUnit(int dataMode, QByteArrayView* out, QByteArray* storage, bool* malformedHex)
{
  *malformedHex = false;
  // DataMode 2 means a length-prefixed binary block; any other mode reads one hexadecimal text
  // line. Bad hex still consumes the line and returns true, with empty data and the flag set,
  // leaving the failure to the caller. out views storage, so storage must live as long as out is
  // used.
  if (dataMode == 2)
    return binaryBlock(out);
  QByteArrayView line;
  if (!textLine(&line))
    return false;
  if (!decodeHex(line, storage)) {
    *malformedHex = true;
    storage->clear();
  }
  *out = *storage;
  return true;
}

bool StreamReader::skipUnits(const TRVFHeader& h, int from)
{
  for (int i = from; i < h.DataLineCount; ++i) {
    QByteArrayView unit;
    // In DataMode 2 only the last unit is binary: with DataLineCount 3, units 0 and 1 are text
    // lines and unit 2 is a block.
    const bool isBinary = h.DataMode == 2 && i == h.DataLineCount - 1;
    if (!(isBinary ? binaryBlock(&unit) : textLine(&unit)))
      return false;
  }
  return true;
}

bool StreamReader::parseHeader(QByteArrayView line, TRVFHeader* h)
{
  HeaderFields f(line);
  if (!styleField(f, m_state.doc.styles.textStyles, &h->StyleNo, &h->styleByName))
    return false;
  // A style number of -8 marks a version header that holds only major and minor. They stay in
  // m_major and m_minor and decide how later headers in this stream are parsed.
  if (h->StyleNo == -8) {
    int major = 0, minor = 0;
    if (!f.separator() || !f.number(&major) || !f.separator() || !f.number(&minor) || !f.atEnd())
      return false;
    m_major = major;
    m_minor = minor;
    return true;
  }
  // After the style come the data line count (never negative), the paragraph style, item flags
  // when m_major is at least 1 and m_minor at least 2, the data mode, and the tag.
  if (!f.separator() || !f.number(&h->DataLineCount) || h->DataLineCount < 0 || !f.separator())
    return false;
  if (!styleField(f, m_state.doc.styles.paraStyles, &h->ParaNo, &h->paraByName))
    return false;
  if (m_major >= 1 && m_minor >= 2 && !(f.separator() && f.number(&h->ItemFlags)))
    return false;
  if (!f.separator() || !f.number(&h->DataMode) || !f.separator())
    return false;
  // Quoted tags are recognised only when m_major exceeds 1 or m_minor exceeds 2. Otherwise the tag
  // is one word, where "0" means none and yields an empty Tag.
  const bool quotedTags = m_major > 1 || m_minor > 2;
  if (quotedTags && f.startsQuoted()) {
    QByteArray name;
    if (!f.quoted(&name))
      return false;
    h->Tag = decodeAnsi(name, systemAnsiCodePage());
  } else {
    QByteArrayView word;
    if (!f.word(&word))
      return false;
    h->Tag = word == "0" ? QString() : decodeAnsi(word, systemAnsiCodePage());
  }
  if (!f.atEnd() && !f.separator())
    return false;
  // After one space, whatever is left belongs to the record type, such as checkpoint flags or a
  // parameter kind.
  h->tail = f.rest();
  return true;
}

bool StreamReader::read(QByteArrayView data)
{
  m_data = data;
  m_pos = 0;
  m_lineEndedCrLf = false;
  if (m_target.empty() && m_depth == 0) {
    // Every item costs at least one line end, so the line ends bound the items: one allocation, no regrowth.
    const qsizetype lineEnds = std::count(data.begin(), data.end(), '\n');
    m_target.reserve(size_t(qMin(lineEnds, data.size() / 8)));
  }
  // Each pass reads one header line and then exactly the units its record consumes, so the next
  // line read is again a header.
  while (m_pos < m_data.size()) {
    QByteArrayView line;
    if (!textLine(&line))
      return false;
    TRVFHeader h;
    if (!parseHeader(line, &h))
      return fail(QStringLiteral("header \"%1\" does not parse").arg(QString::fromLatin1(line.first(qMin<qsizetype>(80, line.size())))));
    // Version headers carry no data lines.
    if (h.StyleNo == -8)
      continue;
    if (!record(h))
      return false;
  }
  finishRead();
  return true;
}

bool StreamReader::record(TRVFHeader& h)
{
  bool handled = false;
  // Item records are tried first. Only headers that itemRecord leaves unhandled reach the
  // style-number switch, and unknown numbers are skipped over their data units.
  if (!itemRecord(h, &handled))
    return false;
  if (handled)
    return true;
  switch (h.StyleNo) {
  case -2: return checkpointRecord(h);
  case -7: return backgroundRecord(h);
  case -9: return parameterRecord(h);
  default: return skipUnits(h, 0);
  }
}

bool StreamReader::checkpointRecord(const TRVFHeader& h)
{
  Checkpoint cp;
  HeaderFields f(h.tail);
  int raise = 0, persistent = 0;
  // Both flags are optional. A missing or unparsable raise leaves both at 0, and persistent is
  // read only after raise and a space.
  if (!f.atEnd() && f.number(&raise) && f.separator())
    f.number(&persistent);
  cp.tag = h.Tag;
  cp.raiseEvent = raise != 0;
  cp.persistent = persistent != 0;
  if (h.DataLineCount > 0) {
    QByteArrayView name;
    if (!textLine(&name))
      return false;
    cp.name = decodeAnsi(name, systemAnsiCodePage());
  }
  // Replaces any checkpoint stored before. The first data line, if any, was the name, so skipping
  // resumes at unit 1.
  pendingCheckpoint = cp;
  return skipUnits(h, 1);
}

bool StreamReader::parameterRecord(const TRVFHeader& h)
{
  HeaderFields f(h.tail);
  int kind = 0;
  // The first number of the tail selects the parameter: 1, 2 and 4 are style tables, 3 is layout
  // and 5 is properties. Other kinds are skipped.
  if (!f.number(&kind))
    return fail(QStringLiteral("document parameter record without its kind"));
  switch (kind) {
  case 1:
  case 2:
  case 4: return styleTable(h, kind);
  case 3: return layoutRecord(h);
  case 5: return propertiesRecord(h);
  default: return skipUnits(h, 0);
  }
}

bool StreamReader::styleTable(const TRVFHeader& h, int kind)
{
  QByteArrayView unit, data;
  QByteArray storage;
  // Unit 0 is read and not used. Unit 1 is the table, decoded only in modes 0 and 2; in other
  // modes it is read as a plain line, which leaves data empty and fails the collection check below
  // unless the table is ignored.
  if (h.DataLineCount >= 1 && !textLine(&unit))
    return false;
  if (h.DataLineCount >= 2) {
    bool malformed = false;
    if (h.DataMode == 2 || h.DataMode == 0) {
      if (!bodyUnit(h.DataMode, &data, &storage, &malformed))
        return false;
    } else if (!textLine(&unit)) {
      return false;
    }
    if (malformed)
      return fail(QStringLiteral("style table is not a hexadecimal line"));
  }
  // All units are consumed before the mode checks, so an ignored table, or one inside a cell,
  // still leaves the position at the next header.
  if (!skipUnits(h, 2))
    return false;
  const StyleReadMode mode = kind == 1 ? m_state.settings.textStylesReadMode : m_state.settings.paraStylesReadMode;
  if (m_inCell || mode == StyleReadMode::Ignore)
    return true;
  if (data.isEmpty() || quint8(data[0]) != quint8(ValueTag::Collection))
    return fail(QStringLiteral("style table does not begin with a collection"));
  StyleSheet& sheet = m_state.doc.styles;
  // When inserting, or after items have been read, incoming styles are merged into the sheet and a
  // map from incoming to sheet indices is stored. Otherwise a non-empty table replaces the
  // sheet's, and an empty one leaves it unchanged.
  const bool merge = m_state.insert || m_state.itemsRead;
  StyleTableResult r;
  if (kind == 1) {
    QList<TFontInfo> styles;
    r = readTextStyleTable(data, &styles);
    if (r.ok && merge)
      m_state.textMap = mergeStyles(sheet.textStyles, styles, mode, fontSimilarity);
    else if (r.ok && !styles.isEmpty())
      sheet.textStyles = styles;
  } else if (kind == 2) {
    QList<TParaInfo> styles;
    r = readParaStyleTable(data, &styles);
    if (r.ok && merge)
      m_state.paraMap = mergeStyles(sheet.paraStyles, styles, mode, paraSimilarity);
    else if (r.ok && !styles.isEmpty())
      sheet.paraStyles = styles;
  } else {
    QList<TRVListInfo> styles;
    r = readListStyleTable(data, &styles);
    if (r.ok && merge)
      m_state.listMap = mergeStyles(sheet.listStyles, styles, mode, listSimilarity);
    else if (r.ok && !styles.isEmpty())
      sheet.listStyles = styles;
  }
  // The warning is raised even when the table then fails.
  if (r.unknownProperty)
    m_state.warnings |= RvfWarning::UnknownStyleProps;
  if (!r.ok)
    return fail(QStringLiteral("style table: %1").arg(r.error));
  return true;
}

bool StreamReader::layoutRecord(const TRVFHeader& h)
{
  const bool wanted = !m_state.insert && !m_inCell && (m_state.settings.options & RvfOption::LoadLayout);
  // The whole record is skipped when inserting, inside a cell, when not requested, when there is
  // no data unit, or when the mode is other than 0 or 2.
  if (!wanted || h.DataLineCount < 2 || (h.DataMode != 0 && h.DataMode != 2))
    return skipUnits(h, 0);
  QByteArrayView unit, data;
  QByteArray storage;
  bool malformed = false;
  if (!textLine(&unit) || !bodyUnit(h.DataMode, &data, &storage, &malformed) || !skipUnits(h, 2))
    return false;
  if (malformed)
    return fail(QStringLiteral("layout is not a hexadecimal line"));
  if (data.size() < 8)
    return fail(QStringLiteral("Invalid QVD format: layout block of %1 bytes").arg(data.size()));
  const auto at = [&](qsizetype offset) { return qFromLittleEndian<qint32>(data.data() + offset); };
  const qint32 size = at(4);
  // size counts the bytes after the 8-byte prefix. At least 25 are needed to reach the BiDi byte
  // at offset 32 (8 + 25 = 33 bytes). The value at offset 0 is not used.
  if (size < 25 || size > data.size() - 8)
    return fail(QStringLiteral("Invalid QVD format: layout size %1 with %2 bytes").arg(size).arg(data.size() - 8));
  TRVLayoutInfo l;
  l.leftMargin = at(8);
  l.rightMargin = at(12);
  l.topMargin = at(16);
  l.bottomMargin = at(20);
  l.minTextWidth = at(24);
  l.maxTextWidth = at(28);
  const int bidi = quint8(data[32]);
  l.biDiMode = bidi <= 2 ? BiDiMode(bidi) : BiDiMode::Unspecified;
  // The four extra fields need 16 more bytes, at offsets 33 to 48, so size must be 41 or more.
  if (size - 25 >= 16) {
    l.startsInsideParagraph = at(33) != 0;
    l.endsInsideParagraph = at(37) != 0;
    // Negative list numbers are kept as they are. Others go through listMap, which passes them
    // unchanged when no list table was merged.
    l.firstListStyle = at(41) < 0 ? at(41) : mapIndex(m_state.listMap, at(41));
    l.firstListLevel = at(45);
  }
  m_state.layout = l;
  return true;
}

bool StreamReader::propertiesRecord(const TRVFHeader& h)
{
  const bool wanted = !m_state.insert && !m_inCell && (m_state.settings.options & RvfOption::LoadDocProperties);
  // Lines are read even when unwanted, so the position reaches the next header either way.
  for (int i = 0; i < h.DataLineCount; ++i) {
    QByteArrayView line;
    if (!textLine(&line))
      return false;
    if (!wanted)
      continue;
    QByteArray bytes = line.toByteArray();
    // A line cannot hold CR or LF, since textLine ends at them. Bytes 0x01 and 0x02 take their
    // place in the stream and are turned back here.
    bytes.replace('\x01', '\r').replace('\x02', '\n');
    m_state.doc.properties.append(decodeAnsi(bytes, systemAnsiCodePage()));
  }
  return true;
}

bool StreamReader::backgroundRecord(const TRVFHeader& h)
{
  HeaderFields f(h.tail);
  int style = 0, color = 0;
  if (!f.number(&style) || !f.separator() || !f.number(&color))
    return fail(QStringLiteral("background record without style and colour"));
  // Style and colour are applied before the picture is read, and the old bitmap is cleared, so a
  // record without a picture leaves no bitmap.
  const bool apply = !m_inCell && (m_state.settings.options & RvfOption::LoadBack);
  if (apply) {
    m_state.backgroundColor = color;
    m_state.doc.background.style = style;
    m_state.doc.background.bitmap.clear();
  }
  if (h.DataLineCount < 2)
    return skipUnits(h, 0);
  QByteArrayView unit, data;
  QByteArray storage;
  bool malformed = false;
  if (!textLine(&unit) || !bodyUnit(h.DataMode, &data, &storage, &malformed) || !skipUnits(h, 2))
    return false;
  // The picture must decode even when it is not applied, so a bad picture fails the read either
  // way.
  if (malformed || !pictureDecodes("TBitmap", data))
    return fail(QStringLiteral("background picture does not decode"));
  if (apply)
    m_state.doc.background.bitmap = data.toByteArray();
  return true;
}

int StreamReader::mapIndex(const std::vector<int>& map, int index) const
{
  if (map.empty())
    return index;
  if (index < 0 || size_t(index) >= map.size())
    return INT_MAX; // out of range of the incoming table
  return map[size_t(index)];
}

void StreamReader::finishRead()
{
  // Acts only after this reader inserted items, and only when the last inserted one is a Marker
  // that ends its paragraph: no item follows it, or the next one starts a new paragraph. m_after
  // supplies the following item when the inserted ones are last in m_target.
  if (!m_insertedAny)
    return;
  const Item& last = m_target[m_lastInserted];
  if (last.kind != ItemKind::Marker)
    return;
  const Item* next = m_lastInserted + 1 < m_target.size() ? &m_target[m_lastInserted + 1] : m_after;
  const bool endsParagraph = !next || !next->continuesParagraph();
  if (!endsParagraph)
    return;
  const auto& styles = m_state.doc.styles.textStyles;
  // The added item is empty text in text style 0 with the marker's paragraph style, joined to the
  // marker's paragraph. It is marked as Unicode text when the first text style is Unicode.
  Item empty = textItem(QString(), 0, last.paraNo);
  empty.setContinuesParagraph();
  if (!styles.isEmpty() && styles.front().unicode)
    empty.flags |= ItemFlag::UnicodeText;
  m_target.insert(m_target.begin() + qsizetype(m_lastInserted + 1), std::move(empty));
  // m_insertAt advances past the added item so it stays in step with m_target.
  ++m_insertAt;
}

} // namespace qv::rvf
