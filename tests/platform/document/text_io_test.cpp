// Plain text: encoding detection (BOMs, UTF-16 without BOM, UTF-8, cp1252), lines to paragraphs with tab
// items, and writing paragraphs, lists and tables back as text.
#include "platform/document/text_io.h"

#include "support/scoped_config_home.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace qv::doc;

namespace {

QByteArray fixture(const char* name)
{
  // Reads a fixture from the text data folder. If the file cannot be opened the result is empty,
  // which the tests assert against.
  QFile f(qv::test::dataPath(QStringLiteral("text/") + QLatin1String(name)));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

struct EncodingCase {
  const char* file;
  TextEncoding encoding;
};

class TextEncodingFixtures : public ::testing::TestWithParam<EncodingCase> {};

// Each file holds the same text in a different encoding. Detection must name that encoding, and
// decoding must give the same paragraphs.
TEST_P(TextEncodingFixtures, DetectsAndDecodes)
{
  const QByteArray bytes = fixture(GetParam().file);
  ASSERT_FALSE(bytes.isEmpty());
  Document doc;
  const TextReadResult r = readPlainText(bytes, doc);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.encoding, GetParam().encoding);
  // Each paragraph ends with a newline in the output, including the last one.
  EXPECT_EQ(documentPlainText(doc), QStringLiteral("Grüße, €uro\nЖук\tзелёный\n"));
}

INSTANTIATE_TEST_SUITE_P(
  Files, TextEncodingFixtures,
  ::testing::Values(EncodingCase{"utf8.txt", TextEncoding::Utf8}, EncodingCase{"utf8_bom.txt", TextEncoding::Utf8Bom},
                    EncodingCase{"utf16le_bom.txt", TextEncoding::Utf16LE},
                    EncodingCase{"utf16be_bom.txt", TextEncoding::Utf16BE},
                    EncodingCase{"utf16le_nobom.txt", TextEncoding::Utf16LE},
                    EncodingCase{"utf16be_nobom.txt", TextEncoding::Utf16BE}),
  [](const auto& info) {
    std::string n = info.param.file;
    return n.substr(0, n.find('.'));
  });

TEST(TextIo, Cp1252BytesAreAnsi)
{
  // The cp1252 fixture has no BOM, and the test expects it to be detected as ANSI.
  const QByteArray bytes = fixture("cp1252.txt");
  Document doc;
  const TextReadResult r = readPlainText(bytes, doc);
  EXPECT_EQ(r.encoding, TextEncoding::Ansi);
  EXPECT_EQ(documentPlainText(doc), QStringLiteral("Grüße, €uro – “quoted”\n"));
  Document cyrillic;
  TextReadOptions options;
  // The code page in the options decides how ANSI bytes are read: with 1251 these three bytes must
  // give "Жук".
  options.ansiCodePage = 1251;
  readPlainText("\xC6\xF3\xEA", cyrillic, options);
  EXPECT_EQ(documentPlainText(cyrillic), QStringLiteral("Жук\n"));
}

TEST(TextIo, HtmlBytesDecodeByBomDeclarationOrContent)
{
  // Encodes the text with the codec of that name, e.g. windows-1251 or Shift_JIS.
  auto encoded = [](const char* codec, const QString& text) {
    QStringEncoder e(codec);
    return QByteArray(e(text));
  };
  auto page = [](const QByteArray& head, const QByteArray& body) {
    return "<html><head>" + head + "</head><body>" + body + "</body></html>";
  };
  const QString zhuk = QStringLiteral("Жук");
  const QString nihon = QStringLiteral("日本語");
  const QByteArray cp1251 = encoded("windows-1251", zhuk), koi8 = encoded("KOI8-R", zhuk);
  const QByteArray sjis = encoded("Shift_JIS", nihon);
  const QByteArray utf16 = encoded("UTF-16LE", QStringLiteral("<p>meta charset=utf-8 Жук</p>"));
  // Each case must decode to text containing the expected string. A declaration or BOM picks the
  // charset; without one, the content decides. A charset of UTF-8 that the bytes break either
  // falls back to ANSI or turns only the bad byte into U+FFFD, as the cases state.
  const struct {
    const char* name;
    QByteArray bytes;
    QString expected; // contained in the decoded text
  } cases[] = {
    {"meta charset", page("<meta charset=\"windows-1251\">", cp1251), zhuk},
    {"byte the declared charset leaves undefined", page("<meta charset=shift_jis>", sjis + "\xFF" + sjis), nihon},
    {"http-equiv", page("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\">", koi8), zhuk},
    {"undeclared UTF-8", page("", zhuk.toUtf8()), zhuk},
    {"undeclared ANSI", page("", "Gr\xFC\xDF" "e"), QStringLiteral("Grüße")},
    {"declared UTF-8, bytes are not", page("<meta charset=utf-8>", "Gr\xFC\xDF" "e"), QStringLiteral("Grüße")},
    {"declared UTF-8 with one bad byte", page("<meta charset=utf-8>", zhuk.toUtf8() + " Gr\xC3\xBC\xFF\xC3\x9F" "e"),
     QStringLiteral("Жук Grü\uFFFDße")},
    {"undeclared UTF-8 with one bad byte", page("", "caf\xC3\xA9 \xE9t\xC3\xA9"), QStringLiteral("café \uFFFDté")},
    {"unknown charset", page("<meta charset=x-nonesuch>", zhuk.toUtf8()), zhuk},
    {"UTF-8 BOM over a declaration", "\xEF\xBB\xBF" + page("<meta charset=windows-1251>", zhuk.toUtf8()), zhuk},
    {"UTF-16 without BOM", utf16, zhuk},
  };
  for (const auto& c : cases) {
    // 1252 is the code page the undeclared ANSI cases are read with.
    const QString text = decodeHtmlBytes(c.bytes, 1252);
    EXPECT_TRUE(text.contains(c.expected)) << c.name << ": " << text.toStdString();
  }
}

TEST(TextIo, LinesBecomeParagraphsWithTabItems)
{
  Document doc;
  // LF, CRLF and lone CR all end a line, and a final newline adds no empty paragraph. The result
  // is a, tab, b | empty | c | d.
  ASSERT_TRUE(readPlainText("a\tb\r\n\r\nc\rd\n", doc).ok);
  // a, tab, b | empty | c | d
  ASSERT_EQ(doc.items.size(), 6u);
  EXPECT_EQ(doc.items[1].kind, ItemKind::Tab);
  // A tab continues its line's paragraph; the empty line starts one of its own.
  EXPECT_TRUE(doc.items[1].continuesParagraph());
  EXPECT_EQ(doc.items[3].text, QString());
  EXPECT_FALSE(doc.items[3].continuesParagraph());
  for (const Item& item : doc.items) {
    EXPECT_EQ(item.paraNo, 0);
    EXPECT_EQ(item.styleNo, 0);
  }
  // The first item is flagged UnicodeText even though its text is plain ASCII.
  EXPECT_TRUE(doc.items[0].flags & ItemFlag::UnicodeText);
  Document empty;
  // Empty input is a successful read with no items.
  ASSERT_TRUE(readPlainText("", empty).ok);
  EXPECT_TRUE(empty.items.empty());
}

TEST(TextIo, WritesParagraphsListsAndTables)
{
  Document doc;
  // The last line has no newline, yet the expected output ends "last" with one.
  ASSERT_TRUE(readPlainText("first\tcol\n\nlast", doc).ok);
  Table t(2, 2);
  t.cell(0, 0).items.push_back(textItem(QStringLiteral("a"), 0, 0));
  t.cell(0, 0).items.push_back(textItem(QStringLiteral("a2"), 0, 0));
  t.cell(0, 1).items.push_back(textItem(QStringLiteral("b"), 0, 0));
  t.cell(1, 1).items.push_back(textItem(QStringLiteral("d"), 0, 0));
  Item table;
  table.kind = ItemKind::Table;
  table.table = Boxed<Table>(t);
  doc.items.push_back(table);
  TRVListInfo list;
  TRVListLevel level;
  level.listType = ListType::Decimal;
  level.formatStringW = QStringLiteral("%0:s.");
  list.levels.append(level);
  doc.styles.listStyles.append(list);
  for (int i = 0; i < 2; ++i) {
    Item marker;
    marker.kind = ItemKind::Marker;
    doc.items.push_back(marker);
    doc.items.push_back(textItem(QStringLiteral("item"), 0, 0, ItemFlag::ContinuesParagraph));
  }
  // Each table row becomes one line with its cells separated by tabs. Cell (0,0)'s two paragraphs
  // are split by a newline, and the empty cell (1,0) leaves only the tab before "d". The markers
  // write "1." and "2." from the format string, each followed by a tab.
  const QString expected = QStringLiteral("first\tcol\n\nlast\na\na2\tb\n\td\n1.\titem\n2.\titem\n");
  EXPECT_EQ(documentPlainText(doc), expected);
  // By default the bytes are UTF-8 with LF newlines.
  EXPECT_EQ(plainTextBytes(doc), expected.toUtf8());
  TextWriteOptions crlf;
  crlf.newline = "\r\n";
  // With a CRLF newline, every newline in the output becomes CRLF, table rows included.
  EXPECT_EQ(plainTextBytes(doc, crlf), QString(expected).replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toUtf8());
  TextWriteOptions bom;
  bom.encoding = TextEncoding::Utf8Bom;
  EXPECT_TRUE(plainTextBytes(doc, bom).startsWith("\xEF\xBB\xBF" "first"));
}

TEST(TextIo, RoundTripThroughEveryEncoding)
{
  Document doc;
  ASSERT_TRUE(readPlainText(QStringLiteral("Grüße\t€\n\nЖук 你好\n").toUtf8(), doc).ok);
  // Each encoding must be detected again on reading, and the items must come back equal. ANSI is
  // not among them.
  for (TextEncoding e : {TextEncoding::Utf8, TextEncoding::Utf8Bom, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
    TextWriteOptions options;
    options.encoding = e;
    Document back;
    const TextReadResult r = readPlainText(plainTextBytes(doc, options), back);
    EXPECT_EQ(r.encoding, e);
    EXPECT_EQ(back.items, doc.items);
  }
}

TEST(TextIo, FileSaveIsAtomic)
{
  QTemporaryDir dir;
  Document doc;
  readPlainText("hello\n", doc);
  const QString path = dir.filePath(QStringLiteral("a.txt"));
  QString error;
  // The bool result reports success and the error string gives the reason on failure. A save into
  // a folder that does not exist must fail with a reason.
  ASSERT_TRUE(writePlainTextFile(doc, path, {}, &error)) << qPrintable(error);
  Document back;
  ASSERT_TRUE(readPlainTextFile(path, back).ok);
  EXPECT_EQ(back.items, doc.items);
  EXPECT_FALSE(writePlainTextFile(doc, dir.filePath(QStringLiteral("no/a.txt")), {}, &error));
  EXPECT_FALSE(error.isEmpty());
}
