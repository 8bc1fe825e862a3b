// Documents built in code for the native-format tests, the benchmark and the fuzz seed corpus: the two worked
// examples and a generated document with every item kind. Header-only; QtCore and the document model.
#pragma once

#include "platform/document/document.h"
#include "platform/document/document_json.h"

#include <QFile>
#include <QJsonDocument>

#include <ostream>

namespace qv::doc {
// Readable failure output: items and tables as JSON.
inline void PrintTo(const Item& item, std::ostream* os)
{
  *os << QJsonDocument(itemsToJson(ItemList{item})).toJson(QJsonDocument::Compact).toStdString();
}
// Wraps the table in a table item so that tables print as JSON through the item printer.
inline void PrintTo(const Table& table, std::ostream* os)
{
  Item item;
  item.kind = ItemKind::Table;
  item.table = Boxed<Table>(table);
  PrintTo(item, os);
}
} // namespace qv::doc

namespace qv::test {

// One text style "Normal" (Arial, JumpCursor crDefault), one paragraph style "Left", no list styles.
inline doc::StyleSheet exampleStyleSheet()
{
  // Other fields keep their defaults; the writer tests depend on this sheet's style 0 and
  // paragraph 0.
  doc::StyleSheet sheet;
  doc::TFontInfo normal;
  normal.styleName = QStringLiteral("Normal");
  normal.jumpCursor = doc::crDefault;
  sheet.textStyles.append(normal);
  doc::TParaInfo left;
  left.styleName = QStringLiteral("Left");
  sheet.paraStyles.append(left);
  return sheet;
}

inline doc::Document helloDocument()
{
  doc::Document d;
  d.styles = exampleStyleSheet();
  // Sets the layout explicitly, so the layout record is present when the document is saved.
  d.layout = doc::TRVLayoutInfo();
  d.items.push_back(doc::textItem(QStringLiteral("Hello"), 0, 0));
  return d;
}

inline doc::Item pictureItem(const QString& cls, const QByteArray& data)
{
  doc::Item p;
  p.kind = doc::ItemKind::Picture;
  // The picture record is built from the class name and the raw data, with no extras.
  p.picture = {cls, data};
  return p;
}

inline doc::Table oneCellTable(doc::ItemList content)
{
  // The 1 by 1 table's only cell receives the given items, which replace whatever it held.
  doc::Table t(1, 1);
  t.cell(0, 0).items = std::move(content);
  return t;
}

inline doc::Document seeHiDocument(const QByteArray& jpeg)
{
  doc::Document d;
  d.styles = exampleStyleSheet();
  d.layout = doc::TRVLayoutInfo();
  d.items.push_back(doc::textItem(QStringLiteral("See "), 0, 0));
  doc::Item pic = pictureItem(QStringLiteral("TJPEGImage"), jpeg);
  // The picture continues the "See " paragraph, while the table and the trailing empty paragraph
  // each start their own.
  pic.setContinuesParagraph();
  d.items.push_back(pic);
  doc::Item table;
  table.kind = doc::ItemKind::Table;
  table.table = doc::Boxed<doc::Table>(oneCellTable({doc::textItem(QStringLiteral("Hi"), 0, 0)}));
  d.items.push_back(table);
  d.items.push_back(doc::textItem(QString(), 0, 0));
  return d;
}

inline QByteArray readFixture(const QString& path)
{
  QFile f(path);
  // Returns an empty array when the file cannot be opened, so callers check isEmpty instead of
  // handling an error.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A document with every item kind the program writes and most properties away from their defaults: styled
// and Unicode text, a list, a table with spans and a nested table, a picture, a line, a tab, checkpoints,
// hints, tags, properties, layout and a background picture. `pages` repeats the body.
inline doc::Document richDocument(int pages, const QByteArray& picture, const QByteArray& bitmap)
{
  using namespace qv::doc;
  Document d;
  // Items below use text styles 1, 2 and 3 for the bold, link and Greek styles appended next, and
  // paragraph styles 1 and 2 for "Centred" and "List".
  d.styles = defaultStyleSheet(); // style 0: Unicode "Normal"
  TFontInfo bold;
  bold.styleName = QStringLiteral("Bold \"quoted\"");
  bold.style = FontStyle::Bold;
  bold.size = 12;
  bold.color = rgbColor(0x30, 0x30, 0);
  d.styles.textStyles.append(bold);
  TFontInfo link;
  link.styleName = QStringLiteral("Link");
  link.jump = true;
  link.color = clDefault;
  link.unicode = true;
  link.styleEx = FontStyleEx::Overline;
  d.styles.textStyles.append(link);
  TFontInfo greek;
  greek.styleName = QStringLiteral("Ελληνικά");
  greek.charset = 161;
  d.styles.textStyles.append(greek);
  TParaInfo centred;
  centred.styleName = QStringLiteral("Centred");
  centred.alignment = Alignment::Center;
  centred.border.style = BorderStyle::Double;
  centred.border.visibleBorders.top = false;
  centred.background.borderOffsets.left = 3;
  centred.tabs = {TabStop{TabAlign::Right, 200, QStringLiteral(".")}, TabStop{TabAlign::Left, 0, QString()}};
  d.styles.paraStyles.append(centred);
  TParaInfo listPara;
  listPara.styleName = QStringLiteral("List");
  listPara.leftIndent = 24;
  d.styles.paraStyles.append(listPara);
  TRVListInfo list;
  list.lstId = 12345;
  TRVListLevel level;
  level.listType = ListType::Decimal;
  level.formatStringW = QStringLiteral("%0:s.");
  level.formatString = "%0:s.";
  level.font.name = QStringLiteral("Times New Roman");
  level.font.height = -13;
  list.levels = {level, TRVListLevel()};
  d.styles.listStyles.append(list);
  d.properties = {QStringLiteral("HeaderText=Line one\r\nLine two"), QStringLiteral("FooterText=&p of &P"),
                  QStringLiteral("LeftMarginMM=20")};
  TRVLayoutInfo layout;
  layout.maxTextWidth = 0;
  d.layout = layout;
  // A tiled background with a colour and the given bitmap.
  d.background = Background{int(BackgroundStyle::Tiled), rgbColor(255, 255, 240), bitmap};

  for (int page = 0; page < pages; ++page) {
    Item heading = textItem(QStringLiteral("Chapter %1 — ünïcödé ✓").arg(page + 1), 0, 1);
    // Every page after the first starts its heading paragraph on a new page.
    if (page > 0)
      heading.setStartsParagraph(/*newPage=*/true);
    heading.checkpoint = Checkpoint{QStringLiteral("chapter%1").arg(page + 1), QString(), true, false};
    d.items.push_back(heading);
    for (int para = 0; para < 6; ++para) {
      // Each of the six paragraphs has four runs: plain, bold, a link with a quoted tag and a
      // hint, and Greek text.
      d.items.push_back(textItem(QStringLiteral("Plain paragraph %1 with some ordinary words that fill a line "
                                                "or two of text on the page.").arg(para), 0, 0));
      Item b = textItem(QStringLiteral(" bold words "), 1, 0);
      b.setContinuesParagraph();
      d.items.push_back(b);
      Item l = textItem(QStringLiteral("a link"), 2, 0);
      l.setContinuesParagraph();
      l.tag = QStringLiteral("https://example.org/page?id=\"%1\"").arg(para);
      l.hint = QStringLiteral("Opens the page");
      d.items.push_back(l);
      Item g = textItem(QStringLiteral(" και ελληνικά"), 3, 0);
      g.setContinuesParagraph();
      d.items.push_back(g);
    }
    for (int n = 0; n < 3; ++n) {
      Item marker;
      marker.kind = ItemKind::Marker;
      marker.paraNo = 2;
      marker.listNo = 0;
      // Only the first marker of the first page restarts numbering.
      marker.reset = n == 0 && page == 0;
      marker.extras.spacing = 2;
      d.items.push_back(marker);
      Item t = textItem(QStringLiteral("List entry %1").arg(n + 1), 0, 2);
      t.setContinuesParagraph();
      d.items.push_back(t);
    }
    Item tab;
    tab.kind = ItemKind::Tab;
    tab.paraNo = 1;
    d.items.push_back(tab);
    Item after = textItem(QStringLiteral("after a tab"), 0, 1);
    after.setContinuesParagraph();
    d.items.push_back(after);
    Table table(3, 3);
    table.color = clNone;
    table.borderWidth = 1;
    table.visibleBorders.left = false;
    table.setSpan(0, 0, 2, 1);
    table.setSpan(1, 2, 1, 2);
    table.rowVAlign = {0, 1, 2};
    // Only odd pages set a page break before the third row.
    table.rowPageBreakBefore = {false, false, page % 2 == 1};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) {
        TableCell& cell = table.cell(r, c);
        // Cells covered by a span do not exist and get no content.
        if (!cell.exists)
          continue;
        cell.items = {textItem(QStringLiteral("r%1c%2").arg(r).arg(c), 0, 0)};
        cell.color = rgbColor(240, 240, 255);
      }
    }
    // Replaces the cell's text with one empty Unicode paragraph.
    table.cell(2, 1).items.clear(); // initial content
    table.cell(2, 1).items.push_back(textItem(QString(), 0, 0, ItemFlag::UnicodeText));
    table.cell(1, 0).items.push_back([&] {
      Item nested;
      nested.kind = ItemKind::Table;
      nested.table = Boxed<Table>(oneCellTable({textItem(QStringLiteral("nested"), 0, 0)}));
      return nested;
    }());
    // An empty paragraph follows the nested table inside the cell.
    table.cell(1, 0).items.push_back(textItem(QString(), 0, 0));
    Item tableItem;
    tableItem.kind = ItemKind::Table;
    tableItem.hint = QStringLiteral("a table");
    tableItem.table = Boxed<Table>(std::move(table));
    d.items.push_back(tableItem);
    // With page counts below 10, only page 0 gets the picture.
    if (page % 10 == 0) {
      Item pic = pictureItem(QStringLiteral("TJPEGImage"), picture);
      pic.extras.width = 120;
      pic.extras.altText = QStringLiteral("a picture");
      pic.vAlign = 1;
      d.items.push_back(pic);
    }
    Item line;
    line.kind = ItemKind::Line;
    line.lineColor = rgbColor(0x80, 0, 0);
    line.lineWidth = 2;
    d.items.push_back(line);
  }
  Item last = textItem(QString(), 0, 0);
  // An empty last paragraph lets the end checkpoint be written, since the writer writes it only
  // after a non-text or empty last item.
  d.items.push_back(last);
  d.endCheckpoint = Checkpoint{QStringLiteral("end"), QStringLiteral("end tag"), false, true};
  return d;
}

} // namespace qv::test
