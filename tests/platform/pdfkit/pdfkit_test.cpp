// The PDF wizard's toolkit on real files: made by our writer and by qpdf (encrypted RC4 and AES, with a form
// field and an outline), checked with pdfinfo, pdftotext and qpdf.
#include "platform/pdfkit/page_range.h"
#include "platform/pdfkit/pdf_document.h"
#include "platform/pdfkit/stamp_overlay.h"
#include "tests/platform/pdfkit/pdf_fixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace qv::pdfkit;
using namespace qv::test;

namespace {

// Each test gets its own fresh temporary directory, removed when the fixture is destroyed; every
// file a test writes goes through path() so it lands there.
class PdfKit : public ::testing::Test {
protected:
  // Joins the name onto the temporary directory and adds nothing, so path("doc") and
  // path("doc.pdf") are different files.
  QString path(const QString& name) const { return m_dir.filePath(name); }
  // "NAME.pdf" with `pages` pages labelled NAME-1, NAME-2, …
  QString make(const QString& name, int pages)
  {
    // Writes NAME.pdf with one page per label, e.g. name "a" and 2 pages gives pages showing "a-1"
    // and "a-2".
    const QString file = makeTextPdf(path(name + QStringLiteral(".pdf")), pageLabels(name, pages));
    // EXPECT rather than ASSERT because gtest's ASSERT macros cannot be used in a function that
    // returns a value; on failure the empty path is still returned, and the caller's later load
    // fails too.
    EXPECT_FALSE(file.isEmpty());
    return file;
  }
  // Created when the fixture is constructed, so path() is usable from the first line of each test.
  QTemporaryDir m_dir;
};

// A password handler that answers `password` and counts the questions.
struct PasswordCounter {
  // Written into *out on every question, even when the handler refuses.
  QString password;
  // The handler's return value; false stands for the user cancelling the prompt.
  bool answer = true;
  // One entry per question in the order asked, so its size is the number of questions and its
  // contents show which kind each was.
  QList<PasswordAsker> askers;
  // The lambda captures this, so the counter must outlive every document holding the handler; the
  // tests declare it before the document for that reason.
  PasswordHandler handler()
  {
    // The first argument is ignored.
    return [this](const QString&, PasswordAsker asker, QString* out) {
      askers.append(asker);
      *out = password;
      return answer;
    };
  }
};

} // namespace

TEST(PageRange, ParsesAsWrittenAndRefusesWhatIsWrong)
{
  // An empty expected list marks a refused input; this only works because no accepted text yields
  // an empty list, since empty or blank text means every page of a non-empty document.
  struct Row {
    const char* name;
    QString text;
    int count;
    QList<int> pages; // empty: refused
  } rows[] = {
      {"empty means all", QString(), 3, {1, 2, 3}},
      {"blank means all", QStringLiteral("  "), 2, {1, 2}},
      {"one page", QStringLiteral("1"), 1, {1}},
      {"whole range", QStringLiteral("1-5"), 5, {1, 2, 3, 4, 5}},
      {"order and repeats kept", QStringLiteral("3, 1 - 2 ,3"), 3, {3, 1, 2, 3}},
      {"blanks around numbers", QStringLiteral(" 2 -  4 "), 5, {2, 3, 4}},
      {"reversed", QStringLiteral("3-2"), 5, {}},
      {"zero", QStringLiteral("0"), 5, {}},
      {"beyond the end", QStringLiteral("1-6"), 5, {}},
      {"empty entry", QStringLiteral("1,,2"), 5, {}},
      {"not a number", QStringLiteral("a"), 5, {}},
      {"two dashes", QStringLiteral("1-2-3"), 5, {}},
      {"sign", QStringLiteral("+2"), 5, {}},
      {"huge", QStringLiteral("1-99999999999"), 5, {}},
  };
  // Each row must be accepted exactly when it expects pages, and a refusal must carry an "Invalid
  // page range" message.
  for (const Row& row : rows) {
    QList<int> pages;
    QString error;
    // The "order and repeats kept" row, "3, 1 - 2 ,3" with 3 pages, gives 3, 1, 2, 3: blanks
    // around dashes and commas are dropped, and nothing is sorted or deduplicated.
    const bool ok = parsePageRange(row.text, row.count, &pages, &error);
    EXPECT_EQ(ok, !row.pages.isEmpty()) << row.name;
    if (ok)
      EXPECT_EQ(pages, row.pages) << row.name;
    else
      EXPECT_TRUE(error.contains(QLatin1String("Invalid page range"))) << row.name << qPrintable(error);
  }
  // A single page is written as "1", not "1-1".
  EXPECT_EQ(wholeDocumentRange(1), QStringLiteral("1"));
  EXPECT_EQ(wholeDocumentRange(5), QStringLiteral("1-5"));
}

TEST(PdfNames, LoadAddsToBareNamesAndSaveToAnyOtherName)
{
  // Only a name without a suffix gets ".pdf"; "report.txt" is left alone.
  EXPECT_EQ(withPdfExtensionIfBare(QStringLiteral("/a/report")), QStringLiteral("/a/report.pdf"));
  EXPECT_EQ(withPdfExtensionIfBare(QStringLiteral("/a/report.txt")), QStringLiteral("/a/report.txt"));
  // ".pdf" is added unless the name already ends in it in any case, so "out.txt" becomes
  // "out.txt.pdf" while "OUT.PDF" is kept.
  EXPECT_EQ(withPdfExtension(QStringLiteral("/a/out")), QStringLiteral("/a/out.pdf"));
  EXPECT_EQ(withPdfExtension(QStringLiteral("/a/out.txt")), QStringLiteral("/a/out.txt.pdf"));
  EXPECT_EQ(withPdfExtension(QStringLiteral("/a/OUT.PDF")), QStringLiteral("/a/OUT.PDF"));
}

TEST_F(PdfKit, LoadsBareNameAndSavesWithExtensionAndInformation)
{
  // Only doc.pdf exists; the load below names "doc" and must find it.
  make(QStringLiteral("doc"), 3);
  PdfDocument document;
  ASSERT_TRUE(document.load(path(QStringLiteral("doc")))) << qPrintable(document.errorString());
  EXPECT_EQ(document.pageCount(), 3);
  EXPECT_FALSE(document.wasEncrypted());
  document.setTitle(QStringLiteral("Altered Document"));
  document.setCreator(QStringLiteral("Quorvale Summit Ember"));
  QList<int> progress;
  // The handler collects each reported percentage; the save must end on 100.
  document.setProgressHandler([&](int percent) { progress.append(percent); });
  // Saving to "out" writes out.pdf, which the following checks read.
  ASSERT_TRUE(document.save(path(QStringLiteral("out")))) << qPrintable(document.errorString());
  const QString out = path(QStringLiteral("out.pdf"));
  const auto info = pdfInfo(out);
  EXPECT_EQ(info.value(QStringLiteral("Pages")), QStringLiteral("3"));
  EXPECT_EQ(info.value(QStringLiteral("Title")), QStringLiteral("Altered Document"));
  EXPECT_EQ(info.value(QStringLiteral("Creator")), QStringLiteral("Quorvale Summit Ember"));
  EXPECT_EQ(pdfPageTexts(out), pageLabels(QStringLiteral("doc"), 3));
  ASSERT_FALSE(progress.isEmpty());
  EXPECT_EQ(progress.last(), 100);

  // An upper-case extension is kept; a failed save leaves the earlier file as it was.
  ASSERT_TRUE(document.save(path(QStringLiteral("UPPER.PDF"))));
  EXPECT_TRUE(QFile::exists(path(QStringLiteral("UPPER.PDF"))));
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("UPPER.PDF.pdf"))));
  // The folder does not exist inside the temporary directory, so the save must fail and leave an
  // error message.
  EXPECT_FALSE(document.save(path(QStringLiteral("missing-folder/out.pdf"))));
  EXPECT_FALSE(document.errorString().isEmpty());

  // A failed load leaves the document unloaded and with no pages.
  PdfDocument missing;
  EXPECT_FALSE(missing.load(path(QStringLiteral("nothing-here.pdf"))));
  EXPECT_FALSE(missing.isLoaded());
  EXPECT_EQ(missing.pageCount(), 0);
}

TEST_F(PdfKit, EncryptedFilesAskOnceAndStayEmptyWhenRefused)
{
  const QString plain = make(QStringLiteral("secret"), 2);
  for (const QString& cipher : {QStringLiteral("rc4-40"), QStringLiteral("rc4-128"), QStringLiteral("aes-128"),
                               QStringLiteral("aes-256")}) {
    SCOPED_TRACE(cipher.toStdString());
    const QString locked = encryptPdf(plain, path(cipher + QStringLiteral(".pdf")), QStringLiteral("pw"), cipher);
    ASSERT_FALSE(locked.isEmpty());

    // The answer flag defaults to true, so this handler supplies "pw" and accepts.
    PasswordCounter right{QStringLiteral("pw")};
    PdfDocument document;
    document.setPasswordHandler(right.handler());
    ASSERT_TRUE(document.load(locked)) << qPrintable(document.errorString());
    // Exactly one question, asked as Document because the file being loaded is the locked one.
    EXPECT_EQ(right.askers, QList<PasswordAsker>{PasswordAsker::Document});
    EXPECT_TRUE(document.wasEncrypted());
    EXPECT_EQ(document.pageCount(), 2);
    // The result is never encrypted.
    ASSERT_TRUE(document.save(path(cipher + QStringLiteral("-open.pdf"))));
    // qpdf reports "not encrypted" for the saved file.
    EXPECT_TRUE(runTool(QStringLiteral("qpdf"), {QStringLiteral("--show-encryption"),
                                                 path(cipher + QStringLiteral("-open.pdf"))})
                    .out.contains(QLatin1String("not encrypted")));
    EXPECT_EQ(pdfPageTexts(path(cipher + QStringLiteral("-open.pdf"))), pageLabels(QStringLiteral("secret"), 2));

    // The document still holds the file decrypted above; a refused load must leave it unloaded
    // rather than keep that content.
    PasswordCounter refuse{QString(), false};
    document.setPasswordHandler(refuse.handler());
    EXPECT_FALSE(document.load(locked));
    EXPECT_FALSE(document.isLoaded());
    EXPECT_EQ(refuse.askers.size(), 1);

    // A wrong password is asked for once, with no retry, and the error names the password.
    PasswordCounter wrong{QStringLiteral("nope")};
    document.setPasswordHandler(wrong.handler());
    EXPECT_FALSE(document.load(locked));
    EXPECT_FALSE(document.isLoaded());
    EXPECT_EQ(wrong.askers.size(), 1);
    EXPECT_TRUE(document.errorString().contains(QLatin1String("password")));
  }
}

TEST_F(PdfKit, MergeKeepsOrderOutlinesAndFormFieldsAndAsksForEachEncryptedFile)
{
  const QString a = make(QStringLiteral("a"), 2);
  const QString b = make(QStringLiteral("b"), 3);
  const QString form = makeFormPdf(path(QStringLiteral("form.pdf")), QStringLiteral("form-1"));
  ASSERT_FALSE(form.isEmpty());
  const QString lockedB = encryptPdf(b, path(QStringLiteral("b-locked.pdf")), QStringLiteral("pw"),
                                     QStringLiteral("aes-128"));

  PasswordCounter counter{QStringLiteral("pw")};
  PdfDocument document;
  document.setPasswordHandler(counter.handler());
  QStringList statuses;
  document.setStatusHandler([&](const QString& s) { statuses << s; });
  // Pages follow the list order, and the outline of the first file, "Chapter", is carried into the
  // result.
  ASSERT_TRUE(document.merge({form, lockedB, a})) << qPrintable(document.errorString());
  EXPECT_EQ(counter.askers, QList<PasswordAsker>{PasswordAsker::OtherFile});
  // The status handler must hear at least one message during the merge.
  EXPECT_FALSE(statuses.isEmpty());
  document.setTitle(QStringLiteral("Merged Documents"));
  ASSERT_TRUE(document.save(path(QStringLiteral("merged.pdf"))));
  const QString merged = path(QStringLiteral("merged.pdf"));
  EXPECT_EQ(pdfPageTexts(merged), QStringList{QStringLiteral("form-1")} + pageLabels(QStringLiteral("b"), 3)
                                      + pageLabels(QStringLiteral("a"), 2));
  EXPECT_EQ(pdfInfo(merged).value(QStringLiteral("Title")), QStringLiteral("Merged Documents"));
  const QJsonArray outlines = qpdfJson(merged, QStringLiteral("outlines")).toArray();
  ASSERT_EQ(outlines.size(), 1);
  EXPECT_EQ(outlines.at(0).toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Chapter"));

  // A form field of a file merged after the first one travels too.
  ASSERT_TRUE(document.merge({a, form}));
  ASSERT_TRUE(document.save(path(QStringLiteral("merged-form.pdf"))));
  const QJsonArray fields =
      qpdfJson(path(QStringLiteral("merged-form.pdf")), QStringLiteral("acroform")).toObject().value(QStringLiteral("fields")).toArray();
  ASSERT_EQ(fields.size(), 1);
  EXPECT_EQ(fields.at(0).toObject().value(QStringLiteral("fullname")).toString(), QStringLiteral("name"));
  EXPECT_EQ(fields.at(0).toObject().value(QStringLiteral("pageposfrom1")).toInt(), 3);

  // A refused password stops the merge at that file.
  PasswordCounter refuse{QString(), false};
  // No file is added past the refused one: a single question, and the merge fails.
  document.setPasswordHandler(refuse.handler());
  EXPECT_FALSE(document.merge({a, lockedB, b}));
  EXPECT_EQ(refuse.askers.size(), 1);
}

// `after` counts the target's pages that stay in front of the inserted ones; 0 puts them first, 3
// appends to this 3-page document.
TEST_F(PdfKit, InsertPutsTheRangeAfterPageNAndRefusesPositionsOutside)
{
  make(QStringLiteral("src"), 3);
  make(QStringLiteral("ins"), 5);
  const QStringList s = pageLabels(QStringLiteral("src"), 3);
  const QStringList i = pageLabels(QStringLiteral("ins"), 5);
  struct Row {
    const char* name;
    QString range;
    int after;
    QStringList pages;
  } rows[] = {
      {"before the first", QStringLiteral("1-5"), 0, i + s},
      {"in the middle", QStringLiteral("1"), 2, {s[0], s[1], i[0], s[2]}},
      {"appended, range order", QStringLiteral("5,2-3"), 3, s + QStringList{i[4], i[1], i[2]}},
      {"the same page twice", QStringLiteral("4,4"), 1, {s[0], i[3], i[3], s[1], s[2]}},
  };
  // The source is loaded afresh for each row, so each case starts from the three src pages; the
  // inserted file is named without its extension.
  for (const Row& row : rows) {
    PdfDocument document;
    ASSERT_TRUE(document.load(path(QStringLiteral("src.pdf"))));
    ASSERT_TRUE(document.insertPages(path(QStringLiteral("ins")), row.range, row.after))
        << row.name << qPrintable(document.errorString());
    ASSERT_TRUE(document.save(path(QStringLiteral("inserted.pdf"))));
    EXPECT_EQ(pdfPageTexts(path(QStringLiteral("inserted.pdf"))), row.pages) << row.name;
  }

  PdfDocument document;
  ASSERT_TRUE(document.load(path(QStringLiteral("src.pdf"))));
  // For a 3-page document only 0 to 3 are valid, and the message names those bounds; an empty
  // range would mean all pages of the inserted file.
  for (const int after : {4, -1}) {
    EXPECT_FALSE(document.insertPages(path(QStringLiteral("ins.pdf")), QString(), after));
    EXPECT_TRUE(document.errorString().contains(QLatin1String("between 0 and 3"))) << qPrintable(document.errorString());
  }
  // The inserted file has 5 pages, so "6" fails in range parsing. After these three failures the
  // document still has its 3 pages.
  EXPECT_FALSE(document.insertPages(path(QStringLiteral("ins.pdf")), QStringLiteral("6"), 1));
  EXPECT_TRUE(document.errorString().startsWith(QLatin1String("Invalid page range")));
  EXPECT_EQ(document.pageCount(), 3);
}

TEST_F(PdfKit, ExtractWritesTheRangeWithTheInformationAndDeleteRemovesIt)
{
  make(QStringLiteral("doc"), 5);
  PdfDocument document;
  ASSERT_TRUE(document.load(path(QStringLiteral("doc.pdf"))));
  document.setTitle(QStringLiteral("Altered Document"));
  document.setCreator(QStringLiteral("Quorvale Summit Ember"));
  // Extract writes the range in the order given, adds ".pdf" to the bare name, and carries the
  // title and creator set in memory.
  ASSERT_TRUE(document.extractPages(QStringLiteral("4,2-3"), path(QStringLiteral("part"))))
      << qPrintable(document.errorString());
  const QString part = path(QStringLiteral("part.pdf"));
  EXPECT_EQ(pdfPageTexts(part), (QStringList{QStringLiteral("doc-4"), QStringLiteral("doc-2"), QStringLiteral("doc-3")}));
  EXPECT_EQ(pdfInfo(part).value(QStringLiteral("Title")), QStringLiteral("Altered Document"));
  EXPECT_EQ(pdfInfo(part).value(QStringLiteral("Creator")), QStringLiteral("Quorvale Summit Ember"));
  // Extracting leaves the loaded document unchanged.
  EXPECT_EQ(document.pageCount(), 5);
  // A range past the last page is refused before any file is written.
  EXPECT_FALSE(document.extractPages(QStringLiteral("2-9"), path(QStringLiteral("bad.pdf"))));
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("bad.pdf"))));

  // The repeated page 3 is tolerated: pages 1, 3 and 4 go, leaving doc-2 and doc-5.
  ASSERT_TRUE(document.deletePages(QStringLiteral("1, 3-4,3")));
  ASSERT_TRUE(document.save(path(QStringLiteral("deleted.pdf"))));
  EXPECT_EQ(pdfPageTexts(path(QStringLiteral("deleted.pdf"))), (QStringList{QStringLiteral("doc-2"), QStringLiteral("doc-5")}));
  // Empty text is refused here although parsePageRange reads it as every page; the count stays at
  // 2.
  EXPECT_FALSE(document.deletePages(QString()));
  EXPECT_EQ(document.pageCount(), 2);
}

TEST_F(PdfKit, StampIsOnEveryPageInFrontWithItsRenderingModeAndASubsetFont)
{
  const QString a4 = makeTextPdf(path(QStringLiteral("a4.pdf")), pageLabels(QStringLiteral("a4"), 2));
  // A letter-size page next to two A4 pages, so the stamp is placed on pages of two sizes.
  const QString letter = makeTextPdf(path(QStringLiteral("letter.pdf")), {QStringLiteral("letter-1")}, {612, 792});
  // A page turned a quarter: the stamp must still stand upright on it.
  ASSERT_EQ(runTool(QStringLiteral("qpdf"), {letter, QStringLiteral("--rotate=+90:1"), path(QStringLiteral("turned.pdf"))}).exitCode, 0);
  // op is the text rendering operator expected in the saved file; Fill needs none, so for it
  // neither "1 Tr" nor "2 Tr" may appear.
  const struct {
    RenderingMode mode;
    const char* op;
  } modes[] = {{RenderingMode::Fill, nullptr}, {RenderingMode::Stroke, "1 Tr"}, {RenderingMode::FillStroke, "2 Tr"}};
  for (const auto& m : modes) {
    PdfDocument document;
    // Merging the two A4 pages with the turned letter page gives three pages of mixed size and
    // rotation.
    ASSERT_TRUE(document.merge({a4, path(QStringLiteral("turned.pdf"))}));
    TextStamp stamp;
    stamp.text = QStringLiteral("Confidential");
    stamp.mode = m.mode;
    stamp.angle = 0;
    ASSERT_TRUE(document.stamp(stamp, drawStampOverlay(stamp))) << qPrintable(document.errorString());
    const QString out = path(QStringLiteral("stamped.pdf"));
    ASSERT_TRUE(document.save(out));
    const QStringList texts = pdfPageTexts(out);
    ASSERT_EQ(texts.size(), 3);
    for (const QString& t : texts)
      EXPECT_TRUE(t.contains(QLatin1String("Confidential"))) << qPrintable(t);
    EXPECT_TRUE(texts.at(2).contains(QLatin1String("letter-1")));
    const QString fonts = runTool(QStringLiteral("pdffonts"), {out}).out;
    // A subset font name begins with six capital letters and '+'; the stamp's font must be a
    // subset and bold.
    const QRegularExpression subsetBold(QStringLiteral("[A-Z]{6}\\+\\S*Bold"));
    EXPECT_TRUE(fonts.contains(subsetBold)) << qPrintable(fonts);
    // QDF output with object streams disabled leaves the content streams uncompressed, so the
    // operators can be searched as text.
    const QString qdf = runTool(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), out, QStringLiteral("-")}).out;
    if (m.op)
      EXPECT_TRUE(qdf.contains(QLatin1String(m.op)));
    else
      EXPECT_FALSE(qdf.contains(QRegularExpression(QStringLiteral("\\b[12] Tr"))));
    // In front: the page's content comes first, the stamp's form is drawn after it.
    EXPECT_TRUE(qdf.contains(QRegularExpression(QStringLiteral("Q\\s+q [-0-9. ]+cm /QvStamp Do Q"))));
  }
}

TEST_F(PdfKit, StampPlacementsPutTheTextWhereAsked)
{
  // Each row checks the top-left corner of the word's box from pdftotext -bbox, whose origin is
  // the page's top-left corner.
  make(QStringLiteral("page"), 1); // 595 × 842
  struct Row {
    const char* name;
    HorizontalPlacement h;
    VerticalPlacement v;
    qreal x, y;
    MeasurementUnit unit;
    // Custom offsets become points: 1 in and 2 in give 72 and 144; 50.8 mm is 2 in, or 144; 96 and
    // 192 px at 96 per inch give 72 and 144; 2880 twips divided by 20 give 144.
    QRectF expected; // where the word's box must lie, in points from the top-left corner
  } rows[] = {
      {"left top", HorizontalPlacement::Left, VerticalPlacement::Top, 0, 0, MeasurementUnit::Points, {0, 0, 60, 60}},
      {"right bottom", HorizontalPlacement::Right, VerticalPlacement::Bottom, 0, 0, MeasurementUnit::Points, {535, 782, 60, 60}},
      {"custom inches", HorizontalPlacement::Custom, VerticalPlacement::Custom, 1, 2, MeasurementUnit::Inches, {72, 144, 10, 10}},
      {"custom mm", HorizontalPlacement::Custom, VerticalPlacement::Custom, 50.8, 25.4, MeasurementUnit::Millimetres, {144, 72, 10, 10}},
      {"custom pixels", HorizontalPlacement::Custom, VerticalPlacement::Custom, 96, 192, MeasurementUnit::Pixels, {72, 144, 10, 10}},
      {"custom twips", HorizontalPlacement::Custom, VerticalPlacement::Custom, 2880, 1440, MeasurementUnit::Twips, {144, 72, 10, 10}},
  };
  for (const Row& row : rows) {
    PdfDocument document;
    ASSERT_TRUE(document.load(path(QStringLiteral("page.pdf"))));
    TextStamp stamp;
    stamp.text = QStringLiteral("Stamp");
    stamp.angle = 0;
    stamp.fontSize = 20;
    stamp.horizontal = row.h;
    stamp.vertical = row.v;
    stamp.x = row.x;
    stamp.y = row.y;
    stamp.unit = row.unit;
    ASSERT_TRUE(document.stamp(stamp, drawStampOverlay(stamp)));
    ASSERT_TRUE(document.save(path(QStringLiteral("placed.pdf"))));
    const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path(QStringLiteral("placed.pdf")), QStringLiteral("-")}).out;
    // The captures are xMin and yMin of the word "Stamp".
    const QRegularExpression word(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">Stamp<"));
    const QRegularExpressionMatch match = word.match(html);
    ASSERT_TRUE(match.hasMatch()) << row.name;
    const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
    EXPECT_TRUE(row.expected.contains(topLeft)) << row.name << " at " << topLeft.x() << "," << topLeft.y();
  }
}

TEST_F(PdfKit, DamagedFilesFailOrLoadButNeverCrash)
{
  const QString good = make(QStringLiteral("good"), 3);
  QFile f(good);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  f.close();
  // Five inputs: the first half of a good file, its first 40 bytes, a bare header, an empty file,
  // and the whole file with "/Pages" renamed "/Pagex".
  const QList<QByteArray> damaged{bytes.left(bytes.size() / 2), bytes.left(40), QByteArray("%PDF-1.4\n"),
                                  QByteArray(), QByteArray(bytes).replace("/Pages", "/Pagex")};
  for (int n = 0; n < damaged.size(); ++n) {
    const QString file = path(QStringLiteral("damaged%1.pdf").arg(n));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(damaged.at(n));
    out.close();
    PdfDocument document;
    // Either outcome is allowed, but a success must yield pages and a failure must leave a message
    // and no pages.
    if (document.load(file)) {
      EXPECT_GT(document.pageCount(), 0);
      // The save's result is not checked; it only has to return.
      document.save(path(QStringLiteral("repaired.pdf")));
    } else {
      EXPECT_FALSE(document.errorString().isEmpty());
      EXPECT_EQ(document.pageCount(), 0);
    }
    PdfDocument target;
    ASSERT_TRUE(target.load(good));
    // An empty range inserts every page of the damaged file after page 1.
    const bool inserted = target.insertPages(file, QString(), 1);
    // A success must add pages and leave no error; a failure must add none and leave a message.
    EXPECT_EQ(inserted, target.pageCount() > 3);
    EXPECT_EQ(inserted, target.errorString().isEmpty());
  }
}

// Found by fuzzing: copying the pages of this file (encrypted with "pw", its form damaged) made qpdf leave the
// receiving document inconsistent, and destroying it crashed. The pages now travel without the broken fields.
TEST_F(PdfKit, DamagedFormFieldsDoNotTakeTheDocumentDown)
{
  // QV_TEST_DATA names the data directory; without it or the file, the test stops here.
  const QString damaged = qEnvironmentVariable("QV_TEST_DATA") + QStringLiteral("/pdfkit/damaged-form-copy.pdf");
  ASSERT_TRUE(QFile::exists(damaged));
  PasswordCounter counter{QStringLiteral("pw")};
  PdfDocument document;
  document.setPasswordHandler(counter.handler());
  ASSERT_TRUE(document.load(damaged)) << qPrintable(document.errorString());
  const int pages = document.pageCount();
  // An empty range extracts every page, so the written file must match the loaded page count.
  ASSERT_TRUE(document.extractPages(QString(), path(QStringLiteral("extract.pdf")))) << qPrintable(document.errorString());
  EXPECT_EQ(pdfPages(path(QStringLiteral("extract.pdf"))), pages);

  const QString good = make(QStringLiteral("good"), 2);
  PdfDocument merged;
  merged.setPasswordHandler(counter.handler());
  // The shared counter answers "pw" for the locked second file.
  ASSERT_TRUE(merged.merge({good, damaged})) << qPrintable(merged.errorString());
  EXPECT_EQ(merged.pageCount(), 2 + pages);
  ASSERT_TRUE(merged.save(path(QStringLiteral("merged.pdf"))));
  // Page 2 is still good-2, so the good file's pages come first and keep their text.
  EXPECT_EQ(pdfPageText(path(QStringLiteral("merged.pdf")), 2), QStringLiteral("good-2"));
}
