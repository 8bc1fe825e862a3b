// quorvale-cli convert and dump through the format table: qvd → html with pictures beside it, html → qvd, dump
// of html, and the readers' warnings on standard error.
#include "nativeformat/native_format.h"
#include "tests/nativeformat/sample_documents.h"
#include "tests/support/cli_runner.h"
#include "tests/support/scoped_config_home.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;

// Converting a qvd to HTML writes the page and saves its pictures in the same directory, named
// after the page: here "see.HTM" yields "see_img1.jpg", and the upper-case extension still selects
// the HTML writer.
TEST(DocumentCli, ConvertQvdToHtmlWritesThePageAndItsPictures)
{
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("see.HTM"));
  const CliResult r = runCli({QStringLiteral("convert"), dataPath(QStringLiteral("native/example-see-hi.qvd")), out});
  // Standard error goes into the failure message, so the converter's reason shows in the test log.
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  const QByteArray html = readFixture(out);
  EXPECT_TRUE(html.contains("See")) << html.constData();
  EXPECT_TRUE(html.contains("Hi"));
  EXPECT_TRUE(html.contains("see_img1.jpg")) << "pictures are named after the page";
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("see_img1.jpg"))));
}

TEST(DocumentCli, ConvertHtmlToQvdAndDumpBoth)
{
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("page.qvd"));
  const CliResult r = runCli({QStringLiteral("convert"), dataPath(QStringLiteral("html/page.html")), out});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  doc::Document d;
  // Loading the written file back through the native loader shows that the output really is a qvd,
  // not merely a file with that name.
  ASSERT_TRUE(rvf::LoadDocumentStream(d, readFixture(out)).ok);
  // Index 0 assumes the converted document has at least one text style; an empty style list would
  // make this check read out of range.
  EXPECT_EQ(d.styles.textStyles[0].fontName, QStringLiteral("Times New Roman"));

  const CliResult dumped = runCli({QStringLiteral("dump"), dataPath(QStringLiteral("html/page.html"))});
  ASSERT_EQ(dumped.exitCode, 0) << dumped.err.constData();
  const QJsonObject o = dumped.json().object();
  EXPECT_TRUE(o[QStringLiteral("ok")].toBool());
  // More than five items is only a lower bound, so the test still passes if the page gains
  // content.
  EXPECT_GT(o[QStringLiteral("items")].toArray().size(), 5);
  // The raw standard output must contain the address with a literal space, so the dump does not
  // percent-encode the link.
  EXPECT_TRUE(dumped.out.contains("http://example.org/a b"));
}

TEST(DocumentCli, HtmlInALegacyCharsetKeepsItsLetters)
{
  QTemporaryDir dir;
  const QString in = dir.filePath(QStringLiteral("old.htm")), out = dir.filePath(QStringLiteral("old.txt"));
  // The body becomes windows-1251 bytes, so only the charset in the meta tag lets the reader
  // recover the letters; read as UTF-8, these bytes would not give the Cyrillic text.
  QStringEncoder cp1251("windows-1251");
  const QByteArray body = cp1251(QStringLiteral("Привет, мир"));
  ASSERT_TRUE(writeFile(in, "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
                                "</head><body><p>" + body + "</p></body></html>"));
  const CliResult r = runCli({QStringLiteral("convert"), in, out});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  // The text output is decoded as UTF-8 and trimmed, so any line break the writer adds at the end
  // does not matter.
  EXPECT_EQ(QString::fromUtf8(readFixture(out)).trimmed(), QStringLiteral("Привет, мир"));
}

TEST(DocumentCli, UnknownExtensionsFailWithAReason)
{
  QTemporaryDir dir;
  const CliResult r = runCli({QStringLiteral("convert"), dataPath(QStringLiteral("native/example-hello.qvd")),
                              dir.filePath(QStringLiteral("out.xyz"))});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_TRUE(r.err.contains("no writer")) << r.err.constData();
  // The output file must not exist, which shows the command fails before it creates anything at
  // the target path.
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.xyz"))));
}

TEST(DocumentCli, WhatTheReaderRepairedIsPrintedOnStandardError)
{
  QTemporaryDir dir;
  const QString in = dir.filePath(QStringLiteral("tail.rtf"));
  // The "\'" escape is followed by two characters that are not hex digits, so the reader drops the
  // escape, keeps "Kept" and reports a warning.
  ASSERT_TRUE(writeFile(in, "{\\rtf1\\ansi Kept\\'zz}"));
  // The whole of standard error is compared, so it must hold exactly this line: program name,
  // "warning:", input path, the reader's message and a newline.
  const QString warning = QStringLiteral("quorvale-cli: warning: %1: a malformed \\' escape was ignored\n").arg(in);
  const CliResult converted = runCli({QStringLiteral("convert"), in, dir.filePath(QStringLiteral("kept.qvd"))});
  ASSERT_EQ(converted.exitCode, 0) << converted.err.constData();
  EXPECT_EQ(QString::fromUtf8(converted.err), warning);
  const CliResult dumped = runCli({QStringLiteral("dump"), in});
  ASSERT_EQ(dumped.exitCode, 0) << dumped.err.constData();
  EXPECT_EQ(QString::fromUtf8(dumped.err), warning);
  // The dump also puts the warning into its JSON, so it appears both there and on standard error.
  EXPECT_EQ(dumped.json().object()[QStringLiteral("warnings")].toArray().size(), 1);
}
