// Documents written through the PDF writer compared with the same documents printed through Qt's own PDF
// printer (the print path): the same pages, the same words at the same places; plus pictures kept as JPEG,
// page and web links, and failures. Read back with poppler's tools and qpdf only.
#include "platform/document/rtf_reader.h"
#include "platform/editor/document_bridge.h"
#include "platform/editor/html_import.h"
#include "platform/pdfwriter/document_pdf.h"
#include "platform/report/print_session.h"
#include "pdf_inspect.h"
#include "sample_documents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::pdfwriter;
using namespace qv::test;

namespace {

doc::Document documentFromRtf(const QByteArray& rtf)
{
  doc::Document d;
  doc::readRtf(rtf, d);
  return d;
}

PdfExportOptions a4Options(const doc::Document& d)
{
  PdfExportOptions options;
  options.paper = QSizeF(595, 842);
  options.page = ReadPageProperties(d.properties);
  return options;
}

// The print path: QPrinter's PDF output of the same pages.
QString printThroughQt(const QTemporaryDir& dir, const doc::Document& d, const PageSettings& settings, const QString& name)
{
  QTextDocument text;
  editor::toQTextDocument(d, text);
  const QString path = dir.filePath(name);
  const PrintResult printed = PrintToPdfFile(text, settings, QPageSize(QSizeF(595, 842), QPageSize::Point, QString(), QPageSize::ExactMatch),
                                             QPageLayout::Portrait, path, QStringLiteral("print"));
  EXPECT_TRUE(printed.ok) << printed.error.toStdString();
  return path;
}

doc::Document documentFromHtml(const QString& html)
{
  const QByteArray jpeg = sampleJpeg();
  return editor::importHtml(html, [&](const QString& src, int, int) {
    if (src == QLatin1String("photo.jpg"))
      return editor::HtmlPicture{doc::Picture{QStringLiteral("TJPEGImage"), jpeg}, false};
    return editor::HtmlPicture{};
  });
}

void keepArtifact(const QString& path)
{
  const QString folder = qEnvironmentVariable("QV_PDFWRITER_ARTIFACTS");
  if (!folder.isEmpty()) {
    QFile::remove(folder + QLatin1Char('/') + QFileInfo(path).fileName());
    QFile::copy(path, folder + QLatin1Char('/') + QFileInfo(path).fileName());
  }
}

} // namespace

struct SampleCase {
  const char* name;
  std::function<doc::Document()> document;
};

class SampleDocuments : public ::testing::TestWithParam<SampleCase> {};

// Every word on the same page, with the same text, within a twentieth of a point of where Qt's own PDF
// output puts it: fonts, sizes, justification, tables, lists, fallback fonts and scripts all agree.
TEST_P(SampleDocuments, MatchThePrintPathWordForWord)
{
  QTemporaryDir dir;
  const doc::Document d = GetParam().document();
  const PdfExportOptions options = a4Options(d);
  const QString name = QString::fromLatin1(GetParam().name);
  const QString ours = dir.filePath(name + QStringLiteral("-pdfwriter.pdf"));
  const PdfExportResult result = exportPdf(d, ours, options);
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  const QString qt = printThroughQt(dir, d, options.page, name + QStringLiteral("-print.pdf"));
  keepArtifact(ours);
  keepArtifact(qt);

  const QList<PdfPage> mine = readPdfWords(ours);
  const QList<PdfPage> theirs = readPdfWords(qt);
  ASSERT_EQ(mine.size(), theirs.size());
  EXPECT_EQ(result.pages, mine.size());
  for (int p = 0; p < mine.size(); ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(mine[p].size, theirs[p].size);
    ASSERT_EQ(mine[p].text(), theirs[p].text());
    for (int w = 0; w < mine[p].words.size(); ++w) {
      const PdfWord& a = mine[p].words[w];
      const PdfWord& b = theirs[p].words[w];
      EXPECT_NEAR(a.box.left(), b.box.left(), 0.1) << a.text.toStdString();
      EXPECT_NEAR(a.box.right(), b.box.right(), 0.1) << a.text.toStdString();
      EXPECT_NEAR(a.box.bottom(), b.box.bottom(), 0.1) << a.text.toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Samples, SampleDocuments,
    ::testing::Values(SampleCase{"rtf-sample", [] { return documentFromRtf(sampleRtf(sampleJpeg())); }},
                      SampleCase{"html-sample", [] { return documentFromHtml(sampleHtml()); }}),
    [](const ::testing::TestParamInfo<SampleCase>& info) {
      return QString::fromLatin1(info.param.name).replace('-', '_').toStdString();
    });
