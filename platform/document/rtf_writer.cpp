// RTF writer core: header, font/colour/list tables, paragraphs, runs, links, file save. QtCore only; pictures
// and tables are in rtf_writer_objects.cpp.
#include "platform/document/rtf_writer_p.h"
#include "platform/document/file_write.h"

#include <QSaveFile>

#include <algorithm>

namespace qv::doc {
namespace rtfw {

namespace {

QByteArray num(int v)
{
  return QByteArray::number(v);
}

// Colours that are none, default or carry anything in the top byte never enter the colour table;
// colorIndex maps them to entry 0, the automatic colour.
bool isSystemColor(Color c)
{
  return c == clNone || c == clDefault || (quint32(c) & 0xFF000000u) != 0;
}

// Clamps to 1..3999 and subtracts greedily down the table, whose two-letter entries give the
// subtractive forms: 14 takes "x", leaving 4, then "iv", giving "xiv".
QString romanNumber(int n)
{
  static const struct { int v; const char* s; } table[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"},
    {100, "c"}, {90, "xc"}, {50, "l"}, {40, "xl"}, {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"}};
  QString out;
  n = qBound(1, n, 3999);
  for (const auto& t : table) {
    while (n >= t.v) {
      out += QLatin1String(t.s);
      n -= t.v;
    }
  }
  return out;
}

// Letter numbering with no zero digit: 1 is "a" and 26 is "z". For 27, (26 % 26) gives "a", then n
// = 26 / 26 = 1 gives another "a", so "aa"; 28 gives "ab". Values below 1 count as 1.
QString alphaNumber(int n)
{
  QString out;
  for (n = qMax(1, n); n > 0; n = (n - 1) / 26)
    out.prepend(QChar(char16_t('a' + (n - 1) % 26)));
  return out;
}

// Decimal and every type not listed here fall back to plain digits.
QString numberText(ListType type, int n)
{
  switch (type) {
  case ListType::LowerAlpha: return alphaNumber(n);
  case ListType::UpperAlpha: return alphaNumber(n).toUpper();
  case ListType::LowerRoman: return romanNumber(n);
  case ListType::UpperRoman: return romanNumber(n).toUpper();
  default: return QString::number(n);
  }
}

} // namespace

// Bullet-like levels show their format string as it is, the wide one first. Numbered levels
// replace each placeholder "%k:s" with numbers[k], drawn in this level's style, so all levels'
// numbers use the current level's type. Example: "%0:s.%1:s" with {2, 3} and Decimal gives "2.3";
// an empty format with {4} and LowerRoman gives "iv.".
QString markerText(const TRVListLevel& level, const QList<int>& numbers)
{
  if (level.listType == ListType::Bullet || level.listType == ListType::UnicodeBullet
      || level.listType == ListType::Picture || level.listType == ListType::ImageList) {
    if (!level.formatStringW.isEmpty())
      return level.formatStringW;
    return level.formatString == QByteArray(1, '\xB7') ? QString(QChar(0x2022))
                                                       : QString::fromLatin1(level.formatString);
  }
  QString format = level.formatStringW.isEmpty() ? QStringLiteral("%0:s.") : level.formatStringW;
  for (int k = 0; k < numbers.size(); ++k)
    format.replace(QStringLiteral("%%1:s").arg(k), numberText(level.listType, numbers[k]));
  return format;
}

Writer::Writer(const Document& doc, const RtfWriteOptions& options) : m_doc(doc), m_options(options) {}

// Each distinct warning is kept once, in the order first met.
void Writer::warn(const QString& w)
{
  if (!m_warnings.contains(w))
    m_warnings.append(w);
}

// Fonts are keyed by name and charset together, so one name with two charsets takes two entries;
// the returned position is the N of \fN. An empty name is stored as Arial.
int Writer::fontIndex(const QString& name, int charset)
{
  const QPair<QString, int> key(name.isEmpty() ? QStringLiteral("Arial") : name, charset);
  const qsizetype i = m_fonts.indexOf(key);
  if (i >= 0)
    return int(i);
  m_fonts.append(key);
  return int(m_fonts.size()) - 1;
}

// A real colour gets its 1-based position in m_colors, because entry 0 of the written colour table
// is the empty automatic one; the first new colour returns 1.
int Writer::colorIndex(Color c)
{
  if (isSystemColor(c))
    return 0;
  const qsizetype i = m_colors.indexOf(c);
  if (i >= 0)
    return int(i) + 1;
  m_colors.append(c);
  return int(m_colors.size());
}

void Writer::collectTables()
{
  // Registered first so it becomes \f0, the font that \deff0 in the header names as default.
  fontIndex(QStringLiteral("Arial"), 1);
  // Style fonts and colours are registered up front, but writing the body can still add more,
  // which run allows for.
  for (const TFontInfo& s : m_doc.styles.textStyles) {
    fontIndex(s.fontName, s.charset);
    colorIndex(s.color);
    colorIndex(s.backColor);
  }
  for (const TParaInfo& p : m_doc.styles.paraStyles) {
    colorIndex(p.background.color);
    colorIndex(p.border.color);
  }
}

QByteArray Writer::run()
{
  // The body is rendered before the header because writeCharProps, writeParaProps and
  // rowDefinition can add fonts and colours, and list restarts are only known once markers are
  // written; the header's tables must contain all of them.
  collectTables();
  QByteArray body;
  m_out.reserve(1 << 16);
  // While the body is written, m_out is a fresh buffer; swapping back leaves the body text in body
  // and hands m_out back for the header.
  m_out.swap(body);
  writeItems(m_doc.items, 0);
  m_out.swap(body);
  writeHeader();
  m_out += body;
  // Closes the group opened by "{\rtf1" in writeHeader.
  m_out += "}\n";
  return m_out;
}

void Writer::writeHeader()
{
  m_out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
  for (int i = 0; i < m_fonts.size(); ++i) {
    m_out += "{\\f" + num(i) + "\\fnil\\fcharset" + num(m_fonts[i].second) + ' ';
    const QString name = m_fonts[i].first;
    for (QChar c : name) {
      if (c.unicode() < 0x80 && c != QLatin1Char(';') && c != QLatin1Char('{') && c != QLatin1Char('}')
          && c != QLatin1Char('\\'))
        m_out += char(c.unicode());
      else
        m_out += "\\u" + num(qint16(c.unicode())) + '?';
    }
    m_out += ";}";
  }
  m_out += "}\n{\\colortbl;";
  // Color holds red in the low byte, green next and blue above it: 0x0000FF writes
  // \red255\green0\blue0.
  for (Color c : m_colors)
    m_out += "\\red" + num(c & 0xFF) + "\\green" + num((c >> 8) & 0xFF) + "\\blue" + num((c >> 16) & 0xFF) + ';';
  m_out += "}\n";
  // The list table is written here, after the body, so m_restarts is already complete.
  writeStyleSheet();
  writeListTable();
  if (m_options.extraCodes)
    m_out += m_options.extraCodes(RtfArea::Document);
  m_out += '\n';
}

// Heading paragraphs refer to styles named as every word processor names them, so they read back as headings.
void Writer::writeStyleSheet()
{
  // The stylesheet is written only when some paragraph style is a heading. Levels are deduplicated
  // and sorted; style number N is heading level N with a zero-based outline level, matching what
  // writeParaProps emits. Example: level 2 gives \s2\outlinelevel1.
  QList<int> levels;
  for (const TParaInfo& p : m_doc.styles.paraStyles) {
    if (const int level = headingLevel(p); level > 0 && !levels.contains(level))
      levels.append(level);
  }
  if (levels.isEmpty())
    return;
  std::sort(levels.begin(), levels.end());
  m_out += "{\\stylesheet{\\s0 Normal;}";
  for (int level : levels)
    m_out += "{\\s" + num(level) + "\\outlinelevel" + num(level - 1) + "\\sbasedon0\\snext0 "
             + headingStyleName(level).toLatin1() + ";}";
  m_out += "}\n";
}

void Writer::writeListTable()
{
  const auto& lists = m_doc.styles.listStyles;
  if (lists.isEmpty())
    return;
  m_out += "{\\*\\listtable";
  for (int i = 0; i < lists.size(); ++i) {
    // List style i becomes listid i + 1; a list with no levels still gets an entry, just with no
    // listlevel groups.
    m_out += "\n{\\list\\listtemplateid" + num(i + 1);
    for (const TRVListLevel& l : lists[i].levels) {
      // Numbered types map to their RTF number format codes; every other type is written as a
      // bullet level (23).
      int nfc = 0;
      switch (l.listType) {
      case ListType::Decimal: nfc = 0; break;
      case ListType::UpperRoman: nfc = 1; break;
      case ListType::LowerRoman: nfc = 2; break;
      case ListType::UpperAlpha: nfc = 3; break;
      case ListType::LowerAlpha: nfc = 4; break;
      default: nfc = 23; break;
      }
      m_out += "{\\listlevel\\levelnfc" + num(nfc) + "\\levelnfcn" + num(nfc) + "\\leveljc0\\levelstartat"
               + num(l.startFrom) + "{\\leveltext";
      QByteArray text, numbers;
      int length = 0;
      if (nfc == 23) {
        const QString bullet = markerText(l, {});
        for (QChar c : bullet)
          text += "\\u" + num(qint16(c.unicode())) + " ?", ++length;
      } else {
        const QString f = l.formatStringW.isEmpty() ? QStringLiteral("%0:s.") : l.formatStringW;
        for (qsizetype k = 0; k < f.size(); ++k) {
          if (f[k] == QLatin1Char('%') && k + 3 < f.size() && f[k + 1].isDigit() && f.mid(k + 2, 2) == ":s") {
            text += "\\'0" + num(f[k + 1].digitValue());
            ++length;
            numbers += "\\'" + QByteArray::number(length, 16).rightJustified(2, '0');
            k += 3;
          } else {
            text += "\\u" + num(qint16(f[k].unicode())) + " ?";
            ++length;
          }
        }
      }
      // The length is capped at 255 because it is written as one hex byte.
      m_out += "\\'" + QByteArray::number(qMin(length, 255), 16).rightJustified(2, '0') + text + ";}";
      // Indents are scaled by 15 into twips; \fi is the marker's offset from the left indent and
      // goes negative when the marker sits further left.
      m_out += "{\\levelnumbers" + numbers + ";}\\fi" + num((l.markerIndent - l.leftIndent) * 15) + "\\li"
               + num(l.leftIndent * 15) + "}";
    }
    m_out += "\\listid" + num(i + 1) + "}";
  }
  m_out += "}\n{\\*\\listoverridetable";
  // Each list first gets one plain override, so ls 1..lists.size() belong to the lists themselves.
  // Restarts follow from lists.size() + 1, the same numbers listOverrideFor handed out.
  for (int i = 0; i < lists.size(); ++i)
    m_out += "{\\listoverride\\listid" + num(i + 1) + "\\listoverridecount0\\ls" + num(i + 1) + "}";
  for (qsizetype k = 0; k < m_restarts.size(); ++k) {
    const Restart& r = m_restarts[k];
    m_out += "{\\listoverride\\listid" + num(r.listNo + 1) + "\\listoverridecount" + num(r.level + 1);
    const auto& levels = lists[r.listNo].levels;
    // A restart override gives start values for each level up to the restarted one. The restarted
    // level uses the marker's start; shallower levels use the list's own start, or 1 beyond the
    // list's levels.
    for (int l = 0; l <= r.level; ++l) {
      const int start = l == r.level ? r.startFrom : (l < levels.size() ? levels[l].startFrom : 1);
      m_out += "{\\lfolevel\\listoverridestartat\\levelstartat" + num(start) + "}";
    }
    m_out += "\\ls" + num(int(lists.size() + k + 1)) + "}";
  }
  m_out += "}\n";
}

// Items are grouped into paragraphs: each group takes the following items that continue the
// paragraph and stops at a table. Inside a table (level > 0) the last paragraph ends the cell
// instead. A cell ending with a nested table gets an extra empty paragraph to carry that end, and
// an empty cell gets one empty paragraph.
void Writer::writeItems(const ItemList& items, int level)
{
  size_t i = 0;
  while (i < items.size()) {
    if (items[i].kind == ItemKind::Table && items[i].table) {
      writeTable(*items[i].table, level + 1);
      if (level > 0 && i + 1 == items.size())
        writeParagraph(items, i + 1, i + 1, level, /*lastInCell=*/true); // a cell ends with a paragraph
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < items.size() && items[end].continuesParagraph() && items[end].kind != ItemKind::Table)
      ++end;
    writeParagraph(items, i, end, level, level > 0 && end == items.size());
    i = end;
  }
  if (items.empty() && level > 0)
    writeParagraph(items, 0, 0, level, true);
}

void Writer::writeParagraph(const ItemList& items, size_t first, size_t end, int level, bool lastInCell)
{
  // \pard\plain resets paragraph and character formatting so nothing carries over from the
  // previous paragraph; \itap is needed only past the first nesting level.
  m_out += "\\pard\\plain";
  if (level > 0)
    m_out += "\\intbl";
  if (level > 1)
    m_out += "\\itap" + num(level);
  // The first item's paragraph style governs; an empty range, as in an empty cell paragraph, uses
  // paragraph style 0.
  const int paraNo = first < end ? items[first].paraNo : 0;
  if (paraNo >= 0 && paraNo < m_doc.styles.paraStyles.size())
    writeParaProps(m_doc.styles.paraStyles[paraNo]);
  if (first < end && (items[first].flags & ItemFlag::StartsNewPage))
    m_out += "\\pagebb";
  m_out += ' ';
  size_t i = first;
  // A leading marker item writes the list number text before the runs.
  if (i < end && items[i].kind == ItemKind::Marker) {
    writeListText(items[i]);
    ++i;
  }
  while (i < end) {
    const Item& item = items[i];
    // Text counts as a link only when it has a tag and a jump text style; a picture needs a tag
    // and isLink.
    const bool link = !item.tag.isEmpty()
                      && ((item.kind == ItemKind::Text && item.styleNo >= 0
                           && item.styleNo < m_doc.styles.textStyles.size()
                           && m_doc.styles.textStyles[item.styleNo].jump)
                          || (item.kind == ItemKind::Picture && item.isLink));
    if (!link) {
      // Line breaks inside the paragraph come from items flagged StartsLine; the paragraph's first
      // item needs none.
      if (i > first && (item.flags & ItemFlag::StartsLine))
        m_out += "\\line ";
      writeRun(item);
      ++i;
      continue;
    }
    // Quotes in the target become %22 so they cannot close the quoted HYPERLINK argument;
    // writeText then escapes backslashes and braces.
    QString target = item.tag;
    m_out += "{\\field{\\*\\fldinst{HYPERLINK \"";
    writeText(target.replace(QLatin1Char('"'), QStringLiteral("%22")));
    m_out += "\"}}{\\fldrslt{";
    // Consecutive text and picture items with the same tag share one field, so a link spread over
    // several styles stays one link.
    while (i < end && items[i].tag == item.tag && (items[i].kind == ItemKind::Text || items[i].kind == ItemKind::Picture)
           && (i == first || items[i].continuesParagraph() || &items[i] == &item)) {
      writeRun(items[i]);
      ++i;
    }
    m_out += "}}}";
  }
  // In a cell the paragraph mark is replaced by the cell end, \nestcell for nested tables.
  m_out += lastInCell ? (level > 1 ? "\\nestcell\n" : "\\cell\n") : "\\par\n";
}

void Writer::writeParaProps(const TParaInfo& p)
{
  // Alignment values outside 0..3 are clamped before indexing.
  static const char* const align[] = {"\\ql", "\\qr", "\\qc", "\\qj"};
  if (const int level = headingLevel(p))
    m_out += "\\s" + num(level) + "\\outlinelevel" + num(level - 1);
  m_out += align[qBound(0, int(p.alignment), 3)];
  // Indents and spacing are scaled by 15 into twips; zero values are left out.
  if (p.leftIndent)
    m_out += "\\li" + num(p.leftIndent * 15);
  if (p.rightIndent)
    m_out += "\\ri" + num(p.rightIndent * 15);
  if (p.firstIndent)
    m_out += "\\fi" + num(p.firstIndent * 15);
  if (p.spaceBefore)
    m_out += "\\sb" + num(p.spaceBefore * 15);
  if (p.spaceAfter)
    m_out += "\\sa" + num(p.spaceAfter * 15);
  // Percent spacing becomes 240ths of a line with \slmult1, so 150 gives \sl360; 100 percent
  // writes nothing. SpaceBetween is scaled by 15 and written with \slmult0.
  if (p.lineSpacingType == LineSpacingType::Percent && p.lineSpacing != 100)
    m_out += "\\sl" + num(p.lineSpacing * 240 / 100) + "\\slmult1";
  else if (p.lineSpacingType == LineSpacingType::SpaceBetween)
    m_out += "\\sl" + num(p.lineSpacing * 15) + "\\slmult0";
  if (p.options & ParaOption::KeepLinesTogether)
    m_out += "\\keep";
  if (p.options & ParaOption::KeepWithNext)
    m_out += "\\keepn";
  if (p.biDiMode == BiDiMode::RightToLeft)
    m_out += "\\rtlpar";
  // Index 0 means a system colour or none, so no shading is written.
  if (const int shade = colorIndex(p.background.color))
    m_out += "\\cbpat" + num(shade);
  if (p.border.style != BorderStyle::None) {
    // Indexed by the border style's value; the last two styles both write \brdrth.
    static const char* const kinds[] = {"", "\\brdrs", "\\brdrdb", "\\brdrtriple", "\\brdrth", "\\brdrth"};
    const bool sides[4] = {p.border.visibleBorders.left, p.border.visibleBorders.right, p.border.visibleBorders.top,
                           p.border.visibleBorders.bottom};
    static const char* const names[4] = {"\\brdrl", "\\brdrr", "\\brdrt", "\\brdrb"};
    for (int s = 0; s < 4; ++s) {
      if (!sides[s])
        continue;
      m_out += names[s];
      m_out += kinds[int(p.border.style)];
      m_out += "\\brdrw" + num(p.border.width * 15);
      if (const int c = colorIndex(p.border.color))
        m_out += "\\brdrcf" + num(c);
    }
  }
  // Left tabs write no alignment word and unknown leaders write no leader; the position is always
  // written.
  for (const TabStop& t : p.tabs) {
    if (t.align == TabAlign::Right)
      m_out += "\\tqr";
    else if (t.align == TabAlign::Center)
      m_out += "\\tqc";
    if (t.leader == QLatin1String("."))
      m_out += "\\tldot";
    else if (t.leader == QLatin1String("-"))
      m_out += "\\tlhyph";
    else if (t.leader == QLatin1String("_"))
      m_out += "\\tlul";
    else if (t.leader == QLatin1String("="))
      m_out += "\\tleq";
    m_out += "\\tx" + num(t.position * 15);
  }
}

// Out-of-range style numbers fall back to text style 0.
void Writer::writeCharProps(int styleNo)
{
  if (styleNo < 0 || styleNo >= m_doc.styles.textStyles.size())
    styleNo = 0;
  const TFontInfo& s = m_doc.styles.textStyles[styleNo];
  // \fs is in half-points: size 12 gives \fs24.
  m_out += "\\f" + num(fontIndex(s.fontName, s.charset)) + "\\fs" + num(s.size * 2);
  if (s.style & FontStyle::Bold)
    m_out += "\\b";
  if (s.style & FontStyle::Italic)
    m_out += "\\i";
  if (s.style & FontStyle::Underline)
    m_out += "\\ul";
  if (s.style & FontStyle::StrikeOut)
    m_out += "\\strike";
  if (s.styleEx & FontStyleEx::AllCaps)
    m_out += "\\caps";
  if (const int c = colorIndex(s.color))
    m_out += "\\cf" + num(c);
  if (const int c = colorIndex(s.backColor))
    m_out += "\\chcbpat" + num(c);
  if (s.vShift > 0)
    m_out += "\\up" + num(qRound(s.vShift * s.size * 2 / 100.0));
  else if (s.vShift < 0)
    m_out += "\\dn" + num(qRound(-s.vShift * s.size * 2 / 100.0));
  if (s.charScale != 100)
    m_out += "\\charscalex" + num(s.charScale);
  if (s.charSpacing)
    m_out += "\\expndtw" + num(s.charSpacing * 15);
  if (s.biDiMode == BiDiMode::RightToLeft)
    m_out += "\\rtlch";
  // The space ends the last control word so the following text is not read as part of it.
  m_out += ' ';
}

void Writer::writeText(const QString& text)
{
  for (QChar ch : text) {
    const char16_t c = ch.unicode();
    if (c == '\\' || c == '{' || c == '}') {
      m_out += '\\';
      m_out += char(c);
    } else if (c == '\t') {
      m_out += "\\tab ";
    } else if (c < 0x20) {
      continue;
    } else if (c < 0x80) {
      m_out += char(c);
    } else {
      m_out += "\\u" + num(qint16(c)) + '?';
    }
  }
}

void Writer::writeRun(const Item& item)
{
  switch (item.kind) {
  case ItemKind::Text:
    if (item.text.isEmpty()) {
      // An empty paragraph keeps its font through the paragraph mark's formatting.
      writeCharProps(item.styleNo);
      return;
    }
    // The braces keep this run's character formatting from reaching the next run.
    m_out += '{';
    writeCharProps(item.styleNo);
    writeText(item.text);
    m_out += '}';
    return;
  case ItemKind::Tab:
    m_out += '{';
    writeCharProps(item.styleNo);
    m_out += "\\tab}";
    return;
  case ItemKind::Picture:
    writePicture(item);
    return;
  case ItemKind::Line:
    // A horizontal line is written as an empty paragraph with a single bottom border, in its own
    // group.
    m_out += "{\\pard\\brdrb\\brdrs\\brdrw15\\par}";
    return;
  case ItemKind::Marker:
    // Markers are written by writeParagraph through writeListText.
    return;
  case ItemKind::Hotspot:
  case ItemKind::Bullet:
  case ItemKind::Control:
  case ItemKind::Table:
    // warn keeps this message once, however many such items appear.
    warn(QStringLiteral("image-list pictures and controls have no RTF form and were left out"));
    return;
  }
}

// m_listUsed marks lists that already had a marker. A reset on a used list, or a start that
// differs from the level's, records a restart, and m_currentLs points this and later markers of
// the list at that override until the next restart; otherwise the list's own ls, listNo + 1, is
// used. With three list styles the first restart gets ls 4.
int Writer::listOverrideFor(const Item& marker, int level)
{
  const TRVListLevel& lv = m_doc.styles.listStyles[marker.listNo].levels[level];
  const bool used = m_listUsed.value(marker.listNo);
  m_listUsed.insert(marker.listNo, true);
  if (marker.reset && (used || marker.startFrom != lv.startFrom)) {
    m_restarts.append({marker.listNo, level, marker.startFrom});
    m_currentLs.insert(marker.listNo, int(m_doc.styles.listStyles.size() + m_restarts.size()));
  }
  return m_currentLs.value(marker.listNo, marker.listNo + 1);
}

void Writer::writeListText(const Item& marker)
{
  const auto& lists = m_doc.styles.listStyles;
  // Markers for unknown lists or lists with no levels write neither list text nor list formatting.
  if (marker.listNo < 0 || marker.listNo >= lists.size() || lists[marker.listNo].levels.isEmpty())
    return;
  const TRVListInfo& list = lists[marker.listNo];
  const int level = qBound(0, marker.level, int(list.levels.size()) - 1);
  const auto key = std::make_pair(marker.listNo, level);
  auto it = m_counters.find(key);
  // Each list and level has its own counter. It takes the marker's start value on first use or
  // reset, and otherwise goes up by one.
  int n = (it == m_counters.end() || marker.reset) ? marker.startFrom : it->second + 1;
  m_counters[key] = n;
  // Deeper levels' counters are cleared so nested numbering starts again: markers at levels 0, 1,
  // 1, 0, 1 starting at 1 count 1, 1.1, 1.2, 2, 2.1. Only levels below 9 are cleared.
  for (int deeper = level + 1; deeper < 9; ++deeper)
    m_counters.erase(std::make_pair(marker.listNo, deeper));
  QList<int> numbers;
  // Shallower levels with no counter yet use their level's start value.
  for (int l = 0; l <= level; ++l) {
    const auto found = m_counters.find(std::make_pair(marker.listNo, l));
    numbers.append(found == m_counters.end() ? list.levels[l].startFrom : found->second);
  }
  const TRVListLevel& lv = list.levels[level];
  // The \listtext group carries the marker as plain text for readers that do not apply list
  // tables.
  m_out += "\\ls" + num(listOverrideFor(marker, level)) + "\\ilvl" + num(level) + "{\\listtext\\pard\\plain ";
  writeText(markerText(lv, numbers));
  m_out += "\\tab}";
}

} // namespace rtfw

QByteArray rtfBytes(const Document& doc, const RtfWriteOptions& options, QStringList* warnings)
{
  rtfw::Writer writer(doc, options);
  QByteArray out = writer.run();
  // The caller's list is replaced, not appended to; a null pointer skips it.
  if (warnings)
    *warnings = writer.warnings();
  return out;
}

RtfWriteResult writeRtf(const Document& doc, QIODevice& device, const RtfWriteOptions& options)
{
  RtfWriteResult result;
  const QByteArray bytes = rtfBytes(doc, options, &result.warnings);
  // A short write counts as failure; the warnings are returned either way.
  if (device.write(bytes) != bytes.size()) {
    result.error = QStringLiteral("cannot write the RTF: %1").arg(device.errorString());
    return result;
  }
  result.ok = true;
  return result;
}

RtfWriteResult writeRtfFile(const Document& doc, const QString& path, const RtfWriteOptions& options)
{
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    RtfWriteResult r;
    r.error = QStringLiteral("cannot create %1: %2").arg(path, file.errorString());
    return r;
  }
  RtfWriteResult result = writeRtf(doc, file, options);
  // On failure the error is rebuilt by writeFailure and cancelWriting discards the partial output;
  // otherwise commitSaveFile decides ok and fills the error.
  if (!result.ok) {
    result.error = writeFailure(path, file);
    file.cancelWriting();
    return result;
  }
  result.ok = commitSaveFile(file, path, &result.error);
  return result;
}

} // namespace qv::doc
