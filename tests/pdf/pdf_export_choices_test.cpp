// Convert to PDF without windows: margin texts and pixels, the 50-pixel checks, the proposed name and title,
// the command line's options, the stored choices, and the conversion itself (no file on a margin error, the
// negative top margin, every seed of the reader fuzz corpora written as PDF). Files are read back with
// poppler's tools and qpdf only.
#include "formats/standard_formats.h"
#include "pdf/pdf_convert_arguments.h"
#include "pdf/pdf_export_choices.h"
#include "pdf/pdf_stored_choices.h"
#include "platform/pdfwriter/pdf_inspect.h"
#include "platform/registry/registry.h"
#include "support/scoped_config_home.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::pdf;
using namespace qv::pdfwriter;

namespace {

// Three one-word paragraphs; the second and third start new pages, so every conversion gives three
// pages.
doc::Document threeParagraphs()
{
  doc::Document d;
  d.items.push_back(doc::textItem("Alpha", 0, 0));
  d.items.push_back(doc::textItem("Bravo", 0, 0, doc::ItemFlag::StartsNewPage));
  d.items.push_back(doc::textItem("Charlie", 0, 0, doc::ItemFlag::StartsNewPage));
  return d;
}

// Paper 1 is A4 (793 × 1123 pixels at 96 dpi), 2 is A3 (1123 × 1587).
PdfExportChoices withMargins(int paper, int left, int top, int right, int bottom)
{
  PdfExportChoices c;
  c.pageSizeIndex = paper;
  // Margins are whole millimetres, in left, top, right, bottom order.
  c.margins = PrintMargins{left, top, right, bottom};
  return c;
}

} // namespace

// Only whole numbers count: surrounding spaces, leading zeros and a leading minus are accepted.
// Decimals, units, hexadecimal, an empty text and values too large for an int all give 0.
TEST(PdfExportChoices, MarginTextsAreWholeNumbersOrZero)
{
  const QList<QPair<QString, int>> cases = {{"20", 20}, {"abc", 0}, {"007", 7},  {"", 0},     {" 12 ", 12},
                                            {"-5", -5}, {"1.5", 0}, {"12mm", 0}, {"0x10", 0}, {"99999999999", 0}};
  for (const auto& [text, value] : cases)
    EXPECT_EQ(marginFromText(text), value) << text.toStdString();
}

// The pixel value is mm × ppi / 25.4 rounded to the nearest pixel, with halves rounded away from
// zero. For example, 26 mm at 96 dpi is 98.27 and becomes 98, and −20 mm becomes −76.
TEST(PdfExportChoices, MillimetresBecomePixelsRoundingHalvesAwayFromZero)
{
  struct Row {
    int mm, ppi, pixels;
  };
  // 20 mm at 96 dpi is 75.59 px; 127 mm at 96 is exactly 480; 1 mm at 127 dpi is 5; 0.5 px cases at 254/10.
  for (const Row& r : {Row{20, 96, 76}, Row{26, 96, 98}, Row{127, 96, 480}, Row{1, 127, 5}, Row{-20, 96, -76},
                       Row{0, 96, 0}, Row{1, 64, 3} /* 2.52 */, Row{1, 38, 1} /* 1.496 */}) {
    EXPECT_EQ(millimetresToPixels(r.mm, r.ppi), r.pixels) << r.mm << " mm at " << r.ppi;
  }
}

// The text area at 96 dpi: the paper in pixels less the margins; a negative top counts as 0.
TEST(PdfExportChoices, PixelGeometryOfThePage)
{
  PdfExportChoices c; // Letter, 20/20/20/26 mm
  // At 96 dpi Letter is 816 × 1056 pixels (8.5 × 11 inches). 20 mm rounds to 76 px and 26 mm to 98
  // px.
  PdfPixelGeometry g = pixelGeometry(c, 96);
  EXPECT_EQ(g.pageWidth, 816);
  EXPECT_EQ(g.pageHeight, 1056);
  EXPECT_EQ(g.textWidth, 816 - 76 - 76);
  EXPECT_EQ(g.textHeight, 1056 - 76 - 98);

  // Landscape swaps width and height. A top margin of −15 mm is clamped to 0 in the geometry, so
  // the text height loses only the 98 px bottom margin.
  c.landscape = true;
  c.margins.top = -15;
  g = pixelGeometry(c, 96);
  EXPECT_EQ(g.pageWidth, 1056);
  EXPECT_EQ(g.pageHeight, 816);
  EXPECT_EQ(g.top, 0);
  EXPECT_EQ(g.textHeight, 816 - 0 - 98);
}

// Exactly 50 pixels of text width (A3, 1123 px wide) or height (A4, 1123 px tall) pass; 49 are refused,
// width first.
TEST(PdfExportChoices, FiftyPixelsPassFortyNineAreRefused)
{
  struct Row {
    PdfExportChoices choices;
    int textWidth, textHeight;
    MarginProblem problem;
  };
  // First row: 284 mm is 1073.4 px, rounded to 1073, and 1123 − 0 − 1073 = 50. Moving 1 mm to the
  // left margin (1 mm → 4 px, 283 mm → 1070 px) leaves 49. In the last row both dimensions are too
  // small, and it reports Horizontal because width is checked first.
  for (const Row& r : {Row{withMargins(2, 0, 20, 284, 26), 50, 0, MarginProblem::None},
                       Row{withMargins(2, 1, 20, 283, 26), 49, 0, MarginProblem::Horizontal},
                       Row{withMargins(1, 20, 0, 20, 284), 0, 50, MarginProblem::None},
                       Row{withMargins(1, 20, 1, 20, 283), 0, 49, MarginProblem::Vertical},
                       Row{withMargins(2, 1, 30, 283, 400), 49, 0, MarginProblem::Horizontal}}) {
    const PdfPixelGeometry g = pixelGeometry(r.choices, 96);
    // A zero in the row means that dimension is not compared.
    if (r.textWidth)
      EXPECT_EQ(g.textWidth, r.textWidth);
    if (r.textHeight)
      EXPECT_EQ(g.textHeight, r.textHeight);
    EXPECT_EQ(checkMargins(g), r.problem);
  }
  EXPECT_EQ(marginProblemText(MarginProblem::Horizontal), QStringLiteral("Horizontal margins are too large"));
  EXPECT_EQ(marginProblemText(MarginProblem::Vertical), QStringLiteral("Vertical margins are too large"));
}

TEST(PdfExportChoices, ProposedNameAndTitle)
{
  // The proposed path joins the folder, with or without a trailing slash, and the source name
  // minus only its last extension; with no name it falls back to NewPdf. The title, in contrast,
  // stops at the first dot.
  EXPECT_EQ(proposedPdfPath("/home/u/Pdf/", "/docs/Letter.final.qvd"), QStringLiteral("/home/u/Pdf/Letter.final.pdf"));
  EXPECT_EQ(proposedPdfPath("/home/u/Pdf", "/docs/Letter.final.qvd"), QStringLiteral("/home/u/Pdf/Letter.final.pdf"));
  EXPECT_EQ(proposedPdfPath("/home/u/Pdf/", "/docs/Notes"), QStringLiteral("/home/u/Pdf/Notes.pdf"));
  EXPECT_EQ(proposedPdfPath("/home/u/Pdf/", ""), QStringLiteral("/home/u/Pdf/NewPdf.pdf"));
  EXPECT_EQ(pdfTitle("Letter.final.qvd"), QStringLiteral("Letter"));
  EXPECT_EQ(pdfTitle("Untitled"), QStringLiteral("Untitled"));
  EXPECT_EQ(pdfTitle("Notes"), QStringLiteral("Notes"));
}

TEST(PdfConvertArguments, EveryOptionReachesTheChoices)
{
  PdfConvertArguments a;
  // One list sets every option, with the input before the options and the output after them.
  const QString error = parsePdfConvertArguments(
      {"in.rtf", "--page-size", "envelope dl", "--landscape", "--margins", "10,-5,15,30", "--page-mode", "thumbnails",
       "--layout", "two-column", "--hide-toolbar", "--hide-menubar", "--fit-window", "--center-window", "--version",
       "1.3", "--embed", "charset", "--user-password", "u p", "--owner-password", "o", "--deny", "print", "--deny",
       "annotations", "--author", "Ann", "--subject", "Sub", "--title", "T", "--keywords", "k1 k2", "--first-page",
       "5", "out.pdf"},
      a);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  EXPECT_EQ(a.input, QStringLiteral("in.rtf"));
  EXPECT_EQ(a.output, QStringLiteral("out.pdf"));
  const PdfExportChoices& c = a.choices;
  // The page size is matched to "Envelope DL" whatever the case of the typed name.
  EXPECT_EQ(pdfPapers().at(c.pageSizeIndex).name, QStringLiteral("Envelope DL"));
  EXPECT_TRUE(c.landscape);
  // Margins are kept in a.margins rather than in choices, and a negative value is kept as given.
  EXPECT_EQ(a.margins, (PrintMargins{10, -5, 15, 30}));
  EXPECT_EQ(c.pdf.pageMode, PageMode::Thumbnails);
  EXPECT_EQ(c.pdf.pageLayout, PageLayout::TwoColumn);
  // All four viewer switches were given, so all four flags are true.
  EXPECT_EQ(c.pdf.viewer, (ViewerPreferences{true, true, true, true}));
  EXPECT_EQ(c.pdf.version, PdfVersion::V1_3);
  EXPECT_EQ(c.pdf.embedding, FontEmbedding::WholeCharset);
  EXPECT_TRUE(c.pdf.protection.enabled);
  // A password containing a space stays one value.
  EXPECT_EQ(c.pdf.protection.userPassword, QStringLiteral("u p"));
  EXPECT_EQ(c.pdf.protection.ownerPassword, QStringLiteral("o"));
  // Denying print and annotations clears the first and last permission flags and leaves modify and
  // copy set.
  EXPECT_EQ(c.pdf.protection.permissions, (Permissions{false, true, true, false}));
  EXPECT_EQ(c.pdf.info.author, QStringLiteral("Ann"));
  EXPECT_EQ(c.pdf.info.subject, QStringLiteral("Sub"));
  EXPECT_EQ(c.pdf.info.title, QStringLiteral("T"));
  EXPECT_EQ(c.pdf.info.keywords, QStringLiteral("k1 k2"));
  EXPECT_EQ(a.firstPageNumber, 5);

  // Without options: the dialog's defaults, the title from the input's name, no protection.
  PdfConvertArguments plain;
  // Without --title the title is the input name up to its first dot. An upper-case .PDF output
  // still counts as a PDF output.
  ASSERT_TRUE(parsePdfConvertArguments({"/x/Letter.final.qvd", "o.PDF"}, plain).isEmpty());
  EXPECT_EQ(plain.choices.pageSizeIndex, 0);
  EXPECT_EQ(plain.choices.pdf.embedding, FontEmbedding::UsedGlyphs);
  EXPECT_EQ(plain.choices.pdf.pageLayout, PageLayout::Continuous);
  EXPECT_FALSE(plain.choices.pdf.protection.enabled);
  EXPECT_EQ(plain.choices.pdf.info.title, QStringLiteral("Letter"));
  // Without --margins the optional stays empty, unlike the choices' own margins.
  EXPECT_FALSE(plain.margins.has_value());
  EXPECT_TRUE(isPdfOutput("o.PDF"));
}

TEST(PdfConvertArguments, WrongArgumentsSayWhatIsWrongWithoutRepeatingAPassword)
{
  // Each list has one fault: an unknown value, three margins, non-numeric margins, an unknown
  // option, an option missing its value, a missing output, or an extra positional argument. The
  // last list also carries an owner password that the error must not repeat.
  const QList<QStringList> wrong = {
      {"in.rtf", "out.pdf", "--page-size", "Tabloid"}, {"in.rtf", "out.pdf", "--margins", "1,2,3"},
      {"in.rtf", "out.pdf", "--margins", "a,b,c,d"},   {"in.rtf", "out.pdf", "--page-mode", "outline"},
      {"in.rtf", "out.pdf", "--layout", "three"},      {"in.rtf", "out.pdf", "--version", "1.5"},
      {"in.rtf", "out.pdf", "--embed", "some"},        {"in.rtf", "out.pdf", "--deny", "everything"},
      {"in.rtf", "out.pdf", "--first-page", "x"},      {"in.rtf", "out.pdf", "--colour"},
      {"in.rtf", "out.pdf", "--user-password"},        {"in.rtf"},
      {"in.rtf", "out.pdf", "extra", "--owner-password", "s3cret-owner"}};
  for (const QStringList& args : wrong) {
    PdfConvertArguments a;
    const QString error = parsePdfConvertArguments(args, a);
    EXPECT_FALSE(error.isEmpty()) << args.join(' ').toStdString();
    EXPECT_FALSE(error.contains(QLatin1String("s3cret"))) << error.toStdString();
  }
}

TEST(StoredPdfChoices, RoundTripThroughTheRegistryKey)
{
  // ScopedConfigHome starts with an empty store, so the first read must return the defaults. The
  // round trip must then keep a negative value and non-ASCII text.
  test::ScopedConfigHome home;
  EXPECT_EQ(readStoredPdfChoices(), StoredPdfChoices());
  StoredPdfChoices stored;
  stored.pageSize = 8;
  stored.orientation = 1;
  stored.pageMode = -1;
  stored.layout = 2;
  stored.version = 0;
  stored.embedding = 3;
  stored.author = QString::fromUtf8("Анна");
  stored.autoLaunch = true;
  writeStoredPdfChoices(stored);
  EXPECT_EQ(readStoredPdfChoices(), stored);
  Registry registry;
  ASSERT_TRUE(registry.openKey(QStringLiteral("Software\\Brightfold\\Quorvale\\PDF"), false));
  // readInteger returns the stored unsigned value, so −1 reads back with all 32 bits set and true
  // reads back as 1.
  EXPECT_EQ(registry.readInteger(QStringLiteral("PageMode")), 0xFFFFFFFFu); // −1 as a DWORD
  EXPECT_EQ(registry.readInteger(QStringLiteral("AutoLaunch")), 1u);
}

// A margin error writes nothing and leaves an existing file as it was; a failed write names the file.
TEST(ConvertToPdf, RefusedMarginsAndFailedWritesLeaveNoFile)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("out.pdf"));
  const doc::Document d = threeParagraphs();
  // These are the A3 margins that leave 49 px of width, so conversion stops before writing. The
  // error is the path followed by the reason.
  PdfConversionResult r = convertToPdf(d, path, withMargins(2, 1, 20, 283, 26), PageSettings());
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.marginProblem, MarginProblem::Horizontal);
  EXPECT_EQ(r.error, path + QStringLiteral(": Horizontal margins are too large"));
  EXPECT_FALSE(QFile::exists(path));

  // A file that already exists must come through a refused conversion byte for byte.
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("previous");
  old.close();
  r = convertToPdf(d, path, withMargins(1, 20, 1, 20, 283), PageSettings());
  EXPECT_EQ(r.marginProblem, MarginProblem::Vertical);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("previous"));
  old.close();
  // No temporary or partial file may be left beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.pdf"});

  const QString missing = dir.filePath(QStringLiteral("no-such-folder/out.pdf"));
  // Default choices pass the margin check, so this failure comes from writing. The error must add
  // a reason after the path.
  r = convertToPdf(d, missing, PdfExportChoices(), PageSettings());
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.marginProblem, MarginProblem::None);
  EXPECT_TRUE(r.error.contains(missing)) << r.error.toStdString();
  EXPECT_GT(r.error.size(), missing.size() + 5) << "the reason is missing";
}

// A negative top margin counts as 0: the first line starts at the paper's top edge.
TEST(ConvertToPdf, NegativeTopMarginCountsAsZero)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("top.pdf"));
  PdfExportChoices c;
  // The top is −30 mm; the 20 mm left margin is about 56.7 pt in the PDF.
  c.margins = PrintMargins{20, -30, 20, 26};
  int started = 0;
  PdfConversionHooks hooks;
  // pageStarting must be called once per page, with a 0-based index in order and the total page
  // count.
  hooks.pageStarting = [&](int index, int count) {
    EXPECT_EQ(index, started++);
    EXPECT_EQ(count, 3);
  };
  const PdfConversionResult r = convertToPdf(threeParagraphs(), path, c, PageSettings(), 96, hooks);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(started, 3);
  const QList<test::PdfPage> pages = test::readPdfWords(path);
  ASSERT_EQ(pages.size(), 3);
  const test::PdfWord* alpha = pages[0].find(QStringLiteral("Alpha"));
  ASSERT_TRUE(alpha);
  EXPECT_LT(alpha->box.top(), 6.0);          // not 56.7 pt (20 mm) nor above the page
  EXPECT_NEAR(alpha->box.left(), 56.7, 0.5); // the left margin still applies
  EXPECT_EQ(test::pdfPageSizes(path).value(0), QSizeF(612, 792)); // Letter, the dialog's first size
}

// Whatever the readers make of the fuzz corpora's seeds is written as a PDF that qpdf finds sound.
TEST(ConvertToPdf, EverySeedOfTheReaderCorporaBecomesAPdf)
{
  // The corpora sit two folders above the path in QV_TEST_DATA.
  const doc::DocumentFormats formats = formats::standardDocumentFormats();
  const QString corpora = qEnvironmentVariable("QV_TEST_DATA") + QStringLiteral("/../../fuzz/corpus");
  QTemporaryDir dir;
  int converted = 0;
  for (const char* folder : {"rtf_reader", "html_import", "pdf_writer"}) {
    QDirIterator it(corpora + QLatin1Char('/') + QLatin1String(folder), QDir::Files);
    while (it.hasNext()) {
      const QString seed = it.next();
      SCOPED_TRACE(seed.toStdString());
      // The read result is not checked; whatever document comes back is converted, with page
      // settings taken from its properties.
      const doc::FormatReadResult read = formats.read(seed);
      // converted both names each output and counts the seeds.
      const QString out = dir.filePath(QStringLiteral("seed%1.pdf").arg(converted++));
      const PdfConversionResult r = convertToPdf(read.document, out, PdfExportChoices(), ReadPageProperties(read.document.properties));
      ASSERT_TRUE(r.ok) << r.error.toStdString();
      EXPECT_GE(r.pages, 1);
      QString report;
      EXPECT_TRUE(test::qpdfChecks(out, &report)) << report.toStdString();
    }
  }
  // At least nine seeds must be found across the three folders, so an empty or moved corpus fails
  // instead of passing with nothing checked.
  EXPECT_GE(converted, 9);
}
