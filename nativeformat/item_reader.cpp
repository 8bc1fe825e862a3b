// Item records: text runs (8-bit, raw UTF-16, hexadecimal), lines, tabs, pictures, image-list items, markers,
// tables with nested cell streams; extra-property lines; the paragraph rules on insertion.
#include "nativeformat/pictures.h"
#include "nativeformat/record_reader.h"
#include "nativeformat/table_object.h"
#include "platform/document/code_page.h"

#include <cstring>

namespace qv::rvf {

using namespace qv::doc;

namespace {

// Reads up to `count` numbers separated by single spaces; returns how many were read, -1 when malformed.
int tailNumbers(QByteArrayView tail, int* out, int count)
{
  // Stops once the tail runs out, so callers pre-fill `out` with defaults and the slots past the
  // returned count keep them. For example, "5 -2" with count 3 returns 2 and leaves out[2]
  // unchanged. An empty tail returns 0.
  int n = 0;
  qsizetype i = 0;
  while (n < count && i < tail.size()) {
    // Every number after the first must follow exactly one space. A double space leaves an empty
    // digit run, which the check below rejects with -1.
    if (n > 0) {
      if (tail[i] != ' ')
        return -1;
      ++i;
    }
    const bool negative = i < tail.size() && tail[i] == '-';
    if (negative)
      ++i;
    const qsizetype start = i;
    qint64 v = 0;
    // The `v <= INT32_MAX` guard stops adding digits once the value is out of range, so v cannot
    // overflow. The check below then allows INT32_MAX + 1 only for a negative number, so
    // "-2147483648" parses and "2147483648" gives -1.
    while (i < tail.size() && tail[i] >= '0' && tail[i] <= '9' && v <= INT32_MAX)
      v = v * 10 + (tail[i++] - '0');
    // This also rejects a lone "-" with no digits, and a number followed by anything but a space,
    // such as "12a".
    if (i == start || v > qint64(INT32_MAX) + negative || (i < tail.size() && tail[i] != ' '))
      return -1;
    out[n++] = int(negative ? -v : v);
  }
  return n;
}

QString fromUtf16Le(QByteArrayView bytes)
{
  // An odd trailing byte is dropped, so 5 bytes give 2 code units. Little-endian hosts copy the
  // bytes as they are; other hosts build each unit with the low byte first.
  const qsizetype n = bytes.size() / 2;
  QString s(n, Qt::Uninitialized);
  if (n == 0)
    return s;
  if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
    std::memcpy(s.data(), bytes.data(), size_t(n) * 2);
    return s;
  }
  QChar* d = s.data();
  const uchar* b = reinterpret_cast<const uchar*>(bytes.data());
  for (qsizetype i = 0; i < n; ++i)
    d[i] = QChar(char16_t(b[2 * i] | b[2 * i + 1] << 8));
  return s;
}

// A value that is not a whole number (empty, "abc", out of int range) gives 0, so a malformed
// extra takes its zero setting.
int parseIntValue(QByteArrayView v)
{
  bool ok = false;
  const int n = v.toByteArray().toInt(&ok);
  return ok ? n : 0;
}

// Bit flags that group item kinds by which extra-property names they accept.
enum ExtraSet : int { Pictures = 1, Bullets = 2, Markers = 4, Tables = 8 };

// Bullets and hotspots share one set. Any other kind gets 0 and accepts only "hint" and
// "unremovable".
int extraSetOf(ItemKind kind)
{
  switch (kind) {
  case ItemKind::Picture: return Pictures;
  case ItemKind::Bullet:
  case ItemKind::Hotspot: return Bullets;
  case ItemKind::Marker: return Markers;
  case ItemKind::Table: return Tables;
  default: return 0;
  }
}

// Applies one "name=value" line; names the kind does not have are ignored.
void applyExtra(Item& item, QByteArrayView line)
{
  // A line without '=' is skipped without error. The name ends at the first '=', so the value may
  // itself contain '='.
  const qsizetype eq = line.indexOf('=');
  if (eq < 0)
    return;
  const QByteArrayView name = line.first(eq), value = line.sliced(eq + 1);
  const int set = extraSetOf(item.kind);
  // `shifts` covers pictures, bullets, hotspots and markers, so "vshift=3" on a table is ignored.
  // "filename" is accepted by both pictures and tables.
  const bool shifts = set & (Pictures | Bullets | Markers);
  const bool pic = set & Pictures;
  ItemExtras& e = item.extras;
  const int n = parseIntValue(value);
  if (name == "hint")
    item.hint = decodeAnsi(value, systemAnsiCodePage());
  else if (name == "unremovable")
    e.unremovable = n != 0;
  else if (shifts && name == "vshift")
    e.vShift = n;
  else if (shifts && name == "vshiftabs")
    e.vShiftAbs = n != 0;
  else if (shifts && name == "spacing")
    e.spacing = n;
  else if (pic && name == "width")
    e.width = n;
  else if (pic && name == "height")
    e.height = n;
  else if (pic && name == "minheightonpage")
    e.minHeightOnPage = n;
  else if (shifts && name == "nohtmlsize")
    e.noHtmlSize = n != 0;
  else if (pic && name == "ainterval")
    e.animationInterval = n;
  else if (pic && name == "transparent")
    e.transparent = n != 0;
  else if (pic && name == "tmode")
    e.transparentMode = n;
  else if (pic && name == "tcolor")
    e.transparentColor = n;
  else if ((pic || (set & Tables)) && name == "filename")
    e.fileName = decodeAnsi(value, systemAnsiCodePage());
  else if (pic && name == "alt")
    e.altText = decodeAnsi(value, systemAnsiCodePage());
}

} // namespace

// Reads exactly `to - from` lines, and none when to ≤ from. The bounds are line indexes within the
// record. A failed line read returns false, and the extras applied before it stay on the item.
bool StreamReader::extraLines(Item& item, int from, int to)
{
  for (int i = from; i < to; ++i) {
    QByteArrayView line;
    if (!textLine(&line))
      return false;
    applyExtra(item, line);
  }
  return true;
}

// A non-negative StyleNo is a text style; negative values pick the special kinds. An unlisted
// negative value sets *handled to false but returns true, so the caller decides what to do with
// the record and it does not count as a read failure.
bool StreamReader::itemRecord(const TRVFHeader& h, bool* handled)
{
  *handled = true;
  if (h.StyleNo >= 0)
    return textRecord(h);
  switch (h.StyleNo) {
  case -1:
  case -12: return lineOrTabRecord(h);
  case -3:
  case -5:
  case -10: return pictureRecord(h);
  case -4:
  case -6: return imageListRecord(h);
  case -11: return markerRecord(h);
  case -60: return tableRecord(h);
  default: *handled = false; return true;
  }
}

// 8-bit bytes decode with the code page of the style's charset. A style number outside the table
// uses charset 1, and code page 0 falls back to Latin-1.
QString StreamReader::decodeText(QByteArrayView bytes, bool utf16, int styleNo) const
{
  if (utf16)
    return fromUtf16Le(bytes);
  const auto& styles = m_state.doc.styles.textStyles;
  const int charset = styleNo >= 0 && styleNo < styles.size() ? styles[styleNo].charset : 1;
  const int codePage = codePageForCharset(charset);
  return codePage == 0 ? QString::fromLatin1(bytes) : decodeAnsi(bytes, codePage);
}

bool StreamReader::textRecord(const TRVFHeader& h)
{
  // With styleByName the header number is used as it stands; otherwise the stream's number is
  // mapped through the text map. Any result outside the style table fails the read.
  const int styleNo = h.styleByName ? h.StyleNo : mapIndex(m_state.textMap, h.StyleNo);
  const auto& styles = m_state.doc.styles.textStyles;
  if (styleNo < 0 || styleNo >= styles.size())
    return fail(QStringLiteral("text style %1 out of range (%2 styles)").arg(h.StyleNo).arg(styles.size()));
  QString hint;
  // The hint must be one double-quoted string in which a doubled quote stands for a quote, so
  // `"a""b"` becomes `a"b`. Anything after the last quote is ignored.
  if (!h.tail.isEmpty()) {
    QByteArray quoted;
    const qsizetype last = h.tail.lastIndexOf('"');
    if (!h.tail.startsWith('"') || last <= 0)
      return fail(QStringLiteral("text record hint is not quoted"));
    quoted = h.tail.sliced(1, last - 1).toByteArray().replace("\"\"", "\"");
    hint = decodeAnsi(quoted, systemAnsiCodePage());
  }
  const bool flagUnicode = h.ItemFlags & ItemFlag::UnicodeText;
  const bool styleUnicode = styles[styleNo].unicode;
  // Hexadecimal mode (DataMode 3) reads text lines even for Unicode text. Raw UTF-16 units are
  // read only in the other modes, and the reader is told whether a unit is the record's first.
  const bool rawUnicode = flagUnicode && h.DataMode != 3;
  const int codePage = codePageForCharset(styles[styleNo].charset);
  QByteArray storage;
  // A record without lines is complete at once and still holds its item, an empty run.
  const int itemCount = qMax(h.DataLineCount, 1);
  // Each data line becomes its own text item, and all of them share the record's style, flags, tag
  // and hint.
  for (int i = 0; i < itemCount; ++i) {
    QByteArrayView unit;
    // With DataLineCount 0 nothing is read and `unit` stays empty, which gives the single empty
    // run.
    if (h.DataLineCount > 0 && !(rawUnicode ? unicodeLine(&unit, i == 0) : textLine(&unit)))
      return false;
    if (h.DataMode == 3) {
      if (!decodeHex(unit, &storage))
        return fail(QStringLiteral("text is not a hexadecimal line"));
      // `unit` now points into `storage`, so it stays valid only until the next line is decoded
      // into the same buffer.
      unit = storage;
    }
    Item& item = newItem();
    item.kind = ItemKind::Text;
    item.styleNo = styleNo;
    // The stream's Unicode flag is cleared here and set again below from the style, so an item's
    // flag always follows its style, not the record.
    item.flags = h.ItemFlags & ~ItemFlag::UnicodeText;
    item.tag = h.Tag;
    item.hint = hint;
    item.text = decodeText(unit, flagUnicode, styleNo);
    // Unicode text under a non-Unicode style is encoded to the style's code page and decoded back,
    // so it keeps only what that code page can hold, and a warning is recorded. The opposite case
    // only records a warning, because decodeText already produced a QString.
    if (flagUnicode && !styleUnicode) {
      item.text = codePage == 0 ? QString::fromLatin1(item.text.toLatin1())
                                : decodeAnsi(encodeAnsi(item.text, codePage), codePage);
      m_state.warnings |= RvfWarning::ConvFromUnicode;
    } else if (!flagUnicode && styleUnicode) {
      m_state.warnings |= RvfWarning::ConvToUnicode;
    }
    if (styleUnicode)
      item.flags |= ItemFlag::UnicodeText;
    // placeItem finishes the item newItem just created at m_insertAt and moves the index past it,
    // so the next line's item follows it.
    if (!placeItem(h))
      return false;
  }
  return true;
}

bool StreamReader::lineOrTabRecord(const TRVFHeader& h)
{
  Item item;
  // Line defaults are colour clNone, style 0 and width 1. A tab reads only its style number; with
  // an empty tail it uses style 0, which is not mapped.
  int f[3] = {clNone, 0, 1};
  // Lines take up to three numbers and tabs one. Fewer numbers than that are accepted; only a
  // malformed tail fails.
  const int n = tailNumbers(h.tail, f, h.StyleNo == -1 ? 3 : 1);
  if (n < 0)
    return fail(QStringLiteral("line or tab header tail does not parse"));
  if (h.StyleNo == -1) {
    item.kind = ItemKind::Line;
    item.lineColor = f[0];
    item.lineStyle = f[1];
    // The width is cut to one byte, so 300 becomes 44.
    item.lineWidth = quint8(f[2]);
  } else {
    item.kind = ItemKind::Tab;
    const int styleNo = n > 0 ? (h.styleByName ? f[0] : mapIndex(m_state.textMap, f[0])) : 0;
    if (styleNo < 0 || styleNo >= m_state.doc.styles.textStyles.size())
      return fail(QStringLiteral("tab text style %1 out of range").arg(f[0]));
    item.styleNo = styleNo;
  }
  item.flags = h.ItemFlags;
  item.tag = h.Tag;
  return skipUnits(h, 0) && insertItem(std::move(item), h);
}

bool StreamReader::pictureRecord(const TRVFHeader& h)
{
  Item item;
  // -5 makes a control, -10 a picture with isLink set, and -3 a plain picture.
  item.kind = h.StyleNo == -5 ? ItemKind::Control : ItemKind::Picture;
  item.isLink = h.StyleNo == -10;
  item.flags = h.ItemFlags;
  item.tag = h.Tag;
  int f[1] = {0};
  if (tailNumbers(h.tail, f, 1) < 0)
    return fail(QStringLiteral("picture header tail does not parse"));
  // The optional single tail number is the vertical alignment; an empty tail leaves it at 0.
  item.vAlign = f[0];
  const int dlc = h.DataLineCount;
  QByteArrayView unit;
  if (dlc >= 1) {
    if (!textLine(&unit))
      return false;
    item.name = decodeAnsi(unit, systemAnsiCodePage());
  }
  // In DataMode 1, every line after the name is an extra property: there is no class line or body.
  if (h.DataMode == 1)
    return extraLines(item, 1, dlc) && insertItem(std::move(item), h);
  if (dlc >= 2) {
    if (!textLine(&unit))
      return false;
    item.picture.className = QString::fromLatin1(unit);
    const bool control = item.kind == ItemKind::Control;
    // A control always counts as unknown, and so does any picture class outside the known list.
    // Either fails the read unless the matching Ignore option is set. In that case a warning bit
    // is set and the record's remaining lines are skipped without inserting an item.
    if (control || !isKnownPictureClass(unit)) {
      const quint32 ignore = control ? RvfOption::IgnoreUnknownCtrls : RvfOption::IgnoreUnknownPicFmt;
      if (!(m_state.settings.options & ignore))
        return fail(QStringLiteral("unknown %1 class \"%2\"")
                        .arg(control ? QStringLiteral("control") : QStringLiteral("picture"),
                             QString::fromLatin1(unit.first(qMin<qsizetype>(80, unit.size())))));
      m_state.warnings |= control ? RvfWarning::UnknownCtrls : RvfWarning::UnknownPicFmt;
      return skipUnits(h, 2);
    }
  }
  if (!extraLines(item, 2, dlc - 1))
    return false;
  if (dlc >= 3) {
    QByteArray storage;
    bool malformed = false;
    if (!bodyUnit(h.DataMode, &unit, &storage, &malformed))
      return false;
    // A body that is malformed or fails its class's structural check is replaced by the
    // placeholder, and the class becomes TBitmap. The item still loads, with a warning; only a
    // failed line read aborts.
    if (malformed || !pictureDecodes(item.picture.className.toLatin1(), unit)) {
      item.picture.className = QStringLiteral("TBitmap");
      item.picture.data = placeholderBitmap();
      m_state.warnings |= RvfWarning::InvalidPicture;
    } else {
      item.picture.data = unit.toByteArray();
    }
  }
  return insertItem(std::move(item), h);
}

bool StreamReader::imageListRecord(const TRVFHeader& h)
{
  Item item;
  // -6 makes a bullet and -4 a hotspot. Both need at least two tail numbers; a hotspot may give a
  // third, its hot image index, which otherwise copies the normal index.
  item.kind = h.StyleNo == -6 ? ItemKind::Bullet : ItemKind::Hotspot;
  item.flags = h.ItemFlags;
  item.tag = h.Tag;
  int f[3] = {0, 0, 0};
  const int n = tailNumbers(h.tail, f, item.kind == ItemKind::Hotspot ? 3 : 2);
  if (n < 2)
    return fail(QStringLiteral("image-list item header tail does not parse"));
  item.imageListTag = f[0];
  item.imageIndex = f[1];
  if (item.kind == ItemKind::Hotspot)
    item.hotImageIndex = n >= 3 ? f[2] : f[1];
  if (h.DataLineCount >= 1) {
    QByteArrayView unit;
    if (!textLine(&unit))
      return false;
    item.name = decodeAnsi(unit, systemAnsiCodePage());
  }
  // No image list is supplied, so there is no count to check the indices against.
  return extraLines(item, 1, h.DataLineCount) && insertItem(std::move(item), h);
}

bool StreamReader::markerRecord(const TRVFHeader& h)
{
  Item item;
  item.kind = ItemKind::Marker;
  item.flags = h.ItemFlags;
  item.tag = h.Tag;
  int f[4] = {0, 0, 1, 0};
  // All four numbers are required (list, level, start-from, reset), so the defaults in f never
  // reach the item.
  if (tailNumbers(h.tail, f, 4) < 4)
    return fail(QStringLiteral("list marker header tail does not parse"));
  const int lists = int(m_state.doc.styles.listStyles.size());
  int listNo = mapIndex(m_state.listMap, f[0]);
  // An unknown list number is not fatal. It falls back to list 0, or to -1 when the document has
  // no list styles, and sets a warning.
  if (listNo < 0 || listNo >= lists) {
    listNo = lists > 0 ? 0 : -1;
    m_state.warnings |= RvfWarning::ConvUnknownStyles;
  }
  item.listNo = listNo;
  item.level = f[1];
  item.startFrom = f[2];
  item.reset = f[3] != 0;
  return extraLines(item, 0, h.DataLineCount) && insertItem(std::move(item), h);
}

bool StreamReader::tableRecord(const TRVFHeader& h)
{
  // Tables inside cells recurse through readCell and a nested reader one level deeper; this limit
  // bounds that recursion.
  if (m_depth >= kMaxTableDepth)
    return fail(QStringLiteral("tables nested deeper than %1 levels").arg(kMaxTableDepth));
  const int dlc = h.DataLineCount;
  // The name must be the first line and the table object the last.
  if (dlc < 3)
    return fail(QStringLiteral("table record without its object"));
  Item item;
  item.kind = ItemKind::Table;
  item.flags = h.ItemFlags;
  item.tag = h.Tag;
  QByteArrayView unit;
  if (!textLine(&unit))
    return false;
  item.name = decodeAnsi(unit, systemAnsiCodePage());
  if (!extraLines(item, 1, dlc - 2) || !textLine(&unit))
    return false;
  QByteArray storage;
  bool malformed = false;
  if (!bodyUnit(h.DataMode, &unit, &storage, &malformed))
    return false;
  // Unlike a picture, a malformed table object fails the read; no placeholder exists for it.
  if (malformed)
    return fail(QStringLiteral("table object is not a hexadecimal line"));
  Table table;
  QString error;
  // Each cell's own stream goes to readCell, which fills that cell's item list.
  const bool ok = readTableObject(unit, &table, [&](QByteArrayView data, TableCell& cell) {
    return readCell(data, cell);
  }, &error);
  if (!ok)
    return fail(QStringLiteral("table does not read: %1").arg(error));
  item.table = Boxed<Table>(std::move(table));
  return insertItem(std::move(item), h);
}

bool StreamReader::readCell(QByteArrayView data, TableCell& cell)
{
  cell.items.clear();
  // Empty cell data yields one empty text item, marked Unicode when the first text style is
  // Unicode.
  if (data.isEmpty()) {
    Item empty = textItem(QString(), 0, 0);
    const auto& styles = m_state.doc.styles.textStyles;
    if (!styles.isEmpty() && styles.front().unicode)
      empty.flags |= ItemFlag::UnicodeText;
    cell.items.push_back(std::move(empty));
    return true;
  }
  // The nested reader shares the read state (styles, maps, warnings, error) and fills cell.items
  // from index 0. A checkpoint still pending at the end of the cell is kept on the cell.
  StreamReader nested(m_state, cell.items, 0, m_depth + 1, /*inCell=*/true);
  if (!nested.read(data))
    return false;
  cell.endCheckpoint = nested.pendingCheckpoint;
  return true;
}

bool StreamReader::insertItem(Item&& item, const TRVFHeader& h)
{
  // newItem makes the slot at m_insertAt and the moved item fills it; placeItem then checks its
  // paragraph and advances the index.
  newItem() = std::move(item);
  return placeItem(h);
}

Item& StreamReader::newItem()
{
  // When m_insertAt is past the end the item is appended; otherwise it is inserted and later items
  // shift. The returned reference is used at once, before the list can grow again.
  if (m_insertAt >= m_target.size())
    return m_target.emplace_back();
  return *m_target.emplace(m_target.begin() + qsizetype(m_insertAt));
}

bool StreamReader::placeItem(const TRVFHeader& h)
{
  Item& item = m_target[m_insertAt];
  // A negative ParaNo means the item continues the previous paragraph and takes its paraNo. The
  // previous item is the one before it in the list or, at index 0, m_before. After a line or a
  // table, or with nothing before, the item starts a paragraph in style 0.
  if (h.ParaNo < 0) {
    const Item* prev = m_insertAt > 0 ? &m_target[m_insertAt - 1] : m_before;
    if (prev && prev->kind != ItemKind::Line && prev->kind != ItemKind::Table) {
      item.setContinuesParagraph();
      item.paraNo = prev->paraNo;
    } else {
      item.flags &= ~ItemFlag::ContinuesParagraph;
      item.paraNo = 0;
    }
  } else {
    const int paraNo = h.paraByName ? h.ParaNo : mapIndex(m_state.paraMap, h.ParaNo);
    // On an out-of-range paragraph style, the item just created is erased before failing, so the
    // list holds only placed items.
    if (paraNo >= m_state.doc.styles.paraStyles.size()) {
      m_target.erase(m_target.begin() + qsizetype(m_insertAt));
      return fail(QStringLiteral("paragraph style %1 out of range (%2 styles)")
                      .arg(h.ParaNo)
                      .arg(m_state.doc.styles.paraStyles.size()));
    }
    item.flags &= ~ItemFlag::ContinuesParagraph;
    item.paraNo = paraNo;
  }
  // A checkpoint read before this item attaches to it and is used up. One still pending after the
  // last item is left for the caller to keep as an end checkpoint.
  if (pendingCheckpoint) {
    item.checkpoint = std::move(pendingCheckpoint);
    pendingCheckpoint.reset();
  }
  m_lastInserted = m_insertAt++;
  m_insertedAny = true;
  m_state.itemsRead = true;
  return true;
}

} // namespace qv::rvf
