// TrueType tables read and rebuilt. Every offset is checked against its table: the engine hands us the
// tables as the font file holds them. QtGui only.
#include "platform/pdfwriter/truetype_font.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <map>

namespace qv::pdfwriter {

namespace {

// Tables a PDF TrueType program is read from; what else a face holds is kept only in the whole font.
const char* const kProgramTables[] = {"head", "hhea", "maxp", "hmtx", "loca", "glyf", "cvt ", "fpgm", "prep",
                                      "OS/2", "post", "name", "cmap", "gasp"};
// These tables are added to m_tables only when readMetrics finds the font embeddable, so wholeFont
// carries them; subset builds from kSubsetTables, so it drops them, together with cmap and gasp.
const char* const kWholeFontExtras[] = {"kern", "GDEF", "GPOS", "GSUB", "hdmx", "LTSH", "VDMX", "vhea", "vmtx",
                                        "BASE", "JSTF", "morx", "feat", "meta"};
// Tables whose contents count glyphs; a subset that drops glyphs cannot keep them.
const char* const kSubsetTables[] = {"head", "hhea", "maxp", "hmtx", "loca", "glyf", "cvt ", "fpgm", "prep",
                                     "OS/2", "post", "name"};

// Big-endian read. A read past either end returns 0, so a truncated table reads as zeros instead
// of overrunning the buffer.
quint32 u32(const QByteArray& t, qsizetype at)
{
  if (at < 0 || at + 4 > t.size())
    return 0;
  const auto* p = reinterpret_cast<const uchar*>(t.constData()) + at;
  return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

quint16 u16(const QByteArray& t, qsizetype at)
{
  if (at < 0 || at + 2 > t.size())
    return 0;
  const auto* p = reinterpret_cast<const uchar*>(t.constData()) + at;
  return quint16((p[0] << 8) | p[1]);
}

qint16 s16(const QByteArray& t, qsizetype at)
{
  return qint16(u16(t, at));
}

// Writes out of range are silently dropped, so patching an empty or short table leaves it
// unchanged.
void put16(QByteArray& t, qsizetype at, quint16 v)
{
  if (at < 0 || at + 2 > t.size())
    return;
  t[at] = char(v >> 8);
  t[at + 1] = char(v & 0xFF);
}

void put32(QByteArray& t, qsizetype at, quint32 v)
{
  if (at < 0 || at + 4 > t.size())
    return;
  for (int i = 0; i < 4; ++i)
    t[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
}

void append16(QByteArray& out, quint16 v)
{
  out += char(v >> 8);
  out += char(v & 0xFF);
}

void append32(QByteArray& out, quint32 v)
{
  append16(out, quint16(v >> 16));
  append16(out, quint16(v & 0xFFFF));
}

// Sums big-endian 32-bit words after zero-padding to a multiple of four, wrapping modulo 2^32; for
// example, 5 bytes are padded to 8 and summed as two words.
quint32 checksum(const QByteArray& data)
{
  quint32 sum = 0;
  QByteArray padded = data;
  while (padded.size() % 4)
    padded += '\0';
  for (qsizetype i = 0; i < padded.size(); i += 4)
    sum += u32(padded, i);
  return sum;
}

// Record layout: the count is at 2 and the storage offset at 4, then 12-byte records from 6, with
// platform, encoding, name ID at +6, length at +8 and offset at +10. The first Windows record
// (encoding 0 or 1) wins; it keeps the low byte of each UTF-16BE unit whose high byte is zero and
// drops every other unit. Otherwise the first Macintosh record's raw bytes are returned, or an
// empty result.
QByteArray nameString(const QByteArray& name, int nameId)
{
  const int count = u16(name, 2);
  const int storage = u16(name, 4);
  QByteArray mac;
  for (int i = 0; i < count; ++i) {
    const qsizetype record = 6 + qsizetype(i) * 12;
    const int platform = u16(name, record);
    const int encoding = u16(name, record + 2);
    if (u16(name, record + 6) != nameId)
      continue;
    const int length = u16(name, record + 8);
    const qsizetype offset = qsizetype(storage) + u16(name, record + 10);
    if (offset + length > name.size())
      continue;
    const QByteArray bytes = name.mid(offset, length);
    if (platform == 3 && (encoding == 1 || encoding == 0)) {
      QByteArray latin;
      for (qsizetype k = 0; k + 1 < bytes.size(); k += 2)
        if (bytes[k] == 0)
          latin += bytes[k + 1];
      return latin;
    }
    if (platform == 1 && mac.isEmpty())
      mac = bytes;
  }
  return mac;
}

// A PostScript name holds printable ASCII without delimiters or blanks.
QByteArray cleanPostScriptName(const QByteArray& raw)
{
  QByteArray out;
  for (const char c : raw) {
    // For example, "My Font (Bold)" becomes "MyFontBold". The result is capped at 63 characters.
    if (c <= 32 || c >= 127 || QByteArray("[](){}<>/%#").contains(c))
      continue;
    out += c;
  }
  return out.left(63);
}

// The glyphs a composite glyph is built from.
QList<quint32> components(const QByteArray& glyph)
{
  // A negative contour count at offset 0 marks a composite glyph; its component records start
  // after the 10-byte glyph header. Each record holds flags and a glyph index, then 2 or 4
  // argument bytes, then an optional transform. The guard stops after 256 components.
  QList<quint32> found;
  if (s16(glyph, 0) >= 0)
    return found;
  qsizetype at = 10;
  for (int guard = 0; guard < 256 && at + 4 <= glyph.size(); ++guard) {
    const quint16 flags = u16(glyph, at);
    found.append(u16(glyph, at + 2));
    at += 4;
    at += (flags & 0x0001) ? 4 : 2; // ARG_1_AND_2_ARE_WORDS
    if (flags & 0x0008)             // WE_HAVE_A_SCALE
      at += 2;
    else if (flags & 0x0040) // WE_HAVE_AN_X_AND_Y_SCALE
      at += 4;
    else if (flags & 0x0080) // WE_HAVE_A_TWO_BY_TWO
      at += 8;
    if (!(flags & 0x0020)) // MORE_COMPONENTS
      break;
  }
  return found;
}

} // namespace

// Only tables the font actually returns are stored, so an absent tag reads later as an empty
// table.
TrueTypeFont::TrueTypeFont(const QRawFont& font) : m_font(font)
{
  for (const char* tag : kProgramTables) {
    const QByteArray data = font.fontTable(tag);
    if (!data.isEmpty())
      m_tables.insert(QByteArray(tag, 4), data);
  }
  readMetrics(font);
}

void TrueTypeFont::readMetrics(const QRawFont& font)
{
  const QByteArray head = table("head");
  const QByteArray hhea = table("hhea");
  const QByteArray maxp = table("maxp");
  const QByteArray hmtx = table("hmtx");
  const QByteArray os2 = table("OS/2");
  const QByteArray post = table("post");

  // unitsPerEm sits at head offset 18 and falls back to 1000 outside 16 to 16384. scaled converts
  // to 1000 units per em; for example, with 2048 units, 1434 becomes lround(700.2) = 700.
  m_unitsPerEm = u16(head, 18);
  if (m_unitsPerEm < 16 || m_unitsPerEm > 16384)
    m_unitsPerEm = 1000;
  const auto scaled = [this](int v) { return int(std::lround(v * 1000.0 / m_unitsPerEm)); };
  m_glyphCount = u16(maxp, 4);
  // indexToLocFormat at head offset 50 is 1 for 32-bit loca offsets and 0 for 16-bit ones.
  m_longLoca = s16(head, 50) == 1;
  if (head.size() >= 54)
    m_bbox = QRect(QPoint(scaled(s16(head, 36)), scaled(s16(head, 38))),
                   QPoint(scaled(s16(head, 40)), scaled(s16(head, 42))));
  // Bit 0 of macStyle means bold and bit 1 italic; OS/2 fsSelection (offset 62) adds bit 5 for
  // bold and bit 0 for italic.
  const quint16 macStyle = u16(head, 44);
  m_boldFace = macStyle & 1;
  m_italicFace = macStyle & 2;

  // numberOfHMetrics (hhea offset 34) is capped by the whole 4-byte entries hmtx holds. Glyphs
  // past the last entry reuse its advance; for example, with 3 entries, glyph 5 reads entry 2 at
  // offset 8. These advances stay in font units.
  const int metricsCount = std::min<int>(u16(hhea, 34), int(hmtx.size() / 4));
  m_advances.reserve(m_glyphCount);
  for (int g = 0; g < m_glyphCount && metricsCount > 0; ++g)
    m_advances.append(u16(hmtx, qsizetype(std::min(g, metricsCount - 1)) * 4));

  m_ascent = scaled(s16(hhea, 4));
  m_descent = scaled(s16(hhea, 6));
  // The OS/2 typographic ascender and descender at 68 and 70 replace the hhea values only when the
  // hhea ascender is zero.
  if (os2.size() >= 72 && m_ascent == 0) {
    m_ascent = scaled(s16(os2, 68));
    m_descent = scaled(s16(os2, 70));
  }
  if (os2.size() >= 64) {
    m_weightClass = u16(os2, 4);
    const quint16 selection = u16(os2, 62);
    m_boldFace = m_boldFace || (selection & 0x20);
    m_italicFace = m_italicFace || (selection & 0x01);
  }
  // sCapHeight needs OS/2 version 2 or later and at least 90 bytes; otherwise it is 70% of the
  // ascent, so 800 gives 560.
  m_capHeight = os2.size() >= 90 && u16(os2, 0) >= 2 ? scaled(s16(os2, 88)) : m_ascent * 7 / 10;
  // italicAngle is 16.16 fixed-point at post offset 4, so 0xFFF40000 gives -12.0; isFixedPitch is
  // at offset 12.
  m_italicAngle = qint32(u32(post, 4)) / 65536.0;
  m_fixedPitch = u32(post, 12) != 0;
  // A font without a Unicode cmap subtable for its glyphs draws symbols (Wingdings and the like).
  m_symbolic = false;
  const QByteArray cmap = table("cmap");
  // cmap encoding records start at 4, 8 bytes each. Any Windows symbol record (3, 0) marks the
  // face symbolic, even when a Unicode record is also present.
  for (int i = 0, n = u16(cmap, 2); i < n; ++i)
    if (u16(cmap, 4 + qsizetype(i) * 8) == 3 && u16(cmap, 6 + qsizetype(i) * 8) == 0)
      m_symbolic = true;

  // Name ID 6 is tried first, then family plus style, then the literal "Font", so the name is
  // never empty.
  m_postScriptName = cleanPostScriptName(nameString(table("name"), 6));
  if (m_postScriptName.isEmpty())
    m_postScriptName = cleanPostScriptName((font.familyName() + font.styleName()).toLatin1());
  if (m_postScriptName.isEmpty())
    m_postScriptName = "Font";

  // A face without glyf and loca, such as one with CFF outlines, is not embeddable; both wholeFont
  // and subset then return empty.
  m_embeddable = !head.isEmpty() && !hhea.isEmpty() && !maxp.isEmpty() && !table("loca").isEmpty()
                 && !table("glyf").isEmpty() && m_glyphCount > 0 && !m_advances.isEmpty();
  if (m_embeddable) {
    // The extras are only read for fonts that are embedded whole; reading them is cheap next to the glyphs.
    for (const char* tag : kWholeFontExtras) {
      const QByteArray data = font.fontTable(tag);
      if (!data.isEmpty())
        m_tables.insert(QByteArray(tag, 4), data);
    }
  }
}

// Returns 1000-unit advances. A glyph past m_advances gets 0 whenever hmtx gave any advances; only
// with no advances at all is the engine asked. For example, 6 px at a 12 px size gives 500.
qreal TrueTypeFont::advance(quint32 glyph) const
{
  if (glyph < quint32(m_advances.size()))
    return m_advances.at(glyph) * 1000.0 / m_unitsPerEm;
  if (!m_advances.isEmpty() || !m_font.isValid() || m_font.pixelSize() <= 0)
    return 0;
  // No hmtx (a Type 1 font): the engine's advance in design metrics.
  const QList<QPointF> a = m_font.advancesForGlyphIndexes(QList<quint32>{glyph}, QRawFont::UseDesignMetrics);
  return a.isEmpty() ? 0 : a.first().x() * 1000.0 / m_font.pixelSize();
}

// Writes the sfnt header: searchRange is the largest power of two not above count, times 16, and
// entrySelector is its log2. For example, 12 tables give 128, 3 and rangeShift 64.
QByteArray TrueTypeFont::assemble(const QHash<QByteArray, QByteArray>& tables) const
{
  // Tags in ascending order, as the table directory requires.
  std::map<QByteArray, QByteArray> sorted;
  for (auto it = tables.cbegin(); it != tables.cend(); ++it)
    sorted.emplace(it.key(), it.value());
  const int count = int(sorted.size());
  int power = 1;
  int selector = 0;
  while (power * 2 <= count) {
    power *= 2;
    ++selector;
  }
  QByteArray out;
  append32(out, 0x00010000);
  append16(out, quint16(count));
  append16(out, quint16(power * 16));
  append16(out, quint16(selector));
  append16(out, quint16(count * 16 - power * 16));
  // The body begins after the 12-byte header and the 16-byte directory entries; each table is
  // padded to four bytes, while its recorded length stays unpadded.
  qsizetype offset = 12 + qsizetype(count) * 16;
  qsizetype headOffset = -1;
  QByteArray body;
  for (auto& [tag, data] : sorted) {
    QByteArray t = data;
    if (tag == "head")
      put32(t, 8, 0); // checkSumAdjustment is computed over the whole file below
    out += tag;
    append32(out, checksum(t));
    append32(out, quint32(offset + body.size()));
    append32(out, quint32(t.size()));
    if (tag == "head")
      headOffset = offset + body.size();
    body += t;
    while (body.size() % 4)
      body += '\0';
  }
  out += body;
  // Once the whole file is summed with the adjustment at zero, the head field is set so the file's
  // total checksum equals 0xB1B0AFBA.
  if (headOffset >= 0)
    put32(out, headOffset + 8, 0xB1B0AFBA - checksum(out));
  return out;
}

QByteArray TrueTypeFont::wholeFont() const
{
  if (!m_embeddable)
    return {};
  return assemble(m_tables);
}

// Glyph ids are not renumbered: each dropped glyph keeps an empty loca slot, and the tables end at
// the highest kept id.
QByteArray TrueTypeFont::subset(const QSet<quint32>& glyphs) const
{
  if (!m_embeddable)
    return {};
  const QByteArray loca = table("loca");
  const QByteArray glyf = table("glyf");
  const auto glyphData = [&](quint32 g) -> QByteArray {
    if (g >= quint32(m_glyphCount))
      return {};
    // Short loca entries store half the offset, hence the doubling.
    const qsizetype start = m_longLoca ? qsizetype(u32(loca, qsizetype(g) * 4)) : qsizetype(u16(loca, qsizetype(g) * 2)) * 2;
    const qsizetype end =
        m_longLoca ? qsizetype(u32(loca, qsizetype(g + 1) * 4)) : qsizetype(u16(loca, qsizetype(g + 1) * 2)) * 2;
    // Empty or inconsistent ranges yield empty data, which components reads as a simple glyph with
    // nothing to follow.
    if (end <= start || end > glyf.size())
      return {};
    return glyf.mid(start, end - start);
  };

  // The kept glyphs: the ones asked for, .notdef, and every component they are built from.
  QSet<quint32> kept;
  // A worklist closes over composites. Glyph 0 is always queued, and embeddable fonts have at
  // least one glyph, so kept is never empty for max_element.
  QList<quint32> pending(glyphs.cbegin(), glyphs.cend());
  pending.append(0);
  while (!pending.isEmpty()) {
    const quint32 g = pending.takeLast();
    if (g >= quint32(m_glyphCount) || kept.contains(g))
      continue;
    kept.insert(g);
    pending.append(components(glyphData(g)));
  }
  const quint32 newCount = *std::max_element(kept.cbegin(), kept.cend()) + 1;

  QByteArray newGlyf;
  QByteArray newLoca;
  // Every glyph is padded to four bytes, and loca is rebuilt in the long format that head is
  // switched to below.
  for (quint32 g = 0; g < newCount; ++g) {
    append32(newLoca, quint32(newGlyf.size()));
    if (kept.contains(g)) {
      newGlyf += glyphData(g);
      while (newGlyf.size() % 4)
        newGlyf += '\0';
    }
  }
  append32(newLoca, quint32(newGlyf.size()));

  QHash<QByteArray, QByteArray> tables;
  for (const char* tag : kSubsetTables) {
    const QByteArray data = table(tag);
    if (!data.isEmpty())
      tables.insert(QByteArray(tag, 4), data);
  }
  tables["glyf"] = newGlyf;
  tables["loca"] = newLoca;
  QByteArray& head = tables["head"];
  put16(head, 50, 1); // long offsets
  QByteArray& maxp = tables["maxp"];
  put16(maxp, 4, quint16(newCount));
  const QByteArray hmtx = table("hmtx");
  const int metricsCount = std::min<int>(u16(table("hhea"), 34), int(hmtx.size() / 4));
  // With 3 long metrics and newCount 5, glyphs 0 to 2 copy 4-byte entries and glyphs 3 and 4 copy
  // 2-byte side bearings from offsets 12 and 14. When newCount is below metricsCount, only
  // newCount long entries are kept.
  const int keptMetrics = std::min<int>(metricsCount, int(newCount));
  // Metrics of dropped glyphs are zero: nothing shows them, and zeros compress to almost nothing.
  QByteArray newHmtx;
  for (quint32 g = 0; g < quint32(keptMetrics); ++g)
    newHmtx += kept.contains(g) ? hmtx.mid(qsizetype(g) * 4, 4) : QByteArray(4, '\0');
  for (quint32 g = quint32(keptMetrics); g < newCount; ++g)
    append16(newHmtx, kept.contains(g)
                          ? quint16(s16(hmtx, qsizetype(metricsCount) * 4 + (qsizetype(g) - metricsCount) * 2))
                          : quint16(0));
  tables["hmtx"] = newHmtx;
  put16(tables["hhea"], 34, quint16(keptMetrics));
  if (tables.contains("post")) {
    // Glyph names count glyphs too: keep the header only (format 3, no names).
    QByteArray post = tables["post"].left(32);
    post.resize(32, '\0');
    put32(post, 0, 0x00030000);
    tables["post"] = post;
  }
  // The subset carries no cmap, gasp or whole-font extras, since kSubsetTables lists none of them.
  return assemble(tables);
}

} // namespace qv::pdfwriter
