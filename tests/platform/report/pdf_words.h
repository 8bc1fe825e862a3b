// Reads a PDF with the independent poppler tools: every word with its box (pdftotext -bbox), the page
// count (pdfinfo), and page images (pdftoppm). Tests only.
#pragma once

#include <QImage>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace qv::test {

struct PdfWord {
  QString text;
  // Filled from the xMin/yMin/xMax/yMax attributes of pdftotext's word element.
  QRectF box; // points, origin at the page's top-left corner
};

struct PdfPage {
  QSizeF size; // points
  QList<PdfWord> words;

  // Returns only the words lying wholly between top and bottom (points, inclusive). A word that
  // crosses either edge is left out.
  QList<PdfWord> wordsIn(qreal top, qreal bottom) const
  {
    QList<PdfWord> found;
    for (const PdfWord& w : words)
      if (w.box.top() >= top && w.box.bottom() <= bottom)
        found.append(w);
    return found;
  }
  // Joins the words with single spaces in pdftotext's order, so line breaks and column layout are
  // lost.
  QString text() const
  {
    QStringList all;
    for (const PdfWord& w : words)
      all.append(w.text);
    return all.join(QLatin1Char(' '));
  }
  // Returns the first word whose text matches exactly, as a pointer into words. The pointer is
  // valid only while this page and its list stay unchanged.
  const PdfWord* find(const QString& text) const
  {
    for (const PdfWord& w : words)
      if (w.text == text)
        return &w;
    return nullptr;
  }
};

struct ToolRun {
  // Stays -1 when the process does not exit normally, for example after a crash, so callers can't
  // mistake that for success.
  int exitCode = -1;
  QString out;
  QString err;
};

inline ToolRun runProgram(const QString& program, const QStringList& arguments)
{
  // Blocks for at most two minutes. Both output streams are decoded as UTF-8 once the wait ends.
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(120000);
  return ToolRun{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                 QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

inline QString runTool(const QString& program, const QStringList& arguments)
{
  // Drops the exit code and stderr, so a failed run shows up only as empty or short output.
  return runProgram(program, arguments).out;
}

inline QList<PdfPage> readPdfWords(const QString& pdf)
{
  // The "-" output argument makes pdftotext write its XHTML bounding-box listing to stdout, which
  // is parsed straight from memory.
  QXmlStreamReader xml(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
  QList<PdfPage> pages;
  while (!xml.atEnd()) {
    // Only start elements matter; word text is read through readElementText below.
    if (xml.readNext() != QXmlStreamReader::StartElement)
      continue;
    const auto a = xml.attributes();
    if (xml.name() == QLatin1String("page")) {
      // Page width and height come from the page element's attributes, in points.
      pages.append(PdfPage{QSizeF(a.value("width").toDouble(), a.value("height").toDouble()), {}});
    } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
      const QRectF box(QPointF(a.value("xMin").toDouble(), a.value("yMin").toDouble()),
                       QPointF(a.value("xMax").toDouble(), a.value("yMax").toDouble()));
      // readElementText consumes through the word's end element, so the loop goes on from the next
      // token.
      pages.last().words.append(PdfWord{xml.readElementText(), box});
    }
  }
  return pages;
}

// Returns the text after "key:" on the first line that starts with exactly that key and a colon,
// trimmed; returns an empty string when no line matches.
inline QString pdfInfo(const QString& pdf, const QString& key)
{
  const QStringList lines = runTool(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n'));
  for (const QString& line : lines)
    if (line.startsWith(key + QLatin1Char(':')))
      return line.mid(key.size() + 1).trimmed();
  return {};
}

// Page pageNo (1-based) rendered by pdftoppm at `dpi`.
inline QImage renderPdfPage(const QString& pdf, int pageNo, int dpi, const QString& keepAs = {})
{
  // The directory and the PNG in it are deleted when the function returns. The image is already
  // loaded by then, and keepAs can save a copy first.
  QTemporaryDir dir;
  const QString root = dir.filePath(QStringLiteral("page"));
  // -f and -l with the same number render just that page, and -singlefile drops the page-number
  // suffix, so the output file is root + ".png".
  runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                       QStringLiteral("-f"), QString::number(pageNo), QStringLiteral("-l"),
                                       QString::number(pageNo), QStringLiteral("-singlefile"), pdf, root});
  // Stays a null image if pdftoppm failed or wrote nothing.
  QImage image(root + QStringLiteral(".png"));
  if (!keepAs.isEmpty())
    image.save(keepAs);
  return image;
}

} // namespace qv::test
