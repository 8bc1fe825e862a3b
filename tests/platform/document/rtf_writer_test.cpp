// RTF writer: the codes it writes for the caller's document area, pictures and links, and round trips
// model → RTF → model compared by content and formatting (style indices may differ).
#include "platform/document/rtf_reader.h"
#include "platform/document/rtf_writer.h"
#include "platform/document/text_io.h"

#include "support/scoped_config_home.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace qv::doc;

namespace {

// A content-and-formatting view of a document, independent of style numbering.
QStringList describe(const ItemList& items, const StyleSheet& s, const QString& indent = {})
{
  QStringList out;
  for (const Item& item : items) {
    // Each line starts with kind, flags, text and tag. UnicodeText is masked out, so a difference
    // in that flag alone never fails a comparison.
    QString line = indent + QString::number(int(item.kind)) + QLatin1Char('|')
                   + QString::number(item.flags & ~ItemFlag::UnicodeText) + QLatin1Char('|') + item.text
                   + QLatin1Char('|') + item.tag;
    // Only text and tab items add font details, so the styleNo of any other kind is never
    // compared.
    if (item.kind == ItemKind::Text || item.kind == ItemKind::Tab) {
      // Looking the style up by styleNo and printing its fields compares fonts by value. That is
      // what lets the written and read documents number their styles differently.
      const TFontInfo& f = s.textStyles[item.styleNo];
      line += QStringLiteral("|%1 %2 %3 %4 %5 %6 %7").arg(f.fontName).arg(f.size).arg(f.style).arg(f.color)
                .arg(f.backColor).arg(f.vShift).arg(f.jump);
    }
    // Every item adds its paragraph style. Tabs are compared by count only, not by position or
    // leader.
    const TParaInfo& p = s.paraStyles[item.paraNo];
    line += QStringLiteral("|p %1 %2 %3 %4 %5 %6 %7").arg(int(p.alignment)).arg(p.leftIndent).arg(p.firstIndent)
              .arg(p.spaceBefore).arg(p.lineSpacing).arg(p.tabs.size()).arg(int(p.border.style));
    if (item.kind == ItemKind::Marker) {
      // listNo and level index the list table directly, so a marker must point at an existing list
      // and level.
      const TRVListLevel& l = s.listStyles[item.listNo].levels[item.level];
      line += QStringLiteral("|m %1 %2 %3 %4").arg(int(l.listType)).arg(l.formatStringW).arg(item.level)
                .arg(l.leftIndent);
    }
    // Pictures compare by class name and data size, not by their bytes.
    if (item.kind == ItemKind::Picture)
      line += QStringLiteral("|pic %1 %2 %3x%4").arg(item.picture.className).arg(item.picture.data.size())
                .arg(item.extras.width).arg(item.extras.height);
    out.append(line);
    // Every cell of a table is listed, including cells merged away (exists is false), with its
    // spans and colour. Cell contents are described recursively with deeper indentation.
    if (item.kind == ItemKind::Table && item.table) {
      const Table& t = *item.table;
      out.append(indent + QStringLiteral("table %1x%2").arg(t.rows).arg(t.cols));
      for (int r = 0; r < t.rows; ++r) {
        for (int c = 0; c < t.cols; ++c) {
          const TableCell& cell = t.cell(r, c);
          out.append(indent + QStringLiteral(" cell %1,%2 %3 %4x%5 %6").arg(r).arg(c).arg(cell.exists)
                       .arg(cell.colSpan).arg(cell.rowSpan).arg(cell.color));
          // An empty cell holds one empty paragraph, as the native format reads it.
          const bool blank = cell.items.empty()
                             || (cell.items.size() == 1 && cell.items[0].kind == ItemKind::Text
                                 && cell.items[0].text.isEmpty());
          // Treating no items and one empty text item alike keeps a model cell without items equal
          // to the one read back.
          if (blank)
            out.append(indent + QStringLiteral("  (blank)"));
          else
            out += describe(cell.items, s, indent + QStringLiteral("  "));
        }
      }
    }
  }
  return out;
}

// Writes with default options, passing any writer warnings out, then reads into a fresh document.
// A failed read is recorded but does not stop the test, so the caller still compares whatever came
// back.
Document roundTrip(const Document& doc, QStringList* warnings = nullptr)
{
  const QByteArray rtf = rtfBytes(doc, {}, warnings);
  Document back;
  const RtfReadResult r = readRtf(rtf, back);
  EXPECT_TRUE(r.ok) << qPrintable(r.error);
  return back;
}

// Bytes of a w×h solid red image, encoded in the given image format (PNG unless named).
QByteArray pngBytes(int w, int h, const char* format = "PNG")
{
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// Copies text style 0, applies the change and appends the copy. The result is the new style's
// index, the last in the list.
int addStyle(Document& doc, const std::function<void(TFontInfo&)>& change)
{
  TFontInfo s = doc.styles.textStyles[0];
  change(s);
  doc.styles.textStyles.append(s);
  return int(doc.styles.textStyles.size()) - 1;
}

} // namespace

TEST(RtfWriter, DocumentAreaCarriesTheCallersCodes)
{
  Document doc;
  doc.items.push_back(textItem(QStringLiteral("x"), 0, 0));
  RtfWriteOptions options;
  QList<RtfArea> asked;
  // The callback records each area it is asked for. The test then checks that it is asked once,
  // and only for the document area.
  options.extraCodes = [&](RtfArea area) {
    asked.append(area);
    return QByteArray("\\paperw12529\\margl1134\\margt1134\\margr1134\\margb1474");
  };
  const QByteArray rtf = rtfBytes(doc, options);
  EXPECT_EQ(asked, QList<RtfArea>{RtfArea::Document});
  // A position above zero means the codes were found and are not at the very start. Comparing it
  // with the first \pard places them in the header, ahead of any paragraph.
  const qsizetype codes = rtf.indexOf("\\paperw12529\\margl1134\\margt1134\\margr1134\\margb1474");
  ASSERT_GT(codes, 0);
  EXPECT_LT(codes, rtf.indexOf("\\pard")) << "page codes belong before the text";
  EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
  EXPECT_TRUE(rtf.trimmed().endsWith('}'));
}

TEST(RtfWriter, FormattingListsAndLinksRoundTrip)
{
  Document doc;
  // Three extra styles: bold italic at size 14; coloured text in another font with a vertical
  // shift; and an underlined jump style for the link.
  const int bold = addStyle(doc, [](TFontInfo& s) { s.style = FontStyle::Bold | FontStyle::Italic; s.size = 14; });
  const int red = addStyle(doc, [](TFontInfo& s) {
    s.color = rgbColor(200, 0, 0);
    s.backColor = rgbColor(255, 255, 0);
    s.fontName = QStringLiteral("Courier New");
    s.vShift = 50;
  });
  const int link = addStyle(doc, [](TFontInfo& s) { s.jump = true; s.jumpCursor = crJump; s.style = FontStyle::Underline; });
  // Paragraph style 1 starts as a copy of style 0. A negative first indent gives a hanging first
  // line.
  TParaInfo centred = doc.styles.paraStyles[0];
  centred.alignment = Alignment::Center;
  centred.leftIndent = 48;
  centred.firstIndent = -24;
  centred.spaceBefore = 10;
  centred.lineSpacing = 150;
  centred.tabs.append({TabAlign::Right, 300, QStringLiteral(".")});
  centred.border.style = BorderStyle::Single;
  doc.styles.paraStyles.append(centred);
  TRVListInfo numbered;
  TRVListLevel level;
  level.listType = ListType::Decimal;
  // The check at the end expects "2)" for the second item, so %0:s is where the item's number
  // goes.
  level.formatStringW = QStringLiteral("%0:s)");
  level.leftIndent = 48;
  level.markerIndent = 24;
  level.firstIndent = 0;
  numbered.levels.append(level);
  doc.styles.listStyles.append(numbered);

  // Braces and a backslash must be escaped, and the non-ASCII characters go beyond a single code
  // page.
  doc.items.push_back(textItem(QStringLiteral("Plain {braces} \\ and é€你"), 0, 0));
  doc.items.push_back(textItem(QStringLiteral("bold"), bold, 0, ItemFlag::ContinuesParagraph));
  Item tab;
  tab.kind = ItemKind::Tab;
  tab.setContinuesParagraph();
  doc.items.push_back(tab);
  doc.items.push_back(textItem(QStringLiteral("red"), red, 0, ItemFlag::ContinuesParagraph));
  // This item starts paragraph 1 on a new page. The link that follows continues it, and its tag
  // holds a URL with a space in it.
  doc.items.push_back(textItem(QStringLiteral("centred"), 0, 1, ItemFlag::StartsNewPage));
  doc.items.push_back(textItem(QStringLiteral("the site"), link, 1, ItemFlag::ContinuesParagraph));
  doc.items.back().tag = QStringLiteral("https://example.com/a b");
  // Each marker is followed by text that continues its paragraph, which makes two list items
  // numbered from list 0.
  for (const char* word : {"one", "two"}) {
    Item marker;
    marker.kind = ItemKind::Marker;
    marker.listNo = 0;
    marker.paraNo = 0;
    doc.items.push_back(marker);
    doc.items.push_back(textItem(QString::fromLatin1(word), 0, 0, ItemFlag::ContinuesParagraph));
  }
  doc.items.push_back(textItem(QString(), 0, 0)); // an empty paragraph
  syncUnicodeFlags(doc);

  const Document back = roundTrip(doc);
  // The two descriptions are joined into one string, so a failure prints the whole differing
  // document.
  EXPECT_EQ(describe(back.items, back.styles).join(QLatin1Char('\n')).toStdString(),
            describe(doc.items, doc.styles).join(QLatin1Char('\n')).toStdString());
  // Each item's number is also written as plain text in a \listtext group, for readers that ignore
  // the list tables.
  EXPECT_TRUE(rtfBytes(doc).contains("{\\listtext\\pard\\plain 2)\\tab}")) << "numbers for list-blind readers";
}

TEST(RtfWriter, TablesWithMergesAndNestingRoundTrip)
{
  Document doc;
  // A 2×2 table whose cells each hold one paragraph; it is nested inside the outer table below.
  Table inner(2, 2);
  for (int i = 0; i < 4; ++i)
    inner.cells[size_t(i)].items.push_back(textItem(QStringLiteral("n%1").arg(i + 1), 0, 0));
  Table outer(3, 3);
  // Every merge must be accepted. The last one anchors a 2×2 block at (1,1), which holds text, the
  // nested table and an empty paragraph.
  ASSERT_TRUE(outer.setSpan(0, 0, 2, 1));
  ASSERT_TRUE(outer.setSpan(1, 0, 1, 2));
  ASSERT_TRUE(outer.setSpan(1, 1, 2, 2));
  outer.cell(0, 0).items.push_back(textItem(QStringLiteral("wide"), 0, 0));
  outer.cell(0, 2).color = rgbColor(0, 255, 0);
  outer.cell(1, 0).items.push_back(textItem(QStringLiteral("tall"), 0, 0));
  Item nested;
  nested.kind = ItemKind::Table;
  nested.table = Boxed<Table>(inner);
  outer.cell(1, 1).items.push_back(textItem(QStringLiteral("big"), 0, 0));
  outer.cell(1, 1).items.push_back(nested);
  outer.cell(1, 1).items.push_back(textItem(QString(), 0, 0));
  // Every cell gets the same best width, including cells that a merge has covered.
  for (TableCell& c : outer.cells)
    c.bestWidth = 100;
  // Every existing cell left empty gets the single empty paragraph that a cell holds after
  // reading.
  for (TableCell& c : outer.cells) {
    if (c.exists && c.items.empty())
      c.items.push_back(textItem(QString(), 0, 0));
  }
  Item table;
  table.kind = ItemKind::Table;
  table.table = Boxed<Table>(outer);
  // Paragraphs before and after keep the table between text, so a round trip must also rebuild the
  // paragraphs around it.
  doc.items.push_back(textItem(QStringLiteral("before"), 0, 0));
  doc.items.push_back(table);
  doc.items.push_back(textItem(QStringLiteral("after"), 0, 0));
  syncUnicodeFlags(doc);

  const Document back = roundTrip(doc);
  EXPECT_EQ(describe(back.items, back.styles).join(QLatin1Char('\n')).toStdString(),
            describe(doc.items, doc.styles).join(QLatin1Char('\n')).toStdString());
}

TEST(RtfWriter, PicturesByClass)
{
  Document doc;
  const QByteArray png = pngBytes(8, 4);
  const QByteArray jpeg = pngBytes(6, 6, "JPEG");
  const QByteArray bmp = pngBytes(5, 5, "BMP");
  // The width is used for both width and height; zero means no explicit size.
  struct { const char* cls; QByteArray data; int width; } pictures[] = {
    {"TPNGObject", png, 0}, {"TJPEGImage", jpeg, 30}, {"TBitmap", bmp, 0}};
  for (const auto& p : pictures) {
    Item item;
    item.kind = ItemKind::Picture;
    item.picture = {QString::fromLatin1(p.cls), p.data};
    item.extras.width = p.width;
    item.extras.height = p.width;
    doc.items.push_back(item);
  }
  // Items 1 and 2 continue the first paragraph, so all three pictures share one paragraph. The
  // last one is also a link.
  doc.items[1].setContinuesParagraph();
  doc.items[2].setContinuesParagraph();
  doc.items[2].isLink = true;
  doc.items[2].tag = QStringLiteral("http://pic.example");
  const QByteArray rtf = rtfBytes(doc);
  // The PNG and the bitmap both come out as PNG, so there are two \pngblip entries; the JPEG keeps
  // \jpegblip.
  EXPECT_EQ(rtf.count("\\pngblip"), 2);
  EXPECT_EQ(rtf.count("\\jpegblip"), 1);
  // Only the JPEG has a size: the test expects 450 from an extent of 30, which is 15 twips per
  // unit for both goals.
  EXPECT_TRUE(rtf.contains("\\picwgoal450\\pichgoal450"));
  Document back;
  ASSERT_TRUE(readRtf(rtf, back).ok);
  ASSERT_EQ(back.items.size(), 3u);
  // The PNG and the JPEG come back with the same class and bytes.
  EXPECT_EQ(back.items[0].picture, doc.items[0].picture);
  EXPECT_EQ(back.items[1].picture, doc.items[1].picture);
  EXPECT_EQ(back.items[1].extras.width, 30);
  EXPECT_EQ(back.items[2].picture.className, QStringLiteral("TPNGObject")) << "a bitmap is written as PNG";
  // The converted bitmap still decodes at its original 5×5 size.
  EXPECT_EQ(QImage::fromData(back.items[2].picture.data).size(), QSize(5, 5));
  EXPECT_TRUE(back.items[2].isLink);
  EXPECT_EQ(back.items[2].tag, QStringLiteral("http://pic.example"));
}

TEST(RtfWriter, MetafilesWmfAsWmfEmfReported)
{
  Document doc;
  Item wmf;
  wmf.kind = ItemKind::Picture;
  // A 20-byte prefix, two zero checksum bytes, then a short body: 22 bytes before the body.
  QByteArray placeable = QByteArray::fromHex("d7cdc69a000000000000a0055002a00500000000");
  placeable += char(0);
  placeable += char(0); // checksum is not checked
  placeable += QByteArray::fromHex("010009000003000000000000000000");
  wmf.picture = {QStringLiteral("TMetafile"), placeable};
  doc.items.push_back(wmf);
  // An 88-byte buffer whose first byte is 1 and whose bytes 40 to 43 read " EMF". The writer emits
  // it as \emfblip and adds a warning naming EMF.
  QByteArray emf(88, 0);
  emf[0] = 1;
  emf.replace(40, 4, " EMF");
  Item emfItem = wmf;
  emfItem.picture.data = emf;
  emfItem.setContinuesParagraph();
  doc.items.push_back(emfItem);
  QStringList warnings;
  const QByteArray rtf = rtfBytes(doc, {}, &warnings);
  EXPECT_TRUE(rtf.contains("\\wmetafile8"));
  EXPECT_TRUE(rtf.contains("\\emfblip"));
  EXPECT_TRUE(warnings.join(QLatin1Char(' ')).contains(QStringLiteral("EMF")));
  Document back;
  ASSERT_TRUE(readRtf(rtf, back).ok);
  ASSERT_EQ(back.items.size(), 2u);
  // The first 22 bytes, the prefix and checksum built above, are not expected back as they were;
  // every byte after them is.
  EXPECT_EQ(back.items[0].picture.data.mid(22), placeable.mid(22));
  // The EMF data must survive byte for byte.
  EXPECT_EQ(back.items[1].picture.data, emf);
}

TEST(RtfWriter, LibreOfficeFixturesSurviveOurRoundTrip)
{
  for (const char* name : {"letter.rtf", "lists.rtf", "merges.rtf", "nested.rtf", "links.rtf", "scripts.rtf",
                           "pictures.rtf", "pn_lists.rtf", "uc.rtf", "ansicpg1251.rtf"}) {
    // Names the fixture in any failure message from this iteration.
    SCOPED_TRACE(name);
    Document doc;
    // Each fixture is read from the test data folder, written and read again. Its description must
    // match that of the first read.
    ASSERT_TRUE(readRtfFile(qv::test::dataPath(QStringLiteral("rtf/") + QLatin1String(name)), doc).ok);
    const Document back = roundTrip(doc);
    EXPECT_EQ(describe(back.items, back.styles).join(QLatin1Char('\n')).toStdString(),
              describe(doc.items, doc.styles).join(QLatin1Char('\n')).toStdString());
  }
}

TEST(RtfWriter, FileSaveIsAtomic)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("out.rtf"));
  Document doc;
  doc.items.push_back(textItem(QStringLiteral("saved"), 0, 0));
  ASSERT_TRUE(writeRtfFile(doc, path).ok);
  Document back;
  ASSERT_TRUE(readRtfFile(path, back).ok);
  EXPECT_EQ(back.items[0].text, QStringLiteral("saved"));
  // A folder that does not exist: failure with a reason, nothing written.
  const RtfWriteResult bad = writeRtfFile(doc, dir.filePath(QStringLiteral("missing/out.rtf")));
  EXPECT_FALSE(bad.ok);
  EXPECT_FALSE(bad.error.isEmpty());
  // The folder still holds only the first file, so the failed save left no partial or temporary
  // file behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.rtf")});
}
