// QTextDocument → model. Runs of equal format are items; a run whose visible formatting still equals its stored
// style keeps the style's index, a changed run finds an equal style or appends one.
#include "platform/document/code_page.h"
#include "platform/editor/bridge_format.h"
#include "platform/editor/document_bridge.h"

#include <QBuffer>
#include <QImage>
#include <QSet>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace qv::editor {

using namespace qv::doc;

namespace {

// Needs the exact type: a variant of another type that could convert to T does not count.
template <class T>
bool holds(const QVariant& v)
{
  return v.metaType() == QMetaType::fromType<T>();
}

// Reads an Item the bridge stored in a format property. A format made elsewhere gives nullopt.
std::optional<Item> shellIn(const QTextFormat& f, int property = BridgeProperty::ItemShell)
{
  const QVariant v = f.property(property);
  if (!holds<Item>(v))
    return std::nullopt;
  return v.value<Item>();
}

// Every Qt style not named here, such as disc, circle and square, becomes a bullet.
ListType listTypeFor(QTextListFormat::Style s)
{
  switch (s) {
  case QTextListFormat::ListDecimal: return ListType::Decimal;
  case QTextListFormat::ListLowerAlpha: return ListType::LowerAlpha;
  case QTextListFormat::ListUpperAlpha: return ListType::UpperAlpha;
  case QTextListFormat::ListLowerRoman: return ListType::LowerRoman;
  case QTextListFormat::ListUpperRoman: return ListType::UpperRoman;
  default: return ListType::Bullet;
  }
}

// A format counts as fixed pitch when Qt flags it so, or when its first family, lowercased, is
// "monospace" or starts with "courier".
bool isFixedPitch(const QTextCharFormat& f)
{
  const QString family = f.fontFamilies().toStringList().value(0, f.stringProperty(QTextFormat::FontFamily)).toLower();
  return f.fontFixedPitch() || family == QLatin1String("monospace") || family.startsWith(QLatin1String("courier"));
}

// A list with no stored start counts from 1.
int listStart(const QTextListFormat& lf)
{
  return lf.hasProperty(BridgeProperty::ListStart) ? lf.intProperty(BridgeProperty::ListStart) : 1;
}

// Looks the image up by the format's name and also decodes a resource held as raw bytes. The image
// is re-encoded as PNG. If neither form yields an image, the result is an empty Picture.
Picture resourcePicture(const QTextDocument& doc, const QTextImageFormat& f)
{
  const QVariant v = doc.resource(QTextDocument::ImageResource, QUrl(f.name()));
  QImage image = v.value<QImage>();
  if (image.isNull() && v.typeId() == QMetaType::QByteArray)
    image = QImage::fromData(v.toByteArray());
  if (image.isNull())
    return {};
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return {QStringLiteral("TPNGObject"), png};
}

// Text of neighbouring fragments that share one character format.
struct Run {
  QTextCharFormat format;
  QString text;
};

// Walks a QTextDocument frame by frame, appending items to the lists it is given and growing the
// style tables of m_out. The two sets carry state from block to block, so one Reader serves one
// whole document read in order.
class Reader {
public:
  Reader(const QTextDocument& in, const BridgeOptions& o, Document& out) : m_in(in), m_o(o), m_out(out) {}
  void readRange(QTextFrame::iterator it, ItemList& out);

private:
  void readBlock(const QTextBlock& b, ItemList& out);
  void readTable(QTextTable* t, ItemList& out);
  void readRuns(const QTextBlock& b, const QTextBlockFormat& bf, int paraNo, ItemList& para);
  Item textItem(const QTextCharFormat& f, const QString& text, ItemKind kind, bool& checkpointUsed);
  Item pictureItem(const QTextImageFormat& f);
  Item markerItem(const QTextBlock& b);
  int textStyleFor(const QTextCharFormat& f, const QString& text);
  int paraStyleFor(const QTextBlockFormat& f);
  int listStyleFor(const QTextListFormat& lf);
  int findOrAppend(const TFontInfo& s);
  int findOrAppend(const TParaInfo& s);

  const QTextDocument& m_in;
  const BridgeOptions& m_o;
  Document& m_out;
  // Block serials whose marker shell has been handed out. A later block with the same serial is
  // one of Qt's copies.
  QSet<int> m_markerSerials;
  QSet<QPair<int, int>> m_numberedLists; // (list style, level) that markers have numbered already
};

// Linear search by visible formatting. A miss appends, so the returned index is always valid for
// the table afterwards.
int Reader::findOrAppend(const TFontInfo& s)
{
  auto& ts = m_out.styles.textStyles;
  for (int i = 0; i < ts.size(); ++i)
    if (ts[i].hasSameFormatting(s))
      return i;
  ts.append(s);
  return int(ts.size() - 1);
}

int Reader::findOrAppend(const TParaInfo& s)
{
  auto& ps = m_out.styles.paraStyles;
  for (int i = 0; i < ps.size(); ++i)
    if (ps[i].hasSameFormatting(s))
      return i;
  ps.append(s);
  return int(ps.size() - 1);
}

// The stored style index is reused only when the run's visible formatting still equals its
// identity and the index still points at an equally formatted style. Any other case goes through
// findOrAppend.
int Reader::textStyleFor(const QTextCharFormat& format, const QString& text)
{
  const QVariant idv = format.property(BridgeProperty::FontIdentity);
  QTextCharFormat f = format;
  if (f.isTableCellFormat() && holds<TFontInfo>(idv)) {
    // A cell's first block shares the cell's format: its background and alignment are the cell's.
    const TFontInfo id = idv.value<TFontInfo>();
    f.clearProperty(QTextFormat::TextVerticalAlignment);
    f.clearBackground();
    // The identity's own background is put back, so only the cell's colour is dropped.
    if (id.backColor != clNone)
      f.setBackground(toQColor(id.backColor));
  }
  TFontInfo style;
  int stored = -1;
  if (holds<TFontInfo>(idv)) {
    const TFontInfo id = idv.value<TFontInfo>();
    style = textStyleFromFormat(id, f);
    if (style == id && f.hasProperty(BridgeProperty::StyleNo))
      stored = f.intProperty(BridgeProperty::StyleNo);
  } else {
    // A run without identity, such as pasted text or HTML, starts from the base style and is
    // always unicode.
    style = textStyleFromFormat(m_o.baseTextStyle, f);
    style.unicode = true;
    if (isFixedPitch(f) && m_o.linksBlueUnderlined) {
      style.fontName = QStringLiteral("Courier New");
      style.size = 10;
    }
    if (style.jump && m_o.linksBlueUnderlined) {
      style.color = rgbColor(0, 0, 255);
      style.style |= FontStyle::Underline;
    }
  }
  // A style without unicode must hold the text in its code page. A character it cannot encode
  // makes the style unicode and drops the stored index, so an equal unicode style is found or
  // appended.
  if (!style.unicode && !text.isEmpty()) {
    bool lossless = true;
    encodeAnsi(text, codePageForCharset(style.charset), &lossless);
    if (!lossless) {
      style.unicode = true; // a typed character the style's code page cannot hold
      stored = -1;
    }
  }
  const auto& ts = m_out.styles.textStyles;
  // Range-checked because the index comes from the format, while the style table comes from the
  // document shell.
  if (stored >= 0 && stored < ts.size() && ts[stored].hasSameFormatting(style))
    return stored;
  return findOrAppend(style);
}

// Same scheme as textStyleFor, using ParaIdentity and ParaNo.
int Reader::paraStyleFor(const QTextBlockFormat& f)
{
  const QVariant idv = f.property(BridgeProperty::ParaIdentity);
  if (holds<TParaInfo>(idv)) {
    const TParaInfo id = idv.value<TParaInfo>();
    const TParaInfo style = paraStyleFromFormat(id, f);
    const int stored = f.hasProperty(BridgeProperty::ParaNo) ? f.intProperty(BridgeProperty::ParaNo) : -1;
    const auto& ps = m_out.styles.paraStyles;
    if (style == id && stored >= 0 && stored < ps.size() && ps[stored].hasSameFormatting(style))
      return stored;
    return findOrAppend(style);
  }
  QTextBlockFormat plain = f;
  // Qt keeps list indentation in the block's left margin. A block with an indent or an object
  // index (a list) would otherwise carry that margin into its paragraph style.
  if (f.hasProperty(QTextFormat::BlockIndent) || f.objectIndex() >= 0)
    plain.clearProperty(QTextFormat::BlockLeftMargin); // list indentation belongs to the list
  return findOrAppend(paraStyleFromFormat(m_o.baseParaStyle, plain));
}

// Qt's list format gives only a style and an indent, so the list style is built from those. Indent
// 3 gives level 2: three levels of the same type at indents 24, 48 and 72, each with first indent
// -12. An equal existing list style is reused.
int Reader::listStyleFor(const QTextListFormat& lf)
{
  TRVListInfo info;
  const int level = qBound(0, lf.indent() - 1, 8);
  for (int i = 0; i <= level; ++i) {
    TRVListLevel l;
    l.listType = listTypeFor(lf.style());
    l.leftIndent = 24 * (i + 1);
    l.firstIndent = -12;
    info.levels.append(l);
  }
  auto& ls = m_out.styles.listStyles;
  for (int i = 0; i < ls.size(); ++i)
    if (ls[i].hasSameFormatting(info))
      return i;
  ls.append(info);
  return int(ls.size() - 1);
}

// Called only for blocks in a list. A marker shell is kept only while its list type and level
// still match Qt's list. A Qt bullet list matches any stored type, and a shell whose indices are
// out of range is taken as it stands.
Item Reader::markerItem(const QTextBlock& b)
{
  const QTextList* list = b.textList();
  const QTextListFormat lf = list->format();
  if (auto shell = shellIn(b.blockFormat(), BridgeProperty::BlockItem); shell && shell->kind == ItemKind::Marker) {
    const auto& ls = m_out.styles.listStyles;
    const bool valid = shell->listNo >= 0 && shell->listNo < ls.size() && shell->level >= 0
                       && shell->level < ls[shell->listNo].levels.size();
    const bool sameKind = !valid || listTypeFor(lf.style()) == ListType::Bullet
                          || ls[shell->listNo].levels[shell->level].listType == listTypeFor(lf.style());
    if (sameKind && (!valid || lf.indent() == shell->level + 1)) {
      // A block without a serial reads 0 and keeps its shell whenever the shell matches.
      const int serial = b.blockFormat().intProperty(BridgeProperty::BlockSerial);
      if (serial == 0 || !m_markerSerials.contains(serial)) {
        m_markerSerials.insert(serial);
        m_numberedLists.insert({shell->listNo, shell->level});
        return *shell;
      }
      // Enter copies a block's format into the new block: the new item continues the list and owns none of
      // the original's identity.
      Item copy = *shell;
      copy.reset = false;
      copy.checkpoint.reset();
      copy.tag.clear();
      copy.hint.clear();
      copy.name.clear();
      return copy;
    }
  }
  // Without a usable shell, a new marker is built from Qt's list.
  Item m;
  m.kind = ItemKind::Marker;
  m.listNo = listStyleFor(lf);
  m.level = qBound(0, lf.indent() - 1, 8);
  m.startFrom = listStart(lf);
  // A list of its own (a second <ol>) starts again even where an earlier one of the same style numbered on.
  const QPair<int, int> numbered(m.listNo, m.level);
  // Example: two separate decimal lists at level 0, both starting from 1. The first item of the
  // first list gets reset false. The first item of the second gets reset true, because that (list,
  // level) pair has already been numbered.
  m.reset = list->itemNumber(b) == 0 && (listStart(lf) != 1 || m_numberedLists.contains(numbered));
  m_numberedLists.insert(numbered);
  return m;
}

// checkpointUsed is shared by the items of one run. Only the first item keeps the shell's
// checkpoint, so a run split at tabs or line breaks does not repeat it.
Item Reader::textItem(const QTextCharFormat& f, const QString& text, ItemKind kind, bool& checkpointUsed)
{
  Item it;
  if (auto shell = shellIn(f); shell && (shell->kind == ItemKind::Text || shell->kind == ItemKind::Tab))
    it = *shell;
  it.kind = kind;
  // Tab items carry no text.
  it.text = kind == ItemKind::Text ? text : QString();
  it.styleNo = textStyleFor(f, text);
  const TFontInfo& style = m_out.styles.textStyles[it.styleNo];
  // A link is kept only while the resolved style is still a jump style.
  if (f.isAnchor() && style.jump) {
    QString href = f.anchorHref();
    // Line breaks are stripped only from the hrefs of runs without a shell. A run the bridge made
    // keeps its tag as stored.
    if (!f.hasProperty(BridgeProperty::ItemShell))
      href.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    it.tag = href;
  }
  it.hint = f.toolTip();
  if (checkpointUsed)
    it.checkpoint.reset();
  checkpointUsed = true;
  return it;
}

// A picture shell comes back unchanged. Otherwise the options' pictureFor hook is tried first, and
// the document resource is used when the hook yields no class name.
Item Reader::pictureItem(const QTextImageFormat& f)
{
  if (auto shell = shellIn(f); shell && shell->kind == ItemKind::Picture)
    return *shell;
  Item p;
  p.kind = ItemKind::Picture;
  p.picture = m_o.pictureFor ? m_o.pictureFor(m_in, f) : resourcePicture(m_in, f);
  if (p.picture.className.isEmpty())
    p.picture = resourcePicture(m_in, f);
  if (f.hasProperty(QTextFormat::ImageWidth))
    p.extras.width = boundedPixels(f.width());
  if (f.hasProperty(QTextFormat::ImageHeight))
    p.extras.height = boundedPixels(f.height());
  if (f.isAnchor() && !f.anchorHref().isEmpty()) {
    p.isLink = true;
    p.tag = f.anchorHref().remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
  }
  p.hint = f.toolTip();
  return p;
}

void Reader::readRuns(const QTextBlock& b, const QTextBlockFormat& bf, int paraNo, ItemList& para)
{
  std::vector<Run> runs;
  for (auto it = b.begin(); !it.atEnd(); ++it) {
    const QTextFragment fr = it.fragment();
    // Images never merge: each image fragment stays its own run.
    if (!runs.empty() && runs.back().format == fr.charFormat() && !fr.charFormat().isImageFormat())
      runs.back().text += fr.text();
    else
      runs.push_back({fr.charFormat(), fr.text()});
  }
  // -2 marks a block without a stored paragraph index.
  const int storedBlockPara = bf.hasProperty(BridgeProperty::ParaNo) ? bf.intProperty(BridgeProperty::ParaNo) : -2;
  bool startsLine = false;
  QTextCharFormat separatorFormat;
  auto place = [&](Item item) {
    // The first item starts the paragraph and carries the block's page break. An item after a line
    // break starts a line, and every other item continues the paragraph.
    if (para.empty()) {
      item.setStartsParagraph(bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    } else if (startsLine) {
      item.setStartsLine();
    } else {
      item.setContinuesParagraph();
    }
    // An item that starts a line keeps its own valid paragraph index when the block stores one and
    // the two differ. Every other item takes the block's index.
    const bool keepOwnPara = startsLine && item.paraNo != storedBlockPara && item.paraNo >= 0
                             && item.paraNo < m_out.styles.paraStyles.size() && storedBlockPara != -2;
    if (!keepOwnPara)
      item.paraNo = paraNo;
    startsLine = false;
    // Keeps a text item's UnicodeText flag equal to its style's unicode field. Non-text items
    // never carry the flag.
    if (item.kind == ItemKind::Text) {
      const bool unicode = m_out.styles.textStyles[item.styleNo].unicode;
      item.flags = (item.flags & ~ItemFlag::UnicodeText) | (unicode ? ItemFlag::UnicodeText : 0);
    } else {
      item.flags &= ~ItemFlag::UnicodeText;
    }
    para.push_back(std::move(item));
  };
  for (const Run& run : runs) {
    bool checkpointUsed = false;
    // A run marked TextTab keeps its tab characters inside the text instead of making Tab items.
    const bool textTabs = run.format.boolProperty(BridgeProperty::TextTab);
    QString piece;
    auto flush = [&] {
      if (!piece.isEmpty())
        place(textItem(run.format, piece, ItemKind::Text, checkpointUsed));
      piece.clear();
    };
    for (const QChar ch : run.text) {
      if (ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator) {
        flush();
        // Two breaks in a row leave an empty line, which is filled by an empty text item in the
        // previous break's format.
        if (startsLine)
          place(textItem(separatorFormat, QString(), ItemKind::Text, checkpointUsed));
        // A break while the paragraph is still empty starts no line.
        startsLine = !para.empty();
        separatorFormat = run.format;
      } else if (ch == QLatin1Char('\t') && !textTabs) {
        flush();
        place(textItem(run.format, QString(), ItemKind::Tab, checkpointUsed));
      } else if (ch == QChar::ObjectReplacementCharacter) {
        flush();
        if (run.format.isImageFormat()) {
          place(pictureItem(run.format.toImageFormat()));
        } else if (auto shell = shellIn(run.format); shell && run.format.objectType() == OpaqueItemObject) {
          // A text shell gets its style recomputed from this run's format.
          if (shell->kind == ItemKind::Text)
            shell->styleNo = textStyleFor(run.format, QString());
          place(*shell);
        }
      } else {
        piece += ch;
      }
    }
    flush();
  }
  // A break at the end of the block leaves one more empty line, filled the same way.
  if (startsLine) {
    bool used = false;
    place(textItem(separatorFormat, QString(), ItemKind::Text, used));
  }
}

void Reader::readBlock(const QTextBlock& b, ItemList& out)
{
  const QTextBlockFormat bf = b.blockFormat();
  // Filler blocks exist only for Qt's layout around tables. A filler block that holds text is read
  // as a paragraph. A length of 1 means the block holds only its separator.
  if (bf.boolProperty(BridgeProperty::Filler) && b.length() <= 1)
    return;
  const int paraNo = paraStyleFor(bf);
  const bool newPage = bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
  // A block with a trailing rule becomes a line item, built from its shell when that shell is a
  // line.
  if (bf.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
    Item line;
    if (auto shell = shellIn(bf, BridgeProperty::BlockItem); shell && shell->kind == ItemKind::Line)
      line = *shell;
    line.kind = ItemKind::Line;
    line.paraNo = paraNo;
    line.setStartsParagraph(newPage);
    out.push_back(line);
    // Qt's HTML reader leaves inline content that follows <hr> ("<hr><a name=2></a>text") in the rule's block:
    // it is a paragraph after the line, not lost with the block.
    if (b.length() <= 1)
      return;
  }
  ItemList para;
  bool markerAlone = false;
  if (b.textList()) {
    Item marker = markerItem(b);
    marker.paraNo = paraNo;
    marker.setStartsParagraph(newPage);
    para.push_back(marker);
    // The marker stands alone only while its block is still empty.
    markerAlone = bf.boolProperty(BridgeProperty::MarkerAlone) && b.length() <= 1;
  }
  const size_t before = para.size();
  readRuns(b, bf, paraNo, para);
  // Every other paragraph gets at least one item. A block that produced nothing beyond its marker
  // gets an empty text item in the block's character format.
  if (para.size() == before && !markerAlone) {
    bool used = false;
    Item empty = textItem(b.charFormat(), QString(), ItemKind::Text, used);
    empty.paraNo = paraNo;
    if (para.empty())
      empty.setStartsParagraph(newPage);
    else
      empty.setContinuesParagraph();
    const bool unicode = m_out.styles.textStyles[empty.styleNo].unicode;
    empty.flags = (empty.flags & ~ItemFlag::UnicodeText) | (unicode ? ItemFlag::UnicodeText : 0);
    para.push_back(empty);
  }
  for (Item& item : para)
    out.push_back(std::move(item));
}

void Reader::readTable(QTextTable* qt, ItemList& out)
{
  const QTextTableFormat tf = qt->format();
  Item item;
  if (auto shell = shellIn(tf); shell && shell->kind == ItemKind::Table)
    item = *shell;
  item.kind = ItemKind::Table;
  const int rows = qt->rows(), cols = qt->columns();
  Table t(rows, cols);
  // A shell of the same size is taken whole. After rows or columns change, the shell's table-wide
  // settings stay, but the cells and per-row data start from a fresh Table of the new size.
  if (item.table && item.table->rows == rows && item.table->cols == cols) {
    t = *item.table;
  } else if (item.table) {
    Table shellTable = *item.table;
    shellTable.rows = rows;
    shellTable.cols = cols;
    shellTable.cells = t.cells;
    shellTable.rowVAlign = t.rowVAlign;
    shellTable.rowPageBreakBefore = t.rowPageBreakBefore;
    t = shellTable;
  }
  // Border, padding and spacing come from Qt only for a table the bridge did not write.
  if (!item.table) {
    t.borderWidth = roundedLength(tf.border());
    t.cellPadding = roundedLength(tf.cellPadding());
    t.cellHSpacing = t.cellVSpacing = roundedLength(tf.cellSpacing());
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const QTextTableCell qc = qt->cellAt(r, c);
      TableCell& cell = t.cell(r, c);
      // For positions covered by a span, Qt returns the spanning cell. Those positions are kept as
      // cells that do not exist.
      if (qc.row() != r || qc.column() != c) {
        cell = TableCell();
        cell.exists = false;
        continue;
      }
      const QVariant v = qc.format().property(BridgeProperty::CellShell);
      cell = holds<TableCell>(v) ? v.value<TableCell>() : TableCell();
      cell.exists = true;
      cell.colSpan = qc.columnSpan();
      cell.rowSpan = qc.rowSpan();
      // A cell colour is taken from Qt only when the cell has no shell.
      if (!holds<TableCell>(v) && qc.format().background().style() != Qt::NoBrush)
        cell.color = fromQColor(qc.format().background().color());
      ItemList items;
      readRange(qc.begin(), items);
      // Qt gives every cell at least one block, so an empty cell reads back as one empty default
      // text item. With CellEmpty set, it becomes an empty list again.
      const bool initial = items.size() == 1 && items[0].kind == ItemKind::Text && items[0].text.isEmpty()
                           && items[0].styleNo == 0 && items[0].paraNo == 0 && items[0].tag.isEmpty()
                           && items[0].hint.isEmpty() && !items[0].checkpoint;
      cell.items = initial && qc.format().boolProperty(BridgeProperty::CellEmpty) ? ItemList() : std::move(items);
    }
  }
  item.table = Boxed<Table>(t);
  // A missing or out-of-range paragraph index gives 0.
  const int stored = tf.hasProperty(BridgeProperty::ParaNo) ? tf.intProperty(BridgeProperty::ParaNo) : 0;
  item.paraNo = stored >= 0 && stored < m_out.styles.paraStyles.size() ? stored : 0;
  item.setStartsParagraph(tf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
  out.push_back(std::move(item));
}

// Tables become table items. Every other frame is flattened into the same list.
void Reader::readRange(QTextFrame::iterator it, ItemList& out)
{
  for (; !it.atEnd(); ++it) {
    if (QTextFrame* child = it.currentFrame()) {
      if (auto* table = qobject_cast<QTextTable*>(child))
        readTable(table, out);
      else
        readRange(child->begin(), out);
      continue;
    }
    readBlock(it.currentBlock(), out);
  }
}

} // namespace

TFontInfo BridgeOptions::defaultBaseTextStyle()
{
  TFontInfo s;
  s.styleName = QStringLiteral("Normal");
  s.jumpCursor = crDefault;
  s.unicode = true;
  return s;
}

Document fromQTextDocument(const QTextDocument& in, const BridgeOptions& options)
{
  // The shell's style tables are kept so that the style indices stored in the formats resolve to
  // the same styles. The reader appends new styles after them.
  const QVariant v = in.rootFrame()->frameFormat().property(BridgeProperty::DocumentShell);
  Document out = holds<Document>(v) ? v.value<Document>() : options.shell;
  out.items.clear();
  Reader reader(in, options, out);
  reader.readRange(in.rootFrame()->begin(), out.items);
  return out;
}

} // namespace qv::editor
