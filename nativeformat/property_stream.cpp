// Tagged property values: writing in the smallest form, reading with type checks, skipping any tag.
#include "nativeformat/property_stream.h"

#include "platform/document/code_page.h"

#include <QtEndian>

namespace qv::rvf {

namespace {

struct NamedValue {
  const char* name;
  qint64 value;
};

// Searched before kColorsSecond, so for a value held by both tables, such as clDefault, the name
// here is the one returned.
constexpr NamedValue kColorsFirst[] = {
  {"clHotLight", qint32(0x8000001A)}, {"clContextHelp", 0x00EEFFFF}, {"clBrown", 0x00003090},
  {"clOliveGreen", 0x00003030}, {"clDarkGreen", 0x00003000}, {"clDarkTeal", 0x00603000},
  {"clIndigo", 0x00903030}, {"clNight", 0x00303030}, {"clOrange", 0x000068FF}, {"clBlueGray", 0x00906060},
  {"clLightOrange", 0x000098FF}, {"clSeaGreen", 0x00609830}, {"clLightBlue", 0x00FF6830},
  {"clMetal", 0x00909090}, {"clGold", 0x0000C8FF}, {"clPlum", 0x00603090}, {"clRose", 0x00D098FF},
  {"clTan", 0x00A0C8FF}, {"clLightYellow", 0x0090FFFF}, {"clLightGreen", 0x00D0FFD0},
  {"clLightTurquoise", 0x00FFFFC0}, {"clPaleBlue", 0x00FFC890}, {"clSoftBlue", 0x00E6AA8C},
  {"clLavender", 0x00FF98C0}, {"clDefault", 0x20000000}};

// Entries written as qint32(0x8000…) hold the negative number that a qint32 argument becomes when
// widened to 64 bits. Stored plainly, 0x8000000F would be the positive 2147483663 and could never
// equal a widened qint32.
constexpr NamedValue kColorsSecond[] = {
  {"clBlack", 0x00000000}, {"clMaroon", 0x00000080}, {"clGreen", 0x00008000}, {"clOlive", 0x00008080},
  {"clNavy", 0x00800000}, {"clPurple", 0x00800080}, {"clTeal", 0x00808000}, {"clGray", 0x00808080},
  {"clSilver", 0x00C0C0C0}, {"clRed", 0x000000FF}, {"clLime", 0x0000FF00}, {"clYellow", 0x0000FFFF},
  {"clBlue", 0x00FF0000}, {"clFuchsia", 0x00FF00FF}, {"clAqua", 0x00FFFF00}, {"clWhite", 0x00FFFFFF},
  {"clMoneyGreen", 0x00C0DCC0}, {"clSkyBlue", 0x00F0CAA6}, {"clCream", 0x00F0FBFF},
  {"clMedGray", 0x00A4A0A0}, {"clActiveBorder", qint32(0x8000000A)}, {"clActiveCaption", qint32(0x80000002)},
  {"clAppWorkSpace", qint32(0x8000000C)}, {"clBackground", qint32(0x80000001)},
  {"clBtnFace", qint32(0x8000000F)}, {"clBtnHighlight", qint32(0x80000014)},
  {"clBtnShadow", qint32(0x80000010)}, {"clBtnText", qint32(0x80000012)},
  {"clCaptionText", qint32(0x80000009)}, {"clDefault", 0x20000000},
  {"clGradientActiveCaption", qint32(0x8000001B)}, {"clGradientInactiveCaption", qint32(0x8000001C)},
  {"clGrayText", qint32(0x80000011)}, {"clHighlight", qint32(0x8000000D)},
  {"clHighlightText", qint32(0x8000000E)}, {"clInactiveBorder", qint32(0x8000000B)},
  {"clInactiveCaption", qint32(0x80000003)}, {"clInactiveCaptionText", qint32(0x80000013)},
  {"clInfoBk", qint32(0x80000018)}, {"clInfoText", qint32(0x80000017)}, {"clMenu", qint32(0x80000004)},
  {"clMenuText", qint32(0x80000007)}, {"clNone", 0x1FFFFFFF}, {"clScrollBar", qint32(0x80000000)},
  {"cl3DDkShadow", qint32(0x80000015)}, {"cl3DLight", qint32(0x80000016)}, {"clWindow", qint32(0x80000005)},
  {"clWindowFrame", qint32(0x80000006)}, {"clWindowText", qint32(0x80000008)}};

constexpr NamedValue kCharsets[] = {
  {"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", 1}, {"SYMBOL_CHARSET", 2}, {"MAC_CHARSET", 77},
  {"SHIFTJIS_CHARSET", 128}, {"HANGEUL_CHARSET", 129}, {"JOHAB_CHARSET", 130}, {"GB2312_CHARSET", 134},
  {"CHINESEBIG5_CHARSET", 136}, {"GREEK_CHARSET", 161}, {"TURKISH_CHARSET", 162}, {"HEBREW_CHARSET", 177},
  {"ARABIC_CHARSET", 178}, {"BALTIC_CHARSET", 186}, {"RUSSIAN_CHARSET", 204}, {"THAI_CHARSET", 222},
  {"EASTEUROPE_CHARSET", 238}, {"OEM_CHARSET", 255}};

// Searched before kCursorsSecond by both cursor lookups.
constexpr NamedValue kCursorsFirst[] = {
  {"crLinkSelect", -151}, {"crHandwriting", -152}, {"cr3dAppStart", -153}, {"cr3dArrow", -154},
  {"cr3dArrowNE", -155}, {"cr3dArrowScrollHorz", -156}, {"cr3dArrowScrollVert", -157},
  {"cr3dArrowSize", -158}, {"cr3dArrowResize", -159}, {"cr3dArrowWarning", -160}, {"cr3dCross", -161},
  {"cr3dDragSelection", -162}, {"cr3dDragSelectionPlus", -163}, {"cr3dHandwriting", -164},
  {"cr3dHelp", -165}, {"cr3dHourGlass", -166}, {"cr3dIBeam", -167}, {"cr3dNo", -168}, {"cr3dSize", -169},
  {"cr3dSizeNESW", -170}, {"cr3dSizeNS", -171}, {"cr3dSizeNWSE", -172}, {"cr3dSizeWE", -173},
  {"cr3dTool", -174}, {"cr3dUpArrow", -175}, {"crArrowNE", -176}, {"crArrowNW", -177},
  {"crArrowScrollHorz", -178}, {"crArrowScrollVert", -179}, {"crArrowSE", -180}, {"crArrowSize", -181},
  {"crArrowResize", -182}, {"crArrowSW", -183}, {"crDragFile", -184}, {"crDragFiles", -185},
  {"crDragSelection", -186}, {"crDragSelectionPlus", -187}, {"crHand", -188}, {"crItBeam", -189},
  {"crPen", -190}, {"crTool", -191}, {"crZoomIn", -192}, {"crZoomOut", -193}};

// crSizeAll and crSize share -22, so a value lookup stops at crSizeAll, while either name reads
// back as -22.
constexpr NamedValue kCursorsSecond[] = {
  {"crDefault", 0}, {"crArrow", -2}, {"crCross", -3}, {"crIBeam", -4}, {"crSizeNESW", -6}, {"crSizeNS", -7},
  {"crSizeNWSE", -8}, {"crSizeWE", -9}, {"crUpArrow", -10}, {"crHourGlass", -11}, {"crDrag", -12},
  {"crNoDrop", -13}, {"crHSplit", -14}, {"crVSplit", -15}, {"crMultiDrag", -16}, {"crSQLWait", -17},
  {"crNo", -18}, {"crAppStart", -19}, {"crHelp", -20}, {"crHandPoint", -21}, {"crSizeAll", -22},
  {"crSize", -22}};

// Linear scan in table order: the first entry with the value gives the name. name is left
// untouched when nothing matches.
template <size_t N>
bool findByValue(const NamedValue (&table)[N], qint64 value, QByteArray* name)
{
  for (const NamedValue& e : table) {
    if (e.value == value) {
      *name = QByteArray(e.name);
      return true;
    }
  }
  return false;
}

// Names match without regard to case, so "CLRED" and "clred" both give the clRed value. The first
// match wins, and value is untouched on a miss.
template <size_t N>
bool findByName(const NamedValue (&table)[N], QByteArrayView name, qint64* value)
{
  for (const NamedValue& e : table) {
    if (name.compare(QByteArrayView(e.name), Qt::CaseInsensitive) == 0) {
      *value = e.value;
      return true;
    }
  }
  return false;
}

// True when every byte is below 0x80; an empty view counts as plain.
bool isPlainAscii(QByteArrayView s)
{
  for (char c : s) {
    if (uchar(c) >= 0x80)
      return false;
  }
  return true;
}

// Used by skipValue for the optional leading value of a collection item.
bool isIntegerTag(ValueTag t)
{
  return t == ValueTag::Int8 || t == ValueTag::Int16 || t == ValueTag::Int32;
}

} // namespace

// The qint32 is widened with its sign before comparing, which is why the table entries are cast.
bool colorToIdent(qint32 value, QByteArray* name)
{
  return findByValue(kColorsFirst, value, name) || findByValue(kColorsSecond, value, name);
}

// value is written only on success. The 64-bit table value is narrowed back to 32 bits, which
// recovers the negative numbers stored through qint32 casts.
bool identToColor(QByteArrayView name, qint32* value)
{
  qint64 v = 0;
  if (!findByName(kColorsFirst, name, &v) && !findByName(kColorsSecond, name, &v))
    return false;
  *value = qint32(v);
  return true;
}

bool cursorToIdent(int value, QByteArray* name)
{
  return findByValue(kCursorsFirst, value, name) || findByValue(kCursorsSecond, value, name);
}

bool identToCursor(QByteArrayView name, int* value)
{
  qint64 v = 0;
  if (!findByName(kCursorsFirst, name, &v) && !findByName(kCursorsSecond, name, &v))
    return false;
  *value = int(v);
  return true;
}

bool charsetToIdent(int value, QByteArray* name)
{
  return findByValue(kCharsets, value, name);
}

// Only kCharsets is searched; there is no second table.
bool identToCharset(QByteArrayView name, int* value)
{
  qint64 v = 0;
  if (!findByName(kCharsets, name, &v))
    return false;
  *value = int(v);
  return true;
}

// ---- writer ----

void PropertyWriter::shortString(QByteArrayView s)
{
  // The length goes into a single byte, so longer input is cut to its first 255 bytes: a 300-byte
  // name writes 0xFF followed by 255 bytes.
  const qsizetype n = qMin<qsizetype>(s.size(), 255);
  m_out.append(char(n));
  m_out.append(s.data(), n);
}

// Four bytes, least significant first, with no tag: 300 becomes 2C 01 00 00.
void PropertyWriter::rawInt32(qint32 v)
{
  char b[4];
  qToLittleEndian(v, b);
  m_out.append(b, 4);
}

void PropertyWriter::integer(qint64 v)
{
  char b[8];
  // Picks the narrowest signed width that holds v. 100 gives Int8 (2 bytes with the tag); 200 or
  // -129 give Int16 (3 bytes); 40000 gives Int32 (5 bytes); 2^31 gives Int64 (9 bytes).
  if (v >= -128 && v <= 127) {
    tag(ValueTag::Int8);
    m_out.append(char(qint8(v)));
  } else if (v >= -32768 && v <= 32767) {
    tag(ValueTag::Int16);
    qToLittleEndian(qint16(v), b);
    m_out.append(b, 2);
  } else if (v >= INT32_MIN && v <= INT32_MAX) {
    tag(ValueTag::Int32);
    rawInt32(qint32(v));
  } else {
    tag(ValueTag::Int64);
    qToLittleEndian(v, b);
    m_out.append(b, 8);
  }
}

void PropertyWriter::integerWithNames(qint64 v, NameTable table)
{
  QByteArray name;
  // Only the table selected by table is consulted. With NameTable::None, or a value no entry has,
  // the number is written as an integer. Colour values are narrowed to 32 bits before the lookup.
  const bool named = (table == NameTable::Color && colorToIdent(qint32(v), &name))
                     || (table == NameTable::Cursor && cursorToIdent(int(v), &name))
                     || (table == NameTable::Charset && charsetToIdent(int(v), &name));
  if (named)
    identifier(name);
  else
    integer(v);
}

void PropertyWriter::identifier(QByteArrayView name)
{
  // Four reserved words, compared without regard to case, become single-byte tags with no name
  // text: "TRUE" writes the True tag, and "Null" writes the EndMark tag. Every other name goes out
  // as an Identifier tag plus a short string.
  if (name.compare("False", Qt::CaseInsensitive) == 0)
    return tag(ValueTag::False);
  if (name.compare("True", Qt::CaseInsensitive) == 0)
    return tag(ValueTag::True);
  if (name.compare("Null", Qt::CaseInsensitive) == 0)
    return tag(ValueTag::EndMark);
  if (name.compare("nil", Qt::CaseInsensitive) == 0)
    return tag(ValueTag::Nil);
  tag(ValueTag::Identifier);
  shortString(name);
}

void PropertyWriter::enumeration(int v, const NameList& names)
{
  Q_ASSERT(v >= 0 && v < names.size() && "enumeration value out of its type");
  identifier(names.value(v));
}

void PropertyWriter::set(quint32 bits, const NameList& names)
{
  // Each set bit below 32 that has a name writes that name; bits past the end of names, or above
  // 31, are dropped. The closing zero byte is an empty short string, which readSet and skipValue
  // treat as the end. Bits 0b101 with names {A, B, C} write Set, "A", "C", 0.
  tag(ValueTag::Set);
  for (int i = 0; i < names.size() && i < 32; ++i) {
    if (bits & (1u << i))
      shortString(names[i]);
  }
  m_out.append(char(0));
}

void PropertyWriter::string(const QString& s)
{
  const QByteArray utf8 = s.toUtf8();
  // When UTF-8 needs at least two bytes per UTF-16 unit, wide text is no larger, so it is chosen:
  // "Да" is 4 UTF-8 bytes for 2 units. An empty string also meets 0 >= 0 and is written as
  // WideText with count 0.
  if (utf8.size() >= 2 * s.size()) {
    tag(ValueTag::WideText);
    // The count is in UTF-16 units, not bytes. Each unit follows as its low byte, then its high
    // byte.
    rawInt32(qint32(s.size()));
    for (QChar c : s) {
      m_out.append(char(c.unicode() & 0xFF));
      m_out.append(char(c.unicode() >> 8));
    }
    return;
  }
  const QByteArray ansi = doc::encodeAnsi(s, doc::systemAnsiCodePage());
  // Single-byte ANSI text is used only when the string is pure ASCII and the ANSI bytes equal the
  // UTF-8 bytes. Anything else, such as "café" (5 UTF-8 bytes for 4 units), goes out as UTF-8 with
  // a 32-bit byte count.
  if (!(isPlainAscii(utf8) && utf8 == ansi)) {
    tag(ValueTag::Utf8Text);
    rawInt32(qint32(utf8.size()));
    m_out.append(utf8);
    return;
  }
  // Up to 255 bytes fit the one-byte length of ShortText; longer text takes LongText with a 32-bit
  // length.
  if (ansi.size() <= 255) {
    tag(ValueTag::ShortText);
    shortString(ansi);
    return;
  }
  tag(ValueTag::LongText);
  rawInt32(qint32(ansi.size()));
  m_out.append(ansi);
}

// The tag, then a 32-bit little-endian byte count, then the bytes unchanged.
void PropertyWriter::binary(QByteArrayView bytes)
{
  tag(ValueTag::Binary);
  rawInt32(qint32(bytes.size()));
  m_out.append(bytes.data(), bytes.size());
}

// ---- reader ----

bool PropertyReader::fail(const QString& why)
{
  // Only the first failure's message is kept, with the position where it happened. m_failed stays
  // set, so every later need() fails and the reader never advances again.
  if (!m_failed)
    m_error = QStringLiteral("%1 at byte %2 of a property stream").arg(why).arg(m_pos);
  m_failed = true;
  return false;
}

bool PropertyReader::need(qsizetype n)
{
  if (m_failed)
    return false;
  // A negative n, which a corrupt 32-bit length can give, fails the same way as one that runs past
  // the end.
  if (n < 0 || n > remaining())
    return fail(QStringLiteral("truncated (need %1 bytes, %2 left)").arg(n).arg(remaining()));
  return true;
}

bool PropertyReader::expectBytes(QByteArrayView bytes)
{
  if (!need(bytes.size()))
    return false;
  // On a mismatch the position is not moved.
  if (m_data.sliced(m_pos, bytes.size()) != bytes)
    return fail(QStringLiteral("missing \"%1\" signature").arg(QString::fromLatin1(bytes)));
  m_pos += bytes.size();
  return true;
}

bool PropertyReader::readByte(quint8* b)
{
  if (!need(1))
    return false;
  *b = quint8(m_data[m_pos++]);
  return true;
}

bool PropertyReader::peekTag(ValueTag* t)
{
  if (!need(1))
    return false;
  const quint8 b = quint8(m_data[m_pos]);
  // Bytes above kLastValueTag are not ValueTags and fail here, so the switches below see only
  // defined tags. A peek never moves the position.
  if (b > kLastValueTag)
    return fail(QStringLiteral("value tag %1 outside 0…20").arg(b));
  *t = ValueTag(b);
  return true;
}

bool PropertyReader::readTag(ValueTag* t)
{
  if (!peekTag(t))
    return false;
  ++m_pos;
  return true;
}

bool PropertyReader::readRaw(qsizetype n, QByteArrayView* out)
{
  if (!need(n))
    return false;
  *out = m_data.sliced(m_pos, n);
  m_pos += n;
  return true;
}

// The first byte gives the length, 0 to 255. A zero length yields an empty array, which readSet
// and skipValue use as a terminator.
bool PropertyReader::readShortString(QByteArray* s)
{
  quint8 n = 0;
  QByteArrayView bytes;
  if (!readByte(&n) || !readRaw(n, &bytes))
    return false;
  *s = bytes.toByteArray();
  return true;
}

bool PropertyReader::readRawInt32(qint32* v)
{
  QByteArrayView b;
  if (!readRaw(4, &b))
    return false;
  *v = qFromLittleEndian<qint32>(b.data());
  return true;
}

// Only the 8-, 16- and 32-bit tags are accepted, each sign-extended to 64 bits: an Int8 byte 0xFF
// reads as -1.
bool PropertyReader::readInteger(qint64* v)
{
  ValueTag t;
  if (!readTag(&t))
    return false;
  QByteArrayView b;
  switch (t) {
  case ValueTag::Int8:
    if (!readRaw(1, &b))
      return false;
    *v = qint8(b[0]);
    return true;
  case ValueTag::Int16:
    if (!readRaw(2, &b))
      return false;
    *v = qFromLittleEndian<qint16>(b.data());
    return true;
  case ValueTag::Int32:
    if (!readRaw(4, &b))
      return false;
    *v = qFromLittleEndian<qint32>(b.data());
    return true;
  default:
    // Stepping back onto the tag makes the error report the tag's own byte offset, because fail()
    // takes the offset from m_pos.
    --m_pos;
    return fail(QStringLiteral("value tag %1 where an integer belongs").arg(int(t)));
  }
}

bool PropertyReader::readIntegerWithNames(qint64* v, NameTable table)
{
  ValueTag t;
  // Only a peek, so a value that is not an identifier is left whole for readInteger, which reads
  // its own tag. With NameTable::None, an identifier also reaches readInteger and fails there as a
  // non-integer tag.
  if (!peekTag(&t))
    return false;
  if (t != ValueTag::Identifier || table == NameTable::None)
    return readInteger(v);
  // Skips the Identifier tag already checked by the peek.
  ++m_pos;
  QByteArray name;
  if (!readShortString(&name))
    return false;
  qint32 color = 0;
  int other = 0;
  bool found = false;
  // found is assigned inside each condition, so it stays false when the table does not match or
  // the name is absent. *v is written only on a hit.
  if (table == NameTable::Color && (found = identToColor(name, &color)))
    *v = color;
  else if (table == NameTable::Cursor && (found = identToCursor(name, &other)))
    *v = other;
  else if (table == NameTable::Charset && (found = identToCharset(name, &other)))
    *v = other;
  if (!found)
    return fail(QStringLiteral("identifier \"%1\" names no table entry").arg(QString::fromLatin1(name)));
  return true;
}

bool PropertyReader::readBoolean(bool* v)
{
  ValueTag t;
  if (!readTag(&t))
    return false;
  // Accepts the two boolean tags, and also an Identifier whose text is True or False in any case.
  if (t == ValueTag::False || t == ValueTag::True) {
    *v = t == ValueTag::True;
    return true;
  }
  if (t != ValueTag::Identifier) {
    --m_pos;
    return fail(QStringLiteral("value tag %1 where a boolean belongs").arg(int(t)));
  }
  QByteArray name;
  if (!readShortString(&name))
    return false;
  if (name.compare("False", Qt::CaseInsensitive) == 0 || name.compare("True", Qt::CaseInsensitive) == 0) {
    *v = name.compare("True", Qt::CaseInsensitive) == 0;
    return true;
  }
  return fail(QStringLiteral("identifier \"%1\" is not a boolean").arg(QString::fromLatin1(name)));
}

bool PropertyReader::readEnumeration(int* v, const NameList& names)
{
  ValueTag t;
  if (!readTag(&t))
    return false;
  if (t != ValueTag::Identifier) {
    --m_pos;
    return fail(QStringLiteral("value tag %1 where an enumeration belongs").arg(int(t)));
  }
  QByteArray name;
  if (!readShortString(&name))
    return false;
  // The result is the index of the first member whose name matches without regard to case.
  for (int i = 0; i < names.size(); ++i) {
    if (name.compare(names[i], Qt::CaseInsensitive) == 0) {
      *v = i;
      return true;
    }
  }
  return fail(QStringLiteral("\"%1\" names no member").arg(QString::fromLatin1(name)));
}

bool PropertyReader::readSet(quint32* bits, const NameList& names)
{
  ValueTag t;
  if (!readTag(&t))
    return false;
  if (t != ValueTag::Set) {
    --m_pos;
    return fail(QStringLiteral("value tag %1 where a set belongs").arg(int(t)));
  }
  quint32 result = 0;
  // Reads names until an empty one; each must be among the first 32 names. With duplicate names
  // the last matching index is taken, because the inner loop does not stop early. With names {A,
  // B}, the stream "b", "" gives bits 0b10.
  for (;;) {
    QByteArray name;
    if (!readShortString(&name))
      return false;
    if (name.isEmpty())
      break;
    int member = -1;
    for (int i = 0; i < names.size() && i < 32; ++i) {
      if (name.compare(names[i], Qt::CaseInsensitive) == 0)
        member = i;
    }
    if (member < 0)
      return fail(QStringLiteral("\"%1\" names no set member").arg(QString::fromLatin1(name)));
    result |= 1u << member;
  }
  *bits = result;
  return true;
}

bool PropertyReader::readString(QString* s)
{
  ValueTag t;
  if (!readTag(&t))
    return false;
  QByteArrayView bytes;
  qint32 n = 0;
  switch (t) {
  // ShortText and LongText are decoded with the system ANSI code page, and Utf8Text as UTF-8. A
  // negative LongText or Utf8Text length fails in need().
  case ValueTag::ShortText: {
    quint8 len = 0;
    if (!readByte(&len) || !readRaw(len, &bytes))
      return false;
    *s = doc::decodeAnsi(bytes, doc::systemAnsiCodePage());
    return true;
  }
  case ValueTag::LongText:
  case ValueTag::Utf8Text:
    if (!readRawInt32(&n) || !readRaw(n, &bytes))
      return false;
    *s = t == ValueTag::Utf8Text ? QString::fromUtf8(bytes) : doc::decodeAnsi(bytes, doc::systemAnsiCodePage());
    return true;
  case ValueTag::WideText:
    // Comparing n with remaining()/2 before doubling keeps the byte count within what is left:
    // with 10 bytes left, n = 6 fails while n = 5 reads 10 bytes. If the length itself could not
    // be read, the earlier truncation message stays, since fail() keeps the first.
    if (!readRawInt32(&n) || n < 0 || n > remaining() / 2 || !readRaw(qsizetype(n) * 2, &bytes))
      return fail(QStringLiteral("bad wide text length %1").arg(n));
    *s = QString(n, Qt::Uninitialized);
    for (qint32 i = 0; i < n; ++i)
      (*s)[i] = QChar(char16_t(uchar(bytes[2 * i]) | uchar(bytes[2 * i + 1]) << 8));
    return true;
  default:
    --m_pos;
    return fail(QStringLiteral("value tag %1 where a string belongs").arg(int(t)));
  }
}

// The returned view points into the reader's data and owns nothing, so it is valid only while that
// buffer is.
bool PropertyReader::readBinary(QByteArrayView* bytes)
{
  ValueTag t;
  if (!readTag(&t))
    return false;
  if (t != ValueTag::Binary) {
    --m_pos;
    return fail(QStringLiteral("value tag %1 where binary data belongs").arg(int(t)));
  }
  qint32 n = 0;
  return readRawInt32(&n) && readRaw(n, bytes);
}

bool PropertyReader::skipValue(int depth)
{
  // Lists and collections recurse. The depth cap ends deeply nested input with an error instead of
  // recursing without bound.
  if (depth > 64)
    return fail(QStringLiteral("values nested too deeply"));
  ValueTag t;
  if (!readTag(&t))
    return false;
  QByteArrayView b;
  qint32 n = 0;
  QByteArray s;
  switch (t) {
  case ValueTag::EndMark:
  case ValueTag::False:
  case ValueTag::True:
  case ValueTag::Nil:
    return true;
  // Elements are skipped until an EndMark tag, which is consumed; an element may itself be a list.
  case ValueTag::ListBegin:
    for (;;) {
      ValueTag next;
      if (!peekTag(&next))
        return false;
      if (next == ValueTag::EndMark) {
        ++m_pos;
        return true;
      }
      if (!skipValue(depth + 1))
        return false;
    }
  case ValueTag::Int8: return readRaw(1, &b);
  case ValueTag::Int16: return readRaw(2, &b);
  case ValueTag::Int32:
  case ValueTag::Single: return readRaw(4, &b);
  // Fixed-size payloads: Extended takes 10 bytes; Currency, Date and Int64 take 8; Single and
  // Int32 take 4.
  case ValueTag::Extended: return readRaw(10, &b);
  case ValueTag::Currency:
  case ValueTag::Date:
  case ValueTag::Int64: return readRaw(8, &b);
  case ValueTag::ShortText:
  case ValueTag::Identifier: return readShortString(&s);
  case ValueTag::Binary:
  case ValueTag::LongText:
  case ValueTag::Utf8Text: return readRawInt32(&n) && readRaw(n, &b);
  case ValueTag::WideText:
    if (!readRawInt32(&n) || n < 0 || n > remaining() / 2)
      return fail(QStringLiteral("bad wide text length %1").arg(n));
    return readRaw(qsizetype(n) * 2, &b);
  // Names follow until the empty one, so at least the terminator byte is always read.
  case ValueTag::Set:
    do {
      if (!readShortString(&s))
        return false;
    } while (!s.isEmpty());
    return true;
  // Each item may start with an integer value. It must then have a ListBegin tag, followed by
  // property name and value pairs up to a zero byte. The collection ends at EndMark.
  case ValueTag::Collection:
    for (;;) {
      ValueTag next;
      if (!peekTag(&next))
        return false;
      if (next == ValueTag::EndMark) {
        ++m_pos;
        return true;
      }
      if (isIntegerTag(next) && !skipValue(depth + 1))
        return false;
      if (!readTag(&next))
        return false;
      if (next != ValueTag::ListBegin)
        return fail(QStringLiteral("collection item without its list start"));
      for (;;) {
        if (!need(1))
          return false;
        // A zero byte here is the length of an empty name, and it closes the item's properties.
        if (m_data[m_pos] == 0) {
          ++m_pos;
          break;
        }
        if (!readShortString(&s) || !skipValue(depth + 1))
          return false;
      }
    }
  }
  return fail(QStringLiteral("unknown value tag"));
}

} // namespace qv::rvf
