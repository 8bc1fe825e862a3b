// Documents from other word processors (tests/data/rtf/fidelity: RTF that LibreOffice wrote, and RTF written by
// hand the way Word writes it; tests/data/README.md says how each was made) as `quorvale-cli dump` and `convert`
// give them: fonts and sizes of runs, bold, italic and underline, headings, list levels and numbers, tables with
// their cells' text, pictures, links and the page. Printed with `quorvale-cli print`, each sets its text in the
// fonts of LibreOffice's print of the same document, on the same paper, with about as many pages.
#include "platform/pdfread/pdf_words.h"
#include "support/cli_runner.h"
#include "support/scoped_config_home.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSizeF>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using qv::test::runCli;

namespace {

// The bits combine, e.g. Bold | Italic = 3, and are compared with the low three bits of a text
// style's "style" value.
enum Look : int { Plain = 0, Bold = 1, Italic = 2, Underline = 4 };

// The first text item whose text contains `text` is checked, so a substring occurring earlier
// picks that earlier item.
struct ExpectedRun {
  const char* text; // contained in one text item
  const char* font;
  int size;
  int look;
};

// Row and column count from 0. A span of 2 in colSpan, as in {3, 0, "Total…", 2}, makes the cell
// cover two columns.
struct Cell {
  int row, col;
  const char* text; // the cell's paragraphs joined by "\n"
  int colSpan = 1, rowSpan = 1;
};

// `cells` lists only the cells checked; cells not listed are not checked.
struct TableShape {
  int rows, cols;
  std::vector<Cell> cells;
};

struct Link {
  const char* text;
  const char* target;
};

// An empty listLevels, tables, pictures or links means none may occur, since those are compared in
// full. An empty runs, headings or pageLines checks nothing, and a null text skips the text
// export.
struct FidelityCase {
  const char* file;
  std::vector<ExpectedRun> runs;
  std::vector<std::pair<const char*, int>> headings; // paragraph text → heading level
  const char* text = nullptr;                         // the whole text export, list numbers included
  std::vector<int> listLevels;                        // of the markers, in order
  std::vector<TableShape> tables;
  std::vector<const char*> pictures; // classes, in order
  std::vector<Link> links;
  QStringList pageLines; // document properties the page became
};

// Resolves a file name under the rtf/fidelity test data.
QString fixture(const char* file)
{
  return qv::test::dataPath(QStringLiteral("rtf/fidelity/") + QLatin1String(file));
}

// The parsed JSON of `quorvale-cli dump`. Items name their styles by index: "style" into
// textStyles and "para" into paraStyles.
struct Dump {
  QJsonObject doc;
  QJsonArray textStyles, paraStyles;

  // Every item of the document, cells' items after their table's, in document order.
  void collect(const QJsonArray& items, QList<QJsonObject>& out) const
  {
    // Depth first: a table item is appended before its cells' items, and a nested table's cells
    // follow that table in turn.
    for (const QJsonValue& v : items) {
      const QJsonObject item = v.toObject();
      out.append(item);
      for (const QJsonValue& cell : item.value("cells").toArray())
        collect(cell.toObject().value("items").toArray(), out);
    }
  }
  QList<QJsonObject> allItems() const
  {
    QList<QJsonObject> out;
    collect(doc.value("items").toArray(), out);
    return out;
  }
};

// A failed dump is recorded, and the test goes on with an empty object.
Dump dump(const char* file)
{
  const auto r = runCli({"dump", fixture(file)});
  EXPECT_EQ(r.exitCode, 0) << r.err.constData();
  Dump d;
  d.doc = r.json().object();
  d.textStyles = d.doc.value("textStyles").toArray();
  d.paraStyles = d.doc.value("paraStyles").toArray();
  return d;
}

// The text of items from `at` on up to the end of their paragraph.
QString paragraphText(const QJsonArray& items, qsizetype at)
{
  // The item at `at` is always taken. After it, any item whose flags lack bit 1 starts a new
  // paragraph and ends the text.
  QString text;
  for (qsizetype i = at; i < items.size(); ++i) {
    const QJsonObject item = items[i].toObject();
    if (i > at && !(item.value("flags").toInt() & 1))
      break;
    text += item.value("text").toString();
  }
  return text;
}

QString cellText(const QJsonArray& items)
{
  // Each item lacking flag bit 1 opens a paragraph, joined with "\n": items A(0), B(1), C(0) give
  // "AB\nC".
  QStringList paragraphs;
  for (qsizetype i = 0; i < items.size(); ++i) {
    if (!(items[i].toObject().value("flags").toInt() & 1))
      paragraphs << paragraphText(items, i);
  }
  return paragraphs.join('\n');
}

class RtfFidelity : public ::testing::TestWithParam<FidelityCase> {};

TEST_P(RtfFidelity, ReadsWhatTheFileHolds)
{
  const FidelityCase& c = GetParam();
  const Dump d = dump(c.file);
  const QList<QJsonObject> items = d.allItems();

  for (const ExpectedRun& run : c.runs) {
    // Picks the first text item containing the run's text.
    const auto found = std::find_if(items.begin(), items.end(), [&](const QJsonObject& item) {
      return item.value("kind") == "text" && item.value("text").toString().contains(QString::fromUtf8(run.text));
    });
    ASSERT_NE(found, items.end()) << run.text;
    const QJsonObject style = d.textStyles[found->value("style").toInt()].toObject();
    EXPECT_EQ(style.value("fontName").toString(), run.font) << run.text;
    EXPECT_EQ(style.value("size").toInt(), run.size) << run.text;
    // & 7 keeps the Bold, Italic and Underline bits and drops any others.
    EXPECT_EQ(style.value("style").toInt() & 7, run.look) << run.text;
  }

  // A heading must match one item's whole text. Level 0 means the paragraph style's name must not
  // start with "heading" in any case.
  for (const auto& [text, level] : c.headings) {
    const auto found = std::find_if(items.begin(), items.end(), [&](const QJsonObject& item) {
      return item.value("text").toString() == QString::fromUtf8(text);
    });
    ASSERT_NE(found, items.end()) << text;
    const QString name = d.paraStyles[found->value("para").toInt()].toObject().value("name").toString();
    if (level > 0)
      EXPECT_EQ(name, QStringLiteral("heading %1").arg(level)) << text;
    else
      EXPECT_FALSE(name.startsWith(QLatin1String("heading"), Qt::CaseInsensitive)) << text << ": " << name.toStdString();
  }

  std::vector<int> levels;
  QList<QJsonObject> tables, pictures;
  QList<std::pair<QString, QString>> links;
  // One pass sorts items by kind. A text item with a non-empty "tag" counts as a link whose target
  // is that tag.
  for (const QJsonObject& item : items) {
    const QString kind = item.value("kind").toString();
    if (kind == "marker")
      levels.push_back(item.value("level").toInt());
    else if (kind == "table")
      tables.append(item);
    else if (kind == "picture")
      pictures.append(item);
    else if (kind == "text" && !item.value("tag").toString().isEmpty())
      links.append({item.value("text").toString(), item.value("tag").toString()});
  }
  // Marker levels must match in order, e.g. lo_lists' nested a and b sit at level 1 among level-0
  // markers.
  EXPECT_EQ(levels, c.listLevels);

  // The ASSERT stops before tables[t] could be indexed past the end.
  ASSERT_EQ(tables.size(), qsizetype(c.tables.size()));
  for (size_t t = 0; t < c.tables.size(); ++t) {
    const TableShape& shape = c.tables[t];
    EXPECT_EQ(tables[t].value("rows").toInt(), shape.rows) << "table " << t;
    EXPECT_EQ(tables[t].value("cols").toInt(), shape.cols) << "table " << t;
    const QJsonArray cells = tables[t].value("cells").toArray();
    for (const Cell& expected : shape.cells) {
      // Cells are found by row and column, not by array position, so positions a merged cell
      // covers need not appear.
      const auto cell = std::find_if(cells.begin(), cells.end(), [&](const QJsonValue& v) {
        return v.toObject().value("row").toInt() == expected.row && v.toObject().value("col").toInt() == expected.col;
      });
      ASSERT_NE(cell, cells.end()) << "cell " << expected.row << "," << expected.col;
      const QJsonObject o = cell->toObject();
      EXPECT_EQ(cellText(o.value("items").toArray()), QString::fromUtf8(expected.text))
          << "cell " << expected.row << "," << expected.col;
      EXPECT_EQ(o.value("colSpan").toInt(), expected.colSpan) << "cell " << expected.row << "," << expected.col;
      EXPECT_EQ(o.value("rowSpan").toInt(), expected.rowSpan) << "cell " << expected.row << "," << expected.col;
    }
  }

  ASSERT_EQ(pictures.size(), qsizetype(c.pictures.size()));
  for (size_t p = 0; p < c.pictures.size(); ++p)
    EXPECT_EQ(pictures[p].value("pictureClass").toString(), c.pictures[p]);

  ASSERT_EQ(links.size(), qsizetype(c.links.size()));
  for (size_t l = 0; l < c.links.size(); ++l) {
    EXPECT_EQ(links[l].first, QString::fromUtf8(c.links[l].text));
    EXPECT_EQ(links[l].second, QString::fromUtf8(c.links[l].target));
  }

  // Each expected page line must be among the properties, in any order; extra properties are
  // allowed.
  QStringList properties;
  for (const QJsonValue& v : d.doc.value("properties").toArray())
    properties << v.toString();
  for (const QString& line : c.pageLines)
    EXPECT_TRUE(properties.contains(line)) << line.toStdString() << " in " << properties.join(' ').toStdString();

  // The text export must match exactly, including list numbers, tabs between cells and the final
  // line break.
  if (c.text) {
    QTemporaryDir dir;
    const QString out = dir.filePath("out.txt");
    const auto r = runCli({"convert", fixture(c.file), out});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QString::fromUtf8(c.text));
  }
}

// Row 3's first cell spans two columns, so the text export shows two tabs before "16".
const Cell kLoTableCells[] = {
    {0, 0, "Name"},
    {0, 1, "Notes"},
    {1, 1, "First line of notes.\nSecond line of notes.\nThird line of notes."},
    {1, 2, "4"},
    {2, 0, "Gadget"},
    {2, 1, "Short note."},
    {3, 0, "Total across two columns", 2},
    {3, 2, "16"},
};

// Each case fills members in declaration order, and trailing members take their defaults.
INSTANTIATE_TEST_SUITE_P(
    Files, RtfFidelity,
    ::testing::Values(
        FidelityCase{"lo_fonts.rtf",
                     {{"Annual Report", "Liberation Serif", 24, Bold},
                      {"Body text with ", "Liberation Serif", 12, Plain},
                      {"bold", "Liberation Serif", 12, Bold},
                      {"italic", "Liberation Serif", 12, Italic},
                      {"underlined", "Liberation Serif", 12, Underline},
                      {"a sans run", "Liberation Sans", 14, Plain},
                      {"def main():", "Liberation Mono", 10, Plain},
                      {"    return 0", "Liberation Mono", 10, Plain},
                      {"Details", "Liberation Serif", 18, Bold},
                      {"mono nine", "Liberation Mono", 9, Plain}},
                     {{"Annual Report", 1}, {"Details", 2}, {"mono nine", 0}},
                     nullptr,
                     {},
                     {},
                     {},
                     {},
                     {"LeftMarginMM=20", "TopMarginMM=10", "RightMarginMM=10", "BottomMarginMM=10",
                      "PaperWidthMM=210", "PaperHeightMM=297"}},
        FidelityCase{"lo_lists.rtf",
                     {{"Third step", "Liberation Serif", 12, Plain}},
                     {},
                     "Steps:\n3.\tThird step\n4.\tFourth step\nBetween the lists.\n1.\tFirst again\n2.\tSecond again\n"
                     "a.\tNested a\nb.\tNested b\n3.\tThird again\n•\tApples\n•\tPears\nAfter the bullets.\n",
                     {0, 0, 0, 0, 1, 1, 0, 0, 0}},
        FidelityCase{"lo_table.rtf",
                     {{"Name", "Liberation Serif", 12, Bold}, {"Widget", "Liberation Serif", 12, Plain}},
                     {},
                     "Before the table.\nName\tNotes\tQty\nWidget\tFirst line of notes.\nSecond line of notes.\n"
                     "Third line of notes.\t4\nGadget\tShort note.\t12\nTotal across two columns\t\t16\n"
                     "After the table.\n",
                     {},
                     {{4, 3, {std::begin(kLoTableCells), std::end(kLoTableCells)}}}},
        FidelityCase{"lo_links_pictures.rtf",
                     {{"the documentation", "Liberation Serif", 12, Underline}},
                     {},
                     nullptr,
                     {},
                     {},
                     {"TPNGObject"},
                     {{"the documentation", "https://example.org/docs"}}},
        FidelityCase{"lo_page_a5.rtf",
                     {{"An A5 page", "Times New Roman", 11, Plain}},
                     {},
                     nullptr,
                     {},
                     {},
                     {},
                     {},
                     {"LeftMarginMM=15", "TopMarginMM=20", "RightMarginMM=15", "BottomMarginMM=25",
                      "PaperWidthMM=148", "PaperHeightMM=210"}},
        FidelityCase{"word_styles.rtf",
                     {{"Quarterly Review", "Arial", 16, Bold},
                      {"Serif body with ", "Times New Roman", 12, Plain},
                      {"bold", "Times New Roman", 12, Bold},
                      {"DejaVu italic", "DejaVu Serif", 12, Italic},
                      {"Figures", "Arial", 14, Bold | Italic},
                      {"total = sum(values)", "Courier New", 10, Plain},
                      {"Underlined", "Times New Roman", 12, Underline}},
                     {{"Quarterly Review", 1}, {"Figures", 2}, {"total = sum(values)", 0}},
                     nullptr,
                     {},
                     {},
                     {},
                     {},
                     {"LeftMarginMM=25", "TopMarginMM=25", "RightMarginMM=25", "BottomMarginMM=25",
                      "PaperWidthMM=216", "PaperHeightMM=279"}},
        FidelityCase{"word_lists.rtf",
                     {{"Second item", "Times New Roman", 12, Plain}},
                     {},
                     "Intro\n2.\tSecond item\n3.\tThird item\nInterlude\n4.\tFourth item\na.\tSub item\n"
                     "Second interlude\n5.\tFifth restart\n6.\tSixth\n•\tBullet one\no\tSub bullet\nOld style:\n"
                     "3.\tOld three\n4.\tOld four\nEnd\n",
                     {0, 0, 0, 1, 0, 0, 0, 1, 0, 0}},
        FidelityCase{"word_table.rtf",
                     {{"Description", "Arial", 10, Bold}, {"Short", "Times New Roman", 12, Plain}},
                     {},
                     nullptr,
                     {},
                     {{4,
                       3,
                       {{0, 2, "Price"},
                        {1, 0, "Alpha", 1, 2},
                        {1, 1, "Long description\nsecond paragraph"},
                        {1, 2, "1.00"},
                        {2, 1, "Short"},
                        {3, 0, "Total", 2},
                        {3, 2, "3.00"}}}},
                     {},
                     {},
                     {"LeftMarginMM=20", "TopMarginMM=20", "RightMarginMM=20", "BottomMarginMM=20",
                      "PaperWidthMM=210", "PaperHeightMM=297"}},
        FidelityCase{"word_page.rtf",
                     {},
                     {},
                     "A Letter page with margins of 32, 25, 25 and 38 millimetres.\n•\tFirst bullet\n•\tLast bullet\n"
                     "Second section.\n",
                     {0, 0},
                     {},
                     {},
                     {},
                     {"LeftMarginMM=32", "TopMarginMM=25", "RightMarginMM=25", "BottomMarginMM=38",
                      "PaperWidthMM=216", "PaperHeightMM=279"}}),
    [](const auto& info) {
      // The test name is the file name up to its first dot: "lo_fonts.rtf" gives "lo_fonts".
      std::string name = info.param.file;
      return name.substr(0, name.find('.'));
    });

// The fonts a PDF's words are set in ("LiberationSerif-Bold"), without subset prefixes, as poppler reports
// them. Words of one character are left out: LibreOffice sets list bullets in the bullet's font (OpenSymbol,
// Courier New for "o"), the editor draws them as shapes.
QSet<QString> textFonts(const QString& pdf)
{
  QSet<QString> fonts;
  qv::pdfread::PdfReadHooks hooks;
  hooks.page = [&fonts](int, qv::pdfread::PdfPageWords page) {
    // Strips a subset prefix of six capitals and a plus, e.g. "ABCDEF+LiberationSerif" becomes
    // "LiberationSerif".
    static const QRegularExpression subset(QStringLiteral("^[A-Z]{6}\\+"));
    for (const qv::pdfread::PdfWord& w : page.words) {
      if (w.text.size() > 1)
        fonts.insert(QString(w.fontName).remove(subset));
    }
  };
  // A failed read is recorded, and whatever fonts were collected are still returned.
  EXPECT_EQ(qv::pdfread::readPdfWords(pdf, hooks).status, qv::pdfread::PdfReadStatus::Ok) << pdf.toStdString();
  return fonts;
}

// Returns the trimmed value after "field:" in pdfinfo's output. It is empty if the field is absent
// or pdfinfo printed nothing.
QString pdfInfo(const QString& pdf, const QString& field)
{
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {pdf});
  EXPECT_TRUE(p.waitForFinished(30000));
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
    // Matching "field:" keeps "Pages" from matching the "Page size" line, or the reverse.
    if (line.startsWith(field + QLatin1Char(':')))
      return line.mid(field.size() + 1).trimmed();
  }
  return {};
}

QSizeF pageSize(const QString& pdf)
{
  // A value such as "612 x 792 pts" gives 612 by 792. No match gives an empty QSizeF.
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("^([0-9.]+) x ([0-9.]+)")).match(pdfInfo(pdf, QStringLiteral("Page size")));
  return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// The parameter is a base name: the input is that name plus ".rtf", and the reference is
// LibreOffice's PDF under rtf/fidelity/pdf.
class RtfPrintFidelity : public ::testing::TestWithParam<const char*> {};

TEST_P(RtfPrintFidelity, PrintsWithLibreOfficesFontsPaperAndPages)
{
  const QString file = QString::fromLatin1(GetParam());
  const QString theirs = qv::test::dataPath(QStringLiteral("rtf/fidelity/pdf/") + file + QStringLiteral(".pdf"));
  QTemporaryDir dir;
  const QString ours = dir.filePath("ours.pdf");
  // qPrintable's buffer lives to the end of this full expression, long enough for fixture to copy
  // it into a QString.
  const auto r = runCli({"print", fixture(qPrintable(file + QStringLiteral(".rtf"))), "--output", ours});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  const QSet<QString> ourFonts = textFonts(ours), theirFonts = textFonts(theirs);
  EXPECT_FALSE(ourFonts.isEmpty());
  // Sorting and joining the names lets a mismatch print both font sets side by side.
  const auto listed = [](const QSet<QString>& fonts) {
    QStringList names(fonts.begin(), fonts.end());
    names.sort();
    return names.join(QStringLiteral(", ")).toStdString();
  };
  EXPECT_EQ(listed(ourFonts), listed(theirFonts));
  const int ourPages = pdfInfo(ours, QStringLiteral("Pages")).toInt();
  const int theirPages = pdfInfo(theirs, QStringLiteral("Pages")).toInt();
  ASSERT_GT(theirPages, 0);
  // Allows a tenth of LibreOffice's page count, by integer division: 9 pages allow no difference,
  // 25 allow 2.
  EXPECT_LE(std::abs(ourPages - theirPages), theirPages / 10) << ourPages << " pages, LibreOffice " << theirPages;
  const QSizeF ourSize = pageSize(ours), theirSize = pageSize(theirs);
  EXPECT_NEAR(ourSize.width(), theirSize.width(), 2);
  EXPECT_NEAR(ourSize.height(), theirSize.height(), 2);
}

// lo_long is only printed; it has no case in the dump checks.
INSTANTIATE_TEST_SUITE_P(Files, RtfPrintFidelity,
                         ::testing::Values("lo_fonts", "lo_lists", "lo_table", "lo_links_pictures", "lo_page_a5",
                                           "lo_long", "word_styles", "word_lists", "word_table", "word_page"));

} // namespace
