// RTF reader core: tokens, groups, destinations, text decoding, character and paragraph formatting, styles.
// QtCore only; pictures, fields, lists and tables live in rtf_reader_objects.cpp and rtf_reader_tables.cpp.
#include "platform/document/rtf_reader_p.h"

#include "platform/document/code_page.h"
#include "platform/document/hex_digit.h"

#include <QFile>

namespace qv::doc {
namespace rtf {

namespace {

// Only ASCII letters count, so after a backslash any other byte (digit, punctuation, CR, LF or a
// byte above 127) is treated as a one-byte control symbol, not the start of a control word.
bool isLetter(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

// Members are bound in declaration order; m_doc refers to the caller's document, so every item and
// style the reader adds lands there directly.
Reader::Reader(QByteArrayView data, Document& doc, const RtfReadOptions& options)
    : m_data(data), m_doc(doc), m_options(options)
{
  // An ansiCodePage option of 0 or less falls back to the system ANSI code page; a later \ansicpg
  // with a positive parameter replaces either value.
  m_ansiCodePage = options.ansiCodePage > 0 ? options.ansiCodePage : systemAnsiCodePage();
  // If either style list is empty, the whole style sheet is replaced by the defaults, including
  // the other list even when it was not empty.
  if (m_doc.styles.textStyles.isEmpty() || m_doc.styles.paraStyles.isEmpty())
    m_doc.styles = defaultStyleSheet();
}

RtfReadResult Reader::run()
{
  // Input shorter than five bytes yields a shorter head that cannot match, so empty data also
  // fails here, with ok left false.
  const QByteArrayView head = m_data.first(qMin<qsizetype>(m_data.size(), 5));
  if (head != QByteArrayView("{\\rtf")) {
    m_result.error = QStringLiteral("not an RTF file: it does not begin with {\\rtf");
    return m_result;
  }
  // Items are large: growing the list by doubling moves every one of them several times.
  if (m_data.size() > (1 << 16)) {
    // The estimate is two items per opening brace plus 16, capped at one item per eight bytes: 100
    // 000 bytes with 3 000 braces reserve min(6016, 12500) = 6016 more items. Smaller inputs
    // reserve nothing.
    const qsizetype groups = m_data.count('{');
    m_doc.items.reserve(m_doc.items.size() + size_t(qMin(groups * 2 + 16, m_data.size() / 8)));
  }
  parse();
  // fail() would keep an earlier error anyway; the m_failed test only skips building the message.
  if (!m_failed && !m_stack.empty())
    fail(QStringLiteral("the RTF ends inside %1 open group(s)").arg(m_stack.size()));
  // Keep what was read: the open paragraph, open cells and tables go into the document.
  flushBytes();
  flushRun();
  if (m_paraHasContent)
    endParagraph();
  if (!m_tables.empty()) {
    for (TableBuild& t : m_tables) {
      // The comma expression clears each moved-from list, leaving it in a known empty state before
      // every open level is closed.
      if (!t.current.empty())
        t.cells.push_back({std::move(t.current)}), t.current.clear();
    }
    closeTablesAbove(0);
  }
  // Page settings are applied even after a failure, so a partial read still carries them; ok is
  // simply the negation of m_failed.
  applyPageSettings();
  m_result.ok = !m_failed;
  return m_result;
}

void Reader::warn(const QString& w)
{
  // Each distinct message is recorded once, and after 50 distinct messages later ones are dropped.
  if (m_warned.size() < 50 && !m_warned.contains(w)) {
    m_warned.insert(w);
    m_result.warnings.append(w);
  }
}

void Reader::fail(const QString& e)
{
  // The first error message wins; later failures only keep the flag set, which stops the parse
  // loop.
  if (!m_failed)
    m_result.error = e;
  m_failed = true;
}

// Reading starts at m_pos and stops when the closing brace empties the group stack, so bytes after
// the outermost group are not read; a stray '}' with no open group only warns.
void Reader::parse()
{
  const char* d = m_data.data();
  const qsizetype n = m_data.size();
  while (m_pos < n && !m_failed) {
    const char c = d[m_pos];
    if (c == '{') {
      ++m_pos;
      pushGroup();
      continue;
    }
    if (c == '}') {
      ++m_pos;
      if (m_stack.empty()) {
        warn(QStringLiteral("text after the end of the RTF group was ignored"));
        return;
      }
      popGroup();
      if (m_stack.empty())
        return;
      continue;
    }
    if (c == '\\') {
      ++m_pos;
      // A backslash as the last byte ends parsing without a warning.
      if (m_pos >= n)
        return;
      const char k = d[m_pos];
      if (!isLetter(k)) {
        ++m_pos;
        controlSymbol(k);
        continue;
      }
      const qsizetype start = m_pos;
      // Control words keep at most 32 letters; further letters are consumed and dropped.
      while (m_pos < n && isLetter(d[m_pos]) && m_pos - start < 32)
        ++m_pos;
      const QByteArrayView word(d + start, m_pos - start);
      while (m_pos < n && isLetter(d[m_pos]))
        ++m_pos; // an over-long word is cut, its tail dropped
      bool neg = false, hasParam = false;
      qint64 value = 0;
      // A '-' counts as a sign only when a digit follows; otherwise it stays in the stream as
      // text.
      if (m_pos < n && d[m_pos] == '-' && m_pos + 1 < n && d[m_pos + 1] >= '0' && d[m_pos + 1] <= '9') {
        neg = true;
        ++m_pos;
      }
      while (m_pos < n && d[m_pos] >= '0' && d[m_pos] <= '9') {
        hasParam = true;
        // Digits stop adding once the value reaches 10^11 but are still consumed; the result is
        // then clamped, so \li3000000000 is passed as 2147483647.
        if (value < 100000000000LL)
          value = value * 10 + (d[m_pos] - '0');
        ++m_pos;
      }
      // A single space is the word's delimiter and is swallowed; a second space is text.
      if (m_pos < n && d[m_pos] == ' ')
        ++m_pos;
      value = qBound<qint64>(-2147483647LL, neg ? -value : value, 2147483647LL);
      controlWord(word, hasParam, int(value));
      continue;
    }
    // Plain text up to the next special character.
    qsizetype end = m_pos;
    while (end < n && d[end] != '{' && d[end] != '}' && d[end] != '\\')
      ++end;
    text(QByteArrayView(d + m_pos, end - m_pos));
    m_pos = end;
  }
}

void Reader::pushGroup()
{
  // The depth check comes first, so the failing brace changes no state.
  if (int(m_stack.size()) >= m_options.maxGroupDepth) {
    fail(QStringLiteral("groups nested deeper than %1 at byte %2").arg(m_options.maxGroupDepth).arg(m_pos));
    return;
  }
  // Text before the brace is turned into items with the outer formatting before the state is
  // saved; a skipped group has no run to flush.
  flushBytes();
  if (m_state.dest != Dest::Skip)
    flushRun();
  m_skipCount = 0;
  // The saved copy is restored by popGroup(), undoing every formatting or destination change made
  // inside the group.
  m_stack.push_back(m_state);
  m_starPending = false;
}

void Reader::popGroup()
{
  flushBytes();
  // The inner destination is kept because m_state is replaced later and every following decision
  // compares it with the outer one.
  const Dest closing = m_state.dest;
  if (closing != Dest::Skip)
    flushRun();
  GroupState outer = std::move(m_stack.back());
  m_stack.pop_back();
  m_skipCount = 0;
  // The fix-ups run while m_state is still the inner state, so text(";") and styleEntryEnd() see
  // the table destination.
  if (closing == Dest::FontTable && m_fontNo >= 0 && outer.dest == Dest::FontTable)
    text(";"); // a font entry closed without its semicolon
  if (closing == Dest::StyleSheet && outer.dest == Dest::StyleSheet && !m_styleNameBytes.isEmpty())
    styleEntryEnd(); // a style closed without its semicolon
  // A nested group with the same destination, such as {\b …} in body text, does not count as
  // leaving it.
  const bool leaves = closing != outer.dest;
  if (leaves && closing == Dest::FieldInst && !m_fields.empty()) {
    const QString inst = m_fields.back().inst.trimmed();
    if (inst.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive)) {
      m_fields.back().isLink = true;
      m_fields.back().target = parseHyperlinkTarget(inst);
    }
  }
  if (closing == Dest::Field && outer.dest != Dest::Field)
    fieldEnd();
  if (leaves && closing == Dest::ListLevel)
    m_listBuild.levels.append(m_levelBuild);
  if (leaves && closing == Dest::List)
    m_lists.append(m_listBuild);
  if (leaves && closing == Dest::ListOverride && m_overrideLs > 0)
    m_overrides.insert(m_overrideLs, m_overrideBuild);
  if (leaves && closing == Dest::NestTableProps)
    m_nestPropsLevel = 0;
  // Numbering set inside \pn and its text parts is copied out; when the outer group is another \pn
  // part the definition is only passed up without building a list style.
  if (closing == Dest::Pn || closing == Dest::PnTextBefore || closing == Dest::PnTextAfter) {
    // Old-style numbering is paragraph formatting: it survives the \pn group.
    if (outer.dest != Dest::Pn && outer.dest != Dest::PnTextBefore && outer.dest != Dest::PnTextAfter) {
      outer.pn = m_state.pn;
      if (outer.pn.active)
        outer.para.pnList = listStyleForPn(outer.pn);
    } else {
      outer.pn = m_state.pn;
    }
  }
  m_state = std::move(outer);
  // endPicture() runs after the restore, so it sees the outer link and paragraph state.
  if (leaves && closing == Dest::Picture)
    endPicture(); // in the outer state: its link and paragraph
}

int Reader::codePage() const
{
  // A negative current font falls back to \deff. A font's explicit code page wins, charset 2
  // yields 0, charsets above 1 are mapped; unknown fonts and charsets 0 and 1 use the ANSI code
  // page.
  const int f = m_state.chr.font >= 0 ? m_state.chr.font : m_defaultFont;
  const auto it = m_fonts.constFind(f);
  if (it != m_fonts.constEnd()) {
    if (it->codePage > 0)
      return it->codePage;
    if (it->charset == 2)
      return 0;
    if (it->charset > 1)
      return codePageForCharset(it->charset);
  }
  return m_ansiCodePage;
}

void Reader::text(QByteArrayView bytes)
{
  // Destinations that hold no text drop it here; control words inside them are still dispatched by
  // controlWord().
  switch (m_state.dest) {
  case Dest::Skip:
  case Dest::ListTable:
  case Dest::List:
  case Dest::ListOverrideTable:
  case Dest::ListOverride:
  case Dest::OverrideLevel:
  case Dest::LevelNumbers:
  case Dest::Pn:
  case Dest::NestTableProps:
  case Dest::Field:
    return;
  case Dest::Picture:
    m_pict.hex.append(bytes.data(), bytes.size());
    return;
  case Dest::FontTable: {
    // The name has bytes of its own: groups inside the entry ({\*\falt …}, {\*\panose …}) flush m_bytes.
    for (char c : bytes) {
      if (m_skipCount > 0 && c != ';') {
        --m_skipCount; // the stand-in after a \u
        continue;
      }
      if (c == ';') {
        // An entry is stored only when a \f number was seen; the name joins already decoded text
        // with the remaining bytes decoded in the entry's own code page.
        if (m_fontNo >= 0) {
          m_fontBuild.name = (m_fontName + decodeAnsi(m_fontNameBytes, fontNameCodePage())).trimmed();
          m_fonts.insert(m_fontNo, m_fontBuild);
        }
        m_fontNo = -1;
        m_fontName.clear();
        m_fontNameBytes.clear();
      } else if (c != '\r' && c != '\n') {
        m_fontNameBytes.append(c);
      }
    }
    return;
  }
  case Dest::StyleSheet:
    for (char c : bytes) {
      if (c == ';')
        styleEntryEnd();
      else if (c != '\r' && c != '\n')
        m_styleNameBytes.append(c);
    }
    return;
  case Dest::ColorTable:
    for (char c : bytes) {
      if (c == ';') {
        // Only ';' matters in the colour table: an entry with no component word becomes clDefault,
        // so a leading ';' produces the default colour at index 0.
        m_colors.append(m_colorSet ? rgbColor(m_red, m_green, m_blue) : clDefault);
        m_red = m_green = m_blue = 0;
        m_colorSet = false;
      }
    }
    return;
  default:
    break;
  }
  // Raw CR and LF in body text are not content; a literal tab byte acts as \tab.
  for (char c : bytes) {
    if (c == '\r' || c == '\n')
      continue;
    if (m_skipCount > 0) {
      --m_skipCount;
      continue;
    }
    if (c == '\t') {
      controlWord("tab", false, 0);
      continue;
    }
    m_bytes.append(c);
  }
}

void Reader::flushBytes()
{
  // Font table bytes are never flushed here; they stay in the entry's own buffer until its ';'.
  if (m_bytes.isEmpty() || m_state.dest == Dest::FontTable)
    return;
  // Decoding uses the current font's code page, which is why controlWord() flushes before any
  // handler can change the font.
  const QString s = decodeAnsi(m_bytes, codePage());
  m_bytes.clear();
  appendChars(s);
}

void Reader::appendChars(const QString& s)
{
  switch (m_state.dest) {
  case Dest::FontTable:
    m_fontName += decodeAnsi(m_fontNameBytes, fontNameCodePage()) + s;
    m_fontNameBytes.clear();
    return;
  case Dest::FieldInst:
    if (!m_fields.empty())
      m_fields.back().inst += s;
    return;
  case Dest::LevelText:
    m_levelBuild.text += s;
    return;
  case Dest::PnTextBefore:
    m_state.pn.before += s;
    return;
  case Dest::PnTextAfter:
    m_state.pn.after += s;
    return;
  case Dest::Text:
  case Dest::FieldResult:
    break;
  default:
    return;
  }
  // Hidden text is dropped after the destination routing, so it still reaches field instructions
  // and list or numbering text.
  if (m_state.chr.hidden)
    return;
  // The run's formatting and link are captured at its first character; anything that changes them
  // must flush the run first.
  if (m_run.isEmpty()) {
    m_runProps = m_state.chr;
    m_runTag = m_state.link;
  }
  m_run += s;
}

void Reader::controlSymbol(char c)
{
  if (c == '\'') {
    const qsizetype n = m_data.size();
    // With fewer than two bytes left the escape is dropped and parsing jumps to the end. Bad
    // digits still consume two bytes.
    if (m_pos + 1 < n) {
      const int hi = hexDigitValue(m_data[m_pos]), lo = hexDigitValue(m_data[m_pos + 1]);
      m_pos += 2;
      if (hi < 0 || lo < 0) {
        warn(QStringLiteral("a malformed \\' escape was ignored"));
        return;
      }
      if (m_skipCount > 0) {
        --m_skipCount;
        return;
      }
      // In level text the byte value is stored as a code unit without code-page decoding; pending
      // bytes are flushed first to keep the order.
      if (m_state.dest == Dest::LevelText) {
        flushBytes();
        m_levelBuild.text += QChar(char16_t(hi * 16 + lo));
        return;
      }
      if (m_state.dest == Dest::FontTable) {
        m_fontNameBytes.append(char(hi * 16 + lo));
        return;
      }
      if (m_state.dest == Dest::StyleSheet) {
        m_styleNameBytes.append(char(hi * 16 + lo));
        return;
      }
      if (m_state.dest == Dest::Text
          || m_state.dest == Dest::FieldResult || m_state.dest == Dest::FieldInst
          || m_state.dest == Dest::PnTextBefore || m_state.dest == Dest::PnTextAfter)
        m_bytes.append(char(hi * 16 + lo));
    } else {
      m_pos = n;
    }
    return;
  }
  if (c == '*') {
    m_starPending = true;
    return;
  }
  // Escaped braces and backslashes go through text(), so every destination receives them like
  // ordinary bytes.
  if (c == '\\' || c == '{' || c == '}') {
    const char b[1] = {c};
    text(QByteArrayView(b, 1));
    return;
  }
  // A backslash followed by CR or LF acts as \par.
  if (c == '\r' || c == '\n') {
    controlWord("par", false, 0);
    return;
  }
  flushBytes();
  // \~ becomes U+00A0 and \_ becomes U+2011; \|, \: and \- add nothing.
  if (c == '~')
    appendChars(QString(QChar(0x00A0)));
  else if (c == '_')
    appendChars(QString(QChar(0x2011)));
  else if (c == '|' || c == ':' || c == '-')
    return;
}

void Reader::controlWord(QByteArrayView w, bool hasParam, int p)
{
  // A \* applies only to the control word directly after it.
  const bool starred = m_starPending;
  m_starPending = false;
  if (w == "bin") {
    // Binary data belongs to the token stream: it is stepped over even where the group is skipped.
    const qsizetype len = hasParam ? p : 0;
    // A missing parameter means zero bytes. \bin10 with four bytes left fails the read rather than
    // running past the data.
    if (len < 0 || len > m_data.size() - m_pos) {
      fail(QStringLiteral("\\bin length %1 at byte %2 runs past the end of the data").arg(len).arg(m_pos));
      return;
    }
    if (m_state.dest == Dest::Picture)
      m_pict.bin.append(m_data.data() + m_pos, len);
    m_pos += len;
    return;
  }
  // In a skipped group even destination words are ignored, and pushGroup() copies the Skip state,
  // so nested groups stay skipped.
  if (m_state.dest == Dest::Skip)
    return;
  flushBytes();
  // Keywords valid in every destination are tried first; a handler returning false falls through
  // to the star test and the per-destination table.
  if (const Keyword* k = anyDestinationKeywords().find(w); k && (this->*k->handler)(k->arg, hasParam, p))
    return;
  if (starred) {
    m_state.dest = Dest::Skip; // an optional destination this reader does not know
    return;
  }
  if (const Keyword* k = destinationKeywords(m_state.dest).find(w))
    (this->*k->handler)(k->arg, hasParam, p);
}

bool Reader::ignoreWord(int, bool, int)
{
  return true;
}

bool Reader::enterDestination(int dest, bool, int)
{
  // Text gathered before the destination word is flushed under the old destination.
  flushRun();
  m_state.dest = Dest(dest);
  return true;
}

bool Reader::enterColorTable(int, bool, int)
{
  m_colors.clear();
  return enterDestination(int(Dest::ColorTable), false, 0);
}

bool Reader::enterPicture(int, bool, int)
{
  m_pict = PictureBuild();
  return enterDestination(int(Dest::Picture), false, 0);
}

bool Reader::enterField(int, bool, int)
{
  m_fields.push_back(FieldBuild());
  return enterDestination(int(Dest::Field), false, 0);
}

bool Reader::enterFieldResult(int, bool, int)
{
  // The link is set in the group state, so it ends when the result group closes.
  if (!m_fields.empty() && m_fields.back().isLink)
    m_state.link = m_fields.back().target;
  return enterDestination(int(Dest::FieldResult), false, 0);
}

bool Reader::enterList(int, bool, int)
{
  // Returning false outside a list table lets the word fall through to the skip or per-destination
  // handling.
  if (m_state.dest != Dest::ListTable)
    return false;
  m_listBuild = ListDef();
  return enterDestination(int(Dest::List), false, 0);
}

bool Reader::enterListLevel(int, bool, int)
{
  if (m_state.dest != Dest::List)
    return false;
  m_levelBuild = ListLevelDef();
  return enterDestination(int(Dest::ListLevel), false, 0);
}

bool Reader::enterLevelPart(int dest, bool, int)
{
  return m_state.dest == Dest::ListLevel && enterDestination(dest, false, 0);
}

bool Reader::enterListOverride(int, bool, int)
{
  if (m_state.dest != Dest::ListOverrideTable)
    return false;
  m_overrideLs = 0;
  m_overrideBuild = ListOverrideDef();
  return enterDestination(int(Dest::ListOverride), false, 0);
}

bool Reader::enterOverrideLevel(int, bool, int)
{
  if (m_state.dest != Dest::ListOverride)
    return false;
  // Only the first nine override levels append -1 to starts.
  if (m_overrideBuild.starts.size() < 9)
    m_overrideBuild.starts.append(-1);
  m_overrideStartAt = false;
  return enterDestination(int(Dest::OverrideLevel), false, 0);
}

bool Reader::enterNestedTableProps(int, bool, int)
{
  // The level is the paragraph's \itap bounded to 2…kMaxTableLevel; that level's row definition is
  // reset before new properties are read.
  m_nestPropsLevel = qBound(2, m_state.para.itap, kMaxTableLevel);
  ensureTableLevel(m_nestPropsLevel);
  m_tables[size_t(m_nestPropsLevel - 1)].def = RowDef();
  return enterDestination(int(Dest::NestTableProps), false, 0);
}

bool Reader::enterPn(int, bool, int)
{
  m_state.pn = PnDef();
  m_state.pn.active = true;
  return enterDestination(int(Dest::Pn), false, 0);
}

bool Reader::enterPnText(int dest, bool, int)
{
  return m_state.dest == Dest::Pn && enterDestination(dest, false, 0);
}

bool Reader::unicodeChar(int, bool, int p)
{
  if (m_skipCount > 0)
    m_skipCount = 0;
  const char16_t ch = char16_t(p < 0 ? p + 65536 : p);
  appendChars(QString(QChar(ch)));
  m_skipCount = m_state.uc;
  return true;
}

bool Reader::unicodeSkipCount(int, bool, int p)
{
  // The fallback count is held to 0…10.
  m_state.uc = qBound(0, p, 10);
  return true;
}

bool Reader::ansiCodePage(int, bool, int p)
{
  if (p > 0)
    m_ansiCodePage = p;
  return true;
}

bool Reader::defaultFont(int, bool, int p)
{
  m_defaultFont = p;
  return true;
}

bool Reader::fontEntry(int, bool, int p)
{
  m_fontNo = p;
  m_fontBuild = FontDef();
  m_fontName.clear();
  m_fontNameBytes.clear();
  return true;
}

int Reader::fontNameCodePage() const
{
  return m_fontBuild.codePage > 0 ? m_fontBuild.codePage : codePageForCharset(m_fontBuild.charset);
}

bool Reader::fontCharset(int, bool, int p)
{
  m_fontBuild.charset = p;
  return true;
}

bool Reader::fontCodePage(int, bool, int p)
{
  m_fontBuild.codePage = p;
  return true;
}

bool Reader::colorComponent(int component, bool, int p)
{
  int* const parts[] = {&m_red, &m_green, &m_blue};
  *parts[qBound(0, component, 2)] = qBound(0, p, 255);
  m_colorSet = true;
  return true;
}

bool Reader::paragraphMark(int, bool, int)
{
  if (!inText())
    return false;
  endParagraph();
  return true;
}

// A section ends the paragraph it is in; one that follows a paragraph mark adds no empty paragraph.
bool Reader::sectionEnd(int, bool, int)
{
  if (!inText())
    return false;
  flushBytes();
  flushRun();
  if (m_paraHasContent)
    endParagraph();
  // Inside a table a section break sets no pending section.
  m_sectionPending = !m_state.para.inTable;
  m_inFirstSection = false;
  return true;
}

bool Reader::lineBreak(int, bool, int)
{
  if (!inText())
    return false;
  // With the option set, \line ends the paragraph; otherwise the next item is flagged to start a
  // new line in the same paragraph.
  if (m_options.lineBreaksAsParagraphs) {
    endParagraph();
  } else {
    flushRun();
    m_nextStartsLine = true;
  }
  return true;
}

bool Reader::pageBreak(int, bool, int)
{
  if (!inText())
    return false;
  flushRun();
  if (m_paraHasContent)
    endParagraph();
  m_nextStartsPage = true;
  return true;
}

bool Reader::tabCharacter(int, bool, int)
{
  if (!inText())
    return false;
  flushRun();
  Item tab;
  tab.kind = ItemKind::Tab;
  tab.styleNo = textStyleFor(m_state.chr, false);
  tab.tag = m_state.link;
  addItem(std::move(tab));
  return true;
}

bool Reader::specialCharacter(int codePoint, bool, int)
{
  if (!inText())
    return false;
  appendChars(QString(QChar(char16_t(codePoint))));
  return true;
}

ItemList& Reader::target()
{
  // Paragraphs outside a table go to level 0. A shallower level closes the deeper tables, and a
  // deeper one opens the missing levels: after a level-1 cell, a paragraph with \itap2 opens level
  // 2.
  const int level = m_state.para.inTable ? qBound(1, m_state.para.itap, kMaxTableLevel) : 0;
  if (level < int(m_tables.size()))
    closeTablesAbove(level);
  if (level > int(m_tables.size()))
    ensureTableLevel(level);
  return level == 0 ? m_doc.items : m_tables[size_t(level - 1)].current;
}

void Reader::addItem(Item item)
{
  ItemList& items = target();
  if (!m_paraHasContent) {
    // Only the paragraph's first item records where it starts and whether it starts a page; that
    // clears any pending page or line break.
    m_paraStart = items.size();
    item.setStartsParagraph(sectionStartsPage() || m_nextStartsPage || m_state.para.pageBreakBefore);
    m_nextStartsPage = false;
    m_nextStartsLine = false;
    m_paraHasContent = true;
  } else if (m_nextStartsLine) {
    item.setStartsLine();
    m_nextStartsLine = false;
  } else {
    item.setContinuesParagraph();
  }
  items.push_back(std::move(item));
}

void Reader::flushRun()
{
  if (m_run.isEmpty())
    return;
  const int style = textStyleFor(m_runProps, !m_runTag.isEmpty());
  ItemList& items = target();
  // A run joins the previous text item when style and link match and no line break is pending, so
  // formatting that toggles back and forth does not split the text.
  if (m_paraHasContent && !m_nextStartsLine && !items.empty()) {
    Item& last = items.back();
    if (last.kind == ItemKind::Text && last.styleNo == style && last.tag == m_runTag) {
      last.text += m_run;
      m_run.clear();
      return;
    }
  }
  Item item;
  item.kind = ItemKind::Text;
  item.styleNo = style;
  item.text = std::move(m_run);
  item.tag = m_runTag;
  item.flags = ItemFlag::UnicodeText;
  m_run.clear();
  addItem(std::move(item));
}

void Reader::endParagraph(bool)
{
  flushBytes();
  flushRun();
  // An empty paragraph still gets an empty text item, so it appears in the document.
  if (!m_paraHasContent) {
    Item empty;
    empty.kind = ItemKind::Text;
    empty.styleNo = textStyleFor(m_state.chr, false);
    empty.flags = ItemFlag::UnicodeText;
    addItem(std::move(empty));
  }
  ItemList& items = target();
  const int paraNo = paraStyleFor(m_state.para);
  // The start is clamped in case the target list now holds fewer items than recorded.
  const qsizetype start = qMin<qsizetype>(m_paraStart, qsizetype(items.size()));
  for (qsizetype i = start; i < qsizetype(items.size()); ++i)
    items[size_t(i)].paraNo = paraNo;
  int listNo = -1, level = 0;
  QPair<int, int> instance;
  // An \ls list takes precedence over old-style numbering; the \pn level is 1-based, so level 3
  // becomes 2, and 0 stays 0.
  if (m_state.para.ls > 0) {
    listNo = listStyleForLs(m_state.para.ls);
    level = qBound(0, m_state.para.ilvl, 8);
    instance = listInstanceFor(m_state.para.ls, listNo);
  } else if (m_state.para.pnList >= 0) {
    listNo = m_state.para.pnList;
    level = qBound(0, m_state.pn.level > 0 ? m_state.pn.level - 1 : 0, 8);
    instance = listInstanceFor(0, listNo);
  }
  if (listNo >= 0 && start < qsizetype(items.size()))
    addMarker(items, start, listNo, level, paraNo, instance);
  m_paraHasContent = false;
  m_nextStartsLine = false;
}

} // namespace rtf

RtfReadResult readRtf(QByteArrayView data, Document& doc, const RtfReadOptions& options)
{
  // Each call builds a fresh reader, so no parsing state carries over between documents.
  rtf::Reader reader(data, doc, options);
  return reader.run();
}

RtfReadResult readRtfFile(const QString& path, Document& doc, const RtfReadOptions& options)
{
  QFile file(path);
  // An open failure returns with ok false and the document untouched; otherwise the whole file is
  // read into memory.
  if (!file.open(QIODevice::ReadOnly)) {
    RtfReadResult r;
    r.error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
    return r;
  }
  const QByteArray data = file.readAll();
  return readRtf(data, doc, options);
}

} // namespace qv::doc
