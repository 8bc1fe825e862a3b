// RTF reader: list tables, list overrides and old-style paragraph numbering, turned into list styles and
// markers that number as the file means them. QtCore only.
#include "platform/document/rtf_reader_p.h"

#include <algorithm>

namespace qv::doc::rtf {

namespace {

// Turns level text into one bullet character: semicolons are dropped, empty text gives U+2022, a
// character in the private range U+F000–U+F0FF is shifted down by 0xF000, and four of the
// resulting codes are swapped for Unicode shapes, so U+F0B7 becomes 0xB7 and then U+2022.
QString bulletFromLevelText(QString s)
{
  s.remove(QLatin1Char(';'));
  if (s.isEmpty())
    return QString(QChar(0x2022));
  QChar c = s.at(0);
  if (c.unicode() >= 0xF000 && c.unicode() <= 0xF0FF)
    c = QChar(char16_t(c.unicode() - 0xF000));
  switch (c.unicode()) {
  case 0xB7: return QString(QChar(0x2022));
  case 0xA7: return QString(QChar(0x25AA));
  case 0xD8: return QString(QChar(0x27A2));
  case 0xFC: return QString(QChar(0x2714));
  default: return QString(c);
  }
}

// Number formats 1 to 4 give Roman and alphabetic lists, 23 and 255 give bullets, and every other
// value, 0 included, gives decimal numbers.
ListType listTypeForNfc(int nfc)
{
  switch (nfc) {
  case 1: return ListType::UpperRoman;
  case 2: return ListType::LowerRoman;
  case 3: return ListType::UpperAlpha;
  case 4: return ListType::LowerAlpha;
  case 23:
  case 255: return ListType::UnicodeBullet;
  default: return ListType::Decimal;
  }
}

} // namespace

// \listid appears both in a list and in an override; the current destination decides which
// definition receives it.
bool Reader::listId(int, bool, int p)
{
  if (m_state.dest == Dest::List)
    m_listBuild.id = p;
  else if (m_state.dest == Dest::ListOverride)
    m_overrideBuild.listId = p;
  return true;
}

bool Reader::levelFormat(int, bool, int p)
{
  if (m_state.dest == Dest::ListLevel)
    m_levelBuild.nfc = p;
  return true;
}

bool Reader::levelStart(int, bool, int p)
{
  if (m_state.dest == Dest::ListLevel)
    m_levelBuild.start = qBound(0, p, 32767);
  else if (m_state.dest == Dest::OverrideLevel && m_overrideStartAt && !m_overrideBuild.starts.isEmpty())
    m_overrideBuild.starts.back() = qBound(0, p, 32767);
  return true;
}

bool Reader::levelIndent(int first, bool, int p)
{
  if (m_state.dest == Dest::ListLevel)
    (first ? m_levelBuild.fi : m_levelBuild.li) = qBound(-31680, p, 31680);
  return true;
}

bool Reader::levelFont(int, bool, int p)
{
  if (m_state.dest == Dest::ListLevel)
    m_levelBuild.font = p;
  return true;
}

bool Reader::overrideListNumber(int, bool, int p)
{
  if (m_state.dest == Dest::ListOverride)
    m_overrideLs = p;
  return true;
}

bool Reader::overrideStartAt(int, bool, int)
{
  // Set true only inside an override level; the same word anywhere else clears it.
  m_overrideStartAt = m_state.dest == Dest::OverrideLevel;
  return true;
}

// bullet: \pnlvlblt (a bulleted level) or \pnlvlbody (a numbered one).
bool Reader::pnLevelKind(int bullet, bool, int)
{
  m_state.pn.level = 1;
  if (bullet)
    m_state.pn.type = int(ListType::UnicodeBullet);
  return true;
}

bool Reader::pnLevel(int, bool, int p)
{
  m_state.pn.level = qBound(1, p, 9);
  return true;
}

bool Reader::pnType(int type, bool, int)
{
  m_state.pn.type = type;
  return true;
}

bool Reader::pnStart(int, bool, int p)
{
  m_state.pn.start = qBound(0, p, 32767);
  return true;
}

bool Reader::pnIndent(int, bool, int p)
{
  m_state.pn.indentTwips = qBound(0, p, 31680);
  return true;
}

bool Reader::pnFont(int, bool, int p)
{
  // Sets the current character font, not a field of the numbering definition.
  m_state.chr.font = p;
  return true;
}

// Builds pn.level levels, at least one. With indentTwips 360, level 0 has its left indent at
// px(360) and marker at 0, level 1 at 2 × px(360) with marker at px(360). The number format is
// before + "%l:s" + after, so "(" and ")" at level 0 give "(%0:s)".
int Reader::listStyleForPn(const PnDef& pn)
{
  TRVListInfo list;
  for (int l = 0; l < qMax(1, pn.level); ++l) {
    TRVListLevel level;
    level.listType = ListType(pn.type);
    level.startFrom = pn.start;
    level.leftIndent = twipsToPixels(pn.indentTwips) * (l + 1);
    level.markerIndent = twipsToPixels(pn.indentTwips) * l;
    level.firstIndent = 0;
    if (level.listType == ListType::UnicodeBullet)
      level.formatStringW = bulletFromLevelText(pn.before);
    else
      level.formatStringW = pn.before + QStringLiteral("%%1:s").arg(l) + pn.after;
    list.levels.append(level);
  }
  const auto& styles = m_doc.styles.listStyles;
  for (int i = 0; i < styles.size(); ++i) {
    // An existing style with the same formatting is reused, so repeated old-style numbering shares
    // one list style.
    if (styles[i].hasSameFormatting(list))
      return i;
  }
  list.standard = false;
  // styles refers to the document's own list, so after the append its size has grown and size - 1
  // is the new entry's index.
  list.lstId = int(styles.size()) + 1;
  m_doc.styles.listStyles.append(list);
  return int(styles.size()) - 1;
}

int Reader::listStyleForLs(int ls)
{
  // Results are cached per \ls number, so later paragraphs of the same list skip the search and
  // any warning is given once.
  const auto cached = m_lsStyles.constFind(ls);
  if (cached != m_lsStyles.constEnd())
    return *cached;
  const ListOverrideDef override = m_overrides.value(ls);
  const int id = override.listId;
  const ListDef* def = nullptr;
  // The last list with a matching non-zero id wins; without one, the list at position ls - 1 of
  // the table is used.
  for (const ListDef& d : m_lists) {
    if (d.id == id && id != 0)
      def = &d;
  }
  if (!def && ls - 1 < m_lists.size())
    def = &m_lists[ls - 1];
  TRVListInfo list;
  if (def) {
    for (const ListLevelDef& l : def->levels) {
      // At most nine levels are kept, matching the nine numbers addMarker tracks.
      if (list.levels.size() >= 9)
        break;
      TRVListLevel level;
      level.listType = listTypeForNfc(l.nfc);
      level.startFrom = l.start;
      level.leftIndent = twipsToPixels(l.li);
      // The marker starts at the left indent plus the first-line indent, never below 0: li 720 and
      // fi -360 give px(360).
      level.markerIndent = qMax(0, twipsToPixels(l.li + l.fi));
      level.firstIndent = 0;
      // The first character of RTF level text holds the text's length, not text to show.
      const QString text = l.text.mid(1);
      if (level.listType == ListType::UnicodeBullet) {
        level.formatStringW = bulletFromLevelText(text);
      } else {
        QString format;
        // Characters below 9 mark where a level's number goes and become "%n:s": a level text of
        // length byte, \'00 and "." gives "%0:s."; semicolons are dropped.
        for (QChar c : text) {
          if (c.unicode() < 9)
            format += QStringLiteral("%%1:s").arg(c.unicode());
          else if (c != QLatin1Char(';'))
            format += c;
        }
        level.formatStringW = format;
      }
      const qsizetype index = list.levels.size();
      // A start the override states for this level replaces the list's own start.
      if (index < override.starts.size() && override.starts[index] >= 0)
        level.startFrom = override.starts[index];
      list.levels.append(level);
    }
    list.lstId = def->id > 0 ? def->id : 0;
  } else {
    warn(QStringLiteral("a paragraph refers to list %1, which the list table does not define").arg(ls));
  }
  // A list without levels gets one bullet level, so addMarker always finds a level to index.
  if (list.levels.isEmpty()) {
    TRVListLevel level;
    level.listType = ListType::UnicodeBullet;
    level.formatStringW = QString(QChar(0x2022));
    list.levels.append(level);
  }
  int index = -1;
  const auto& styles = m_doc.styles.listStyles;
  for (int i = 0; i < styles.size() && index < 0; ++i) {
    if (styles[i].hasSameFormatting(list))
      index = i;
  }
  if (index < 0) {
    list.standard = false;
    if (list.lstId <= 0)
      list.lstId = int(styles.size()) + 1;
    m_doc.styles.listStyles.append(list);
    index = int(styles.size()) - 1;
  }
  // Cached even after a warning, so an undefined list is reported once.
  m_lsStyles.insert(ls, index);
  return index;
}

// Which list a paragraph's numbering belongs to. Lists of one definition number on together (Word's rule; each
// LibreOffice list has a definition of its own); an override that restarts a level starts a list of its own;
// old-style numbering numbers on within its list style.
QPair<int, int> Reader::listInstanceFor(int ls, int listNo) const
{
  // The instance key says which markers count on together: kind 0 per old-style list style, kind 1
  // per \ls number, kind 2 per list id. Two overrides of list 7 that restart nothing both map to
  // (2, 7) and continue one count.
  if (ls <= 0)
    return {0, listNo};
  const auto override = m_overrides.constFind(ls);
  if (override == m_overrides.constEnd() || override->listId == 0)
    return {1, ls};
  const bool restarts = std::any_of(override->starts.begin(), override->starts.end(), [](int s) { return s >= 0; });
  return restarts ? QPair<int, int>(1, ls) : QPair<int, int>(2, override->listId);
}

// The marker numbers on from the list it belongs to; where the model's own counting (per list style and
// level, see the text writer) would show another number, the marker resets to the right one. Deeper levels
// start again after an item of a higher level.
void Reader::addMarker(ItemList& items, qsizetype at, int listNo, int level, int paraNo, QPair<int, int> instance)
{
  const TRVListInfo& list = m_doc.styles.listStyles[listNo];
  Item marker;
  marker.kind = ItemKind::Marker;
  marker.listNo = listNo;
  // The level is clamped to the levels the style has, so levels[marker.level] is always valid.
  marker.level = qBound(0, level, int(list.levels.size()) - 1);
  marker.startFrom = list.levels[marker.level].startFrom;
  marker.paraNo = paraNo;

  ListInstance& numbering = m_listInstances[instance];
  int& number = numbering.numbers[marker.level];
  // The first marker of a level starts at the level's start, later ones count up, and deeper
  // levels are zeroed so they start again after this item.
  number = number > 0 ? number + 1 : marker.startFrom;
  for (int deeper = marker.level + 1; deeper < 9; ++deeper)
    numbering.numbers[deeper] = 0;
  const QPair<int, int> shownKey(listNo, marker.level);
  const auto shown = m_shownNumbers.constFind(shownKey);
  // m_shownNumbers records, per list style and level, the last number shown, mirroring the model's
  // own counting. If the instance wants 4 while the model would show 2, the marker resets and
  // states 4 explicitly.
  const int modelNumber = shown == m_shownNumbers.constEnd() ? marker.startFrom : *shown + 1;
  if (modelNumber != number) {
    marker.reset = true;
    marker.startFrom = number;
  }
  m_shownNumbers.insert(shownKey, number);

  // The first item is read and marked before the insert, since inserting into items can invalidate
  // this reference; the marker takes its flags without UnicodeText and the item now continues the
  // paragraph the marker begins.
  Item& first = items[size_t(at)];
  marker.flags = first.flags & ~ItemFlag::UnicodeText;
  first.setContinuesParagraph();
  items.insert(items.begin() + at, std::move(marker));
}

} // namespace qv::doc::rtf
