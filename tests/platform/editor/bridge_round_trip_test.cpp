// Model → QTextDocument → model: unedited documents come back byte-exact; edits find or append styles.
#include "nativeformat/native_format.h"
#include "platform/editor/document_bridge.h"
#include "tests/nativeformat/sample_documents.h"
#include "tests/support/scoped_config_home.h"

#include <QDir>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace qv;

namespace {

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
  return rvf::saveDocumentBytes(out);
}

// The first item that differs, as JSON, so a failure names what the bridge lost.
std::string firstDifference(const doc::ItemList& a, const doc::ItemList& b)
{
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (!(a[i] == b[i])) {
      const std::string x = QJsonDocument(doc::itemsToJson({a[i]})).toJson(QJsonDocument::Compact).toStdString();
      const std::string y = QJsonDocument(doc::itemsToJson({b[i]})).toJson(QJsonDocument::Compact).toStdString();
      size_t at = 0;
      while (at < x.size() && at < y.size() && x[at] == y[at])
        ++at;
      const size_t from = at > 80 ? at - 80 : 0;
      return "item " + std::to_string(i) + ": …" + x.substr(from, 200) + " vs …" + y.substr(from, 200);
    }
  }
  if (b.empty() && !a.empty())
    return QJsonDocument(doc::itemsToJson(a)).toJson(QJsonDocument::Compact).toStdString();
  return a.size() == b.size() ? std::string("none") : "sizes " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
}

QByteArray fixture(const QString& name)
{
  return test::readFixture(test::dataPath(QStringLiteral("native/") + name));
}

} // namespace

TEST(BridgeRoundTrip, FixturesAreWrittenByteExact)
{
  const QStringList files = QDir(test::dataPath(QStringLiteral("native"))).entryList({QStringLiteral("*.qvd")});
  ASSERT_FALSE(files.isEmpty());
  for (const QString& name : files) {
    const QByteArray original = fixture(name);
    doc::Document loaded;
    ASSERT_TRUE(rvf::LoadDocumentStream(loaded, original).ok);
    doc::Document back;
    const QByteArray again = roundTrip(original, &back);
    EXPECT_EQ(again, rvf::saveDocumentBytes(loaded)) << name.toStdString();
    EXPECT_TRUE(back.items == loaded.items) << name.toStdString() << " " << firstDifference(back.items, loaded.items);
    EXPECT_EQ(back.styles, loaded.styles) << name.toStdString();
  }
}

TEST(BridgeRoundTrip, GeneratedDocumentsAreWrittenByteExact)
{
  const QByteArray jpg = test::readFixture(test::dataPath(QStringLiteral("native/tiny.jpg")));
  const QByteArray bmp = test::readFixture(test::dataPath(QStringLiteral("native/tiny.bmp")));
  for (int pages : {1, 3}) {
    doc::Document d = test::richDocument(pages, jpg, bmp);
    doc::syncUnicodeFlags(d);
    const QByteArray bytes = rvf::saveDocumentBytes(d);
    doc::Document back;
    EXPECT_TRUE(roundTrip(bytes, &back) == bytes) << pages << " " << firstDifference(back.items, d.items);
    EXPECT_TRUE(back.styles == d.styles);
  }
}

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
  d.items.push_back(doc::textItem(QString(), 1, 0, doc::ItemFlag::ContinuesParagraph));
  d.items.push_back(doc::textItem(QStringLiteral("z"), 1, 0, doc::ItemFlag::ContinuesParagraph));
  d.items.push_back(doc::textItem(QString(), 1, 0, doc::ItemFlag::StartsLine));
  doc::Item tagged = doc::textItem(QStringLiteral("x"), 1, 0, doc::ItemFlag::StartsNewPage);
  tagged.tag = QStringLiteral("with space");
  tagged.hint = QStringLiteral("tip");
  tagged.checkpoint = doc::Checkpoint{QStringLiteral("cp"), QStringLiteral("t"), true, false};
  d.items.push_back(tagged);
  doc::Item line;
  line.kind = doc::ItemKind::Line;
  line.styleNo = -1;
  line.lineWidth = 3;
  line.lineColor = doc::rgbColor(255, 0, 0);
  d.items.push_back(line);
  doc::Item inlineLine = line;
  inlineLine.setContinuesParagraph();
  d.items.push_back(doc::textItem(QStringLiteral("before"), 0, 0));
  d.items.push_back(inlineLine);
  d.endCheckpoint = doc::Checkpoint{QStringLiteral("end"), {}, false, true};
  d.properties = {QStringLiteral("HeaderText=h")};
  const QByteArray bytes = rvf::saveDocumentBytes(d);
  doc::Document back;
  EXPECT_TRUE(roundTrip(bytes, &back) == bytes) << firstDifference(back.items, d.items);
  ASSERT_EQ(back.items.size(), d.items.size());
}

TEST(BridgeEditing, TypedTextFindsOrAppendsStyles)
{
  doc::Document d = test::helloDocument();
  QTextDocument qt;
  editor::toQTextDocument(d, qt);
  QTextCursor c(&qt);
  c.movePosition(QTextCursor::End);
  c.insertText(QStringLiteral(" world")); // same formatting: same item, same style
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  c.insertText(QStringLiteral(" bold"), c.charFormat());
  c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 4);
  c.mergeCharFormat(bold);
  c.movePosition(QTextCursor::End);
  QTextCursor first(&qt);
  first.setPosition(1);
  c.insertText(QStringLiteral(" Ωμέγα"), first.charFormat()); // cp1252 cannot hold it
  const doc::Document back = editor::fromQTextDocument(qt);
  ASSERT_EQ(back.items.size(), 3u);
  EXPECT_EQ(back.items[0].text, QStringLiteral("Hello world "));
  EXPECT_EQ(back.items[0].styleNo, 0);
  EXPECT_EQ(back.items[1].text, QStringLiteral("bold"));
  ASSERT_EQ(back.styles.textStyles.size(), 3); // bold appended; the Greek text needed a Unicode style
  EXPECT_TRUE(back.styles.textStyles[back.items[1].styleNo].style & doc::FontStyle::Bold);
  EXPECT_TRUE(back.items[1].continuesParagraph());
  EXPECT_TRUE(back.styles.textStyles[back.items[2].styleNo].unicode);
  EXPECT_EQ(back.items[2].flags & doc::ItemFlag::UnicodeText, doc::ItemFlag::UnicodeText);
  // Undoing the bold finds the original style again instead of appending.
  QTextCursor all(&qt);
  all.setPosition(12);
  all.setPosition(16, QTextCursor::KeepAnchor);
  QTextCharFormat normal;
  normal.setFontWeight(QFont::Normal);
  all.mergeCharFormat(normal);
  const doc::Document plain = editor::fromQTextDocument(qt);
  ASSERT_EQ(plain.items.size(), 2u) << firstDifference(plain.items, {});
  EXPECT_EQ(plain.items[0].text, QStringLiteral("Hello world bold"));
  EXPECT_EQ(plain.items[0].styleNo, 0);
  EXPECT_EQ(plain.styles.textStyles.size(), 2);
}

TEST(BridgeEditing, PlainQtDocumentBecomesUnicodeItems)
{
  QTextDocument qt;
  QTextCursor c(&qt);
  c.insertText(QStringLiteral("first"));
  c.insertBlock();
  c.insertText(QStringLiteral("second\tafter"));
  const doc::Document back = editor::fromQTextDocument(qt);
  ASSERT_EQ(back.items.size(), 4u);
  EXPECT_EQ(back.items[1].text, QStringLiteral("second"));
  EXPECT_EQ(back.items[2].kind, doc::ItemKind::Tab);
  for (const doc::Item& it : back.items)
    EXPECT_TRUE(back.styles.textStyles[it.styleNo].unicode);
}
