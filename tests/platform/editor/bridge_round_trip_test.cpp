// Model → QTextDocument → model: unedited documents come back byte-exact; edits find or append styles.
#include "nativeformat/native_format.h"
#include "platform/editor/document_bridge.h"
#include "tests/nativeformat/sample_documents.h"
#include "tests/support/scoped_config_home.h"

#include <QDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Runs bytes through the whole chain: load into a model, fill a QTextDocument from it, read a
// model back out, save. When back is given, it receives the read-back model so the caller can
// compare items and styles. A load failure is only an EXPECT, so the chain still runs on whatever
// the model holds and the comparison that follows fails too.
QByteArray roundTrip(const QByteArray& bytes, doc::Document* back = nullptr)
{
  doc::Document d;
  const rvf::ReadResult r = rvf::LoadDocumentStream(d, bytes);
  EXPECT_TRUE(r.ok) << r.error.toStdString();
  QTextDocument qt;
  editor::toQTextDocument(d, qt);
  doc::Document out = editor::fromQTextDocument(qt);
  if (back)
    *back = out;
  // Saving the read-back model is what makes byte-exact comparisons possible: callers compare
  // these bytes with the bytes the unbridged model saves to.
  return rvf::saveDocumentBytes(out);
}

// The first item that differs, as JSON, so a failure names what the bridge lost.
std::string firstDifference(const doc::ItemList& a, const doc::ItemList& b)
{
  // Only the common prefix of the two lists is scanned. At the first unequal pair, both items are
  // serialised on their own as compact JSON.
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (!(a[i] == b[i])) {
      const std::string x = QJsonDocument(doc::itemsToJson({a[i]})).toJson(QJsonDocument::Compact).toStdString();
      const std::string y = QJsonDocument(doc::itemsToJson({b[i]})).toJson(QJsonDocument::Compact).toStdString();
      // Finds the first character where the two JSON strings part, so the message can centre on
      // it.
      size_t at = 0;
      while (at < x.size() && at < y.size() && x[at] == y[at])
        ++at;
      // Shows up to 200 characters starting 80 before the split, clamped at 0. Example: a split at
      // 150 gives from = 70, so both excerpts cover characters 70 to 269.
      const size_t from = at > 80 ? at - 80 : 0;
      return "item " + std::to_string(i) + ": …" + x.substr(from, 200) + " vs …" + y.substr(from, 200);
    }
  }
  // When b is empty, as in firstDifference(back.items, {}), the whole of a is dumped so the
  // failure shows what the bridge produced.
  if (b.empty() && !a.empty())
    return QJsonDocument(doc::itemsToJson(a)).toJson(QJsonDocument::Compact).toStdString();
  // Equal prefixes leave only a size mismatch to report; "none" means the lists are equal.
  return a.size() == b.size() ? std::string("none") : "sizes " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
}

// Fixture names are relative to the test data's native directory.
QByteArray fixture(const QString& name)
{
  return test::readFixture(test::dataPath(QStringLiteral("native/") + name));
}

} // namespace

// Every .qvd fixture is checked, so a new file in the directory joins this test without a code
// change.
TEST(BridgeRoundTrip, FixturesAreWrittenByteExact)
{
  const QStringList files = QDir(test::dataPath(QStringLiteral("native"))).entryList({QStringLiteral("*.qvd")});
  // Without this, an empty or misplaced data directory would pass with nothing checked.
  ASSERT_FALSE(files.isEmpty());
  for (const QString& name : files) {
    const QByteArray original = fixture(name);
    doc::Document loaded;
    // The reference is the directly loaded model saved again, not the original file bytes. A
    // difference then points at the bridge, not at the writer.
    ASSERT_TRUE(rvf::LoadDocumentStream(loaded, original).ok);
    doc::Document back;
    const QByteArray again = roundTrip(original, &back);
    EXPECT_EQ(again, rvf::saveDocumentBytes(loaded)) << name.toStdString();
    // Item lists have no printer, so firstDifference supplies the failure message.
    EXPECT_TRUE(back.items == loaded.items) << name.toStdString() << " " << firstDifference(back.items, loaded.items);
    EXPECT_EQ(back.styles, loaded.styles) << name.toStdString();
  }
}

TEST(BridgeRoundTrip, GeneratedDocumentsAreWrittenByteExact)
{
  // Picture payloads that richDocument embeds in the generated documents.
  const QByteArray jpg = test::readFixture(test::dataPath(QStringLiteral("native/tiny.jpg")));
  const QByteArray bmp = test::readFixture(test::dataPath(QStringLiteral("native/tiny.bmp")));
  // Both a single-page and a multi-page document are generated.
  for (int pages : {1, 3}) {
    doc::Document d = test::richDocument(pages, jpg, bmp);
    // Flags are synced before saving, so the reference bytes already hold whatever
    // syncUnicodeFlags sets, and the bridge must reproduce them.
    doc::syncUnicodeFlags(d);
    const QByteArray bytes = rvf::saveDocumentBytes(d);
    doc::Document back;
    // Here the reference is the saved bytes themselves, since the document never came from a file.
    EXPECT_TRUE(roundTrip(bytes, &back) == bytes) << pages << " " << firstDifference(back.items, d.items);
    EXPECT_TRUE(back.styles == d.styles);
  }
}

// Hand-built items that a plain text round trip could merge, drop or reorder.
TEST(BridgeRoundTrip, EdgeItemsSurvive)
{
  doc::Document d;
  d.styles = test::exampleStyleSheet();
  doc::TFontInfo ansi;
  ansi.styleName = QStringLiteral("Ansi");
  d.styles.textStyles.append(ansi);
  d.styles.textStyles.append(ansi); // an unused duplicate keeps its place
  // Two equal neighbouring runs, a text tab, an empty run in the middle, a line start with nothing after it.
  d.items.push_back(doc::textItem(QStringLiteral("one"), 1, 0));
  d.items.push_back(doc::textItem(QStringLiteral("two"), 1, 0, doc::ItemFlag::ContinuesParagraph));
  d.items.push_back(doc::textItem(QStringLiteral("a\tb"), 1, 0, doc::ItemFlag::ContinuesParagraph));
  // An empty run between two non-empty runs of the same style must stay a separate item.
  d.items.push_back(doc::textItem(QString(), 1, 0, doc::ItemFlag::ContinuesParagraph));
  d.items.push_back(doc::textItem(QStringLiteral("z"), 1, 0, doc::ItemFlag::ContinuesParagraph));
  // A line start with empty text must not vanish or fold into the next item.
  d.items.push_back(doc::textItem(QString(), 1, 0, doc::ItemFlag::StartsLine));
  // A page break carrying a tag with a space, a hint and a checkpoint exercises the item's
  // optional fields together.
  doc::Item tagged = doc::textItem(QStringLiteral("x"), 1, 0, doc::ItemFlag::StartsNewPage);
  tagged.tag = QStringLiteral("with space");
  tagged.hint = QStringLiteral("tip");
  tagged.checkpoint = doc::Checkpoint{QStringLiteral("cp"), QStringLiteral("t"), true, false};
  d.items.push_back(tagged);
  // A line item has no text style, hence styleNo -1. Its width and colour must come back
  // unchanged.
  doc::Item line;
  line.kind = doc::ItemKind::Line;
  line.styleNo = -1;
  line.lineWidth = 3;
  line.lineColor = doc::rgbColor(255, 0, 0);
  d.items.push_back(line);
  // The same line again, but inside a paragraph after a text run of style 0 instead of on its own.
  doc::Item inlineLine = line;
  inlineLine.setContinuesParagraph();
  d.items.push_back(doc::textItem(QStringLiteral("before"), 0, 0));
  d.items.push_back(inlineLine);
  // Document-level data outside the item list is also part of the saved bytes.
  d.endCheckpoint = doc::Checkpoint{QStringLiteral("end"), {}, false, true};
  d.properties = {QStringLiteral("HeaderText=h")};
  const QByteArray bytes = rvf::saveDocumentBytes(d);
  doc::Document back;
  EXPECT_TRUE(roundTrip(bytes, &back) == bytes) << firstDifference(back.items, d.items);
  // Equal counts are checked separately, so a failure shows whether items were lost or merely
  // changed.
  ASSERT_EQ(back.items.size(), d.items.size());
}

// Starts from the hello document. Appending " world bold" gives "Hello world bold", where "bold"
// spans positions 12 to 16: "Hello" is 0–4, the space is 5, "world" is 6–10, the space is 11.
TEST(BridgeEditing, TypedTextFindsOrAppendsStyles)
{
  doc::Document d = test::helloDocument();
  QTextDocument qt;
  editor::toQTextDocument(d, qt);
  QTextCursor c(&qt);
  c.movePosition(QTextCursor::End);
  c.insertText(QStringLiteral(" world bold")); // same formatting: same item, same style
  QTextCursor word(&qt);
  word.setPosition(12);
  word.setPosition(16, QTextCursor::KeepAnchor);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  word.mergeCharFormat(bold);
  doc::Document back = editor::fromQTextDocument(qt);
  // One unchanged run plus one bold run. The appended text joins the first item because its format
  // is unchanged.
  ASSERT_EQ(back.items.size(), 2u) << firstDifference(back.items, {});
  EXPECT_EQ(back.items[0].text, QStringLiteral("Hello world "));
  EXPECT_EQ(back.items[0].styleNo, 0);
  EXPECT_EQ(back.items[1].text, QStringLiteral("bold"));
  // No existing style is bold, so reading back adds one after the original style at index 0.
  ASSERT_EQ(back.styles.textStyles.size(), 2); // bold appended
  EXPECT_TRUE(back.styles.textStyles[1].style & doc::FontStyle::Bold);
  EXPECT_TRUE(back.items[1].continuesParagraph());
  // Taking the bold away again finds the original style instead of appending.
  QTextCharFormat normal;
  normal.setFontWeight(QFont::Normal);
  word.mergeCharFormat(normal);
  back = editor::fromQTextDocument(qt);
  ASSERT_EQ(back.items.size(), 1u);
  EXPECT_EQ(back.items[0].styleNo, 0);
  EXPECT_EQ(back.styles.textStyles.size(), 1);
  // Text the ANSI style's code page cannot hold moves to a Unicode style.
  c.movePosition(QTextCursor::End);
  c.insertText(QStringLiteral(" Ωμέγα"));
  back = editor::fromQTextDocument(qt);
  ASSERT_EQ(back.items.size(), 1u);
  // Both the item's style and the item's own UnicodeText flag must agree that the text is Unicode.
  EXPECT_TRUE(back.styles.textStyles[back.items[0].styleNo].unicode);
  EXPECT_EQ(back.items[0].flags & doc::ItemFlag::UnicodeText, doc::ItemFlag::UnicodeText);
}

// A QTextDocument built without any model has no style table behind it, so every style comes from
// reading back.
TEST(BridgeEditing, PlainQtDocumentBecomesUnicodeItems)
{
  QTextDocument qt;
  QTextCursor c(&qt);
  c.insertText(QStringLiteral("first"));
  c.insertBlock();
  c.insertText(QStringLiteral("second\tafter"));
  const doc::Document back = editor::fromQTextDocument(qt);
  // Four items: "first", then the second block split around the tab into "second", a Tab item and
  // "after".
  ASSERT_EQ(back.items.size(), 4u);
  EXPECT_EQ(back.items[1].text, QStringLiteral("second"));
  EXPECT_EQ(back.items[2].kind, doc::ItemKind::Tab);
  // Every style created for plain Qt text is a Unicode style.
  for (const doc::Item& it : back.items)
    EXPECT_TRUE(back.styles.textStyles[it.styleNo].unicode);
}

// Enter in a numbered item copies the block's format, marker and all, into the new paragraph. The new item
// must continue the list, not restart it or carry the first item's checkpoint.
TEST(BridgeEditing, EnterInListItemContinuesTheList)
{
  // A one-level decimal list whose first item restarts numbering at 5 and carries a checkpoint.
  doc::Document d;
  d.styles = doc::defaultStyleSheet();
  doc::TRVListInfo list;
  doc::TRVListLevel level;
  level.listType = doc::ListType::Decimal;
  list.levels = {level};
  d.styles.listStyles.append(list);
  // A marker has no text style, hence styleNo -1.
  doc::Item marker;
  marker.kind = doc::ItemKind::Marker;
  marker.styleNo = -1;
  marker.reset = true;
  marker.startFrom = 5;
  marker.checkpoint = doc::Checkpoint{QStringLiteral("first"), {}, false, false};
  d.items.push_back(marker);
  d.items.push_back(doc::textItem(QStringLiteral("five"), 0, 0, doc::ItemFlag::ContinuesParagraph));
  // The list must first survive an unedited round trip, so a later failure is due to the edit
  // alone.
  const QByteArray unedited = rvf::saveDocumentBytes(d);
  ASSERT_EQ(roundTrip(unedited), unedited);

  QTextDocument qt;
  editor::toQTextDocument(d, qt);
  QTextCursor c(&qt);
  c.movePosition(QTextCursor::End);
  // insertBlock at the end is what Enter does: the new block takes a copy of the current block's
  // format.
  c.insertBlock();
  c.insertText(QStringLiteral("six"));
  const doc::Document back = editor::fromQTextDocument(qt);
  std::vector<doc::Item> markers;
  for (const doc::Item& it : back.items)
    if (it.kind == doc::ItemKind::Marker)
      markers.push_back(it);
  // The copied format must yield a second marker, not a plain paragraph.
  ASSERT_EQ(markers.size(), 2u) << firstDifference(back.items, d.items);
  // The first marker keeps its own restart, start number and checkpoint.
  EXPECT_TRUE(markers[0].reset);
  EXPECT_EQ(markers[0].startFrom, 5);
  ASSERT_TRUE(markers[0].checkpoint.has_value());
  // The copy must drop the restart and checkpoint but stay in the same list, so numbering
  // continues at 6.
  EXPECT_FALSE(markers[1].reset);
  EXPECT_FALSE(markers[1].checkpoint.has_value());
  EXPECT_EQ(markers[1].listNo, markers[0].listNo);
}

namespace {

// Counts the QTextTable frames on the deepest path below frame. Each table adds 1 to the deepest
// count of its own child frames; other frames add 0, so cell frames between tables do not inflate
// the count.
int deepestQtTable(const QTextFrame* frame)
{
  int deepest = 0;
  for (const QTextFrame* child : frame->childFrames())
    deepest = std::max(deepest, (qobject_cast<const QTextTable*>(child) ? 1 : 0) + deepestQtTable(child));
  return deepest;
}

} // namespace

// Qt lays a cell out more than once per table around it: deeper tables reach Qt as their cells' paragraphs, in
// order, and the editor's document is read back with every word.
TEST(BridgeTables, TablesBeyondTheLaidOutDepthBecomeParagraphs)
{
  using namespace qv::doc;
  // One model exactly at the nesting limit and one five levels past it.
  for (const int levels : {kLaidOutTableNesting, kLaidOutTableNesting + 5}) {
    Document d;
    // Each new table goes into the first cell of the previous one, so the nesting grows by one
    // level per pass.
    ItemList* into = &d.items;
    for (int level = 1; level <= levels; ++level) {
      Item table;
      table.kind = ItemKind::Table;
      table.table = Boxed<Table>(Table(1, 2));
      table.table->cell(0, 0).items.push_back(textItem(QStringLiteral("level%1").arg(level), 0, 0));
      table.table->cell(0, 1).items.push_back(textItem(QStringLiteral("beside%1").arg(level), 0, 0));
      into->push_back(std::move(table));
      // The pointer into back() stays usable because the outer list is not appended to again once
      // the loop descends.
      into = &into->back().table->cell(0, 0).items;
    }
    QTextDocument qt;
    qv::editor::toQTextDocument(d, qt);
    // However deep the model, Qt receives exactly kLaidOutTableNesting tables.
    EXPECT_EQ(deepestQtTable(qt.rootFrame()), kLaidOutTableNesting) << levels;
    const QString text = qt.toPlainText();
    // Deeper levels flattened into paragraphs must keep their order, so each level's text is found
    // after the previous one.
    qsizetype at = text.indexOf(QStringLiteral("level%1").arg(kLaidOutTableNesting));
    for (int level = kLaidOutTableNesting + 1; level <= levels; ++level) {
      const qsizetype next = text.indexOf(QStringLiteral("level%1").arg(level));
      EXPECT_GT(next, at) << level;
      at = next;
    }
    // The second cell of every level, flattened or not, must still be in the text.
    for (int level = 1; level <= levels; ++level)
      EXPECT_TRUE(text.contains(QStringLiteral("beside%1").arg(level))) << level;
    const Document back = qv::editor::fromQTextDocument(qt);
    // Whatever was flattened, reading back gives one top-level item, the outermost table.
    EXPECT_EQ(back.items.size(), 1u);
  }
}
