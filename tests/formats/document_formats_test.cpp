// The program's format table: which reader opens which name (upper-cased extensions, ".shtml", ".ini" and
// names without an extension), which writer a name gets, the recent-file rules, what Save As and Export offer,
// RTF page codes taken from the document's own page lines, and replacing an entry.
#include "formats/standard_formats.h"
#include "platform/document/rtf_reader.h"
#include "platform/report/page_settings.h"
#include "tests/support/test_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

QString idOf(const doc::DocumentFormat* f)
{
  return f ? f->id : QStringLiteral("<none>");
}

// Ids are kept in the table's order, so comparing the lists checks the order as well.
QStringList ids(const QList<const doc::DocumentFormat*>& formats)
{
  QStringList out;
  for (const doc::DocumentFormat* f : formats)
    out << f->id;
  return out;
}

// An unreadable file gives an empty array, so a missing output fails the contains check instead of
// stopping the test.
QByteArray fileBytes(const QString& path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Readers match extensions in any case; "scan.xpdf" goes to the pdf reader; ".ini", a name with no
// extension and "archive.qvd.bak" (only the last suffix counts) all fall back to the txt reader.
TEST(DocumentFormats, OpenChoosesTheReaderByTheUpperCasedExtension)
{
  const doc::DocumentFormats table = formats::standardDocumentFormats();
  const struct {
    const char* name;
    const char* reader;
  } cases[] = {{"letter.qvd", "qvd"},   {"LETTER.RTF", "rtf"},   {"page.shtml", "html"}, {"page.Htm", "html"},
               {"report.PDF", "pdf"},   {"scan.xpdf", "pdf"},    {"readme.ini", "txt"},  {"notes.txt", "txt"},
               {"Makefile", "txt"},     {"archive.qvd.bak", "txt"}};
  for (const auto& c : cases)
    EXPECT_EQ(idOf(table.readerFor(QString::fromLatin1(c.name))), QLatin1String(c.reader)) << c.name;
  // The combined "All Known Formats" entry comes first and lists qvd, rtf and txt in that order.
  EXPECT_TRUE(table.openFilter().startsWith("All Known Formats|*.qvd;*.rtf;*.txt;"));
}

// Case still doesn't matter ("out.QVD", "out.HTML"), but unlike reading there is no fallback:
// ".shtml", ".pdf", ".ini" and a bare name get no writer.
TEST(DocumentFormats, WritersAreChosenByExactExtensionOnly)
{
  const doc::DocumentFormats table = formats::standardDocumentFormats();
  const struct {
    const char* name;
    const char* writer;
  } cases[] = {{"out.QVD", "qvd"}, {"out.rtf", "rtf"}, {"out.htm", "html"}, {"out.HTML", "html"}, {"out.txt", "txt"},
               {"out.shtml", "<none>"}, {"out.pdf", "<none>"}, {"out.ini", "<none>"}, {"out", "<none>"}};
  for (const auto& c : cases)
    EXPECT_EQ(idOf(table.writerFor(QString::fromLatin1(c.name))), QLatin1String(c.writer)) << c.name;
}

// Only the last three letters of the path count, in any case: "plainqvd" has no dot yet counts as
// qvd, while "page.htm" falls to txt because only qvd, rtf and txt are recent-file types.
TEST(DocumentFormats, RecentFilesGoByTheLastThreeLetters)
{
  const doc::DocumentFormats table = formats::standardDocumentFormats();
  EXPECT_EQ(idOf(table.recentFileFormat("/a/letter.RTF")), "rtf");
  EXPECT_EQ(idOf(table.recentFileFormat("/a/plainqvd")), "qvd");
  EXPECT_EQ(idOf(table.recentFileFormat("/a/page.htm")), "txt");
  EXPECT_EQ(idOf(table.recentFileFormat("/a/readme.ini")), "txt");
  for (const char* listed : {"a.qvd", "b.RTF", "c.Txt"})
    EXPECT_TRUE(table.isRecentFileType(QString::fromLatin1(listed))) << listed;
  for (const char* other : {"a.ini", "b.html", "c.pdf"})
    EXPECT_FALSE(table.isRecentFileType(QString::fromLatin1(other))) << other;
}

TEST(DocumentFormats, SaveAsOffersTheNativeFormatFirstAndExportTheCopies)
{
  const doc::DocumentFormats table = formats::standardDocumentFormats();
  // Save As puts the native qvd first, Export leaves qvd out and adds html, and the clipboard only
  // takes qvd and rtf.
  EXPECT_EQ(ids(table.withRole(doc::FormatRole::SaveAs)), QStringList({"qvd", "rtf", "txt"}));
  EXPECT_EQ(ids(table.withRole(doc::FormatRole::Export)), QStringList({"rtf", "html", "txt"}));
  EXPECT_EQ(table.format(doc::FormatIds::Html)->filter(), "HTML Files (*.htm *.html)");
  // The HTML filter lists both extensions, but a new name is given "html".
  EXPECT_EQ(table.format(doc::FormatIds::Html)->extensionForNewName(), "html");
  EXPECT_EQ(ids(table.onClipboard()), QStringList({"qvd", "rtf"}));
}

// Every RTF writer of the table (Save As, Export, quorvale-cli convert) writes the page codes of the margins the
// document's page lines hold; a document without them gets the default margins' codes.
TEST(DocumentFormats, RtfCarriesThePageCodesOfTheDocumentsOwnMargins)
{
  const doc::DocumentFormats table = formats::standardDocumentFormats();
  QTemporaryDir dir;
  doc::Document d;
  // Reading a minimal RTF gives a document with text but no page lines, which the "defaults" case
  // relies on.
  ASSERT_TRUE(doc::readRtf("{\\rtf1\\ansi Text}", d).ok);
  const struct {
    const char* name;
    int margin; // 0: no page lines
    const char* codes;
  } cases[] = {{"defaults", 0, "\\paperw12529\\margl1134\\margt1134\\margr1134\\margb1474"},
               {"all-25mm", 25, "\\paperw13096\\margl1361\\margt1361\\margr1361\\margb1361"}};
  // Both cases share d in order, so "defaults" must come first: page properties set by a later
  // case stay on the document.
  for (const auto& c : cases) {
    if (c.margin > 0) {
      PageSettings s;
      s.margins = {c.margin, c.margin, c.margin, c.margin};
      // All four margins get the same value and are stored in the document's properties as page
      // lines, where the RTF writer reads them.
      d.properties = WritePageProperties(s);
    }
    const QString out = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".rtf"));
    ASSERT_TRUE(table.write(d, out).ok) << c.name;
    EXPECT_TRUE(fileBytes(out).contains(c.codes)) << c.name;
  }
}

TEST(DocumentFormats, ReadersReportWhatTheyRepairedAndAddingAnIdReplacesIt)
{
  doc::DocumentFormats table = formats::standardDocumentFormats();
  QTemporaryDir dir;
  const QString path = dir.filePath("tail.rtf");
  ASSERT_TRUE(test::writeFile(path, "{\\rtf1\\ansi Kept\\'zz}"));
  const doc::FormatReadResult r = table.read(path);
  EXPECT_TRUE(r.ok);
  // A repaired read still reports ok and passes the reader's message on as a warning.
  EXPECT_EQ(r.warnings, QStringList{"a malformed \\' escape was ignored"});

  // This entry reuses the RTF id but has only the Open role and a read that always fails, so after
  // it is added the table can no longer write RTF.
  doc::DocumentFormat stand_in;
  stand_in.id = doc::FormatIds::Rtf;
  stand_in.extensions = {QStringLiteral("rtf")};
  stand_in.roles = doc::FormatRole::Open;
  stand_in.read = [](const QString&, const doc::FormatReadOptions&) {
    doc::FormatReadResult out;
    out.error = QStringLiteral("stand-in");
    return out;
  };
  const qsizetype count = table.all().size();
  table.add(stand_in);
  // An unchanged count shows that add replaced the entry with the same id rather than appending a
  // second one.
  EXPECT_EQ(table.all().size(), count);
  EXPECT_EQ(table.all().at(1).id, doc::FormatIds::Rtf); // in its old place, so the rules keep their order
  EXPECT_EQ(table.read(path).error, "stand-in");
  EXPECT_FALSE(table.write(doc::Document(), dir.filePath("x.rtf")).ok); // the stand-in writes nothing
}
