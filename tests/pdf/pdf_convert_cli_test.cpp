// quorvale-cli convert IN OUT.pdf with the options that mirror the Convert to PDF dialog, read back with
// independent tools only: pdfinfo (page sizes, information), pdffonts (embedding), qpdf (encryption,
// catalog, links), pdftotext -bbox (header and footer text and place).
#include "nativeformat/native_format.h"
#include "platform/document/document.h"
#include "platform/pdfwriter/pdf_inspect.h"
#include "platform/pdfwriter/sample_documents.h"
#include "support/cli_runner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv::test;

namespace {

// PDF points per millimetre: 72 points per inch over 25.4 mm per inch, so 20 mm is about 56.7 pt
// and 15 mm about 42.5 pt.
constexpr qreal kMm = 72.0 / 25.4;

// Gives each test a temporary folder and a three-page RTF sample, and sends every run of the
// command line through convert() so that each run also checks that no password text is printed.
class PdfConvertCli : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_dir.isValid());
    // The first page mixes Latin and Cyrillic text, so font embedding and encoding show up in
    // pdffonts and pdftotext. It also carries two HYPERLINK fields, one to page 3 and one to a web
    // address, which the links test reads back as annotations on the first page.
    QByteArray rtf = rtfHeader() + "\\pard\\f1 Latin words and " + rtfText(QString::fromUtf8("Привет мир")) + " "
                     + "{\\field{\\*\\fldinst HYPERLINK \"PAGE#3\"}{\\fldrslt third}} "
                     + "{\\field{\\*\\fldinst HYPERLINK \"https://example.com/a\"}{\\fldrslt web}}\\par\n";
    // Adds pages 2 and 3, each begun by \page, giving the three pages that the size and link tests
    // count on.
    for (int i = 2; i <= 3; ++i)
      rtf += "\\page\\pard Page " + QByteArray::number(i) + "\\par\n";
    // The final brace closes the RTF document before it is written; m_rtf keeps the full path of
    // the sample.
    m_rtf = write(QStringLiteral("sample.rtf"), rtf + "}");
  }

  // Writes the bytes into the temporary folder and returns the full path. A failed open is
  // recorded as a non-fatal failure and the path is still returned.
  QString write(const QString& name, const QByteArray& bytes)
  {
    QFile f(m_dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  }
  // Path inside the temporary folder for an output that need not exist yet.
  QString out(const QString& name) const { return m_dir.filePath(name); }

  // Runs convert; nothing it prints may repeat a password.
  CliResult convert(const QStringList& args)
  {
    // The passwords checked here are the fixed strings that the protection and failure tests pass,
    // so every call is checked whether it succeeds or fails.
    const CliResult r = runCli(QStringList{QStringLiteral("convert")} + args);
    for (const char* secret : {"user-secret", "owner-secret"}) {
      EXPECT_FALSE(r.out.contains(secret)) << r.out.toStdString();
      EXPECT_FALSE(r.err.contains(secret)) << r.err.toStdString();
    }
    return r;
  }

  // Removed with its contents when the fixture is destroyed, so outputs do not carry over between
  // tests.
  QTemporaryDir m_dir;
  QString m_rtf;
};

} // namespace

// Expected sizes are in PDF points and the default is Letter. A lower-case name ("a5") and names
// with spaces and '#' are accepted, and --landscape swaps width and height, so A5 becomes 595 ×
// 419.
TEST_F(PdfConvertCli, PageSizesAndOrientation)
{
  struct Row {
    QStringList options;
    QSizeF size;
  };
  for (const Row& row : {Row{{}, {612, 792}}, Row{{"--page-size", "A4"}, {595, 842}},
                         Row{{"--page-size", "a5", "--landscape"}, {595, 419}},
                         Row{{"--page-size", "Envelope #10"}, {297, 684}}}) {
    SCOPED_TRACE(row.options.join(' ').toStdString());
    // Every row reuses one output name; the exit-code assertion stops the row before a file left
    // by an earlier row could be read back.
    const QString pdf = out(QStringLiteral("size.pdf"));
    const CliResult r = convert(QStringList{m_rtf, pdf} + row.options);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QList<QSizeF> sizes = pdfPageSizes(pdf);
    // Three pages come from the sample's first page plus its two \page breaks, and every page must
    // have the row's size.
    ASSERT_EQ(sizes.size(), 3);
    for (const QSizeF& s : sizes)
      EXPECT_EQ(s, row.size);
  }
}

// Each --embed mode must show in pdffonts for every font: full embeds whole fonts, charset and
// used embed subsets, and none leaves the fonts unembedded with WinAnsi encoding instead of
// Identity-H.
TEST_F(PdfConvertCli, EachEmbeddingModeAsPdffontsReportsIt)
{
  struct Row {
    const char* mode;
    const char* encoding;
    bool embedded, subset;
  };
  for (const Row& row : {Row{"full", "Identity-H", true, false}, Row{"charset", "Identity-H", true, true},
                         Row{"used", "Identity-H", true, true}, Row{"none", "WinAnsi", false, false}}) {
    SCOPED_TRACE(row.mode);
    // A separate file name per mode keeps each row's PDF apart.
    const QString pdf = out(QStringLiteral("embed-%1.pdf").arg(QLatin1String(row.mode)));
    const CliResult r = convert({m_rtf, pdf, "--embed", row.mode});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QList<PdfFontRow> fonts = pdfFonts(pdf);
    ASSERT_FALSE(fonts.isEmpty());
    for (const PdfFontRow& f : fonts) {
      EXPECT_EQ(f.encoding, QLatin1String(row.encoding)) << f.name.toStdString();
      EXPECT_EQ(f.embedded, row.embedded) << f.name.toStdString();
      EXPECT_EQ(f.subset, row.subset) << f.name.toStdString();
    }
    // The "-" argument makes pdftotext write to standard output. The row expects the Cyrillic word
    // to come back exactly when fonts are embedded, so with WinAnsi it must be missing.
    const QString text = runProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).out;
    EXPECT_EQ(text.contains(QString::fromUtf8("Привет")), row.embedded) << text.toStdString();
  }
}

// Both key lengths; each denied permission is withheld; both passwords open the file, another does not.
TEST_F(PdfConvertCli, ProtectionWithEachDenialAndBothKeyLengths)
{
  // revision is the security handler revision that qpdf prints: R = 3 by default, and R = 2 once
  // --version 1.3 is chosen. deniedLine is the permission line that must read "not allowed".
  struct Row {
    QStringList options;
    const char* revision;
    const char* deniedLine;
  };
  for (const Row& row : {Row{{"--deny", "print"}, "R = 3", "print low resolution: not allowed"},
                         Row{{"--deny", "modify"}, "R = 3", "modify other: not allowed"},
                         Row{{"--deny", "copy"}, "R = 3", "extract for any purpose: not allowed"},
                         Row{{"--deny", "annotations"}, "R = 3", "modify annotations: not allowed"},
                         Row{{"--deny", "copy", "--version", "1.3"}, "R = 2", "extract for any purpose: not allowed"},
                         Row{{"--deny", "print", "--version", "1.3"}, "R = 2", "print low resolution: not allowed"}}) {
    SCOPED_TRACE(row.options.join(' ').toStdString());
    const QString pdf = out(QStringLiteral("protected.pdf"));
    const CliResult r = convert(QStringList{m_rtf, pdf, "--user-password", "user-secret", "--owner-password",
                                            "owner-secret"} + row.options);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Opening with the owner password shows the full permission list, and qpdf states which of the
    // two passwords matched.
    const ToolRun owner = runProgram("qpdf", {"--show-encryption", "--password=owner-secret", pdf});
    EXPECT_TRUE(owner.out.contains("Supplied password is owner password")) << owner.out.toStdString();
    EXPECT_TRUE(owner.out.contains(row.revision)) << owner.out.toStdString();
    EXPECT_TRUE(owner.out.contains(row.deniedLine)) << owner.out.toStdString();
    // The other permissions stay granted.
    const bool printDenied = row.options.contains("print");
    EXPECT_EQ(owner.out.contains("print high resolution: allowed"), !printDenied) << owner.out.toStdString();
    EXPECT_EQ(owner.out.contains("extract for any purpose: allowed"), !row.options.contains("copy"));
    const ToolRun user = runProgram("qpdf", {"--show-encryption", "--password=user-secret", pdf});
    EXPECT_TRUE(user.out.contains("Supplied password is user password")) << user.out.toStdString();
    // qpdf exits with 2 on errors, here for a password that matches neither the user nor the owner
    // password.
    EXPECT_EQ(runProgram("qpdf", {"--check", "--password=guess", pdf}).exitCode, 2);
  }
}

// Viewer options must land in the catalog and its /ViewerPreferences, and the information fields
// in the Info dictionary. The Cyrillic title checks that non-Latin text survives, and pdfinfo
// reads back the version asked for.
TEST_F(PdfConvertCli, ViewerPreferencesPageModeLayoutAndInformation)
{
  const QString pdf = out(QStringLiteral("viewer.pdf"));
  const CliResult r = convert({m_rtf, pdf, "--page-mode", "fullscreen", "--layout", "two-column", "--hide-toolbar",
                               "--center-window", "--author", "Ann Author", "--subject", "Sales",
                               "--title", QString::fromUtf8("Отчёт"), "--keywords", "one two", "--version", "1.3"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QpdfObjects objects(pdf);
  const QJsonObject catalog = objects.catalog();
  EXPECT_EQ(catalog.value("/PageMode").toString(), QStringLiteral("/FullScreen"));
  // The "two-column" option is written as /TwoColumnRight.
  EXPECT_EQ(catalog.value("/PageLayout").toString(), QStringLiteral("/TwoColumnRight"));
  // The /ViewerPreferences entry goes through resolve, which yields its dictionary so the keys can
  // be read.
  const QJsonObject prefs = objects.resolve(catalog.value("/ViewerPreferences"));
  EXPECT_TRUE(prefs.value("/HideToolbar").toBool());
  EXPECT_TRUE(prefs.value("/CenterWindow").toBool());
  // Switches that were not given must stay false.
  EXPECT_FALSE(prefs.value("/HideMenubar").toBool());
  EXPECT_FALSE(prefs.value("/FitWindow").toBool());
  EXPECT_EQ(pdfInfo(pdf, "Author"), QStringLiteral("Ann Author"));
  EXPECT_EQ(pdfInfo(pdf, "Subject"), QStringLiteral("Sales"));
  EXPECT_EQ(pdfInfo(pdf, "Title"), QString::fromUtf8("Отчёт"));
  EXPECT_EQ(pdfInfo(pdf, "Keywords"), QStringLiteral("one two"));
  // Creator is set by the program, not by an option; only its prefix is fixed because a version
  // follows it.
  EXPECT_TRUE(pdfInfo(pdf, "Creator").startsWith("Quorvale Ember v")) << pdfInfo(pdf, "Creator").toStdString();
  EXPECT_EQ(pdfInfo(pdf, "PDF version"), QStringLiteral("1.3"));
  // Without --title the title is the input's name up to its first dot.
  const QString plain = out(QStringLiteral("plain.pdf"));
  ASSERT_EQ(convert({m_rtf, plain}).exitCode, 0);
  EXPECT_EQ(pdfInfo(plain, "Title"), QStringLiteral("sample"));
  // Without --version the file is written as version 1.4.
  EXPECT_EQ(pdfInfo(plain, "PDF version"), QStringLiteral("1.4"));
}

// Links to pages and web addresses, from the document's hyperlinks.
TEST_F(PdfConvertCli, LinksGoToPagesAndWebAddresses)
{
  // Uses the sample's first-page hyperlinks: one names page 3 and one a web address.
  const QString pdf = out(QStringLiteral("links.pdf"));
  ASSERT_EQ(convert({m_rtf, pdf}).exitCode, 0);
  const QpdfObjects objects(pdf);
  const QStringList pages = objects.pageReferences();
  ASSERT_EQ(pages.size(), 3);
  QStringList targets;
  // Only the first page's annotations are read. A /Dest array names a page object, which becomes a
  // 1-based number from its place in the page references; with no /Dest, the URI of the /A action
  // is taken.
  for (const QJsonObject& a : objects.annotations(0)) {
    const QJsonArray dest = a.value("/Dest").toArray();
    targets << (dest.isEmpty() ? objects.resolve(a.value("/A")).value("/URI").toString()
                               : QStringLiteral("page %1").arg(pages.indexOf(dest.at(0).toString()) + 1));
  }
  // Sorting makes the comparison independent of the order in which annotations are stored.
  targets.sort();
  // The web target carries the "u:" prefix that qpdf's JSON gives to text strings.
  EXPECT_EQ(targets, (QStringList{"page 3", "u:https://example.com/a"}));
}

// The document's own header, footer and margins; --margins and --first-page override them. The bands sit
// 1/20 inch outside the text area.
TEST_F(PdfConvertCli, HeaderAndFooterFromTheDocumentInTheirPlace)
{
  // The document is saved in the native format so that convert reads its header and footer
  // properties. As the expected "Head N of 2" shows, &p is the page number and &P the page count.
  // HeaderFP=0 keeps the header off the first page, and FooterFP=1 puts the footer on it.
  qv::doc::Document d;
  d.items.push_back(qv::doc::textItem("Alpha", 0, 0));
  d.items.push_back(qv::doc::textItem("Bravo", 0, 0, qv::doc::ItemFlag::StartsNewPage));
  d.properties = {"HeaderText=Head &p of &P", "FooterText=Foot &p", "HeaderAlign=2", "FooterAlign=1", "HeaderFP=0",
                  "FooterFP=1", "LeftMarginMM=30", "TopMarginMM=25", "RightMarginMM=15", "BottomMarginMM=35"};
  const QString qvd = out(QStringLiteral("bands.qvd"));
  QString error;
  ASSERT_TRUE(qv::rvf::SaveDocumentFile(d, qvd, &error)) << error.toStdString();

  struct Row {
    QStringList options;
    int left, top, right, bottom; // mm
    int firstNumber;
  };
  // The first row takes its margins from the document and numbers pages from 1. The second
  // overrides the margins (left, top, right, bottom in mm) and starts at 5, so the first footer
  // shows 5 and the second header reads "Head 6 of 2", with the count left as the true page count.
  for (const Row& row : {Row{{}, 30, 25, 15, 35, 1}, Row{{"--margins", "20,40,20,30", "--first-page", "5"}, 20, 40, 20, 30, 5}}) {
    SCOPED_TRACE(row.options.join(' ').toStdString());
    const QString pdf = out(QStringLiteral("bands.pdf"));
    const CliResult r = convert(QStringList{qvd, pdf, "--page-size", "A4"} + row.options);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QList<PdfPage> pages = readPdfWords(pdf);
    ASSERT_EQ(pages.size(), 2);
    // Text-area edges in points on A4, which is 842 pt tall. A 25 mm top is about 70.9 pt, and a
    // 35 mm bottom gives 842 − 99.2 ≈ 742.8 pt.
    const qreal textTop = row.top * kMm;
    const qreal textBottom = 842 - row.bottom * kMm;
    // Page 1: no header (not on the first page), the footer right-aligned below the text area.
    EXPECT_FALSE(pages[0].find("Head"));
    // The first page's footer is found by its page-number word, "1" or "5".
    const PdfWord* foot1 = pages[0].find(QString::number(row.firstNumber));
    ASSERT_TRUE(foot1) << pages[0].text().toStdString();
    // Right-aligned means its right edge meets the right margin, for example 595 − 15 mm ≈ 552.5
    // pt.
    EXPECT_NEAR(foot1->box.right(), 595 - row.right * kMm, 1.0);
    // The boxes from readPdfWords grow downward, so the footer's top must sit 1/20 inch (3.6 pt)
    // below the text bottom, within −0.5 and +3 pt.
    EXPECT_GE(foot1->box.top(), textBottom + 72.0 / 20 - 0.5);
    EXPECT_LE(foot1->box.top(), textBottom + 72.0 / 20 + 3);
    // Page 2: the header centred above the text area, with the true page count.
    const QList<PdfWord> header = pages[1].wordsIn(0, textTop);
    QStringList words;
    for (const PdfWord& w : header)
      words << w.text;
    EXPECT_EQ(words.join(' '), QStringLiteral("Head %1 of 2").arg(row.firstNumber + 1));
    // Asserted before first() and last() are used, so an empty header stops here.
    ASSERT_FALSE(header.isEmpty());
    EXPECT_LE(header.last().box.bottom(), textTop - 72.0 / 20 + 0.5);
    EXPECT_GE(header.last().box.bottom(), textTop - 72.0 / 20 - 3);
    // The midpoint of the header's span must match the centre of the text area, for example (85.0
    // + 552.5) / 2 ≈ 318.8 pt for margins of 30 and 15 mm.
    const qreal centre = (header.first().box.left() + header.last().box.right()) / 2;
    EXPECT_NEAR(centre, (row.left * kMm + 595 - row.right * kMm) / 2, 1.0);
    const PdfWord* bravo = pages[1].find("Bravo");
    ASSERT_TRUE(bravo);
    // Body text starts at the left margin that applies in the row.
    EXPECT_NEAR(bravo->box.left(), row.left * kMm, 0.5);
  }
}

// Each refused conversion must give a reason and leave no PDF. Margin and file errors exit with 1,
// bad option values exit with 2, and the final listing checks that no .pdf is left in the folder.
TEST_F(PdfConvertCli, FailuresSayWhyAndLeaveNoFile)
{
  const QString pdf = out(QStringLiteral("refused.pdf"));
  // 110 + 110 mm is more than Letter's 215.9 mm width. The user password is passed so that
  // convert() also checks it is not echoed with the error.
  CliResult r = convert({m_rtf, pdf, "--margins", "110,20,110,20", "--user-password", "user-secret"});
  EXPECT_EQ(r.exitCode, 1);
  // The whole error text is fixed: the program name, the output path, then the margin problem's
  // text.
  EXPECT_EQ(r.err, (QStringLiteral("quorvale-cli: %1: Horizontal margins are too large\n").arg(pdf)).toUtf8());
  EXPECT_FALSE(QFile::exists(pdf));

  // 150 + 150 mm is more than A5's 210 mm height.
  r = convert({m_rtf, pdf, "--margins", "20,150,20,150", "--page-size", "A5"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("Vertical margins are too large")) << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(pdf));

  // The output folder does not exist, so the run exits with 1 and the message names the path.
  r = convert({m_rtf, out(QStringLiteral("missing/x.pdf"))});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains(out(QStringLiteral("missing/x.pdf")).toUtf8())) << r.err.toStdString();

  // An unknown --embed value is a usage error (exit 2) whose message names the option; the owner
  // password must not appear in it.
  r = convert({m_rtf, pdf, "--embed", "most", "--owner-password", "owner-secret"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.err.contains("--embed")) << r.err.toStdString();
  // This run, with an .rtf output and --landscape, exits with 2 as a usage error.
  r = convert({m_rtf, out(QStringLiteral("x.rtf")), "--landscape"});
  EXPECT_EQ(r.exitCode, 2);
  // A missing input exits with 1 and names the file.
  r = convert({out(QStringLiteral("absent.rtf")), pdf});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("absent.rtf")) << r.err.toStdString();
  // None of the runs above may have left a .pdf in the folder.
  EXPECT_EQ(QDir(m_dir.path()).entryList({"*.pdf"}, QDir::Files), QStringList());
}
