// Font resources, ToUnicode maps, character-set expansion and WinAnsi codes. QtGui only.
#include "platform/pdfwriter/pdf_fonts.h"

#include "platform/document/code_page.h"


#include <algorithm>
#include <map>

namespace qv::pdfwriter {

namespace {

// WinAnsiEncoding bytes 0x80–0x9F; the rest of 0x20–0xFF is Latin-1.
const char16_t kWinAnsiHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The Windows code pages in the order a character is assigned to one.
const int kCodePages[] = {1252, 1250, 1251, 1253, 1254, 1255, 1256, 1257, 1258, 874};

// Ranges a character beyond the code pages is expanded to: its CJK block, or else its 256-character page.
struct Block {
  char32_t first;
  char32_t last;
};
// The CJK ranges, with inclusive bounds, searched in order.
const Block kCjkBlocks[] = {{0x3000, 0x303F}, {0x3040, 0x309F}, {0x30A0, 0x30FF}, {0x3100, 0x312F},
                            {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xAC00, 0xD7AF}, {0xF900, 0xFAFF},
                            {0xFF00, 0xFFEF}, {0x20000, 0x2A6DF}};

// A character in none of the listed ranges gets its aligned 256-character page: 0x0E01 gives
// 0x0E00–0x0EFF.
Block blockOf(char32_t c)
{
  for (const Block& b : kCjkBlocks)
    if (c >= b.first && c <= b.last)
      return b;
  return Block{c & ~char32_t(0xFF), (c & ~char32_t(0xFF)) + 0xFF};
}

const QList<QString>& codePageCharacters()
{
  // Built once: the bytes 0x20–0xFF decoded in each code page, in the order of kCodePages, so
  // entry i matches kCodePages[i].
  static const QList<QString> pages = [] {
    QList<QString> all;
    QByteArray bytes;
    for (int b = 0x20; b <= 0xFF; ++b)
      bytes += char(b);
    for (int cp : kCodePages)
      all.append(doc::decodeAnsi(bytes, cp));
    return all;
  }();
  return pages;
}

// Index into kCodePages of the first code page holding c, or -1.
int codePageOf(char32_t c)
{
  // Characters below 0x20 are counted as the first code page without a lookup.
  if (c < 0x20)
    return 0;
  const QList<QString>& pages = codePageCharacters();
  // A character above 0xFFFF becomes a surrogate pair and is searched as two units. The first page
  // that holds it wins, so the order of kCodePages decides.
  const QString s = QString::fromUcs4(&c, 1);
  for (int i = 0; i < pages.size(); ++i)
    if (pages.at(i).contains(s))
      return i;
  return -1;
}

// At least four upper-case digits: 0x3A gives "003A", and larger values keep all their digits.
QByteArray hex16(quint32 v)
{
  return QByteArray::number(v, 16).toUpper().rightJustified(4, '0');
}

QByteArray utf16Hex(const QString& s)
{
  QByteArray out;
  for (const QChar c : s)
    out += hex16(c.unicode());
  return out;
}

// std::map sorts the glyph ids, and glyphs without text are left out. Entries go in beginbfchar
// blocks of at most 100, so 250 mapped glyphs give blocks of 100, 100 and 50.
QByteArray toUnicodeCMap(const QHash<quint32, QString>& used)
{
  std::map<quint32, QString> sorted;
  for (auto it = used.cbegin(); it != used.cend(); ++it)
    if (!it.value().isEmpty())
      sorted.emplace(it.key(), it.value());
  QByteArray out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                   "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                   "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                   "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  auto it = sorted.cbegin();
  while (it != sorted.cend()) {
    QByteArray block;
    int count = 0;
    for (; it != sorted.cend() && count < 100; ++it, ++count)
      block += '<' + hex16(it->first) + "> <" + utf16Hex(it->second) + ">\n";
    out += QByteArray::number(count) + " beginbfchar\n" + block + "endbfchar\n";
  }
  out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return out;
}

// Six capital letters naming a subset, the same for the same font and glyphs.
QByteArray subsetTag(const QByteArray& name, const QSet<quint32>& glyphs)
{
  // Sorting first keeps the set's iteration order from changing the tag. The hash is then written
  // as six base-26 digits, lowest first, each a letter A–Z.
  QList<quint32> sorted(glyphs.cbegin(), glyphs.cend());
  std::sort(sorted.begin(), sorted.end());
  size_t h = qHash(name);
  for (quint32 g : sorted)
    h = h * 31 + g;
  QByteArray tag;
  for (int i = 0; i < 6; ++i) {
    tag += char('A' + h % 26);
    h /= 26;
  }
  return tag;
}

// Integer arithmetic clamped to 50–250: weight class 400 gives 10 + 220 × 350 / 900 = 10 + 85 =
// 95, and 100 gives 22, which is raised to 50.
int stemV(int weightClass)
{
  return std::clamp(10 + 220 * (weightClass - 50) / 900, 50, 250);
}

// Faces share a key only when family, style, two slices of the head table and the hash of the name
// table all agree. Without a head table, weight and style are added as well.
QString faceKey(const QRawFont& font)
{
  const QByteArray head = font.fontTable("head");
  const QByteArray name = font.fontTable("name");
  return font.familyName() + QLatin1Char('\n') + font.styleName() + QLatin1Char('\n')
         + QString::fromLatin1(head.mid(8, 4).toHex() + head.mid(20, 16).toHex()) + QLatin1Char('\n')
         + QString::number(qHash(name)) + (head.isEmpty() ? QString::number(font.weight() * 10 + font.style()) : QString());
}

} // namespace

// Returns 0 for a character WinAnsi cannot encode; zero slots of the table never match.
uchar winAnsiCode(char32_t c)
{
  if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF))
    return uchar(c);
  for (int i = 0; i < 32; ++i)
    if (kWinAnsiHigh[i] && kWinAnsiHigh[i] == c)
      return uchar(0x80 + i);
  return 0;
}

// The inverse of winAnsiCode: returns 0 for codes below 0x20, for 0x7F and for unassigned slots of
// the table.
char32_t winAnsiCharacter(uchar code)
{
  if (code >= 0x80 && code <= 0x9F)
    return kWinAnsiHigh[code - 0x80];
  return code >= 0x20 && code != 0x7F ? code : 0;
}

// Only non-embedded fonts need this table. Each code from 32 to 255 whose character maps to
// exactly one glyph gets that glyph's advance; every other code keeps width 0.
PdfFont::PdfFont(const QRawFont& font, bool embedded) : m_font(font), m_program(font), m_embedded(embedded)
{
  if (m_embedded)
    return;
  m_winAnsiWidths.fill(0, 256);
  for (int code = 32; code <= 255; ++code) {
    const char32_t c = winAnsiCharacter(uchar(code));
    quint32 glyph = 0;
    int count = 1;
    const QString s = QString::fromUcs4(&c, 1);
    if (c && m_font.glyphIndexesForChars(s.constData(), int(s.size()), &glyph, &count) && count == 1)
      m_winAnsiWidths[code] = m_program.advance(glyph);
  }
}

QByteArray PdfFont::code(quint32 glyph, const QString& chars)
{
  // Without embedding the glyph is ignored and the text is re-encoded as WinAnsi bytes, with '?'
  // for characters it cannot encode.
  if (!m_embedded) {
    QByteArray bytes;
    for (const char32_t ch : chars.toUcs4()) {
      const uchar c = winAnsiCode(ch);
      bytes += char(c ? c : '?');
    }
    return bytes;
  }
  // The first text seen for a glyph is kept for ToUnicode, except that empty text is replaced by
  // later non-empty text.
  const auto used = m_used.constFind(glyph);
  if (used == m_used.cend() || (used->isEmpty() && !chars.isEmpty()))
    m_used.insert(glyph, chars);
  // Ids above 0xFFFF are clamped, and the id goes out big-endian: 0x01AF becomes the bytes 0x01
  // 0xAF.
  const quint16 g = quint16(std::min<quint32>(glyph, 0xFFFF));
  QByteArray code(2, '\0');
  code[0] = char(g >> 8);
  code[1] = char(g & 0xFF);
  return code;
}

qreal PdfFont::width(const QByteArray& code) const
{
  // Only a two-byte code decodes to a glyph; a code of any other length has width 0.
  if (m_embedded)
    return code.size() == 2 ? m_program.advance((uchar(code[0]) << 8) | uchar(code[1])) : 0;
  qreal total = 0;
  for (const char byte : code)
    total += m_winAnsiWidths.value(uchar(byte));
  return total;
}

QSet<quint32> PdfFont::charsetGlyphs() const
{
  QSet<int> pages;
  QList<Block> blocks;
  // Each character used brings in either the whole first code page that holds it, or its CJK block
  // or 256-character page. Each block is added once, recognised by its first character.
  for (const QString& chars : m_used) {
    for (const char32_t c : chars.toUcs4()) {
      const int page = codePageOf(c);
      if (page >= 0) {
        pages.insert(page);
        continue;
      }
      const Block b = blockOf(c);
      if (std::none_of(blocks.cbegin(), blocks.cend(), [&](const Block& k) { return k.first == b.first; }))
        blocks.append(b);
    }
  }
  QString all;
  for (int page : pages)
    all += codePageCharacters().at(page);
  for (const Block& b : blocks)
    for (char32_t c = b.first; c <= b.last; ++c)
      all += QString::fromUcs4(&c, 1);
  // The glyphs actually used are always kept, and characters the font lacks map to glyph 0 and are
  // skipped.
  QSet<quint32> glyphs(m_used.keyBegin(), m_used.keyEnd());
  if (all.isEmpty())
    return glyphs;
  QList<quint32> indexes(all.size());
  int count = int(indexes.size());
  if (m_font.glyphIndexesForChars(all.constData(), int(all.size()), indexes.data(), &count))
    for (int i = 0; i < count; ++i)
      if (indexes.at(i))
        glyphs.insert(indexes.at(i));
  return glyphs;
}

PdfFontData PdfFont::data(FontEmbedding embedding) const
{
  PdfFontData d;
  const TrueTypeFont& p = m_program;
  d.baseFont = p.postScriptName();
  d.boundingBox = p.boundingBox();
  d.italicAngle = p.italicAngle();
  d.ascent = p.ascent();
  d.descent = p.descent();
  d.capHeight = p.capHeight();
  d.stemV = stemV(p.weightClass());
  // PDF font flag bits: 1 fixed pitch, 4 symbolic, 32 nonsymbolic, 64 italic.
  const int styleFlags = (p.isFixedPitch() ? 1 : 0) | (p.isItalicFace() ? 64 : 0);
  if (!m_embedded) {
    // The font is declared TrueType when its program allows embedding and Type1 otherwise. Its 224
    // rounded widths come from the WinAnsi table.
    d.kind = p.isEmbeddable() ? PdfFontData::Kind::WinAnsiTrueType : PdfFontData::Kind::WinAnsiType1;
    d.flags = 32 | styleFlags;
    d.firstChar = 32;
    for (int code = 32; code <= 255; ++code)
      d.charWidths.append(qRound(width(QByteArray(1, char(code)))));
    return d;
  }
  d.kind = PdfFontData::Kind::CidTrueType;
  d.flags = 4 | styleFlags;
  // Sorted so that widthArray can form runs of consecutive ids.
  QList<quint32> glyphs(m_used.keyBegin(), m_used.keyEnd());
  std::sort(glyphs.begin(), glyphs.end());
  for (quint32 g : glyphs)
    d.glyphWidths.append({g, qRound(p.advance(g))});
  d.toUnicode = toUnicodeCMap(m_used);
  switch (embedding) {
  case FontEmbedding::WholeFont:
    d.fontFile = p.wholeFont();
    break;
  case FontEmbedding::WholeCharset: {
    const QSet<quint32> kept = charsetGlyphs();
    d.fontFile = p.subset(kept);
    // Both subsetting modes put the tag and '+' before the PostScript name; the whole font and no
    // embedding keep the plain name.
    d.baseFont = subsetTag(d.baseFont, kept) + '+' + d.baseFont;
    break;
  }
  case FontEmbedding::UsedGlyphs: {
    const QSet<quint32> kept(m_used.keyBegin(), m_used.keyEnd());
    d.fontFile = p.subset(kept);
    d.baseFont = subsetTag(d.baseFont, kept) + '+' + d.baseFont;
    break;
  }
  case FontEmbedding::NotEmbedded:
    break;
  }
  return d;
}

PdfFontSet::~PdfFontSet() = default;

PdfFont* PdfFontSet::fontFor(const QRawFont& font, PdfDocumentWriter& writer)
{
  // Text that no installed font covers (Khmer on a machine without a Khmer font) comes with Qt's stand-in
  // engine, which draws boxes and has neither a family nor a size: asking it for its family crashes. Its
  // glyphs are drawn as outlines instead.
  if (!font.isValid() || font.pixelSize() <= 0)
    return nullptr;
  // The cache is checked by engine first and then by face key. QRawFonts that differ, for instance
  // in size, but share a face key get one PdfFont.
  const auto known = m_byEngine.constFind(font);
  if (known != m_byEngine.cend())
    return known.value();
  const QString key = faceKey(font);
  PdfFont* result = nullptr;
  if (const auto face = m_byFace.constFind(key); face != m_byFace.cend()) {
    result = face.value().get();
  } else {
    const bool embedded = m_embedding != FontEmbedding::NotEmbedded;
    auto made = std::make_shared<PdfFont>(font, embedded);
    // When embedding is requested but the program forbids it, null is stored for the face and for
    // the engine, so every later request for that face also returns null.
    if (!embedded || made->program().isEmbeddable()) {
      made->setResource(writer.reserveFont());
      m_fonts.append(made);
      result = made.get();
    }
    m_byFace.insert(key, result ? made : nullptr);
  }
  m_byEngine.insert(font, result);
  return result;
}

// Call this once all text has been coded, since each font's data is built from the glyphs recorded
// so far. setFont ignores fonts whose reserved id is -1.
void PdfFontSet::finish(PdfDocumentWriter& writer)
{
  for (const auto& font : std::as_const(m_fonts))
    writer.setFont(font->resource(), font->data(m_embedding));
}

} // namespace qv::pdfwriter
