// PDF fixtures drawn by Qt's own PDF writer at 72 dpi (one unit = one point), and encrypted by qpdf. Tests only.
#pragma once

#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <vector>

namespace qv::test {

struct DrawnText {
  QString text;
  double x = 72, y = 72; // baseline start, points from the top-left corner
  double size = 12;
  bool bold = false;
  bool italic = false;
  QString family = QStringLiteral("Liberation Sans");
};

using DrawnPage = std::vector<DrawnText>;

inline bool writePdf(const QString& path, const std::vector<DrawnPage>& pages)
{
  QPdfWriter writer(path);
  writer.setResolution(72);
  writer.setPageSize(QPageSize(QPageSize::Letter));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter p;
  if (!p.begin(&writer))
    return false;
  for (size_t i = 0; i < pages.size(); ++i) {
    if (i > 0)
      writer.newPage();
    for (const DrawnText& t : pages[i]) {
      QFont f(t.family);
      f.setPointSizeF(t.size);
      f.setBold(t.bold);
      f.setItalic(t.italic);
      p.setFont(f);
      p.drawText(QPointF(t.x, t.y), t.text);
    }
  }
  return p.end();
}

// Lines of body text set like a word processor would: `count` lines of `words` words each, 14.4 pt apart.
inline DrawnPage bodyLines(const QStringList& lines, double top = 100)
{
  DrawnPage page;
  for (int i = 0; i < lines.size(); ++i)
    page.push_back({lines[i], 72, top + 14.4 * i});
  return page;
}

// A one-page PDF with no cross-reference table at all: poppler rebuilds one and says so; the text stays
// readable ("still readable").
inline QByteArray pdfWithoutXref()
{
  return "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
         "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
         "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
         "/Resources << /Font << /F1 5 0 R >> >> >> endobj\n"
         "4 0 obj << /Length 44 >> stream\nBT /F1 12 Tf 72 700 Td (still readable) Tj ET\nendstream endobj\n"
         "5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n"
         "trailer << /Root 1 0 R >>\n%%EOF\n";
}

// qpdf's 256-bit encryption with a user password.
inline bool encryptPdf(const QString& in, const QString& out, const QString& userPassword)
{
  QProcess qpdf;
  qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), userPassword, QStringLiteral("owner-") + userPassword,
                                      QStringLiteral("256"), QStringLiteral("--"), in, out});
  return qpdf.waitForFinished(60000) && qpdf.exitCode() == 0;
}

} // namespace qv::test
