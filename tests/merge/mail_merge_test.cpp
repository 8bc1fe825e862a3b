// The merge run: chosen rows in grid order, abort after the copy being printed, the template untouched and no
// template file left behind, and the copies printed into one PDF read back with pdftotext.
#include "merge/mail_merge.h"
#include "merge/merge_printing.h"
#include "test_text_converter.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

doc::Document letter()
{
  doc::Document d;
  // The template has one text item with two placeholders, styled with style 0 and paragraph 0.
  d.items.push_back(doc::textItem("Dear {Name} of {City}", 0, 0));
  return d;
}

// Rows in the grid's current order (as if sorted by City descending).
MergeRecords records()
{
  // Row 0 is the heading row. selected runs parallel to rows, so its first entry belongs to the
  // headings and is never chosen.
  MergeRecords m;
  m.rows = {{"Name", "City"}, {"Cy", "Rome"}, {"Al", "Oslo"}, {"Bo", "Lima"}, {"Di", "Kiev"}};
  m.selected = {false, false, true, false, true};
  return m;
}

struct Printed {
  QStringList texts;
  // The lambda captures this, so the Printed object must outlive every run that uses its printer.
  RecordPrinter printer()
  {
    return [this](const doc::Document& copy, QString*) {
      texts.append(copy.items.at(0).text);
      return true;
    };
  }
};

// Lists the temporary folders that hold a template.qvd; comparing the list before and after a run
// shows whether the merge left one behind.
QStringList templateFilesLeft()
{
  QStringList found;
  for (const QString& e : QDir(QDir::tempPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (QFile::exists(QDir::tempPath() + "/" + e + "/template.qvd"))
      found << e;
  }
  return found;
}

} // namespace

TEST(MailMerge, ChosenRowsFollowGridOrderAndScope)
{
  const MergeRecords m = records();
  // Indexes refer to rows, with the heading row 0 excluded: Selected gives the flagged rows, and
  // All gives rows 1 to 4 in grid order.
  EXPECT_EQ(chosenRecordRows(m, MergeScope::Selected), (QList<int>{2, 4}));
  EXPECT_EQ(chosenRecordRows(m, MergeScope::All), (QList<int>{1, 2, 3, 4}));

  doc::Document d = letter();
  Printed printed;
  MailMerge merge;
  const MergeResult r = merge.run(d, m, MergeScope::Selected, printed.printer());
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.printed, 2);
  EXPECT_EQ(printed.texts, (QStringList{"Dear Al of Oslo", "Dear Di of Kiev"}));

  printed.texts.clear();
  merge.run(d, m, MergeScope::All, printed.printer());
  EXPECT_EQ(printed.texts,
            (QStringList{"Dear Cy of Rome", "Dear Al of Oslo", "Dear Bo of Lima", "Dear Di of Kiev"}));
}

TEST(MailMerge, AbortDuringThirdCopyPrintsItAndStopsThenRestoresTemplate)
{
  // The snapshot is taken before the run, so temp folders left by other processes do not count
  // against this test.
  const QStringList before = templateFilesLeft();
  doc::Document d = letter();
  const doc::Document expected = d; // the template, untouched by the merge
  MailMerge merge;
  int calls = 0;
  const MergeResult r = merge.run(d, records(), MergeScope::All, [&](const doc::Document& copy, QString*) {
    EXPECT_TRUE(merge.isRunning());
    EXPECT_NE(copy.items.at(0).text, "Dear {Name} of {City}");
    if (++calls == 3)
      merge.abort(); // the Abort press arrives while the third copy prints
    return true;
  });
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.aborted);
  EXPECT_EQ(r.printed, 3);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(merge.isRunning());
  EXPECT_EQ(d, expected);
  EXPECT_EQ(d.items.at(0).text, "Dear {Name} of {City}");
  EXPECT_EQ(templateFilesLeft(), before) << "the private template is removed";
}

TEST(MailMerge, AbortSetBeforeRunDoesNotCarryOver)
{
  doc::Document d = letter();
  Printed printed;
  MailMerge merge;
  merge.abort();
  // run clears an abort requested before it starts, so all four records still print.
  EXPECT_EQ(merge.run(d, records(), MergeScope::All, printed.printer()).printed, 4);
}

TEST(MailMerge, PrintFailureStopsAndReportsButRestores)
{
  doc::Document d = letter();
  const doc::Document expected = d; // the template, untouched by the merge
  MailMerge merge;
  int calls = 0;
  // The printer fails on its second call. Only the first, successful copy is counted, the
  // printer's error text is passed through, and the template still compares equal.
  const MergeResult r = merge.run(d, records(), MergeScope::All, [&](const doc::Document&, QString* error) {
    *error = "printer went away";
    return ++calls < 2;
  });
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "printer went away");
  EXPECT_EQ(r.printed, 1);
  EXPECT_EQ(d, expected);
}

TEST(MailMerge, ClearedGridPrintsOneCopyWithPlaceholdersEmptied)
{
  MergeRecords m;
  // A cleared grid leaves one empty heading and one empty record. Neither placeholder matches a
  // heading, so both become empty and one copy prints.
  m.rows = {{""}, {""}};
  m.selected = {false, true};
  doc::Document d = letter();
  Printed printed;
  MailMerge().run(d, m, MergeScope::Selected, printed.printer());
  EXPECT_EQ(printed.texts, QStringList{"Dear  of "});
}

TEST(MailMerge, CopiesPrintIntoOnePdfEachFromANewPage)
{
  if (QStandardPaths::findExecutable("pdftotext").isEmpty())
    GTEST_SKIP() << "pdftotext not installed";
  QTemporaryDir dir;
  const QString pdf = dir.filePath("out.pdf");
  doc::Document d = letter();
  // PdfMergeOutput gathers the copies into one file, and finish must be called after the run
  // before the PDF is read.
  PdfMergeOutput output(pdf, &test::testOnlyTextConverter);
  const MergeResult r = MailMerge().run(d, records(), MergeScope::All, output.printer());
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  ASSERT_TRUE(output.finish()) << output.error().toStdString();
  EXPECT_EQ(output.pagesPrinted(), 4);

  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(p.waitForFinished(30000));
  // Pages are split on form feeds; SkipEmptyParts drops the empty part after the last one.
  const QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
  ASSERT_GE(pages.size(), 4);
  EXPECT_TRUE(pages[0].contains("Dear Cy of Rome"));
  EXPECT_TRUE(pages[1].contains("Dear Al of Oslo"));
  EXPECT_TRUE(pages[3].contains("Dear Di of Kiev"));
  EXPECT_FALSE(pages[2].contains("{Name}"));
}

TEST(MailMerge, PdfOutputWithoutConverterFailsClearly)
{
  QTemporaryDir dir;
  doc::Document d = letter();
  // With no converter the run fails, the error names the converter, and no PDF file is created.
  PdfMergeOutput output(dir.filePath("out.pdf"), {});
  const MergeResult r = MailMerge().run(d, records(), MergeScope::All, output.printer());
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.contains("converter")) << r.error.toStdString();
  EXPECT_FALSE(QFile::exists(dir.filePath("out.pdf")));
}
