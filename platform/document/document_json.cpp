// Builds the JSON view of a document: every item with its common fields, kind fields and nested cells.
#include "platform/document/document_json.h"

namespace qv::doc {

namespace {

// The style and protection values are cast to qint64 so QJsonObject receives them as plain
// numbers; every other field goes in as it stands, under the key named in the pair.
QJsonObject textStyleJson(const TFontInfo& s)
{
  return QJsonObject{{"name", s.styleName}, {"fontName", s.fontName}, {"size", s.size},
                     {"charset", s.charset}, {"style", qint64(s.style)}, {"color", s.color},
                     {"backColor", s.backColor}, {"jump", s.jump}, {"jumpCursor", s.jumpCursor},
                     {"unicode", s.unicode}, {"vShift", s.vShift}, {"protection", qint64(s.protection)}};
}

QJsonObject paraStyleJson(const TParaInfo& s)
{
  // Tab stops keep the style's own order. Of the border and background only the border's style and
  // the background's colour are written.
  QJsonArray tabs;
  for (const TabStop& t : s.tabs)
    tabs.append(QJsonObject{{"align", int(t.align)}, {"position", t.position}, {"leader", t.leader}});
  return QJsonObject{{"name", s.styleName}, {"alignment", int(s.alignment)}, {"firstIndent", s.firstIndent},
                     {"leftIndent", s.leftIndent}, {"rightIndent", s.rightIndent},
                     {"spaceBefore", s.spaceBefore}, {"spaceAfter", s.spaceAfter},
                     {"lineSpacing", s.lineSpacing}, {"borderStyle", int(s.border.style)},
                     {"backgroundColor", s.background.color}, {"tabs", tabs}};
}

QJsonObject listStyleJson(const TRVListInfo& s)
{
  // Levels are written in list order. formatString is a byte array and goes out as lower-case hex
  // text, so any bytes survive JSON: the bytes 0x01 0xFF become "01ff". formatStringW is written
  // unchanged.
  QJsonArray levels;
  for (const TRVListLevel& l : s.levels) {
    levels.append(QJsonObject{{"listType", int(l.listType)}, {"startFrom", l.startFrom},
                              {"leftIndent", l.leftIndent}, {"firstIndent", l.firstIndent},
                              {"markerIndent", l.markerIndent}, {"fontName", l.font.name},
                              {"formatString", QString::fromLatin1(l.formatString.toHex())},
                              {"formatStringW", l.formatStringW}, {"pictureClass", l.pictureClass}});
  }
  return QJsonObject{{"name", s.styleName}, {"lstId", s.lstId}, {"levels", levels}};
}

QJsonObject layoutJson(const TRVLayoutInfo& l)
{
  return QJsonObject{{"leftMargin", l.leftMargin}, {"rightMargin", l.rightMargin},
                     {"topMargin", l.topMargin}, {"bottomMargin", l.bottomMargin},
                     {"minTextWidth", l.minTextWidth}, {"maxTextWidth", l.maxTextWidth},
                     {"biDiMode", int(l.biDiMode)}, {"startsInsideParagraph", l.startsInsideParagraph},
                     {"endsInsideParagraph", l.endsInsideParagraph}, {"firstListStyle", l.firstListStyle},
                     {"firstListLevel", l.firstListLevel}};
}

// Walks the grid row by row, left to right. Positions whose cell has exists false are skipped, so
// each written cell carries its own row and col. Cell items go through itemsToJson, which reaches
// tableJson again for a nested table, so tables are dumped to any depth.
QJsonObject tableJson(const Table& t)
{
  QJsonArray cells;
  for (int r = 0; r < t.rows; ++r) {
    for (int c = 0; c < t.cols; ++c) {
      const TableCell& cell = t.cell(r, c);
      if (!cell.exists)
        continue;
      QJsonObject o{{"row", r}, {"col", c}, {"colSpan", cell.colSpan}, {"rowSpan", cell.rowSpan},
                    {"items", itemsToJson(cell.items)}};
      // The key is present only when the cell has an end checkpoint.
      if (cell.endCheckpoint)
        o.insert("endCheckpoint", checkpointToJson(*cell.endCheckpoint));
      cells.append(o);
    }
  }
  return QJsonObject{{"rows", t.rows}, {"cols", t.cols}, {"cells", cells}};
}

// Adds only the fields of the item's kind; the common fields are already in `o`. A Tab adds
// nothing. Pictures and controls write the size of the picture data, not the data. Hotspots and
// bullets share their fields, and only a hotspot adds hotImageIndex.
void addKindFields(QJsonObject& o, const Item& item)
{
  switch (item.kind) {
  case ItemKind::Text:
    o.insert("text", item.text);
    return;
  case ItemKind::Line:
    o.insert("color", item.lineColor);
    o.insert("lineStyle", item.lineStyle);
    o.insert("width", item.lineWidth);
    return;
  case ItemKind::Tab:
    return;
  case ItemKind::Picture:
  case ItemKind::Control:
    o.insert("pictureClass", item.picture.className);
    o.insert("bytes", item.picture.data.size());
    o.insert("link", item.isLink);
    o.insert("vAlign", item.vAlign);
    return;
  case ItemKind::Hotspot:
  case ItemKind::Bullet:
    o.insert("imageListTag", item.imageListTag);
    o.insert("imageIndex", item.imageIndex);
    if (item.kind == ItemKind::Hotspot)
      o.insert("hotImageIndex", item.hotImageIndex);
    return;
  case ItemKind::Marker:
    o.insert("listNo", item.listNo);
    o.insert("level", item.level);
    o.insert("startFrom", item.startFrom);
    o.insert("reset", item.reset);
    return;
  case ItemKind::Table:
    // The table's rows, cols and cells are copied to the item's top level rather than nested, and
    // none of them shares a name with a common key. A table item whose table pointer is null gets
    // no table fields.
    if (item.table) {
      const QJsonObject t = tableJson(*item.table);
      for (auto it = t.begin(); it != t.end(); ++it)
        o.insert(it.key(), it.value());
    }
    return;
  }
}

} // namespace

QString itemKindName(ItemKind kind)
{
  switch (kind) {
  case ItemKind::Text: return QStringLiteral("text");
  case ItemKind::Line: return QStringLiteral("line");
  case ItemKind::Tab: return QStringLiteral("tab");
  case ItemKind::Picture: return QStringLiteral("picture");
  case ItemKind::Hotspot: return QStringLiteral("hotspot");
  case ItemKind::Bullet: return QStringLiteral("bullet");
  case ItemKind::Control: return QStringLiteral("control");
  case ItemKind::Marker: return QStringLiteral("marker");
  case ItemKind::Table: return QStringLiteral("table");
  }
  // Reached only for a value outside the listed enumerators.
  return QString();
}

QJsonObject checkpointToJson(const Checkpoint& cp)
{
  return QJsonObject{{"name", cp.name}, {"tag", cp.tag}, {"raiseEvent", cp.raiseEvent},
                     {"persistent", cp.persistent}};
}

QJsonArray itemsToJson(const ItemList& items)
{
  QJsonArray out;
  // Each object gets the common keys first, then its kind's fields, then "checkpoint" if the item
  // has one. The array follows the list's order.
  for (const Item& item : items) {
    QJsonObject o{{"kind", itemKindName(item.kind)}, {"style", item.styleNo}, {"para", item.paraNo},
                  {"flags", item.flags}, {"tag", item.tag}, {"hint", item.hint}, {"name", item.name}};
    addKindFields(o, item);
    if (item.checkpoint)
      o.insert("checkpoint", checkpointToJson(*item.checkpoint));
    out.append(o);
  }
  return out;
}

QJsonObject documentToJson(const Document& doc)
{
  // The three style lists keep their order. layout is JSON null when the document has none, and
  // the background says only whether a bitmap exists, never its bytes.
  QJsonArray text, para, lists;
  for (const TFontInfo& s : doc.styles.textStyles)
    text.append(textStyleJson(s));
  for (const TParaInfo& s : doc.styles.paraStyles)
    para.append(paraStyleJson(s));
  for (const TRVListInfo& s : doc.styles.listStyles)
    lists.append(listStyleJson(s));
  QJsonObject o{{"textStyles", text}, {"paraStyles", para}, {"listStyles", lists},
                {"properties", QJsonArray::fromStringList(doc.properties)},
                {"layout", doc.layout ? QJsonValue(layoutJson(*doc.layout)) : QJsonValue(QJsonValue::Null)},
                {"background", QJsonObject{{"style", doc.background.style}, {"color", doc.background.color},
                                           {"hasPicture", !doc.background.bitmap.isEmpty()}}},
                {"items", itemsToJson(doc.items)}};
  if (doc.endCheckpoint)
    o.insert("endCheckpoint", checkpointToJson(*doc.endCheckpoint));
  return o;
}

} // namespace qv::doc
