// Record writer: every header as decimal fields separated by one space, text lines ending in CR LF, bodies as
// binary blocks or hexadecimal lines, text runs merged into one record where the rules allow.
#include "nativeformat/record_writer.h"

#include "nativeformat/style_tables.h"
#include "nativeformat/table_object.h"
#include "platform/document/code_page.h"

#include <QtEndian>

#include <charconv>

namespace qv::rvf {

using namespace qv::doc;

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool isPlainEmptyCell(const TableCell& cell)
{
  if (cell.endCheckpoint)
    return false;
  if (cell.items.empty())
    return true;
  if (cell.items.size() != 1)
    return false;
  const Item& i = cell.items.front();
  return i.kind == ItemKind::Text && i.text.isEmpty() && i.styleNo == 0 && i.paraNo == 0 && i.tag.isEmpty()
         && i.hint.isEmpty() && !i.checkpoint && (i.flags & 7) == 0;
}

bool hasLineBreakBytes(QByteArrayView bytes)
{
  for (char c : bytes) {
    if (c == '\r' || c == '\n' || c == '\0')
      return true;
  }
  return false;
}

int lineCountOf(const QString& s)
{
  return s.isEmpty() ? 0 : 1;
}

} // namespace

bool RecordWriter::binary() const
{
  // The SaveBinary option alone decides how every body of this writer is framed, as a
  // length-prefixed block or as a hex line.
  return m_options & RvfOption::SaveBinary;
}

// to_chars writes no terminator and at most 20 characters for a qint64, which fits the 24-byte
// buffer; only the characters it wrote are appended.
void RecordWriter::number(qint64 v)
{
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof(buf), v);
  std::memcpy(grow(r.ptr - buf), buf, size_t(r.ptr - buf));
}

// The buffer grows by the text size plus 2 before copying, so an empty view still yields a bare CR
// LF.
void RecordWriter::line(QByteArrayView text)
{
  char* d = grow(text.size() + 2);
  if (!text.isEmpty()) // an empty view may carry no pointer at all
    std::memcpy(d, text.data(), size_t(text.size()));
  std::memcpy(d + text.size(), "\r\n", 2);
}

void RecordWriter::textLine(const QString& text)
{
  QByteArray bytes = encodeAnsi(text, systemAnsiCodePage());
  // A line break inside would split the record; the stream has no way to carry one here.
  if (hasLineBreakBytes(bytes))
    bytes.replace('\r', ' ').replace('\n', ' ').replace('\0', ' ');
  line(bytes);
}

// Each byte becomes two uppercase hex digits, followed by CR LF; for example the byte 0x4A is
// written as "4A", so n bytes take a line of 2n characters.
void RecordWriter::hexLine(QByteArrayView bytes)
{
  const qsizetype start = m_out.size();
  m_out.resize(start + bytes.size() * 2);
  char* d = m_out.data() + start;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    d[2 * i] = kHex[uchar(bytes[i]) >> 4];
    d[2 * i + 1] = kHex[uchar(bytes[i]) & 15];
  }
  crlf();
}

// The bytes are framed by a 4-byte little-endian signed length and have no line end; for example
// 300 bytes are preceded by 2C 01 00 00.
void RecordWriter::block(QByteArrayView bytes)
{
  char len[4];
  qToLittleEndian(qint32(bytes.size()), len);
  m_out.append(len, 4);
  m_out.append(bytes.data(), bytes.size());
}

void RecordWriter::body(QByteArrayView bytes)
{
  if (binary())
    block(bytes);
  else
    hexLine(bytes);
}

// The text is wrapped in double quotes and any quote inside is doubled, so a"b is written as
// "a""b". CR, LF and NUL become blanks as in textLine.
void RecordWriter::quoted(const QString& text)
{
  QByteArray bytes = encodeAnsi(text, systemAnsiCodePage());
  if (hasLineBreakBytes(bytes))
    bytes.replace('\r', ' ').replace('\n', ' ').replace('\0', ' ');
  put('"');
  for (char c : std::as_const(bytes)) {
    if (c == '"')
      put('"');
    put(c);
  }
  put('"');
}

// An empty tag is written as the bare number 0 rather than as an empty quoted string.
void RecordWriter::tagField(const QString& tag)
{
  if (tag.isEmpty())
    put('0');
  else
    quoted(tag);
}

// A name replaces the number only for a text style when UseStyleNames is set and the index is
// inside the text style table. Anything else, including an out-of-range index, stays numeric.
void RecordWriter::styleNoField(int styleNo, bool isText)
{
  if (isText && (m_options & RvfOption::UseStyleNames) && styleNo >= 0 && styleNo < m_styles.textStyles.size())
    quoted(m_styles.textStyles[styleNo].styleName);
  else
    number(styleNo);
}

void RecordWriter::paraNoField(int paraNo)
{
  if ((m_options & RvfOption::UseStyleNames) && paraNo >= 0 && paraNo < m_styles.paraStyles.size())
    quoted(m_styles.paraStyles[paraNo].styleName);
  else
    number(paraNo);
}

// The header fields are written in this order: style number or record code, data line count,
// paragraph, flags, data mode and tag. Single spaces separate them and no line end is written, so
// callers can append record-specific fields before calling crlf.
void RecordWriter::head(int styleNo, int dlc, int paraNo, int flags, int dataMode, const QString& tag)
{
  // Negative style numbers are record codes, so passing styleNo >= 0 as isText keeps every code
  // numeric.
  styleNoField(styleNo, styleNo >= 0);
  sp();
  number(dlc);
  sp();
  paraNoField(paraNo);
  sp();
  number(flags);
  sp();
  number(dataMode);
  sp();
  tagField(tag);
}

void RecordWriter::version()
{
  line("-8 1 3");
}

// A picture is written only when the bitmap is non-empty and the style is non-zero. In that case
// the header declares two data lines, the class name and the body. Otherwise it declares none and
// uses paragraph -1.
void RecordWriter::background(const Background& bg)
{
  const bool withPicture = !bg.bitmap.isEmpty() && bg.style != 0;
  m_out.append(withPicture ? "-7 2 0 0 " : "-7 0 -1 0 ");
  // The data mode is 2 only when a picture body follows in binary form; in every other case it is
  // 0.
  number(withPicture && binary() ? 2 : 0);
  m_out.append(" 0 ");
  number(bg.style);
  sp();
  number(bg.color);
  crlf();
  if (!withPicture)
    return;
  line("TBitmap");
  body(bg.bitmap);
}

void RecordWriter::styleTables(const StyleSheet& styles, bool text, bool paraAndList)
{
  // Each table is a record with two data lines: the "RVStyle1" line and the serialized table as
  // its body. The number after the tag field tells which table follows.
  const auto table = [&](int kind, const QByteArray& data) {
    m_out.append("-9 2 0 0 ");
    number(binary() ? 2 : 0);
    m_out.append(" 0 ");
    number(kind);
    crlf();
    line("RVStyle1");
    body(data);
  };
  if (text)
    table(1, writeTextStyleTable(styles.textStyles));
  // The paragraph and list tables are only ever written as a pair, never one without the other.
  if (paraAndList) {
    table(2, writeParaStyleTable(styles.paraStyles));
    table(4, writeListStyleTable(styles.listStyles));
  }
}

void RecordWriter::properties(const QStringList& lines)
{
  // The data line count is the number of property lines. The trailing 5 is the kind number, in the
  // same position the style table records use for theirs.
  m_out.append("-9 ");
  number(lines.size());
  m_out.append(" 0 0 0 0 5");
  crlf();
  for (const QString& l : lines) {
    QByteArray bytes = encodeAnsi(l, systemAnsiCodePage());
    // Unlike textLine, CR and LF are kept as the bytes 0x01 and 0x02, so the line breaks inside a
    // property survive. NUL still becomes a blank.
    bytes.replace('\r', '\x01').replace('\n', '\x02').replace('\0', ' ');
    line(bytes);
  }
}

void RecordWriter::layout(const TRVLayoutInfo& l)
{
  const bool pageRange = l.startsInsideParagraph || l.endsInsideParagraph;
  // The size counts the bytes after the two leading integers. Six 4-byte margins and widths plus
  // the one-byte bidi mode make 25, and the four page-range integers add 16, giving 41.
  const qint32 size = pageRange ? 41 : 25;
  QByteArray data;
  const auto put = [&](qint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    data.append(b, 4);
  };
  put(0);
  put(size);
  for (int v : {l.leftMargin, l.rightMargin, l.topMargin, l.bottomMargin, l.minTextWidth, l.maxTextWidth})
    put(v);
  data.append(char(l.biDiMode));
  if (pageRange) {
    for (int v : {int(l.startsInsideParagraph), int(l.endsInsideParagraph), l.firstListStyle, l.firstListLevel})
      put(v);
  }
  // The record has two data lines, an empty line and then the body, and carries kind 3 after the
  // tag field.
  m_out.append("-9 2 0 0 ");
  number(binary() ? 2 : 0);
  m_out.append(" 0 3");
  crlf();
  line("");
  body(data);
}

// The header declares one data line, the checkpoint name. The tag, the event flag and the
// persistence flag follow, with each flag written as 0 or 1.
void RecordWriter::checkpoint(const Checkpoint& cp)
{
  m_out.append("-2 1 0 0 0 ");
  tagField(cp.tag);
  sp();
  number(cp.raiseEvent ? 1 : 0);
  sp();
  number(cp.persistent ? 1 : 0);
  crlf();
  textLine(cp.name);
}

void RecordWriter::items(const ItemList& list, size_t first, size_t last, const std::optional<Checkpoint>& end)
{
  // Nothing is written for an empty list, or for a range that is reversed or runs past the end.
  if (list.empty() || first > last || last >= list.size())
    return;
  for (size_t i = first; i <= last;) {
    const Item& it = list[i];
    // An item's checkpoint is written before the item. textRecord never merges an item that
    // carries a checkpoint, so each checkpoint lands just before its own record.
    if (it.checkpoint)
      checkpoint(*it.checkpoint);
    if (it.kind == ItemKind::Text) {
      // textRecord returns the index just after the run it merged, so the loop resumes there.
      i = textRecord(list, i, last);
      continue;
    }
    item(it);
    ++i;
  }
  const Item& tail = list[last];
  // The end checkpoint is left out when the last item is text with non-empty content.
  if (end && !(tail.kind == ItemKind::Text && !tail.text.isEmpty()))
    checkpoint(*end);
}

// Following text items are merged into this record while each one starts a new paragraph, has no
// checkpoint, and matches the first item's style, paragraph, low three flag bits, tag and hint.
// Each merged item becomes one data line. For example, with items A and B sharing style and
// paragraph, B starting a paragraph, and C continuing B's paragraph, A and B form one record of 2
// lines and C starts the next record.
size_t RecordWriter::textRecord(const ItemList& list, size_t first, size_t last)
{
  const Item& head0 = list[first];
  // The unicode flag comes from the text style; an out-of-range style number counts as not
  // unicode.
  const bool unicode = head0.styleNo >= 0 && head0.styleNo < m_styles.textStyles.size()
                       && m_styles.textStyles[head0.styleNo].unicode;
  const int flags = (head0.flags & 7) | (unicode ? ItemFlag::UnicodeText : 0);
  // A first item that continues a paragraph is written with paragraph -1, and later items then
  // merge only if their own paraNo is -1.
  const int paraNo = head0.continuesParagraph() ? -1 : head0.paraNo;
  size_t end = first + 1;
  while (end <= last) {
    const Item& n = list[end];
    if (n.kind != ItemKind::Text || n.continuesParagraph() || n.checkpoint || n.styleNo != head0.styleNo
        || n.paraNo != paraNo || (n.flags & 7) != (flags & 7) || n.tag != head0.tag || n.hint != head0.hint)
      break;
    ++end;
  }
  // Data mode 3 is used only for unicode text in text mode, which is written as hex lines. Binary
  // mode writes raw UTF-16 and uses mode 0.
  const int dataMode = unicode && !binary() ? 3 : 0;
  head(head0.styleNo, int(end - first), paraNo, flags, dataMode, head0.tag);
  // When a hint is present, it is appended quoted after the tag field, still on the header line.
  if (!head0.hint.isEmpty()) {
    sp();
    quoted(head0.hint);
  }
  crlf();
  // Non-unicode text uses the code page of the style's charset, or of charset 1 when the style
  // number is out of range. A code page of 0 falls back to plain Latin-1 conversion.
  const int codePage = unicode ? 0 : codePageForCharset(head0.styleNo >= 0 && head0.styleNo < m_styles.textStyles.size()
                                                       ? m_styles.textStyles[head0.styleNo].charset : 1);
  for (size_t i = first; i < end; ++i) {
    const QString& text = list[i].text;
    if (!unicode) {
      QByteArray bytes = codePage == 0 ? text.toLatin1() : encodeAnsi(text, codePage);
      if (hasLineBreakBytes(bytes))
        bytes.replace('\r', ' ').replace('\n', ' ').replace('\0', ' ');
      line(bytes);
      continue;
    }
    if (!binary()) {
      // Each UTF-16 unit is written low byte first, so "A" becomes the hex line "4100".
      QByteArray utf16(text.size() * 2, Qt::Uninitialized);
      for (qsizetype k = 0; k < text.size(); ++k) {
        utf16[2 * k] = char(text[k].unicode() & 0xFF);
        utf16[2 * k + 1] = char(text[k].unicode() >> 8);
      }
      hexLine(utf16);
      continue;
    }
    // Raw UTF-16LE ended by U+2029; U+2029 and U+0000 inside would end it early, so they become blanks.
    char* d = grow(text.size() * 2 + 2);
    const char16_t* u = reinterpret_cast<const char16_t*>(text.utf16());
    for (qsizetype k = 0; k < text.size(); ++k) {
      const char16_t c = (u[k] == 0x2029 || u[k] == 0) ? u' ' : u[k];
      d[2 * k] = char(c & 0xFF);
      d[2 * k + 1] = char(c >> 8);
    }
    // The terminator is the little-endian form of U+2029.
    d[text.size() * 2] = 0x29;
    d[text.size() * 2 + 1] = 0x20;
  }
  return end;
}

void RecordWriter::item(const Item& it)
{
  const int paraNo = it.continuesParagraph() ? -1 : it.paraNo;
  switch (it.kind) {
  case ItemKind::Text:
    return;
  // A line item has code -1 and no data lines. Its color, style and width follow the tag, with the
  // width clamped to 0–255.
  case ItemKind::Line:
    head(-1, 0, paraNo, it.flags, 0, it.tag);
    sp();
    number(it.lineColor);
    sp();
    number(it.lineStyle);
    sp();
    number(qBound(0, it.lineWidth, 255));
    crlf();
    return;
  // A tab item has code -12 and no data lines, and its styleNo is written after the tag.
  case ItemKind::Tab:
    head(-12, 0, paraNo, it.flags, 0, it.tag);
    sp();
    number(it.styleNo);
    crlf();
    return;
  case ItemKind::Picture:
  case ItemKind::Control:
    return picture(it);
  case ItemKind::Hotspot:
  case ItemKind::Bullet:
    return imageListItem(it);
  case ItemKind::Marker:
    return marker(it);
  case ItemKind::Table:
    return table(it);
  }
}

// This must count exactly the lines extraLines writes for the same item, because the count goes
// into the header's data line count. Any condition added to one function needs the same condition
// in the other. Tables get no shift, spacing or no-HTML-size lines. Size, animation, transparency
// and alt lines count only for pictures.
int RecordWriter::extraLineCount(const Item& it) const
{
  const ItemExtras& e = it.extras;
  const bool picture = it.kind == ItemKind::Picture;
  const bool table = it.kind == ItemKind::Table;
  const bool shifts = !table;
  int n = lineCountOf(it.hint) + (e.unremovable ? 1 : 0);
  if (shifts)
    n += (e.vShift != 0) + e.vShiftAbs + (e.spacing != 1);
  if (picture)
    n += (e.width > 0) + (e.height > 0) + (e.minHeightOnPage > 0);
  if (shifts)
    n += e.noHtmlSize;
  if (picture) {
    n += (e.animationInterval > 0);
    if (e.transparent)
      n += 2 + (e.transparentMode == 1);
  }
  if (picture || table)
    n += lineCountOf(e.fileName);
  if (picture)
    n += lineCountOf(e.altText);
  return n;
}

// Each line has the form name=value, with integers in decimal and strings passed through textLine.
// The lines appear in the stream in the order written here.
void RecordWriter::extraLines(const Item& it)
{
  const ItemExtras& e = it.extras;
  const bool picture = it.kind == ItemKind::Picture;
  const bool table = it.kind == ItemKind::Table;
  const bool shifts = !table;
  const auto intLine = [&](const char* name, qint64 v) {
    m_out.append(name);
    put('=');
    number(v);
    crlf();
  };
  const auto strLine = [&](const char* name, const QString& v) { textLine(QLatin1String(name) + u'=' + v); };
  if (!it.hint.isEmpty())
    strLine("hint", it.hint);
  if (e.unremovable)
    intLine("unremovable", 1);
  if (shifts && e.vShift != 0)
    intLine("vshift", e.vShift);
  if (shifts && e.vShiftAbs)
    intLine("vshiftabs", 1);
  if (shifts && e.spacing != 1)
    intLine("spacing", e.spacing);
  if (picture && e.width > 0)
    intLine("width", e.width);
  if (picture && e.height > 0)
    intLine("height", e.height);
  if (picture && e.minHeightOnPage > 0)
    intLine("minheightonpage", e.minHeightOnPage);
  if (shifts && e.noHtmlSize)
    intLine("nohtmlsize", 1);
  if (picture && e.animationInterval > 0)
    intLine("ainterval", e.animationInterval);
  if (picture && e.transparent) {
    intLine("transparent", 1);
    intLine("tmode", e.transparentMode);
    if (e.transparentMode == 1)
      intLine("tcolor", e.transparentColor);
  }
  if ((picture || table) && !e.fileName.isEmpty())
    strLine("filename", e.fileName);
  if (picture && !e.altText.isEmpty())
    strLine("alt", e.altText);
}

void RecordWriter::picture(const Item& it)
{
  const bool control = it.kind == ItemKind::Control;
  // A picture that arrived without a body (or a class) has nothing to write but its name.
  const bool withBody = (m_options & (control ? RvfOption::SaveControlsBody : RvfOption::SavePicturesBody))
                        && !it.picture.className.isEmpty();
  // Controls use code -5, linked pictures -10, and other pictures -3.
  const int code = control ? -5 : it.isLink ? -10 : -3;
  const int e = control ? 0 : extraLineCount(it);
  // Without a body the data mode is 1, and only the name line follows.
  const int dataMode = withBody ? (binary() ? 2 : 0) : 1;
  head(code, e + (withBody ? 3 : 1), it.continuesParagraph() ? -1 : it.paraNo, it.flags, dataMode, it.tag);
  sp();
  number(it.vAlign);
  crlf();
  textLine(it.name);
  if (withBody)
    line(it.picture.className.toLatin1());
  if (!control)
    extraLines(it);
  if (withBody)
    body(it.picture.data);
}

void RecordWriter::imageListItem(const Item& it)
{
  // Hotspots (-4) carry one data line, the name; bullets (-6) add their extra lines. Both write
  // the image list tag and image index, and only hotspots add the hot image index.
  const bool bullet = it.kind == ItemKind::Bullet;
  const int e = bullet ? extraLineCount(it) : 0;
  head(bullet ? -6 : -4, bullet ? e + 1 : 1, it.continuesParagraph() ? -1 : it.paraNo, it.flags, 0, it.tag);
  sp();
  number(it.imageListTag);
  sp();
  number(it.imageIndex);
  if (!bullet) {
    sp();
    number(it.hotImageIndex);
  }
  crlf();
  textLine(it.name);
  if (bullet)
    extraLines(it);
}

void RecordWriter::marker(const Item& it)
{
  // A marker has no name line, so its data line count is just its extra lines. The list number,
  // level, start value and reset flag follow the tag.
  head(-11, extraLineCount(it), it.continuesParagraph() ? -1 : it.paraNo, it.flags, 0, it.tag);
  for (int v : {it.listNo, it.level, it.startFrom, int(it.reset)}) {
    sp();
    number(v);
  }
  crlf();
  extraLines(it);
}

void RecordWriter::table(const Item& it)
{
  // Besides the extra lines, three data lines follow: the name, the line "1" and the body holding
  // the serialized table.
  head(-60, extraLineCount(it) + 3, it.continuesParagraph() ? -1 : it.paraNo, it.flags, binary() ? 2 : 0, it.tag);
  sp();
  crlf();
  textLine(it.name);
  extraLines(it);
  line("1");
  const Table empty;
  // An item without a table object is written as an empty default table.
  const Table& t = it.table ? *it.table : empty;
  body(writeTableObject(t, [&](const TableCell& cell) {
    // Plain empty cells get an empty byte array. Every other cell becomes a nested stream from
    // cellStream, which recurses through table for tables inside the cell.
    return isPlainEmptyCell(cell) ? QByteArray() : cellStream(cell, m_styles, m_options);
  }));
}

// Each cell is a stream of its own, opening with the version line and using the parent's styles
// and options. A cell with no items gets only that line.
QByteArray cellStream(const TableCell& cell, const StyleSheet& styles, quint32 options)
{
  QByteArray out;
  RecordWriter w(out, styles, options);
  w.version();
  if (!cell.items.empty())
    w.items(cell.items, 0, cell.items.size() - 1, cell.endCheckpoint);
  return out;
}

} // namespace qv::rvf
